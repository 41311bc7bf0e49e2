/*
 * Owns the game objects and drives them frame by frame through Step. Components enter through
 * Attach, get Awake and OnEnable at once or at the end of a build, then Start and Update from the
 * frame passes. Destroy and LoadScene only record a request, which Step carries out after the
 * updates, delayed calls and routines have run. Callbacks may add or remove objects at nearly any
 * point, so the lists are walked by index or through handles, and removed entries leave null slots
 * until Compact. A frame is drawn only when its digest, a touch or an explicit request says
 * something changed.
 */
#include "engine/App.hpp"

#include <algorithm>

#include "engine/DebugLines.hpp"
#include "engine/DrawDigest.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Log.hpp"
#include "engine/MainThreadQueue.hpp"
#include "engine/Tween.hpp"

namespace engine {
namespace {
// The App whose code is running. Step, NotifyPause and PressKey put themselves here and restore
// the former value on return.
App* gCurrent = nullptr;
// Stepped frame times are sums of 1/60; a wait of 0.3 s must end on frame 18, not 19.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

App::App()
    : tweens_(std::make_unique<TweenManager>()),
      eventSystem_(std::make_unique<EventSystem>()),
      debugLines_(std::make_unique<DebugLines>()),
      mainThread_(std::make_shared<MainThreadQueue>()) {
  // Apps can nest: the destructor makes this earlier one current again.
  previous_ = gCurrent;
  gCurrent = this;
}

App::~App() {
  // Tear down without lifecycle calls into half-destroyed game code order: disable, then destroy.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  // The coroutine frames are already destroyed, so the entries must go before OnDestroy callbacks
  // can reach StopRoutines with stale handles.
  routines_.clear();
  invokes_.clear();
  // By index: an OnDestroy may still create objects.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* o = objects_[i].get(); o && !o->transform()->parent()) DestroyNow(o);
  objects_.clear();
  // Routines started from OnDisable or OnDestroy above.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  invokes_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

// Needs a live App; callers that may run without one must ask HasCurrent first.
App& App::Current() { return *gCurrent; }
bool App::HasCurrent() { return gCurrent != nullptr; }

// ---- scenes ----

void App::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  // Registering an index a second time replaces its name and builder.
  scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

// Only notes the request; RunSceneLoad acts on it near the end of Step. With several calls in one
// frame the last valid index wins.
void App::LoadScene(int buildIndex) {
  if (!scenes_.count(buildIndex)) {
    Debug::LogError("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = buildIndex;
}

std::string App::activeSceneName() const {
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? std::string() : it->second.first;
}

// Destroys at once, so pointers into the old scene are invalid on return. Only roots are tested
// for dontDestroyOnLoad; children share the fate of their root.
void App::LoadSceneImmediately(int buildIndex) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    Debug::LogError("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Gather handles before destroying anything: callbacks in DestroyNow may create objects and so
  // reallocate objects_, or destroy another root in this list.
  std::vector<Ref<GameObject>> doomed;
  for (auto& o : objects_)
    if (o && !o->transform()->parent() && !o->dontDestroyOnLoad) doomed.emplace_back(o.get());
  for (auto& r : doomed)
    if (GameObject* g = r.get()) DestroyNow(g);
  // No compaction here: a load from inside the frame must not shift the lists being walked.
  activeScene_ = buildIndex;
  redrawRequested_ = true;
  auto builder = it->second.second;  // the builder may register scenes
  BuildScope scope(*this);
  builder(*this);
}

void App::RunSceneLoad() {
  if (pendingScene_ < 0) return;
  int index = pendingScene_;
  // Cleared before loading, so a LoadScene call made by the builder survives and is served in the
  // next frame.
  pendingScene_ = -1;
  LoadSceneImmediately(index);
}

// ---- objects ----

GameObject* App::CreateGameObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  GameObject* go = objects_.back().get();
  // Serials rise with creation; Attach passes them to the registry along with each component.
  go->serial_ = ++objectSerial_;
  if (parent) go->transform()->SetParent(parent->transform(), false);
  return go;
}

GameObject* App::Instantiate(const Prefab& prefab, Vector3 position, GameObject* parent) {
  BuildScope scope(*this);
  GameObject* root = prefab(*this);
  if (!root) return nullptr;
  if (parent) root->transform()->SetParent(parent->transform(), false);
  // The position is local: under a parent at x = 5, a position of x = 2 ends up relative to that
  // parent, not at world x = 2.
  root->transform()->localPosition = position;
  return root;
}

// Marks the root rather than the object itself, since a scene load looks only at roots. The whole
// tree is therefore kept, siblings included.
void App::KeepAcrossSceneLoads(GameObject* go) {
  if (!go) return;
  Transform* t = go->transform();
  while (t->parent()) t = t->parent();
  t->gameObject()->dontDestroyOnLoad = true;
}

// With duplicate names the earliest created object wins, as Compact preserves order. Objects
// already queued for destruction are not found.
GameObject* App::Find(const std::string& name, bool includeInactive) const {
  for (auto& o : objects_)
    if (o && !o->destroyPending && o->name == name && (includeInactive || o->activeInHierarchy())) return o.get();
  return nullptr;
}

std::vector<GameObject*> App::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

// Destroyed objects leave null slots until Compact, so the vector's size would count too many.
size_t App::objectCount() const {
  return size_t(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o != nullptr; }));
}

void App::Attach(GameObject* go, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = go;
  go->components_.push_back(std::move(c));
  behaviours_.push_back(raw);
  awaitingStart_.push_back(raw);
  registry_.Add(raw, go->serial_);
  // During a build Awake is held back until EndBuild, so a component can find objects the same
  // builder creates after it.
  if (building()) {
    raw->pendingAwake_ = true;
    deferredAwake_.push_back(raw);
  } else if (go->activeInHierarchy()) {
    AwakeAndEnable(raw);
  }
}

// Both flags are set before their callbacks, so a re-entrant call cannot deliver Awake or OnEnable
// twice.
void App::AwakeAndEnable(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have destroyed the component or deactivated its object; OnEnable must then not
  // follow.
  if (c->destroyPending_ || !c->owner_->activeInHierarchy()) return;
  if (c->enabled_ && !c->enableNotified_) {
    c->enableNotified_ = true;
    c->OnEnable();
  }
}

// Builds nest by depth: 1, 2, 1, 0. Only the EndBuild that reaches 0 wakes the collected
// components.
void App::BeginBuild() { ++buildDepth_; }

void App::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Awake and OnEnable in creation order, as a scene load does.
  auto batch = std::move(deferredAwake_);
  // The batch is taken out first, so a build begun inside an Awake collects into an empty list of
  // its own.
  deferredAwake_.clear();
  for (auto& r : batch)
    if (Component* c = r.get()) c->pendingAwake_ = false;
  for (auto& r : batch)
    if (Component* c = r.get(); c && !c->destroyPending_ && c->owner_->activeInHierarchy()) AwakeAndEnable(c);
}

// The object stays usable until RunDestroys at the end of the frame. The flag makes repeated calls
// harmless, and Find skips the object from now on.
void App::Destroy(GameObject* go) {
  if (!go || go->destroyPending) return;
  go->destroyPending = true;
  pendingDestroy_.push_back(go);
}

void App::Destroy(Component* c) {
  if (!c || c->destroyPending_) return;
  c->destroyPending_ = true;
  pendingComponentDestroy_.push_back(c);
}

// OnDisable is sent only if OnEnable was, and OnDestroy only after Awake, so the callbacks stay
// paired.
void App::DestroyComponentNow(Component* c) {
  if (c->enableNotified_) {
    c->enableNotified_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  StopRoutines(c);
  CancelInvokes(c, nullptr);
  Forget(c);
  needsCompact_ = true;
  GameObject* go = c->owner_;
  auto& list = go->components_;
  auto owned = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  // This erase frees the component, so it comes last, after routines, delayed calls and the
  // frame's lists have let go of it.
  if (owned != list.end()) list.erase(owned);
}

// A destroyed behaviour leaves the frame's lists (emptied slots, compacted later).
void App::Forget(Component* c) {
  // The slot is nulled, not erased: RunUpdates may be walking this list by index, and a shift
  // would make it skip a behaviour.
  auto it = std::find(behaviours_.begin(), behaviours_.end(), c);
  if (it != behaviours_.end()) *it = nullptr;
  if (!c->started_) {
    auto waiting = std::find(awaitingStart_.begin(), awaitingStart_.end(), c);
    if (waiting != awaitingStart_.end()) *waiting = nullptr;
  }
}

// Order matters: this object's components get OnDisable, then the children are destroyed
// completely, then OnDestroy runs here. A parent's OnDestroy therefore finds its children already
// gone.
void App::DestroyNow(GameObject* go) {
  if (!go->alive()) return;
  go->destroyPending = true;
  // By index throughout: the callbacks may add components to the object.
  auto& comps = go->components_;
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->enableNotified_) {
      c->enableNotified_ = false;
      c->OnDisable();
    }
  }
  // A copy, because each child removes itself from the parent's list while it is destroyed.
  auto kids = go->transform()->children();
  for (Transform* t : kids) DestroyNow(t->gameObject());
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->awoken_) c->OnDestroy();
    StopRoutines(c);
    CancelInvokes(c, nullptr);
    Forget(c);
  }
  for (auto& c : comps) c->Retire();
  if (Transform* p = go->transform()->parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
    go->transform()->parent_ = nullptr;
    go->ActivityChanged();
  }
  go->transform()->RetireHandle();
  go->Retire();
  for (auto& o : objects_)
    if (o.get() == go) {
      o.reset();
      break;
    }
  needsCompact_ = true;
}

