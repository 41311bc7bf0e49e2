// Where the browser build keeps the preferences (the door itself is engine/PrefsDoor.cpp; the SQLite
// store and its file handling, engine/Prefs.cpp and engine/PreferenceStore.cpp, are left out): the
// page's localStorage, one namespace per data folder name.
#include <system_error>

#include "app/web/BrowserPreferenceStore.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

namespace engine {

void Prefs::Use(std::unique_ptr<PreferenceStore> store) { Installed() = std::move(store); }

Expected<bool> Prefs::OpenInDirectory(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);  // events.jsonl still goes there (in memory)
  if (!oneline::BrowserPreferenceStore::Available()) {
    Debug::LogError("Prefs: this browser gives the page no localStorage; values are kept in memory only");
    Use(std::make_unique<MemoryPreferenceStore>());
    return true;  // the game still runs, for this visit only
  }
  std::string prefix = "oneline:" + dataDir.filename().string() + ":";
  Debug::Log("Prefs: browser storage, keys under \"" + prefix + "\"");
  Use(std::make_unique<oneline::BrowserPreferenceStore>(prefix));
  return true;
}

}  // namespace engine
