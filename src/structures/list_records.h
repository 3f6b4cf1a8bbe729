// The list files of the structure windows (structures, bridges, bearing
// pads): one record a line, fields joined by ",", new records appended.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qelvix {

// The fields of a list line split at ",", `count` of them (missing ones "").
std::vector<std::string> SplitRecordFields(const std::string& line, std::size_t count);

// Appends one line (CR LF) to a list file, creating it when missing; a last
// line without its line end gets one first, so lines never merge.
bool AppendListLine(const std::filesystem::path& file, const std::string& line);

}  // namespace qelvix
