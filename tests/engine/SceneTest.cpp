/*
 * Drives an App through scene loads and checks what is destroyed, what is built and in which order
 * the lifecycle calls arrive. The fixture registers two scenes whose builders attach Probe
 * components, and the probes append tagged lines to a journal that tests compare line by line,
 * often clearing it just before the step of interest. Loads come in two forms: immediate ones, and
 * requested ones that wait for the end of a frame. The last tests cover prefabs and lookup by
 * name, type and path.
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

// Records its lifecycle calls as lines like "figure.Start" in a journal it does not own, so the
// journal has to outlive the probe.
class Probe : public Component {
 public:
  Probe(Calls* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  // Logging configured shows when Awake ran: a 0 would mean it ran inside AddComponent, before the
  // builder could assign the field.
  void Awake() override { Note("Awake:" + std::to_string(configured)); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The hook runs after the note, so lines caused by it, such as those of a scene load, follow
    // this probe's Update line.
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { Note("OnDestroy"); }
  int configured = 0;
  std::function<void()> onUpdate;

 private:
  void Note(const std::string& what) { journal_->push_back(tag_ + "." + what); }
  Calls* journal_;
  std::string tag_;
};

class Marker : public Component {};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
    // The builder runs at each load of its index, not at registration.
    app.RegisterScene(0, "Splash", [this](App& a) {
      auto* p = a.CreateGameObject("splash")->AddComponent<Probe>(&calls, "splash");
      p->configured = 1;
    });
    app.RegisterScene(1, "Play", [this](App& a) {
      GameObject* root = a.CreateGameObject("board");
      auto* p = a.CreateGameObject("figure", root)->AddComponent<Probe>(&calls, "figure");
      p->configured = 2;  // set after AddComponent, seen in Awake
    });
  }
  // Compares whole lines, so "figure.Awake" would not count "figure.Awake:2".
  size_t CountOf(const std::string& line) const { return size_t(std::count(calls.begin(), calls.end(), line)); }
  // Declared before app and therefore destroyed after it, so probes that go down with the App
  // still have a journal to write to.
  Calls calls;
  App app;
};

TEST_F(SceneTest, LoadingDestroysEverythingButPersistentObjectsAndBuildsTheNewScene) {
  app.LoadSceneImmediately(0);
  GameObject* keeper = app.CreateGameObject("keeper");
  GameObject* keeperChild = app.CreateGameObject("keeperChild", keeper);
  keeper->AddComponent<Probe>(&calls, "keeper");
  app.KeepAcrossSceneLoads(keeperChild);  // marks the whole hierarchy from its root
  // A Ref tests false once its object is gone, so it can be checked after the load, when a raw
  // pointer could not tell.
  Ref<GameObject> splash(app.Find("splash")), keeperRef(keeper), childRef(keeperChild);
  // Uses up keeper's first Start, so that the zero count after the load means it was not started a
  // second time.
  app.Step(kFrame);
  calls.clear();

  app.LoadSceneImmediately(1);
  EXPECT_FALSE(splash);
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(app.activeSceneIndex(), 1);
  EXPECT_EQ(app.activeSceneName(), "Play");
  EXPECT_NE(app.Find("figure"), nullptr);
  // The old scene is destroyed before the new one is built. figure's Start is absent because it
  // waits for the next Step.
  EXPECT_EQ(calls, (Calls{"splash.OnDestroy", "figure.Awake:2", "figure.OnEnable"}));
  app.Step(kFrame);
  EXPECT_EQ(CountOf("figure.Start"), 1u);
  EXPECT_EQ(CountOf("keeper.Start"), 0u) << "a survivor is not started again";
}

TEST_F(SceneTest, ARequestedLoadHappensAtTheEndOfTheFrame) {
  app.LoadSceneImmediately(0);
  app.Step(kFrame);
  Ref<GameObject> splash(app.Find("splash"));
  app.Find("splash")->GetComponent<Probe>()->onUpdate = [&] { app.LoadScene(1); };
  calls.clear();

  app.Step(kFrame);
  EXPECT_FALSE(app.sceneLoadPending());
  // The whole load fits inside one Step, after the updates. figure's Start and first Update belong
  // to the following frame.
  EXPECT_EQ(calls, (Calls{"splash.Update", "splash.OnDestroy", "figure.Awake:2", "figure.OnEnable"}));
  EXPECT_FALSE(splash);
  EXPECT_EQ(app.activeSceneIndex(), 1);
  calls.clear();
  app.Step(kFrame);
  EXPECT_EQ(calls, (Calls{"figure.Start", "figure.Update"}));
}

TEST_F(SceneTest, ARequestMadeOutsideAFrameWaitsForTheNextFrame) {
  app.LoadSceneImmediately(0);
  app.LoadScene(1);
  // No frame is running, so the request stays pending and the old scene stays active and findable
  // until Step.
  EXPECT_TRUE(app.sceneLoadPending());
  EXPECT_EQ(app.activeSceneIndex(), 0);
  EXPECT_NE(app.Find("splash"), nullptr);
  app.Step(kFrame);
  EXPECT_EQ(app.activeSceneIndex(), 1);
  EXPECT_EQ(app.Find("splash"), nullptr);
}

TEST_F(SceneTest, ReloadingTheActiveSceneBuildsItAfresh) {
  app.LoadSceneImmediately(1);
  Ref<GameObject> first(app.Find("figure"));
  app.LoadScene(app.activeSceneIndex());
  app.Step(kFrame);
  EXPECT_FALSE(first);
  EXPECT_NE(app.Find("figure"), nullptr);
  EXPECT_EQ(CountOf("figure.Awake:2"), 2u);
}

// A destroy still pending when a load frees its object must not reach the freed object, nor whatever
// the new scene builds in its place (often at the same address).
TEST_F(SceneTest, ADestroyPendingAcrossAnImmediateLoadLeavesTheNewSceneAlone) {
  app.LoadSceneImmediately(1);
  app.Step(kFrame);
  for (int round = 0; round < 3; ++round) {
    // Both destroys are only queued when the load frees their targets. figure is also a child of
    // board, so it is due for destruction twice over.
    Destroy(app.Find("figure"));
    Destroy(app.Find("board"));
    app.LoadSceneImmediately(1);
    // Drops the old figure's OnDestroy, so one counted below could only come from the new figure.
    calls.clear();
    app.Step(kFrame);
    EXPECT_NE(app.Find("figure"), nullptr) << "round " << round;
    EXPECT_NE(app.Find("board"), nullptr) << "round " << round;
    EXPECT_EQ(CountOf("figure.OnDestroy"), 0u) << "round " << round;
    EXPECT_EQ(CountOf("figure.Update"), 1u) << "round " << round;
  }
}

TEST_F(SceneTest, AnUnknownBuildIndexLogsAnErrorAndChangesNothing) {
  app.LoadSceneImmediately(0);
  // The deferred call gets 7 and the immediate one 8, so the log shows which of them reported;
  // both messages start with LoadScene.
  app.LoadScene(7);
  EXPECT_FALSE(app.sceneLoadPending());
  app.LoadSceneImmediately(8);
  app.Step(kFrame);
  EXPECT_EQ(app.activeSceneIndex(), 0);
  EXPECT_NE(app.Find("splash"), nullptr);
  EXPECT_TRUE(Debug::Contains("LoadScene: no scene with build index 7"));
  EXPECT_TRUE(Debug::Contains("LoadScene: no scene with build index 8"));
}

TEST_F(SceneTest, AnImmediateLoadFromAnUpdateLetsLaterSurvivorsUpdateThatFrame) {
  // Creation order sets the update order here: doomed runs before loader, and survivor after it.
  GameObject* doomed = app.CreateGameObject("doomed");
  doomed->AddComponent<Probe>(&calls, "doomed");
  GameObject* loader = app.CreateGameObject("loader");
  auto* lp = loader->AddComponent<Probe>(&calls, "loader");
  GameObject* survivor = app.CreateGameObject("survivor");
  survivor->AddComponent<Probe>(&calls, "survivor");
  app.KeepAcrossSceneLoads(loader);
  app.KeepAcrossSceneLoads(survivor);
  app.Step(kFrame);
  lp->onUpdate = [&] {
    lp->onUpdate = nullptr;
    app.LoadSceneImmediately(1);
  };
  calls.clear();
  app.Step(kFrame);
  // The load runs to its end inside loader's Update, then the frame goes on to survivor. figure,
  // built in mid-frame, gets no Start or Update in this Step.
  EXPECT_EQ(calls, (Calls{"doomed.Update", "loader.Update", "doomed.OnDestroy", "figure.Awake:2", "figure.OnEnable",
                          "survivor.Update"}));
}

TEST_F(SceneTest, InstantiateBuildsAPrefabInAScopeAtAPositionUnderAParent) {
  GameObject* holder = app.CreateGameObject("holder");
  holder->transform()->localPosition = {10, 0, 0};
  Prefab prefab = [this](App& a) {
    GameObject* root = a.CreateGameObject("piece");
    // configured is set after AddComponent returns and still shows up in Awake, so Awake is held
    // back until the prefab function is done.
    a.CreateGameObject("part", root)->AddComponent<Probe>(&calls, "part")->configured = 5;
    return root;
  };
  GameObject* made = app.Instantiate(prefab, {1, 2, 0}, holder);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->parent(), holder->transform());
  // The position is local to the parent: 10 + 1 = 11 in x, and 2 in y.
  EXPECT_EQ(made->transform()->position(), (Vector3{11, 2, 0}));
  EXPECT_EQ(calls, (Calls{"part.Awake:5", "part.OnEnable"}));
  EXPECT_EQ(made->FindChild("part")->transform()->position(), (Vector3{11, 2, 0}));
}

TEST_F(SceneTest, FindAndFindObjectOfTypeSkipInactiveObjectsUnlessAsked) {
  GameObject* parent = app.CreateGameObject("parent");
  GameObject* hidden = app.CreateGameObject("hidden", parent);
  hidden->AddComponent<Marker>();
  // hidden itself is not switched off; an inactive parent is enough to keep it out of the default
  // searches.
  parent->SetActive(false);
  EXPECT_EQ(app.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(app.Find("hidden"), nullptr);
  EXPECT_EQ(app.FindObjectOfType<Marker>(true), hidden->GetComponent<Marker>());
  EXPECT_EQ(app.Find("hidden", true), hidden);

  GameObject* shown = app.CreateGameObject("shown");
  auto* m = shown->AddComponent<Marker>();
  EXPECT_EQ(app.FindObjectOfType<Marker>(), m);
  EXPECT_EQ(app.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(app.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(SceneTest, FindChildFollowsPathsAndSearchesDeeperForABareName) {
  GameObject* root = app.CreateGameObject("Canvas");
  GameObject* panel = app.CreateGameObject("Panel", root);
  GameObject* button = app.CreateGameObject("Button", panel);
  EXPECT_EQ(root->FindChild("Panel/Button"), button);
  EXPECT_EQ(root->FindChild("Button"), button);
  EXPECT_EQ(root->FindChild("Panel/Missing"), nullptr);
  EXPECT_EQ(root->transform()->Find("Button"), nullptr) << "Transform::Find looks at direct children only";
}

}  // namespace
}  // namespace engine
