/*
 * Reports the five level events on two channels. Progression() and Reward() each build both
 * messages from the same parameter name and level, and send to app metrics first. Starts,
 * completions and fails become progression events in game analytics, while hints and skips become
 * design events.
 */
#include "services/Static.hpp"

#include <exception>
#include <string>

#include "engine/Log.hpp"
#include "sdk/game_analytics/GameEvents.hpp"
#include "services/AMAnalytics.hpp"

namespace game {

namespace {

using GA = sdk::GameEvents;

std::string LevelName(int level) { return "Level " + std::to_string(level); }

// AMAnalytics catches SDK failures itself, so no guard is needed here; without an instance this
// half is dropped.
void ToAppMetrics(const char* event, const char* parameter, int level) {
  if (AMAnalytics::inst) AMAnalytics::inst->ReportEvent(event, parameter, LevelName(level));
}

template <class F>
void ToGameEvents(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Game analytics: ") + e.what());
  } catch (...) {
    engine::Debug::LogWarning(std::string("Game analytics: ") + "unknown failure");
  }
}

// Level 3 started: app metrics gets LevelStart = "Level 3", game analytics Start with "Level 3".
void Progression(const char* parameter, GA::ProgressionStatus status, int level) {
  ToAppMetrics("LevelProgression", parameter, level);
  ToGameEvents([&] { GA::ReportProgression(status, LevelName(level)); });
}

void Reward(const char* parameter, int level) {
  ToAppMetrics("LevelReward", parameter, level);
  // The design id carries the bare number: a hint on level 3 gives "LevelReward:LevelHint:3".
  ToGameEvents([&] { GA::ReportDesign(std::string("LevelReward:") + parameter + ":" + std::to_string(level)); });
}

}  // namespace

void Static::LevelStart(int level) { Progression("LevelStart", GA::ProgressionStatus::Start, level); }
void Static::LevelComplete(int level) { Progression("LevelComplete", GA::ProgressionStatus::Complete, level); }
void Static::LevelFail(int level) { Progression("LevelFail", GA::ProgressionStatus::Fail, level); }
void Static::LevelHint(int level) { Reward("LevelHint", level); }
void Static::LevelSkip(int level) { Reward("LevelSkip", level); }

}  // namespace game
