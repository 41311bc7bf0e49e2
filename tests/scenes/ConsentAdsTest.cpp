/*
 * Runs the whole game from a script and compares what the two ad networks did before and after a
 * consent answer. The evidence comes from three sides: the state the harness reports, the static
 * request and start flags of each network, and the event log and preference file the run leaves in
 * its data directory. Scripts go through Run, where an empty string is the expected result. Most
 * checks come in pairs around one press, so the order of waiting, reading the state and pressing
 * matters.
 */
#include <fstream>

#include "engine/SqliteStores.hpp"
#include "engine/TextStore.hpp"
#include "sdk/AdStage.hpp"
#include "sdk/ads_direct/DirectAds.hpp"
#include "sdk/ads_mediation/MediationAds.hpp"
#include "sdk/consent/ConsentDialog.hpp"
#include "support/TempDir.hpp"
#include "tests/scenes/GameHarness.hpp"

// Consent before ads: where consent is required and not yet given, no ad network requests, shows or
// pays for anything; the answer starts them, personalised or not; the settings reopen the form.
namespace {

// The text stored under this key has one character for each of ten purposes, '1' for granted:
// "1101111111" is everything but purpose 3.
constexpr const char* kPurposes = "IABTCF_PurposeConsents";

// Reads the log afresh at each call and keeps the file's order. A log that does not exist yet
// gives an empty list, since the first getline already fails.
std::vector<engine::Json> Lines(const GameHarness& h, const std::string& sdkName) {
  std::vector<engine::Json> out;
  std::ifstream in(h.dataDir() / "events.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto j = engine::Json::parse(line);
    if (j["sdk"] == sdkName) out.push_back(j);
  }
  return out;
}

// Adds the analytics lines for ad impressions to all the attribution lines. An ad noted in both
// logs counts twice, so the result is good for "none" or "some", not for a number of ads.
size_t PaidLines(const GameHarness& h) {
  size_t n = 0;
  for (const auto& j : Lines(h, "analytics")) n += j["event"] == "ad_impression";
  return n + Lines(h, "attribution").size();
}

// Opens the file a second time rather than asking the running game, so that only a value really
// written counts. A missing key and a failed opening both come back in angle brackets, which no
// stored answer can equal and which explain themselves in a failure message.
std::string StoredOnDisk(const GameHarness& h, const char* key) {
  auto opened = engine::SqliteTextStore::Open(h.dataDir() / engine::DefaultValues::kFileName);
  return opened ? opened.value()->GetString(key, "<none>") : "<" + opened.error() + ">";
}

// The shipped first start: the splash, then the play scene with the consent form over the first level.
std::unique_ptr<GameHarness> FirstStartInTheEea() {
  auto h = std::make_unique<GameHarness>(0, std::filesystem::path{}, GameHarness::Consent(std::nullopt));
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
  // return the harness.
  EXPECT_TRUE(h->game);
  EXPECT_EQ(h->Run(R"([{"wait": 12}])"), "");
  return h;
}

// One button of the form and the kind of ads both networks must ask for after it.
struct AnswerCase {
  const char* name;
  const char* button;
  bool personalised;
};

class ConsentFirst : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConsentFirst, NoAdIsRequestedShownOrPaidBeforeTheAnswerWhichStartsTheNetworks) {
  auto h = FirstStartInTheEea();
  ASSERT_EQ(h->app.activeSceneIndex(), 1);
  ASSERT_TRUE(h->Active("ConsentDialog"));
  auto ads = h->State()["ads"];
  EXPECT_FALSE(ads["canRequestAds"].get<bool>());
  EXPECT_TRUE(ads["direct"]["waitsForConsent"].get<bool>());
  EXPECT_TRUE(ads["mediation"]["waitsForConsent"].get<bool>());
  EXPECT_TRUE(ads["onScreen"].empty()) << ads.dump();
  EXPECT_TRUE(sdk::DirectAds::LoadRequests().empty());
  EXPECT_TRUE(sdk::MediationAds::LoadRequests().empty());
  EXPECT_FALSE(sdk::DirectAds::IsInitialised());
  EXPECT_FALSE(sdk::MediationAds::IsInitialised());
  EXPECT_FALSE(ads["inGame"]["initialized"].get<bool>()) << "the in-game placement waits as well";
  EXPECT_EQ(PaidLines(*h), 0u);

