// The window 路宽横坡: the four cross-section template tables of the project
// (left and right widths, left and right crossfalls) side by side in one grid.
#pragma once

#include "params/parameter_editor_window.h"

namespace qelvix {

inline constexpr const char* kWidthCrossfallEditorWindowName = "路宽横坡";

class WidthCrossfallEditorWindow : public ParameterEditorWindow {
  Q_OBJECT

 public:
  explicit WidthCrossfallEditorWindow(AppContext& context, QWidget* parent = nullptr);

 protected:
  bool SaveFiles() override;
};

}  // namespace qelvix
