/*
 * Makes this object's file system, stores and fetcher the installed services, and puts the earlier
 * ones back when it is destroyed.
 */
#include "app/platform/DesktopServices.hpp"

namespace oneline::platform {

// The previous services are read in the initializers, before the body replaces them.
DesktopServices::DesktopServices()
    : previousFiles(engine::FileSystemServices::installed()),
      previousStores(engine::StoreServices::installed()),
      previousFetcher(sdk::DocumentFetcher::installed()) {
  engine::FileSystemServices::Install(&files);
  engine::StoreServices::Install(&stores);
  sdk::DocumentFetcher::Install(&fetcher);
}

// Restores in reverse order, while the members being replaced are still alive.
DesktopServices::~DesktopServices() {
  sdk::DocumentFetcher::Install(previousFetcher);
  engine::StoreServices::Install(previousStores);
  engine::FileSystemServices::Install(previousFiles);
}

}  // namespace oneline::platform