void App::RunDestroys() {
  // Repeats until both queues are empty, since OnDisable and OnDestroy may queue more. Moving each
  // queue out first lets those additions land in a fresh list.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(c);
    auto gos = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : gos)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

// Shifts the list positions, so it must run only when no pass is walking them; Step calls it after
// the scene load.
void App::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
  registry_.Prune();
}

// ---- delayed calls ----

void App::ScheduleInvoke(Component* c, const std::string& method, float delay, float rate, bool repeating) {
  // Due times use the scaled clock, so a time scale of 0 holds delayed calls back.
  invokes_.push_back({Ref<Component>(c), method, time_ + double(delay), rate, repeating, frameCount_, ++invokeSeq_});
}

// A null method matches every delayed call of the component.
void App::CancelInvokes(const Component* c, const std::string* method) {
  invokes_.erase(
      std::remove_if(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& p) { return p.owner.get() == c && (!method || p.method == *method); }),
      invokes_.end());
}

bool App::HasInvoke(const Component* c, const std::string* method) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& p) { return p.owner.get() == c && (!method || p.method == *method); });
}

void App::RunInvokes() {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& p) { return !p.owner; }), invokes_.end());
  // A call scheduled in this frame waits for a later frame, even with no delay.
  std::vector<std::pair<double, uint64_t>> due;
  for (auto& p : invokes_)
    if (p.frameScheduled < frameCount_ && p.due <= time_ + kTimeEpsilon) due.push_back({p.due, p.seq});
  // Sorts by due time, then by sequence number, so calls due at the same moment run in the order
  // they were scheduled.
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    const uint64_t seq = entry.second;
    // Looked up again by number, as an earlier call may have added or cancelled entries and moved
    // the rest.
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](auto& p) { return p.seq == seq; });
    if (it == invokes_.end()) continue;  // cancelled by an earlier call
    Ref<Component> owner = it->owner;
    std::string method = it->method;
    if (it->repeating) {
      // Counts from the previous due time, not from now, so lateness does not add up: due at 1.0
      // with rate 0.5 and run at 1.01, the next is due at 1.5. A rate of 0 or less repeats every
      // frame.
      it->due += it->rate > 0 ? double(it->rate) : 0.0;
      it->frameScheduled = frameCount_;
    } else {
      invokes_.erase(it);
    }
    if (Component* c = owner.get()) c->CallMethod(method);
  }
}

