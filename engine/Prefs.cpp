#include "engine/Prefs.hpp"

#include "engine/DataDirectoryLock.hpp"
#include "engine/FileIo.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/StoreServices.hpp"

namespace engine {
namespace {

// The run's store, and the lock held while it is the one of a data directory; the store goes
// before the lock.
struct PrefsState {
  std::unique_ptr<DataDirectoryLock> lock;
  std::unique_ptr<PreferenceStore> store;
};

PrefsState& State() { return RunState::Current().Of<PrefsState>(); }
std::unique_ptr<PreferenceStore>& Installed() { return State().store; }
std::unique_ptr<DataDirectoryLock>& Lock() { return State().lock; }

}  // namespace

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

void Prefs::Use(std::unique_ptr<PreferenceStore> store) {
  Installed() = std::move(store);
  Lock().reset();
}

Expected<bool> Prefs::OpenInDirectory(const std::filesystem::path& dataDir) {
  Use(nullptr);  // closes the store and lock of a directory opened before
  auto fail = [](std::string message) {
    Debug::LogError(message + "; values are kept in memory only");
    Use(std::make_unique<MemoryPreferenceStore>());
    return Expected<bool>::Error(std::move(message));
  };
  auto folder = CreatePrivateDirectory(dataDir);
  if (!folder) return fail("Prefs: cannot create the data folder: " + folder.error());
  auto lock = DataDirectoryLock::Acquire(dataDir);
  if (!lock) return fail("Prefs: " + lock.error());
  auto opened = StoreServices::Current().OpenPreferences(dataDir);
  if (!opened) return fail(opened.error());
  Use(std::move(opened.value()));
  Lock() = std::move(lock.value());
  return true;
}

}  // namespace engine
