#pragma once
#include "app/platform/PosixFileSystem.hpp"
#include "engine/SqliteStores.hpp"
#include "sdk/remote_config/CurlDocumentFetcher.hpp"

namespace oneline::platform {

// What every front end on this machine installs at start (the window, the headless runner, the soak,
// the level tool, the tests and the benchmarks): POSIX files, the SQLite stores and the curl fetch.
// Installed for as long as it lives; the ones before are put back after.
class DesktopServices {
 public:
  DesktopServices();
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

 private:
  PosixFileSystem files;
  engine::SqliteStores stores;
  sdk::CurlDocumentFetcher fetcher;
  engine::FileSystemServices* previousFiles;
  engine::StoreServices* previousStores;
  sdk::DocumentFetcher* previousFetcher;
};

}  // namespace oneline::platform
