#include "engine/Prefs.hpp"

#include <system_error>

#include "engine/DataDirectoryLock.hpp"
#include "engine/FileIo.hpp"

#include "engine/Log.hpp"

namespace engine {
namespace {
// Held while the installed store is the one of that directory.
std::unique_ptr<DataDirectoryLock>& Lock() {
  static std::unique_ptr<DataDirectoryLock> lock;
  return lock;
}
}  // namespace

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
  auto opened = SqlitePreferenceStore::Open(dataDir / kFileName);
  if (!opened) return fail(opened.error());
  Use(std::move(opened.value()));
  Lock() = std::move(lock.value());
  return true;
}

}  // namespace engine
