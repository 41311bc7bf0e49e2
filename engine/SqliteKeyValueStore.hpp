#pragma once
// One SQLite file of values under string keys, for either value type the game keeps (the integer
// preferences, the default texts): one open path (owner-only file, busy timeout, integrity, schema
// and marks, writability, WAL, full sync), one set of statements, one way of reporting failures.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Expected.hpp"
#include "engine/KeyValueEntry.hpp"

struct sqlite3_stmt;

namespace engine {

// Every write is its own fully synced transaction, so a value survives the process being killed
// right after the write returns. Main thread only.
template <class Value>
class SqliteKeyValueStore {
 public:
  // Creates the file when missing. A file that is not a readable database of ours is moved aside to
  // "<file>.damaged-<UTC timestamp>" with a logged error, and the store starts empty. Fails (with a
  // message naming the file) only when no usable database can be opened at all: an unreachable path,
  // a read-only file, a write lock held elsewhere.
  static Expected<SqliteKeyValueStore> Open(std::filesystem::path file);
  SqliteKeyValueStore(SqliteKeyValueStore&&) noexcept;
  SqliteKeyValueStore& operator=(SqliteKeyValueStore&&) noexcept;
  ~SqliteKeyValueStore();

  // A stored value of another type reads as absent, with a logged warning.
  std::optional<Value> Get(std::string_view key);
  void Set(std::string_view key, const Value& value);
  // Several values in one transaction: all of them are kept, or (with a logged error) none.
  void SetAll(const std::vector<KeyValueEntry<Value>>& entries);
  bool Has(std::string_view key);
  void Delete(std::string_view key);
  void DeleteAll();
  // Every key with its value, in byte order of the keys.
  std::vector<KeyValueEntry<Value>> Entries();

  const std::filesystem::path& file() const { return path; }
  // Where a damaged file found at open was moved, if one was.
  const std::optional<std::filesystem::path>& movedAside() const { return damagedCopy; }

  struct Connection;

 private:
  SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection);
  void ReportFailure(const std::string& action, int code) const;
  void RunWrite(sqlite3_stmt* statement, const std::string& action);

  std::filesystem::path path;
  std::unique_ptr<Connection> connection;
  std::optional<std::filesystem::path> damagedCopy;
};

extern template class SqliteKeyValueStore<int>;
extern template class SqliteKeyValueStore<std::string>;

}  // namespace engine
