// The prefs.sqlite3 store's open: any bytes as the file are either a store of ours, opened, or moved
// aside for a new one (schema check, integrity check, recovery); the store then keeps a value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/PreferenceStore.hpp"
#include "engine/SqliteStores.hpp"
#include "tests/fuzz/FuzzScratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzzsupport::InputAsFile("store", "prefs.sqlite3", data, size);
  auto opened = engine::SqlitePreferenceStore::Open(file);
  if (!opened) std::abort();  // a regular file in a writable folder always gives a store
  auto& store = opened.value();
  store->SetInt("k", 1);
  if (store->GetInt("k", 0) != 1) std::abort();
  store->Entries();
  return 0;
}
