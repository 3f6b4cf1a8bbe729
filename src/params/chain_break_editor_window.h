// The window 断链: the chain breaks of the project ("断链参数.txt"), the
// chainage before and after each break and the amount of the break. The
// breaks are recorded only; no computation applies them.
#pragma once

#include "params/parameter_editor_window.h"

namespace qelvix {

inline constexpr const char* kChainBreakEditorWindowName = "断链";

class ChainBreakEditorWindow : public ParameterEditorWindow {
  Q_OBJECT

 public:
  explicit ChainBreakEditorWindow(AppContext& context, QWidget* parent = nullptr);

 protected:
  bool SaveFiles() override;
};

}  // namespace qelvix
