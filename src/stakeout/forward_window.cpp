/*
 * Builds the forward-computation window and runs its batches. Compute copies the grid's data rows
 * into a shared Job, lets PrepareForwardBatch plan and reshape that table, mirrors the prepared
 * shape back into the grid, then gives ComputeForwardRows to the BatchRunner. Each progress report
 * calls WriteRows, which copies only the rows finished since the last report into the grid;
 * EndBatch stores the job's last chainage in the session and re-enables the controls. The writing_
 * flag stays set from the grid's preparation until EndBatch, so the window's own writes never
 * clear the interval field. The plot actions read the grid's current selection directly.
 */
#include "stakeout/forward_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "alignment/project_engine.h"
#include "base/batch_steps.h"
#include "base/number_rules.h"
#include "base/text_helpers.h"
#include "base/value_text.h"
#include "params/editable_grid_widget.h"
#include "params/parameter_editor_window.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "base/batch_progress.h"
#include "stakeout/selection_plots.h"
#include "platform/qt_controls.h"
#include "workspace/about.h"
#include "workspace/main_window.h"
#include "workspace/session.h"

namespace qelvix {
namespace {

// Positions and heights are kept in twips and divided by 15 for pixels; for example, the left edge
// of 7000 twips becomes 466 pixels after integer division.
constexpr int kTwipsPerPixel = 15;
constexpr int kLeftTwips = 7000;
constexpr int kTopTwips = 200;
constexpr int kHeightTwips = 8000;
constexpr int kTallHeightTwips = 10000;

// Every caption here is a UTF-8 narrow literal, so it must pass through fromUtf8 to keep its
// Chinese text intact.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The eight notes shown below the buttons while Check3 is ticked; each becomes a label named Note1
// to Note8 in this order.
const char* const kNotes[] = {
    "1.桩号必须输入，前面不能有空行，可手动输入也可批量复制粘贴，夹角格式为D.MMSS",
    "2.输入桩号间距，自动从输入的桩号开始计算至终点桩号；间距为0，只计算输入桩号数据",
    "3.偏距和夹角，第一行不输入或空，默认为0，后面每行偏距、夹角为空，则同上一行偏数值",
    "4.计算出的高程为偏距处路面设计高程，偏距超过路面设计宽度，计算出的高程为边桩处高程",
    "5.选中XY坐标区域右键可自动展图到空白CAD中，展到线路平面图需要先打开平面图",
    "6.不勾选随机H仅对计算出的X、Y加允许误差值；√选随机H对计算出的X、Y、H加允许误差值；0或空不随机；随机数最小值与最大值单位m",
    "7.偏距(夹角)支持2组数据,中间用分号“;”隔开.根据偏距1夹角1计算出的坐标,二次计算距离2转角2的坐标;勾选L垂距自动计算斜长",
    "8.【展圆】需要先框选XY两列绘图区域；下一列为圆半径可选输,首行半径为空默认1,后续半径为空取上行有效半径值",
};

// The caption doubles as the checkbox's accessible text.
QCheckBox* MakeCheck(const char* name, const char* caption, QWidget* parent) {
  auto* check = new QCheckBox(U(caption), parent);
  NameControl(check, U(name), U(caption));
  return check;
}

// Items are added by the caller; the label is only the accessible text, not shown.
QComboBox* MakeCombo(const char* name, const char* label, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  NameControl(combo, U(name), U(label));
  return combo;
}

// Status labels are plain text, so engine-made strings are never read as rich text.
QLabel* MakeStatus(const char* name, const char* label, QWidget* parent) {
  auto* status = new QLabel(parent);
  NameControl(status, U(name), U(label));
  status->setTextFormat(Qt::PlainText);
  return status;
}

}  // namespace

// One batch: the table it computes, its plan, settings and engine. Shared
// with the worker thread, so it outlives the window when the window goes first.
struct ForwardWindow::Job {
  // Grid row r is at index r - 1, the grid's empty last row included; the worker writes the
  // outputs here and WriteRows copies them from here.
  ForwardTable table;
  ForwardPlan plan;
  ForwardSettings settings;
  // A copy of the session's last chainage that the engine updates through ShareLastChainage;
  // EndBatch writes it back, so the worker never touches the session.
  std::optional<double> lastChainage;
  // Owned by the job, so the engine lives as long as the worker needs it.
  std::unique_ptr<ProjectEngine> engine;
  // Copied from uniform_ when the batch starts, so a later SetUniformSource changes only the next
  // batches.
  std::function<double()> uniform;
};

// BuildControls must come first because ShowRanges writes into ranges_ and end_; the modified flag
// is cleared after that, so the freshly built grid counts as unchanged.
ForwardWindow::ForwardWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), uniform_(SystemUniformSource()) {
  NameControl(this, U(kForwardWindowName), U(kWindowCaptionPrefix) + QStringLiteral("坐标正算"));
  SetToolCaption(this, QStringLiteral("坐标正算"));
  BuildControls();
  ShowRanges();
  grid_->SetModifiedFlag(false);
  move(kLeftTwips / kTwipsPerPixel, kTopTwips / kTwipsPerPixel);
  SetNotesShown(false);
}

