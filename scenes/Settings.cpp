#include "scenes/Settings.hpp"

#include "engine/Log.hpp"
#include "sdk/review/ReviewManager.hpp"
#include "sdk/vibration/Vibrator.hpp"

namespace oneline {

engine::Expected<Settings> ParseSettings(const engine::Json& j, const std::string& source) {
  using R = engine::Expected<Settings>;
  if (!j.is_object()) return R::Error(source + ": settings must be a JSON object");
  Settings s;
  s.raw = j;
  if (j.contains("privacyPolicyUrl")) {
    if (!j["privacyPolicyUrl"].is_string()) return R::Error(source + ": privacyPolicyUrl must be a string");
    s.privacyPolicyUrl = j["privacyPolicyUrl"].get<std::string>();
    if (s.privacyPolicyUrl.rfind("https://", 0) != 0 && s.privacyPolicyUrl.rfind("http://", 0) != 0)
      return R::Error(source + ": privacyPolicyUrl must start with http:// or https://");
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
    auto ads = ParseAdSettings(j["ads"], source);
    if (!ads) return R::Error(ads.error());
    s.ads = std::move(*ads);
  }
  return s;
}

void ApplySettings(const Settings& settings, const std::string& source) {
  sdk::ReviewManager::SetFailRequests(settings.reviewRequestFails);
  sdk::Vibrator::GetSystemService().SetEnabled(settings.vibrationEnabled);
  if (settings.reviewRequestFails) engine::Debug::Log(source + ": review requests fail (review.requestFails)");
  if (!settings.vibrationEnabled) engine::Debug::Log(source + ": vibration off (vibration.enabled)");
}

engine::Expected<Settings> LoadSettings(const std::filesystem::path& path) {
  auto j = engine::ReadJsonFile(path);
  if (!j) return engine::Expected<Settings>::Error(j.error());
  return ParseSettings(*j, path.string());
}

}  // namespace oneline
