// Opening the store on file systems with SQLite; the web build defines this over browser storage.
#include <system_error>

#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

namespace engine {

bool Prefs::OpenInDirectory(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    Debug::LogError("Prefs: cannot create the data folder " + dataDir.string() + ": " + ec.message() +
                    "; values are kept in memory only");
    Use(std::make_unique<MemoryPreferenceStore>());
    return false;
  }
  auto opened = SqlitePreferenceStore::Open(dataDir / kFileName);
  if (!opened) {
    Debug::LogError(opened.error() + "; values are kept in memory only");
    Use(std::make_unique<MemoryPreferenceStore>());
    return false;
  }
  Use(std::move(opened.value()));
  return true;
}

}  // namespace engine
