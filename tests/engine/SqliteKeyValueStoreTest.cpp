// The SQLite file behind both stores, one suite typed over both value types.
#include "engine/SqliteKeyValueStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/Log.hpp"
#include "tests/support/KillRightAfter.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary up to its end. A file that cannot be opened gives an empty string and
// no error, so callers that need content check for it themselves.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held, since trunc drops the old content first. The stream's
// destructor flushes and closes, so the bytes are in the file when this returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// True when a single logged line of exactly this level holds all the parts, in any order. Parts
// spread over two lines do not count. The search covers the whole record, so tests clear it where
// earlier lines could match.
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

// What each kind of store keeps, and how its file looks from outside.
template <class Value>
struct Kind;

template <>
struct Kind<int> {
  static constexpr const char* kFile = "prefs.sqlite3";
  static constexpr const char* kTable = "prefs";
  // Ends in a semicolon because DamageCases() appends further statements directly to it.
  static constexpr const char* kCreate =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";
  // The same table with the other value type: compatible at a glance, yet every write would change.
  static constexpr const char* kOtherShape =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID; INSERT INTO prefs "
      "VALUES('Music', '1')";
  static constexpr long long kApplicationId = 0x4F4C7066;
  static constexpr const char* kStore = "Preference store";
  // Values the column accepts that are not of our type: text, and an integer past 32 bits.
  static constexpr const char* kWrongValues = "('IsHand', 'yes'), ('IsFirst', 9999999999)";
  // Different i give different values, so a mixed-up write shows: Sample(0) is 1, Sample(7) is 71.
  static int Sample(int i) { return i * 10 + 1; }
};

template <>
struct Kind<std::string> {
  static constexpr const char* kFile = "defaults.sqlite3";
  static constexpr const char* kTable = "texts";
  static constexpr const char* kCreate =
      "CREATE TABLE texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";
  // The row matters as well as the column type: if such a file were taken as ours, the store would
  // not look empty.
  static constexpr const char* kOtherShape =
      "CREATE TABLE texts(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID; INSERT INTO "
      "texts VALUES('IABTCF_gdprApplies', 1)";
  static constexpr long long kApplicationId = 0x4F4C7478;
  static constexpr const char* kStore = "Text store";
  // A text column keeps a number as its text, so only blobs are of another type.
  static constexpr const char* kWrongValues = "('IsHand', X'00ff'), ('IsFirst', X'31')";
  // Same numbering as the integer kind, as text: Sample(7) is "text 71".
  static std::string Sample(int i) { return "text " + std::to_string(i * 10 + 1); }
};

template <class Value>
class SqliteKeyValueStoreTest : public ::testing::Test {
 protected:
  using Store = SqliteKeyValueStore<Value>;
  using K = Kind<Value>;
  // Debug keeps one record for the whole process, so it is emptied here. Otherwise a test that
  // expects no log lines would see those of the test before it.
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
  }
  void TearDown() override { Debug::SetQuiet(false); }

  // Opens a store and turns a failure into a recorded test failure plus nullopt. It uses EXPECT
  // because gtest's fatal assertions work only in functions returning void, so a failed open does
  // not end the calling test. The error text is evaluated only when the expectation fails.
  static std::optional<Store> OpenOrFail(const fs::path& file) {
    auto opened = Store::Open(file);
    EXPECT_TRUE(opened.ok()) << opened.error();
    if (!opened.ok()) return std::nullopt;
    return std::move(opened.value());
  }
  static Value V(int i) { return K::Sample(i); }

  testsupport::TempDir dir{"kvstore"};
  // Must stay below dir: members are initialised in declaration order, and this path is built from
  // dir.path.
  fs::path file = dir.path / K::kFile;
};

using ValueTypes = ::testing::Types<int, std::string>;
class ValueTypeNames {
 public:
  // The type alone decides the name, so the index that gtest passes in is ignored. A third value
  // type would also be called "Texts" and needs a branch of its own.
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, int> ? "Integers" : "Texts";
  }
};
TYPED_TEST_SUITE(SqliteKeyValueStoreTest, ValueTypes, ValueTypeNames);

