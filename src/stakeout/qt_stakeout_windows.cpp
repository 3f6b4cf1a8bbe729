// Registration of the Stake-out windows (坐标正算, 坐标反算, 路面计算).
// Each window adds one factory.Add line here, under the main window's
// button name or its own window name.
#include "platform/window_factory.h"

namespace qelvix {

void AddStakeoutWindows(WindowFactory& factory) {
  (void)factory;
}

}  // namespace qelvix
