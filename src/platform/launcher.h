// Opens a folder or a file with the desktop's default handler (file browser,
// text editor, spreadsheet program). Never runs a shell command.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qelvix {

class Dialogs;

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Returns false when the desktop could not open it (no program for it).
  virtual bool Open(const std::filesystem::path& fileOrFolder) = 0;
};

// Records what would be opened; for tests and the command-line tool.
// With succeeds = false it acts as a desktop that has no program for
// anything: every call is recorded and fails.
class RecordingLauncher : public Launcher {
 public:
  bool Open(const std::filesystem::path& fileOrFolder) override {
    opened.push_back(fileOrFolder);
    return succeeds;
  }
  std::vector<std::filesystem::path> opened;
  bool succeeds = true;
};

// The notice shown when the desktop has no program for a file or a folder
// the program saved or keeps: it says where it lies, so the user can open it
// another way. The file or folder itself stays.
std::string NoProgramToOpenText(const std::filesystem::path& fileOrFolder, bool isFolder);

// Opens a file or folder; when that fails, shows NoProgramToOpenText
// (caption "提示") and returns false.
bool OpenOrReport(Launcher& launcher, Dialogs& dialogs, const std::filesystem::path& fileOrFolder);

}  // namespace qelvix
