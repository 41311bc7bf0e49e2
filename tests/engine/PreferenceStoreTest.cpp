/*
 * Checks integer preference stores from three sides. A shared set of tests runs against both the
 * memory and the SQLite store, a second group looks at the SQLite file itself (reopening, kills,
 * damage, locks, permissions), and a third goes through the static Prefs facade. Most file tests
 * follow one path: open a store, write, close it, then reopen it or read the raw file. Debug's
 * record and the store installed in Prefs are shared by the whole process, so the fixtures that
 * rely on them reset them around each test.
 */
#include "engine/PreferenceStore.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/DataDirectoryLock.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives the base class its argument, so fixtures can hold a directory as a plain member.
struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("prefs") {}
};

// Reads in binary mode up to the end of the file, NUL bytes included. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A failed open is noted as a test failure with its message, but EXPECT does not end the caller,
// which then gets null.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const fs::path& file) {
  auto opened = SqlitePreferenceStore::Open(file);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return opened.ok() ? std::move(opened.value()) : nullptr;
}

// All the parts must stand in one line of exactly this level; parts spread over two lines do not
// count as a match.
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
  // Gets the test's own directory; the memory store ignores it.
  std::function<std::unique_ptr<PreferenceStore>(const fs::path& dir)> make;
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store = GetParam().make(dir.path);
    ASSERT_NE(store, nullptr);
  }
  // Declared before the store, so it is destroyed after it and the store closes while the
  // directory object still exists.
  TempDir dir;
  std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, AbsentKeyReadsZeroOrTheNamedDefault) {
  // Starts as true, so a false afterwards can only have been written by the call. The loop below
  // resets it for the same reason.
  bool found = true;
  EXPECT_EQ(store->GetInt("OneLineLevelNumber", 0, &found), 0);
  EXPECT_FALSE(found);
  // The extremes show that no int is reserved inside the store to mean "absent": each fallback
  // comes back unchanged.
  for (int fallback : {1, -1, INT_MIN, INT_MAX}) {
    found = true;
    EXPECT_EQ(store->GetInt("OneLineLevelNumber", fallback, &found), fallback);
    EXPECT_FALSE(found);
  }
  EXPECT_FALSE(store->HasKey("OneLineLevelNumber"));
  EXPECT_TRUE(store->Entries().empty());
}

TEST_P(PreferenceStoreContract, SetValueIsReadBackAndOverwritten) {
  for (int value : {0, 1, -1, 42, INT_MIN, INT_MAX}) {
    store->SetInt("Music", value);
    bool found = false;
    // The default of 7 is not among the values written, so a read that missed the key would show
    // up.
    EXPECT_EQ(store->GetInt("Music", 7, &found), value);
    EXPECT_TRUE(found);
    EXPECT_TRUE(store->HasKey("Music"));
  }
  // Six writes to one key leave one entry, holding the last value.
  EXPECT_EQ(store->Entries(), (std::vector<PreferenceEntry>{{"Music", INT_MAX}}));
}

TEST_P(PreferenceStoreContract, DeleteKeyRemovesOnlyThatKey) {
  store->SetInt("Sound", 0);
  store->SetInt("Music", 0);
  store->DeleteKey("Sound");
  // Deleting a key that was never written must do nothing, neither fail nor touch the other keys.
  store->DeleteKey("NeverWritten");
  EXPECT_FALSE(store->HasKey("Sound"));
  EXPECT_EQ(store->GetInt("Sound", 1), 1);
  EXPECT_TRUE(store->HasKey("Music"));
  // The stored 0 differs from the default 1, which tells a kept value from an absent one.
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
  // Keys with a NUL inside are built with an explicit length, since a plain literal would end at
  // the NUL. Some entries differ only after the NUL or only in letter case, so a store that cuts
  // or folds keys would merge them.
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
  // Key 0 gets 1, key 1 gets 11 and the last of the 20 keys gets 191. All values differ and none
  // equals the default -5, so both a mix-up and a miss are seen.
  for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], int(i) * 10 + 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    bool found = false;
    EXPECT_EQ(store->GetInt(keys[i], -5, &found), int(i) * 10 + 1) << "key #" << i;
    EXPECT_TRUE(found) << "key #" << i;
  }
  std::vector<PreferenceEntry> expected;
  for (size_t i = 0; i < keys.size(); ++i) expected.push_back({keys[i], int(i) * 10 + 1});
  // std::string compares char values as unsigned bytes, so the key starting with 0xFF sorts last.
  // Entries() must return the same byte order.
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.key < b.key; });
  EXPECT_EQ(store->Entries(), expected);

  store->DeleteKey("'; DROP TABLE prefs; --");
  EXPECT_FALSE(store->HasKey("'; DROP TABLE prefs; --"));
  // One entry fewer shows that the key was matched as text and the table is still there.
  EXPECT_EQ(store->Entries().size(), keys.size() - 1);
  // This is what both NUL keys would become if they were cut at the NUL, so it must not be found.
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