ForwardWindow::~ForwardWindow() = default;

void ForwardWindow::BuildControls() {
  auto* heading = MakeHeading(QStringLiteral("坐标高程正算"), this);
  NameControl(heading, QStringLiteral("Label1"), heading->text());

  // Fields of the computation.
  interval_ = MakeField(QStringLiteral("Text2"), QStringLiteral("桩号间距"), NumericKeyFilter, this);
  end_ = MakeField(QStringLiteral("Text3"), QStringLiteral("终点桩号"), NumericKeyFilter, this);
  thickness_ = MakeField(QStringLiteral("Text5"), QStringLiteral("结构层厚:"), NumericKeyFilter, this);
  noiseMin_ = MakeField(QStringLiteral("Text6"), QStringLiteral("随机范围"), ListKeyFilter, this);
  noiseMax_ = MakeField(QStringLiteral("Text7"), QStringLiteral("随机范围"), ListKeyFilter, this);
  noiseMin_->setToolTip(QStringLiteral("随机范围最小值，单位m"));
  noiseMax_->setToolTip(QStringLiteral("随机范围最大值，单位m"));
  noiseMin_->setText(QStringLiteral("0"));
  noiseMax_->setText(QStringLiteral("0"));
  noiseOnElevation_ = MakeCheck("Check1", "随机H", this);
  for (QLineEdit* field : {interval_, end_, thickness_}) field->setMinimumWidth(80);
  for (QLineEdit* field : {noiseMin_, noiseMax_}) {
    field->setMinimumWidth(40);
    field->setMaximumWidth(56);
  }

  decimals_ = MakeCombo("Combo3", "小数位数", this);
  decimals_->setToolTip(QStringLiteral("小数位数"));
  // The items are "0" to "4", so the index equals the number of decimals; ReadSettings relies on
  // this. Index 3 matches the default in ForwardSettings.
  for (int n = 0; n <= 4; ++n) decimals_->addItem(QString::number(n));
  decimals_->setCurrentIndex(3);
  column8_ = MakeCombo("Combo1", "切线角/横坡值", this);
  // The items follow kColumn8Items; ReadSettings maps the chosen text back through Column8ModeOf.
  for (const char* item : kColumn8Items) column8_->addItem(U(item));
  panel_ = MakeCombo("Combo2", "板块偏距", this);
  panel_->setToolTip(QStringLiteral("根据桩号自动计算选择板块的偏距"));
  // The empty first item stands for PanelEdge::kNone, since PanelEdgeOf("") gives kNone.
  panel_->addItem(QString());
  for (const char* item : kPanelItems) panel_->addItem(U(item));
  perpendicular_ = MakeCheck("Check4", "L垂距", this);
  perpendicular_->setToolTip(QStringLiteral("勾选L垂距，根据录入的偏距2和夹角2计算斜长(Lx=Lc/sinJ)"));
  closePolyline_ = MakeCheck("Check5", "闭合线", this);
  labels_ = MakeCheck("Check2", "展图号", this);
  textHeight_ = MakeField(QStringLiteral("Text4"), QStringLiteral("字高"), NumericKeyFilter, this);
  textHeight_->setToolTip(QStringLiteral("展点桩号+偏距字体高度"));
  textHeight_->setText(QStringLiteral("3"));
  textHeight_->setMinimumWidth(32);
  textHeight_->setMaximumWidth(40);

  // The grid.
  EditableGridConfig config =
      MakeGridConfig(GridWindow::Forward, {{QStringLiteral("序号"), 600},
                                           {QStringLiteral("桩号"), 1300},
                                           {QStringLiteral("偏距;L"), 1200},
                                           {QStringLiteral("夹角;J"), 1000},
                                           {QStringLiteral("坐标X"), 1400},
                                           {QStringLiteral("坐标Y"), 1300},
                                           {QStringLiteral("边桩Z"), 1100},
                                           {QStringLiteral("设计高"), 1100},
                                           {QStringLiteral("切线角/横坡值"), 1800}});
  config.accessibleName = QStringLiteral("坐标高程正算");
  grid_ = new EditableGrid(std::move(config), context_.clipboard, this);
  FitGridColumns(grid_);
  // Each of the three menu actions works on whatever cells are selected when it is chosen.
  grid_->AddMenuItem(QStringLiteral("展圆(&Y)"), [this] { PlotCircles(); });
  grid_->AddMenuItem(QStringLiteral("桩轴线"), [this] { PlotStakeAxes(); });
  grid_->AddMenuItem(QStringLiteral("展线段"), [this] { PlotPolyline(); });
  // Editing the grid chooses the listed rows: the interval is emptied.
  connect(grid_, &EditableGrid::editTextChanged, this, [this] {
    // Only typing by the user clears the interval; the window's own writes during a batch run with
    // writing_ set.
    if (!writing_) interval_->clear();
  });

  // Status line.
  ranges_ = MakeStatus("Label10", "线路范围", this);
  ranges_->setStyleSheet(QStringLiteral("color: #0b3d91;"));
  percent_ = MakeStatus("Label5", "进度百分比", this);
  count_ = MakeStatus("Label6", "计算行数", this);
  elapsed_ = MakeStatus("Label7", "批量用时", this);
  progress_ = new QProgressBar(this);
  NameControl(progress_, QStringLiteral("ProgressBar1"), QStringLiteral("计算进度"));
  // A range of 0 to 1 at value 0 shows an empty bar until Compute sets the batch's range.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setTextVisible(false);

  // Buttons.
  compute_ = MakeButton(QStringLiteral("计算"), QStringLiteral("计算"), this);
  auto* open = MakeButton(QStringLiteral("Command5"), QStringLiteral("查看数据"), this);
  auto* remove = MakeButton(QStringLiteral("Command3"), QStringLiteral("删除选行"), this);
  auto* insert = MakeButton(QStringLiteral("Command4"), QStringLiteral("插入一行"), this);
  auto* clear = MakeButton(QStringLiteral("Command11"), QStringLiteral("清空选中"), this);
  connect(compute_, &QPushButton::clicked, this, [this] { Compute(); });
  connect(open, &QPushButton::clicked, this, [this] {
    OpenOrReport(context_.launcher, context_.dialogs, context_.session.ResultFolder());
  });
  // SetBatchControlsEnabled finds these three buttons by the names given above, so renaming one
  // leaves it enabled during a batch.
  connect(remove, &QPushButton::clicked, grid_, &EditableGrid::DeleteSelectedRows);
  connect(insert, &QPushButton::clicked, grid_, &EditableGrid::InsertRowAtSelection);
  connect(clear, &QPushButton::clicked, grid_, &EditableGrid::ClearSelectedCells);
  notesCheck_ = MakeCheck("Check3", "说明：", this);
  connect(notesCheck_, &QCheckBox::toggled, this, [this](bool on) { SetNotesShown(on); });

  notes_ = new QWidget(this);
  auto* notesLayout = new QVBoxLayout(notes_);
  notesLayout->setContentsMargins(4, 0, 4, 0);
  notesLayout->setSpacing(2);
  int number = 0;
  for (const char* note : kNotes) {
    auto* label = new QLabel(U(note), notes_);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The prefix increment numbers the labels from 1, giving Note1 to Note8.
    NameControl(label, QStringLiteral("Note%1").arg(++number), label->text());
    notesLayout->addWidget(label);
  }

  // Layout: heading; two rows of fields; grid; status; buttons; notes.
  auto* fields = new QHBoxLayout;
  fields->addWidget(MakeLabel(QStringLiteral("桩号间距"), interval_, this));
  fields->addWidget(interval_);
  fields->addWidget(MakeLabel(QStringLiteral("终点桩号"), end_, this));
  fields->addWidget(end_);
  fields->addWidget(MakeLabel(QStringLiteral("结构层厚:"), thickness_, this));
  fields->addWidget(thickness_);
  fields->addWidget(MakeLabel(QStringLiteral("随机范围"), noiseMin_, this));
  fields->addWidget(noiseMin_);
  fields->addWidget(new QLabel(QStringLiteral("～"), this));
  fields->addWidget(noiseMax_);
  fields->addWidget(noiseOnElevation_);
  fields->addStretch(1);

  auto* options = new QHBoxLayout;
  options->addWidget(MakeLabel(QStringLiteral("小数位数"), decimals_, this));
  options->addWidget(decimals_);
  options->addWidget(column8_);
  options->addWidget(MakeLabel(QStringLiteral("板块偏距"), panel_, this));
  options->addWidget(panel_);
  options->addWidget(perpendicular_);
  options->addSpacing(12);
  options->addWidget(closePolyline_);
  options->addWidget(labels_);
  options->addWidget(MakeLabel(QStringLiteral("字高"), textHeight_, this));
  options->addWidget(textHeight_);
  options->addStretch(1);

  // The counters keep their room when they grow during a batch.
  const QFontMetrics metrics(font());
  // Each minimum width fits the widest text expected, such as "100000/100000", so the status line
  // does not shift while the counters grow.
  percent_->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("100.0%")) + 4);
  count_->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("100000/100000")) + 4);
  elapsed_->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("批量用时:9999秒")) + 4);
  auto* status = new QHBoxLayout;
  status->addWidget(ranges_, 3);
  status->addWidget(progress_, 2);
  status->addWidget(percent_);
  status->addWidget(count_);
  status->addWidget(elapsed_);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(compute_);
  buttons->addWidget(open);
  buttons->addWidget(remove);
  buttons->addWidget(insert);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  buttons->addWidget(notesCheck_);

  auto* main = new QVBoxLayout(this);
  main->setSpacing(4);
  main->addWidget(heading);
  main->addLayout(fields);
  main->addLayout(options);
  main->addWidget(grid_, 1);
  main->addLayout(status);
  main->addLayout(buttons);
  main->addWidget(notes_);

  // Keyboard: the fields, the grid, then the buttons.
  QWidget* order[] = {interval_,      end_,     thickness_,      noiseMin_, noiseMax_,
                      noiseOnElevation_, decimals_, column8_, panel_,     perpendicular_,
                      closePolyline_, labels_,  textHeight_,     grid_,     compute_,
                      open,           remove,   insert,          clear,     notesCheck_};
  // Links each control to the next; the bound i + 1 < size stops at the last pair, so twenty
  // controls give nineteen links.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

