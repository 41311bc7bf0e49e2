#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Expected.hpp"

namespace engine {

// Looks over a data directory before any of its files is opened. A file of the game's (`names`, each
// with the SQLite stores' "-wal", "-shm" and "-journal" companions) that is a link, a FIFO, a device
// or a folder is refused by name: opening it could follow the link, block, or write elsewhere. A
// folder that others may write, or files that others may read, lose the others' rights, with one log
// line; when they cannot, the folder is refused.
Expected<bool> CheckDataDirectory(const std::filesystem::path& dataDir, const std::vector<std::string>& names);

// Whether `path`, its links resolved, is one of those files of the data directory (or a companion).
bool NamesADataFile(const std::filesystem::path& path, const std::filesystem::path& dataDir,
                    const std::vector<std::string>& names);

}  // namespace engine
