#include "engine/PreferenceStore.hpp"

#include <sqlite3.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Log.hpp"

namespace engine {

// ---- SqlitePreferenceStore ----

namespace {

namespace fs = std::filesystem;
using namespace sqlite;

// The one table of a store, exactly as SQLite keeps its text. Anything else in the file (another
// shape, a trigger, a view, more tables) makes it not ours.
constexpr const char* kTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
// "OLpf" in the header's application id; the user version counts our schema's revisions.
constexpr int kApplicationId = 0x4F4C7066;
constexpr int kSchemaVersion = 1;

// Order matches the fields of SqlitePreferenceStore::Statements.
constexpr std::array<const char*, 6> kStatements = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, value FROM prefs ORDER BY key",
};

struct Connection {
  Database db;
  std::array<Statement, kStatements.size()> statements;
};

std::optional<int> ReadValue(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
  sqlite3_int64 v = sqlite3_column_int64(statement, column);
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::variant<long long, OpenFailure> PragmaNumber(sqlite3* db, const char* sql) {
  auto text = QueryText(db, sql);
  if (auto* f = std::get_if<OpenFailure>(&text)) return *f;
  return std::atoll(std::get<std::string>(text).c_str());
}

// A new file gets our table and marks; an old file of ours (the same table, no marks yet) gets the
// marks; anything else is not a preference database of ours.
std::optional<OpenFailure> CheckSchema(sqlite3* db) {
  auto objects = SchemaObjects(db);
  if (auto* f = std::get_if<OpenFailure>(&objects)) return *f;
  auto appId = PragmaNumber(db, "PRAGMA application_id");
  if (auto* f = std::get_if<OpenFailure>(&appId)) return *f;
  auto version = PragmaNumber(db, "PRAGMA user_version");
  if (auto* f = std::get_if<OpenFailure>(&version)) return *f;
  const auto& found = std::get<std::vector<std::string>>(objects);
  const long long id = std::get<long long>(appId), revision = std::get<long long>(version);
  const std::string ours = std::string("table prefs: ") + kTable;
  const std::string marks = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (found.empty() && id == 0 && revision == 0)
    return Exec(db, ("BEGIN IMMEDIATE; " + std::string(kTable) + "; " + marks + "; COMMIT").c_str());
  if (found.size() != 1 || found[0] != ours) {
    std::string what = found.empty() ? "no table" : found.front();
    if (found.size() > 1) what += " and " + std::to_string(found.size() - 1) + " more schema objects";
    return OpenFailure{true, "not a preference database: its schema is " + what};
  }
  if (id == 0 && revision == 0) return Exec(db, marks.c_str());
  if (id != kApplicationId || revision != kSchemaVersion)
    return OpenFailure{true, "not a preference database of this game: application id " + std::to_string(id) +
                                 ", schema version " + std::to_string(revision)};
  return std::nullopt;
}

std::variant<Connection, OpenFailure> Connect(const fs::path& file) {
  if (auto f = CreatePrivately(file)) return *f;
  sqlite3* raw = nullptr;
  int rc = OpenDatabase(file, &raw);
  Connection c;
  c.db.reset(raw);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), ErrorText(raw, rc)};
  sqlite3* db = raw;
  sqlite3_extended_result_codes(db, 1);

  // Another process (a second copy of the game, a tool) may hold the file briefly.
  if (auto f = Exec(db, "PRAGMA busy_timeout = 2000")) return *f;
  // Nothing is written before the file has proven to be ours, so a damaged one is moved aside untouched.
  // The first read of the header is here: a file that is not SQLite fails at once.
  if (auto f = CheckIntegrity(db)) return *f;
  if (auto f = CheckWritable(db)) return *f;
  if (auto f = CheckSchema(db)) return *f;
  for (size_t i = 0; i < kStatements.size(); ++i) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v3(db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    c.statements[i].reset(s);
    // The schema is ours, so this does not happen short of a broken file.
    if (rc != SQLITE_OK) return OpenFailure{true, "not a preference database: " + ErrorText(db, rc)};
  }

  auto mode = QueryText(db, "PRAGMA journal_mode = WAL");
  if (auto* f = std::get_if<OpenFailure>(&mode)) return *f;
  if (std::get<std::string>(mode) != "wal") {
    Debug::LogWarning("Preference store: " + file.string() + " cannot use WAL mode (journal mode is " +
                      std::get<std::string>(mode) + "); writes stay durable but slower");
  }
  // FULL syncs the log on every commit: a write survives a crash of the process and of the machine.
  if (auto f = Exec(db, "PRAGMA synchronous = FULL")) return *f;
  return c;
}

}  // namespace

Expected<std::unique_ptr<SqlitePreferenceStore>> SqlitePreferenceStore::Open(std::filesystem::path file) {
  using Result = Expected<std::unique_ptr<SqlitePreferenceStore>>;
  std::optional<fs::path> damagedCopy;
  auto attempt = OpenOrRecover<Connection>(file, "Preference store", "from defaults", Connect, damagedCopy);
  if (auto* error = std::get_if<std::string>(&attempt)) return Result::Error(*error);
  auto& c = std::get<Connection>(attempt);
  Statements s{std::move(c.statements[0]), std::move(c.statements[1]), std::move(c.statements[2]),
               std::move(c.statements[3]), std::move(c.statements[4]), std::move(c.statements[5])};
  std::unique_ptr<SqlitePreferenceStore> store(
      new SqlitePreferenceStore(std::move(file), std::move(c.db), std::move(s)));
  store->damagedCopy = std::move(damagedCopy);
  return Result(std::move(store));
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, sqlite::Database db, Statements statements)
    : path(std::move(file)), db(std::move(db)), statements(std::move(statements)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::ReportFailure(const std::string& action, int code) const {
  Debug::LogError("Preference store: cannot " + action + " in " + path.string() + ": " + ErrorText(db.get(), code));
}

void SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, const std::string& action) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) ReportFailure(action, rc);
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue, bool* found) {
  sqlite3_stmt* s = statements.get.get();
  StatementUse use(s);
  if (found) *found = false;
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    if (auto value = ReadValue(s, 0)) {
      if (found) *found = true;
      return *value;
    }
    Debug::LogWarning("Preference store: " + Quoted(key) + " in " + path.string() +
                      " is not a 32-bit integer; reading the default");
  } else if (rc != SQLITE_DONE) {
    ReportFailure("read " + Quoted(key), rc);
  }
  return defaultValue;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* s = statements.set.get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, value);
  if (rc != SQLITE_OK) return ReportFailure("write " + Quoted(key), rc);
  RunWrite(s, "write " + Quoted(key));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
  sqlite3_stmt* s = statements.has.get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReportFailure("look up " + Quoted(key), rc);
  return false;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = statements.deleteKey.get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc != SQLITE_OK) return ReportFailure("delete " + Quoted(key), rc);
  RunWrite(s, "delete " + Quoted(key));
}

void SqlitePreferenceStore::DeleteAll() {
  sqlite3_stmt* s = statements.deleteAll.get();
  StatementUse use(s);
  RunWrite(s, "erase all keys");
}

std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() {
  sqlite3_stmt* s = statements.list.get();
  StatementUse use(s);
  std::vector<PreferenceEntry> out;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key = ColumnText(s, 0);
    if (auto value = ReadValue(s, 1)) {
      out.push_back({std::move(key), *value});
    } else {
      Debug::LogWarning("Preference store: " + Quoted(key) + " in " + path.string() +
                        " is not a 32-bit integer; leaving it out");
    }
  }
  if (rc != SQLITE_DONE) ReportFailure("list the keys", rc);
  return out;
}

}  // namespace engine