// The height is 533 pixels with the notes hidden (8000 / 15) and 666 with them shown (10000 / 15);
// the width never shrinks below its current value or the layout's hint.
void ForwardWindow::SetNotesShown(bool shown) {
  notes_->setVisible(shown);
  const int height = (shown ? kTallHeightTwips : kHeightTwips) / kTwipsPerPixel;
  resize(std::max(width(), sizeHint().width()), height);
}

// Without a project nothing is shown. With an empty element table the notice appears, yet the
// range text and end chainage are still written from whatever the table reports.
void ForwardWindow::ShowRanges() {
  if (!context_.session.HasProject()) return;
  ProjectEngine engine(context_.session.ParameterFolder(), context_.session.transitionModes,
                       &context_.dialogs);
  const ElementTable& elements = engine.Elements();
  if (elements.Empty()) context_.dialogs.ShowMessage(kNoLineElementMessage, kCaptionNotice);
  // Only profileStart and profileEnd of this result are used, for the range text.
  const ProfileResult profile = engine.ProfileElevation(0);
  ranges_->setText(QString::fromStdString(StakeRangeText(elements.Start(), elements.End(),
                                                         profile.profileStart, profile.profileEnd,
                                                         context_.session.chainagePrefix)));
  // The end field defaults to the line's end chainage, so interval mode runs to the end of the
  // line unless the user changes it.
  end_->setText(QString::fromStdString(ShortestText(elements.End())));
}

