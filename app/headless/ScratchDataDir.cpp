/*
 * Creates a uniquely named temporary directory on construction and deletes it on destruction; an
 * empty path_ means there is nothing to delete.
 */
#include "app/headless/ScratchDataDir.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace oneline {

ScratchDataDir::ScratchDataDir(std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/oneline-scripted-XXXXXX";
  if (!mkdtemp(pattern.data())) {  // mode 0700, like every data directory
    error = pattern + ": cannot make a temporary data directory: " + std::strerror(errno);
    return;
  }
  // mkdtemp has replaced the X's in place, so pattern now holds the real name.
  path_ = pattern;
}

ScratchDataDir::~ScratchDataDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace oneline
