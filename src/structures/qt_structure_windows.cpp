// Registration of the Structure windows (结构物, 结构单, 桥梁, 支座桩基).
// Each window adds one factory.Add line here, under the main window's
// button name or its own window name.
#include "platform/window_factory.h"
#include "structures/bearing_window.h"
#include "structures/bridge_window.h"
#include "structures/single_structure_window.h"
#include "structures/structure_window.h"

namespace qelvix {

void AddStructureWindows(WindowFactory& factory) {
  factory.Add(QStringLiteral("结构计算"),
              [](AppContext& context) -> QWidget* { return new StructureWindow(context); }, true);
  factory.Add(QStringLiteral("计算结构1"),
              [](AppContext& context) -> QWidget* { return new SingleStructureWindow(context); });
  factory.Add(QStringLiteral("桥梁计算"),
              [](AppContext& context) -> QWidget* { return new BridgeWindow(context); }, true);
  factory.Add(QStringLiteral("支座桩基"),
              [](AppContext& context) -> QWidget* { return new BearingWindow(context); }, true);
}

}  // namespace qelvix
