// Registration of the Drawing windows (横断面图, 原地面线, 分列, 平面图, 平交口).
// Each window adds one factory.Add line here, under the main window's
// button name or its own window name.
#include "platform/window_factory.h"

namespace qelvix {

void AddDrawingWindows(WindowFactory& factory) {
  (void)factory;
}

}  // namespace qelvix
