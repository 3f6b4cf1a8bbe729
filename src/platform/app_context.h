// What every window of the desktop program receives: the session and the
// platform services. Owned by main(); windows keep a reference.
#pragma once

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

namespace qelvix {

struct Session;      // workspace/session.h: the state that lives across actions
class DrawingHost;   // cad/drawing_host.h: the drawing window acting as the CAD program
class WorkbookHost;  // files/workbook_host.h: spreadsheet files in and out

struct AppContext {
  Session& session;
  Dialogs& dialogs;
  Clipboard& clipboard;
  Launcher& launcher;
  DrawingHost* drawing = nullptr;
  WorkbookHost* workbooks = nullptr;
};

}  // namespace qelvix
