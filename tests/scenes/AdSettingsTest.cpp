/*
 * Feeds JSON text to ParseSettings and a broken ads file to Game::Create, and checks the values or
 * the error text that come back. The table covers rejected input, where the message must start
 * with the file's name and contain the row's text. The other tests cover shortening a long name,
 * reading values beside untouched defaults, and refusing to create the game without leaving a
 * preferences database behind.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/App.hpp"
#include "scenes/AdSettings.hpp"
#include "scenes/Game.hpp"
#include "scenes/Settings.hpp"
#include "tests/support/TempDir.hpp"

namespace {

struct BadAds {
  const char* json;
  // Matched as a substring of the error, so a row may give just the key path.
  const char* message;
};

class AdSettingsErrors : public testing::TestWithParam<BadAds> {};

TEST_P(AdSettingsErrors, NameTheFileAndTheValue) {
  // The JSON parser gets another name, "x", so the file name in the error can have come from
  // ParseSettings alone.
  auto j = engine::ParseJson(GetParam().json, "x");
  ASSERT_TRUE(j.ok());
  auto s = oneline::ParseSettings(*j, "my-settings.json");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().rfind("my-settings.json: ", 0), 0u) << s.error();
  EXPECT_NE(s.error().find(GetParam().message), std::string::npos) << s.error();
}

// Each row is well-formed JSON, so the refusal comes from the settings rules. In the raw strings
// the currency escapes stay as written until the JSON parser decodes them; the row with U and a
// pound sign becomes two characters in 1 + 2 = 3 bytes, which a check on the byte count would
// accept.
INSTANTIATE_TEST_SUITE_P(
    Table, AdSettingsErrors,
    testing::Values(
        BadAds{R"({"ads": 3})", "ads must be an object"},
        BadAds{R"({"ads": {"mediaton": {}}})", "ads.mediaton is not a known key"},
        BadAds{R"({"ads": {"countdownPanel": "yes"}})", "ads.countdownPanel must be true or false"},
        BadAds{R"({"ads": {"mediation": {"rewarded": {"fill": 2}}}})",
               "ads.mediation.rewarded.fill must be true, false"},
        BadAds{R"({"ads": {"direct": {"banner": {"fill": "maybe"}}}})", "ads.direct.banner.fill"},
        BadAds{R"({"ads": {"direct": {"interstitial": {"loadDelay": -1}}}})",
               "ads.direct.interstitial.loadDelay must be a number of seconds"},
        BadAds{R"({"ads": {"mediation": {"initDelay": "1"}}})", "ads.mediation.initDelay"},
        BadAds{R"({"ads": {"mediation": {"mrec": {"paid": {"currency": "DOLLARS"}}}}})", "three-letter currency code"},
        // One character in three bytes is not a three-letter code.
        BadAds{R"({"ads": {"mediation": {"mrec": {"paid": {"currency": "\u20ac"}}}}})", "three-letter currency code"},
        BadAds{R"({"ads": {"mediation": {"mrec": {"paid": {"currency": "U\u00a3"}}}}})", "three-letter currency code"},
        BadAds{R"({"ads": {"mediation": {"mrec": {"paid": {"value": -1}}}}})",
               "ads.mediation.mrec.paid.value must be a number"},
        BadAds{R"({"ads": {"mediation": {"units": {"interstitial": 5}}}})",
               "ads.mediation.units.interstitial must be a string"},
        BadAds{R"({"ads": {"direct": {"units": {"video": "x"}}}})", "ads.direct.units.video is not a known key"},
        BadAds{R"({"ads": {"direct": {"isTestIdOn": 1}}})", "ads.direct.isTestIdOn must be true or false"},
        BadAds{R"({"ads": {"mediation": {"appOpen": {}}}})", "ads.mediation.appOpen is not a known key"},
        BadAds{R"({"ads": {"direct": {"appOpen": {"fill": 3}}}})", "ads.direct.appOpen.fill"},
        BadAds{R"({"ads": {"direct": {"appOpenId": 4}}})", "ads.direct.appOpenId must be a string"},
        BadAds{R"({"ads": {"inGame": {"placement": "x"}}})", "ads.inGame.placement is not a known key"},
        BadAds{R"({"ads": {"inGame": {"initDelay": -2}}})", "ads.inGame.initDelay must be a number of seconds"}));

// A name shown on screen is cut to a sane length where it is read, at a character's boundary.
TEST(AdSettings, ALongNetworkNameIsCutWhenRead) {
  std::string longName;
  // Odd positions get é, two bytes in UTF-8, so the name is 40000 characters but 60000 bytes. The
  // first 64 characters hold 32 of each kind: 32 + 64 = 96 bytes.
  for (int i = 0; i < 40000; ++i) longName += i % 2 ? "\u00e9" : "n";
  auto j = engine::ParseJson(R"({"ads": {"mediation": {"name": ")" + longName + R"("}}})", "x");
  ASSERT_TRUE(j.ok()) << j.error();
  auto s = oneline::ParseSettings(*j, "s.json");
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string& name = s->ads.behaviour.mediation.name;
  EXPECT_EQ(name.size(), 96u) << "64 characters, every other one two bytes";
  EXPECT_EQ(name.substr(0, 3), "n\xc3\xa9");
  // A cut inside é would leave a lone first byte, which is not valid UTF-8; writing the name out
  // and parsing it again guards against that.
  EXPECT_TRUE(engine::ParseJson(engine::DumpJson(engine::Json(name))).ok());
}

TEST(AdSettings, DefaultsAndValuesAreRead) {
  auto j = engine::ParseJson(R"({"ads": {"countdownPanel": true,
      "mediation": {"sdkKey": "k", "name": "Net", "initDelay": 2, "units": {"rewarded": "r"},
                    "rewarded": {"fill": 0.25, "loadDelay": 1.5, "paid": {"value": 0.01, "currency": "EUR"}}},
      "direct": {"isTestIdOn": false, "units": {"bigBanner": "big"}, "interstitial": {"fill": "no",
                 "displayError": "broken"}, "appOpenId": "open", "appOpen": {"loadDelay": 4}},
      "inGame": {"placementId": "board-1", "initDelay": 2.5}}})",
                             "x");
  auto s = oneline::ParseSettings(*j, "s.json");
  ASSERT_TRUE(s.ok()) << s.error();
  const auto& a = s->ads;
  EXPECT_TRUE(a.countdownPanel);
  EXPECT_EQ(a.mediationKey, "k");
  EXPECT_EQ(a.mediationRewarded, "r");
  // The units object names just the rewarded unit, so the interstitial keeps its default id: keys
  // are filled in one by one, not by whole object.
  EXPECT_EQ(a.mediationInterstitial, "oneline-test/mediation/interstitial");
  EXPECT_EQ(a.behaviour.mediation.name, "Net");
  EXPECT_FLOAT_EQ(a.behaviour.mediation.initDelay, 2);
  const auto& r = a.behaviour.mediation.format(sdk::AdKind::Rewarded);
  EXPECT_DOUBLE_EQ(r.fill, 0.25);
  EXPECT_FLOAT_EQ(r.loadDelay, 1.5f);
  EXPECT_DOUBLE_EQ(r.paidValue, 0.01);
  EXPECT_EQ(r.currency, "EUR");
  EXPECT_FALSE(a.isTestIdOn);
  EXPECT_EQ(a.directProduction.bigBanner, "big");
  EXPECT_EQ(a.directProduction.banner, "oneline-test/direct/banner");
  // The word "no" reads as a fill of 0, while a number such as 0.25 is kept as given.
  EXPECT_DOUBLE_EQ(a.behaviour.direct.format(sdk::AdKind::Interstitial).fill, 0);
  EXPECT_EQ(a.behaviour.direct.format(sdk::AdKind::Interstitial).displayError, "broken");
  EXPECT_EQ(a.appOpenId, "open");
  EXPECT_FLOAT_EQ(a.behaviour.direct.format(sdk::AdKind::AppOpen).loadDelay, 4);
  EXPECT_EQ(a.placementId, "board-1");
  EXPECT_FLOAT_EQ(a.behaviour.inGame.initDelay, 2.5f);
  // The defaults: both networks initialise in 1 s, fill everything and load in 0.5 s.
  oneline::AdSettings d;
  for (const auto* n : {&d.behaviour.mediation, &d.behaviour.direct}) {
    EXPECT_FLOAT_EQ(n->initDelay, 1);
    for (sdk::AdKind k : sdk::kAdKinds) {
      EXPECT_DOUBLE_EQ(n->format(k).fill, 1);
      EXPECT_FLOAT_EQ(n->format(k).loadDelay, 0.5f);
    }
  }
}

TEST(AdSettings, AnAdsFileThatIsNotJsonOrNotValidStopsTheGameWithItsName) {
  testsupport::TempDir dir("adsfile");
  const std::filesystem::path file = dir.path / "ads.json";
  // The first text fails in the JSON parser, the second parses but has a fill out of range; both
  // errors must name the file.
  for (const char* text : {"{not json", R"({"direct": {"rewarded": {"fill": 7}}})"}) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Create reads it. Opening it again in the second round replaces the first text.
    std::ofstream(file) << text;
    engine::App app;
    oneline::GameConfig config;
    config.sourceDir = ONELINE_SOURCE_DIR;
    config.dataDir = dir.path / "data";
    config.ads = file;
    auto game = oneline::Game::Create(app, config);
    ASSERT_FALSE(game.ok()) << text;
    EXPECT_NE(game.error().find(file.string()), std::string::npos) << game.error();
  }
  // Checked after both rounds, so the ads file has to be judged before the data folder is used.
  EXPECT_FALSE(std::filesystem::exists(dir.path / "data" / "prefs.sqlite3")) << "nothing is opened or written";
}

}  // namespace