// A combo text that its lookup does not know falls back to the default mode or to no panel.
ForwardSettings ForwardWindow::ReadSettings() const {
  ForwardSettings s;
  s.interval = FieldText(interval_);
  s.end = FieldText(end_);
  s.thickness = FieldText(thickness_);
  s.noiseMin = FieldText(noiseMin_);
  s.noiseMax = FieldText(noiseMax_);
  s.noiseOnElevation = noiseOnElevation_->isChecked();
  s.decimals = decimals_->currentIndex();
  s.column8 = Column8ModeOf(column8_->currentText().toStdString()).value_or(Column8Mode::kDegreeText);
  s.panel = PanelEdgeOf(panel_->currentText().toStdString()).value_or(PanelEdge::kNone);
  s.perpendicular = perpendicular_->isChecked();
  return s;
}

// A second click while a batch runs does nothing.
void ForwardWindow::Compute() {
  if (runner_.Running()) return;
  // Commits an open cell editor first, so its text is in the grid before the rows are copied.
  grid_->CommitEdit();
  if (!context_.session.HasProject()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return;
  }
  auto job = std::make_shared<Job>();
  job->settings = ReadSettings();
  job->uniform = uniform_;
  const int rows = grid_->Rows();
  // Grid row 0 is the header, so a grid of 5 rows gives 4 table rows; the minimum of 1 keeps
  // table[0] valid for row 1 even when the grid holds only its header.
  job->table.resize(static_cast<std::size_t>(std::max(rows - 1, 1)));
  // Column 0, the row number, is not copied and stays empty in the table.
  for (int r = 1; r < rows; ++r)
    for (int c = kForwardChainageCol; c < kForwardColumnCount; ++c)
      job->table[static_cast<std::size_t>(r - 1)][c] = grid_->Utf8Text(r, c);

  // On either error the function returns before the grid is touched, so the grid keeps its rows
  // and outputs; only the discarded table was changed.
  job->plan = PrepareForwardBatch(job->table, job->settings);
  if (job->plan.status == ForwardStatus::kNoRows) {
    context_.dialogs.ShowMessage(kForwardNoChainageMessage, kCaptionNotice);
    return;
  }
  if (job->plan.status == ForwardStatus::kTooManyRows) {
    context_.dialogs.ShowMessage(kBatchTooManyRowsText, kCaptionNotice);
    return;
  }

  // One engine per "计算": the parameter files as they are now. Its message
  // about a missing line-element table is shown here, once, before the
  // worker starts; the worker keeps its LastChainage until the end.
  job->engine = std::make_unique<ProjectEngine>(context_.session.ParameterFolder(),
                                                context_.session.transitionModes, &context_.dialogs);
  job->lastChainage = context_.session.lastChainage;
  // The engine reads and updates the job's copy through this pointer during the batch.
  job->engine->ShareLastChainage(&job->lastChainage);
  if (job->engine->Elements().Empty()) job->engine->EvaluateAlignment(0, 0, 0);

  // The grid as prepared: its rows, outputs emptied, row 1's defaults.
  writing_ = true;
  // The prepared table's size, which in interval mode is n + 1 rows, the last one empty.
  const int lastRow = static_cast<int>(job->table.size());
  // In interval mode the grid is first cut to the header and rows 1 and 2, as the table was,
  // before it is sized to match the table.
  if (job->plan.intervalMode) grid_->SetRows(3);
  grid_->SetRows(lastRow + 1);
  // Selecting columns 4 to 8 of every data row and clearing that selection empties the outputs, as
  // PrepareForwardBatch did in the table.
  grid_->SetSelection(SelectionRect::Of(1, kForwardXCol, lastRow, kForwardAzimuthCol));
  grid_->ClearSelectedCells();
  // Shows row 1's inputs as prepared, including a default offset of "0" and angle of "90" when
  // they were empty.
  for (int c = kForwardChainageCol; c <= kForwardAngleCol; ++c)
    grid_->SetUtf8Text(1, c, job->table[0][c]);
  if (job->plan.intervalMode)
    for (int c = kForwardChainageCol; c <= kForwardAngleCol; ++c)
      grid_->SetUtf8Text(2, c, job->table[1][c]);

  // The max with 1 keeps the bar's range valid even when the plan has no rows.
  progress_->setRange(0, static_cast<int>(std::max(job->plan.rows, 1L)));
  progress_->setValue(0);
  percent_->setText(QString::fromStdString(BatchPercentText(0, job->plan.rows)));
  count_->setText(QString::fromStdString(BatchCountText(0, job->plan.rows)));
  elapsed_->clear();
  SetBatchControlsEnabled(false);
  // The window's pointer lets WriteRows and EndBatch reach the job; the worker's lambda holds its
  // own shared_ptr, so the job outlives a window destroyed first.
  job_ = job;
  // A new batch starts copying from table row 0.
  written_ = 0;
  clock_.start();
  // The adapter drops the total, since the runner's report takes only the number of rows done; the
  // end callback ignores its flag, so a stopped batch ends like a finished one.
  runner_.Start(
      [job](const std::function<bool(long)>& report) {
        ComputeForwardRows(job->table, job->plan, job->settings, *job->engine, job->uniform,
                           [&report](long done, long) { return report(done); });
      },
      [this](long done) { WriteRows(done); }, [this](bool) { EndBatch(); });
}