TYPED_TEST(SqliteKeyValueStoreTest, ValuesSurviveReopening) {
  {
    // The inner block destroys this store, so the one opened below has only the file to read from.
    auto store = this->OpenOrFail(this->file);
    store->Set("OneLineLevel", this->V(7));
    store->Set("OneLineLevelNumber", this->V(30));
    store->Set("Music", this->V(1));
    store->Set("Music", this->V(0));
    store->Set("Gone", this->V(1));
    store->Delete("Gone");
  }
  auto store = this->OpenOrFail(this->file);
  using E = KeyValueEntry<TypeParam>;
  // The entries come back in key order, not in the order written: "Music" was set after both level
  // keys yet stands first. It holds its second value, and the deleted "Gone" is absent.
  EXPECT_EQ(store->Entries(),
            (std::vector<E>{{"Music", this->V(0)}, {"OneLineLevel", this->V(7)}, {"OneLineLevelNumber", this->V(30)}}));
  EXPECT_FALSE(store->movedAside().has_value());
  EXPECT_TRUE(Debug::Record().empty());
}

TYPED_TEST(SqliteKeyValueStoreTest, DeleteAllIsPersistent) {
  {
    auto store = this->OpenOrFail(this->file);
    store->Set("OneLineLevel", this->V(7));
    store->DeleteAll();
  }
  EXPECT_TRUE(this->OpenOrFail(this->file)->Entries().empty());
}

