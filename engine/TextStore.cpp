/*
 * Backs the text store with a SQLite key-value store of strings and picks the store that default
 * values use. OpenInDirectory creates the folder, tries the file in it and, if either step fails,
 * logs the reason and installs a memory store instead.
 */
#include "engine/TextStore.hpp"

#include <system_error>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

// ---- SqliteTextStore ----

Expected<std::unique_ptr<SqliteTextStore>> SqliteTextStore::Open(std::filesystem::path file) {
  using Result = Expected<std::unique_ptr<SqliteTextStore>>;
  auto opened = SqliteKeyValueStore<std::string>::Open(std::move(file));
  if (!opened) return Result::Error(opened.error());
  return Result(std::unique_ptr<SqliteTextStore>(new SqliteTextStore(std::move(opened.value()))));
}

std::string SqliteTextStore::GetString(std::string_view key, std::string_view defaultValue, bool* found) {
  auto value = values.Get(key);
  // Lets a caller tell a missing key from a stored text that equals the default; callers that
  // don't care pass null.
  if (found) *found = value.has_value();
  return value ? std::move(*value) : std::string(defaultValue);
}

void SqliteTextStore::SetString(std::string_view key, std::string_view value) { values.Set(key, std::string(value)); }
bool SqliteTextStore::HasKey(std::string_view key) { return values.Has(key); }
void SqliteTextStore::DeleteKey(std::string_view key) { values.Delete(key); }
void SqliteTextStore::DeleteAll() { values.DeleteAll(); }
std::vector<TextEntry> SqliteTextStore::Entries() { return values.Entries(); }

// ---- DefaultValues ----

bool DefaultValues::OpenInDirectory(const std::filesystem::path& dataDir) {
  std::error_code ec;
  // With an error code the call reports a failure there instead of throwing a filesystem error,
  // and a folder that already exists is no error.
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
  // Both failures arrive here, so a store is handed to Use on every path.
  Use(std::make_unique<MemoryTextStore>());
  return false;
}

}  // namespace engine
