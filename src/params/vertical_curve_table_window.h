// The window 竖曲线成果表: the result table of the vertical-curve editor's
// points, read-only, by the traditional parabola ("传统计算", at opening) or
// the exact circle ("精确计算").
#pragma once

#include <QWidget>
#include <vector>

#include "alignment/vertical_profile.h"
#include "platform/app_context.h"

class QRadioButton;

namespace qelvix {

class EditableGrid;

inline constexpr const char* kVerticalCurveTableWindowName = "竖曲线成果表";

class VerticalCurveTableWindow : public QWidget {
  Q_OBJECT

 public:
  explicit VerticalCurveTableWindow(AppContext& context, QWidget* parent = nullptr);

  // Shows the points (the editor's rows) computed by "传统计算".
  void ShowPoints(const std::vector<GradePoint>& points);

  EditableGrid* Grid() const { return grid_; }

 private:
  // Recomputes the result columns from the table's own columns 1 … 3.
  void Recompute();

  EditableGrid* grid_ = nullptr;
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
};

}  // namespace qelvix
