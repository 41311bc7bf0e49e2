/*
 * Fetches the remote tuning values and passes events and consent to the analytics service. The
 * fetch is a chain of callbacks: dependency check, a wait, setup with defaults, fetch, activation,
 * and last GetRemoteData(), which copies the results into the class-level values. A step that
 * fails ends the chain, and the values stay as they were. Callbacks hold a Ref to the component
 * and do nothing once it is gone.
 */
#include "services/FirebaseManager.hpp"

#include <chrono>

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"

namespace game {

engine::Ref<FirebaseManager> FirebaseManager::Instance;

// The starting values here are repeated in ResetDefaults(); change both together.
int64_t FirebaseManager::AdmobCounter = 0;
std::string FirebaseManager::FirebaseRemoteKey;
int64_t FirebaseManager::AdTimer = 20;
int64_t FirebaseManager::InGameAdTimer = 20;
int64_t FirebaseManager::InGameAdTimer2 = 20;
int64_t FirebaseManager::AdLevel = 2;
int64_t FirebaseManager::Lvlprogress = 1;

namespace {
// A failure of the service never reaches the game, whatever it throws: the step ends and the values stay.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

// One malformed value must not change the pacing (a timer of 0 would show an interstitial after every
// level): a value that is not a 64-bit integer keeps the one in use. A missing key still reads 0.
void AssignRemoteInteger(const std::string& key, int64_t& field) {
  // Example: with "adtimer" set to "abc" there is no value, so InGameAdTimer stays 20 and the
  // warning ends in "keeping 20".
  if (auto value = sdk::RemoteValues::WholeInteger(key)) {
    field = *value;
    return;
  }
  engine::Debug::LogWarning("Remote configuration: \"" + key + "\" is not a 64-bit integer (" +
                            sdk::RemoteValues::Shown(key) + "); keeping " + std::to_string(field));
}
}  // namespace

void FirebaseManager::Awake() {
  // A later copy stays inert rather than removing itself.
  if (Instance) return;
  app()->KeepAcrossSceneLoads(gameObject());
  Instance = this;
  OnFireBase();
}

void FirebaseManager::OnFireBase() {
  engine::Ref<FirebaseManager> self(this);
  Guarded([&] {
    sdk::RemoteValues::CheckDependencies().Then([self](const sdk::ServiceTask<sdk::DependencyResult>& task) {
      FirebaseManager* m = self.get();
      // The fault check comes before Result(), so a failed check leaves _dependencyStatus at its
      // old value.
      if (!m || task.IsFaulted()) return;
      m->_dependencyStatus = task.Result();
      // Any other status is kept in _dependencyStatus but ends the chain: no setup, no fetch, and
      // ReportEvent() goes on dropping events.
      if (m->_dependencyStatus == sdk::DependencyResult::Available) m->StartRoutine(m->delay());
    });
  });
}

engine::Routine FirebaseManager::delay() {
  co_await engine::Seconds(4);
  InitializeFirebase();
}

void FirebaseManager::InitializeFirebase() {
  engine::Ref<FirebaseManager> self(this);
  Guarded([&] {
    sdk::ServiceAnalytics::SetCollectionEnabled(true);
    sdk::ServiceAnalytics::SetPlayerProperty(sdk::ServiceAnalytics::kSignUpMethodProperty, "Google");
    // Set before the fetch starts, so events are recorded even if the remote values do not arrive.
    // If a call above throws, it stays false and the fetch is not started either.
    _firebaseInitialized = true;
    // No defaults are registered with the service, since the class-level values serve as such. The
    // callback does not look at the task, so the fetch follows whatever its outcome.
    sdk::RemoteValues::RegisterDefaults({}).Then([self](const sdk::ServiceTask<sdk::Done>&) {
      if (FirebaseManager* m = self.get()) m->FetchDataAsync();
    });
  });
}

sdk::ServiceTask<sdk::Done> FirebaseManager::FetchDataAsync() {
  engine::Ref<FirebaseManager> self(this);
  return sdk::RemoteValues::Fetch(std::chrono::seconds(0)).Then([self](const sdk::ServiceTask<sdk::Done>& task) {
    if (FirebaseManager* m = self.get()) m->FetchComplete(task);
  });
}

// The task is ignored; lastFetchStatus() decides. Fetched values are read only after activation
// has ended without a fault, and the bool it returns is not consulted.
void FirebaseManager::FetchComplete(const sdk::ServiceTask<sdk::Done>&) {
  engine::Ref<FirebaseManager> self(this);
  Guarded([&] {
    if (sdk::RemoteValues::lastFetchStatus() != sdk::FetchStatus::Success) return;
    sdk::RemoteValues::ActivateFetched().Then([self](const sdk::ServiceTask<bool>& task) {
      FirebaseManager* m = self.get();
      if (m && !task.IsFaulted()) m->GetRemoteData();
    });
  });
}

// "levels" is read first because a text that fails to parse leaves the numbers untouched.
// FirebaseRemoteKey already holds the rejected text by then. Past that point each number stands
// alone: a malformed one does not hold back the others.
void FirebaseManager::GetRemoteData() {
  Guarded([&] {
    FirebaseRemoteKey = sdk::RemoteValues::Text("levels");
    // A text that is not an order record ends the copy here, without a message.
    if (!takeStrFun(FirebaseRemoteKey)) return;
    AssignRemoteInteger("admobcounter", AdmobCounter);
    // "adtimer" feeds InGameAdTimer, not AdTimer, which keeps its 20.
    AssignRemoteInteger("adtimer", InGameAdTimer);
    AssignRemoteInteger("adlevel", AdLevel);
    AssignRemoteInteger("adtimer2", InGameAdTimer2);
    AssignRemoteInteger("lvlprogression", Lvlprogress);
    engine::Debug::Log("Level Progress : " + std::to_string(Lvlprogress));
  });
}

engine::Expected<bool> FirebaseManager::takeStrFun(const std::string& jsonString) {
  if (jsonString.empty()) {
    levelList.reset();
    return true;
  }
  // Parsed into a local first, so an error returns before levelList is touched.
  auto parsed = engine::FromJson<LevelData>(jsonString, "remote value \"levels\"");
  if (!parsed) return engine::Expected<bool>::Error(parsed.error());
  levelList = std::move(*parsed);
  return true;
}

void FirebaseManager::ReportEvent(const std::string& eventName) {
  if (!_firebaseInitialized) return;
  Guarded([&] { sdk::ServiceAnalytics::RecordEvent(eventName); });
}

void FirebaseManager::ReportEvent(const std::string& eventName, const std::string& parameterName,
                                  const std::string& parameterValue) {
  if (!_firebaseInitialized) return;
  Guarded([&] { sdk::ServiceAnalytics::RecordEvent(eventName, parameterName, parameterValue); });
}

// Not held back by _firebaseInitialized, unlike the events, so an answer given during the start-up
// wait is passed on. Both u'0' and the unset u'\0' come out as Denied.
void FirebaseManager::SendFirebaseConsentDetail(char16_t ad_Personalization) {
  sdk::ConsentChoice status = ad_Personalization == u'1' ? sdk::ConsentChoice::Granted : sdk::ConsentChoice::Denied;
  _consentStatus = status;
  consentdata[sdk::ConsentKind::AnalyticsStorage] = status;
  consentdata[sdk::ConsentKind::AdStorage] = status;
  consentdata[sdk::ConsentKind::AdUserData] = status;
  consentdata[sdk::ConsentKind::AdPersonalisation] = status;
  Guarded([&] { sdk::ServiceAnalytics::ApplyConsent(consentdata); });
}

// Resets the class-level values alone; Instance and the component's own fields, such as levelList,
// are left as they are.
void FirebaseManager::ResetDefaults() {
  AdmobCounter = 0;
  FirebaseRemoteKey.clear();
  AdTimer = 20;
  InGameAdTimer = 20;
  InGameAdTimer2 = 20;
  AdLevel = 2;
  Lvlprogress = 1;
}

}  // namespace game
