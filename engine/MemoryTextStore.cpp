/*
 * Keeps text values under string keys in memory, all in the one container `values`. Writing to an
 * existing key replaces its text, and deleting an absent key does nothing.
 */
#include "engine/TextStore.hpp"

namespace engine {

std::string MemoryTextStore::GetString(std::string_view key, std::string_view defaultValue, bool* found) {
  auto it = values.find(key);
  // Set on both outcomes, so a caller can tell a stored text that equals the default from an
  // absent key.
  if (found) *found = it != values.end();
  return it != values.end() ? it->second : std::string(defaultValue);
}

void MemoryTextStore::SetString(std::string_view key, std::string_view value) {
  values.insert_or_assign(std::string(key), std::string(value));
}

void MemoryTextStore::SetStrings(const std::vector<TextEntry>& entries) {
  // Entries are written in order, so the last one wins for a repeated key.
  for (const auto& e : entries) SetString(e.key, e.value);
}

bool MemoryTextStore::HasKey(std::string_view key) { return values.find(key) != values.end(); }

void MemoryTextStore::DeleteKey(std::string_view key) {
  if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void MemoryTextStore::DeleteAll() { values.clear(); }

std::vector<TextEntry> MemoryTextStore::Entries() {
  std::vector<TextEntry> out;
  for (const auto& [key, value] : values) out.push_back({key, value});
  return out;
}

}  // namespace engine
