#pragma once
#include "engine/PlatformServices.hpp"

namespace oneline {

// The system services of the browser page.
class WebPlatform final : public engine::PlatformServices {
 public:
  // The page opens the address in a new tab (window.oneline.opened lists it).
  bool OpenUrl(const std::string& url) override;
  // navigator.deviceMemory (which browsers round and cap at 8 GB) in megabytes; 0 when not given.
  int TotalMemoryMb() override;
  // The module's in-memory file system; the values that last live in localStorage.
  std::filesystem::path DefaultDataDirectory() override;
};

}  // namespace oneline
