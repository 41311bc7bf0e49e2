#include "app/web/BrowserStorage.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>

// clang-format off
// 1 when localStorage reads and writes, 2 when it reads but refuses a write (full), 0 when the page
// has none to read.
EM_JS(int, oneline_storage_ok, (), {
  try { localStorage.getItem("oneline:probe"); } catch (e) { return 0; }
  try { const k = "oneline:probe"; localStorage.setItem(k, "1"); localStorage.removeItem(k); return 1; }
  catch (e) { return 2; }
});
EM_JS(void, oneline_storage_full, (), { Module.onelinePage.storageFull(); });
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

namespace oneline::browser_storage {

namespace {

// What the browser refused to store: kept for this visit, so the game reads back what it wrote, and
// written again with the next write of the same item.
std::map<std::string, std::string>& Unsaved() {
  static std::map<std::string, std::string> unsaved;
  return unsaved;
}

// The player hears once a visit that progress is not being saved.
void TellFull() {
  static bool told = false;
  if (told) return;
  told = true;
  oneline_storage_full();
}

}  // namespace

bool Available() {
  int ok = oneline_storage_ok();
  if (ok == 2) TellFull();
  return ok != 0;
}

std::optional<std::string> Get(const std::string& item) {
  if (auto it = Unsaved().find(item); it != Unsaved().end()) return it->second;
  char* raw = oneline_storage_get(item.c_str());
  if (!raw) return std::nullopt;
  std::string s(raw);
  std::free(raw);
  return s;
}

bool Set(const std::string& item, const std::string& value) {
  if (oneline_storage_set(item.c_str(), value.c_str()) != 0) {
    Unsaved().erase(item);
    return true;
  }
  Unsaved()[item] = value;
  TellFull();
  return false;
}

void Remove(const std::string& item) {
  Unsaved().erase(item);
  oneline_storage_remove(item.c_str());
}

std::vector<std::string> KeysUnder(const std::string& prefix) {
  char* raw = oneline_storage_keys(prefix.c_str());
  std::string all(raw ? raw : "");
  std::free(raw);
  std::vector<std::string> out;
  size_t start = 0;
  while (!all.empty() && start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    out.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& [item, value] : Unsaved())
    if (item.compare(0, prefix.size(), prefix) == 0 &&
        std::find(out.begin(), out.end(), item.substr(prefix.size())) == out.end())
      out.push_back(item.substr(prefix.size()));
  return out;
}

}  // namespace oneline::browser_storage
