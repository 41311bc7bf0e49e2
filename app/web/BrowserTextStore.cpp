/*
 * Maps each text key to one localStorage item named prefix plus key, and goes through
 * browser_storage for every read and write. Listing and clearing start from the keys found under
 * the prefix, so items of other prefixes stay untouched.
 */
#include "app/web/BrowserTextStore.hpp"

#include <algorithm>

#include "app/web/BrowserStorage.hpp"
#include "engine/Log.hpp"

namespace oneline {

std::string BrowserTextStore::GetString(std::string_view key, std::string_view defaultValue, bool* found) {
  auto text = browser_storage::Get(prefix_ + std::string(key));
  // A stored empty text counts as found and wins over the default.
  if (found) *found = text.has_value();
  return text ? *text : std::string(defaultValue);
}

void BrowserTextStore::SetString(std::string_view key, std::string_view value) {
  std::string item = prefix_ + std::string(key);
  // After a refused write the value still reads back during this visit, but a reload loses it.
  if (!browser_storage::Set(item, std::string(value)))
    engine::Debug::LogError("browser storage: cannot store \"" + item + "\"");
}

void BrowserTextStore::SetStrings(const std::vector<engine::TextEntry>& entries) {
  for (const auto& e : entries) SetString(e.key, e.value);
}

bool BrowserTextStore::HasKey(std::string_view key) {
  return browser_storage::Get(prefix_ + std::string(key)).has_value();
}

void BrowserTextStore::DeleteKey(std::string_view key) { browser_storage::Remove(prefix_ + std::string(key)); }

void BrowserTextStore::DeleteAll() {
  // KeysUnder returns a finished list, so removing items does not shift the keys being walked.
  for (const auto& key : browser_storage::KeysUnder(prefix_)) DeleteKey(key);
}

std::vector<engine::TextEntry> BrowserTextStore::Entries() {
  std::vector<engine::TextEntry> out;
  for (const auto& key : browser_storage::KeysUnder(prefix_)) {
    bool found = false;
    std::string value = GetString(key, {}, &found);
    if (found) out.push_back({key, std::move(value)});
  }
  // localStorage promises no key order, and refused items are listed last.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return out;
}

}  // namespace oneline
