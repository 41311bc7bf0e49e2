#pragma once
#include "engine/StoreServices.hpp"

namespace oneline {

// Where the browser keeps the stores of a data folder: the page's localStorage, one namespace per
// data folder name for the preferences and another for the default values. Without localStorage the
// values are kept for this visit only, and the game still runs.
class BrowserStores final : public engine::StoreServices {
 public:
  engine::Expected<std::unique_ptr<engine::PreferenceStore>> OpenPreferences(
      const std::filesystem::path& dataDir) override;
  engine::Expected<std::unique_ptr<engine::TextStore>> OpenDefaultValues(const std::filesystem::path& dataDir) override;
};

}  // namespace oneline