TYPED_TEST(SqliteKeyValueStoreTest, FileIsAWalModeSqliteDatabase) {
  // The store is a temporary that is destroyed at the end of this statement, so it is closed
  // before the header is read.
  this->OpenOrFail(this->file)->Set("Sound", this->V(0));
  std::string header = ReadBytes(this->file).substr(0, 20);
  ASSERT_EQ(header.size(), 20u);
  // The length is passed because the signature's sixteenth byte is a NUL, which a plain C string
  // would leave out.
  EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
  // Read and write format versions 2 mark a database in WAL mode.
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

TYPED_TEST(SqliteKeyValueStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
  auto child = testsupport::KillRightAfter([&] {
    auto opened = SqliteKeyValueStore<TypeParam>::Open(this->file);
    if (!opened) return false;
    auto& store = opened.value();
    store.Set("OneLineLevel", this->V(1));
    store.Set("OneLineLevelNumber", this->V(99));
    // Overwrites the first write, so the check after the kill also tells whether the latest value
    // was kept: V(5) is expected, not V(1).
    store.Set("OneLineLevel", this->V(5));
    return true;
  });
  ASSERT_TRUE(child.forked);
  ASSERT_TRUE(child.wrote) << "the child exited with status " << child.status << " before writing";
  // WTERMSIG means something only for a child ended by a signal, so this has to hold before the
  // signal is compared. SIGKILL then shows that the child did not crash by itself.
  ASSERT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(WTERMSIG(child.status), SIGKILL);

  auto store = this->OpenOrFail(this->file);
  EXPECT_EQ(store->Get("OneLineLevel"), this->V(5));
  EXPECT_EQ(store->Get("OneLineLevelNumber"), this->V(99));
  EXPECT_FALSE(store->movedAside().has_value());
}

// Runs the SQL, which may be several statements, in a database at scratch and returns the file's
// bytes. The path should not exist yet, or the statements would run on top of its old content. The
// connection is closed before reading so that the file is complete.
std::string DatabaseFrom(const fs::path& scratch, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
  return ReadBytes(scratch);
}

struct DamageCase {
  const char* name;
  // Builds the file content for the case. The scratch path is a place to create a real database;
  // cases made of plain bytes ignore it.
  std::function<std::string(const fs::path& scratch)> bytes;
};

// Two sorts of case: bytes that are no intact SQLite database, and intact databases that differ
// from our store in table, trigger, application id or schema version. The store has to refuse both
// sorts in the same way.
template <class Value>
std::vector<DamageCase> DamageCases() {
  using K = Kind<Value>;
  // Copied into the lambdas by value, because they run after this function has returned and its
  // locals are gone.
  const std::string table = K::kTable, ours = K::kCreate;
  return {
      {"GarbageBytes",
       [](const fs::path&) {
         std::string bytes(8192, '\0');
         // A fixed pattern, the same in every run: byte 0 is 13 and byte 1 is 7932 % 251 = 151.
         // The first byte already differs from the 'S' that opens an SQLite header.
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + 13) % 251);
         return bytes;
       }},
      {"PlainText", [](const fs::path&) { return std::string("Music=1\nSound=0\n"); }},
      {"TruncatedHeader", [](const fs::path&) { return std::string("SQLite format 3\0\x10\x00\x02", 19); }},
      {"DamagedPages",
       [](const fs::path& scratch) {
         {
           auto store = SqliteKeyValueStore<Value>::Open(scratch);
           // Enough keys to spread the table over many pages, so there is plenty beyond offset
           // 4096 to wreck.
           for (int i = 0; i < 2000; ++i) store->Set("key" + std::to_string(i), K::Sample(i));
         }
         // Read only after the block has closed the store. Closing the last connection moves the
         // write-ahead log into the main file; before that, keys could still be missing from it.
         std::string bytes = ReadBytes(scratch);
         // Keep the 100-byte header; wreck the pages that hold the keys.
         for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i * 31));
         return bytes;
       }},
      {"ForeignTableOfOurName",
       [table](const fs::path& p) {
         // Only the table's name fits; its columns have other names and types and there is no key.
         return DatabaseFrom(
             p, "CREATE TABLE " + table + "(name TEXT, amount REAL); INSERT INTO " + table + " VALUES('Music', 0.5);");
       }},
      {"TheOtherValueType", [](const fs::path& p) { return DatabaseFrom(p, K::kOtherShape); }},
      {"TriggerDeletingInserts",
       [table, ours](const fs::path& p) {
         // The table itself is exactly ours, so a look at its columns would not be enough. With
         // this trigger each insert would succeed and its row would vanish at once.
         return DatabaseFrom(p, ours + "CREATE TRIGGER eat AFTER INSERT ON " + table + " BEGIN DELETE FROM " + table +
                                    " WHERE key = new.key; END;");
       }},
      {"AnotherTableBeside", [ours](const fs::path& p) { return DatabaseFrom(p, ours + "CREATE TABLE extra(x);"); }},
      {"AnotherApplicationsFile",
       [ours](const fs::path& p) { return DatabaseFrom(p, ours + "PRAGMA application_id = 1234;"); }},
      {"TheOtherStoresFile",
       [](const fs::path& p) {
         using Other = std::conditional_t<std::is_same_v<Value, int>, std::string, int>;
         // Opening is enough to create the other kind's file. The returned temporary is destroyed
         // here, which closes the store before its bytes are read.
         SqliteKeyValueStore<Other>::Open(p);
         return ReadBytes(p);
       }},
      {"ALaterSchemaVersion",
       [ours](const fs::path& p) {
         // Table and application id are both right, so the version alone sets this file apart: 7,
         // where a new store carries 1.
         return DatabaseFrom(
             p, ours + "PRAGMA application_id = " + std::to_string(K::kApplicationId) + "; PRAGMA user_version = 7;");
       }},
  };
}

