// What every window of the desktop program receives: the session and the
// platform services. Owned by main(); windows keep a reference.
#pragma once

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "workspace/session.h"

namespace qelvix {

class DrawingHost;   // platform/drawing_host.h: the drawing window acting as the CAD program
class WorkbookHost;  // platform/workbook_host.h: spreadsheet files in and out

struct AppContext {
  Session& session;
  Dialogs& dialogs;
  Clipboard& clipboard;
  Launcher& launcher;
  DrawingHost* drawing = nullptr;
  WorkbookHost* workbooks = nullptr;
};

}  // namespace qelvix
