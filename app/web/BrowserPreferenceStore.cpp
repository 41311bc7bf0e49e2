#include "app/web/BrowserPreferenceStore.hpp"

#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <set>

#include "engine/Log.hpp"

// clang-format off
EM_JS(int, oneline_storage_ok, (), {
  try { const k = "oneline:probe"; localStorage.setItem(k, "1"); localStorage.removeItem(k); return 1; }
  catch (e) { return 0; }
});
// The item's text (malloc'd, the caller frees it), or 0 when there is none.
EM_JS(char*, oneline_storage_get, (const char* key), {
  const v = localStorage.getItem(UTF8ToString(key));
  if (v === null) return 0;
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
EM_JS(int, oneline_storage_set, (const char* key, const char* value), {
  try { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 1; }
  catch (e) { console.error("oneline: cannot write localStorage: " + e); return 0; }
});
EM_JS(void, oneline_storage_remove, (const char* key), { localStorage.removeItem(UTF8ToString(key)); });
// Every key under the prefix, one a line (keys of ours never hold a newline). No escapes in EM_JS
// bodies: they reach the JavaScript unescaped.
EM_JS(char*, oneline_storage_keys, (const char* prefix), {
  const p = UTF8ToString(prefix);
  const keys = [];
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k !== null && k.startsWith(p)) keys.push(k.substring(p.length));
  }
  const s = keys.join(String.fromCharCode(10));
  const n = lengthBytesUTF8(s) + 1;
  const out = _malloc(n);
  stringToUTF8(s, out, n);
  return out;
});
// clang-format on

namespace oneline {

namespace {

std::optional<std::string> Read(const std::string& item) {
  char* raw = oneline_storage_get(item.c_str());
  if (!raw) return std::nullopt;
  std::string s(raw);
  std::free(raw);
  return s;
}

std::optional<int> ParseValue(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

bool BrowserPreferenceStore::Available() { return oneline_storage_ok() != 0; }

int BrowserPreferenceStore::GetInt(std::string_view key, int defaultValue, bool* found) {
  std::string item = prefix_ + std::string(key);
  auto text = Read(item);
  std::optional<int> value = text ? ParseValue(*text) : std::nullopt;
  if (text && !value && Reported().insert(item).second)
    engine::Debug::LogError("browser storage: item \"" + item + "\" holds \"" + *text +
                            "\", not an integer; reading the default and leaving it as it is");
  if (found) *found = value.has_value();
  return value.value_or(defaultValue);
}

void BrowserPreferenceStore::SetInt(std::string_view key, int value) {
  std::string item = prefix_ + std::string(key);
  if (!oneline_storage_set(item.c_str(), std::to_string(value).c_str()))
    engine::Debug::LogError("browser storage: cannot store \"" + item + "\"");
  Reported().erase(item);
}

bool BrowserPreferenceStore::HasKey(std::string_view key) {
  bool found = false;
  GetInt(key, 0, &found);
  return found;
}

void BrowserPreferenceStore::DeleteKey(std::string_view key) {
  oneline_storage_remove((prefix_ + std::string(key)).c_str());
}

void BrowserPreferenceStore::DeleteAll() {
  for (const auto& e : Entries()) DeleteKey(e.key);
}

std::vector<engine::PreferenceEntry> BrowserPreferenceStore::Entries() {
  char* raw = oneline_storage_keys(prefix_.c_str());
  std::string all(raw ? raw : "");
  std::free(raw);
  std::vector<engine::PreferenceEntry> out;
  size_t start = 0;
  while (!all.empty() && start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string key = all.substr(start, end - start);
    bool found = false;
    int v = GetInt(key, 0, &found);
    if (found) out.push_back({key, v});
    start = end + 1;
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return out;
}

}  // namespace oneline
