/*
 * Keeps values of one type under string keys in an SQLite file and turns database errors into log
 * lines and absent results. Open runs Connect through OpenOrRecover, which may run it a second
 * time on a fresh file after moving a damaged one aside. Connect proves and prepares the file,
 * then hands over a Connection that owns the database and its prepared statements. The key
 * operations pick a statement by StatementIndex, bind, step, and let StatementUse reset it for the
 * next call. Stored supplies what differs between integers and texts, so the shared code never
 * looks at the value type.
 */
#include "engine/SqliteKeyValueStore.hpp"

#include <sqlite3.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <utility>
#include <variant>

#include "engine/Log.hpp"
#include "engine/SqliteFile.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;
using namespace sqlite;

// What differs between the two kinds of store: names in messages, the table, the marks, the value.
template <class Value>
struct Stored;

// Integers in the table prefs. Read refuses what does not fit an int, because SQLite itself would
// accept it in the column.
template <>
struct Stored<int> {
  static constexpr const char* kStore = "Preference store";
  static constexpr const char* kKind = "preference database";
  static constexpr const char* kFresh = "from defaults";
  static constexpr const char* kTable = "prefs";
  // Exactly as SQLite keeps its text.
  static constexpr const char* kCreate =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
  // Written into the file header by CheckSchema and compared at each later open. Changing it makes
  // marked files count as not ours. Messages show it in decimal, here 1330409574.
  static constexpr int kApplicationId = 0x4F4C7066;  // "OLpf"
  static constexpr const char* kWrongType = "is not a 32-bit integer";

  static int Bind(sqlite3_stmt* s, int index, int value) { return sqlite3_bind_int(s, index, value); }
  static std::optional<int> Read(sqlite3_stmt* s, int column) {
    // An INTEGER column still keeps text that does not look like a number, so the type is checked
    // per value. It is asked before the value is fetched, since fetching may convert it.
    if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 v = sqlite3_column_int64(s, column);
    // SQLite integers have 64 bits. A stored 3000000000 is above INT_MAX (2147483647) and reads as
    // nullopt instead of being cut to another number.
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
};

// Texts in the table texts, with the same members as the integer version, so that the templates
// below work with either.
template <>
struct Stored<std::string> {
  static constexpr const char* kStore = "Text store";
  static constexpr const char* kKind = "text store";
  static constexpr const char* kFresh = "empty";
  static constexpr const char* kTable = "texts";
  static constexpr const char* kCreate =
      "CREATE TABLE texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
  static constexpr int kApplicationId = 0x4F4C7478;  // "OLtx"
  static constexpr const char* kWrongType = "is not text";

