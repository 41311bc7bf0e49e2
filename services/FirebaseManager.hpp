#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/Component.hpp"
#include "engine/Expected.hpp"
#include "engine/Object.hpp"
#include "engine/Routine.hpp"
#include "flow/LevelInfo.hpp"
#include "sdk/ServiceTask.hpp"
#include "sdk/remote_config/RemoteValues.hpp"
#include "sdk/remote_config/ServiceAnalytics.hpp"

namespace game {

// Remote tuning values and the door to the analytics service. The class-level values hold the
// built-in defaults until a fetch replaces them; one fetch per app start, 4 s after the service
// reports its dependencies available.
class FirebaseManager : public engine::Component {
 public:
  static engine::Ref<FirebaseManager> Instance;

  static int64_t AdmobCounter;           // "admobcounter"
  static std::string FirebaseRemoteKey;  // "levels", the raw text of the level-order record
  static int64_t AdTimer;                // never fetched
  static int64_t InGameAdTimer;          // "adtimer"
  static int64_t InGameAdTimer2;         // "adtimer2"
  static int64_t AdLevel;                // "adlevel"
  static int64_t Lvlprogress;            // "lvlprogression"

  // The remote level order; an empty record until "levels" is read, none when its text is empty.
  std::optional<LevelData> levelList = LevelData{};
  sdk::DependencyResult _dependencyStatus = sdk::DependencyResult::OtherReason;
  bool _firebaseInitialized = false;
  sdk::ConsentChoice _consentStatus = sdk::ConsentChoice::Denied;
  std::map<sdk::ConsentKind, sdk::ConsentChoice> consentdata;

  void Awake() override;

  void OnFireBase();
  engine::Routine delay();
  void InitializeFirebase();
  sdk::ServiceTask<sdk::Done> FetchDataAsync();
  void FetchComplete(const sdk::ServiceTask<sdk::Done>& task);
  void GetRemoteData();

  // Reads the text of "levels" into levelList. Empty text leaves no record; text that is not an order
  // record is an error and leaves levelList as it was.
  engine::Expected<bool> takeStrFun(const std::string& jsonString);

  // Dropped without a message until the analytics service is set up.
  void ReportEvent(const std::string& eventName);
  void ReportEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);

  // '1' grants every consent type, any other character denies them all.
  void SendFirebaseConsentDetail(char16_t ad_Personalization);

  // Back to the built-in defaults (a new process starts from them).
  static void ResetDefaults();
};

}  // namespace game