// ---- the SQLite file ----

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetQuiet(true);
    // The record belongs to the whole process. Clearing it here lets a test take an empty record
    // to mean that nothing was logged since setup.
    Debug::ClearRecord();
  }
  void TearDown() override { Debug::SetQuiet(false); }
  TempDir dir;
  // Built from dir, which therefore has to be declared first.
  fs::path file = dir.path / "prefs.sqlite3";
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
  {
    // The inner scope closes this store before the next one opens, so the values read below come
    // from the file and not from a live object.
    auto store = OpenOrFail(file);
    store->SetInt("OneLineLevel", 7);
    store->SetInt("OneLineLevelNumber", 30);
    store->SetInt("Music", 1);
    store->SetInt("Music", 0);
    store->SetInt("Gone", 1);
    store->DeleteKey("Gone");
  }
  auto store = OpenOrFail(file);
  EXPECT_EQ(store->Entries(),
            (std::vector<PreferenceEntry>{{"Music", 0}, {"OneLineLevel", 7}, {"OneLineLevelNumber", 30}}));
  EXPECT_FALSE(store->movedAside().has_value());
  EXPECT_TRUE(Debug::Record().empty());
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllIsPersistent) {
  {
    auto store = OpenOrFail(file);
    store->SetInt("OneLineLevel", 7);
    store->DeleteAll();
  }
  EXPECT_TRUE(OpenOrFail(file)->Entries().empty());
}

TEST_F(SqlitePreferenceStoreTest, FileIsAWalModeSqliteDatabase) {
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // its bytes are read.
  OpenOrFail(file)->SetInt("Sound", 0);
  std::string header = ReadBytes(file).substr(0, 20);
  ASSERT_EQ(header.size(), 20u);
  // The SQLite magic is 15 characters and a closing NUL, hence the explicit length of 16.
  EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
  // Read and write format versions 2 mark a database in WAL mode.
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

TEST_F(SqlitePreferenceStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
  // The child sends one byte through this pipe once its writes have returned, so the parent kills
  // it after the last write and not during one.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto opened = SqlitePreferenceStore::Open(file);
    // _exit skips the destructors and test framework cleanup that the child inherited through
    // fork. Codes 2 and 3 tell a failed open from a failed pipe write in the message below.
    if (!opened) _exit(2);
    auto& store = *opened.value();
    store.SetInt("OneLineLevel", 1);
    store.SetInt("OneLineLevelNumber", 99);
    store.SetInt("OneLineLevel", 5);
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    // The child never leaves this loop by itself, so the store is never closed in an orderly way
    // and what survives is what each SetInt had already handed over.
    for (;;) pause();
  }
  // The parent must drop its own write end: if the child dies early, read then returns 0 instead
  // of waiting for ever.
  close(ready[1]);
  char byte = 0;
  ssize_t got = read(ready[0], &byte, 1);
  // Killed and waited for before `got` is checked, so a child that failed to start its work is not
  // left behind as a zombie.
  kill(child, SIGKILL);
  close(ready[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1) << "the child exited with status " << status << " before writing";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  auto store = OpenOrFail(file);
  // 5 is the third write, the last one before the byte was sent; the earlier value 1 would mean a
  // lost write.
  EXPECT_EQ(store->GetInt("OneLineLevel"), 5);
  EXPECT_EQ(store->GetInt("OneLineLevelNumber"), 99);
  EXPECT_FALSE(store->movedAside().has_value());
}

// A valid SQLite file whose table has the expected name but other columns. It is closed before
// reading, so the bytes are the complete database.
std::string ForeignDatabase(const fs::path& scratch) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('Music', 0.5);", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  return ReadBytes(scratch);
}

std::string DatabaseWithDamagedPages(const fs::path& scratch) {
  {
    auto store = OpenOrFail(scratch);
    // 2000 keys make the file grow well past its first 4096 bytes, so there are pages to wreck.
    // Leaving the scope closes the last connection, at which SQLite copies its write-ahead log
    // into the main file; read earlier, the main file could lack the keys.
    for (int i = 0; i < 2000; ++i) store->SetInt("key" + std::to_string(i), i);
  }
  std::string bytes = ReadBytes(scratch);
  // Keep the 100-byte header; wreck the pages that hold the keys.
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i * 31));
  return bytes;
}

