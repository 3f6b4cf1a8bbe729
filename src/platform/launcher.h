// Opens a folder or a file with the desktop's default handler (file browser,
// text editor, spreadsheet program). Never runs a shell command.
#pragma once

#include <filesystem>
#include <vector>

namespace qelvix {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Returns false when the desktop could not open it.
  virtual bool Open(const std::filesystem::path& fileOrFolder) = 0;
};

// Records what would be opened; for tests and the command-line tool.
class RecordingLauncher : public Launcher {
 public:
  bool Open(const std::filesystem::path& fileOrFolder) override {
    opened.push_back(fileOrFolder);
    return true;
  }
  std::vector<std::filesystem::path> opened;
};

}  // namespace qelvix
