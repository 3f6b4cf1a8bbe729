// What every window of the desktop program receives: the session and the
// platform services. Owned by main(); windows keep a reference.
#pragma once

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "workspace/session.h"

namespace qelvix {

struct AppContext {
  Session& session;
  Dialogs& dialogs;
  Clipboard& clipboard;
  Launcher& launcher;
};

}  // namespace qelvix