// Builds a database from the given statements and returns its bytes; the file stays at the scratch
// path, which some callers use instead of the bytes. SQL that fails is reported, as the case would
// otherwise test something else.
std::string DatabaseFrom(const fs::path& scratch, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
  return ReadBytes(scratch);
}

// The table as the store itself makes it. The cases below add one foreign thing to it, so that
// thing alone must cause the rejection.
constexpr const char* kOurTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

struct DamageCase {
  const char* name;
  std::function<std::string(const fs::path& scratch)> bytes;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class DamagedFileTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
  // Built under another name, so the real path receives nothing but the finished bytes.
  std::string damaged = GetParam().bytes(dir.path / "scratch.sqlite3");
  ASSERT_FALSE(damaged.empty());
  WriteBytes(file, damaged);
  // Making the bytes may itself have opened a store, so the log starts afresh for the open under
  // test.
  Debug::ClearRecord();

  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->movedAside().has_value());
  fs::path aside = *store->movedAside();
  EXPECT_EQ(aside.parent_path(), file.parent_path());
  EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite3.damaged-")) << aside;
  // Compared with == inside EXPECT_TRUE, so a failure prints the message and not two binary files.
  EXPECT_TRUE(ReadBytes(aside) == damaged) << "the damaged copy differs from the original bytes";
  EXPECT_TRUE(LogMentions(LogLevel::Error, {file.string(), aside.string()}));

  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("OneLineLevel", 3);
  // Closing and reopening shows that the replacement is an ordinary store: it keeps the new value
  // and is not moved aside in turn.
  store.reset();
  auto reopened = OpenOrFail(file);
  EXPECT_EQ(reopened->GetInt("OneLineLevel"), 3);
  EXPECT_FALSE(reopened->movedAside().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"GarbageBytes",
                   [](const fs::path&) {
                     std::string bytes(8192, '\0');
                     // Repeatable noise with values from 0 to 250: the first byte is 13 and the
                     // second (7919 + 13) % 251 = 151, so it does not start with the SQLite magic.
                     for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + 13) % 251);
                     return bytes;
                   }},
        DamageCase{"PlainText", [](const fs::path&) { return std::string("Music=1\nSound=0\n"); }},
        DamageCase{"TruncatedHeader", [](const fs::path&) { return std::string("SQLite format 3\0\x10\x00\x02", 19); }},
        DamageCase{"DamagedPages", DatabaseWithDamagedPages}, DamageCase{"ForeignPrefsTable", ForeignDatabase},
        // Compatible at a glance, yet every write would vanish or change.
        DamageCase{"ValuesAsText",
                   [](const fs::path& p) {
                     // A TEXT column turns each integer written to it into text, so a stored 1
                     // would come back as '1'.
                     return DatabaseFrom(p,
                                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT "
                                         "NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES('Music', '1')");
                   }},
        DamageCase{"TriggerDeletingInserts",
                   [](const fs::path& p) {
                     // The trigger removes each new row right after its insert: the statement
                     // succeeds and nothing is kept.
                     return DatabaseFrom(
                         p, (std::string(kOurTable) + "CREATE TRIGGER eat AFTER INSERT ON prefs BEGIN DELETE FROM "
                                                      "prefs WHERE key = new.key; END;")
                                .c_str());
                   }},
        DamageCase{"AnotherTableBeside",
                   [](const fs::path& p) {
                     return DatabaseFrom(p, (std::string(kOurTable) + "CREATE TABLE extra(x);").c_str());
                   }},
        DamageCase{"AnotherApplicationsFile",
                   [](const fs::path& p) {
                     return DatabaseFrom(p, (std::string(kOurTable) + "PRAGMA application_id = 1234;").c_str());
                   }},
        DamageCase{
            "ALaterSchemaVersion",
            [](const fs::path& p) {
              // 1330409574 is 0x4F4C7066, the mark a new store carries, so the file passes as our
              // own. Only the version 7, against the 1 of a new store, is out of line.
              return DatabaseFrom(
                  p, (std::string(kOurTable) + "PRAGMA application_id = 1330409574; PRAGMA user_version = 7;").c_str());
            }}),
    [](const auto& info) { return std::string(info.param.name); });

long long PragmaOf(const fs::path& file, const char* pragma) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, pragma, -1, &s, nullptr);
  long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  // Has to come before the close, which SQLite refuses while a statement is still open.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return v;
}

