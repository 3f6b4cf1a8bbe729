// The window 圆弧: the circle through two points with a given radius, any
// point on the arc, and the hand-over of its results to the drawing and the
// batch table (hooks connected by the program).
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "platform/app_context.h"
#include "tools/arc_batch_table.h"
#include "tools/arc_points.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qelvix {

class ArcPointsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ArcPointsWindow(AppContext& context, QWidget* parent = nullptr);

  // "单点绘制" (the wanted point) and "绘制圆弧" (the arc and its construction
  // lines) receive the results of a successful computation; "批量计算"
  // receives them with the batch fields as typed (checked by the table).
  using DrawHook = std::function<void(const ArcPoints&)>;
  using BatchHook = std::function<void(const ArcPoints&, const ArcBatchFields&)>;
  void SetDrawPointHook(DrawHook hook) { drawPointHook_ = std::move(hook); }
  void SetDrawArcHook(DrawHook hook) { drawArcHook_ = std::move(hook); }
  void SetBatchHook(BatchHook hook) { batchHook_ = std::move(hook); }

  // 圆计算: computes and fills A1 … A6 (cleared after a message).
  ArcPoints CircleCompute();
  // The buttons' actions.
  void Compute();     // 计算 "计算(&S)"
  void DrawPoint();   // 绘点 "单点绘制"
  void DrawArc();     // 绘图 "绘制圆弧"
  void Batch();       // 批量 "批量计算"

  // The results of the last 圆计算.
  const ArcPoints& LastResult() const { return last_; }

 private:
  QLineEdit* F(const char* name) const { return fields_.at(name); }

  AppContext& context_;
  std::map<std::string, QLineEdit*> fields_;
  QRadioButton* option2_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QWidget* batchPanel_ = nullptr;
  ArcPoints last_;
  DrawHook drawPointHook_;
  DrawHook drawArcHook_;
  BatchHook batchHook_;
};

}  // namespace qelvix
