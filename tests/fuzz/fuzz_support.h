// Helpers shared by the fuzz targets: readers that take a path get the
// fuzzer's bytes through one scratch file per process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qelvix::fuzz {

inline std::filesystem::path ScratchFile(const char* extension) {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qelvix-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path();
    return std::filesystem::path(pattern);
  }();
  return folder / (std::string("input") + extension);
}

inline std::filesystem::path WriteScratch(const uint8_t* data, size_t size, const char* extension) {
  const std::filesystem::path path = ScratchFile(extension);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace qelvix::fuzz
