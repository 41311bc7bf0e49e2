#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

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

  // Installs the backing store; null removes it.
  static void Use(std::unique_ptr<PreferenceStore> store);
  static PreferenceStore& Store();
  // Creates dataDir when needed and opens "prefs.sqlite3" in it. When that fails the error is logged,
  // an in-memory store takes its place so the game still runs from defaults, and the result is false.
  static bool OpenInDirectory(const std::filesystem::path& dataDir);

  static constexpr const char* kFileName = "prefs.sqlite3";
};

}  // namespace engine
