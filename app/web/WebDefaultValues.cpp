// Where the browser build keeps the default values (the door itself is engine/DefaultValues.cpp; the
// SQLite text store, engine/TextStore.cpp, is left out): the page's localStorage beside the
// preferences, under their own prefix per data folder name.
#include <system_error>

#include "app/web/BrowserStorage.hpp"
#include "app/web/BrowserTextStore.hpp"
#include "engine/Log.hpp"
#include "engine/TextStore.hpp"

namespace engine {

Expected<bool> DefaultValues::OpenInDirectory(const std::filesystem::path& dataDir) {
  if (!oneline::browser_storage::Available()) {
    Debug::LogError("Text store: this browser gives the page no localStorage; default values are kept in memory only");
    Use(std::make_unique<MemoryTextStore>());
    return true;  // as with the preferences, the game still runs, for this visit only
  }
  std::string prefix = "oneline-defaults:" + dataDir.filename().string() + ":";
  Debug::Log("Text store: browser storage, keys under \"" + prefix + "\"");
  Use(std::make_unique<oneline::BrowserTextStore>(prefix));
  return true;
}

}  // namespace engine
