// The in-memory store, in a file of its own: builds without SQLite (the web build) use it too.
#include "engine/PreferenceStore.hpp"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue, bool* found) {
  auto it = values.find(key);
  if (found) *found = it != values.end();
  return it != values.end() ? it->second : defaultValue;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
  values.insert_or_assign(std::string(key), value);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) { return values.find(key) != values.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void MemoryPreferenceStore::DeleteAll() { values.clear(); }

std::vector<PreferenceEntry> MemoryPreferenceStore::Entries() {
  std::vector<PreferenceEntry> out;
  out.reserve(values.size());
  for (const auto& [key, value] : values) out.push_back({key, value});
  return out;
}

}  // namespace engine
