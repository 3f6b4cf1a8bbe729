// Opens folders and files with the desktop's default handler
// (QDesktopServices on a file: URL); no command line is ever built.
#pragma once

#include "platform/launcher.h"

namespace qelvix {

class QtLauncher : public Launcher {
 public:
  bool Open(const std::filesystem::path& fileOrFolder) override;
};

}  // namespace qelvix
