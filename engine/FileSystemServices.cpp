/*
 * Holds the one pointer to the installed file services and falls back to the standard ones while
 * it is null.
 */
#include "engine/FileSystemServices.hpp"

#include "engine/StandardFileSystem.hpp"

namespace engine {
namespace {

// Returned by reference so that Install can assign through it.
FileSystemServices*& Installed() {
  static FileSystemServices* services = nullptr;
  return services;
}

}  // namespace

void FileSystemServices::Install(FileSystemServices* services) { Installed() = services; }

FileSystemServices* FileSystemServices::installed() { return Installed(); }

FileSystemServices& FileSystemServices::Current() {
  static StandardFileSystem standard;
  FileSystemServices* services = Installed();
  return services ? *services : standard;
}

}  // namespace engine
