#include "platform/launcher.h"

#include <system_error>

#include "platform/dialogs.h"

namespace qelvix {

// Only the lead-in wording and the closing sentence differ between a folder and a file.
std::string NoProgramToOpenText(const std::filesystem::path& fileOrFolder, bool isFolder) {
  if (isFolder)
    return "文件夹位于：" + fileOrFolder.string() + "\n没有找到可以打开此文件夹的程序。";
  return "文件已保存在：" + fileOrFolder.string() + "\n没有找到可以打开此文件的程序。";
}

bool OpenOrReport(Launcher& launcher, Dialogs& dialogs, const std::filesystem::path& fileOrFolder) {
  if (launcher.Open(fileOrFolder)) return true;
  std::error_code ec;
  // The error_code form makes a path that cannot be checked count as a file instead of throwing.
  dialogs.ShowMessage(NoProgramToOpenText(fileOrFolder, std::filesystem::is_directory(fileOrFolder, ec)),
                      kCaptionNotice);
  return false;
}

}  // namespace qelvix
