/*
 * Opens a local path with the desktop's default handler through a file URL; an empty path returns
 * false.
 */
#include "platform/qt_launcher.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/qt_strings.h"

namespace qelvix {

bool QtLauncher::Open(const std::filesystem::path& fileOrFolder) {
  if (fileOrFolder.empty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(fileOrFolder)));
}

}  // namespace qelvix
