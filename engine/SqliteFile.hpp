#pragma once
// What the SQLite stores (the preferences, the default texts) share: handles that close themselves,
// error texts, a statement's use, and an open that moves a damaged file aside and starts anew.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct DatabaseCloser {
  void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct OpenFailure {
  bool damaged = false;  // the file is not a usable database of ours, as opposed to unreachable
  std::string reason;
};

bool IsDamage(int code);
std::string ErrorText(sqlite3* db, int code);

// Resets a statement and drops its bindings however the use ends, so bound keys never dangle.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : statement(s) {}
  ~StatementUse();
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement;
};

// Binds parameter `index` to `text` without a copy; the text must outlive the statement's use.
int BindText(sqlite3_stmt* statement, int index, std::string_view text);
std::string ColumnText(sqlite3_stmt* statement, int column);
std::string Quoted(std::string_view key);

// Runs statements that answer nothing (several, separated by semicolons).
std::optional<OpenFailure> Exec(sqlite3* db, const char* sql);
// Runs one statement and hands back the first column of its first row ("" when it has none).
std::variant<std::string, OpenFailure> QueryText(sqlite3* db, const char* sql);
// Opens for reading and writing, creating a missing file, never through a symbolic link.
int OpenDatabase(const std::filesystem::path& file, sqlite3** db);
// The first read of a file: its header, schema and pages. A schema SQLite cannot read ("unsupported
// file format", "malformed database schema") is damage as much as a bad page is.
std::optional<OpenFailure> CheckIntegrity(sqlite3* db);
// Every schema object in the file, as "type name: sql" lines, in order.
std::variant<std::vector<std::string>, OpenFailure> SchemaObjects(sqlite3* db);
// Finds at once, not write by write, a store that cannot take a write: a read-only file or folder,
// or a lock held elsewhere. Takes the write lock and lets it go without changing anything.
std::optional<OpenFailure> CheckWritable(sqlite3* db);
// Creates a missing file for its owner only: SQLite gives its log files the database file's mode,
// so all of them stay private.
std::optional<OpenFailure> CreatePrivately(const std::filesystem::path& file);
// Moves a damaged file (and its log, under the matching name) to "<file>.damaged-<UTC timestamp>"
// for inspection and drops the shared-memory index, which SQLite rebuilds. The new path, or why not.
std::variant<std::filesystem::path, std::string> MoveAside(const std::filesystem::path& file);

// Logs the move of a damaged file; kept out of the template below so that it needs no logging header.
void LogMovedAside(std::string_view store, const std::filesystem::path& file, const std::string& reason,
                   const std::filesystem::path& target, std::string_view fresh);

// Opens `file` through `connect`. A damaged file is moved aside with a logged error and a new one
// opened in its place; `movedAside` tells where it went. `store` names the store in the messages
// ("Preference store"), `fresh` what the new file starts with ("from defaults").
template <class Connection>
std::variant<Connection, std::string> OpenOrRecover(
    const std::filesystem::path& file, std::string_view store, std::string_view fresh,
    const std::function<std::variant<Connection, OpenFailure>(const std::filesystem::path&)>& connect,
    std::optional<std::filesystem::path>& movedAside) {
  const std::string name(store);
  auto attempt = connect(file);
  if (auto* failed = std::get_if<OpenFailure>(&attempt)) {
    OpenFailure failure = *failed;  // the failed connection is already closed
    if (!failure.damaged) return name + ": cannot open " + file.string() + ": " + failure.reason;
    auto moved = MoveAside(file);
    if (auto* error = std::get_if<std::string>(&moved))
      return name + ": " + file.string() + " is damaged (" + failure.reason + ") and " + *error;
    movedAside = std::get<std::filesystem::path>(moved);
    LogMovedAside(store, file, failure.reason, *movedAside, fresh);
    attempt = connect(file);
    if (auto* again = std::get_if<OpenFailure>(&attempt))
      return name + ": cannot create " + file.string() + ": " + again->reason;
  }
  return std::move(std::get<Connection>(attempt));
}

}  // namespace engine::sqlite