  // The text is bound without a copy, so the caller's string must stay alive and unchanged until
  // its StatementUse ends.
  static int Bind(sqlite3_stmt* s, int index, const std::string& value) { return BindText(s, index, value); }
  static std::optional<std::string> Read(sqlite3_stmt* s, int column) {
    // A TEXT column turns numbers into text when they are stored, but a blob stays a blob and is
    // refused here.
    if (sqlite3_column_type(s, column) != SQLITE_TEXT) return std::nullopt;
    return ColumnText(s, column);
  }
};

// The user version counts our schema's revisions.
constexpr int kSchemaVersion = 1;

// Positions in Connection::statements. The order must match the list in StatementTexts, and
// kStatementCount must stay last because it sizes both arrays.
enum StatementIndex { kGet, kSet, kHas, kDeleteKey, kDeleteAll, kList, kStatementCount };

// A table name cannot be a bound parameter, so it is joined into the text; it comes from kTable,
// while keys and values go through ?1 and ?2. The upsert in the second text overwrites the value
// of an existing key, so a key has at most one row.
std::array<std::string, kStatementCount> StatementTexts(const std::string& table) {
  return {
      "SELECT value FROM " + table + " WHERE key = ?1",
      "INSERT INTO " + table + "(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      "SELECT 1 FROM " + table + " WHERE key = ?1",
      "DELETE FROM " + table + " WHERE key = ?1",
      "DELETE FROM " + table,
      "SELECT key, value FROM " + table + " ORDER BY key",
  };
}

std::variant<long long, OpenFailure> PragmaNumber(sqlite3* db, const char* sql) {
  auto text = QueryText(db, sql);
  if (auto* f = std::get_if<OpenFailure>(&text)) return *f;
  return std::atoll(std::get<std::string>(text).c_str());
}

// A new file gets our table and marks; an old file of ours (the same table, no marks yet) gets the
// marks; anything else (another shape, a trigger, a view, more tables, other marks) is not ours.
template <class Value>
std::optional<OpenFailure> CheckSchema(sqlite3* db) {
  using S = Stored<Value>;
  auto objects = SchemaObjects(db);
  if (auto* f = std::get_if<OpenFailure>(&objects)) return *f;
  auto appId = PragmaNumber(db, "PRAGMA application_id");
  if (auto* f = std::get_if<OpenFailure>(&appId)) return *f;
  auto version = PragmaNumber(db, "PRAGMA user_version");
  if (auto* f = std::get_if<OpenFailure>(&version)) return *f;
  const auto& found = std::get<std::vector<std::string>>(objects);
  const long long id = std::get<long long>(appId), revision = std::get<long long>(version);
  // Compared as a whole with the one line SchemaObjects should give, for instance "table prefs:
  // CREATE TABLE prefs(...) WITHOUT ROWID". Even a change of spacing in kCreate would make
  // existing files fail the comparison.
  const std::string ours = std::string("table ") + S::kTable + ": " + S::kCreate;
  const std::string marks = "PRAGMA application_id = " + std::to_string(S::kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
  // The table and both marks are made in one transaction, so an interruption leaves either an
  // empty file, which is set up at the next open, or a complete one.
  if (found.empty() && id == 0 && revision == 0)
    return Exec(db, ("BEGIN IMMEDIATE; " + std::string(S::kCreate) + "; " + marks + "; COMMIT").c_str());
  // Reached also by an empty file that already carries marks, which is reported as "no table".
  // With three objects the message names the first and adds "and 2 more schema objects".
  if (found.size() != 1 || found[0] != ours) {
    std::string what = found.empty() ? "no table" : found.front();
    if (found.size() > 1) what += " and " + std::to_string(found.size() - 1) + " more schema objects";
    return OpenFailure{true, std::string("not a ") + S::kKind + ": its schema is " + what};
  }
  if (id == 0 && revision == 0) return Exec(db, marks.c_str());
  // Failing here counts as damage, so OpenOrRecover moves the file aside. Raising kSchemaVersion
  // therefore needs a migration step before this test, or existing files of version 1 would be
  // replaced by empty ones.
  if (id != S::kApplicationId || revision != kSchemaVersion)
    return OpenFailure{true, std::string("not a ") + S::kKind + " of this game: application id " + std::to_string(id) +
                                 ", schema version " + std::to_string(revision)};
  return std::nullopt;
}

}  // namespace

// Defined here rather than in the header, so users of the store need no SQLite header. Members are
// destroyed in reverse order, which finalizes the statements before the database closes; SQLite
// does not fully close a connection that still has statements.
template <class Value>
struct SqliteKeyValueStore<Value>::Connection {
  Database db;  // destroyed after the statements below
  std::array<Statement, kStatementCount> statements;
};

namespace {

// Takes one attempt at opening the file. On an early return the unique_ptr closes whatever was
// opened, which must happen before OpenOrRecover moves the file or connects again.
template <class Value>
std::variant<std::unique_ptr<typename SqliteKeyValueStore<Value>::Connection>, OpenFailure> Connect(
    const fs::path& file) {
  using S = Stored<Value>;
  if (auto f = CreatePrivately(file)) return *f;
  sqlite3* raw = nullptr;
  int rc = OpenDatabase(file, &raw);
  auto c = std::make_unique<typename SqliteKeyValueStore<Value>::Connection>();
  // Ownership is taken before rc is tested, because SQLite usually hands back a handle even when
  // opening fails, and that handle must be closed too.
  c->db.reset(raw);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), ErrorText(raw, rc)};
  sqlite3* db = raw;
  // From here on codes may carry detail above the low byte, for example 1034 (10 + 4 * 256) for a
  // failed sync. SQLITE_OK, SQLITE_ROW and SQLITE_DONE stay as they are, so comparisons with them
  // still hold.
  sqlite3_extended_result_codes(db, 1);

