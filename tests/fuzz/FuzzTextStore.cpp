// The defaults.sqlite3 store's open: any bytes as the file are either a store of ours, opened, or moved
// aside for a new one (schema check, integrity check, recovery); the store then keeps a value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/SqliteStores.hpp"
#include "engine/TextStore.hpp"
#include "tests/fuzz/FuzzScratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzzsupport::InputAsFile("store", "defaults.sqlite3", data, size);
  auto opened = engine::SqliteTextStore::Open(file);
  if (!opened) std::abort();  // a regular file in a writable folder always gives a store
  auto& store = opened.value();
  store->SetString("k", "v");
  if (store->GetString("k", "") != "v") std::abort();
  store->Entries();
  return 0;
}
