// A temporary file beside the file it will replace, so that the final rename
// stays on one file system and is atomic.
#pragma once

#include <filesystem>

namespace qelvix {

// A name that does not exist yet in the folder of `file`, starting with "."
// and the file's own name ("…/.线路参数.xlsx.tmp1234_56789").
std::filesystem::path TemporarySiblingPath(const std::filesystem::path& file);

// Renames `temp` over `file`; on failure removes `temp` and returns false.
bool ReplaceWithTemporary(const std::filesystem::path& temp, const std::filesystem::path& file);

}  // namespace qelvix
