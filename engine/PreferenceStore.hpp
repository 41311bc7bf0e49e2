#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/KeyValueEntry.hpp"

namespace engine {

static_assert(sizeof(int) == 4, "stored preference values are 32-bit integers");

using PreferenceEntry = KeyValueEntry<int>;

// Integer values under string keys that outlive the app. Keys are exact, case-sensitive byte strings.
// Used from the main thread only.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The stored value, or defaultValue when the key is absent; *found tells which, when given.
  virtual int GetInt(std::string_view key, int defaultValue = 0, bool* found = nullptr) = 0;
  // Takes effect for every later read; a persistent store has committed it when this returns.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key with its value, in byte order of the keys.
  virtual std::vector<PreferenceEntry> Entries() = 0;
};

// Lives only as long as the process: for tests, and as the fallback when no file can be opened.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0, bool* found = nullptr) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PreferenceEntry> Entries() override;

 private:
  std::map<std::string, int, std::less<>> values;
};

}  // namespace engine