TYPED_TEST(SqliteKeyValueStoreTest, ADamagedFileIsMovedAsideLoggedAndReplacedByAnEmptyStore) {
  for (const auto& damage : DamageCases<TypeParam>()) {
    SCOPED_TRACE(damage.name);
    // The scratch database gets a directory of its own, so nothing SQLite leaves beside it can end
    // up next to the file under test. Only the bytes are carried over.
    testsupport::TempDir scratch{"kvscratch"};
    std::string damaged = damage.bytes(scratch.path / "scratch.sqlite3");
    // Catches a case that failed to build its file, since ReadBytes() returns an empty string for
    // a missing one.
    ASSERT_FALSE(damaged.empty());
    fs::remove(this->file);
    WriteBytes(this->file, damaged);
    // Some cases open stores while building their bytes, and earlier rounds logged damage of their
    // own. Only lines from the open below may count.
    Debug::ClearRecord();

    auto store = this->OpenOrFail(this->file);
    ASSERT_TRUE(store.has_value());
    ASSERT_TRUE(store->movedAside().has_value());
    // A copy of the path, because it is still needed to remove the file after the store has been
    // reset.
    fs::path aside = *store->movedAside();
    EXPECT_EQ(aside.parent_path(), this->file.parent_path());
    EXPECT_TRUE(aside.filename().string().starts_with(this->file.filename().string() + ".damaged-")) << aside;
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not both binary
    // contents.
    EXPECT_TRUE(ReadBytes(aside) == damaged) << "the damaged copy differs from the original bytes";
    EXPECT_TRUE(LogMentions(LogLevel::Error, {this->file.string() + " is damaged", aside.string()}));

    EXPECT_TRUE(store->Entries().empty());
    store->Set("OneLineLevel", this->V(3));
    // Closes the replacement before it is opened again, so the value below comes from the file.
    store.reset();
    auto reopened = this->OpenOrFail(this->file);
    EXPECT_EQ(reopened->Get("OneLineLevel"), this->V(3));
    // The replacement must be recognised as ours; otherwise each start would move the store aside
    // again and lose its values.
    EXPECT_FALSE(reopened->movedAside().has_value());
    reopened.reset();
    fs::remove(aside);
  }
}

long long PragmaOf(const fs::path& file, const char* pragma) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, pragma, -1, &s, nullptr);
  long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  // Finalized before the close, because sqlite3_close refuses to close a connection that still has
  // statements.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return v;
}

TYPED_TEST(SqliteKeyValueStoreTest, ANewStoreIsMarkedAsOursAndAnOlderOneOfOursIsKept) {
  using K = Kind<TypeParam>;
  // Opened and closed without a single write, so both marks read below must have been set by the
  // open itself.
  this->OpenOrFail(this->file).reset();
  EXPECT_EQ(PragmaOf(this->file, "PRAGMA application_id"), K::kApplicationId);
  EXPECT_EQ(PragmaOf(this->file, "PRAGMA user_version"), 1);

  // A store written before the marks existed: the same table, created if missing, no marks.
  fs::path old = this->dir.path / "old.sqlite3";
  std::string create = K::kCreate;
  // Swaps only the leading words, leaving the column definitions exactly as the store writes them.
  create.replace(0, std::string("CREATE TABLE").size(), "CREATE TABLE IF NOT EXISTS");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  std::string sql = std::string("INSERT INTO ") + K::kTable + " VALUES('OneLineLevel', ?1)";
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr), SQLITE_OK);
  // Decided at compile time, since V(12) is an int for one type and a string for the other and
  // neither bind call would compile for both.
  if constexpr (std::is_same_v<TypeParam, int>) {
    sqlite3_bind_int(insert, 1, this->V(12));
  } else {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. The string returned by V(12) is a
    // temporary that is gone before the statement is stepped.
    sqlite3_bind_text(insert, 1, this->V(12).c_str(), -1, SQLITE_TRANSIENT);
  }
  EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
  sqlite3_finalize(insert);
  sqlite3_close(db);

  auto store = this->OpenOrFail(old);
  EXPECT_FALSE(store->movedAside().has_value());
  EXPECT_EQ(store->Get("OneLineLevel"), this->V(12));
  store.reset();
  // Opening the unmarked store has also marked it, without touching its value.
  EXPECT_EQ(PragmaOf(old, "PRAGMA application_id"), K::kApplicationId);
}

