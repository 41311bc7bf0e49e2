#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Expected.hpp"
#include "engine/FileSystemServices.hpp"

namespace engine {

// Each goes through FileSystemServices::Current().

// Levels, catalogues, scripts and settings are read whole; nothing we ship comes near this.
inline constexpr std::size_t kMaxInputFileBytes = 4u << 20;

// The whole content of a regular file of at most `maxBytes`. A FIFO, device or folder is refused
// before anything is read from it, so it can neither hang nor exhaust memory.
Expected<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxInputFileBytes);

// Replaces `path` whole: the bytes go to a temporary file created exclusively (never through an
// existing name or a planted link) in the same folder with mode 0600, then renamed over the target.
Expected<bool> WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

// Opens for appending, close-on-exec, creating the file with mode 0600.
Expected<std::unique_ptr<AppendFile>> OpenForAppend(const std::filesystem::path& path);

// Creates the folder (and its parents) with mode 0700 when it does not exist yet.
Expected<bool> CreatePrivateDirectory(const std::filesystem::path& path);

}  // namespace engine
