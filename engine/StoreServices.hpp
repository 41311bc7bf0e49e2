#pragma once
#include <filesystem>
#include <memory>

#include "engine/Expected.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/TextStore.hpp"

namespace engine {

// How this platform opens the stores of a data folder: SQLite files on the desktop (SqliteStores),
// the page's own storage in a browser. The front end installs one at start (StoreServices::Install);
// without one, the values live in memory for this run only. Prefs and DefaultValues open through it.
class StoreServices {
 public:
  virtual ~StoreServices() = default;
  // dataDir exists and this process holds it. An error names the file and why.
  virtual Expected<std::unique_ptr<PreferenceStore>> OpenPreferences(const std::filesystem::path& dataDir) = 0;
  virtual Expected<std::unique_ptr<TextStore>> OpenDefaultValues(const std::filesystem::path& dataDir) = 0;

  // Not owned; nullptr goes back to the in-memory stores. Main thread only, before a store is opened.
  static void Install(StoreServices* services);
  static StoreServices& Current();
  static StoreServices* installed();
};

// The stores of a run that keeps nothing.
class MemoryStores final : public StoreServices {
 public:
  Expected<std::unique_ptr<PreferenceStore>> OpenPreferences(const std::filesystem::path& dataDir) override;
  Expected<std::unique_ptr<TextStore>> OpenDefaultValues(const std::filesystem::path& dataDir) override;
};

}  // namespace engine
