/*
 * Keeps int preferences in a SqliteKeyValueStore<int>, to which each call is passed on. Open opens
 * that store first and builds the object around it, so a failure comes back as an error and no
 * preference store is made.
 */
#include "engine/PreferenceStore.hpp"

namespace engine {

Expected<std::unique_ptr<SqlitePreferenceStore>> SqlitePreferenceStore::Open(std::filesystem::path file) {
  using Result = Expected<std::unique_ptr<SqlitePreferenceStore>>;
  auto opened = SqliteKeyValueStore<int>::Open(std::move(file));
  if (!opened) return Result::Error(opened.error());
  return Result(std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(opened.value()))));
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue, bool* found) {
  auto value = values.Get(key);
  // An absent key gives an empty optional, so a stored value equal to the default still counts as
  // found.
  if (found) *found = value.has_value();
  return value.value_or(defaultValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) { values.Set(key, value); }
bool SqlitePreferenceStore::HasKey(std::string_view key) { return values.Has(key); }
void SqlitePreferenceStore::DeleteKey(std::string_view key) { values.Delete(key); }
void SqlitePreferenceStore::DeleteAll() { values.DeleteAll(); }
std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() { return values.Entries(); }

}  // namespace engine
