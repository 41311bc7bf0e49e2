/*
 * Exercises the text store through its interface and then its SQLite version alone. One shared
 * test runs against the memory and the SQLite store, so both must agree on lookup, order and
 * erasing. The SQLite tests then look at what only a file can show: values kept after a kill,
 * batches written whole or not at all, unfit files moved aside, and file permissions. Most of them
 * open a store, change the file through a raw SQLite connection or stream, and check the result
 * through the store. The last test goes through the static DefaultValues functions.
 */
#include "engine/SqliteStores.hpp"
#include "engine/TextStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/Log.hpp"
#include "tests/support/KillRightAfter.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Returns null after recording a test failure. It cannot end the calling test, so most callers
// assert on the pointer before using it.
std::unique_ptr<SqliteTextStore> OpenOrFail(const fs::path& file) {
  auto opened = SqliteTextStore::Open(file);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return opened.ok() ? std::move(opened.value()) : nullptr;
}

struct TextStoreKind {
  const char* name;
  // Makes an empty store. The directory is for stores that need a file; the memory store ignores
  // it.
  std::function<std::unique_ptr<TextStore>(const fs::path& dir)> make;
};

class EveryTextStore : public ::testing::TestWithParam<TextStoreKind> {
 protected:
  testsupport::TempDir dir{"texts"};
};

