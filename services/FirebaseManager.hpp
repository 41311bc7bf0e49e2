#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.hpp"
#include "engine/Expected.hpp"
#include "engine/Object.hpp"
#include "flow/LevelInfo.hpp"

namespace game {

// Remote tuning values. The class-level values hold the built-in defaults until a fetch replaces them.
class FirebaseManager : public engine::Component {
 public:
  static engine::Ref<FirebaseManager> Instance;

  static int64_t AdmobCounter;    // "admobcounter"
  static int64_t AdTimer;         // never fetched
  static int64_t InGameAdTimer;   // "adtimer"
  static int64_t InGameAdTimer2;  // "adtimer2"
  static int64_t AdLevel;         // "adlevel"
  static int64_t Lvlprogress;     // "lvlprogression"

  // The remote level order; an empty record until "levels" is read, none when its text is empty.
  std::optional<LevelData> levelList = LevelData{};

  void Awake() override;

  // Reads the text of "levels" into levelList. Empty text leaves no record; text that is not an order
  // record is an error and leaves levelList as it was.
  engine::Expected<bool> takeStrFun(const std::string& jsonString);

  // Back to the built-in defaults (a new process starts from them).
  static void ResetDefaults();
};

}  // namespace game
