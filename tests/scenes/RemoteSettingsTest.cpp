/*
 * Checks how settings text becomes the remote-configuration and consent fields, and which error a
 * bad value gives. A table of cases feeds ParseSettings: valid ones compare the parsed fields,
 * invalid ones compare the message. A last test loads the settings.json of the source directory
 * through LoadSettings and pins its values.
 */
#include <gtest/gtest.h>

#include "scenes/Settings.hpp"

// When error is not empty, the three fields after it are never compared; those rows fill them only
// to complete the initializer.
struct SettingsCase {
  const char* name;
  const char* json;
  const char* error;  // part of the message, or "" when it parses
  std::string url;
  bool dependencies;
  bool inEea;
};

class RemoteAndConsentSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(RemoteAndConsentSettings, ParseOrNameTheValue) {
  const auto& c = GetParam();
  auto parsed = oneline::ParseSettings(engine::Json::parse(c.json), "settings.json");
  // Tests the first character, so an empty string selects the success path. The failure path
  // returns early because a failed result holds no settings to compare.
  if (*c.error) {
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
    // rfind with position 0 can match only at the start, so the message must begin with the source
    // name given to ParseSettings, not merely contain it.
    EXPECT_EQ(parsed.error().rfind("settings.json: ", 0), 0u) << parsed.error();
    return;
  }
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->remoteConfigUrl, c.url);
  EXPECT_EQ(parsed->remoteDependenciesAvailable, c.dependencies);
  EXPECT_EQ(parsed->consentInEea, c.inEea);
}

// The first row pins the defaults of an empty object. The failing rows each break a single value
// and expect its dotted path in the message, so "maybe" must be reported under
// remoteConfig.dependencies. The row names become test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteAndConsentSettings,
    ::testing::Values(SettingsCase{"NothingSaidAsksInTheEea", "{}", "", "", true, true},
                      SettingsCase{"AllSet",
                                   R"({"remoteConfig":{"url":"https://c.example/x.json","dependencies":"unavailable"},)"
                                   R"("consent":{"geography":"other"}})",
                                   "", "https://c.example/x.json", false, false},
                      SettingsCase{"AFileUrl", R"({"remoteConfig":{"url":"file:///tmp/x.json"}})", "",
                                   "file:///tmp/x.json", true, true},
                      SettingsCase{"ABadScheme", R"({"remoteConfig":{"url":"ftp://c.example/x"}})",
                                   "remoteConfig.url must start", "", true, true},
                      SettingsCase{"AnUnknownDependencyAnswer", R"({"remoteConfig":{"dependencies":"maybe"}})",
                                   "remoteConfig.dependencies must be", "", true, true},
                      SettingsCase{"AnUnknownGeography", R"({"consent":{"geography":"EU"}})",
                                   "consent.geography must be \"EEA\"", "", true, true},
                      SettingsCase{"ConsentNotAnObject", R"({"consent":"EEA"})", "consent must be an object", "", true,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the real file, so changing one of these values in settings.json fails here and has to be
// deliberate.
TEST(ShippedSettings, AskForConsentInTheEeaAndFetchNothing) {
  auto s = oneline::LoadSettings(std::filesystem::path(ONELINE_SOURCE_DIR) / "settings.json");
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_TRUE(s->consentInEea);
  EXPECT_EQ(s->remoteConfigUrl, "");
  EXPECT_TRUE(s->remoteDependenciesAvailable);
}
