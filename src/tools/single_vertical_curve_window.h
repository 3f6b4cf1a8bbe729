// The window 单条竖曲线: one vertical curve at a grade-change point,
// evaluated at one chainage by the traditional parabola or the exact circle.
// Its batch button hands the checked range to a hook.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/app_context.h"
#include "tools/single_vertical_curve.h"

class QLineEdit;
class QRadioButton;

namespace qelvix {

class SingleVerticalCurveWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SingleVerticalCurveWindow(AppContext& context, QWidget* parent = nullptr);

  // "批量计算": called with the checked range (nothing happens without a hook).
  using BatchHook = std::function<void(const VerticalCurveBatchRequest&)>;
  void SetBatchHook(BatchHook hook) { batchHook_ = std::move(hook); }

  // The buttons' actions.
  void ComputePoint();  // Command1 "单点计算"
  void ComputeBatch();  // Command2 "批量计算"

 private:
  SingleVerticalCurveFields Fields() const;

  AppContext& context_;
  BatchHook batchHook_;
  QLineEdit* a_[14] = {};  // A1 … A13 by number
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
};

}  // namespace qelvix
