#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Expected.hpp"
#include "engine/SqliteFile.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

static_assert(sizeof(int) == 4, "stored preference values are 32-bit integers");

struct PreferenceEntry {
  std::string key;
  int value = 0;
  bool operator==(const PreferenceEntry&) const = default;
};

// Integer values under string keys that outlive the app. Keys are exact, case-sensitive byte strings.
// Used from the main thread only.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The stored value, or defaultValue when the key is absent; *found tells which, when given.
  virtual int GetInt(std::string_view key, int defaultValue = 0, bool* found = nullptr) = 0;
  // Takes effect for every later read; a persistent store has committed it when this returns.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key with its value, in byte order of the keys.
  virtual std::vector<PreferenceEntry> Entries() = 0;
};

// Lives only as long as the process: for tests, and as the fallback when no file can be opened.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0, bool* found = nullptr) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PreferenceEntry> Entries() override;

 private:
  std::map<std::string, int, std::less<>> values;
};

// One SQLite file in WAL mode; every write is its own fsynced transaction, so a value survives the
// process being killed right after SetInt returns.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Creates the file when missing. A file that is not a readable SQLite database of ours is moved
  // aside to "<file>.damaged-<UTC timestamp>" with a logged error, and the store starts empty.
  // Fails (with a message naming the file) only when no usable database can be opened at all.
  static Expected<std::unique_ptr<SqlitePreferenceStore>> Open(std::filesystem::path file);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0, bool* found = nullptr) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PreferenceEntry> Entries() override;

  const std::filesystem::path& file() const { return path; }
  // Where a damaged file found at open was moved, if one was.
  const std::optional<std::filesystem::path>& movedAside() const { return damagedCopy; }

 private:
  struct Statements {
    sqlite::Statement get, set, has, deleteKey, deleteAll, list;
  };

  SqlitePreferenceStore(std::filesystem::path file, sqlite::Database db, Statements statements);
  void ReportFailure(const std::string& action, int code) const;
  void RunWrite(sqlite3_stmt* statement, const std::string& action);

  std::filesystem::path path;
  sqlite::Database db;  // destroyed after the statements below
  Statements statements;
  std::optional<std::filesystem::path> damagedCopy;
};

}  // namespace engine
