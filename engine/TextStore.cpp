#include "engine/TextStore.hpp"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/Log.hpp"
#include "engine/SqliteFile.hpp"

namespace engine {

// ---- SqliteTextStore ----

namespace {

namespace fs = std::filesystem;

using namespace sqlite;

// The one table of a store, exactly as SQLite keeps its text; anything else makes the file not ours.
constexpr const char* kTable = "CREATE TABLE texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
// "OLtx" in the header's application id; the user version counts our schema's revisions.
constexpr int kApplicationId = 0x4F4C7478;
constexpr int kSchemaVersion = 1;

enum StatementIndex { kGet, kSet, kHas, kDeleteKey, kDeleteAll, kList, kStatementCount };
constexpr std::array<const char*, kStatementCount> kStatements = {
    "SELECT value FROM texts WHERE key = ?1",
    "INSERT INTO texts(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT 1 FROM texts WHERE key = ?1",
    "DELETE FROM texts WHERE key = ?1",
    "DELETE FROM texts",
    "SELECT key, value FROM texts ORDER BY key",
};

}  // namespace

struct SqliteTextStore::Connection {
  Database db;
  std::array<Statement, kStatementCount> statements;
};

namespace {

using Connection = SqliteTextStore::Connection;

std::variant<long long, OpenFailure> PragmaNumber(sqlite3* db, const char* sql) {
  auto text = QueryText(db, sql);
  if (auto* f = std::get_if<OpenFailure>(&text)) return *f;
  return std::atoll(std::get<std::string>(text).c_str());
}

// A new file gets our table and marks; a file of ours from before the marks gets them; anything
// else (another program's database) is not ours, and is moved aside unwritten.
std::optional<OpenFailure> CheckSchema(sqlite3* db) {
  auto objects = SchemaObjects(db);
  if (auto* f = std::get_if<OpenFailure>(&objects)) return *f;
  auto appId = PragmaNumber(db, "PRAGMA application_id");
  if (auto* f = std::get_if<OpenFailure>(&appId)) return *f;
  auto version = PragmaNumber(db, "PRAGMA user_version");
  if (auto* f = std::get_if<OpenFailure>(&version)) return *f;
  const auto& found = std::get<std::vector<std::string>>(objects);
  const long long id = std::get<long long>(appId), revision = std::get<long long>(version);
  const std::string marks = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (found.empty() && id == 0 && revision == 0)
    return Exec(db, ("BEGIN IMMEDIATE; " + std::string(kTable) + "; " + marks + "; COMMIT").c_str());
  if (found.size() != 1 || found[0] != std::string("table texts: ") + kTable) {
    std::string what = found.empty() ? "no table" : found.front();
    if (found.size() > 1) what += " and " + std::to_string(found.size() - 1) + " more schema objects";
    return OpenFailure{true, "not a text store: its schema is " + what};
  }
  if (id == 0 && revision == 0) return Exec(db, marks.c_str());
  if (id != kApplicationId || revision != kSchemaVersion)
    return OpenFailure{true, "not a text store of this game: application id " + std::to_string(id) +
                                 ", schema version " + std::to_string(revision)};
  return std::nullopt;
}

// Nothing is written before the file has proven to be ours, so a damaged one is moved aside untouched.
std::variant<std::unique_ptr<Connection>, OpenFailure> Connect(const fs::path& file) {
  if (auto f = CreatePrivately(file)) return *f;
  sqlite3* raw = nullptr;
  int rc = OpenDatabase(file, &raw);
  auto c = std::make_unique<Connection>();
  c->db.reset(raw);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), ErrorText(raw, rc)};
  sqlite3_extended_result_codes(raw, 1);
  if (auto f = Exec(raw, "PRAGMA busy_timeout = 5000")) return *f;
  if (auto f = CheckIntegrity(raw)) return *f;
  // Found here, at start, rather than when the first value is lost.
  if (auto f = CheckWritable(raw)) return *f;
  if (auto f = CheckSchema(raw)) return *f;
  for (size_t i = 0; i < kStatements.size(); ++i) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v3(raw, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    c->statements[i].reset(s);
    if (rc != SQLITE_OK) return OpenFailure{true, "not a text store: " + ErrorText(raw, rc)};
  }
  auto mode = QueryText(raw, "PRAGMA journal_mode = WAL");
  if (auto* f = std::get_if<OpenFailure>(&mode)) return *f;
  if (std::get<std::string>(mode) != "wal")
    Debug::LogWarning("Text store: " + file.string() + " cannot use WAL mode (journal mode is " +
                      std::get<std::string>(mode) + "); writes stay durable but slower");
  if (auto f = Exec(raw, "PRAGMA synchronous = FULL")) return *f;
  return c;
}

}  // namespace

