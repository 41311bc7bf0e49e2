#include "engine/Prefs.hpp"

#include <system_error>

#include "engine/Log.hpp"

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
void Prefs::Save() {}

void Prefs::Use(std::unique_ptr<PreferenceStore> store) { Installed() = std::move(store); }

PreferenceStore& Prefs::Store() {
  auto& store = Installed();
  if (!store) {
    Debug::LogWarning("Prefs: no preference store installed; values are kept in memory only");
    store = std::make_unique<MemoryPreferenceStore>();
  }
  return *store;
}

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
