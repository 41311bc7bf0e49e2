/*
 * Turns the "ads" JSON object into an AdSettings, starting from the struct's defaults and
 * overwriting only the values that are present. One Reader goes through the nested checks with the
 * source name and the first error; a check that fails returns false, its callers stop at once, and
 * the recorded error becomes the result. LoadAdSettings passes the root of its file to the same
 * parser, so a separate ads file holds the contents of "ads" directly, without an "ads" key around
 * them.
 */
#include "scenes/AdSettings.hpp"

#include <cmath>
#include <set>
#include <vector>

namespace oneline {
namespace {

using engine::Json;

// Characters, not bytes: "€" is one character in three bytes (the parser has checked the UTF-8).
std::size_t Characters(std::string_view text) {
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters: of
  // E2 82 AC ("€") only E2 counts.
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// A network's name is shown on its ads; a longer one is cut here, where it is read.
constexpr std::size_t kMaxShownName = 64;

// The cut falls just before the first byte of character 65, so a multi-byte character is never
// split. A name of exactly 64 characters comes back whole.
std::string Shown(const std::string& name) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && characters++ == kMaxShownName) return name.substr(0, i);
  return name;
}

// Holds `source` by reference, so the string must outlive the reader. An empty `error` means that
// nothing has failed so far.
struct Reader {
  const std::string& source;
  std::string error;

  // Keeps the first error only, and returns false so that a check can report and give up in one
  // statement.
  bool Fail(const std::string& path, const std::string& what) {
    if (error.empty()) error = source + ": " + path + " " + what;
    return false;
  }
  // Refuses unknown keys, so a misspelt setting is reported instead of silently leaving its
  // default in force. The values under the known keys are left to the caller.
  bool Object(const Json& j, const std::string& path, const std::set<std::string>& keys) {
    if (!j.is_object()) return Fail(path, "must be an object");
    for (auto& [k, v] : j.items())
      if (!keys.count(k)) {
        std::string list;
        // The set is sorted, so the list reads alphabetically whatever order the caller wrote:
        // "currency, value" for a paid object.
        for (auto& key : keys) list += (list.empty() ? "" : ", ") + key;
        return Fail(path + "." + k, "is not a known key (expected one of: " + list + ")");
      }
    return true;
  }
  bool Text(const Json& j, const std::string& path, std::string& out) {
    if (!j.is_string()) return Fail(path, "must be a string");
    out = j.get<std::string>();
    return true;
  }
  // The type is tested before the value is read as a number. Both ends, 0 and 3600, are accepted,
  // and `out` is untouched on failure.
  bool Seconds(const Json& j, const std::string& path, float& out) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0 || j.get<double>() > 3600)
      return Fail(path, "must be a number of seconds from 0 to 3600");
    out = j.get<float>();
    return true;
  }
  // Brings three notations to one rate: true and "yes" give 1, false and "no" give 0, and a number
  // such as 0.25 stays as it is. The words are case-sensitive, so "Yes" is refused.
  bool Fill(const Json& j, const std::string& path, double& out) {
    if (j.is_boolean()) {
      out = j.get<bool>() ? 1 : 0;
      return true;
    }
    if (j.is_string() && (j == "yes" || j == "no")) {
      out = j == "yes" ? 1 : 0;
      return true;
    }
    if (j.is_number() && j.get<double>() >= 0 && j.get<double>() <= 1) {
      out = j.get<double>();
      return true;
    }
    return Fail(path, "must be true, false, \"yes\", \"no\" or a rate from 0 to 1");
  }
  // Writes into `f` as it goes, so a failure can leave it half filled; ParseAdSettings then
  // returns the error instead of the settings.
  bool Format(const Json& j, const std::string& path, sdk::FormatBehaviour& f) {
    if (!Object(j, path, {"fill", "loadDelay", "loadError", "displayError", "paid"})) return false;
    if (j.contains("fill") && !Fill(j["fill"], path + ".fill", f.fill)) return false;
    if (j.contains("loadDelay") && !Seconds(j["loadDelay"], path + ".loadDelay", f.loadDelay)) return false;
    if (j.contains("loadError") && !Text(j["loadError"], path + ".loadError", f.loadError)) return false;
    if (j.contains("displayError") && !Text(j["displayError"], path + ".displayError", f.displayError)) return false;
    if (j.contains("paid")) {
      const Json& p = j["paid"];
      if (!Object(p, path + ".paid", {"value", "currency"})) return false;
      if (p.contains("value")) {
        if (!p["value"].is_number() || !std::isfinite(p["value"].get<double>()) || p["value"].get<double>() < 0 ||
            p["value"].get<double>() > 1000)
          return Fail(path + ".paid.value", "must be a number from 0 to 1000");
        f.paidValue = p["value"].get<double>();
      }
      if (p.contains("currency")) {
        if (!Text(p["currency"], path + ".paid.currency", f.currency)) return false;
        if (Characters(f.currency) != 3) return Fail(path + ".paid.currency", "must be a three-letter currency code");
      }
    }
    return true;
  }
  // `more` names the keys that only this caller accepts beside the common ones. Apart from the
  // app-open format, their values are not read here: the caller must do that after this returns
  // true.
  bool Network(const Json& j, const std::string& path, sdk::NetworkBehaviour& n, const std::set<std::string>& more) {
    std::set<std::string> keys{"name", "initDelay", "interstitial", "rewarded", "banner", "mrec"};
    keys.insert(more.begin(), more.end());
    if (!Object(j, path, keys)) return false;
    if (j.contains("name")) {
      if (!Text(j["name"], path + ".name", n.name)) return false;
      // An overlong name is shortened, not refused: 70 characters become the first 64.
      n.name = Shown(n.name);
    }
    if (j.contains("initDelay") && !Seconds(j["initDelay"], path + ".initDelay", n.initDelay)) return false;
    // The names from AdKindName must match the literals in `keys` above; a format spelt
    // differently there would be refused as unknown before this loop could read it.
    for (sdk::AdKind k : sdk::kAdKinds) {
      const char* name = sdk::AdKindName(k);
      if (j.contains(name) && !Format(j[name], path + "." + name, n.format(k))) return false;
    }
    // The app-open format is the direct network's alone; only its caller lists the key.
    const char* appOpen = sdk::AdKindName(sdk::AdKind::AppOpen);
    if (more.count(appOpen) && j.contains(appOpen) &&
        !Format(j[appOpen], path + "." + appOpen, n.format(sdk::AdKind::AppOpen)))
      return false;
    return true;
  }
  // The allowed keys come from the same slots that receive the values, so the two cannot drift
  // apart. A key left out keeps the id already in its string.
  bool Units(const Json& j, const std::string& path, const std::vector<std::pair<const char*, std::string*>>& slots) {
    std::set<std::string> keys;
    for (auto& s : slots) keys.insert(s.first);
    if (!Object(j, path, keys)) return false;
    for (auto& [key, out] : slots)
      if (j.contains(key) && !Text(j[key], path + "." + key, *out)) return false;
    return true;
  }
};

}  // namespace

