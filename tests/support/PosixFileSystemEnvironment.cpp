// Every test binary runs with the file services the front ends install, so what the tests see of
// modes, close-on-exec and locks is what the game does. StandardFileSystemTest checks the fallback.
#include <gtest/gtest.h>

#include "app/platform/PosixFileSystem.hpp"

namespace {

class PosixFileSystemEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { engine::FileSystemServices::Install(&files); }
  void TearDown() override { engine::FileSystemServices::Install(nullptr); }

 private:
  oneline::platform::PosixFileSystem files;
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new PosixFileSystemEnvironment);

}  // namespace
