/*
 * Checks how long objects and components live and what a Ref to them reads. Destroy only marks its
 * target; the removal happens in the next Step, and from then on handles to the target are absent.
 * Tracked components write their callbacks to a journal owned by the test, which shows the order
 * and number of them. Several tests destroy or create objects from inside OnDestroy, or load a
 * scene or tear the app down while work is pending, where a removal could otherwise run twice or
 * touch freed memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

using Calls = std::vector<std::string>;
constexpr float kFrame = 1 / 60.f;

class Tracked : public Component {
 public:
  Tracked(Calls* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void OnDisable() override { journal_->push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override {
    journal_->push_back(tag_ + ".OnDestroy");
    // Calling an empty std::function throws, so a component without a hook has to skip it.
    if (onDestroy) onDestroy();
  }
  // Lets a test act in the middle of a removal, after the callback has been journaled.
  std::function<void()> onDestroy;

 private:
  // Not owned; the journal has to outlive the component, which still writes to it while being
  // destroyed.
  Calls* journal_;
  std::string tag_;
};

class Marker : public Component {};

class HandleTest : public ::testing::Test {
 protected:
  HandleTest() { Debug::SetQuiet(true); }
  Calls calls;  // outlives the app, whose teardown still reports
  App app;
};

TEST_F(HandleTest, AHandleStaysPresentDuringTheFrameAndReadsAbsentAfterIt) {
  GameObject* go = app.CreateGameObject("go");
  Ref<GameObject> ref(go);
  Ref<Transform> transformRef(go->transform());
  Ref<Marker> componentRef(go->AddComponent<Marker>());

  app.Destroy(go);
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref.get(), go);
  EXPECT_TRUE(componentRef);
  EXPECT_TRUE(transformRef);

  app.Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  // Called by name to look at the pointer itself; using the arrow on an absent handle would
  // dereference null.
  EXPECT_EQ(ref.operator->(), nullptr);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(app.objectCount(), 0u);
}

TEST_F(HandleTest, AStaleHandleStaysAbsentWhenItsSlotIsReused) {
  Ref<GameObject> stale(app.CreateGameObject("old"));
  // Kept to compare slot indices after the object has gone.
  ObjectId oldId = stale.id();
  app.Destroy(stale.get());
  app.Step(kFrame);

  std::vector<Ref<GameObject>> fresh;
  // The test does not assume which creation gets the freed slot, only that one of eight does. That
  // one shares the old index, yet must differ from the stale handle, so a handle has to be told
  // apart by more than its index.
  for (int i = 0; i < 8; ++i) fresh.emplace_back(app.CreateGameObject("new"));
  bool reused = std::any_of(fresh.begin(), fresh.end(), [&](auto& r) { return r.id().index == oldId.index; });
  EXPECT_TRUE(reused) << "the freed slot is handed out again";
  EXPECT_FALSE(stale);
  for (auto& r : fresh) EXPECT_FALSE(r == stale);
}

TEST_F(HandleTest, HandlesConvertToABaseAndCompareByTarget) {
  GameObject* go = app.CreateGameObject("go");
  auto* m = go->AddComponent<Marker>();
  Ref<Marker> derived(m);
  Ref<Component> base = derived;
  EXPECT_EQ(base.get(), static_cast<Component*>(m));
  EXPECT_TRUE(Ref<Marker>(m) == derived);
  EXPECT_TRUE(derived == m);
  Ref<Marker> none;
  EXPECT_FALSE(none);
  EXPECT_TRUE(none == nullptr);
  Ref<Component> fromNone = none;
  EXPECT_FALSE(fromNone);

  app.Destroy(go);
  app.Step(kFrame);
  Ref<Component> fromStale = derived;
  EXPECT_FALSE(fromStale);
  EXPECT_TRUE(derived == Ref<Marker>(derived)) << "a stale handle still names its old target";
}

TEST_F(HandleTest, DestroyingAParentDestroysItsChildrenWithOnDisableThenOnDestroy) {
  GameObject* parent = app.CreateGameObject("parent");
  GameObject* child = app.CreateGameObject("child", parent);
  GameObject* grandchild = app.CreateGameObject("grandchild", child);
  GameObject* sibling = app.CreateGameObject("sibling");
  parent->AddComponent<Tracked>(&calls, "parent");
  child->AddComponent<Tracked>(&calls, "child");
  grandchild->AddComponent<Tracked>(&calls, "grandchild");
  // After the step the raw pointers dangle, so the outcome is read through handles taken
  // beforehand.
  Ref<GameObject> childRef(child), grandRef(grandchild), siblingRef(sibling);

  app.Destroy(parent);
  app.Step(kFrame);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandRef);
  EXPECT_TRUE(siblingRef);
  for (const char* tag : {"parent", "child", "grandchild"}) {
    auto disable = std::find(calls.begin(), calls.end(), std::string(tag) + ".OnDisable");
    auto destroy = std::find(calls.begin(), calls.end(), std::string(tag) + ".OnDestroy");
    ASSERT_NE(destroy, calls.end()) << tag;
    // A missing OnDisable would be found at end(), which is not before OnDestroy, so this catches
    // absence as well as wrong order.
    EXPECT_LT(disable, destroy) << tag;
  }
  // Three objects with two callbacks each; a larger number would mean that something was called
  // twice.
  EXPECT_EQ(calls.size(), 6u);
}

TEST_F(HandleTest, DestroyingAChildAloneLeavesTheParent) {
  GameObject* parent = app.CreateGameObject("parent");
  GameObject* child = app.CreateGameObject("child", parent);
  app.Destroy(child);
  app.Step(kFrame);
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_EQ(app.objectCount(), 1u);
}

TEST_F(HandleTest, AnInactiveObjectIsDestroyedWithoutOnDisable) {
  GameObject* go = app.CreateGameObject("go");
  go->AddComponent<Tracked>(&calls, "go");
  go->SetActive(false);
  // Drops what deactivating the object has journaled, leaving only the callbacks of the removal.
  calls.clear();
  app.Destroy(go);
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"go.OnDestroy"}));
}

TEST_F(HandleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* go = app.CreateGameObject("go");
  auto* t = go->AddComponent<Tracked>(&calls, "t");
  go->AddComponent<Marker>();
  Ref<Tracked> ref(t);
  app.Destroy(t);
  app.Destroy(t);  // twice is once
  EXPECT_TRUE(ref);
  app.Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls, (Calls{"t.OnDisable", "t.OnDestroy"}));
  // Only Marker is left, so the transform is not part of this list.
  EXPECT_EQ(go->components().size(), 1u);
  EXPECT_NE(go->GetComponent<Marker>(), nullptr);
}

TEST_F(HandleTest, DestroysRequestedFromOnDestroyHappenInTheSameFrame) {
  GameObject* a = app.CreateGameObject("a");
  GameObject* b = app.CreateGameObject("b");
  Ref<GameObject> bRef(b);
  // The handle is resolved when the hook runs, during the removal of "a". The request for "b"
  // arrives while the step is already working through its removals and must be served before that
  // step ends.
  a->AddComponent<Tracked>(&calls, "a")->onDestroy = [&] { app.Destroy(bRef.get()); };
  app.Destroy(a);
  app.Step(kFrame);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(app.objectCount(), 0u);
}

TEST_F(HandleTest, AComponentDestroyedFromOnDestroyOfAnObjectGoingInTheSameFrameIsSafe) {
  GameObject* a = app.CreateGameObject("a");
  GameObject* b = app.CreateGameObject("b");
  Ref<Tracked> bComponent(b->AddComponent<Tracked>(&calls, "b"));
  // By now "b" is due for removal as a whole, and its component is asked for separately too. Both
  // routes lead to the same OnDestroy, which may run once.
  a->AddComponent<Tracked>(&calls, "a")->onDestroy = [&] { app.Destroy(bComponent.get()); };
  app.Destroy(a);
  app.Destroy(b);
  app.Step(kFrame);
  EXPECT_FALSE(bComponent);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.OnDestroy"), 1);
}

TEST_F(HandleTest, AComponentDestroyedBeforeAnImmediateSceneLoadIsSafe) {
  app.RegisterScene(0, "empty", [](App&) {});
  GameObject* go = app.CreateGameObject("go");
  auto* t = go->AddComponent<Tracked>(&calls, "t");
  app.Destroy(t);
  // The load clears the scene while the component's own removal is still pending, so the following
  // step must not act on it again.
  app.LoadSceneImmediately(0);
  app.Step(kFrame);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "t.OnDestroy"), 1);
}

TEST_F(HandleTest, ObjectsCreatedFromOnDestroyAtTeardownAreReleased) {
  auto app2 = std::make_unique<App>();
  GameObject* go = app2->CreateGameObject("go");
  // unique_ptr::reset empties the pointer before it deletes the app, so a hook going through app2
  // would find null; the raw pointer stays usable during the teardown.
  App* raw = app2.get();
  go->AddComponent<Tracked>(&calls, "go")->onDestroy = [raw] {
    for (int i = 0; i < 16; ++i) raw->CreateGameObject("late");
  };
  app2->CreateGameObject("after")->AddComponent<Tracked>(&calls, "after");
  app2.reset();  // ASan reports any leak or use after free
  // Objects go in order of creation, each one disabled and then destroyed before the next. The
  // late ones carry no Tracked component and so leave no entry.
  EXPECT_EQ(calls, (Calls{"go.OnDisable", "go.OnDestroy", "after.OnDisable", "after.OnDestroy"}));
}

TEST_F(HandleTest, FindAndGetComponentSkipWhatIsBeingDestroyed) {
  GameObject* go = app.CreateGameObject("target");
  auto* m = go->AddComponent<Marker>();
  app.Destroy(m);
  // Lookups hide a marked target at once, whereas an existing handle stays present until the step.
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  app.Destroy(go);
  EXPECT_EQ(app.Find("target"), nullptr);
  EXPECT_EQ(app.FindObjectOfType<Marker>(), nullptr);
}

}  // namespace
}  // namespace engine