  // Another process (a second copy of the game, a tool) may hold the file briefly.
  if (auto f = Exec(db, "PRAGMA busy_timeout = 5000")) return *f;
  // Nothing is written before the file has proven to be ours, so a damaged one is moved aside untouched.
  // The first read of the header is here: a file that is not SQLite fails at once.
  if (auto f = CheckIntegrity(db)) return *f;
  // Comes before CheckSchema, which may already have to write the table or the marks.
  if (auto f = CheckWritable(db)) return *f;
  if (auto f = CheckSchema<Value>(db)) return *f;
  const auto texts = StatementTexts(S::kTable);
  for (size_t i = 0; i < texts.size(); ++i) {
    sqlite3_stmt* s = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long and reused many
    // times. Preparing needs the table, so it follows CheckSchema.
    rc = sqlite3_prepare_v3(db, texts[i].c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    c->statements[i].reset(s);
    // The schema is ours, so this does not happen short of a broken file.
    if (rc != SQLITE_OK) return OpenFailure{true, std::string("not a ") + S::kKind + ": " + ErrorText(db, rc)};
  }

  // SQLite answers with the mode now in force instead of an error when it cannot switch, so the
  // answer itself has to be compared. The switch cannot be made inside a transaction; CheckSchema
  // has ended its own by now.
  auto mode = QueryText(db, "PRAGMA journal_mode = WAL");
  if (auto* f = std::get_if<OpenFailure>(&mode)) return *f;
  if (std::get<std::string>(mode) != "wal") {
    Debug::LogWarning(std::string(S::kStore) + ": " + file.string() + " cannot use WAL mode (journal mode is " +
                      std::get<std::string>(mode) + "); writes stay durable but slower");
  }
  // FULL syncs the log on every commit: a write survives a crash of the process and of the machine.
  if (auto f = Exec(db, "PRAGMA synchronous = FULL")) return *f;
  return c;
}

}  // namespace

template <class Value>
Expected<SqliteKeyValueStore<Value>> SqliteKeyValueStore<Value>::Open(std::filesystem::path file) {
  using Result = Expected<SqliteKeyValueStore>;
  using S = Stored<Value>;
  std::optional<fs::path> damagedCopy;
  // Both connection attempts happen inside this call. damagedCopy is filled only if a file was
  // moved, and is handed to the store afterwards because the constructor does not take it.
  auto attempt = OpenOrRecover<std::unique_ptr<Connection>>(file, S::kStore, S::kFresh, Connect<Value>, damagedCopy);
  if (auto* error = std::get_if<std::string>(&attempt)) return Result::Error(*error);
  SqliteKeyValueStore store(std::move(file), std::move(std::get<std::unique_ptr<Connection>>(attempt)));
  store.damagedCopy = std::move(damagedCopy);
  return Result(std::move(store));
}

template <class Value>
SqliteKeyValueStore<Value>::SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> c)
    : path(std::move(file)), connection(std::move(c)) {}

// The special members are defaulted here, where Connection is complete, since unique_ptr needs the
// full type to delete it. A moved-from store has no connection; using its keys would dereference
// null, so only destroy it or assign to it.
template <class Value>
SqliteKeyValueStore<Value>::SqliteKeyValueStore(SqliteKeyValueStore&&) noexcept = default;
template <class Value>
SqliteKeyValueStore<Value>& SqliteKeyValueStore<Value>::operator=(SqliteKeyValueStore&&) noexcept = default;
template <class Value>
SqliteKeyValueStore<Value>::~SqliteKeyValueStore() = default;

// Must run before any further call on the connection, because SQLite keeps only the message of the
// latest call.
template <class Value>
void SqliteKeyValueStore<Value>::ReportFailure(const std::string& action, int code) const {
  Debug::LogError(std::string(Stored<Value>::kStore) + ": cannot " + action + " in " + path.string() + ": " +
                  ErrorText(connection->db.get(), code));
}

// Expects a fully bound statement whose StatementUse belongs to the caller. Outside a transaction
// the step also commits, so SQLITE_DONE means that the commit has succeeded. Failures are logged
// and not passed on to the caller.
template <class Value>
void SqliteKeyValueStore<Value>::RunWrite(sqlite3_stmt* statement, const std::string& action) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) ReportFailure(action, rc);
}

// An absent key, a value of the wrong type and a failed read all give nullopt; the last two are
// logged as well. The value is read before the StatementUse resets the row.
template <class Value>
std::optional<Value> SqliteKeyValueStore<Value>::Get(std::string_view key) {
  sqlite3_stmt* s = connection->statements[kGet].get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  // Each step runs only if the one before succeeded, so a failed bind skips the step and reaches
  // ReportFailure with its own code.
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    if (auto value = Stored<Value>::Read(s, 0)) return value;
    Debug::LogWarning(std::string(Stored<Value>::kStore) + ": " + Quoted(key) + " in " + path.string() + " " +
                      Stored<Value>::kWrongType + "; reading the default");
  } else if (rc != SQLITE_DONE) {
    ReportFailure("read " + Quoted(key), rc);
  }
  return std::nullopt;
}

