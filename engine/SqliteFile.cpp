/*
 * Wraps the SQLite calls a file-backed store needs: creating and opening the file, checking that
 * it is sound and writable, reading its schema, and setting a damaged file aside. Failures come
 * back as an OpenFailure whose first value tells damage from other trouble such as a lock or a
 * read-only file. CreatePrivately has to run before OpenDatabase to have an effect, since opening
 * creates a missing file by itself.
 */
#include "engine/SqliteFile.hpp"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "engine/FileSystemServices.hpp"
#include "engine/Log.hpp"

namespace engine::sqlite {

namespace fs = std::filesystem;

// The v2 close waits for statements still unfinalized, so a connection may be released before its
// statements.
void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

// Extended codes keep the primary code in their low byte: 267 (a corrupt virtual table) & 0xff is
// 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The detail describes the connection's latest call, so ask for it before using the connection
// again.
std::string ErrorText(sqlite3* db, int code) {
  std::string text = sqlite3_errstr(code);
  if (db) {
    std::string detail = sqlite3_errmsg(db);
    if (!detail.empty() && detail != text) text += ": " + detail;
  }
  return text;
}

// Leaves a reused statement ready to run again and drops the pointers BindText stored in it.
StatementUse::~StatementUse() {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

// SQLITE_STATIC makes no copy: the text must stay alive and unchanged until the binding is cleared
// or replaced.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, so the empty text needs a real (empty) string.
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The text is fetched before its byte count, because the fetch may convert the value to UTF-8 and
// change its length. SQL NULL gives an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::optional<OpenFailure> Exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return std::nullopt;
  return OpenFailure{IsDamage(rc), ErrorText(db, rc)};
}

// Returns the first column of the first row; no row at all gives an empty string, just as NULL
// does.
std::variant<std::string, OpenFailure> QueryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  // Owns the statement before the first return, so each path finalizes it, and only after
  // ErrorText has read the message.
  Statement statement(raw);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), ErrorText(db, rc)};
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) return ColumnText(raw, 0);
  if (rc == SQLITE_DONE) return std::string();
  return OpenFailure{IsDamage(rc), ErrorText(db, rc)};
}

int OpenDatabase(const fs::path& file, sqlite3** db) {
  return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
}

std::optional<OpenFailure> CheckIntegrity(sqlite3* db) {
  auto failed = [&](int code) {
    // A plain SQLITE_ERROR counts as damage here, unlike in IsDamage; a busy database or an I/O
    // error still does not.
    return OpenFailure{IsDamage(code) || (code & 0xff) == SQLITE_ERROR, ErrorText(db, code)};
  };
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_step(raw);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) return failed(rc);
  // A sound database yields the single row "ok"; otherwise the first problem found serves as the
  // reason.
  std::string result = ColumnText(raw, 0);
  if (result != "ok") return OpenFailure{true, "integrity check: " + result};
  return std::nullopt;
}

// Gives one "type name: sql" line per object, sorted so that two schemas can be compared.
// Automatic indexes have NULL sql, so their lines end after the colon.
std::variant<std::vector<std::string>, OpenFailure> SchemaObjects(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name", -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), ErrorText(db, rc)};
  std::vector<std::string> objects;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::string line;
    for (int column = 0; column < 3; ++column) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
      line += (column == 0 ? "" : column == 1 ? " " : ": ") + std::string(text ? text : "");
    }
    objects.push_back(line);
  }
  // The loop also stops on errors; only SQLITE_DONE means the list is complete.
  if (rc != SQLITE_DONE) return OpenFailure{IsDamage(rc), ErrorText(db, rc)};
  return objects;
}

std::optional<OpenFailure> CheckWritable(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) return OpenFailure{false, "the file is read-only"};
  // Takes the write lock without changing anything, so another connection's open write transaction
  // shows up here as a failure that is not damage.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return OpenFailure{IsDamage(rc), "cannot write: " + ErrorText(db, rc)};
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return std::nullopt;
}

std::optional<OpenFailure> CreatePrivately(const fs::path& file) {
  std::error_code missing;
  // Looks at the link itself, where a plain status call would report on its target.
  auto status = fs::symlink_status(file, missing);
  // A link, a FIFO or a folder in the store's place is never opened, let alone moved aside.
  if (fs::is_symlink(status)) return OpenFailure{false, "it is a symbolic link, not a regular file"};
  if (fs::exists(status) && !fs::is_regular_file(status)) return OpenFailure{false, "not a regular file"};
  if (fs::exists(status)) return std::nullopt;
  auto created = FileSystemServices::Current().CreatePrivateFile(file);
  if (!created) return OpenFailure{false, created.error()};
  return std::nullopt;
}

namespace {
std::string UtcTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Appends to the whole name and keeps the extension, as SQLite does: "a.db" becomes "a.db-wal".
fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.native() + suffix); }
}  // namespace

std::variant<fs::path, std::string> MoveAside(const fs::path& file) {
  std::string base = ".damaged-" + UtcTimestamp();
  fs::path target = WithSuffix(file, base);
  std::error_code ec;
  // A name is also taken if a "-wal" file lies beside it, since SQLite would pair that log with
  // the moved database. Later tries end in -2, -3 and so on.
  for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
    target = WithSuffix(file, base + "-" + std::to_string(n));
  fs::rename(file, target, ec);
  if (ec) return "cannot rename it to " + target.string() + ": " + ec.message();
  // SQLite finds these by the database's name, so they take the new one too: they may hold data
  // the main file lacks, and must not be applied to a fresh database.
  for (const char* companion : {"-wal", "-journal"}) {
    fs::path from = WithSuffix(file, companion);
    if (fs::exists(from, ec)) fs::rename(from, WithSuffix(target, companion), ec);
  }
  // The shared-memory file only indexes the log and can be rebuilt from it, so it is not kept.
  fs::remove(WithSuffix(file, "-shm"), ec);
  return target;
}

void LogMovedAside(std::string_view store, const fs::path& file, const std::string& reason, const fs::path& target,
                   std::string_view fresh) {
  Debug::LogError(std::string(store) + ": " + file.string() + " is damaged (" + reason + "); moved it to " +
                  target.string() + " and starting " + std::string(fresh));
}

}  // namespace engine::sqlite
