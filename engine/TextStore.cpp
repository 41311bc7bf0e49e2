#include "engine/TextStore.hpp"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

// ---- SqliteTextStore ----

namespace {

namespace fs = std::filesystem;

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

enum StatementIndex { kGet, kSet, kHas, kDeleteKey, kDeleteAll, kList, kStatementCount };
constexpr std::array<const char*, kStatementCount> kStatements = {
    "SELECT value FROM texts WHERE key = ?1",
    "INSERT INTO texts(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT 1 FROM texts WHERE key = ?1",
    "DELETE FROM texts WHERE key = ?1",
    "DELETE FROM texts",
    "SELECT key, value FROM texts ORDER BY key",
};

struct OpenFailure {
  bool damaged = false;
  std::string reason;
};

bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int code) {
  std::string text = sqlite3_errstr(code);
  if (db) {
    std::string detail = sqlite3_errmsg(db);
    if (!detail.empty() && detail != text) text += ": " + detail;
  }
  return text;
}

class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : statement(s) {}
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::optional<OpenFailure> Exec(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), ErrorText(db, rc)};
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
    if (firstColumn && firstColumn->empty()) *firstColumn = ColumnText(raw, 0);
  if (rc != SQLITE_DONE) return OpenFailure{IsDamage(rc), ErrorText(db, rc)};
  return std::nullopt;
}

}  // namespace

struct SqliteTextStore::Connection {
  Database db;
  std::array<Statement, kStatementCount> statements;
};

namespace {

using Connection = SqliteTextStore::Connection;

// Nothing is written before the file has proven to be ours, so a damaged one is moved aside untouched.
std::optional<OpenFailure> Connect(const fs::path& file, Connection& c) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  c.db.reset(raw);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), ErrorText(raw, rc)};
  sqlite3_extended_result_codes(raw, 1);
  if (auto f = Exec(raw, "PRAGMA busy_timeout = 5000")) return f;
  std::string check;
  if (auto f = Exec(raw, "PRAGMA quick_check", &check)) return f;
  if (check != "ok") return OpenFailure{true, "integrity check: " + check};
  if (auto f = Exec(raw, kSchema)) return f;
  for (size_t i = 0; i < kStatements.size(); ++i) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v3(raw, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    c.statements[i].reset(s);
    if (rc != SQLITE_OK) return OpenFailure{true, "not a text store: " + ErrorText(raw, rc)};
  }
  std::string mode;
  if (auto f = Exec(raw, "PRAGMA journal_mode = WAL", &mode)) return f;
  if (mode != "wal")
    Debug::LogWarning("Text store: " + file.string() + " cannot use WAL mode (journal mode is " + mode +
                      "); writes stay durable but slower");
  return Exec(raw, "PRAGMA synchronous = FULL");
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.native() + suffix); }

std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string base = std::string(".damaged-") + stamp;
  fs::path target = WithSuffix(file, base);
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
    target = WithSuffix(file, base + "-" + std::to_string(n));
  fs::rename(file, target, ec);
  if (ec) {
    error = "cannot rename it to " + target.string() + ": " + ec.message();
    return std::nullopt;
  }
  for (const char* companion : {"-wal", "-journal"}) {
    fs::path from = WithSuffix(file, companion);
    if (fs::exists(from, ec)) fs::rename(from, WithSuffix(target, companion), ec);
  }
  fs::remove(WithSuffix(file, "-shm"), ec);
  return target;
}

}  // namespace

Expected<std::unique_ptr<SqliteTextStore>> SqliteTextStore::Open(std::filesystem::path file) {
  using Result = Expected<std::unique_ptr<SqliteTextStore>>;
  auto c = std::make_unique<Connection>();
  std::optional<fs::path> damagedCopy;
  if (auto failure = Connect(file, *c)) {
    c = std::make_unique<Connection>();  // closes the failed connection
    if (!failure->damaged) return Result::Error("Text store: cannot open " + file.string() + ": " + failure->reason);
    std::string error;
    damagedCopy = MoveAside(file, error);
    if (!damagedCopy)
      return Result::Error("Text store: " + file.string() + " is damaged (" + failure->reason + ") and " + error);
    Debug::LogError("Text store: " + file.string() + " is damaged (" + failure->reason + "); moved it to " +
                    damagedCopy->string() + " and starting empty");
    if (auto again = Connect(file, *c))
      return Result::Error("Text store: cannot create " + file.string() + ": " + again->reason);
  }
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

namespace {
std::unique_ptr<TextStore>& Installed() {
  static std::unique_ptr<TextStore> store;
  return store;
}
}  // namespace

std::string DefaultValues::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void DefaultValues::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool DefaultValues::HasKey(std::string_view key) { return Store().HasKey(key); }
void DefaultValues::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DefaultValues::DeleteAll() { Store().DeleteAll(); }

void DefaultValues::Use(std::unique_ptr<TextStore> store) { Installed() = std::move(store); }

TextStore& DefaultValues::Store() {
  auto& store = Installed();
  if (!store) store = std::make_unique<MemoryTextStore>();
  return *store;
}

bool DefaultValues::OpenInDirectory(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!ec) {
    auto opened = SqliteTextStore::Open(dataDir / kFileName);
    if (opened) {
      Use(std::move(opened.value()));
      return true;
    }
    Debug::LogError(opened.error() + "; default values are kept in memory only");
  } else {
    Debug::LogError("Text store: cannot create the data folder " + dataDir.string() + ": " + ec.message() +
                    "; default values are kept in memory only");
  }
  Use(std::make_unique<MemoryTextStore>());
  return false;
}

}  // namespace engine
