#pragma once
#include <string>

#include "engine/TextStore.hpp"

namespace oneline {

// Text values in the browser's localStorage, one item per key under a prefix. Writes are
// synchronous, so a value is stored when SetString returns and survives a reload.
class BrowserTextStore final : public engine::TextStore {
 public:
  explicit BrowserTextStore(std::string prefix) : prefix_(std::move(prefix)) {}

  std::string GetString(std::string_view key, std::string_view defaultValue = {}, bool* found = nullptr) override;
  void SetString(std::string_view key, std::string_view value) override;
  // One item per key, all set within one turn of the page, which a reload or a closed tab cannot split.
  void SetStrings(const std::vector<engine::TextEntry>& entries) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<engine::TextEntry> Entries() override;

  const std::string& prefix() const { return prefix_; }

 private:
  std::string prefix_;
};

}  // namespace oneline
