/*
 * Pins down when a component's callbacks run and in what order, from AddComponent through Step to
 * destruction. Probe components write each callback into a journal owned by the fixture, and tests
 * compare the journal with an exact list, often clearing it first to look at one transition. Awake
 * and the enable and disable callbacks come at once from the call that causes them, while Start
 * and Update wait for Step. Other components switch themselves, spawn others or record a whole
 * frame, to cover changes made from inside a callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Log.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {

using Calls = std::vector<std::string>;
constexpr float kFrame = 1 / 60.f;

// Writes every lifecycle call, prefixed with its tag, to a shared journal.
class Probe : public Component {
 public:
  // The journal is borrowed, not owned, and is still written during teardown, so it must outlive
  // the component.
  Probe(Calls* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // With an empty tag the bare callback name is written, and with tag "a" the entry reads
  // "a.Awake"; tests with one probe leave the tag out.
  void Note(const char* what) { journal_->push_back(tag_.empty() ? what : tag_ + "." + what); }
  Calls* journal_;
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { Debug::SetQuiet(true); }
  Calls calls;  // outlives the app, whose teardown still reports OnDisable and OnDestroy
  App app;
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtOnceThenStartBeforeTheFirstUpdate) {
  GameObject* go = app.CreateGameObject("go");
  go->AddComponent<Probe>(&calls, "");
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable"}));

  app.Step(kFrame);
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable", "Start", "Update", "Update"}));
}

TEST_F(LifecycleTest, StartRunsOnceAcrossDisableAndEnable) {
  GameObject* go = app.CreateGameObject("go");
  auto* p = go->AddComponent<Probe>(&calls, "");
  app.Step(kFrame);
  p->SetEnabled(false);
  p->SetEnabled(true);
  go->SetActive(false);
  go->SetActive(true);
  app.Step(kFrame);
  // Both ways of switching off and on happen after the first frame, so neither may bring Start
  // back. Two frames give two Updates.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Start"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 2);
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  GameObject* go = app.CreateGameObject("go");
  auto* p = go->AddComponent<Probe>(&calls, "");
  p->SetEnabled(false);
  app.Step(kFrame);
  app.Step(kFrame);
  // The frames spent disabled give neither Start nor Update; Start is held back until the first
  // frame in which the component is enabled.
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable", "OnDisable"}));

  p->SetEnabled(true);
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  // The names are out of alphabetical order, so sorting by name would fail. The expected list also
  // shows every Start running before the first Update.
  for (const char* tag : {"c", "a", "b"}) app.CreateGameObject(tag)->AddComponent<Probe>(&calls, tag);
  calls.clear();
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"c.Start", "a.Start", "b.Start", "c.Update", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  struct Spawner : Component {
    Calls* journal = nullptr;
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      // Set before adding the component so that later frames spawn nothing more.
      spawned = true;
      gameObject()->AddComponent<Probe>(journal, "late");
      journal->push_back("spawned");
    }
  };
  GameObject* go = app.CreateGameObject("go");
  // The journal can be set after AddComponent because Spawner first uses it in Update, which waits
  // for Step.
  go->AddComponent<Spawner>()->journal = &calls;
  app.Step(kFrame);
  // The late entries come before "spawned", which proves that Awake and OnEnable ran inside
  // AddComponent. Start and Update are missing because this frame had already begun.
  EXPECT_EQ(calls, (Calls{"late.Awake", "late.OnEnable", "spawned"}));
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"late.Awake", "late.OnEnable", "spawned", "late.Start", "late.Update"}));
}

// How each way of switching a component off and on again shows in its callbacks.
struct Toggle {
  const char* name;
  // Receives parent, child and component alike, so that each way can switch whichever of them it
  // acts on; on is false for off.
  std::function<void(GameObject& parent, GameObject& child, Component& c, bool on)> set;
};

void PrintTo(const Toggle& t, std::ostream* os) { *os << t.name; }

class ToggleTest : public LifecycleTest, public ::testing::WithParamInterface<Toggle> {};

TEST_P(ToggleTest, OnDisableWhenSwitchedOffAndOnEnableWhenSwitchedOnAgain) {
  GameObject* parent = app.CreateGameObject("parent");
  GameObject* child = app.CreateGameObject("child", parent);
  auto* p = child->AddComponent<Probe>(&calls, "");
  // Gets Start out of the way, so the journal below holds just what the switching causes.
  app.Step(kFrame);
  calls.clear();

  GetParam().set(*parent, *child, *p, false);
  EXPECT_EQ(calls, (Calls{"OnDisable"}));
  EXPECT_FALSE(p->isActiveAndEnabled());
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"OnDisable"})) << "no Update while switched off";

  GetParam().set(*parent, *child, *p, true);
  app.Step(kFrame);
  // No second Awake or Start: switching back on gives OnEnable and the normal Update.
  EXPECT_EQ(calls, (Calls{"OnDisable", "OnEnable", "Update"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ToggleTest,
    ::testing::Values(
        Toggle{"SetActiveSelf", [](GameObject&, GameObject& child, Component&, bool on) { child.SetActive(on); }},
        Toggle{"SetActiveParent", [](GameObject& parent, GameObject&, Component&, bool on) { parent.SetActive(on); }},
        Toggle{"SetEnabled", [](GameObject&, GameObject&, Component& c, bool on) { c.SetEnabled(on); }},
        Toggle{"ReparentUnderInactive",
               [](GameObject& parent, GameObject& child, Component&, bool on) {
                 static GameObject* holder = nullptr;
                 if (!on) {
                   // The child is switched off through the hierarchy alone: nobody calls SetActive
                   // on it, but its new parent is inactive. Moving it back under the active parent
                   // switches it on again.
                   holder = parent.app()->CreateGameObject("holder");
                   holder->SetActive(false);
                   child.transform()->SetParent(holder->transform());
                 } else {
                   child.transform()->SetParent(parent.transform());
                 }
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, SwitchingTwiceTheSameWayNotifiesOnce) {
  GameObject* go = app.CreateGameObject("go");
  auto* p = go->AddComponent<Probe>(&calls, "");
  calls.clear();
  go->SetActive(false);
  go->SetActive(false);
  p->SetEnabled(false);
  p->SetEnabled(true);  // still inactive: nothing to tell
  go->SetActive(true);
  go->SetActive(true);
  // The repeated SetActive calls change nothing, and SetEnabled off and on happens while the
  // object is inactive, so six calls after the first pair of callbacks' worth of changes still
  // give one OnDisable and one OnEnable.
  EXPECT_EQ(calls, (Calls{"OnDisable", "OnEnable"}));
}

TEST_F(LifecycleTest, AChildInactiveByItselfIsNotWokenWithItsParent) {
  GameObject* parent = app.CreateGameObject("parent");
  GameObject* child = app.CreateGameObject("child", parent);
  child->AddComponent<Probe>(&calls, "child");
  child->SetActive(false);
  parent->SetActive(false);
  calls.clear();

  parent->SetActive(true);
  // Activating the parent must respect the child's own flag, which was switched off separately.
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  child->SetActive(true);
  EXPECT_EQ(calls, (Calls{"child.OnEnable"}));
}

// Awake waits until the object is first active in the hierarchy.
struct Dormant {
  const char* name;
  bool inactiveSelf;
  bool inactiveParent;
};

void PrintTo(const Dormant& d, std::ostream* os) { *os << d.name; }

class DormantTest : public LifecycleTest, public ::testing::WithParamInterface<Dormant> {};

TEST_P(DormantTest, AwakeIsDeferredUntilFirstActivation) {
  GameObject* parent = app.CreateGameObject("parent");
  GameObject* go = app.CreateGameObject("go", parent);
  // Switched off before the component is added, since on an active object AddComponent would call
  // Awake at once.
  if (GetParam().inactiveSelf) go->SetActive(false);
  if (GetParam().inactiveParent) parent->SetActive(false);
  go->AddComponent<Probe>(&calls, "");
  app.Step(kFrame);
  EXPECT_TRUE(calls.empty());

  // Both switches are turned on whichever was off; a redundant one does nothing. When both were
  // off, the callbacks wait for the second call.
  go->SetActive(true);
  parent->SetActive(true);
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable"}));
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable", "Start", "Update"}));
  go->SetActive(false);
  go->SetActive(true);
  // A later switch off and on repeats OnEnable but not Awake.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Awake"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DormantTest,
                         ::testing::Values(Dormant{"InactiveSelf", true, false}, Dormant{"InactiveParent", false, true},
                                           Dormant{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ADisabledComponentIsWokenOnActivationButNotEnabled) {
  GameObject* go = app.CreateGameObject("go");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>(&calls, "");
  p->SetEnabled(false);
  go->SetActive(true);
  app.Step(kFrame);
  // Awake depends on the object being active, while OnEnable, Start and Update also need the
  // component to be enabled.
  EXPECT_EQ(calls, (Calls{"Awake"}));
}

TEST_F(LifecycleTest, AComponentNeverWokenGetsNoOnDestroy) {
  GameObject* go = app.CreateGameObject("go");
  go->SetActive(false);
  go->AddComponent<Probe>(&calls, "");
  app.Destroy(go);
  app.Step(kFrame);
  // OnDestroy is paired with Awake: a component that never woke is removed silently.
  EXPECT_TRUE(calls.empty());
}

// Records the field a builder sets after AddComponent, as seen from Awake.
class Configured : public Component {
 public:
  int speed = 0;
  // Starts at -1, a value speed never takes here, so "not awake yet" can be told from an Awake
  // that saw the default speed of 0.
  int seenInAwake = -1;
  bool enabledWhenAwake = false;
  void Awake() override {
    seenInAwake = speed;
    enabledWhenAwake = true;
  }
};

TEST_F(LifecycleTest, ComponentsBuiltInAScopeWakeAfterTheScopeWithTheirFieldsSet) {
  Configured* c = nullptr;
  Configured* inner = nullptr;
  {
    // While the scope lives, Awake is held back, so fields set after AddComponent are in place
    // when it runs. Without the scope, Awake would have seen speed 0.
    App::BuildScope scope(app);
    c = app.CreateGameObject("a")->AddComponent<Configured>();
    c->speed = 7;
    {
      App::BuildScope nested(app);
      inner = app.CreateGameObject("b")->AddComponent<Configured>();
      inner->speed = 3;
    }
    EXPECT_EQ(inner->seenInAwake, -1) << "a nested scope waits for the outer one";
    EXPECT_EQ(c->seenInAwake, -1);
  }
  // Closing the outer scope woke both components; the nested one's end had woken neither.
  EXPECT_EQ(c->seenInAwake, 7);
  EXPECT_EQ(inner->seenInAwake, 3);
}

TEST_F(LifecycleTest, ScopeWakesInCreationOrderAndSkipsWhatWasSwitchedOff) {
  GameObject* hidden = nullptr;
  {
    App::BuildScope scope(app);
    app.CreateGameObject("a")->AddComponent<Probe>(&calls, "a");
    hidden = app.CreateGameObject("hidden");
    hidden->AddComponent<Probe>(&calls, "hidden");
    hidden->SetActive(false);
    auto* off = app.CreateGameObject("off")->AddComponent<Probe>(&calls, "off");
    off->SetEnabled(false);
    app.CreateGameObject("b")->AddComponent<Probe>(&calls, "b");
    EXPECT_TRUE(calls.empty());
  }
  // The inactive object's probe is left out entirely and wakes when the object is switched on
  // later. The disabled probe sits on an active object, so it gets Awake but no OnEnable.
  EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable", "off.Awake", "b.Awake", "b.OnEnable"}));
  calls.clear();
  hidden->SetActive(true);
  EXPECT_EQ(calls, (Calls{"hidden.Awake", "hidden.OnEnable"}));
}

// Switches its own object off from OnEnable; its sibling must end up consistent.
class SelfHider : public Component {
 public:
  void OnEnable() override {
    if (hideOnEnable) gameObject()->SetActive(false);
  }
  void OnDisable() override {
    if (showOnDisable) {
      // Cleared before switching back on, so the object is revived once and a later
      // SetActive(false) takes effect.
      showOnDisable = false;
      gameObject()->SetActive(true);
    }
  }
  bool hideOnEnable = false;
  bool showOnDisable = false;
};

TEST_F(LifecycleTest, AnObjectSwitchedOffFromOnEnableLeavesItsSiblingsOff) {
  GameObject* go = app.CreateGameObject("go");
  go->SetActive(false);
  // Added before the probe, so its OnEnable switches the object off while the sibling is still
  // waiting for its turn. The flag can be set after AddComponent because the object is inactive
  // and OnEnable has not run yet.
  go->AddComponent<SelfHider>()->hideOnEnable = true;
  go->AddComponent<Probe>(&calls, "sibling");
  go->SetActive(true);
  EXPECT_FALSE(go->activeSelf());
  // The sibling must not be told it is on after the object has already gone off again.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sibling.OnEnable"), 0);
  app.Step(kFrame);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sibling.Update"), 0);
}

TEST_F(LifecycleTest, AnObjectSwitchedBackOnFromOnDisableKeepsEveryComponentOn) {
  GameObject* go = app.CreateGameObject("go");
  auto* hider = go->AddComponent<SelfHider>();
  GameObject* child = app.CreateGameObject("child", go);
  child->AddComponent<Probe>(&calls, "child");
  go->AddComponent<Probe>(&calls, "sibling");
  app.Step(kFrame);
  calls.clear();

  // SetActive(false) below calls the hider's OnDisable, which switches the object back on while
  // the first switch is still being carried out.
  hider->showOnDisable = true;
  go->SetActive(false);
  ASSERT_TRUE(go->activeInHierarchy());
  // Whatever was told about the switch, each component ends on and told so.
  int siblingBalance = int(std::count(calls.begin(), calls.end(), "sibling.OnEnable")) -
                       int(std::count(calls.begin(), calls.end(), "sibling.OnDisable"));
  int childBalance = int(std::count(calls.begin(), calls.end(), "child.OnEnable")) -
                     int(std::count(calls.begin(), calls.end(), "child.OnDisable"));
  // A component may have heard nothing or a matched OnDisable and OnEnable; both balance to zero.
  // An OnDisable without its OnEnable would give -1.
  EXPECT_EQ(siblingBalance, 0);
  EXPECT_EQ(childBalance, 0);
  calls.clear();
  go->SetActive(false);
  // A plain switch-off now tells each one exactly once, which shows they were really left enabled.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sibling.OnDisable"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.OnDisable"), 1);
}

// Everything a frame does, in the order it does it.
class FrameRecorder : public Component {
 public:
  explicit FrameRecorder(Calls* j) : journal(j) {
    RegisterMethod("Delayed", [this] { journal->push_back("delayed call"); });
  }
  void Update() override { journal->push_back("update"); }
  void OnDestroy() override { journal->push_back("destroy"); }
  Routine Waiting() {
    // The test starts this between two Steps, so the wait ends in the next Step and the entry
    // lands in the same journal as the rest of that frame.
    co_await NextFrame();
    journal->push_back("routine");
  }
  Calls* journal;
};

TEST_F(LifecycleTest, AFrameRunsUpdateClicksDelayedCallsRoutinesDestroysThenTheSceneLoad) {
  app.RegisterScene(3, "next", [this](App&) { calls.push_back("scene load"); });
  GameObject* canvasGo = app.CreateGameObject("canvas");
  canvasGo->AddComponent<Canvas>();
  GameObject* buttonGo = app.CreateGameObject("button", canvasGo);
  // Stretched over the canvas so that the touch at {540, 960} lands on the button.
  buttonGo->AddComponent<RectTransform>()->Stretch();
  buttonGo->AddComponent<Image>();
  buttonGo->AddComponent<Button>()->onClick.AddListener([this] { calls.push_back("click"); });
  GameObject* go = app.CreateGameObject("go");
  auto* r = go->AddComponent<FrameRecorder>(&calls);
  app.Step(kFrame);
  calls.clear();

  // A click needs a press in one frame and a release in a later one. The press gets a frame of its
  // own, and the journal is cleared so that the last frame is recorded alone.
  app.input().touches = {Touch{0, {540, 960}, {}, TouchPhase::Began}};
  app.Step(kFrame);
  calls.clear();
  app.input().touches = {Touch{0, {540, 960}, {}, TouchPhase::Ended}};
  r->Invoke("Delayed", 0);
  r->StartRoutine(r->Waiting());
  // Asked for before the Step, yet the component still gets its update, delayed call and routine
  // in that frame, because destruction waits until they are done. The scene load comes after even
  // that.
  app.Destroy(go);
  app.LoadScene(3);
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"update", "click", "delayed call", "routine", "destroy", "scene load"}));
}

}  // namespace
}  // namespace engine
