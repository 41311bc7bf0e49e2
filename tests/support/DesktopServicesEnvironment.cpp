// Every test binary runs with the services the desktop front ends install (POSIX files, SQLite stores,
// the curl fetch), so what the tests see of modes, close-on-exec, locks and stores is what the game
// does. StandardFileSystemTest checks the fallback.
#include <gtest/gtest.h>

#include <memory>

#include "app/platform/DesktopServices.hpp"

namespace {

class DesktopServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { services = std::make_unique<oneline::platform::DesktopServices>(); }
  void TearDown() override { services.reset(); }

 private:
  std::unique_ptr<oneline::platform::DesktopServices> services;
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new DesktopServicesEnvironment);

}  // namespace
