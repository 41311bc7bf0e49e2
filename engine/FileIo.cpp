/*
 * Free functions that hand each file operation to whichever FileSystemServices is current at the
 * time of the call. Nothing is cached here, so installing other services takes effect from the
 * next call on.
 */
#include "engine/FileIo.hpp"

namespace engine {

Expected<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  return FileSystemServices::Current().ReadRegularFile(path, maxBytes);
}

Expected<bool> WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
  return FileSystemServices::Current().WriteFileAtomically(path, data);
}

Expected<std::unique_ptr<AppendFile>> OpenForAppend(const std::filesystem::path& path) {
  return FileSystemServices::Current().OpenForAppend(path);
}

Expected<bool> CreatePrivateDirectory(const std::filesystem::path& path) {
  return FileSystemServices::Current().CreatePrivateDirectory(path);
}

}  // namespace engine
