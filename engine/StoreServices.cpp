/*
 * Keeps one pointer for the whole process to whatever opens the platform's stores, and falls back
 * to in-memory stores while that pointer is null. Current looks the pointer up on each call, so
 * Install affects later opens, not stores already handed out.
 */
#include "engine/StoreServices.hpp"

#include "engine/Log.hpp"

namespace engine {
namespace {

StoreServices*& Installed() {
  // Local to the function, so it is initialized even when another file's static initializer calls
  // Install.
  static StoreServices* services = nullptr;
  return services;
}

}  // namespace

void StoreServices::Install(StoreServices* services) { Installed() = services; }

StoreServices* StoreServices::installed() { return Installed(); }

StoreServices& StoreServices::Current() {
  static MemoryStores memory;
  StoreServices* services = Installed();
  return services ? *services : memory;
}

Expected<std::unique_ptr<PreferenceStore>> MemoryStores::OpenPreferences(const std::filesystem::path& dataDir) {
  Debug::LogWarning("Prefs: no store services installed; the values of " + dataDir.string() +
                    " are kept in memory only");
  return std::unique_ptr<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
}

Expected<std::unique_ptr<TextStore>> MemoryStores::OpenDefaultValues(const std::filesystem::path&) {
  return std::unique_ptr<TextStore>(std::make_unique<MemoryTextStore>());
}

}  // namespace engine
