// The preference door of both builds; installing a store and opening the one of a data folder are
// the platform's (engine/Prefs.cpp on the desktop, app/web/WebPrefs.cpp in the browser).
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

namespace engine {

std::unique_ptr<PreferenceStore>& Prefs::Installed() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() {}  // every write is committed by the store itself

PreferenceStore& Prefs::Store() {
  auto& store = Installed();
  if (!store) {
    Debug::LogWarning("Prefs: no preference store installed; values are kept in memory only");
    store = std::make_unique<MemoryPreferenceStore>();
  }
  return *store;
}

}  // namespace engine