TEST_P(EveryTextStore, KeepsTextsByExactKeyAndErasesThemAll) {
  auto store = GetParam().make(dir.path);
  // Starts as true so that the check below fails if GetString() leaves the flag untouched for a
  // missing key.
  bool found = true;
  EXPECT_EQ(store->GetString("IABTCF_PurposeConsents", "none", &found), "none");
  EXPECT_FALSE(found);
  store->SetString("IABTCF_PurposeConsents", "1111001011");
  // Differs from the key above only in case, and has to stay a separate entry.
  store->SetString("iabtcf_purposeconsents", "0");
  store->SetString("IABTCF_gdprApplies", "1");
  store->SetString("", "empty key");
  store->SetString("IABTCF_PurposeConsents", "0000000000");
  EXPECT_EQ(store->GetString("IABTCF_PurposeConsents", "", &found), "0000000000");
  EXPECT_TRUE(found);
  EXPECT_EQ(store->GetString(""), "empty key");
  // Sorted by byte value: the empty key first, then capitals before small letters. So
  // "IABTCF_P..." comes before "IABTCF_g...", and "iabtcf_..." comes last.
  EXPECT_EQ(store->Entries(), (std::vector<TextEntry>{{"", "empty key"},
                                                      {"IABTCF_PurposeConsents", "0000000000"},
                                                      {"IABTCF_gdprApplies", "1"},
                                                      {"iabtcf_purposeconsents", "0"}}));
  store->DeleteKey("iabtcf_purposeconsents");
  EXPECT_FALSE(store->HasKey("iabtcf_purposeconsents"));
  EXPECT_TRUE(store->HasKey("IABTCF_gdprApplies"));
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  // The repeated key is deliberate: its two values are applied in order, so "11" replaces "1" and
  // two entries remain.
  store->SetStrings({{"IABTCF_PurposeConsents", "1"}, {"IABTCF_gdprApplies", "0"}, {"IABTCF_PurposeConsents", "11"}});
  EXPECT_EQ(store->Entries(), (std::vector<TextEntry>{{"IABTCF_PurposeConsents", "11"}, {"IABTCF_gdprApplies", "0"}}))
      << "in order: a later value of the same key wins";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryTextStore,
                         ::testing::Values(TextStoreKind{"Memory",
                                                         [](const fs::path&) {
                                                           return std::unique_ptr<TextStore>(
                                                               std::make_unique<MemoryTextStore>());
                                                         }},
                                           TextStoreKind{"Sqlite",
                                                         [](const fs::path& dir) {
                                                           // If the open fails this passes on a null pointer,
                                                           // with the failure already recorded by OpenOrFail().
                                                           return std::unique_ptr<TextStore>(
                                                               OpenOrFail(dir / "defaults.sqlite3"));
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

class SqliteTextStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
  }
  testsupport::TempDir dir{"texts"};
  fs::path file = dir.path / "defaults.sqlite3";
};

TEST_F(SqliteTextStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  auto child = testsupport::KillRightAfter([&] {
    auto opened = SqliteTextStore::Open(file);
    // Returning false reports that nothing was written, which the parent then checks through
    // child.wrote.
    if (!opened) return false;
    opened.value()->SetString("IABTCF_PurposeConsents", "1111111111");
    return true;
  });
  ASSERT_TRUE(child.forked);
  ASSERT_TRUE(child.wrote) << "the child exited with status " << child.status << " before writing";
  auto store = OpenOrFail(file);
  EXPECT_EQ(store->GetString("IABTCF_PurposeConsents"), "1111111111");
}

// A write of several values is one transaction: when the file refuses the second, the first is not kept
// either (the consent record is never found half stored).
TEST_F(SqliteTextStoreTest, SeveralValuesAreWrittenAllOrNone) {
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  store->SetStrings({{"a", "1"}, {"b", "2"}});
  EXPECT_EQ(store->Entries(), (std::vector<TextEntry>{{"a", "1"}, {"b", "2"}}));
  store->DeleteAll();
  // Planted while the store is open: a file with a trigger at open is not ours and is moved aside.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The trigger lets "a" through and refuses only "b". ABORT undoes just the failing insert, so an
  // empty store afterwards means that the store rolled the whole batch back.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse_b BEFORE INSERT ON texts WHEN NEW.key = 'b' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  store->SetStrings({{"a", "1"}, {"b", "2"}});
  EXPECT_TRUE(store->Entries().empty());
  bool logged = false;
  // Key, file and SQLite's own reason must stand in one line; the flag stays true once such a line
  // is found.
  for (const auto& line : Debug::Record())
    logged = logged || (line.text.starts_with("Text store: cannot write \"b\" in " + file.string()) &&
                        line.text.find("refused") != std::string::npos);
  EXPECT_TRUE(logged) << "the refusal is logged by key";
  store->SetString("a", "1");
  EXPECT_EQ(store->GetString("a"), "1") << "the store still takes writes";
}

TEST_F(SqliteTextStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the store opens it.
  std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->movedAside().has_value());
  EXPECT_TRUE(fs::exists(*store->movedAside()));
  EXPECT_TRUE(store->Entries().empty());
  store->SetString("k", "v");
  EXPECT_EQ(store->GetString("k"), "v");
  bool logged = false;
  for (auto& l : Debug::Record())
    logged |= l.level == LogLevel::Error && l.text.find(file.string() + " is damaged") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Another program's database in the store's place is moved aside untouched, as a foreign
// preference store is, never written into.
TEST_F(SqliteTextStoreTest, AnotherProgramsDatabaseIsMovedAsideUnwritten) {
  // The first schema has a table that is not ours. The second has exactly our table but another
  // application id, so the id alone must be enough to turn it away.
  for (const char* schema : {"CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)",
                             "CREATE TABLE texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
                             "PRAGMA application_id = 1234"}) {
    // Clears the previous round completely, including the store and the copy moved aside.
    fs::remove_all(dir.path);
    fs::create_directories(dir.path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, schema, nullptr, nullptr, nullptr), SQLITE_OK) << schema;
    sqlite3_close(raw);
    std::string before;
    {
      // Taken after the raw connection is closed, so these are the final bytes the moved copy is
      // compared with.
      std::ifstream in(file, std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->movedAside().has_value()) << schema;
    std::ifstream in(*store->movedAside(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << schema;
    // The replacement must be usable at once, not merely open.
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k"), "v");
  }
  // A header SQLite cannot read (its schema format number broken) is damage too, not a reason to stop.
  {
    fs::remove_all(dir.path);
    fs::create_directories(dir.path);
    // Works on a copy, because opening moves the file aside and the corpus file has to stay where
    // it is.
    fs::copy_file(fs::path(ONELINE_SOURCE_DIR) / "tests/fuzz/corpus/textstore/bad-schema-format.sqlite3", file);
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAside().has_value()) << "a broken header";
  }
  // A store of ours from before its marks stays in place with its values.
  fs::remove_all(dir.path);
  fs::create_directories(dir.path);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  // The right table without an application id or version set. Unlike the second schema above,
  // which names another program, this has to be accepted.
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TABLE IF NOT EXISTS texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                         "WITHOUT ROWID; INSERT INTO texts VALUES('a', 'b')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->movedAside().has_value());
  EXPECT_EQ(store->GetString("a"), "b");
}

// The consent answers are the player's alone, as the preferences are: the file and the logs SQLite
// makes beside it are created for the owner only, whatever the umask.
TEST_F(SqliteTextStoreTest, ItsFileAndLogsAreTheOwnersAlone) {
  // Set to 022 so that the owner-only mode cannot come from the umask, and restored at once
  // because it applies to the whole process.
  const mode_t before = umask(022);
  auto store = OpenOrFail(file);
  umask(before);
  ASSERT_TRUE(store);
  // Makes SQLite write its log. The store stays open while the directory is listed, as the log
  // normally goes away with the last connection.
  store->SetString("IABTCF_gdprApplies", "1");
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    if (entry.path().filename().string().rfind(file.filename().string(), 0) != 0) continue;
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, ownerOnly) << entry.path();
    ++files;
  }
  // Guards against a loop that matched nothing and so checked nothing.
  EXPECT_GE(files, 2) << "the store and its log";
}

TEST(DefaultValuesDoor, OpensItsOwnFileInTheDataDirectory) {
  testsupport::TempDir dir{"texts"};
  // The test does not create "data" itself, so opening has to cope with a directory that is not
  // there yet.
  ASSERT_TRUE(DefaultValues::OpenInDirectory(dir.path / "data"));
  DefaultValues::SetString("IABTCF_gdprApplies", "1");
  EXPECT_TRUE(fs::exists(dir.path / "data" / "defaults.sqlite3"));
  // Lets go of the store in use, so the value read after the second open has to come from the
  // file.
  DefaultValues::Use(nullptr);
  ASSERT_TRUE(DefaultValues::OpenInDirectory(dir.path / "data"));
  EXPECT_EQ(DefaultValues::GetString("IABTCF_gdprApplies"), "1");
  // The store behind these functions is shared by the whole process, so none is left set for later
  // tests.
  DefaultValues::Use(nullptr);
}

}  // namespace
}  // namespace engine
