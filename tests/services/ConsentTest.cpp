/*
 * Runs the consent flow from the request, through the dialog, to the stored answer and the events
 * told to the analytics service. Each test loads a small scene whose consent component starts the
 * cycle; an answer goes into engine::DefaultValues, and its dismissal turns the stored purposes
 * text into a verdict and four consent events. The tests read these back from the event log, the
 * component and the store. Region, failures, test mode and planted answers have to be set before
 * Load(), because the request goes out during it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>

#include "engine/TextStore.hpp"
#include "sdk/consent/ConsentDialog.hpp"
#include "services/UmpManager.hpp"
#include "tests/flow/FlowTestSupport.hpp"

using namespace game;
using namespace flowtest;
using sdk::ConsentChoice;
using sdk::ConsentService;

namespace {

// The stored text holds one '0' or '1' per purpose, purpose p at index p - 1: purposes 1, 2, 3, 4,
// 7, 9 and 10 switched on give "1111001011".
constexpr const char* kPurposes = "IABTCF_PurposeConsents";

// One consent cycle in a small scene: the remote component (for the analytics hand-over), the consent
// dialog and the consent component, over memory stores.
class ConsentCycle : public FreshProcess {
 protected:
  // The scene function runs again at each load, so it reads testMode at that moment and points ump
  // at the newest component. A test can therefore still change testMode between SetUp and Load().
  void SetUp() override {
    FreshProcess::SetUp();
    app = std::make_unique<engine::App>();
    app->RegisterScene(1, "Play", [this](engine::App& a) {
      a.CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();
      sdk::ConsentDialog::Build(a);
      ump = a.CreateGameObject("UmpManager")->AddComponent<UmpManager>();
      ump->isTestMode = testMode;
    });
  }
  // The reverse of SetUp: the app and its components go before the base fixture cleans up what
  // they were built on.
  void TearDown() override {
    app.reset();
    FreshProcess::TearDown();
  }
  // Three frames are enough for the request, the form's load and its showing: where consent is
  // required, the dialog is already open when this returns.
  void Load() {
    app->LoadSceneImmediately(1);
    Step(3);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) app->Step(kFrame);
  }
  sdk::ConsentDialog* Dialog() const { return sdk::ConsentDialog::Current(); }
  FirebaseManager* Remote() const { return FirebaseManager::Instance.get(); }
  // Keeps the order of the log and covers the whole test so far, so a second answer is expected
  // behind the first: eight entries, not four.
  std::vector<engine::Json> ConsentEvents() const {
    std::vector<engine::Json> out;
    for (auto& e : Events())
      if (e["sdk"] == "analytics" && e["event"] == "consent") out.push_back(e["params"]);
    return out;
  }
  // The four settings, in the order they are set, all at `status`.
  static std::vector<engine::Json> FourAt(const char* status) {
    std::vector<engine::Json> out;
    for (const char* type : {"analyticsStorage", "adStorage", "adUserData", "adPersonalisation"})
      out.push_back({{"status", status}, {"type", type}});
    return out;
  }

  std::unique_ptr<engine::App> app;
  // Turns false once its component is destroyed, which the restart test uses to see that the scene
  // was really rebuilt.
  engine::Ref<UmpManager> ump;
  bool testMode = false;
};

}  // namespace

// ---- the request

TEST_F(ConsentCycle, TheRequestTagsNoMinorAsksForTheEeaAndListsAnEmptyTestDevice) {
  Load();
  const auto& q = ConsentService::lastQuery();
  EXPECT_FALSE(q.underAgeOfConsent);
  EXPECT_EQ(q.debugRegion, sdk::ConsentRegion::EEA);
  // The list is not empty: it holds one entry, the empty text, even with test mode off.
  EXPECT_EQ(q.testDevices, (std::vector<std::string>{""}));
  EXPECT_EQ(ConsentService::updates(), 1);
}

TEST_F(ConsentCycle, TestModeAddsTheConfiguredTestDevice) {
  testMode = true;
  Load();
  const auto& devices = ConsentService::lastQuery().testDevices;
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0], "");
  // Only the form of the identifier is fixed, 32 upper-case hexadecimal digits, so another device
  // can be configured without touching this test.
  EXPECT_EQ(devices[1].size(), 32u);
  EXPECT_EQ(devices[1].find_first_not_of("0123456789ABCDEF"), std::string::npos) << devices[1];
}

// ---- the verdict

struct VerdictCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores only.
  const char* name;
  const char* purposes;  // the stored purpose-consent text
  // The verdict the component holds before the dismissal: u'1', u'0', or NUL, which is neither of
  // the two.
  char16_t previous;
  char16_t verdict;
  const char* sent;  // status of all four consent types, or nullptr when nothing is sent
};

// ConsentCycle is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Verdicts : public ConsentCycle, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdicts, DecideWhatTheAnalyticsServiceIsTold) {
  const auto& c = GetParam();
  Load();
  ASSERT_TRUE(ump);
  // Dropped first, so that the check at the end can only pass if the dismissal loaded a new form.
  ump->_consentForm.reset();
  ump->ispersonlizd = c.previous;
  // Written straight into the store and dismissed by hand, which allows texts the ten switches
  // cannot produce, such as an empty or a three-character one.
  engine::DefaultValues::SetString(kPurposes, c.purposes);
  ump->OnDismissForm(std::nullopt);
  EXPECT_EQ(ump->ispersonlizd, c.verdict);
  // The static function has to reach the same verdict from the text and the previous verdict
  // alone.
  EXPECT_EQ(UmpManager::Verdict(c.purposes, c.previous), c.verdict);
  if (c.sent) {
    EXPECT_EQ(ConsentEvents(), FourAt(c.sent));
    EXPECT_EQ(Remote()->consentdata.size(), 4u);
    auto expected = std::string(c.sent) == "granted" ? ConsentChoice::Granted : ConsentChoice::Denied;
    EXPECT_EQ(Remote()->_consentStatus, expected);
    for (auto& [kind, status] : Remote()->consentdata) EXPECT_EQ(status, expected);
  } else {
    // Load() leaves the dialog unanswered, so an empty log here means the dismissal itself sent
    // nothing.
    EXPECT_TRUE(ConsentEvents().empty());
    EXPECT_TRUE(Remote()->consentdata.empty());
  }
  // Either way the form is loaded again.
  Step(2);
  EXPECT_NE(ump->_consentForm, nullptr);
}

// With purposes 1, 2, 3, 4, 7, 9 and 10 on, the verdict is '1'; the same text without purpose 3
// gives '0'. The other rows leave the verdict as it was: "11110010" ends before purposes 9 and 10,
// which count as off. What is sent follows the resulting verdict, so "111" is reported as granted
// after an earlier '1' but as denied after NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, Verdicts,
    ::testing::Values(VerdictCase{"FullSetGrants", "11110010110", u'\0', u'1', "granted"},
                      VerdictCase{"Purpose3OffIsTheBasicSetAndDenies", "11010010110", u'\0', u'0', "denied"},
                      VerdictCase{"EverythingTen", "1111111111", u'0', u'1', "granted"},
                      VerdictCase{"ThreeOnesKeepNulAndDeny", "111", u'\0', u'\0', "denied"},
                      VerdictCase{"ThreeOnesKeepAnEarlierGrant", "111", u'1', u'1', "granted"},
                      VerdictCase{"AllRejectedKeepsTheVerdict", "0000000000", u'0', u'0', "denied"},
                      VerdictCase{"MissingPositionsCountAsZero", "11110010", u'\0', u'\0', "denied"},
                      VerdictCase{"EmptySendsNothing", "", u'\0', u'\0', nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentCycle, TwoDismissalsSendTwiceWithFourEntriesEachTime) {
  Load();
  engine::DefaultValues::SetString(kPurposes, "11110010110");
  ump->OnDismissForm(std::nullopt);
  EXPECT_EQ(Remote()->consentdata.size(), 4u);
  Step(2);
  engine::DefaultValues::SetString(kPurposes, "11010010110");
  ump->OnDismissForm(std::nullopt);
  // Still four: the second dismissal replaces the entries of the first, while the event log keeps
  // both sets.
  EXPECT_EQ(Remote()->consentdata.size(), 4u);
  auto expected = FourAt("granted");
  for (auto& e : FourAt("denied")) expected.push_back(e);
  EXPECT_EQ(ConsentEvents(), expected);
}

// ---- the whole cycle through the dialog

TEST_F(ConsentCycle, AFirstStartInTheEeaShowsTheFormAndSendsTheChoiceInOrder) {
  Load();
  ASSERT_TRUE(Dialog());
  ASSERT_TRUE(Dialog()->isOpen()) << "required while nothing is stored";
  EXPECT_EQ(ConsentService::Status(), sdk::ConsentNeed::Required);
  // Just the purposes a grant needs. Purpose 5 is then switched on and off again, so it has to end
  // as '0' in the stored text.
  for (int p : {1, 2, 3, 4, 7, 9, 10}) Dialog()->Toggle(p);
  Dialog()->Toggle(5);
  Dialog()->Toggle(5);
  Dialog()->Save();
  EXPECT_FALSE(Dialog()->isOpen());
  // Checked before the next frame: Save() has to store the answer itself, not leave it to a later
  // step.
  EXPECT_EQ(engine::DefaultValues::GetString(kPurposes), "1111001011");
  EXPECT_EQ(engine::DefaultValues::GetString("IABTCF_gdprApplies"), "1");
  Step(3);
  EXPECT_EQ(ump->ispersonlizd, u'1');
  EXPECT_EQ(ConsentEvents(), FourAt("granted"));
  EXPECT_EQ(ConsentService::Status(), sdk::ConsentNeed::Obtained);
  EXPECT_FALSE(Dialog()->isOpen()) << "loaded again, shown no more once obtained";
  ASSERT_NE(ump->_consentForm, nullptr);
  // The reloaded form is a new one that was never shown; a count above 0 would mean the user was
  // asked twice.
  EXPECT_EQ(ump->_consentForm->presented(), 0);
}

// The answer is one write of both keys: a store that refuses the second keeps neither, so the record
// is never found with the purposes but without IABTCF_gdprApplies.
TEST_F(ConsentCycle, TheAnswerIsStoredInOneWrite) {
  auto file = dataDir / engine::DefaultValues::kFileName;
  // Planted while the store is open: a file with a trigger at open is not ours and is moved aside.
  ASSERT_TRUE(engine::DefaultValues::OpenInDirectory(dataDir));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // ABORT undoes only the statement that fails, not earlier ones in the same transaction. The
  // purposes are therefore gone only if both keys share one statement or the store rolls back.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON texts WHEN NEW.key = 'IABTCF_gdprApplies' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the scene loads, so that this second connection cannot hold a lock when the
  // store writes.
  sqlite3_close(db);
  Load();
  ASSERT_TRUE(Dialog()->isOpen());
  Dialog()->AcceptAll();
  EXPECT_FALSE(engine::DefaultValues::HasKey(kPurposes));
  EXPECT_FALSE(engine::DefaultValues::HasKey("IABTCF_gdprApplies"));
}

// The settings' privacy choices: the form again, at the stored answer; a new answer is stored at once
// and reaches the analytics service as a consent line.
TEST_F(ConsentCycle, PrivacyChoicesReopenTheFormAndANewAnswerReplacesTheStoredOne) {
  Load();
  Dialog()->AcceptAll();
  Step(3);
  ASSERT_EQ(ConsentEvents(), FourAt("granted"));
  ASSERT_TRUE(UmpManager::PrivacyChoicesApply());
  ump->ShowPrivacyChoices();
  ASSERT_TRUE(Dialog()->isOpen());
  std::array<bool, 10> all;
  all.fill(true);
  EXPECT_EQ(Dialog()->purposes(), all);
  Dialog()->RejectAll();
  // Read before any frame is stepped, since the new answer has to be in the store as soon as the
  // button is pressed.
  EXPECT_EQ(engine::DefaultValues::GetString(kPurposes), "0000000000");
  Step(3);
  // The verdict before this answer was a grant, yet the rejection has to arrive as four denied
  // entries behind the four granted ones.
  auto expected = FourAt("granted");
  for (auto& e : FourAt("denied")) expected.push_back(e);
  EXPECT_EQ(ConsentEvents(), expected);
  EXPECT_FALSE(Dialog()->isOpen());
}

TEST_F(ConsentCycle, OutsideTheEeaThereAreNoPrivacyChoices) {
  ConsentService::Configure(sdk::ConsentRegion::Other);
  Load();
  EXPECT_FALSE(UmpManager::PrivacyChoicesApply());
  // Called although the choices do not apply: it has to do nothing, neither opening the dialog nor
  // sending an event.
  ump->ShowPrivacyChoices();
  Step(3);
  EXPECT_FALSE(Dialog()->isOpen());
  EXPECT_TRUE(ConsentEvents().empty());
}

TEST_F(ConsentCycle, TheSwitchesOpenAtTheStoredChoice) {
  engine::DefaultValues::SetString(kPurposes, "0100000001");
  ConsentService::Configure(sdk::ConsentRegion::EEA);
  Load();
  EXPECT_FALSE(Dialog()->isOpen()) << "obtained";
  // The stored answer keeps the cycle from showing the dialog, so the test opens it directly to
  // look at its switches.
  Dialog()->Open(nullptr);
  std::array<bool, 10> expected{};
  // The ones in "0100000001" are its second and tenth characters, hence indices 1 and 9.
  expected[1] = expected[9] = true;
  EXPECT_EQ(Dialog()->purposes(), expected);
}

TEST_F(ConsentCycle, OutsideTheEeaNoFormIsShown) {
  ConsentService::Configure(sdk::ConsentRegion::Other);
  Load();
  Step(30);
  EXPECT_EQ(ConsentService::Status(), sdk::ConsentNeed::NotRequired);
  EXPECT_FALSE(Dialog()->isOpen());
  EXPECT_TRUE(ConsentEvents().empty());
  EXPECT_FALSE(engine::DefaultValues::HasKey(kPurposes));
}

TEST_F(ConsentCycle, TheStatusIsNotYetDeterminedBeforeTheFirstUpdate) {
  EXPECT_EQ(ConsentService::Status(), sdk::ConsentNeed::NotYetDetermined);
  // The numbers themselves are fixed here, so reordering the enumerators fails this test even if
  // the code still compiles.
  EXPECT_EQ(int(sdk::ConsentNeed::NotRequired), 1);
  EXPECT_EQ(int(sdk::ConsentNeed::Required), 2);
  EXPECT_EQ(int(sdk::ConsentNeed::Obtained), 3);
}

// ---- an error at each step

struct StepCase {
  const char* name;
  ConsentService::Step step;
  // A failed Show comes after a successful load, so the component still holds its form; after a
  // failed Update or Load there is none.
  bool formKept;
};

class FailingStep : public ConsentCycle, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailingStep, EndsTheCycleSilently) {
  ConsentService::SetFailure(GetParam().step, true);
  Load();
  // Two seconds of frames, time for a retry or a late form to show up before the checks.
  Step(120);
  EXPECT_FALSE(Dialog()->isOpen());
  EXPECT_TRUE(ConsentEvents().empty());
  EXPECT_EQ(ump->_consentForm != nullptr, GetParam().formKept);
  EXPECT_EQ(ConsentService::updates(), 1) << "not retried in this scene";
  // The message may call front() because gtest evaluates it only when the check fails, and then
  // the record has at least one entry.
  EXPECT_TRUE(engine::Debug::Record().empty()) << engine::Debug::Record().front().text;
  EXPECT_FALSE(engine::DefaultValues::HasKey(kPurposes));
}

INSTANTIATE_TEST_SUITE_P(Table, FailingStep,
                         ::testing::Values(StepCase{"Update", ConsentService::Step::Update, false},
                                           StepCase{"Load", ConsentService::Step::Load, false},
                                           StepCase{"Show", ConsentService::Step::Show, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentCycle, NoFormAvailableMeansNoLoad) {
  // Not an error: the update succeeds, but with no form on offer the load step is left out.
  ConsentService::SetFormAvailable(false);
  Load();
  Step(30);
  EXPECT_EQ(ump->_consentForm, nullptr);
  EXPECT_FALSE(Dialog()->isOpen());
}

// ---- restart

TEST_F(ConsentCycle, RestartErasesThePreferencesKeepsTheConsentAnswerAndReloadsTheScene) {
  Load();
  Dialog()->AcceptAll();
  Step(3);
  engine::Prefs::SetInt("OneLineLevel", 7);
  engine::Prefs::SetInt("Music", 0);
  // A copy of the old reference is needed, because the reload points ump at the new component.
  engine::Ref<UmpManager> before = ump;
  ump->Restart();
  // Restart() only requests the reload; the old scene stays until the next step carries it out.
  EXPECT_TRUE(app->sceneLoadPending());
  Step(1);
  EXPECT_FALSE(before) << "the scene was reloaded";
  ASSERT_TRUE(ump);
  EXPECT_TRUE(engine::Prefs::Store().Entries().empty());
  // The whole store is compared, so the restart may neither lose the answer nor leave anything
  // else beside it.
  EXPECT_EQ(engine::DefaultValues::Store().Entries(),
            (std::vector<engine::TextEntry>{{kPurposes, "1111111111"}, {"IABTCF_gdprApplies", "1"}}));
  Step(3);
  EXPECT_FALSE(Dialog()->isOpen()) << "the answer stands: the form does not ask again";
}
