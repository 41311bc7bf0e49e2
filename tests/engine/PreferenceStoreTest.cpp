/*
 * Runs one set of contract tests over the memory store and the SQLite store, so the two stay
 * interchangeable, and then tests the Prefs facade that passes calls to whichever store is
 * installed. The facade's store and the Debug record belong to the whole process, so the fixture
 * clears the record before a test and removes the store after it. The later tests cover what
 * happens around the data directory: fallback to memory, the lock, file permissions and running
 * with no store services.
 */
#include "engine/PreferenceStore.hpp"
#include "engine/SqliteStores.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>

#include "engine/DataDirectoryLock.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/StoreServices.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("prefs") {}
};

// Binary mode keeps the bytes as given, and the stream closes on return, so the content is on file
// before the caller goes on.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A fatal assertion needs a function returning void, so a failure is recorded here and null is
// returned. The contract fixture's SetUp then stops on that null.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const fs::path& file) {
  auto opened = SqlitePreferenceStore::Open(file);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return opened.ok() ? std::move(opened.value()) : nullptr;
}

// One single line must have the level and hold all the parts; parts spread over several lines do
// not count. With no parts, any line of that level is enough.
bool LogMentions(LogLevel level, const std::vector<std::string>& parts) {
  for (const auto& line : Debug::Record()) {
    if (line.level != level) continue;
    if (std::all_of(parts.begin(), parts.end(),
                    [&](const std::string& p) { return line.text.find(p) != std::string::npos; })) {
      return true;
    }
  }
  return false;
}

// ---- behaviour every store shares ----

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const fs::path& dir)> make;
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store = GetParam().make(dir.path);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the store
    // without checking it.
    ASSERT_NE(store, nullptr);
  }
  // Declared before the store because members are destroyed in reverse: the store goes first,
  // while its folder is still there.
  TempDir dir;
  std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, AbsentKeyReadsZeroOrTheNamedDefault) {
  // Starts as true so the check below passes only if GetInt really writes false to it.
  bool found = true;
  EXPECT_EQ(store->GetInt("OneLineLevelNumber", 0, &found), 0);
  EXPECT_FALSE(found);
  // The extremes and -1 are used as defaults to show that no number is reserved to mean "absent".
  for (int fallback : {1, -1, INT_MIN, INT_MAX}) {
    found = true;
    EXPECT_EQ(store->GetInt("OneLineLevelNumber", fallback, &found), fallback);
    EXPECT_FALSE(found);
  }
  EXPECT_FALSE(store->HasKey("OneLineLevelNumber"));
  EXPECT_TRUE(store->Entries().empty());
}

TEST_P(PreferenceStoreContract, SetValueIsReadBackAndOverwritten) {
  // A stored 0 must count as found, and the default 7 is not among the values, so getting 7 back
  // would mean that the write was lost.
  for (int value : {0, 1, -1, 42, INT_MIN, INT_MAX}) {
    store->SetInt("Music", value);
    bool found = false;
    EXPECT_EQ(store->GetInt("Music", 7, &found), value);
    EXPECT_TRUE(found);
    EXPECT_TRUE(store->HasKey("Music"));
  }
  // Six writes to one key leave a single entry with the last value, INT_MAX.
  EXPECT_EQ(store->Entries(), (std::vector<PreferenceEntry>{{"Music", INT_MAX}}));
}

TEST_P(PreferenceStoreContract, DeleteKeyRemovesOnlyThatKey) {
  store->SetInt("Sound", 0);
  store->SetInt("Music", 0);
  store->DeleteKey("Sound");
  // Deleting a key that was never written is allowed and changes nothing.
  store->DeleteKey("NeverWritten");
  EXPECT_FALSE(store->HasKey("Sound"));
  // The default 1 differs from the stored 0, so 1 here shows the key is gone, and 0 for Music
  // below shows that its value survived.
  EXPECT_EQ(store->GetInt("Sound", 1), 1);
  EXPECT_TRUE(store->HasKey("Music"));
  EXPECT_EQ(store->GetInt("Music", 1), 0);
}

TEST_P(PreferenceStoreContract, DeleteAllErasesEveryKeyAndStoreStaysWritable) {
  store->SetInt("OneLineLevel", 12);
  store->SetInt("RateGame", 1);
  store->SetInt("AdmobCount", 3);
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_FALSE(store->HasKey("OneLineLevel"));
  EXPECT_EQ(store->GetInt("OneLineLevelNumber", 1), 1);
  store->SetInt("OneLineLevel", 1);
  EXPECT_EQ(store->GetInt("OneLineLevel"), 1);
}

