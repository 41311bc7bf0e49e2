// The prefs.sqlite3 store's open: any bytes as the file are either a store of ours, opened, or moved
// aside for a new one (schema check, integrity check, recovery); the store then keeps a value.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/SqliteStores.hpp"

namespace {
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    char pattern[] = "/tmp/oneline-fuzz-store-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return std::filesystem::path(made);
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Debug::SetQuiet(true), true);
  (void)quiet;
  engine::Debug::ClearRecord();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove(entry, ec);
  const auto file = Folder() / "prefs.sqlite3";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  auto opened = engine::SqlitePreferenceStore::Open(file);
  if (!opened) std::abort();  // a regular file in a writable folder always gives a store
  auto& store = opened.value();
  store->SetInt("k", 1);
  if (store->GetInt("k", 0) != 1) std::abort();
  store->Entries();
  return 0;
}
