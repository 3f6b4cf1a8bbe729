// What a site-tool window needs around it in a test: a session on a fresh
// workspace, recording dialogs and launcher, an in-memory clipboard, and a
// drawing and workbook host that record what the buttons send them.
#pragma once

#include <QString>
#include <filesystem>

#include "platform/app_context.h"
#include "platform/clipboard.h"
#include "cad/drawing_host.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "files/workbook_host.h"
#include "workspace/session.h"

namespace qelvix {

struct SiteToolHarness {
  explicit SiteToolHarness(const std::filesystem::path& root)
      : session(root),
        workbooks(root, launcher),
        context{session, dialogs, clipboard, launcher, &drawing, &workbooks} {
    session.workspace.EnsureCreated();
  }
  Session session;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  HeadlessDrawingHost drawing;
  FileWorkbookHost workbooks;
  AppContext context;
};

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace qelvix
