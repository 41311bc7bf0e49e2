/*
 * Keeps integer preferences as decimal text in browser storage, each under prefix_ plus its key.
 * Reads go through GetInt, which HasKey and Entries reuse, so an item that is not an integer
 * counts as absent everywhere.
 */
#include "app/web/BrowserPreferenceStore.hpp"

#include <algorithm>
#include <charconv>
#include <set>

#include "app/web/BrowserStorage.hpp"
#include "engine/Log.hpp"

namespace oneline {

namespace {

// The whole text must be one int: "-5" parses, while "", "12x" and an out-of-range number give
// nothing.
std::optional<int> ParseValue(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

}  // namespace

bool BrowserPreferenceStore::Available() { return browser_storage::Available(); }

int BrowserPreferenceStore::GetInt(std::string_view key, int defaultValue, bool* found) {
  std::string item = prefix_ + std::string(key);
  auto text = browser_storage::Get(item);
  std::optional<int> value = text ? ParseValue(*text) : std::nullopt;
  // insert().second is true only the first time, so repeated reads of a bad item log one error.
  if (text && !value && reported_.insert(item).second)
    engine::Debug::LogError("browser storage: item \"" + item + "\" holds \"" + *text +
                            "\", not an integer; reading the default and leaving it as it is");
  if (found) *found = value.has_value();
  return value.value_or(defaultValue);
}

void BrowserPreferenceStore::SetInt(std::string_view key, int value) {
  std::string item = prefix_ + std::string(key);
  if (!browser_storage::Set(item, std::to_string(value)))
    engine::Debug::LogError("browser storage: cannot store \"" + item + "\"");
  // Lets a later bad value in this item be logged again.
  reported_.erase(item);
}

bool BrowserPreferenceStore::HasKey(std::string_view key) {
  bool found = false;
  GetInt(key, 0, &found);
  return found;
}

void BrowserPreferenceStore::DeleteKey(std::string_view key) { browser_storage::Remove(prefix_ + std::string(key)); }

void BrowserPreferenceStore::DeleteAll() {
  // Goes through Entries, so items that do not parse stay in storage.
  for (const auto& e : Entries()) DeleteKey(e.key);
}

std::vector<engine::PreferenceEntry> BrowserPreferenceStore::Entries() {
  std::vector<engine::PreferenceEntry> out;
  for (const std::string& key : browser_storage::KeysUnder(prefix_)) {
    bool found = false;
    // GetInt adds the prefix itself, so the listed keys must come without it.
    int v = GetInt(key, 0, &found);
    if (found) out.push_back({key, v});
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return out;
}

}  // namespace oneline
