#include "scenes/Settings.hpp"

#include "engine/Application.hpp"

namespace oneline {

engine::Expected<Settings> ParseSettings(const engine::Json& j, const std::string& source) {
  using R = engine::Expected<Settings>;
  if (!j.is_object()) return R::Error(source + ": settings must be a JSON object");
  Settings s;
  s.raw = j;
  if (j.contains("privacyPolicyUrl")) {
    if (!j["privacyPolicyUrl"].is_string()) return R::Error(source + ": privacyPolicyUrl must be a string");
    s.privacyPolicyUrl = j["privacyPolicyUrl"].get<std::string>();
    // Checked here, where the file is named, rather than when the player presses the button.
    if (!engine::Application::IsOpenableUrl(s.privacyPolicyUrl))
      return R::Error(
          source + ": privacyPolicyUrl " +
          engine::Json(s.privacyPolicyUrl.substr(0, 80)).dump(-1, ' ', false, engine::Json::error_handler_t::replace) +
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
  return s;
}

engine::Expected<Settings> LoadSettings(const std::filesystem::path& path) {
  auto j = engine::ReadJsonFile(path);
  if (!j) return engine::Expected<Settings>::Error(j.error());
  return ParseSettings(*j, path.string());
}

}  // namespace oneline
