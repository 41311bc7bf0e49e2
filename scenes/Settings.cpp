/*
 * Turns a settings JSON document into a checked Settings value and passes two of its switches to
 * the SDK classes. LoadSettings reads the file and gives the JSON to ParseSettings, which starts
 * from the defaults in Settings, overwrites what the document holds and returns at the first
 * problem. Each message begins with the source name, so the reader knows which file to correct.
 * ApplySettings is a separate step for the caller, because parsing changes nothing in the review
 * manager or the vibrator.
 */
#include "scenes/Settings.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "sdk/remote_config/DocumentFetch.hpp"
#include "sdk/review/ReviewManager.hpp"
#include "sdk/vibration/Vibrator.hpp"

namespace oneline {

namespace {

// A misspelt key would otherwise leave its setting at the default without a word.
std::optional<std::string> UnknownKey(const engine::Json& object, const std::string& path,
                                      std::initializer_list<std::string_view> keys) {
  // Stops at the first key outside the list. With path "vibration." and a key "enable", the
  // message names vibration.enable and offers "enabled"; at the top level the path adds nothing.
  for (const auto& [key, value] : object.items()) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    std::string list;
    for (auto k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    return engine::DumpJson(engine::Json(path + key)) + " is not a known key (expected one of: " + list + ")";
  }
  return std::nullopt;
}

}  // namespace

// A key that is absent keeps its default, so an empty object is valid. A key that is present must
// have the right type; there is no falling back to the default on a bad value.
engine::Expected<Settings> ParseSettings(const engine::Json& j, const std::string& source) {
  using R = engine::Expected<Settings>;
  if (!j.is_object()) return R::Error(source + ": settings must be a JSON object");
  if (auto unknown = UnknownKey(
          j, "", {"privacyPolicyUrl", "review", "vibration", "ads", "remoteConfig", "consent", "appMetrics"}))
    return R::Error(source + ": " + *unknown);
  // Sections that are objects have their keys checked; the type errors below name the others.
  struct Section {
    const char* name;
    std::initializer_list<std::string_view> keys;
  };
  // The "ads" section is not in this list because ParseAdSettings receives it whole further down.
  for (const Section& section : {Section{"review", {"requestFails"}}, Section{"vibration", {"enabled"}},
                                 Section{"remoteConfig", {"url", "dependencies"}},
                                 Section{"consent", {"geography", "testMode"}}, Section{"appMetrics", {"apiKey"}}}) {
    auto found = j.find(section.name);
    // A section of the wrong type is passed over here, so that its own block can report "must be
    // an object" instead of a complaint about keys.
    if (found == j.end() || !found->is_object()) continue;
    if (auto unknown = UnknownKey(*found, std::string(section.name) + ".", section.keys))
      return R::Error(source + ": " + *unknown);
  }
  Settings s;
  // Copied before the sections are read, so raw also carries what the typed fields do not.
  s.raw = j;
  if (j.contains("privacyPolicyUrl")) {
    if (!j["privacyPolicyUrl"].is_string()) return R::Error(source + ": privacyPolicyUrl must be a string");
    s.privacyPolicyUrl = j["privacyPolicyUrl"].get<std::string>();
    // Checked here, where the file is named, rather than when the player presses the button.
    if (!engine::Application::IsOpenableUrl(s.privacyPolicyUrl))
      return R::Error(source + ": privacyPolicyUrl " +
                      engine::DumpJson(engine::Json(s.privacyPolicyUrl.substr(0, 80))) +
                      " must be an http:// or https:// address with a host and no spaces or control characters");
  }
  if (j.contains("review")) {
    const auto& r = j["review"];
    if (!r.is_object()) return R::Error(source + ": review must be an object");
    if (r.contains("requestFails")) {
      if (!r["requestFails"].is_boolean()) return R::Error(source + ": review.requestFails must be true or false");
      s.reviewRequestFails = r["requestFails"].get<bool>();
    }
  }
  if (j.contains("vibration")) {
    const auto& v = j["vibration"];
    if (!v.is_object()) return R::Error(source + ": vibration must be an object");
    if (v.contains("enabled")) {
      if (!v["enabled"].is_boolean()) return R::Error(source + ": vibration.enabled must be true or false");
      s.vibrationEnabled = v["enabled"].get<bool>();
    }
  }
  if (j.contains("ads")) {
    // The source goes in with the section, and the error comes back without a second prefix.
    auto ads = ParseAdSettings(j["ads"], source);
    if (!ads) return R::Error(ads.error());
    s.ads = std::move(*ads);
  }
  if (j.contains("remoteConfig")) {
    const auto& r = j["remoteConfig"];
    if (!r.is_object()) return R::Error(source + ": remoteConfig must be an object");
    if (r.contains("url")) {
      if (!r["url"].is_string()) return R::Error(source + ": remoteConfig.url must be a string");
      s.remoteConfigUrl = r["url"].get<std::string>();
      // An empty address is accepted and means no remote configuration, so only a non-empty one
      // has its scheme checked.
      if (!s.remoteConfigUrl.empty() && !sdk::IsFetchableAddress(s.remoteConfigUrl))
        return R::Error(source + ": remoteConfig.url must start with http://, https:// or file://");
    }
    if (r.contains("dependencies")) {
      // A value that is not a string fails both comparisons below, so a wrong type and a wrong
      // word share one message.
      std::string d = r["dependencies"].is_string() ? r["dependencies"].get<std::string>() : "";
      if (d != "available" && d != "unavailable")
        return R::Error(source + ": remoteConfig.dependencies must be \"available\" or \"unavailable\"");
      s.remoteDependenciesAvailable = d == "available";
    }
  }
  if (j.contains("consent")) {
    const auto& c = j["consent"];
    if (!c.is_object()) return R::Error(source + ": consent must be an object");
    if (c.contains("geography")) {
      std::string g = c["geography"].is_string() ? c["geography"].get<std::string>() : "";
      // The match is exact and case-sensitive: "EEA" gives true, "other" gives false, and "eea" is
      // an error.
      if (g != "EEA" && g != "other") return R::Error(source + ": consent.geography must be \"EEA\" or \"other\"");
      s.consentInEea = g == "EEA";
    }
    if (c.contains("testMode")) {
      if (!c["testMode"].is_boolean()) return R::Error(source + ": consent.testMode must be true or false");
      s.consentTestMode = c["testMode"].get<bool>();
    }
  }
  return s;
}

// Both switches are set on every call, even to their defaults, so applying a second Settings can
// turn a switch back. Only values that differ from the defaults are logged.
void ApplySettings(const Settings& settings, const std::string& source) {
  sdk::ReviewManager::SetFailRequests(settings.reviewRequestFails);
  sdk::Vibrator::GetSystemService().SetEnabled(settings.vibrationEnabled);
  if (settings.reviewRequestFails) engine::Debug::Log(source + ": review requests fail (review.requestFails)");
  if (!settings.vibrationEnabled) engine::Debug::Log(source + ": vibration off (vibration.enabled)");
}

// A read failure is passed on unchanged; after a successful read, the path becomes the source
// named in parse errors.
engine::Expected<Settings> LoadSettings(const std::filesystem::path& path) {
  auto j = engine::ReadJsonFile(path);
  if (!j) return engine::Expected<Settings>::Error(j.error());
  return ParseSettings(*j, path.string());
}

}  // namespace oneline