// ---- routines ----

RoutineId App::StartRoutine(Component* c, Routine routine) {
  // The coroutine handle is owned here from now on, so each refusal below must destroy it. An id
  // of 0 means nothing was started.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!c || !c->owner_ || !c->owner_->activeInHierarchy()) {
    Debug::LogWarning("StartRoutine: " + std::string(c && c->owner_ ? c->owner_->name : "?") + " is inactive");
    h.destroy();
    return 0;
  }
  RoutineId id = ++routineSeq_;
  routines_.push_back({Ref<Component>(c), h, id});
  size_t index = routines_.size() - 1;
  // Runs the routine at once up to its first wait, before StartRoutine returns.
  if (ResumeRoutine(routines_[index])) {
    // finished or stopped inside its first run
  }
  return id;
}

bool App::ResumeRoutine(RoutineEntry& entry) {
  RoutineId id = entry.id;
  // While this is set, StopRoutine only marks the entry: a coroutine frame must not be destroyed
  // while it executes. The cleanup below does it after the resume returns.
  entry.running = true;
  // A suspension that sets no wait of its own leaves None, which RunRoutines treats as ready in
  // the next frame.
  entry.handle.promise().wait = Routine::Wait::None;
  Routine::Handle h = entry.handle;
  h.resume();
  // The vector may have grown during the resume: find the entry again.
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
  if (it == routines_.end()) return true;
  it->running = false;
  if (h.done() || it->stopped) {
    h.destroy();
    it->handle = {};
    it->stopped = true;
    return true;
  }
  return false;
}

void App::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) {
      r.stopped = true;
      if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
      }
    }
}

void App::StopRoutines(const Component* c) {
  // Entries whose owner has already gone are stopped along the way.
  for (auto& r : routines_)
    if (r.owner.get() == c || !r.owner) {
      r.stopped = true;
      if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
      }
    }
}

size_t App::runningRoutineCount() const {
  return size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.stopped && r.handle; }));
}

