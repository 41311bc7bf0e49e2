// The default-values door (engine/TextStore.hpp) for the browser build, which leaves out the SQLite
// text store (engine/TextStore.cpp): the values live in the page's localStorage beside the
// preferences, under their own prefix per data folder name.
#include <system_error>

#include "app/web/BrowserStorage.hpp"
#include "app/web/BrowserTextStore.hpp"
#include "engine/Log.hpp"
#include "engine/TextStore.hpp"

namespace engine {
namespace {
std::unique_ptr<TextStore>& Installed() {
  static std::unique_ptr<TextStore> store;
  return store;
}
}  // namespace

std::string DefaultValues::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void DefaultValues::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool DefaultValues::HasKey(std::string_view key) { return Store().HasKey(key); }
void DefaultValues::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DefaultValues::DeleteAll() { Store().DeleteAll(); }

void DefaultValues::Use(std::unique_ptr<TextStore> store) { Installed() = std::move(store); }

TextStore& DefaultValues::Store() {
  auto& store = Installed();
  if (!store) store = std::make_unique<MemoryTextStore>();
  return *store;
}

bool DefaultValues::OpenInDirectory(const std::filesystem::path& dataDir) {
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
