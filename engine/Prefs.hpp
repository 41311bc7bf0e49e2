#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/Expected.hpp"
#include "engine/PreferenceStore.hpp"

namespace engine {

// The game's door to the preference store. Every write is committed by the store itself, so Save has
// nothing left to do. Until a store is installed, values live in memory only (with a warning).
class Prefs {
 public:
  Prefs() = delete;

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // Installs the backing store (letting go of a data directory opened before); null removes it.
  static void Use(std::unique_ptr<PreferenceStore> store);
  static PreferenceStore& Store();
  // Creates dataDir (mode 0700) when needed, takes its lock (one process owns a data directory) and
  // opens its store through the installed StoreServices ("prefs.sqlite3" on the desktop). When that fails the error is
  // logged and returned, and an in-memory store takes its place so a caller that chooses to can still run from
  // defaults.
  static Expected<bool> OpenInDirectory(const std::filesystem::path& dataDir);

  static constexpr const char* kFileName = "prefs.sqlite3";
};

}  // namespace engine