// Key and value are bound without copying the text, and the StatementUse drops both bindings
// before the caller's strings can go away.
template <class Value>
void SqliteKeyValueStore<Value>::Set(std::string_view key, const Value& value) {
  sqlite3_stmt* s = connection->statements[kSet].get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = Stored<Value>::Bind(s, 2, value);
  if (rc != SQLITE_OK) return ReportFailure("write " + Quoted(key), rc);
  RunWrite(s, "write " + Quoted(key));
}

// Runs the same upsert for each entry inside one transaction, so there is one commit instead of
// one per entry. If a key occurs twice, the later entry wins. An empty list commits nothing.
template <class Value>
void SqliteKeyValueStore<Value>::SetAll(const std::vector<KeyValueEntry<Value>>& entries) {
  sqlite3* db = connection->db.get();
  const std::string store = Stored<Value>::kStore;
  // IMMEDIATE takes the write lock at once, so a lock held by another process shows here, after
  // the busy timeout, and not halfway through the entries.
  if (auto f = Exec(db, "BEGIN IMMEDIATE"))
    return Debug::LogError(store + ": cannot write in " + path.string() + ": " + f->reason);
  sqlite3_stmt* s = connection->statements[kSet].get();
  for (const auto& e : entries) {
    StatementUse use(s);
    int rc = BindText(s, 1, e.key);
    if (rc == SQLITE_OK) rc = Stored<Value>::Bind(s, 2, e.value);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      // Logged before the rollback, which would replace the connection's error message.
      ReportFailure("write " + Quoted(e.key), rc);
      Exec(db, "ROLLBACK");
      return;
    }
  }
  if (auto f = Exec(db, "COMMIT")) {
    Debug::LogError(store + ": cannot write in " + path.string() + ": " + f->reason);
    // A failed commit can leave the transaction open, and the next BEGIN would then fail. If
    // SQLite has already rolled back, this call fails harmlessly and its result is ignored.
    Exec(db, "ROLLBACK");
  }
}

// Tests the row, not its value: a key whose value has the wrong type is present here although Get
// returns nullopt. A failed lookup is logged and reads as absent.
template <class Value>
bool SqliteKeyValueStore<Value>::Has(std::string_view key) {
  sqlite3_stmt* s = connection->statements[kHas].get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReportFailure("look up " + Quoted(key), rc);
  return false;
}

// Deleting a key that is not there also ends in SQLITE_DONE and logs nothing.
template <class Value>
void SqliteKeyValueStore<Value>::Delete(std::string_view key) {
  sqlite3_stmt* s = connection->statements[kDeleteKey].get();
  StatementUse use(s);
  int rc = BindText(s, 1, key);
  if (rc != SQLITE_OK) return ReportFailure("delete " + Quoted(key), rc);
  RunWrite(s, "delete " + Quoted(key));
}

template <class Value>
void SqliteKeyValueStore<Value>::DeleteAll() {
  sqlite3_stmt* s = connection->statements[kDeleteAll].get();
  StatementUse use(s);
  RunWrite(s, "erase all keys");
}

// Walks the rows in the order of the statement, copying key and value before the next step
// invalidates them. If a step fails midway, the error is logged and the entries read so far are
// returned.
template <class Value>
std::vector<KeyValueEntry<Value>> SqliteKeyValueStore<Value>::Entries() {
  sqlite3_stmt* s = connection->statements[kList].get();
  StatementUse use(s);
  std::vector<KeyValueEntry<Value>> out;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key = ColumnText(s, 0);
    if (auto value = Stored<Value>::Read(s, 1)) {
      out.push_back({std::move(key), std::move(*value)});
    } else {
      Debug::LogWarning(std::string(Stored<Value>::kStore) + ": " + Quoted(key) + " in " + path.string() + " " +
                        Stored<Value>::kWrongType + "; leaving it out");
    }
  }
  if (rc != SQLITE_DONE) ReportFailure("list the keys", rc);
  return out;
}

// The member templates are defined in this file only, so both value types are instantiated here;
// the header declares them extern. A new value type needs its own Stored and a line here and
// there.
template class SqliteKeyValueStore<int>;
template class SqliteKeyValueStore<std::string>;

}  // namespace engine
