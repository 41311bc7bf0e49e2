// The preference door (engine/Prefs.hpp) for the browser build, which leaves out the SQLite store
// and its file handling (engine/Prefs.cpp, engine/PreferenceStore.cpp): the values live in the
// page's localStorage, one namespace per data folder name.
#include <system_error>

#include "app/web/BrowserPreferenceStore.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

namespace engine {
namespace {
std::unique_ptr<PreferenceStore>& Installed() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() {}  // localStorage writes are synchronous

void Prefs::Use(std::unique_ptr<PreferenceStore> store) { Installed() = std::move(store); }

PreferenceStore& Prefs::Store() {
  auto& store = Installed();
  if (!store) {
    Debug::LogWarning("Prefs: no preference store installed; values are kept in memory only");
    store = std::make_unique<MemoryPreferenceStore>();
  }
  return *store;
}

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
