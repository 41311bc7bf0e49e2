#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Math.hpp"
#include "engine/SceneRegistry.hpp"

namespace engine {

class TweenManager;
class DebugLines;
class MainThreadQueue;
class EventSystem;
class AudioBackend;
class LocalClock;
class Camera;

// Draws a frame; the platform supplies one (desktop window, offscreen surface, none).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(App& app) = 0;
};

// A template instantiated from data: builds its objects and returns the root.
using Prefab = std::function<GameObject*(App&)>;
using SceneBuilder = std::function<void(App&)>;

// The running application: objects, scenes and the frame loop.
// Frame order: input (the pointer, expired debug lines); Start of new components; Update; UI clicks;
// work posted from other threads; due delayed calls; routines whose wait is over; tweens; deferred
// destroys; a requested scene load; draw (when the frame changed and frames are not held).
class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The app the engine's static services (time, input, scenes) refer to.
  static App& Current();
  static bool HasCurrent();

  // Scenes
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  void LoadScene(int buildIndex);  // at the end of the current frame
  void LoadSceneImmediately(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

  // Objects
  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Vector3 position, GameObject* parent = nullptr);
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void KeepAcrossSceneLoads(GameObject* go);
  GameObject* Find(const std::string& name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& o : objects_)
      if (o) f(*o);
  }
  std::vector<GameObject*> RootObjects() const;
  size_t objectCount() const;
  // Cameras and world drawables, kept as components are added (see SceneRegistry).
  const SceneRegistry& registry() const { return registry_; }
  Camera* mainCamera() const { return registry_.MainCamera(); }

  // Components created while a scope is open wait for its end for Awake and OnEnable, as in a
  // scene load, so that the builder can set their fields first.
  class BuildScope {
   public:
    explicit BuildScope(App& app) : app_(app) { app_.BeginBuild(); }
    ~BuildScope() { app_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    App& app_;
  };
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Frame loop
  void Step(float deltaTime);

  // Time
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  long long frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The local date and time's source (null: the system clock) and how far it has been advanced, in
  // seconds; read through LocalTime.
  const LocalClock* localClock() const { return localClock_; }
  double localClockOffset() const { return localClockOffset_; }
  void SetLocalClock(const LocalClock* clock, double offsetSeconds) {
    localClock_ = clock;
    localClockOffset_ = offsetSeconds;
  }

  // Screen in pixels; screen coordinates have their origin at the lower left.
  Vector2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 s) { screenSize_ = s; }

  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  TweenManager& tweens() { return *tweens_; }
  EventSystem& eventSystem() { return *eventSystem_; }
  const EventSystem& eventSystem() const { return *eventSystem_; }
  DebugLines& debugLines() { return *debugLines_; }
  const DebugLines& debugLines() const { return *debugLines_; }
  // Where worker threads hand their results to this app's main thread. Shared, so that a worker may
  // still post after the app has gone (the work is then never run).
  const std::shared_ptr<MainThreadQueue>& mainThread() const { return mainThread_; }
  // While held, frames are stepped but not drawn, and the window keeps showing the last one: a
  // scene that is still setting itself up is not shown half-built.
  void HoldFrames(bool hold) {
    if (framesHeld_ && !hold) redrawRequested_ = true;  // the first frame let go is drawn
    framesHeld_ = hold;
  }
  bool framesHeld() const { return framesHeld_; }
  void SetRenderer(RenderBackend* r) {
    renderer_ = r;
    redrawRequested_ = true;
  }
  // Whether the frame just stepped changed what is drawn: the drawn state's digest (DrawDigest)
  // differs from the last frame's, a touch began, moved or ended, a scene was loaded, the renderer
  // was set or a redraw was asked for. The renderer is called only for such frames, so a front end
  // presents only when this is true. Without a renderer every frame counts as changed.
  bool frameChanged() const { return frameChanged_; }
  // The next frame is drawn even if nothing in it changed (a window was uncovered or resized).
  void RequestRedraw() { redrawRequested_ = true; }
  long long framesRendered() const { return framesRendered_; }
  void SetAudioBackend(AudioBackend* a) { audio_ = a; }
  AudioBackend* audioBackend() const { return audio_; }

  // Delayed calls and routines (used through Component)
  void ScheduleInvoke(Component* c, const std::string& method, float delay, float repeatRate, bool repeating);
  void CancelInvokes(const Component* c, const std::string* method);
  bool HasInvoke(const Component* c, const std::string* method) const;
  size_t pendingInvokeCount() const { return invokes_.size(); }
  RoutineId StartRoutine(Component* c, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component* c);
  size_t runningRoutineCount() const;

  // Calls OnPause of every active and enabled component, in creation order.
  void NotifyPause(bool paused);
  // The game's answer to the keys the front end reports, installed when the game is made, so the
  // engine needs to know nothing of it. PressKey calls it between frames; without one a key does
  // nothing.
  void SetKeyHandler(std::function<void(HostKey)> handler) { keyHandler_ = std::move(handler); }
  void PressKey(HostKey key);

 private:
  friend class GameObject;
  friend class Component;
  struct PendingInvoke {
    Ref<Component> owner;
    std::string method;
    double due;
    float rate;
    bool repeating;
    long long frameScheduled;
    uint64_t seq;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
    RoutineId id;
    bool stopped = false;
    bool running = false;
  };

  void Attach(GameObject* go, std::unique_ptr<Component> c);
  void AwakeAndEnable(Component* c);
  void DestroyNow(GameObject* go);
  void Forget(Component* c);
  void DestroyComponentNow(Component* c);
  void RunStarts();
  void RunUpdates();
  void RunInvokes();
  void RunRoutines();
  bool ResumeRoutine(RoutineEntry& e);
  void RunDestroys();
  void RunSceneLoad();
  void Compact();
  void NoteWhetherTheFrameChanged();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> behaviours_;  // creation order
  // Behaviours not started yet, in creation order: a frame looks only at these for Start.
  std::vector<Component*> awaitingStart_;
  // Handles: an earlier destroy or a scene load in between may free their targets first.
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<Ref<Component>> deferredAwake_;
  std::vector<PendingInvoke> invokes_;
  std::vector<RoutineEntry> routines_;
  std::map<int, std::pair<std::string, SceneBuilder>> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  int buildDepth_ = 0;
  SceneRegistry registry_;
  uint64_t objectSerial_ = 0;
  uint64_t activityEpoch_ = 1;  // moves on whenever an object's activity or parent changes
  uint64_t invokeSeq_ = 0;
  RoutineId routineSeq_ = 0;
  bool needsCompact_ = false;

  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  long long frameCount_ = 0;
  int targetFrameRate_ = -1;
  const LocalClock* localClock_ = nullptr;
  double localClockOffset_ = 0;
  Vector2 screenSize_{1080, 1920};

  InputState input_;
  std::function<void(HostKey)> keyHandler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<EventSystem> eventSystem_;
  std::unique_ptr<DebugLines> debugLines_;
  std::shared_ptr<MainThreadQueue> mainThread_;
  RenderBackend* renderer_ = nullptr;
  bool framesHeld_ = false;
  bool frameChanged_ = true;
  bool redrawRequested_ = true;
  uint64_t lastDigest_ = 0;
  long long framesRendered_ = 0;
  AudioBackend* audio_ = nullptr;
  App* previous_ = nullptr;
};

template <class T>
T* App::FindObjectOfType(bool includeInactive) const {
  for (auto& o : objects_) {
    if (!o || o->destroyPending) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> App::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (!o || o->destroyPending) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled())) out.push_back(t);
  }
  return out;
}

// Free functions over the current app, for code that holds no app reference.
void Destroy(GameObject* go);
void Destroy(Component* c);
void KeepAcrossSceneLoads(GameObject* go);

}  // namespace engine
