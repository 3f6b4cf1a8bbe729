// The window 平交口: the corner layout of a four-leg level intersection from
// the crossing point, the main road's azimuth, the branch angle, the two
// road widths and the four corner radii, drawn into the drawing host, with
// the corner arcs staked into the workbook "平交口逐桩坐标" in the workspace.
// It works without a project.
#pragma once

#include <QWidget>
#include <array>

#include "drawing/level_intersection_drawing.h"
#include "platform/app_context.h"

class QCheckBox;
class QLineEdit;

namespace qelvix {

class LevelIntersectionWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LevelIntersectionWindow(AppContext& context, QWidget* parent = nullptr);

  // The buttons' actions.
  void ComputeAndDraw();  // 计算绘图
  void FillExample();     // 举例
  void ShowTable();       // 查看数据

  // Text1 … Text11.
  QLineEdit* Field(int number) const { return fields_.at(static_cast<std::size_t>(number - 1)); }
  // What the last 计算绘图 did.
  const LevelIntersectionResult& LastResult() const { return last_; }

 private:
  AppContext& context_;
  std::array<QLineEdit*, kLevelIntersectionFieldCount> fields_{};
  QCheckBox* check1_ = nullptr;
  LevelIntersectionResult last_;
};

}  // namespace qelvix
