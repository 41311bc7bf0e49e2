#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Expected.hpp"
#include "engine/KeyValueEntry.hpp"

namespace engine {

using TextEntry = KeyValueEntry<std::string>;

// Text values under string keys that outlive the app: the app's default preference values, where
// platform frameworks (the consent record) keep their texts, apart from the game's integer store.
// Main thread only.
class TextStore {
 public:
  virtual ~TextStore() = default;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}, bool* found = nullptr) = 0;
  // A persistent store has committed the value when this returns.
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Several values in one write: a persistent store keeps all of them or none.
  virtual void SetStrings(const std::vector<TextEntry>& entries) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key with its value, in byte order of the keys.
  virtual std::vector<TextEntry> Entries() = 0;
};

class MemoryTextStore final : public TextStore {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue = {}, bool* found = nullptr) override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetStrings(const std::vector<TextEntry>& entries) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<TextEntry> Entries() override;

 private:
  std::map<std::string, std::string, std::less<>> values;
};

// The game's door to the default preference values, as Prefs is to the integer store. Until a store is
// installed, values live in memory only.
class DefaultValues {
 public:
  DefaultValues() = delete;

  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static void SetStrings(const std::vector<TextEntry>& entries);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  static void Use(std::unique_ptr<TextStore> store);
  static TextStore& Store();
  // Opens the store of dataDir (created when needed) through the installed StoreServices
  // ("defaults.sqlite3" on the desktop); on failure logs why, keeps the values in memory and returns
  // the reason.
  static Expected<bool> OpenInDirectory(const std::filesystem::path& dataDir);

  static constexpr const char* kFileName = "defaults.sqlite3";
};

}  // namespace engine