Expected<std::unique_ptr<SqliteTextStore>> SqliteTextStore::Open(std::filesystem::path file) {
  using Result = Expected<std::unique_ptr<SqliteTextStore>>;
  std::optional<fs::path> damagedCopy;
  auto attempt = OpenOrRecover<std::unique_ptr<Connection>>(file, "Text store", "empty", Connect, damagedCopy);
  if (auto* error = std::get_if<std::string>(&attempt)) return Result::Error(*error);
  auto c = std::move(std::get<std::unique_ptr<Connection>>(attempt));
  std::unique_ptr<SqliteTextStore> store(new SqliteTextStore(std::move(file), std::move(c)));
  store->damagedCopy = std::move(damagedCopy);
  return Result(std::move(store));
}

SqliteTextStore::SqliteTextStore(std::filesystem::path file, std::unique_ptr<Connection> c)
    : path(std::move(file)), connection(std::move(c)) {}

SqliteTextStore::~SqliteTextStore() {
  // Statements before the database they belong to.
  for (auto& s : connection->statements) s.reset();
}

void SqliteTextStore::ReportFailure(const std::string& action, int code) const {
  Debug::LogError("Text store: cannot " + action + " in " + path.string() + ": " +
                  ErrorText(connection->db.get(), code));
}

void SqliteTextStore::RunWrite(sqlite3_stmt* statement, const std::string& action) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) ReportFailure(action, rc);
}

std::string SqliteTextStore::GetString(std::string_view key, std::string_view defaultValue, bool* found) {
  sqlite3_stmt* s = connection->statements[kGet].get();
  StatementUse use(s);
  if (found) *found = false;
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    if (found) *found = true;
    return ColumnText(s, 0);
  }
  if (rc != SQLITE_DONE) ReportFailure("read " + Quoted(key), rc);
  return std::string(defaultValue);
}

void SqliteTextStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = connection->statements[kSet].get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = BindText(s, 2, value);
  if (rc != SQLITE_OK) return ReportFailure("write " + Quoted(key), rc);
  RunWrite(s, "write " + Quoted(key));
}

void SqliteTextStore::SetStrings(const std::vector<TextEntry>& entries) {
  sqlite3* db = connection->db.get();
  if (auto f = Exec(db, "BEGIN IMMEDIATE"))
    return Debug::LogError("Text store: cannot write in " + path.string() + ": " + f->reason);
  sqlite3_stmt* s = connection->statements[kSet].get();
  for (const auto& e : entries) {
    StatementUse use(s);
    int rc = BindText(s, 1, e.key);
    if (rc == SQLITE_OK) rc = BindText(s, 2, e.value);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      ReportFailure("write " + Quoted(e.key), rc);
      Exec(db, "ROLLBACK");
      return;
    }
  }
  if (auto f = Exec(db, "COMMIT")) {
    Debug::LogError("Text store: cannot write in " + path.string() + ": " + f->reason);
    Exec(db, "ROLLBACK");
  }
}

bool SqliteTextStore::HasKey(std::string_view key) {
  sqlite3_stmt* s = connection->statements[kHas].get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReportFailure("look up " + Quoted(key), rc);
  return false;
}

void SqliteTextStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = connection->statements[kDeleteKey].get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc != SQLITE_OK) return ReportFailure("delete " + Quoted(key), rc);
  RunWrite(s, "delete " + Quoted(key));
}

void SqliteTextStore::DeleteAll() {
  sqlite3_stmt* s = connection->statements[kDeleteAll].get();
  StatementUse use(s);
  RunWrite(s, "erase all keys");
}

std::vector<TextEntry> SqliteTextStore::Entries() {
  sqlite3_stmt* s = connection->statements[kList].get();
  StatementUse use(s);
  std::vector<TextEntry> out;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.push_back({ColumnText(s, 0), ColumnText(s, 1)});
  if (rc != SQLITE_DONE) ReportFailure("list the keys", rc);
  return out;
}

// ---- DefaultValues ----

Expected<bool> DefaultValues::OpenInDirectory(const std::filesystem::path& dataDir) {
  std::string error;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!ec) {
    auto opened = SqliteTextStore::Open(dataDir / kFileName);
    if (opened) {
      Use(std::move(opened.value()));
      return true;
    }
    error = opened.error();
  } else {
    error = "Text store: cannot create the data folder " + dataDir.string() + ": " + ec.message();
  }
  Debug::LogError(error + "; default values are kept in memory only");
  Use(std::make_unique<MemoryTextStore>());
  return Expected<bool>::Error(error);
}

}  // namespace engine
