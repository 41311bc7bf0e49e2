#pragma once
#include <set>
#include <string>

#include "engine/PreferenceStore.hpp"

namespace oneline {

// Preferences in the browser's localStorage, one item per key under a prefix, the value as decimal
// text. localStorage writes are synchronous, so a value is stored when SetInt returns and survives a
// reload. An item that does not read as a 32-bit integer is reported once by key and treated as
// absent; it is left in place, so nothing stored is lost.
class BrowserPreferenceStore final : public engine::PreferenceStore {
 public:
  // False when the page has no usable localStorage (private mode, storage disabled).
  static bool Available();
  explicit BrowserPreferenceStore(std::string prefix) : prefix_(std::move(prefix)) {}

  int GetInt(std::string_view key, int defaultValue = 0, bool* found = nullptr) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<engine::PreferenceEntry> Entries() override;

  const std::string& prefix() const { return prefix_; }

 private:
  std::string prefix_;
  std::set<std::string> reported_;  // items already reported as not integers
};

}  // namespace oneline
