#pragma once
#include <string>
#include <vector>

#include "engine/PlatformServices.hpp"

namespace oneline::platform {

// The headless runner's platform: it never starts a browser, it lists the addresses it was asked to
// open. Memory and the data folder come from the machine's platform underneath, when there is one.
class RecordingPlatform : public engine::PlatformServices {
 public:
  explicit RecordingPlatform(engine::PlatformServices* machine = nullptr) : machine_(machine) {}

  bool OpenUrl(const std::string& url) override;
  int TotalMemoryMb() override;
  std::filesystem::path DefaultDataDirectory() override;

  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  engine::PlatformServices* machine_;
  std::vector<std::string> openedUrls_;
};

}  // namespace oneline::platform
