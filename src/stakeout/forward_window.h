// The window 正算 ("坐标正算"): stake positions typed as chainage, offset and
// angle in the grid `Grid1` become X, Y, the design elevation at the offset,
// the profile elevation and the tangent azimuth or crossfall. The interval
// mode generates the chainages; a carriageway panel can give the offsets;
// selected coordinates are drawn as circles, a polyline, or cross lines at
// the stakes. The computation itself is stakeout/forward_batch.h; a batch
// runs on a worker thread while the window shows its progress.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/app_context.h"
#include "stakeout/forward_batch.h"
#include "stakeout/qt_batch_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qelvix {

class EditableGrid;

inline constexpr const char* kForwardWindowName = "正算";

class ForwardWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ForwardWindow(AppContext& context, QWidget* parent = nullptr);
  ~ForwardWindow() override;

  EditableGrid* Grid() const { return grid_; }

  // "计算": starts the batch; the rows appear in the grid as they are done.
  void Compute();
  bool BatchRunning() const { return runner_.Running(); }
  // Waits for a running batch to end (its rows are then in the grid).
  void WaitForBatch() { runner_.Wait(); }

  // The noise source of the next batches (uniform on [0, 1)); the system's
  // by default.
  void SetUniformSource(std::function<double()> uniform) { uniform_ = std::move(uniform); }

  // Right-click items on the grid's `SelectionRect`.
  void PlotCircles();    // "展圆(Y)"
  void PlotStakeAxes();  // "桩轴线"
  void PlotPolyline();   // "展线段"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  void ShowRanges();
  ForwardSettings ReadSettings() const;
  void WriteRows(long doneRows);
  void EndBatch();
  void SetBatchControlsEnabled(bool enabled);
  void SetNotesShown(bool shown);

  AppContext& context_;
  EditableGrid* grid_ = nullptr;
  QLineEdit* interval_ = nullptr;    // Text2
  QLineEdit* end_ = nullptr;         // Text3
  QLineEdit* textHeight_ = nullptr;  // Text4
  QLineEdit* thickness_ = nullptr;   // Text5
  QLineEdit* noiseMin_ = nullptr;    // Text6
  QLineEdit* noiseMax_ = nullptr;    // Text7
  QCheckBox* noiseOnElevation_ = nullptr;  // Check1
  QCheckBox* labels_ = nullptr;            // Check2
  QCheckBox* notesCheck_ = nullptr;        // Check3
  QCheckBox* perpendicular_ = nullptr;     // Check4
  QCheckBox* closePolyline_ = nullptr;     // Check5
  QComboBox* column8_ = nullptr;           // Combo1
  QComboBox* panel_ = nullptr;             // Combo2
  QComboBox* decimals_ = nullptr;          // Combo3
  QPushButton* compute_ = nullptr;         // 计算
  QLabel* ranges_ = nullptr;               // Label10
  QLabel* percent_ = nullptr;              // Label5
  QLabel* count_ = nullptr;                // Label6
  QLabel* elapsed_ = nullptr;              // Label7
  QProgressBar* progress_ = nullptr;       // ProgressBar1
  QWidget* notes_ = nullptr;

  std::function<double()> uniform_;
  std::shared_ptr<Job> job_;
  long written_ = 0;  // rows of the running batch already in the grid
  QElapsedTimer clock_;
  // Set while the window itself writes into the grid: the interval stays.
  bool writing_ = false;
  BatchRunner runner_;
};

}  // namespace qelvix
