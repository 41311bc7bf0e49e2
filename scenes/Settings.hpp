#pragma once
#include <filesystem>
#include <string>

#include "engine/Expected.hpp"
#include "engine/Json.hpp"
#include "scenes/AdSettings.hpp"

namespace oneline {

// The player-facing settings file: addresses and SDK configuration. Keys and ad unit ids are
// kept here, never in code, and never written to the log.
struct Settings {
  std::string privacyPolicyUrl = "https://oneline-game.example/privacy";
  bool reviewRequestFails = false;            // "review.requestFails": every review request fails
  bool vibrationEnabled = true;               // "vibration.enabled": off, the device never vibrates
  AdSettings ads;                             // "ads"
  std::string remoteConfigUrl;                // remoteConfig.url: http://, https:// or file://; empty: none
  bool remoteDependenciesAvailable = true;    // remoteConfig.dependencies: "available" or "unavailable"
  bool consentInEea = true;                   // consent.geography: "EEA" or "other"
  bool consentTestMode = false;               // consent.testMode: send the test-device id with the request
  engine::Json raw = engine::Json::object();  // the whole file, for the SDK stand-ins
};

engine::Expected<Settings> LoadSettings(const std::filesystem::path& path);
engine::Expected<Settings> ParseSettings(const engine::Json& json, const std::string& source);

// Hands the SDK stand-ins' switches to them (review requests, the vibrator).
void ApplySettings(const Settings& settings, const std::string& source);

}  // namespace oneline