  // The four seconds after the press leave time for the whole chain checked below: start, load
  // requests, a banner on screen and the first paid impression.
  ASSERT_EQ(h->Run(std::string(R"([{"press": ")") + GetParam().button + R"("}, {"wait": 4}])"), "");
  ASSERT_FALSE(h->Active("ConsentDialog"));
  // The earlier copy was taken before the answer, so the state has to be fetched again.
  ads = h->State()["ads"];
  EXPECT_TRUE(ads["canRequestAds"].get<bool>());
  EXPECT_FALSE(ads["direct"]["waitsForConsent"].get<bool>());
  EXPECT_FALSE(ads["mediation"]["waitsForConsent"].get<bool>());
  EXPECT_FALSE(sdk::DirectAds::LoadRequests().empty());
  EXPECT_FALSE(sdk::MediationAds::LoadRequests().empty());
  EXPECT_EQ(ads["direct"]["personalised"].get<bool>(), GetParam().personalised);
  EXPECT_EQ(ads["mediation"]["personalised"].get<bool>(), GetParam().personalised);
  // Both networks must log the same kind; the word is built once and put into each expected line.
  const std::string kind = GetParam().personalised ? "personalised" : "non-personalised";
  EXPECT_TRUE(engine::Debug::Contains("Direct ad network: initialising (" + kind + " ads)"));
  EXPECT_TRUE(engine::Debug::Contains("Mediation network: initialising (" + kind + " ads)"));
  EXPECT_FALSE(ads["onScreen"].empty()) << "a banner is up once the networks run";
  EXPECT_TRUE(ads["inGame"]["initialized"].get<bool>());
  EXPECT_GT(PaidLines(*h), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ConsentFirst,
                         ::testing::Values(AnswerCase{"AcceptAll", "ConsentAcceptAllButton", true},
                                           AnswerCase{"RejectAll", "ConsentRejectAllButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsentFirst, AnAnswerFromAnEarlierRunStartsTheNetworksAtTheSplash) {
  GameHarness h(0, {}, GameHarness::Consent(false));
  ASSERT_TRUE(h.game);
  // Three seconds end while scene 0 is still active, so a network found running here cannot have
  // been started by the play scene.
  ASSERT_EQ(h.Run(R"([{"wait": 3}])"), "");
  ASSERT_EQ(h.app.activeSceneIndex(), 0) << "still the splash";
  EXPECT_TRUE(sdk::DirectAds::IsInitialised());
  EXPECT_FALSE(sdk::DirectAds::LoadRequests().empty());
  EXPECT_FALSE(h.State()["ads"]["direct"]["personalised"].get<bool>()) << "rejected: non-personalised";
}

TEST(ConsentFirst, OutsideTheEeaNothingWaitsAndTheSettingsOfferNoChoices) {
  // Declared ahead of the harness, so the directory outlives the game that was given a path into
  // it.
  testsupport::TempDir dir("settings");
  auto settings = dir.path / "settings.json";
  // The unnamed stream closes at the end of this statement, so the settings are complete on disk
  // before the harness is built.
  std::ofstream(settings) << R"({"consent": {"geography": "other"}})";
  GameHarness h(0, {}, GameHarness::Consent(std::nullopt, std::nullopt, settings));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 3}])"), "");
  EXPECT_TRUE(sdk::DirectAds::IsInitialised());
  // No answer was given in this run; where none is required the ads are personalised from the
  // start.
  EXPECT_TRUE(h.State()["ads"]["direct"]["personalised"].get<bool>());
  // Three seconds have passed already, and four more carry the run past the splash to the play
  // scene, whose how-to-play panel has to go before the settings can be pressed.
  ASSERT_EQ(h.Run(R"([{"wait": 4}, {"press": "HowToPlayCloseButton"}, {"press": "SettingsButton"}])"), "");
  ASSERT_TRUE(h.Active("SettingsPanel"));
  EXPECT_FALSE(h.Active("PrivacyChoicesButton"));
}

TEST(PrivacyChoices, ReopenTheFormAtTheCurrentAnswerAndANewAnswerIsStoredAndSentAtOnce) {
  GameHarness h(1, {}, GameHarness::Consent(true));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 2.5}, {"press": "HowToPlayCloseButton"}, {"press": "SettingsButton"}])"), "");
  ASSERT_TRUE(h.Active("PrivacyChoicesButton"));
  EXPECT_TRUE(h.State()["ads"]["direct"]["personalised"].get<bool>());
  ASSERT_EQ(h.Run(R"([{"press": "PrivacyChoicesButton"}])"), "");
  ASSERT_TRUE(h.Active("ConsentDialog"));
  auto* dialog = sdk::ConsentDialog::Current();
  ASSERT_NE(dialog, nullptr);
  for (bool p : dialog->purposes()) EXPECT_TRUE(p) << "the switches show the stored answer";

  // Every switch starts on, so one press turns purpose 3 off and saving writes a '0' in the third
  // place only.
  ASSERT_EQ(h.Run(R"([{"press": "ConsentPurpose3"}, {"press": "ConsentSaveButton"}])"), "");
  EXPECT_EQ(StoredOnDisk(h, kPurposes), "1101111111") << "stored in the frame of the press";
  EXPECT_EQ(StoredOnDisk(h, "IABTCF_gdprApplies"), "1");
  ASSERT_EQ(h.Run(R"([{"wait": 0.2}])"), "");
  EXPECT_FALSE(h.Active("ConsentDialog"));
  EXPECT_TRUE(h.Active("SettingsPanel")) << "back in the settings";
  std::vector<std::string> consent;
  for (const auto& j : Lines(h, "analytics"))
    if (j["event"] == "consent")
      consent.push_back(j["params"]["type"].get<std::string>() + "=" + j["params"]["status"].get<std::string>());
  // The log of the whole run is compared, so exactly one set of four is allowed, in this order;
  // the answer given at the start adds none.
  EXPECT_EQ(consent, (std::vector<std::string>{"analyticsStorage=denied", "adStorage=denied", "adUserData=denied",
                                               "adPersonalisation=denied"}))
      << "purpose 3 is off: the personalisation set is incomplete";
  EXPECT_FALSE(h.State()["ads"]["direct"]["personalised"].get<bool>());
  EXPECT_FALSE(h.State()["ads"]["mediation"]["personalised"].get<bool>());
}

// Where the service's dependencies are unavailable, nothing reaches it: no consent line, no ad revenue,
// no event, in a whole run with a consent answer and paid ads.
TEST(AnalyticsUnavailable, AWholeRunWritesNoAnalyticsLine) {
  testsupport::TempDir dir("settings");
  auto settings = dir.path / "settings.json";
  std::ofstream(settings) << R"({"remoteConfig": {"dependencies": "unavailable"}})";
  GameHarness h(0, {}, GameHarness::Consent(std::nullopt, std::nullopt, settings));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 8}, {"press": "ConsentAcceptAllButton"}, {"wait": 6}])"), "");
  // Attribution lines prove that something was there to report. Without them the empty analytics
  // list below would say nothing.
  EXPECT_FALSE(Lines(h, "attribution").empty()) << "ads were paid in this run";
  EXPECT_TRUE(Lines(h, "analytics").empty()) << Lines(h, "analytics").size() << " lines";
}

}  // namespace