// Runs `check` in a child process without root's right to write anything; its exit code comes back.
int AsUnprivilegedUser(const std::function<int()>& check) {
  pid_t child = fork();
  if (child == 0) {
    // Root ignores permission bits, so the check would prove nothing when run as root. The group
    // is changed first, because after giving up the root user the process may no longer change it.
    // Exit code 100 tells a failed switch from the check's own codes.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // _exit ends the child here. Returning would let it carry on with the rest of the test program
    // and run destructors on files that the parent still uses.
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The check's result has to fit an exit code, 0 to 255. A child that did not exit normally gives
  // -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TYPED_TEST(SqliteKeyValueStoreTest, AReadOnlyFileIsFoundAtOpenNotWriteByWrite) {
  this->OpenOrFail(this->file)->Set("OneLineLevel", this->V(4));
  // The directory is opened to everyone so that the child may create files in it. That leaves the
  // file's own mode as the only obstacle.
  fs::permissions(this->dir.path, fs::perms::all);
  fs::permissions(this->file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string bytes = ReadBytes(this->file);
  // Expectations that fail in a child process do not reach the parent's test result, so the
  // findings travel back as an exit code.
  int code = AsUnprivilegedUser([&] {
    auto opened = SqliteKeyValueStore<TypeParam>::Open(this->file);
    if (opened.ok()) return 1;
    bool named = opened.error().find(this->file.string()) != std::string::npos;
    bool why = opened.error().find("read-only") != std::string::npos;
    return named && why ? 0 : 2;
  });
  EXPECT_EQ(code, 0) << "1: opened as if writable; 2: the message names neither file nor cause";
  EXPECT_TRUE(ReadBytes(this->file) == bytes) << "a read-only store is left as it is, not moved aside";
}

TYPED_TEST(SqliteKeyValueStoreTest, AStoreLockedByAnotherConnectionFailsToOpen) {
  this->OpenOrFail(this->file).reset();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(this->file.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once without changing anything. In WAL mode others may still read, so
  // the open can fail only by trying to write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto opened = SqliteKeyValueStore<TypeParam>::Open(this->file);
  // The lock is released before any assertion, because a failed ASSERT returns from the test and
  // would leave the connection open.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find(std::string(Kind<TypeParam>::kStore) + ": cannot open"), std::string::npos)
      << opened.error();
  EXPECT_NE(opened.error().find("cannot write"), std::string::npos) << opened.error();
  EXPECT_NE(opened.error().find(this->file.string()), std::string::npos) << opened.error();
}

TYPED_TEST(SqliteKeyValueStoreTest, RepeatedDamageKeepsEveryDamagedCopy) {
  WriteBytes(this->file, "first damaged file");
  this->OpenOrFail(this->file).reset();
  // Replaces the healthy store that the open above put in place, so the same path is damaged a
  // second time.
  WriteBytes(this->file, "second damaged file");
  auto second = this->OpenOrFail(this->file);
  ASSERT_TRUE(second->movedAside().has_value());
  // The first open's result was not kept, so its copy is found by listing the directory and
  // leaving out the second one. If it is missing, the path stays empty, reads as an empty string
  // and fails the comparison below.
  fs::path firstAside;
  for (const auto& entry : fs::directory_iterator(this->dir.path)) {
    if (entry.path() != *second->movedAside() &&
        entry.path().filename().string().find(".damaged-") != std::string::npos) {
      firstAside = entry.path();
    }
  }
  EXPECT_EQ(ReadBytes(firstAside), "first damaged file");
  EXPECT_EQ(ReadBytes(*second->movedAside()), "second damaged file");
}

TYPED_TEST(SqliteKeyValueStoreTest, UnopenablePathIsAnErrorNamingTheFile) {
  fs::create_directory(this->file);  // a folder where the file should be
  auto opened = SqliteKeyValueStore<TypeParam>::Open(this->file);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find(this->file.string()), std::string::npos) << opened.error();
  // A path that cannot be opened is reported and left alone; only damaged files are moved aside.
  EXPECT_TRUE(fs::is_directory(this->file));
}

TYPED_TEST(SqliteKeyValueStoreTest, AValueOfAnotherTypeReadsAsAbsentWithAWarning) {
  this->OpenOrFail(this->file)->Set("Pencil", this->V(2));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(this->file.c_str(), &db), SQLITE_OK);
  std::string sql = std::string("INSERT INTO ") + Kind<TypeParam>::kTable + " VALUES" + Kind<TypeParam>::kWrongValues;
  // SQLite stores these as they are. 'yes' cannot become an integer, and 9999999999 is beyond the
  // int limit of 2147483647; a blob stays a blob in a text column, even X'31', the byte of "1".
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  auto store = this->OpenOrFail(this->file);
  EXPECT_EQ(store->Get("IsHand"), std::nullopt);
  EXPECT_EQ(store->Get("IsFirst"), std::nullopt);
  EXPECT_TRUE(LogMentions(LogLevel::Warning, {Kind<TypeParam>::kStore, "\"IsHand\"", this->file.string()}));
  // Rows of another type are left out here as well, without hiding the good one.
  EXPECT_EQ(store->Entries(), (std::vector<KeyValueEntry<TypeParam>>{{"Pencil", this->V(2)}}));
  // The unreadable row still occupies its key, so this write has to replace it.
  store->Set("IsHand", this->V(1));
  EXPECT_EQ(store->Get("IsHand"), this->V(1));
}

// A write of several values is one transaction: when the file refuses the second, the first is not kept
// either (the consent record is never found half stored).
TYPED_TEST(SqliteKeyValueStoreTest, SeveralValuesAreWrittenAllOrNone) {
  using E = KeyValueEntry<TypeParam>;
  auto store = this->OpenOrFail(this->file);
  ASSERT_TRUE(store.has_value());
  store->SetAll({{"a", this->V(1)}, {"b", this->V(2)}});
  EXPECT_EQ(store->Entries(), (std::vector<E>{{"a", this->V(1)}, {"b", this->V(2)}}));
  store->DeleteAll();
  // Refused from outside while the store is open: a file with a trigger of its own is not opened.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(this->file.c_str(), &db), SQLITE_OK);
  // Only 'b' is refused. ABORT undoes the failing statement but keeps the transaction and its
  // earlier statements, so "a" disappears only if the store itself rolls back.
  const std::string trigger = std::string("CREATE TRIGGER refuse_b BEFORE INSERT ON ") + Kind<TypeParam>::kTable +
                              " WHEN NEW.key = 'b' BEGIN SELECT RAISE(ABORT, 'refused'); END";
  ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  Debug::ClearRecord();
  store->SetAll({{"a", this->V(1)}, {"b", this->V(2)}});
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_TRUE(
      LogMentions(LogLevel::Error,
                  {std::string(Kind<TypeParam>::kStore) + ": cannot write \"b\" in " + this->file.string(), "refused"}))
      << "the refusal is logged by key";
  // Shows that the failed batch left no open transaction in the way of later writes.
  store->Set("a", this->V(1));
  EXPECT_EQ(store->Get("a"), this->V(1)) << "the store still takes writes";
}

// The player's answers and progress are theirs alone: the file and the logs SQLite makes beside it
// are created for the owner only, whatever the umask.
TYPED_TEST(SqliteKeyValueStoreTest, ItsFileAndLogsAreTheOwnersAlone) {
  // The umask belongs to the whole process, so it is put back right after the open. 022 would let
  // group and others read a new file, so a stricter mode can only come from the store.
  const mode_t before = umask(022);
  auto store = this->OpenOrFail(this->file);
  umask(before);
  ASSERT_TRUE(store.has_value());
  // A write while the store is open makes sure the log exists. The store must stay open during the
  // listing, since closing the last connection normally removes it.
  store->Set("IABTCF_gdprApplies", this->V(1));
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(this->dir.path)) {
    // rfind from position 0 tests for a prefix, so the store's file and the logs named after it
    // pass.
    if (entry.path().filename().string().rfind(this->file.filename().string(), 0) != 0) continue;
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, ownerOnly) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 2) << "the store and its log";
}

}  // namespace
}  // namespace engine