TEST_F(SqlitePreferenceStoreTest, ANewStoreIsMarkedAsOursAndAnOlderOneOfOursIsKept) {
  OpenOrFail(file).reset();
  EXPECT_EQ(PragmaOf(file, "PRAGMA application_id"), 0x4F4C7066);
  EXPECT_EQ(PragmaOf(file, "PRAGMA user_version"), 1);

  // A store written before the marks existed: the same table, no marks.
  fs::path old = dir.path / "old.sqlite3";
  // Called for the file it leaves at this path; the returned bytes are not needed.
  DatabaseFrom(old,
               "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT "
               "ROWID; INSERT INTO prefs VALUES('OneLineLevel', 12);");
  auto store = OpenOrFail(old);
  EXPECT_FALSE(store->movedAside().has_value());
  EXPECT_EQ(store->GetInt("OneLineLevel"), 12);
  store.reset();
  // Opening an unmarked store also marks it, so the next open finds the application id in place.
  EXPECT_EQ(PragmaOf(old, "PRAGMA application_id"), 0x4F4C7066);
}

// Runs `check` in a child process without root's right to write anything; its exit code comes back.
int AsUnprivilegedUser(const std::function<int()>& check) {
  pid_t child = fork();
  if (child == 0) {
    // The group goes first, since a process that has given up root may no longer change it. 100
    // reports that the change failed, apart from the codes of the check itself.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // An exit status carries only 8 bits, so `check` should return 0 to 255. A child ended by a
  // signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SqlitePreferenceStoreTest, AReadOnlyFileIsFoundAtOpenNotWriteByWrite) {
  OpenOrFail(file)->SetInt("OneLineLevel", 4);
  // The directory is opened to everyone, which leaves the mode of the file as the thing that stops
  // the write. Root would ignore that mode, hence the unprivileged child.
  fs::permissions(dir.path, fs::perms::all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string bytes = ReadBytes(file);
  int code = AsUnprivilegedUser([&] {
    auto opened = SqlitePreferenceStore::Open(file);
    if (opened.ok()) return 1;
    bool named = opened.error().find(file.string()) != std::string::npos;
    bool why = opened.error().find("read-only") != std::string::npos;
    return named && why ? 0 : 2;
  });
  EXPECT_EQ(code, 0) << "1: opened as if writable; 2: the message names neither file nor cause";
  EXPECT_TRUE(ReadBytes(file) == bytes) << "a read-only store is left as it is, not moved aside";
}

TEST_F(SqlitePreferenceStoreTest, AStoreLockedByAnotherConnectionFailsToOpen) {
  OpenOrFail(file).reset();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes SQLite's write lock at once without changing anything, so Open meets a busy database and
  // not a damaged one.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto opened = SqlitePreferenceStore::Open(file);
  // The lock is released before the checks, because a failing ASSERT returns from the test and
  // would leave the connection open.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find("cannot write"), std::string::npos) << opened.error();
  EXPECT_NE(opened.error().find(file.string()), std::string::npos) << opened.error();
}

TEST_F(SqlitePreferenceStoreTest, RepeatedDamageKeepsEveryDamagedCopy) {
  WriteBytes(file, "first damaged file");
  auto first = OpenOrFail(file);
  // Closes the replacement store before its file is overwritten with the second damage.
  first.reset();
  WriteBytes(file, "second damaged file");
  auto second = OpenOrFail(file);
  ASSERT_TRUE(second->movedAside().has_value());
  fs::path firstAside;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    // The name of the first copy was not kept, so it is found as the damaged copy that is not the
    // second one. Had the second open overwritten it, firstAside would stay empty and the
    // comparison below would fail.
    if (entry.path() != *second->movedAside() &&
        entry.path().filename().string().find(".damaged-") != std::string::npos) {
      firstAside = entry.path();
    }
  }
  EXPECT_EQ(ReadBytes(firstAside), "first damaged file");
  EXPECT_EQ(ReadBytes(*second->movedAside()), "second damaged file");
}

TEST_F(SqlitePreferenceStoreTest, UnopenablePathIsAnErrorNamingTheFile) {
  fs::create_directory(file);  // a folder where the file should be
  auto opened = SqlitePreferenceStore::Open(file);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find(file.string()), std::string::npos) << opened.error();
  // Still a folder at its old path: a path that cannot be opened is not treated as damage and
  // moved aside.
  EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(SqlitePreferenceStoreTest, NonIntegerValueReadsAsDefaultWithAWarning) {
  OpenOrFail(file)->SetInt("Pencil", 2);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Written past the store with plain SQL. An INTEGER column without STRICT keeps 'yes' as text,
  // and 9999999999 fits SQLite's 64-bit integers but not an int, whose maximum is 2147483647 here.
  ASSERT_EQ(
      sqlite3_exec(db, "INSERT INTO prefs VALUES('IsHand', 'yes'); INSERT INTO prefs VALUES('IsFirst', 9999999999);",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);

  auto store = OpenOrFail(file);
  bool found = true;
  EXPECT_EQ(store->GetInt("IsHand", 4, &found), 4);
  EXPECT_FALSE(found);
  EXPECT_EQ(store->GetInt("IsFirst", 0), 0);
  EXPECT_TRUE(LogMentions(LogLevel::Warning, {"\"IsHand\"", file.string()}));
  // The two unreadable rows are left out of the list, though they are still in the table.
  EXPECT_EQ(store->Entries(), (std::vector<PreferenceEntry>{{"Pencil", 2}}));
  // A write replaces the unreadable value, after which the key reads normally again.
  store->SetInt("IsHand", 1);
  EXPECT_EQ(store->GetInt("IsHand"), 1);
}

// ---- the facade ----

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
  }
  void TearDown() override {
    // Drops the installed store so that it does not reach the next test. TearDown runs before dir
    // is destroyed, so a store on disk closes first.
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
  // The facade keeps no copy of its own: what went in through Prefs is seen in the store it hands
  // out.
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
  // Neither "share" nor "oneline" exists yet, so both levels have to be created.
  fs::path data = dir.path / "share" / "oneline";
  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite3"));
  Prefs::SetInt("FirstTimeTutorial", 1);
  // Closes the store and gives up the directory lock, as the end of a run would; the second open
  // then has to read the value from disk.
  Prefs::Use(nullptr);
  Debug::ClearRecord();

  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  EXPECT_EQ(Prefs::GetInt("FirstTimeTutorial"), 1);
  EXPECT_TRUE(Debug::Record().empty());
}

TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryWithAnError) {
  fs::path blocker = dir.path / "not-a-folder";
  // No folder can be made below a regular file, not even by root, so the failure does not depend
  // on who runs the test.
  WriteBytes(blocker, "x");
  fs::path data = blocker / "oneline";
  EXPECT_FALSE(Prefs::OpenInDirectory(data));
  EXPECT_TRUE(LogMentions(LogLevel::Error, {data.string()}));
  Prefs::SetInt("Music", 0);
  // Reading 0 and not the default 1 shows that a working store was installed although
  // OpenInDirectory reported failure.
  EXPECT_EQ(Prefs::GetInt("Music", 1), 0);
}

