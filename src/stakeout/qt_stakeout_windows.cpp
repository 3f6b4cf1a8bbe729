// Registration of the Stake-out windows (坐标正算, 坐标反算, 路面计算).
// Each window adds one factory.Add line here, under the main window's
// button name or its own window name.
#include "platform/window_factory.h"
#include "stakeout/forward_window.h"
#include "stakeout/subgrade_window.h"
#include "stakeout/inverse_window.h"

namespace qelvix {

void AddStakeoutWindows(WindowFactory& factory) {
  factory.Add(QStringLiteral("正算坐标"), [](AppContext& c) { return new ForwardWindow(c); }, true);
  factory.Add(QStringLiteral("反算桩号"), [](AppContext& c) { return new InverseWindow(c); }, true);
  factory.Add(QStringLiteral("路基路面"), [](AppContext& c) { return new SubgradeWindow(c); }, true);
}

}  // namespace qelvix