// Copies table rows written_ to doneRows - 1 into grid rows written_ + 1 to doneRows, columns 1 to
// 8, because interval mode also produces chainages; for example, written_ 10 and doneRows 25 write
// grid rows 11 to 25.
void ForwardWindow::WriteRows(long doneRows) {
  if (!job_) return;
  const ForwardTable& table = job_->table;
  const long total = job_->plan.rows;
  // Repainting is paused during the copy, so the grid repaints once per report rather than once
  // per cell.
  grid_->setUpdatesEnabled(false);
  for (long r = written_; r < doneRows && r < static_cast<long>(table.size()); ++r)
    for (int c = kForwardChainageCol; c < kForwardColumnCount; ++c)
      grid_->SetUtf8Text(static_cast<int>(r + 1), c, table[static_cast<std::size_t>(r)][c]);
  grid_->setUpdatesEnabled(true);
  // The max keeps written_ from moving back, so a smaller report never makes rows be copied again.
  written_ = std::max(written_, doneRows);
  // Clamped to the total so the bar stays within its range.
  progress_->setValue(static_cast<int>(std::min(doneRows, total)));
  percent_->setText(QString::fromStdString(BatchPercentText(doneRows, total)));
  count_->setText(QString::fromStdString(BatchCountText(doneRows, total)));
}

