/*
 * Declares two adapters that put typed store interfaces over SqliteKeyValueStore, and the service
 * that opens them. Each adapter is made through its static Open, owns one key-value store by value
 * and forwards to it. The service returns them as interface pointers, so its callers do not depend
 * on SQLite.
 */
#pragma once
// The desktop's stores: both kinds in SQLite files of the data folder, through the one key-value file.
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "engine/SqliteKeyValueStore.hpp"
#include "engine/StoreServices.hpp"

namespace engine {

// The preferences read and written as integers.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // The only way to get an instance, so an existing object has an open and checked database behind
  // it.
  static Expected<std::unique_ptr<SqlitePreferenceStore>> Open(std::filesystem::path file);

  // Default arguments follow the static type of the caller's pointer: a call through
  // PreferenceStore uses the defaults declared there, so keep both in step.
  int GetInt(std::string_view key, int defaultValue = 0, bool* found = nullptr) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PreferenceEntry> Entries() override;

  // Both references point into this object and end with it.
  const std::filesystem::path& file() const { return values.file(); }
  const std::optional<std::filesystem::path>& movedAside() const { return values.movedAside(); }

 private:
  // Takes the store by value and moves it in, as its connection has a single owner.
  explicit SqlitePreferenceStore(SqliteKeyValueStore<int> values) : values(std::move(values)) {}
  // Owns the connection; destroying the adapter closes the database.
  SqliteKeyValueStore<int> values;
};

// The default texts read and written as text.
class SqliteTextStore final : public TextStore {
 public:
  static Expected<std::unique_ptr<SqliteTextStore>> Open(std::filesystem::path file);

  std::string GetString(std::string_view key, std::string_view defaultValue = {}, bool* found = nullptr) override;
  void SetString(std::string_view key, std::string_view value) override;
  // One transaction for the whole list, so it is kept in full or not at all, and syncs once
  // instead of once per SetString.
  void SetStrings(const std::vector<TextEntry>& entries) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<TextEntry> Entries() override;

  const std::filesystem::path& file() const { return values.file(); }
  const std::optional<std::filesystem::path>& movedAside() const { return values.movedAside(); }

 private:
  explicit SqliteTextStore(SqliteKeyValueStore<std::string> values) : values(std::move(values)) {}
  SqliteKeyValueStore<std::string> values;
};

// "prefs.sqlite3" and "defaults.sqlite3" in the data folder.
class SqliteStores final : public StoreServices {
 public:
  Expected<std::unique_ptr<PreferenceStore>> OpenPreferences(const std::filesystem::path& dataDir) override;
  Expected<std::unique_ptr<TextStore>> OpenDefaultValues(const std::filesystem::path& dataDir) override;
};

}  // namespace engine
