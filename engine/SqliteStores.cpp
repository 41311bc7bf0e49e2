/*
 * Adapts the key-value store to the two store interfaces and opens each store at its file in the
 * data folder. The factories join folder and file name and call the matching Open, which opens a
 * SqliteKeyValueStore and moves it into the adapter. An open error travels up with its message
 * unchanged. After that each method passes its call to the one member, values, and the getters add
 * the default value and the found flag.
 */
#include "engine/SqliteStores.hpp"

#include "engine/Prefs.hpp"

namespace engine {

// Plain new is used because the constructor is private and make_unique could not reach it.
Expected<std::unique_ptr<SqlitePreferenceStore>> SqlitePreferenceStore::Open(std::filesystem::path file) {
  using Result = Expected<std::unique_ptr<SqlitePreferenceStore>>;
  auto opened = SqliteKeyValueStore<int>::Open(std::move(file));
  if (!opened) return Result::Error(opened.error());
  return Result(std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(opened.value()))));
}

// found may be null. It tells a stored value from the default even when both are equal: with 5
// stored and a default of 5 it is true. A value of the wrong type gives the default and false,
// although HasKey is true for it.
int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue, bool* found) {
  auto value = values.Get(key);
  if (found) *found = value.has_value();
  return value.value_or(defaultValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) { values.Set(key, value); }
bool SqlitePreferenceStore::HasKey(std::string_view key) { return values.Has(key); }
void SqlitePreferenceStore::DeleteKey(std::string_view key) { values.Delete(key); }
void SqlitePreferenceStore::DeleteAll() { values.DeleteAll(); }
std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() { return values.Entries(); }

Expected<std::unique_ptr<SqliteTextStore>> SqliteTextStore::Open(std::filesystem::path file) {
  using Result = Expected<std::unique_ptr<SqliteTextStore>>;
  auto opened = SqliteKeyValueStore<std::string>::Open(std::move(file));
  if (!opened) return Result::Error(opened.error());
  return Result(std::unique_ptr<SqliteTextStore>(new SqliteTextStore(std::move(opened.value()))));
}

// Works as GetInt does. The default is copied into the returned string, so the caller's view need
// not outlive the call.
std::string SqliteTextStore::GetString(std::string_view key, std::string_view defaultValue, bool* found) {
  auto value = values.Get(key);
  if (found) *found = value.has_value();
  return value ? std::move(*value) : std::string(defaultValue);
}

// The temporary string lives until Set has returned, by which time the statement has dropped its
// uncopied binding to it.
void SqliteTextStore::SetString(std::string_view key, std::string_view value) { values.Set(key, std::string(value)); }
void SqliteTextStore::SetStrings(const std::vector<TextEntry>& entries) { values.SetAll(entries); }
bool SqliteTextStore::HasKey(std::string_view key) { return values.Has(key); }
void SqliteTextStore::DeleteKey(std::string_view key) { values.Delete(key); }
void SqliteTextStore::DeleteAll() { values.DeleteAll(); }
std::vector<TextEntry> SqliteTextStore::Entries() { return values.Entries(); }

Expected<std::unique_ptr<PreferenceStore>> SqliteStores::OpenPreferences(const std::filesystem::path& dataDir) {
  auto opened = SqlitePreferenceStore::Open(dataDir / Prefs::kFileName);
  if (!opened) return Expected<std::unique_ptr<PreferenceStore>>::Error(opened.error());
  // Converting to the interface pointer passes on ownership; the adapter and its connection live
  // until the caller drops it.
  return std::unique_ptr<PreferenceStore>(std::move(opened.value()));
}

Expected<std::unique_ptr<TextStore>> SqliteStores::OpenDefaultValues(const std::filesystem::path& dataDir) {
  auto opened = SqliteTextStore::Open(dataDir / DefaultValues::kFileName);
  if (!opened) return Expected<std::unique_ptr<TextStore>>::Error(opened.error());
  return std::unique_ptr<TextStore>(std::move(opened.value()));
}

}  // namespace engine
