// The default-values door of both builds; opening the store of a data folder is the platform's
// (engine/TextStore.cpp on the desktop, app/web/WebDefaultValues.cpp in the browser).
#include "engine/TextStore.hpp"

namespace engine {

namespace {
std::unique_ptr<TextStore>& Installed() {
  static std::unique_ptr<TextStore> store;
  return store;
}
}  // namespace

std::string DefaultValues::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void DefaultValues::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void DefaultValues::SetStrings(const std::vector<TextEntry>& entries) { Store().SetStrings(entries); }
bool DefaultValues::HasKey(std::string_view key) { return Store().HasKey(key); }
void DefaultValues::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DefaultValues::DeleteAll() { Store().DeleteAll(); }

void DefaultValues::Use(std::unique_ptr<TextStore> store) { Installed() = std::move(store); }

TextStore& DefaultValues::Store() {
  auto& store = Installed();
  if (!store) store = std::make_unique<MemoryTextStore>();
  return *store;
}

}  // namespace engine
