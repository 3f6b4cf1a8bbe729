// What every window of the desktop program receives: the session and the
// platform services. Owned by main(); windows keep a reference.
#pragma once

#include <functional>
#include <string>

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

class QWidget;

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
  // Opens (or brings forward) the window registered under a name (a main
  // window button's control name such as "曲线参数1", or a window's own name
  // such as "平曲线") and returns it; nullptr when refused or unknown. Set by
  // the main window; empty where there is none.
  std::function<QWidget*(const std::string& name)> openWindow;
};

}  // namespace qelvix