void App::RunRoutines() {
  // Routines started during this pass have already had their first run in StartRoutine, so they
  // wait for the next frame.
  size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    auto& r = routines_[i];
    if (r.stopped || !r.handle) continue;
    if (!r.owner) {
      StopRoutine(r.id);
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::Wait::None:
        ready = true;
        break;
      case Routine::Wait::Seconds:
        ready = time_ + kTimeEpsilon >= p.until;
        break;
      case Routine::Wait::RealSeconds:
        // Uses the unscaled clock, so this wait still ends while the time scale is 0.
        ready = unscaledTime_ + kTimeEpsilon >= p.until;
        break;
      case Routine::Wait::Frames:
        ready = frameCount_ >= p.frame;
        break;
      case Routine::Wait::Until:
        // A missing or empty condition counts as met.
        ready = !p.condition || !*p.condition || (*p.condition)();
        break;
    }
    // Indexed afresh: the condition may have started a routine and reallocated the vector, leaving
    // r dangling.
    if (ready) ResumeRoutine(routines_[i]);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r.stopped && !r.running && !r.handle; }),
      routines_.end());
}

// ---- frame ----

void App::RunStarts() {
  // By index: a Start may add behaviours, which join the end and may start in this same pass.
  for (size_t i = 0; i < awaitingStart_.size(); ++i) {
    Component* c = awaitingStart_[i];
    // Behaviours that are not ready, such as those on inactive objects, stay in the list and are
    // tried again next frame.
    if (!c || c->started_ || c->destroyPending_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  awaitingStart_.erase(std::remove_if(awaitingStart_.begin(), awaitingStart_.end(),
                                      [](const Component* c) { return !c || c->started_; }),
                       awaitingStart_.end());
}

void App::RunUpdates() {
  // Behaviours added by an Update wait until the next frame, as they have not been started yet.
  size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = behaviours_[i];
    if (!c || !c->hasUpdate_ || !c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    c->Update();
  }
}

void App::Step(float dt) {
  App* saved = gCurrent;
  gCurrent = this;
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  // With dt 0.02 and a scale of 0.5, time_ advances by 0.01 and unscaledTime_ by 0.02.
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;

  input_.TrackPointer();
  debugLines_->Expire(time_, frameCount_);
  RunStarts();
  RunUpdates();
  eventSystem_->Process(*this);
  mainThread_->RunPosted();
  RunInvokes();
  RunRoutines();
  tweens_->Update(deltaTime_);
  // Destroys come after all game callbacks and before the scene load, so objects queued this frame
  // are gone when the new scene is built.
  RunDestroys();
  RunSceneLoad();
  Compact();
  NoteWhetherTheFrameChanged();
  if (framesHeld_) {
    // Drawn once frames are let go, whatever the digest says then.
    if (frameChanged_) redrawRequested_ = true;
    frameChanged_ = false;
  } else if (renderer_ && frameChanged_) {
    renderer_->Render(*this);
    ++framesRendered_;
  }
  input_.ClearEdges();
  gCurrent = saved;
}

void App::NoteWhetherTheFrameChanged() {
  if (!renderer_) {
    // Without a renderer there is nothing to compare, so each frame counts as changed.
    frameChanged_ = true;
    return;
  }
  uint64_t digest = DrawDigest::Of(*this);
  bool touched = std::any_of(input_.touches.begin(), input_.touches.end(),
                             [](const Touch& t) { return t.phase != TouchPhase::Stationary; });
  frameChanged_ = redrawRequested_ || touched || digest != lastDigest_;
  // The request is used up here; Step raises it again if the changed frame is being held.
  redrawRequested_ = false;
  lastDigest_ = digest;
}

void App::NotifyPause(bool paused) {
  App* saved = gCurrent;
  gCurrent = this;
  // Handles: a listener may destroy others, or create new ones that wait for the next change.
  std::vector<Ref<Component>> refs(behaviours_.begin(), behaviours_.end());
  // Each handle is checked just before its call, since an earlier listener may have destroyed or
  // disabled the component.
  for (auto& r : refs)
    if (Component* c = r.get();
        c && c->awoken_ && !c->destroyPending_ && !c->owner_->destroyPending && c->isActiveAndEnabled())
      c->OnPause(paused);
  gCurrent = saved;
}

void App::PressKey(HostKey key) {
  if (!keyHandler_) return;
  App* saved = gCurrent;
  gCurrent = this;
  keyHandler_(key);
  gCurrent = saved;
}

// Goes through the object's own App rather than the current one, so the request reaches the right
// queue when several Apps exist.
void Destroy(GameObject* go) {
  if (go) go->app()->Destroy(go);
}
void Destroy(Component* c) {
  // A component not yet attached to an App is ignored.
  if (c && c->app()) c->app()->Destroy(c);
}
void KeepAcrossSceneLoads(GameObject* go) {
  if (go) go->app()->KeepAcrossSceneLoads(go);
}

}  // namespace engine