TEST_F(PrefsTest, UnopenableFileFallsBackToMemoryWithAnError) {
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
  // The lock taken here is a temporary and is released at the end of the statement, which leaves
  // the directory free for the next Acquire.
  EXPECT_TRUE(DataDirectoryLock::Acquire(data).ok()) << "closing the store lets the directory go";

  // The other way round: the lock is held first and the facade is refused.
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
  // Written before the files are listed, so that the write-ahead log exists beside the store and
  // the lock file.
  Prefs::SetInt("OneLineLevel", 2);
  // The mask keeps the read, write and execute bits: the owner has all three, group and others
  // have none.
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, ownerOnly) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 3) << "the store, its log and the lock";
  int open = 0;
  // On Linux each entry here is named after a descriptor number and links to what that descriptor
  // has open.
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    fs::path target = fs::read_symlink(fd.path(), ec);
    // rfind from position 0 is a prefix test, so only descriptors below the data directory count.
    // Links that cannot be read are passed over.
    if (ec || target.string().rfind(data.string(), 0) != 0) continue;
    int flags = fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
    // fcntl returns -1 on failure, which has every bit set; without the check for flags >= 0 a
    // failed call would look like FD_CLOEXEC.
    EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC)) << target;
    ++open;
  }
  EXPECT_GE(open, 2) << "the store and the lock are open";
}

TEST_F(PrefsTest, WithoutAStoreValuesLiveInMemoryAndAWarningIsLogged) {
  Prefs::Use(nullptr);
  Prefs::SetInt("RateGame", 1);
  EXPECT_EQ(Prefs::GetInt("RateGame"), 1);
  // A write and a read without a store give one warning between them, not one each.
  EXPECT_EQ(Debug::Record().size(), 1u);
  EXPECT_TRUE(LogMentions(LogLevel::Warning, {"no preference store"}));
}

}  // namespace
}  // namespace engine
