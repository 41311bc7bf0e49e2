/*
 * Follows a remote JSON document from its address to the five numbers the game reads and to the
 * level order. A test configures sdk::RemoteValues, creates a FirebaseManager and steps the
 * engine's frames while a worker fetches from a local server or a file; then it compares the
 * manager's static fields, its order record and the log. Configuring comes before the component,
 * and the frames after it, since the fetch starts only after a delay in game time. A failed fetch
 * keeps the defaults, while a successful one sets a key the document lacks to 0.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include "ads/Admob.hpp"
#include "engine/MainThreadQueue.hpp"
#include "support/LocalHttpServer.hpp"
#include "tests/flow/FlowTestSupport.hpp"

using namespace game;
using namespace flowtest;
using engine::Json;
using testsupport::LocalHttpServer;

namespace {

// A snapshot of the static fields, compared as one value. The tables fill it by position:
// admobcounter, adtimer, adtimer2, adlevel, lvlprogression. AdTimer is not among them and is
// checked on its own.
struct RemoteFields {
  int64_t admobCounter, inGameAdTimer, inGameAdTimer2, adLevel, lvlprogress;
  // The defaulted comparison covers each member, so a field added later is compared without
  // further work.
  bool operator==(const RemoteFields&) const = default;
};

RemoteFields Current() {
  return {FirebaseManager::AdmobCounter, FirebaseManager::InGameAdTimer, FirebaseManager::InGameAdTimer2,
          FirebaseManager::AdLevel, FirebaseManager::Lvlprogress};
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RemoteFields; without it a failed comparison would print raw bytes.
void PrintTo(const RemoteFields& f, std::ostream* os) {
  *os << "{admobcounter " << f.admobCounter << ", adtimer " << f.inGameAdTimer << ", adtimer2 " << f.inGameAdTimer2
      << ", adlevel " << f.adLevel << ", lvlprogression " << f.lvlprogress << "}";
}

// Four of the five differ from 0, which lets a test tell a default that was kept from a missing
// key that was read as 0.
constexpr RemoteFields kDefaults{0, 20, 20, 2, 1};

// Drives the remote pass through the engine's frame loop at 1/60 s a frame; while the worker is under
// way the loop keeps stepping (and gives the worker the processor now and then).
struct PassRunner {
  // Only a reference: the app has to outlive the runner, which is why TearDown resets the runner
  // first.
  engine::App& app;
  long framesWhileFetching = 0;
  double gameTimeWhileFetching = 0;

  // Measures game time, not the clock on the wall, and may end up to one frame past the target.
  void RunFor(double seconds) {
    double end = app.time() + seconds;
    while (app.time() < end) app.Step(kFrame);
  }
  // Past the 4 s delay, then until no worker is under way and nothing is left to hand over.
  void RunPass() {
    // The extra 0.2 s is twelve frames of margin after the delay, so the worker has been started
    // before the loop below looks for it.
    RunFor(4.2);
    // The worker runs in real time, so the limit is real time too; a fetch that never ends fails
    // the test after a minute instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // One idle frame proves little, since a finished worker may still hand over a result that
    // starts more work. Five idle frames in a row are required, and a busy one sets the count back
    // to 0.
    for (int quiet = 0; quiet < 5 && std::chrono::steady_clock::now() < deadline;) {
      bool busy = app.mainThread()->workInFlight() || app.mainThread()->pending() > 0;
      if (app.mainThread()->workInFlight()) {
        ++framesWhileFetching;
        gameTimeWhileFetching += kFrame;
        // Without this pause game time would race far ahead of the worker. It also bounds the
        // count: a wait of 300 ms gives at most about 300 frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      quiet = busy ? 0 : quiet + 1;
      app.Step(kFrame);
    }
    // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
    ASSERT_FALSE(app.mainThread()->workInFlight()) << "the fetch never ended";
  }
};

class RemotePass : public FreshProcess {
 protected:
  void SetUp() override {
    FreshProcess::SetUp();
    app = std::make_unique<engine::App>();
    runner = std::make_unique<PassRunner>(PassRunner{*app});
  }
  void TearDown() override {
    runner.reset();
    app.reset();
    FreshProcess::TearDown();
  }
  // Call it before Start(). A timeout above 60 s would outlast the limit in RunPass(), so the pass
  // would fail there and not with the fetch's own reason.
  void Configure(std::string url, bool dependencies = true, long timeoutMs = 10000) {
    sdk::RemoteConfigSetup setup;
    setup.url = std::move(url);
    setup.dependenciesAvailable = dependencies;
    setup.limits.timeoutMs = timeoutMs;
    sdk::RemoteValues::Configure(setup);
  }
  // Only creates the component; the fetch needs the frames of a following RunPass(). The object
  // belongs to the app, so the pointer must not be used after TearDown.
  FirebaseManager* Start() { return app->CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>(); }
  void RunPass() { runner->RunPass(); }

  std::vector<std::string> LinesContaining(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : engine::Debug::RecordTexts())
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
  // Matches the serialised text, so it relies on the event lines being written without spaces
  // after the colons.
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> out;
    for (auto& l : EventLines())
      if (l.find(R"("sdk":"analytics")") != std::string::npos) out.push_back(l);
    return out;
  }
  // The pass failed: one line saying why, the defaults kept, no record read.
  void ExpectFailureKeepingDefaults(FirebaseManager* fm, const std::string& why) {
    EXPECT_EQ(sdk::RemoteValues::lastFetchStatus(), sdk::FetchStatus::Failure);
    auto lines = LinesContaining("Remote configuration: fetch from ");
    // Exactly one line: a second would mean the pass had tried again, and with none there would be
    // no lines[0] to read.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(why), std::string::npos) << lines[0];
    EXPECT_EQ(Current(), kDefaults);
    EXPECT_EQ(FirebaseManager::AdTimer, 20);
    // After a failure the record is still there with an empty list, unlike after a document
    // without "levels", which leaves no record at all.
    ASSERT_TRUE(fm->levelList.has_value());
    EXPECT_TRUE(fm->levelList->Levels.empty());
    EXPECT_TRUE(LinesContaining("Level Progress").empty());
  }

  std::unique_ptr<engine::App> app;
  std::unique_ptr<PassRunner> runner;
};

}  // namespace

// ---- documents served over HTTP

enum class Outcome {
  Absent,         // read; "levels" empty, so no order record
  List,           // read, with an order record
  StopsAtLevels,  // fetched, but "levels" is no order record: nothing after it is read or logged
  Fails           // the fetch failed
};

struct DocumentCase {
  const char* name;
  int status;
  std::string body;
  // Compared only for Absent and List; the other two outcomes are checked against kDefaults
  // whatever stands here.
  RemoteFields fields;
  Outcome outcome;
  // The expected order, used only when the outcome is List.
  std::vector<int32_t> levels;
  const char* logged;  // the "Level Progress : " line, or the failure's reason
};

class ServedDocument : public RemotePass, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(ServedDocument, SetsTheRemoteValuesOrKeepsTheDefaults) {
  const auto& c = GetParam();
  LocalHttpServer server;
  server.Serve({c.status, c.body});
  // The query may carry a key: it never reaches the log.
  Configure(server.Url("/config.json?key=s3cret#part"));
  FirebaseManager* fm = Start();
  RunPass();

  EXPECT_EQ(server.requests(), 1);
  // The part after '#' is meant for the client alone, so the request has to end with the query.
  EXPECT_EQ(server.lastRequestLine(), "GET /config.json?key=s3cret HTTP/1.1");
  EXPECT_TRUE(LinesContaining("s3cret").empty());
  // There is no default branch, so a compiler with switch warnings on points here when an Outcome
  // is added.
  switch (c.outcome) {
    case Outcome::Fails:
      return ExpectFailureKeepingDefaults(fm, c.logged);
    case Outcome::StopsAtLevels:
      EXPECT_EQ(sdk::RemoteValues::lastFetchStatus(), sdk::FetchStatus::Success);
      // "levels" is read before the numbers, so a bad one leaves even a well-formed "adtimer":45
      // in the same document unread.
      EXPECT_EQ(Current(), kDefaults);
      EXPECT_TRUE(LinesContaining("Level Progress").empty());
      ASSERT_TRUE(fm->levelList.has_value());
      EXPECT_TRUE(fm->levelList->Levels.empty()) << "the record stays as it was";
      return;
    case Outcome::Absent:
    case Outcome::List:
      break;
  }
  EXPECT_EQ(sdk::RemoteValues::lastFetchStatus(), sdk::FetchStatus::Success);
  EXPECT_EQ(Current(), c.fields);
  EXPECT_EQ(FirebaseManager::AdTimer, 20) << "never fetched";
  // The full list is compared, so the line has to appear exactly once in the pass.
  EXPECT_EQ(LinesContaining("Level Progress : "), (std::vector<std::string>{c.logged}));
  if (c.outcome == Outcome::Absent) {
    // The empty record present before the fetch has been taken away, not merely left empty.
    EXPECT_FALSE(fm->levelList.has_value());
  } else {
    ASSERT_TRUE(fm->levelList.has_value());
    EXPECT_EQ(fm->levelList->Levels, c.levels);
  }
}

// Well-formed JSON of 307,210 bytes, above the limit of 262,144, so its size is the only reason to
// refuse it.
static std::string Oversized() { return R"({"pad":")" + std::string(300 * 1024, 'x') + R"("})"; }

// Rows differ in how a key fails to give a number. A missing key becomes 0, so {"adtimer":45}
// alone yields {0, 45, 0, 0, 0}. A text holding a number is converted, "30" to 30, while a word
// such as "soon" keeps the 20 in use. The order may come as an object or as a text that itself
// holds JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, ServedDocument,
    ::testing::Values(
        DocumentCase{"OnlyAdtimerSetsItAndZeroesTheOthers",
                     200,
                     R"({"adtimer":45})",
                     {0, 45, 0, 0, 0},
                     Outcome::Absent,
                     {},
                     "Level Progress : 0"},
        DocumentCase{"AllSixKeys",
                     200,
                     R"({"levels":{"Levels":[2,0,1]},"admobcounter":3,"adtimer":45,"adlevel":4,"adtimer2":"30",)"
                     R"("lvlprogression":0})",
                     {3, 45, 30, 4, 0},
                     Outcome::List,
                     {2, 0, 1},
                     "Level Progress : 0"},
        DocumentCase{"LevelsAsAJsonText",
                     200,
                     R"({"levels":"{\"Levels\":[1,0]}","lvlprogression":1})",
                     {0, 0, 0, 0, 1},
                     Outcome::List,
                     {1, 0},
                     "Level Progress : 1"},
        DocumentCase{"AWordIsNoNumber",
                     200,
                     R"({"adtimer":"soon","lvlprogression":"1"})",
                     {0, 20, 0, 0, 1},
                     Outcome::Absent,
                     {},
                     "Level Progress : 1"},
        DocumentCase{"LevelsNotJsonLeavesTheOtherFive",
                     200,
                     R"({"levels":"Levels: 2, 0, 1","admobcounter":3,"adtimer":45,"adlevel":4,"adtimer2":5,)"
                     R"("lvlprogression":0})",
                     kDefaults,
                     Outcome::StopsAtLevels,
                     {},
                     ""},
        DocumentCase{"Status500", 500, R"({"adtimer":45})", kDefaults, Outcome::Fails, {}, "HTTP status 500"},
        DocumentCase{"Status404", 404, "", kDefaults, Outcome::Fails, {}, "HTTP status 404"},
        DocumentCase{"OversizedBody", 200, Oversized(), kDefaults, Outcome::Fails, {}, "larger than 256 KiB"},
        DocumentCase{"NotAnObject", 200, "[1,2,3]", kDefaults, Outcome::Fails, {}, "not a JSON object"},
        DocumentCase{"MalformedJson", 200, R"({"adtimer":)", kDefaults, Outcome::Fails, {}, "the document"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value that is not a 64-bit integer keeps the value in use (one malformed document must not turn
// the interstitial pause into 0), with one line naming the key and the value.
struct WrongTypeCase {
  const char* name;
  std::string body;
  RemoteFields fields;
  // Must not be null, as the test reads its first character to decide whether a line is expected.
  const char* line;  // empty: none
};

class WrongType : public RemotePass, public ::testing::WithParamInterface<WrongTypeCase> {};

TEST_P(WrongType, KeepsTheValueInUseAndSaysSoOnce) {
  LocalHttpServer server;
  server.Serve({200, GetParam().body});
  Configure(server.Url());
  Start();
  RunPass();
  EXPECT_EQ(Current(), GetParam().fields);
  std::vector<std::string> expected;
  if (*GetParam().line) expected.push_back(std::string("Remote configuration: ") + GetParam().line);
  // Compares every line of this kind, so a row with a good integer also proves that nothing was
  // logged for the missing keys.
  EXPECT_EQ(LinesContaining("is not a"), expected);
}

// Only the malformed key keeps its value; the missing ones in the same document still become 0.
// The limits are those of int64_t: 9223372036854775808 is one too large and is refused, while its
// negative is the smallest value and is accepted. The line shows the value as parsed and written
// out again, hence 1e+300 for 1e300.
INSTANTIATE_TEST_SUITE_P(
    Table, WrongType,
    ::testing::Values(WrongTypeCase{"TrueTimer",
                                    R"({"adtimer":true})",
                                    {0, 20, 0, 0, 0},
                                    R"("adtimer" is not a 64-bit integer (true); keeping 20)"},
                      WrongTypeCase{"FractionTimer",
                                    R"({"adtimer":4.5})",
                                    {0, 20, 0, 0, 0},
                                    R"("adtimer" is not a 64-bit integer (4.5); keeping 20)"},
                      WrongTypeCase{"ObjectTimer",
                                    R"({"adtimer":{}})",
                                    {0, 20, 0, 0, 0},
                                    R"("adtimer" is not a 64-bit integer ({}); keeping 20)"},
                      WrongTypeCase{"NullTimer",
                                    R"({"adtimer":null})",
                                    {0, 20, 0, 0, 0},
                                    R"("adtimer" is not a 64-bit integer (null); keeping 20)"},
                      WrongTypeCase{"HugeTimer",
                                    R"({"adtimer":1e300})",
                                    {0, 20, 0, 0, 0},
                                    R"("adtimer" is not a 64-bit integer (1e+300); keeping 20)"},
                      WrongTypeCase{"WordAdLevel",
                                    R"({"adlevel":"x","lvlprogression":1})",
                                    {0, 0, 0, 2, 1},
                                    R"("adlevel" is not a 64-bit integer ("x"); keeping 2)"},
                      WrongTypeCase{"TwoToTheSixtyThirdTimer2",
                                    R"({"adtimer2":9223372036854775808})",
                                    {0, 0, 20, 0, 0},
                                    R"("adtimer2" is not a 64-bit integer (9223372036854775808); keeping 20)"},
                      WrongTypeCase{"SmallestAdLevelIsAnInteger",
                                    R"({"adlevel":-9223372036854775808})",
                                    {0, 0, 0, std::numeric_limits<int64_t>::min(), 0},
                                    ""},
                      WrongTypeCase{"LargestCounterIsAnInteger",
                                    R"({"admobcounter":9223372036854775807})",
                                    {std::numeric_limits<int64_t>::max(), 0, 0, 0, 0},
                                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- no network

TEST_F(RemotePass, NoAddressKeepsTheDefaultsForTheWholeRun) {
  FirebaseManager* fm = Start();
  RunPass();
  // Another minute of game time, in which a retry would add a second log line or start a fetch.
  runner->RunFor(60);
  EXPECT_EQ(sdk::RemoteValues::lastFetchStatus(), sdk::FetchStatus::Failure);
  EXPECT_EQ(LinesContaining("Remote configuration: no address configured").size(), 1u);
  EXPECT_EQ(Current(), kDefaults);
  ASSERT_TRUE(fm->levelList.has_value());
  EXPECT_TRUE(fm->levelList->Levels.empty()) << "the order record has no list";
  // The status is a failure although no fetch was begun: without an address the pass ends before
  // any worker is needed.
  EXPECT_EQ(sdk::RemoteValues::fetchesStarted(), 0);
}

TEST_F(RemotePass, ARefusedConnectionKeepsTheDefaults) {
  // Nothing listens on this port, so the connection is refused at once and the test does not have
  // to wait for a timeout.
  Configure("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/config.json");
  FirebaseManager* fm = Start();
  RunPass();
  ExpectFailureKeepingDefaults(fm, "connect");
  runner->RunFor(30);
  EXPECT_EQ(sdk::RemoteValues::fetchesStarted(), 1) << "no retry";
}

// A front end that installs no network fetch still reads files, and fails a network address plainly.
TEST_F(RemotePass, WithoutANetworkFetchAServedDocumentIsAFailureNamingWhy) {
  LocalHttpServer server;
  server.Serve({200, R"({"adtimer":45})"});
  Configure(server.Url());
  sdk::DocumentFetcher* desktop = sdk::DocumentFetcher::installed();
  // The fetcher is installed for the whole program, so the old one is kept and put back right
  // after the pass, before any check, or later tests would find none.
  sdk::DocumentFetcher::Install(nullptr);
  FirebaseManager* fm = Start();
  RunPass();
  sdk::DocumentFetcher::Install(desktop);
  ExpectFailureKeepingDefaults(fm, "no network fetch is installed");
}

TEST_F(RemotePass, AStallingServerIsEndedByTheTimeoutWhileFramesKeepRunning) {
  LocalHttpServer server;
  // The last argument makes the server take the request but never complete its answer, leaving the
  // timeout as the only way out.
  server.Serve({200, R"({"adtimer":45})", true});
  Configure(server.Url(), true, 300);
  FirebaseManager* fm = Start();
  RunPass();
  ExpectFailureKeepingDefaults(fm, "no complete answer within 300 ms");
  EXPECT_EQ(server.requests(), 1);
  // The main thread went on stepping frames (and game time) while the worker waited.
  EXPECT_GT(runner->framesWhileFetching, 10);
  // At 1/60 s a frame this is nine frames, far fewer than 300 ms normally allow, which leaves room
  // for a slow machine.
  EXPECT_GT(runner->gameTimeWhileFetching, 0.15);
}

TEST_F(RemotePass, HttpsToASelfSignedServerIsRefused) {
  // No trusted authority vouches for a self-signed certificate, so verification has to fail during
  // the handshake, before any HTTP is sent.
  LocalHttpServer server(LocalHttpServer::Security::SelfSignedTls);
  server.Serve({200, R"({"adtimer":45})"});
  Configure(server.Url());
  FirebaseManager* fm = Start();
  RunPass();
  ExpectFailureKeepingDefaults(fm, "certificate");
  EXPECT_EQ(server.requests(), 0) << "no request crosses an unverified connection";
  // The server's side of the refused handshake may still be winding down when the client has given up.
  for (int i = 0; i < 200 && server.failedHandshakes() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above waits up to 2 s (200 times 10 ms) for the server's thread to count the failure.
  EXPECT_GE(server.failedHandshakes(), 1);
}

TEST_F(RemotePass, HttpsToAServerThatSpeaksNoTlsFails) {
  LocalHttpServer server;
  server.Serve({200, R"({"adtimer":45})"});
  std::string url = server.Url();
  // substr(4) cuts off "http" and keeps the rest from "://" on, so the address differs from the
  // served one only in its scheme.
  Configure("https" + url.substr(4));
  FirebaseManager* fm = Start();
  RunPass();
  ExpectFailureKeepingDefaults(fm, "SSL");
}

// ---- files

TEST_F(RemotePass, AFileAddressIsReadLikeAServedDocument) {
  auto file = dataDir / "remote.json";
  // The unnamed stream is destroyed at the end of the statement, so the file is written and closed
  // before the worker reads it.
  std::ofstream(file) << R"({"admobcounter":3,"adtimer":45,"lvlprogression":1})";
  Configure("file://" + file.string());
  Start();
  RunPass();
  // "adtimer2" and "adlevel" are missing from the file and become 0, as they would from a server.
  EXPECT_EQ(Current(), (RemoteFields{3, 45, 0, 0, 1}));
  EXPECT_EQ(LinesContaining("Remote configuration: fetched 3 values from file://").size(), 1u);
}

// The plain integer reading names a value that is no whole number and reads 0, whatever its type
// (a number, a boolean, an object), never throwing on the way (found by fuzz_remoteconfig).
TEST_F(RemotePass, AnIntegerReadOfAnythingButAWholeNumberIsZeroAndSaysSo) {
  auto file = dataDir / "remote.json";
  std::ofstream(file) << R"({"a": 1e300, "b": 1.5, "c": true, "d": {"x": 1}, "e": "12x"})";
  Configure("file://" + file.string());
  Start();
  RunPass();
  for (const char* key : {"a", "b", "c", "d", "e"}) {
    // Unlike the five game fields, this reading has no value in use to fall back on, so it gives
    // 0. "12x" gives 0 as well, not 12: the whole text has to be a number.
    EXPECT_EQ(sdk::RemoteValues::Integer(key), 0) << key;
    // Each reading logs its own line, so reading a key twice in this test would break the count.
    EXPECT_EQ(LinesContaining(std::string("\"") + key + "\" is not a whole number").size(), 1u) << key;
  }
}

TEST_F(RemotePass, AMissingFileIsAFailureNamingIt) {
  Configure("file://" + (dataDir / "absent.json").string());
  FirebaseManager* fm = Start();
  RunPass();
  ExpectFailureKeepingDefaults(fm, "no such file: " + (dataDir / "absent.json").string());
}

// A path that names no file is named as what it is: a folder, a FIFO (never opened, so nothing
// blocks), a device.
struct NotAFileCase {
  const char* name;
  // Makes the path when the test runs, because the table is built before any fixture has a data
  // folder. An empty path reports that it could not be made.
  std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
  const char* kind;
};

class NotAFile : public RemotePass, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFile, IsAFailureSayingWhatThePathIs) {
  std::filesystem::path path = GetParam().make(dataDir);
  // Stops here if the path could not be made, so that a set-up problem is not mistaken for a wrong
  // message.
  ASSERT_FALSE(path.empty());
  Configure("file://" + path.string());
  FirebaseManager* fm = Start();
  RunPass();
  ExpectFailureKeepingDefaults(fm, path.string() + " is " + GetParam().kind + ", not a file");
}

INSTANTIATE_TEST_SUITE_P(Table, NotAFile,
                         ::testing::Values(NotAFileCase{"Folder",
                                                        [](const std::filesystem::path& dir) {
                                                          std::filesystem::create_directories(dir / "remote.json");
                                                          return dir / "remote.json";
                                                        },
                                                        "a folder"},
                                           NotAFileCase{"Fifo",
                                                        [](const std::filesystem::path& dir) {
                                                          // Opening a FIFO for reading normally blocks until a
                                                          // writer comes, and here none ever does; the kind of
                                                          // path has to be found out without opening it.
                                                          auto p = dir / "remote.fifo";
                                                          return mkfifo(p.c_str(), 0600) == 0 ? p
                                                                                              : std::filesystem::path();
                                                        },
                                                        "a FIFO"},
                                           NotAFileCase{"Device",
                                                        [](const std::filesystem::path&) {
                                                          // Already present on the system, so the given folder
                                                          // is not used and nothing is created.
                                                          return std::filesystem::path("/dev/null");
                                                        },
                                                        "a device"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- dependencies and analytics

// "any failure is caught": also one that is no standard exception.
TEST_F(RemotePass, ACheckThatThrowsAnythingEndsThePassQuietly) {
  sdk::RemoteConfigSetup setup;
  setup.checkThrows = true;
  sdk::RemoteValues::Configure(setup);
  FirebaseManager* fm = nullptr;
  // Whatever the check throws has to be caught inside the component; it must not reach the code
  // that creates it.
  EXPECT_NO_THROW(fm = Start());
  ASSERT_NE(fm, nullptr);
  // Past the 4 s delay, so a set-up that went ahead despite the failed check would show in the
  // fields below.
  runner->RunFor(6);
  // Also the status a new component starts with, so a throwing check leaves it unchanged.
  EXPECT_EQ(fm->_dependencyStatus, sdk::DependencyResult::OtherReason);
  EXPECT_FALSE(fm->_firebaseInitialized);
  EXPECT_EQ(Current(), kDefaults);
}

TEST_F(RemotePass, UnavailableDependenciesMeanNoFetchAndNoAnalytics) {
  LocalHttpServer server;
  server.Serve({200, R"({"adtimer":45})"});
  // The address works and the server would answer, so the missing dependencies are the only reason
  // for no request.
  Configure(server.Url(), false);
  FirebaseManager* fm = Start();
  RunPass();
  runner->RunFor(30);
  // Each way of reporting is tried once: an event without and with a parameter, a consent verdict
  // and an ad payment. None may reach the analytics log.
  fm->ReportEvent("LevelStart");
  fm->ReportEvent("LevelStart", "level", "1");
  fm->SendFirebaseConsentDetail(u'1');
  ReportDirectPaid(2500);
  EXPECT_EQ(fm->_dependencyStatus, sdk::DependencyResult::Unavailable);
  EXPECT_FALSE(fm->_firebaseInitialized);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(sdk::RemoteValues::fetchesStarted(), 0);
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_EQ(Current(), kDefaults);
}

TEST_F(RemotePass, SetUpFourSecondsAfterTheCheckThenEventsGoThroughInOrder) {
  // No address is configured: the analytics set-up has to go through even though the fetch that
  // belongs to it fails.
  FirebaseManager* fm = Start();
  EXPECT_EQ(fm->_dependencyStatus, sdk::DependencyResult::OtherReason) << "until the check answers";
  // Just short of the 4 s: the check has answered, but the set-up has not run yet.
  runner->RunFor(3.9);
  EXPECT_EQ(fm->_dependencyStatus, sdk::DependencyResult::Available);
  fm->ReportEvent("Early");
  EXPECT_FALSE(fm->_firebaseInitialized);
  EXPECT_TRUE(AnalyticsLines().empty()) << "dropped before the set-up";
  RunPass();
  fm->ReportEvent("LevelStart");
  fm->ReportEvent("LevelComplete", "level", "Level 2");
  // The full list in order: the two set-up lines come first, and "Early" is missing because events
  // before the set-up are dropped, not queued for later.
  EXPECT_EQ(AnalyticsLines(),
            (std::vector<std::string>{
                R"({"event":"collection","params":{"enabled":true},"sdk":"analytics"})",
                R"({"event":"userProperty","params":{"name":"signUpMethod","value":"Google"},"sdk":"analytics"})",
                R"({"event":"LevelStart","params":{},"sdk":"analytics"})",
                R"({"event":"LevelComplete","params":{"level":"Level 2"},"sdk":"analytics"})"}));
}

// Every load of the play scene makes another component; none of them fetches. It comes after the first
// pass, as on a reload, so that a fetch of its own could not join the first one's.
TEST_F(RemotePass, ALaterComponentFetchesNothing) {
  LocalHttpServer server;
  server.Serve({200, R"({"adtimer":45})"});
  Configure(server.Url());
  Start();
  RunPass();
  // The starting point for the second half: the first component's only request is already over.
  ASSERT_EQ(server.requests(), 1);
  FirebaseManager* later = app->CreateGameObject("FirebaseManager2")->AddComponent<FirebaseManager>();
  // Goes past the delay once more, this time counted from the second component's creation, so a
  // fetch of its own would have had time to run.
  runner->RunPass();
  runner->RunFor(10);
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(sdk::RemoteValues::fetchesStarted(), 1);
  EXPECT_EQ(later->_dependencyStatus, sdk::DependencyResult::OtherReason) << "it never asked";
  EXPECT_FALSE(later->_firebaseInitialized);
}

// ---- the level order reaches the catalogue

class RemoteCatalogue : public PlaySceneTest {};

TEST_F(RemoteCatalogue, AServedOrderOfThreeLevelsPlaysTwoZeroOne) {
  catalogueSize = 3;
  hardLevels = {};
  LocalHttpServer server;
  server.Serve({200, R"({"levels":{"Levels":[2,0,1]}})"});
  // This fixture comes from the play scene and has no Configure() helper, so the set-up is written
  // out; dependencies and limits keep their defaults.
  sdk::RemoteConfigSetup setup;
  setup.url = server.Url();
  sdk::RemoteValues::Configure(setup);
  app->CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();
  // The pass has to finish before the first LoadPlay(), since that is where the served order is
  // used.
  PassRunner{*app}.RunPass();
  std::vector<std::string> played;
  for (int position = 0; position < 3; ++position) {
    // The stored position indexes the served list, not the catalogue: position 0 finds 2 and plays
    // "Figure 2", position 1 finds 0, position 2 finds 1. The scene is loaded anew for each
    // position so that it picks up the stored value.
    engine::Prefs::SetInt("OneLineLevel", position);
    LoadPlay();
    played.push_back(FigureName());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"Figure 2", "Figure 0", "Figure 1"}));
}
