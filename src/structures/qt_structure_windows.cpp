// Registration of the Structure windows (结构物, 结构单, 桥梁, 支座桩基).
// Each window adds one factory.Add line here, under the main window's
// button name or its own window name.
#include "platform/window_factory.h"

namespace qelvix {

void AddStructureWindows(WindowFactory& factory) {
  (void)factory;
}

}  // namespace qelvix
