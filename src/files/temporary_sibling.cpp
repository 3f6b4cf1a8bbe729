#include "files/temporary_sibling.h"

#include <unistd.h>

#include <random>
#include <string>
#include <system_error>

namespace qelvix {

std::filesystem::path TemporarySiblingPath(const std::filesystem::path& file) {
  std::random_device rd;
  std::uniform_int_distribution<unsigned> dist(0, 0xFFFFFF);
  std::error_code ec;
  for (;;) {
    std::string name = "." + file.filename().string() + ".tmp" + std::to_string(::getpid()) +
                       "_" + std::to_string(dist(rd));
    std::filesystem::path candidate = file.parent_path() / name;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

bool ReplaceWithTemporary(const std::filesystem::path& temp, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

}  // namespace qelvix
