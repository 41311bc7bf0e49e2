/*
 * Keeps a run's text values behind calls that all forward to one TextStore held in the current
 * RunState. The first access without a store puts in a MemoryTextStore. OpenInDirectory replaces
 * whatever store is there and copies nothing across, so it has to come before the first write.
 */
#include <system_error>

#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/StoreServices.hpp"
#include "engine/TextStore.hpp"

namespace engine {

namespace {
// The run's.
struct DefaultValuesState {
  std::unique_ptr<TextStore> store;
};

std::unique_ptr<TextStore>& Installed() { return RunState::Current().Of<DefaultValuesState>().store; }
}  // namespace

std::string DefaultValues::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void DefaultValues::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void DefaultValues::SetStrings(const std::vector<TextEntry>& entries) { Store().SetStrings(entries); }
bool DefaultValues::HasKey(std::string_view key) { return Store().HasKey(key); }
void DefaultValues::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DefaultValues::DeleteAll() { Store().DeleteAll(); }

// Destroys the store used until now, so a reference from Store() must not be kept across this
// call.
void DefaultValues::Use(std::unique_ptr<TextStore> store) { Installed() = std::move(store); }

TextStore& DefaultValues::Store() {
  auto& store = Installed();
  if (!store) store = std::make_unique<MemoryTextStore>();
  return *store;
}

Expected<bool> DefaultValues::OpenInDirectory(const std::filesystem::path& dataDir) {
  std::string error;
  std::error_code ec;
  // A folder that already exists leaves ec clear, so later runs take the same path as the first.
  std::filesystem::create_directories(dataDir, ec);
  if (!ec) {
    auto opened = StoreServices::Current().OpenDefaultValues(dataDir);
    if (opened) {
      Use(std::move(opened.value()));
      return true;
    }
    error = opened.error();
  } else {
    error = "Text store: cannot create the data folder " + dataDir.string() + ": " + ec.message();
  }
  Debug::LogError(error + "; default values are kept in memory only");
  // Even on failure a usable store is in place; the caller may go on after the error.
  Use(std::make_unique<MemoryTextStore>());
  return Expected<bool>::Error(error);
}

}  // namespace engine