// Keys are whatever a scene object is called, so they must be data, never SQL.
const std::vector<std::string>& AwkwardKeys() {
  static const std::vector<std::string> keys = {
      "'",
      "\"",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "key\" OR \"1\"=\"1",
      "%",
      "_",
      "?1",
      ":value",
      "",
      " ",
      "two words",
      "line\nbreak",
      std::string("nul\0inside", 10),
      std::string("nul\0other", 9),
      "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",  // UTF-8 Cyrillic
      "\xff\xfe not UTF-8",
      "OneLineLevel",
      "onelinelevel",
      std::string(3000, 'k'),
  };
  return keys;
}

TEST_P(PreferenceStoreContract, AwkwardKeysAreKeptApartAndExact) {
  const auto& keys = AwkwardKeys();
  // All keys are written before any is read, each with its own value (1, 11, 21 and so on). If a
  // store took two keys for the same one, by folding case or stopping at a NUL, the later write
  // would overwrite the earlier and the read would show it.
  for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], int(i) * 10 + 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    bool found = false;
    EXPECT_EQ(store->GetInt(keys[i], -5, &found), int(i) * 10 + 1) << "key #" << i;
    EXPECT_TRUE(found) << "key #" << i;
  }
  std::vector<PreferenceEntry> expected;
  for (size_t i = 0; i < keys.size(); ++i) expected.push_back({keys[i], int(i) * 10 + 1});
  // Entries must come back in this order too. std::string compares bytes as unsigned, so the key
  // starting with ff sorts last, and case matters.
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.key < b.key; });
  EXPECT_EQ(store->Entries(), expected);

  store->DeleteKey("'; DROP TABLE prefs; --");
  EXPECT_FALSE(store->HasKey("'; DROP TABLE prefs; --"));
  EXPECT_EQ(store->Entries().size(), keys.size() - 1);
  // Two stored keys begin with "nul" and a NUL byte, but "nul" alone was never written; finding it
  // would mean that keys are cut at the NUL.
  EXPECT_FALSE(store->HasKey(std::string("nul", 3)));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); }},
                      StoreKind{"Sqlite",
                                [](const fs::path& dir) -> std::unique_ptr<PreferenceStore> {
                                  return OpenOrFail(dir / "prefs.sqlite3");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the facade ----

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so a store on disk is closed
    // before its folder goes.
    Prefs::Use(nullptr);
    Debug::SetQuiet(false);
  }
  TempDir dir;
};

TEST_F(PrefsTest, ReadsAndWritesThroughTheInstalledStore) {
  Prefs::Use(std::make_unique<MemoryPreferenceStore>());
  EXPECT_EQ(Prefs::GetInt("OneLineLevel"), 0);
  EXPECT_EQ(Prefs::GetInt("OneLineLevelNumber", 1), 1);
  EXPECT_FALSE(Prefs::HasKey("OneLineLevelNumber"));
  Prefs::SetInt("OneLineLevelNumber", 4);
  EXPECT_EQ(Prefs::GetInt("OneLineLevelNumber", 1), 4);
  EXPECT_TRUE(Prefs::HasKey("OneLineLevelNumber"));
  EXPECT_EQ(Prefs::Store().GetInt("OneLineLevelNumber"), 4);
  Prefs::DeleteKey("OneLineLevelNumber");
  EXPECT_FALSE(Prefs::HasKey("OneLineLevelNumber"));
  Prefs::SetInt("Music", 0);
  Prefs::SetInt("Sound", 0);
  Prefs::DeleteAll();
  EXPECT_EQ(Prefs::GetInt("Music", 1), 1);
  EXPECT_TRUE(Prefs::Store().Entries().empty());
}

TEST_F(PrefsTest, OpenInDirectoryCreatesTheFolderAndPersistsWithoutSave) {
  fs::path data = dir.path / "share" / "oneline";
  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite3"));
  Prefs::SetInt("FirstTimeTutorial", 1);
  // Dropping the store stands in for the end of the program. No save call comes before it, so the
  // value must already have been kept by SetInt.
  Prefs::Use(nullptr);
  // Emptied so the last check sees just the reopening, which must log nothing.
  Debug::ClearRecord();

  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  EXPECT_EQ(Prefs::GetInt("FirstTimeTutorial"), 1);
  EXPECT_TRUE(Debug::Record().empty());
}

TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryWithAnError) {
  fs::path blocker = dir.path / "not-a-folder";
  // A regular file stands where a parent folder is needed, so the folder cannot be created
  // whatever rights the test runs with.
  WriteBytes(blocker, "x");
  fs::path data = blocker / "oneline";
  EXPECT_FALSE(Prefs::OpenInDirectory(data));
  EXPECT_TRUE(LogMentions(LogLevel::Error, {data.string()}));
  Prefs::SetInt("Music", 0);
  EXPECT_EQ(Prefs::GetInt("Music", 1), 0);
}

TEST_F(PrefsTest, UnopenableFileFallsBackToMemoryWithAnError) {
  // A folder takes the store file's name, so the data directory itself is usable and only opening
  // the database fails.
  fs::create_directories(dir.path / "prefs.sqlite3");
  EXPECT_FALSE(Prefs::OpenInDirectory(dir.path));
  EXPECT_TRUE(LogMentions(LogLevel::Error, {(dir.path / "prefs.sqlite3").string()}));
  Prefs::SetInt("Sound", 0);
  EXPECT_EQ(Prefs::GetInt("Sound", 1), 0);
}

TEST_F(PrefsTest, OneProcessOwnsTheDataDirectory) {
  fs::path data = dir.path / "data";
  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  // A second owner is refused whether it is in this process or another: the lock is on the open file.
  auto second = DataDirectoryLock::Acquire(data);
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.error().find(data.string() + " is in use by another copy of the game"), std::string::npos)
      << second.error();
  Prefs::Use(nullptr);
  // The lock taken here lives in a temporary and is released at the end of the statement, which is
  // why the next line can take it again.
  EXPECT_TRUE(DataDirectoryLock::Acquire(data).ok()) << "closing the store lets the directory go";

  auto held = DataDirectoryLock::Acquire(data);
  ASSERT_TRUE(held.ok());
  auto refused = Prefs::OpenInDirectory(data);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("in use by another copy"), std::string::npos) << refused.error();
}

// Whatever is in the data directory is the player's alone and stays out of launched programs.
TEST_F(PrefsTest, TheDataDirectoryIsPrivateAndItsFilesCloseOnExec) {
  fs::path data = dir.path / "share" / "oneline";
  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  // A write makes sure the database is really in use before its files are listed.
  Prefs::SetInt("OneLineLevel", 2);
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, ownerOnly) << entry.path();
    ++files;
  }
  // A minimum, not an exact number, since SQLite may keep further files beside the database. It
  // also stops the loop above from passing by having checked nothing.
  EXPECT_GE(files, 3) << "the store, its log and the lock";
  int open = 0;
  // On Linux this folder holds one link per open descriptor, named by its number. Links that
  // cannot be read, or that lead outside the data directory, are passed over.
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    fs::path target = fs::read_symlink(fd.path(), ec);
    if (ec || target.string().rfind(data.string(), 0) != 0) continue;
    int flags = fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
    EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC)) << target;
    ++open;
  }
  EXPECT_GE(open, 2) << "the store and the lock are open";
}

// A front end that installs no stores still runs, from defaults, and says so.
TEST_F(PrefsTest, WithoutStoreServicesTheDataDirectoryKeepsNoFileAndAWarningIsLogged) {
  StoreServices* desktop = StoreServices::installed();
  StoreServices::Install(nullptr);
  fs::path data = dir.path / "data";
  bool opened = Prefs::OpenInDirectory(data).ok() && DefaultValues::OpenInDirectory(data);
  Prefs::SetInt("OneLineLevel", 3);
  DefaultValues::SetString("IABTCF_gdprApplies", "1");
  // Put back before the first check, so the tests that follow have their services whatever the
  // checks below find.
  StoreServices::Install(desktop);
  EXPECT_TRUE(opened);
  EXPECT_EQ(Prefs::GetInt("OneLineLevel"), 3);
  EXPECT_FALSE(fs::exists(data / Prefs::kFileName));
  EXPECT_FALSE(fs::exists(data / DefaultValues::kFileName));
  EXPECT_TRUE(LogMentions(LogLevel::Warning, {"no store services installed", data.string()}));
  // The fixture's TearDown resets Prefs only, so this store has to be removed here.
  DefaultValues::Use(nullptr);
}

TEST_F(PrefsTest, WithoutAStoreValuesLiveInMemoryAndAWarningIsLogged) {
  Prefs::Use(nullptr);
  Prefs::SetInt("RateGame", 1);
  EXPECT_EQ(Prefs::GetInt("RateGame"), 1);
  // The write and the read both find no store installed, yet the warning is logged once.
  EXPECT_EQ(Debug::Record().size(), 1u);
  EXPECT_TRUE(LogMentions(LogLevel::Warning, {"no preference store"}));
}

}  // namespace
}  // namespace engine
