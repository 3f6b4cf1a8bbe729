// The inverse computation window 坐标反算 (`反算`): surveyed points typed,
// pasted, imported from a point file or picked in the drawing become
// chainage, offset, design elevation, fill or cut and profile elevation, row
// by row in the grid `Grid1`; the points can be drawn back with labels and a
// land-acquisition boundary annotated ("ZD").
//
// The window reads its fields and calls the core: exchange/survey_points.h
// (import), stakeout/inverse_batch.h (计算), stakeout/inverse_drawing.h and
// inverse_picks.h (the drawing buttons), stakeout/selection_plots.h (the
// right-click plots). 计算 runs on a worker thread (stakeout/qt_batch_runner.h)
// over a copy of the coordinates; the window copies the finished rows into
// its grid, so the progress shows and the window can be closed meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "params/editable_grid_widget.h"
#include "platform/app_context.h"
#include "stakeout/inverse_batch.h"
#include "stakeout/inverse_picks.h"
#include "stakeout/qt_batch_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qelvix {

class InverseWindow : public QWidget {
  Q_OBJECT

 public:
  explicit InverseWindow(AppContext& context, QWidget* parent = nullptr);
  ~InverseWindow() override;

  EditableGrid* Grid() const { return grid_; }

  // "导入": asks for a point file and fills the grid from it.
  void Import();
  // Fills the grid from a point file (the step after the file dialog).
  void ImportFile(const std::filesystem::path& file);
  // "计算": starts the batch; it runs in slices between the window's events.
  void Compute();
  bool BatchRunning() const;
  // Stops a running batch after the current row; the rows done stay.
  void StopBatch();

  // The drawing buttons.
  void PlotToCad();        // Command2 "展图到CAD"
  void AnnotateZd();       // Command1 "ZD"
  void PickTextsTool();    // Command6 "字"
  void PickPointsTool();   // Command7 "·"
  void PickPolylineTool(); // Command8 "—"
  void PickLabelledTool(); // Command9 "XY/KD"
  void PlotCircles();      // right-click "展圆(Y)"
  void PlotPolyline();     // right-click "展线段"

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void ShowRanges();
  void ArrangeNormal();
  void SetCompact(bool compact);
  void SetNotesShown(bool shown);
  void WriteRows(long doneRows);
  void EndBatch();
  void SetBatchControlsEnabled(bool enabled);
  InverseBatchOptions BatchOptions() const;
  InverseLabelOptions LabelOptions() const;
  InversePickOptions PickOptions() const;
  PlotTarget Target() const;
  std::unique_ptr<ProjectEngine> MakeEngine() const;
  int Decimals() const;

  AppContext& context_;
  EditableGrid* grid_ = nullptr;

  QLabel* title_ = nullptr;
  QComboBox* combo1_ = nullptr;  // 小数位数
  QComboBox* combo2_ = nullptr;  // import layout
  QLineEdit* text2_ = nullptr;   // 字体高
  QLineEdit* text3_ = nullptr;   // 层厚
  QLineEdit* text4_ = nullptr;   // identifier prefix
  QLineEdit* text5_ = nullptr;   // first number
  QCheckBox* check1_ = nullptr;  // 桩数字
  QCheckBox* check2_ = nullptr;  // 带编号
  QCheckBox* check3_ = nullptr;  // 带H/KD
  QCheckBox* check4_ = nullptr;  // 闭合/垂线
  QCheckBox* check5_ = nullptr;  // 说明：
  QCheckBox* check6_ = nullptr;  // mini
  QCheckBox* check7_ = nullptr;  // 反算D.MS
  QCheckBox* check8_ = nullptr;  // K拟上
  QPushButton* import_ = nullptr;
  QPushButton* compute_ = nullptr;
  QPushButton* cadButtons_[5] = {};  // ZD, 字, ·, —, XY/KD
  QLabel* label10_ = nullptr;
  QLabel* label5_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* label7_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QWidget* notes_ = nullptr;
  QList<QWidget*> normalOnly_;  // hidden in the compact mode

  // The running batch: its rows, and how many of them are in the grid.
  struct Job;
  std::shared_ptr<Job> job_;
  long written_ = 0;
  QElapsedTimer batchClock_;
  BatchRunner runner_;  // last: stops the worker before the rest goes
};

}  // namespace qelvix
