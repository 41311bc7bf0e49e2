/*
 * Opens the preference store and the default-value store of a data folder over the page's
 * localStorage, or over plain memory when the page has none. Just the last part of the path goes
 * into the prefix, so "/home/web_user/oneline" gives "oneline:oneline:" and
 * "oneline-defaults:oneline:", and two folders with the same last name share their items.
 */
#include "app/web/BrowserStores.hpp"

#include "app/web/BrowserPreferenceStore.hpp"
#include "app/web/BrowserStorage.hpp"
#include "app/web/BrowserTextStore.hpp"
#include "engine/Log.hpp"

namespace oneline {

engine::Expected<std::unique_ptr<engine::PreferenceStore>> BrowserStores::OpenPreferences(
    const std::filesystem::path& dataDir) {
  if (!BrowserPreferenceStore::Available()) {
    engine::Debug::LogError("Prefs: this browser gives the page no localStorage; values are kept in memory only");
    return std::unique_ptr<engine::PreferenceStore>(std::make_unique<engine::MemoryPreferenceStore>());
  }
  std::string prefix = "oneline:" + dataDir.filename().string() + ":";
  engine::Debug::Log("Prefs: browser storage, keys under \"" + prefix + "\"");
  return std::unique_ptr<engine::PreferenceStore>(std::make_unique<BrowserPreferenceStore>(prefix));
}

// This prefix and the one for preferences already differ after "oneline" (":" against "-"), so
// clearing or listing one store cannot reach the other's items.
engine::Expected<std::unique_ptr<engine::TextStore>> BrowserStores::OpenDefaultValues(
    const std::filesystem::path& dataDir) {
  if (!browser_storage::Available()) {
    engine::Debug::LogError(
        "Text store: this browser gives the page no localStorage; default values are kept in memory only");
    return std::unique_ptr<engine::TextStore>(std::make_unique<engine::MemoryTextStore>());
  }
  std::string prefix = "oneline-defaults:" + dataDir.filename().string() + ":";
  engine::Debug::Log("Text store: browser storage, keys under \"" + prefix + "\"");
  return std::unique_ptr<engine::TextStore>(std::make_unique<BrowserTextStore>(prefix));
}

}  // namespace oneline
