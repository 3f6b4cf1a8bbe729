// The window 平面图 ("线路平面图"): draws the road plan of the current
// project into the drawing window and saves it as the project's plan
// drawing, reopens that drawing, and opens the result folder. The fields
// are read into PlanOptions; the drawing itself is plan_drawing.h.
#pragma once

#include <QWidget>

#include "platform/app_context.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qelvix {

struct PlanProgress;

class PlanWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PlanWindow(AppContext& context, QWidget* parent = nullptr);

  // "绘制平面图", "查看平面图", "查看文件夹".
  void DrawPlanDrawing();
  void ViewPlanDrawing();
  void ViewFolder();

 private:
  void ShowRange();
  void ApplyDefaults(bool on);
  void ShowProgress(const PlanProgress& progress);

  AppContext& context_;
  QLabel* range_ = nullptr;  // Label19
  QLineEdit* halfWidth_ = nullptr;  // LK
  QComboBox* sizes_[4] = {};        // ZT1 … ZT4
  QCheckBox* defaults_ = nullptr;   // Check3
  QCheckBox* intersectionPoints_ = nullptr;  // Check1
  QCheckBox* elementTable_ = nullptr;        // Check2
  QProgressBar* progress_ = nullptr;         // ProgressBar1
  QLabel* percent_ = nullptr;                // Label2
  QLabel* count_ = nullptr;                  // Label3
  QLabel* detail_ = nullptr;                 // Label4
  qint64 lastRefreshMs_ = 0;
};

}  // namespace qelvix
