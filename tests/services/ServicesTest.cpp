/*
 * Checks what the analytics calls, the reporter, the event log file and the remote-value component
 * leave behind, mostly by comparing logged JSON lines with exact texts. The fixture gives each
 * test its own engine app, and the level, ad and order-text tests each push a table of cases
 * through a shared body. An event counts here once it can be read back from the log, not when the
 * call returns. Much of the tested state is static (the SDK buffer, the single instances, the
 * remote counters), so it is not tied to the life of one app.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/Static.hpp"
#include "services/Statics.hpp"
#include "tests/flow/FlowTestSupport.hpp"

using namespace game;

using namespace flowtest;
using engine::Json;

namespace {

// The base class sets up first and tears down last, so the app exists only inside what the base
// prepares. Keep both base calls when adding to these overrides.
class Services : public FreshProcess {
 protected:
  void SetUp() override {
    FreshProcess::SetUp();
    app = std::make_unique<engine::App>();
  }
  void TearDown() override {
    // Destroyed here and not left to the member's destructor, which would run only after the base
    // tear-down.
    app.reset();
    FreshProcess::TearDown();
  }
  // The pointer is borrowed; tests never delete it. The name can show up in the log, because the
  // two-argument ReportEvent writes the reporter's own object as the value.
  AMAnalytics* MakeReporter(const std::string& name = "AMAnalytics") {
    return app->CreateGameObject(name)->AddComponent<AMAnalytics>();
  }
  std::unique_ptr<engine::App> app;
};

}  // namespace

struct LevelEventCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  void (*send)(int);
  int level;
  const char* appMetricsLine;
  const char* gameAnalyticsLine;
};

class LevelEvents : public Services, public ::testing::WithParamInterface<LevelEventCase> {};

// The vector compares order as well as content: the app metrics line must be logged before the
// game analytics one.
TEST_P(LevelEvents, GoToAppMetricsThenGameEventsWithTheExactTexts) {
  MakeReporter();
  GetParam().send(GetParam().level);
  EXPECT_EQ(EventLines(), (std::vector<std::string>{GetParam().appMetricsLine, GetParam().gameAnalyticsLine}));
}

// No reporter is created, so the app metrics line must be missing while the other is still logged.
TEST_P(LevelEvents, WithoutTheReporterOnlyGameEventsReceivesThem) {
  GetParam().send(GetParam().level);
  EXPECT_EQ(EventLines(), (std::vector<std::string>{GetParam().gameAnalyticsLine}));
}

// The lines are compared as text, so key order counts: the keys are in alphabetical order at both
// depths. Progression events carry the level as "Level 7" in both lines, while hint and skip put
// the bare number into eventId, as in LevelReward:LevelHint:3.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelEvents,
    ::testing::Values(
        LevelEventCase{
            "Start", &Static::LevelStart, 1,
            R"({"event":"LevelProgression","params":{"LevelStart":"Level 1"},"sdk":"app_metrics"})",
            R"({"event":"progression","params":{"progression01":"Level 1","status":"Start"},"sdk":"game_analytics"})"},
        LevelEventCase{
            "Complete", &Static::LevelComplete, 7,
            R"({"event":"LevelProgression","params":{"LevelComplete":"Level 7"},"sdk":"app_metrics"})",
            R"({"event":"progression","params":{"progression01":"Level 7","status":"Complete"},"sdk":"game_analytics"})"},
        LevelEventCase{
            "Fail", &Static::LevelFail, 12,
            R"({"event":"LevelProgression","params":{"LevelFail":"Level 12"},"sdk":"app_metrics"})",
            R"({"event":"progression","params":{"progression01":"Level 12","status":"Fail"},"sdk":"game_analytics"})"},
        LevelEventCase{"Hint", &Static::LevelHint, 3,
                       R"({"event":"LevelReward","params":{"LevelHint":"Level 3"},"sdk":"app_metrics"})",
                       R"({"event":"design","params":{"eventId":"LevelReward:LevelHint:3"},"sdk":"game_analytics"})"},
        LevelEventCase{
            "Skip", &Static::LevelSkip, 100,
            R"({"event":"LevelReward","params":{"LevelSkip":"Level 100"},"sdk":"app_metrics"})",
            R"({"event":"design","params":{"eventId":"LevelReward:LevelSkip:100"},"sdk":"game_analytics"})"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AdEventCase {
  const char* name;
  void (*send)();
  const char* line;
};

class AdEvents : public Services, public ::testing::WithParamInterface<AdEventCase> {};

// A reporter exists, yet a single line is expected, so an ad event must not reach app metrics as
// well.
TEST_P(AdEvents, AreShowEventsToGameEvents) {
  MakeReporter();
  GetParam().send();
  EXPECT_EQ(EventLines(), (std::vector<std::string>{GetParam().line}));
}

// The four cases cross two ad types with two ad SDKs: adPlacement and adType change with the type,
// adSdkName with the SDK.
INSTANTIATE_TEST_SUITE_P(
    Table, AdEvents,
    ::testing::Values(
        AdEventCase{
            "InterstitialMax", &Statics::GA_InterstitialEventMaxSDK,
            R"({"event":"ad","params":{"action":"Show","adPlacement":"Intersitial","adSdkName":"MAX","adType":"Interstitial"},"sdk":"game_analytics"})"},
        AdEventCase{
            "InterstitialAdmob", &Statics::GA_InterstitialEventAdmobSDK,
            R"({"event":"ad","params":{"action":"Show","adPlacement":"Intersitial","adSdkName":"Admob","adType":"Interstitial"},"sdk":"game_analytics"})"},
        AdEventCase{
            "RewardedMax", &Statics::GA_RewardedEventMaxSDK,
            R"({"event":"ad","params":{"action":"Show","adPlacement":"Rewarded","adSdkName":"MAX","adType":"RewardedVideo"},"sdk":"game_analytics"})"},
        AdEventCase{
            "RewardedAdmob", &Statics::GA_RewardedEventAdmobSDK,
            R"({"event":"ad","params":{"action":"Show","adPlacement":"Rewarded","adSdkName":"Admob","adType":"RewardedVideo"},"sdk":"game_analytics"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three forms of the call fill params differently: two arguments pair the key with the reporter's
// transform, three pair it with the given value, and one leaves params empty.
TEST_F(Services, ReporterFormsAndTheBufferSentAtOnce) {
  auto* r = MakeReporter("Reporter");
  r->ReportEvent("Rewarded", "UnlockPencil3");
  r->ReportEvent("Opened", "screen", "shop");
  r->ReportEvent("Plain");
  // Read together with the three lines below: an empty buffer alone would also fit events that
  // were dropped.
  EXPECT_EQ(sdk::AppMetrics::bufferedCount(), 0u);
  // The first literal needs the j delimiter because its text contains a closing parenthesis
  // followed by a quote, which would end a plain raw string early.
  EXPECT_EQ(EventLines(),
            (std::vector<std::string>{
                R"j({"event":"Rewarded","params":{"UnlockPencil3":"Reporter (Transform)"},"sdk":"app_metrics"})j",
                R"({"event":"Opened","params":{"screen":"shop"},"sdk":"app_metrics"})",
                R"({"event":"Plain","params":{},"sdk":"app_metrics"})"}));
  r->ResumeSession();
  EXPECT_EQ(sdk::AppMetrics::resumedSessions(), 1);
}

// Calls the SDK directly, without the reporter, so nothing sends the buffer until the test does.
TEST_F(Services, AppMetricsKeepsReportsUntilTheBufferIsSent) {
  sdk::AppMetrics::ReportEvent("A");
  sdk::AppMetrics::ReportEvent("B", Json{{"k", 1}});
  EXPECT_TRUE(EventLines().empty());
  EXPECT_EQ(sdk::AppMetrics::bufferedCount(), 2u);
  sdk::AppMetrics::SendEventsBuffer();
  EXPECT_EQ(EventLines().size(), 2u);
  // Compares parsed values, so unlike the text comparisons this does not depend on key order.
  // Index 1 also shows that the buffer goes out in the order of the reports.
  EXPECT_EQ(Events()[1], (Json{{"sdk", "app_metrics"}, {"event", "B"}, {"params", {{"k", 1}}}}));
}

TEST_F(Services, SingleInstancesSurviveSceneLoadsAndLaterCopiesRemoveThemselves) {
  // The scene builds a new pair on each load, so the second load is what produces the duplicates.
  app->RegisterScene(1, "Play", [](engine::App& a) {
    a.CreateGameObject("AMAnalytics")->AddComponent<AMAnalytics>();
    a.CreateGameObject("Analytics")->AddComponent<Analytics>();
  });
  app->LoadSceneImmediately(1);
  app->Step(kFrame);
  engine::Ref<AMAnalytics> am = AMAnalytics::inst;
  engine::Ref<Analytics> ga = Analytics::inst;
  ASSERT_TRUE(am && ga);
  app->LoadSceneImmediately(1);
  app->Step(kFrame);
  // Handles: a replacement could sit at the address of a freed first instance.
  EXPECT_TRUE(am && ga) << "the first instances survived the load";
  EXPECT_TRUE(AMAnalytics::inst == am);
  EXPECT_TRUE(Analytics::inst == ga);
  // Two of each were created over the two loads; one left means the later copy is gone.
  EXPECT_EQ(app->FindObjectsOfType<AMAnalytics>().size(), 1u);
  EXPECT_EQ(app->FindObjectsOfType<Analytics>().size(), 1u);
  // Game analytics was initialised once.
  EXPECT_EQ(EventLines(), (std::vector<std::string>{R"({"event":"initialize","params":{},"sdk":"game_analytics"})"}));
}

TEST_F(Services, TheReporterActivatesTheSdkWithItsKey) {
  {
    // The key is set while the scope is open and activation is expected only after it closes.
    // Without the scope there would be no gap after AddComponent in which to set the key first.
    engine::App::BuildScope scope(*app);
    auto* r = app->CreateGameObject("AMAnalytics")->AddComponent<AMAnalytics>();
    r->apiKey = "build-key";
    EXPECT_FALSE(sdk::AppMetrics::activated());
  }
  EXPECT_TRUE(sdk::AppMetrics::activated());
}

TEST_F(Services, EventLogAppendsToAnExistingFileAndFollowsTheDataDirectory) {
  {
    std::ofstream out(dataDir / "events.jsonl");
    out << R"({"event":"old","params":{},"sdk":"x"})" << '\n';
  }
  Static::LevelStart(2);
  auto lines = EventLines();
  // One old line plus one new one: with no reporter, LevelStart logs a single line. Had the file
  // been truncated on opening, the count would be 1.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event":"old","params":{},"sdk":"x"})");

  auto other = dataDir / "other";
  // Nothing in the test creates this folder, yet the next event must end up in a file inside it.
  engine::Application::SetDataPath(other);
  Static::LevelStart(3);
  // Still the two lines of the first file, so the event for level 3 did not go there.
  EXPECT_EQ(EventLines().size(), 2u);
  std::ifstream in(other / "events.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(Json::parse(line)["params"]["progression01"], "Level 3");
}

// A browser the game starts must not inherit the open event log; nobody but the player reads it.
TEST_F(Services, TheEventLogIsPrivateAndClosesOnExec) {
  Static::LevelStart(1);
  namespace fs = std::filesystem;
  fs::path file = dataDir / "events.jsonl";
  // Masking with perms::all drops the set-id and sticky bits; the rest must be exactly read and
  // write for the owner.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  int seen = 0;
  // Linux lists each open descriptor here as a link to its file. The comparison needs dataDir to
  // be a resolved path, since the kernel reports links resolved. A link that cannot be read gives
  // an empty path and is skipped, not thrown.
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) != file) continue;
    int flags = fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
    // The sign test is needed because fcntl returns -1 on failure, and -1 has the FD_CLOEXEC bit
    // set too.
    EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC));
    ++seen;
  }
  // Without this count the loop would also pass when no descriptor matched.
  EXPECT_EQ(seen, 1) << "the log stays open between events";
}

TEST_F(Services, AnUnwritableEventLogIsReportedOnceAndTheGameGoesOn) {
  auto blocked = dataDir / "blocked";
  { std::ofstream(blocked) << "a file, not a folder"; }
  // The data path is an ordinary file, so no log can be created beneath it, whatever rights the
  // user has.
  engine::Application::SetDataPath(blocked);
  Static::LevelStart(1);
  Static::LevelStart(2);
  auto errors = 0;
  for (auto& l : engine::Debug::Record())
    if (l.level == engine::LogLevel::Error && l.text.rfind("Cannot write analytics events to ", 0) == 0) ++errors;
  // Two failed events, one message: the failure must be remembered between calls.
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(sdk::EventLog::Append("x", "y", Json::object()));
}

// ---- remote values

// The initialisers themselves are checked in a process of their own (tests/fresh); here, that a
// reset between tests brings back the same values whatever a test left behind.
TEST_F(Services, ResetDefaultsBringsBackTheBuiltInValues) {
  // 77 differs from all the defaults (0, 20, 2 and 1), so a field that the reset forgets is
  // noticed.
  for (int64_t* field : {&FirebaseManager::AdmobCounter, &FirebaseManager::AdTimer, &FirebaseManager::InGameAdTimer,
                         &FirebaseManager::InGameAdTimer2, &FirebaseManager::AdLevel, &FirebaseManager::Lvlprogress})
    *field = 77;
  FirebaseManager::ResetDefaults();
  EXPECT_EQ(FirebaseManager::AdmobCounter, 0);
  EXPECT_EQ(FirebaseManager::AdTimer, 20);
  EXPECT_EQ(FirebaseManager::InGameAdTimer, 20);
  EXPECT_EQ(FirebaseManager::InGameAdTimer2, 20);
  EXPECT_EQ(FirebaseManager::AdLevel, 2);
  EXPECT_EQ(FirebaseManager::Lvlprogress, 1);
  auto* fm = app->CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();
  // A new component starts with a record whose list is empty, which is different from having no
  // record.
  ASSERT_TRUE(fm->levelList.has_value());
  EXPECT_TRUE(fm->levelList->Levels.empty());
}

TEST_F(Services, ALaterRemoteComponentStaysInert) {
  engine::Ref<FirebaseManager> first = app->CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();
  auto* go = app->CreateGameObject("FirebaseManager2");
  engine::Ref<FirebaseManager> second = go->AddComponent<FirebaseManager>();
  // Both components get the same ten frames, so the first can finish its dependency check and the
  // second has had every chance to start one.
  for (int i = 0; i < 10; ++i) app->Step(kFrame);
  ASSERT_TRUE(first);
  EXPECT_TRUE(FirebaseManager::Instance == first);
  EXPECT_TRUE(go->alive()) << "not destroyed";
  EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad);
  EXPECT_FALSE(go->dontDestroyOnLoad);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->_dependencyStatus, sdk::DependencyResult::Available);
  EXPECT_EQ(second->_dependencyStatus, sdk::DependencyResult::OtherReason) << "inert: no check, so no fetch";
}

// levels is compared only when ok is true, and errorPart only when it is false.
struct OrderTextCase {
  const char* name;
  const char* text;
  bool ok;
  std::optional<std::vector<int32_t>> levels;  // none: no record
  const char* errorPart;
};

class OrderText : public Services, public ::testing::WithParamInterface<OrderTextCase> {};

TEST_P(OrderText, ParsesTheOrderRecord) {
  const auto& c = GetParam();
  auto* fm = app->CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();
  // No case yields {9, 9}, so the test can tell an untouched record from a replaced one.
  fm->levelList = LevelData{{9, 9}};
  auto r = fm->takeStrFun(c.text);
  EXPECT_EQ(r.ok(), c.ok) << r.error();
  if (!c.ok) {
    EXPECT_NE(r.error().find("remote value \"levels\""), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << r.error();
    ASSERT_TRUE(fm->levelList);
    EXPECT_EQ(fm->levelList->Levels, (std::vector<int32_t>{9, 9})) << "a bad text leaves the record as it was";
    return;
  }
  // Success without levels means the earlier record must be removed, not just emptied.
  if (!c.levels) {
    EXPECT_FALSE(fm->levelList.has_value());
  } else {
    ASSERT_TRUE(fm->levelList.has_value());
    EXPECT_EQ(fm->levelList->Levels, *c.levels);
  }
}

// A missing or null list is accepted and gives an empty one. Errors name the entry counting from
// 0, so 2.5 in [1,2.5] is "Levels"[1]. 4294967296 is 2 to the power 32, too large for int32_t.
INSTANTIATE_TEST_SUITE_P(
    Table, OrderText,
    ::testing::Values(OrderTextCase{"ThreeLevels", R"({"Levels":[2,0,1]})", true, std::vector<int32_t>{2, 0, 1}, ""},
                      OrderTextCase{"EmptyText", "", true, std::nullopt, ""},
                      OrderTextCase{"NoList", R"({"Other":1})", true, std::vector<int32_t>{}, ""},
                      OrderTextCase{"NullList", R"({"Levels":null})", true, std::vector<int32_t>{}, ""},
                      OrderTextCase{"NotJson", "{Levels:", false, std::nullopt, ""},
                      OrderTextCase{"NotAnObject", "[1,2]", false, std::nullopt, "must be an object"},
                      OrderTextCase{"ListNotArray", R"({"Levels":"1,2"})", false, std::nullopt, "array of integers"},
                      OrderTextCase{"FloatEntry", R"({"Levels":[1,2.5]})", false, std::nullopt, "\"Levels\"[1]"},
                      OrderTextCase{"TextEntry", R"({"Levels":["3"]})", false, std::nullopt, "\"Levels\"[0]"},
                      OrderTextCase{"TooLarge", R"({"Levels":[4294967296]})", false, std::nullopt, "out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelDataJson, RoundTrips) {
  // The numbers are out of order on purpose of the check: sorting them on either way would fail
  // it.
  LevelData d{{3, 1, 2}};
  Json j = d;
  EXPECT_EQ(j.dump(), R"({"Levels":[3,1,2]})");
  EXPECT_EQ(j.get<LevelData>().Levels, d.Levels);
}