void ForwardWindow::EndBatch() {
  // The updated last chainage returns to the session, so later engines start from where this batch
  // stopped.
  if (job_) context_.session.lastChainage = job_->lastChainage;
  job_.reset();
  elapsed_->setText(QString::fromStdString(BatchElapsedText(clock_.elapsed() / 1000.0)));
  // Marks the grid as changed, so closing the window considers the computed rows.
  grid_->SetModifiedFlag(true);
  // Cleared only after the last rows are in the grid, so user edits clear the interval again from
  // here on.
  writing_ = false;
  SetBatchControlsEnabled(true);
}

void ForwardWindow::SetBatchControlsEnabled(bool enabled) {
  // While a batch runs its rows belong to it: the grid and the actions that
  // change it wait; closing the window stops the batch.
  grid_->setEnabled(enabled);
  compute_->setEnabled(enabled);
  // The buttons are found by their object names, so their names must match those given in
  // BuildControls.
  for (const char* name : {"Command3", "Command4", "Command11"})
    if (auto* button = findChild<QPushButton*>(U(name))) button->setEnabled(enabled);
}

void ForwardWindow::PlotCircles() {
  // The empty braces pass the default circle options.
  PlotSelectionCircles(grid_->Cells(), grid_->Selection().Normalized(), {},
                       {context_.drawing, context_.session.cadMaximize, context_.dialogs});
}

void ForwardWindow::PlotPolyline() {
  PolylinePlotOptions options;
  options.close = closePolyline_->isChecked();
  options.stationLabels = labels_->isChecked();
  // The text height is read when the polyline is drawn, not when the field changes.
  options.textHeight = Val(FieldText(textHeight_));
  PlotSelectionPolyline(grid_->Cells(), grid_->Selection().Normalized(), options,
                        {context_.drawing, context_.session.cadMaximize, context_.dialogs});
}

// Uses a fresh engine that shares the session's last chainage directly, so the cross lines follow
// the parameter files as they are now.
void ForwardWindow::PlotStakeAxes() {
  if (!context_.session.HasProject()) return;
  grid_->CommitEdit();
  ProjectEngine engine(context_.session.ParameterFolder(), context_.session.transitionModes,
                       &context_.dialogs);
  engine.ShareLastChainage(&context_.session.lastChainage);
  qelvix::PlotStakeAxes(grid_->Cells(), grid_->Selection().Normalized(), engine,
                        {context_.drawing, context_.session.cadMaximize, context_.dialogs});
}

void ForwardWindow::closeEvent(QCloseEvent* event) {
  // A running batch stops after its current row; the rows done stay.
  if (runner_.Running()) runner_.Stop();
  // The stop is requested before the check, so KeepWindowForComputedRows sees the rows already in
  // the grid; ignoring the event keeps the window open.
  if (KeepWindowForComputedRows(this, *grid_, context_.dialogs))
    event->ignore();
  else
    event->accept();
}

}  // namespace qelvix