engine::Expected<AdSettings> ParseAdSettings(const Json& j, const std::string& source) {
  using R = engine::Expected<AdSettings>;
  AdSettings s;
  Reader r{source, {}};
  // Serves as the exit for success and failure alike: the settings if no error was recorded,
  // otherwise the error.
  auto done = [&]() { return r.error.empty() ? R(s) : R::Error(r.error); };
  if (!r.Object(j, "ads", {"countdownPanel", "mediation", "direct", "inGame"})) return done();
  if (j.contains("inGame")) {
    const Json& g = j["inGame"];
    if (!r.Object(g, "ads.inGame", {"placementId", "initDelay"})) return done();
    if (g.contains("placementId") && !r.Text(g["placementId"], "ads.inGame.placementId", s.placementId)) return done();
    if (g.contains("initDelay") && !r.Seconds(g["initDelay"], "ads.inGame.initDelay", s.behaviour.inGame.initDelay))
      return done();
  }
  if (j.contains("countdownPanel")) {
    if (!j["countdownPanel"].is_boolean()) return R::Error(source + ": ads.countdownPanel must be true or false");
    s.countdownPanel = j["countdownPanel"].get<bool>();
  }
  if (j.contains("mediation")) {
    const Json& m = j["mediation"];
    if (!r.Network(m, "ads.mediation", s.behaviour.mediation, {"sdkKey", "units"})) return done();
    if (m.contains("sdkKey") && !r.Text(m["sdkKey"], "ads.mediation.sdkKey", s.mediationKey)) return done();
    if (m.contains("units") && !r.Units(m["units"], "ads.mediation.units",
                                        {{"interstitial", &s.mediationInterstitial},
                                         {"rewarded", &s.mediationRewarded},
                                         {"banner", &s.mediationBanner},
                                         {"mrec", &s.mediationMrec}}))
      return done();
  }
  if (j.contains("direct")) {
    const Json& d = j["direct"];
    // Listing "appOpen" here is what lets Network read the app-open format; the mediation call
    // leaves it out, so the key is an error there.
    if (!r.Network(d, "ads.direct", s.behaviour.direct, {"isTestIdOn", "testUnits", "units", "appOpen", "appOpenId"}))
      return done();
    if (d.contains("appOpenId") && !r.Text(d["appOpenId"], "ads.direct.appOpenId", s.appOpenId)) return done();
    if (d.contains("isTestIdOn")) {
      if (!d["isTestIdOn"].is_boolean()) return R::Error(source + ": ads.direct.isTestIdOn must be true or false");
      s.isTestIdOn = d["isTestIdOn"].get<bool>();
    }
    // A missing group counts as success and keeps its defaults. The groups are independent: giving
    // only "testUnits" leaves directProduction with the built-in ids, not a copy of the new ones.
    auto units = [&](const char* key, AdSettings::DirectUnits& u) {
      if (!d.contains(key)) return true;
      return r.Units(d[key], std::string("ads.direct.") + key,
                     {{"banner", &u.banner},
                      {"interstitial", &u.interstitial},
                      {"rewarded", &u.rewarded},
                      {"bigBanner", &u.bigBanner}});
    };
    if (!units("testUnits", s.directTest) || !units("units", s.directProduction)) return done();
  }
  return done();
}

engine::Expected<AdSettings> LoadAdSettings(const std::filesystem::path& path) {
  auto j = engine::ReadJsonFile(path);
  if (!j) return engine::Expected<AdSettings>::Error(j.error());
  return ParseAdSettings(*j, path.string());
}

}  // namespace oneline
