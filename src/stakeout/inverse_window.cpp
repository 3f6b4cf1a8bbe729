/*
 * Builds and runs the inverse-computation window: a fixed layout of controls around an editable
 * grid whose columns follow inverse_col. The constructor builds the controls, fills the range
 * label and seeds LastChainage; ArrangeNormal places everything on each resize, while SetCompact
 * swaps the form for a small stay-on-top strip of drawing buttons. 计算 copies columns 1–4 into a
 * Job, runs RunInverseBatch on a worker through runner_, lets WriteRows copy finished rows back as
 * they are reported, and EndBatch hands the job's LastChainage back to the session. Import, the
 * plots and the picking tools read their options from the controls on each click.
 */
#include "stakeout/inverse_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "alignment/project_engine.h"
#include "base/number_rules.h"
#include "base/text_helpers.h"
#include "base/value_text.h"
#include "exchange/survey_points.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/qt_strings.h"
#include "base/batch_progress.h"
#include "stakeout/inverse_drawing.h"
#include "stakeout/selection_plots.h"
#include "platform/qt_controls.h"
#include "workspace/about.h"
#include "workspace/session.h"

namespace qelvix {
namespace {

constexpr int kTwipsPerPixel = 15;
// Integer division truncates: 12795 twips give 853 px and 8250 give 550 px.
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// The window's frame (twips): position, width, and the heights without and
// with the notes; the compact strip.
constexpr int kLeftTwips = 6000;
constexpr int kTopTwips = 200;
constexpr int kWidthTwips = 12795;
constexpr int kHeightTwips = 8250;
// With the notes the window is Px(10000 − 8250) = 116 px taller.
constexpr int kNotesHeightTwips = 10000;
constexpr int kCompactWidthTwips = 2300;
constexpr int kCompactHeightTwips = 800;

// The CAD strip: `Check6` and the buttons "ZD", "字", "·", "—", "XY/KD".
constexpr int kStripCheckTop = 720;
constexpr int kStripCheckLeft = 10200;
constexpr int kStripButtonTop = 680;
// Left edges of the five strip buttons in the normal window; the compact strip uses
// kCompactButtonLefts with the same widths and height.
constexpr int kStripButtonLefts[5] = {10440, 10800, 11160, 11520, 11880};
constexpr int kCompactButtonLefts[5] = {220, 570, 920, 1280, 1640};
constexpr int kStripButtonWidths[5] = {360, 360, 360, 360, 720};
constexpr int kStripButtonHeight = 375;

// Magenta background for a chainage cell whose row came back unverified.
const QColor kUnverifiedColor(255, 0, 255);

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kNotes[] = {
    "1.编号可以为空，XY坐标必须输入，可以自由粘贴复制输出输入，从上到下依次输入，中间不能有空坐标",
    "2.计算结果桩号可设置成数值型，保留小数位数可自由设置，计算的设计高为高程设计线高程，超出线路高程为0",
    "3.选中XY坐标区域右键可自动展图到空白CAD中，展到线路平面图需要先打开平面图,直接展图到CAD默认XY坐标列",
    "4.反算结果说明：\"桩号\"代表经过正算验证过的桩号值；\"*桩号\"紫色背景代表超出线路范围或错误的参考值，请另行反算验证",
    "6.ZD征地录入XY坐标,可勾选【反算D.MS】,反算出桩号偏距切线角,再点击【ZD】标注到CAD图中；也可直接录入桩号偏距切线角",
    "7.【展圆】需要先框选XY两列绘图区域；下一列为圆半径可选输,首行半径为空默认1,后续半径为空取上行有效半径值",
};

// The file-open filter of "导入" in the dialog's form.
constexpr const char* kImportFilter =
    "所有文件(*.*);;CASS文件(*.dat);;文本文件(*.txt);;表格文件(*.csv)";

}  // namespace

InverseWindow::InverseWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  NameControl(this, QStringLiteral("反算"), U(kWindowCaptionPrefix) + U("坐标反算"));
  setWindowTitle(accessibleName());
  BuildControls();
  // Runs before the window is shown, so the range label is filled and a first 计算 with K拟上 already
  // has a start chainage.
  ShowRanges();
  move(Px(kLeftTwips), Px(kTopTwips));
  resize(Px(kWidthTwips), Px(kHeightTwips));
  // Cleared last, so nothing done while building the window counts as an edit.
  grid_->SetModifiedFlag(false);
}

InverseWindow::~InverseWindow() = default;

void InverseWindow::BuildControls() {
  const auto label = [this](const char* text, QWidget* buddy, int x, int y, int w) {
    QLabel* l = MakeLabel(U(text), buddy, this);
    l->setGeometry(x, y, w, 24);
    // Every control built through these helpers joins normalOnly_, the set SetCompact hides in the
    // strip mode.
    normalOnly_ << l;
    return l;
  };
  const auto field = [this](const char* name, const char* labelText, const char* tip,
                            KeyFilterFunction filter, const char* value, int x, int y, int w) {
    QLineEdit* f = new QLineEdit(U(value), this);
    NameControl(f, U(name), U(labelText));
    if (tip) f->setToolTip(U(tip));
    InstallKeyFilter(f, filter);
    f->setGeometry(x, y, w, 24);
    normalOnly_ << f;
    return f;
  };
  const auto check = [this](const char* name, const char* caption, int x, int y, int w) {
    auto* c = new QCheckBox(U(caption), this);
    NameControl(c, U(name), U(caption));
    c->setGeometry(x, y, w, 24);
    normalOnly_ << c;
    return c;
  };
  const auto button = [this](const char* name, const char* caption, const char* tip, int x, int y,
                             int w) {
    QPushButton* b = MakeButton(U(name), U(caption), this);
    b->setAutoDefault(false);
    if (tip) b->setToolTip(U(tip));
    b->setGeometry(x, y, w, 26);
    normalOnly_ << b;
    return b;
  };

  // First line: title, decimals, thickness, text height, the result options,
  // import and compute.
  title_ = MakeHeading(U("坐标反算"), this);
  title_->setGeometry(6, 6, 84, 26);
  normalOnly_ << title_;
  combo1_ = new QComboBox(this);
  NameControl(combo1_, QStringLiteral("Combo1"), U("小数位数"));
  combo1_->setToolTip(U("小数位数"));
  // Item i reads i, so the current index is the decimal count; index 3 matches the batch default
  // of 3 decimals.
  for (int i = 0; i <= 4; ++i) combo1_->addItem(QString::number(i));
  combo1_->setCurrentIndex(3);
  combo1_->setGeometry(150, 7, 46, 24);
  normalOnly_ << combo1_;
  label("小数位数", combo1_, 96, 7, 54);
  text3_ = field("Text3", "层厚", nullptr, NumericKeyFilter, "", 236, 7, 50);
  label("层厚", text3_, 204, 7, 30);
  text2_ = field("Text2", "字体高", nullptr, NumericKeyFilter, "1", 338, 7, 36);
  label("字体高", text2_, 294, 7, 44);
  check1_ = check("Check1", "桩数字", 384, 7, 68);
  check7_ = check("Check7", "反算D.MS", 454, 7, 84);
  check8_ = check("Check8", "K拟上", 540, 7, 66);
  check8_->setToolTip(
      U("坐标反算假定循环开始桩号,勾选时为上次正算桩号K,不勾选为线路平曲线范围中间K"));
  import_ = button("导入", "导入", nullptr, 640, 6, 64);
  compute_ = button("计算", "计算", nullptr, 712, 6, 64);

  // Second line: import layout, plotting and the options of the drawing tools.
  combo2_ = new QComboBox(this);
  NameControl(combo2_, QStringLiteral("Combo2"), U("导入格式"));
  combo2_->addItem(U(kCassLayoutName));
  combo2_->addItem(U(kIdXyzLayoutName));
  combo2_->setGeometry(6, 45, 128, 24);
  normalOnly_ << combo2_;
  QPushButton* plot = button("Command2", "展图到CAD", nullptr, 140, 44, 84);
  check2_ = check("Check2", "带编号", 232, 45, 68);
  check3_ = check("Check3", "带H/KD", 302, 45, 72);
  check4_ = check("Check4", "闭合/垂线", 376, 45, 86);
  text4_ = field("Text4", "提取图坐标编号前缀字符", "提取图坐标编号前缀字符", nullptr, "", 466,
                 45, 96);
  text4_->setPlaceholderText(U("编号前缀"));
  text5_ = field("Text5", "提取图坐标编号的起始序号值(0～22767)，默认1",
                 "提取图坐标编号的起始序号值(0～22767)，默认1", NumericKeyFilter, "1", 566, 45,
                 90);

  // The CAD strip, placed by ArrangeNormal / SetCompact.
  check6_ = new QCheckBox(U("mini"), this);
  NameControl(check6_, QStringLiteral("Check6"), U("mini"));
  check6_->setToolTip(U("勾选后CAD标注按钮迷你化至左上角，并窗口置前；取消勾选恢复"));
  struct StripButton {
    const char* name;
    const char* caption;
    const char* tip;
  };
  // The order matters: cadButtons_ are connected by index below, and the strip geometry arrays
  // follow the same order.
  const StripButton strip[5] = {
      {"Command1", "ZD", "标注征地坐标和桩号偏距"},
      {"Command6", "字", "提取文本文字内容"},
      {"Command7", "·", "提取单点坐标"},
      {"Command8", "—", "提取线段坐标"},
      {"Command9", "XY/KD", "标注XY(可选桩号偏距)"},
  };
  for (int i = 0; i < 5; ++i) {
    cadButtons_[i] = MakeButton(U(strip[i].name), U(strip[i].caption), this);
    cadButtons_[i]->setAutoDefault(false);
    cadButtons_[i]->setToolTip(U(strip[i].tip));
  }

  // The grid.
  std::vector<GridColumn> columns = {
      {U("序 号"), 600},   {U("编 号"), 1300}, {U("坐标X"), 1400},     {U("坐标Y"), 1300},
      {U("高程Z"), 1200},  {U("桩 号"), 1600}, {U("偏 距"), 1100},     {U("边高/D.MS"), 1100},
      {U("填+挖-"), 1100}, {U("设计高"), 1100},
  };
  EditableGridConfig config = MakeGridConfig(GridWindow::Inverse, std::move(columns));
  config.accessibleName = U("坐标反算");
  // The grid shares the application's clipboard, which serves the copying and pasting the notes
  // describe.
  grid_ = new EditableGrid(std::move(config), context_.clipboard, this);
  normalOnly_ << grid_;
  grid_->AddMenuItem(U("展圆(&Y)"), [this] { PlotCircles(); });
  grid_->AddMenuItem(U("展线段"), [this] { PlotPolyline(); });

  // Status line and the grid buttons.
  label10_ = new QLabel(this);
  NameControl(label10_, QStringLiteral("Label10"), U("线路范围"));
  label10_->setStyleSheet(QStringLiteral("color: #0b3d91;"));
  progress_ = new QProgressBar(this);
  NameControl(progress_, QStringLiteral("ProgressBar1"), U("进度"));
  progress_->setTextVisible(false);
  // A 0..1 range until Compute sets the row count.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  label5_ = new QLabel(this);
  NameControl(label5_, QStringLiteral("Label5"), U("百分比"));
  label6_ = new QLabel(this);
  NameControl(label6_, QStringLiteral("Label6"), U("行数"));
  label7_ = new QLabel(this);
  NameControl(label7_, QStringLiteral("Label7"), U("用时"));
  normalOnly_ << label10_ << progress_ << label5_ << label6_ << label7_;
  QPushButton* view = button("Command5", "查看数据", nullptr, 0, 0, 76);
  QPushButton* del = button("Command3", "删除选行", nullptr, 0, 0, 76);
  QPushButton* ins = button("Command4", "插入一行", nullptr, 0, 0, 76);
  QPushButton* clear = button("Command11", "清空选中", nullptr, 0, 0, 76);
  check5_ = check("Check5", "说明：", 0, 0, 70);

  notes_ = new QWidget(this);
  NameControl(notes_, QStringLiteral("Notes"), U("说明"));
  auto* notesLayout = new QVBoxLayout(notes_);
  notesLayout->setContentsMargins(0, 0, 0, 0);
  notesLayout->setSpacing(1);
  int noteNumber = 0;
  for (const char* note : kNotes) {
    auto* l = new QLabel(U(note), notes_);
    NameControl(l, QStringLiteral("Note%1").arg(++noteNumber), l->text());
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #b00000;"));
    notesLayout->addWidget(l);
  }
  // The stretch keeps the notes packed at the top when their area is taller than they need.
  notesLayout->addStretch(1);
  notes_->hide();

  connect(import_, &QPushButton::clicked, this, &InverseWindow::Import);
  connect(compute_, &QPushButton::clicked, this, &InverseWindow::Compute);
  connect(plot, &QPushButton::clicked, this, &InverseWindow::PlotToCad);
  connect(cadButtons_[0], &QPushButton::clicked, this, &InverseWindow::AnnotateZd);
  connect(cadButtons_[1], &QPushButton::clicked, this, &InverseWindow::PickTextsTool);
  connect(cadButtons_[2], &QPushButton::clicked, this, &InverseWindow::PickPointsTool);
  connect(cadButtons_[3], &QPushButton::clicked, this, &InverseWindow::PickPolylineTool);
  connect(cadButtons_[4], &QPushButton::clicked, this, &InverseWindow::PickLabelledTool);
  connect(view, &QPushButton::clicked, this, [this] {
    OpenOrReport(context_.launcher, context_.dialogs, context_.session.ResultFolder());
  });
  connect(del, &QPushButton::clicked, grid_, &EditableGrid::DeleteSelectedRows);
  connect(ins, &QPushButton::clicked, grid_, &EditableGrid::InsertRowAtSelection);
  connect(clear, &QPushButton::clicked, grid_, &EditableGrid::ClearSelectedCells);
  connect(check5_, &QCheckBox::toggled, this, &InverseWindow::SetNotesShown);
  // Ticking mini switches to the compact strip; unticking restores the full form.
  connect(check6_, &QCheckBox::toggled, this, &InverseWindow::SetCompact);

  // Keyboard order: the fields of the two top lines, the strip, the grid, the buttons below.
  QWidget* order[] = {combo1_, text3_, text2_,  check1_, check7_, check8_, import_, compute_,
                      combo2_, plot,   check2_, check3_, check4_, text4_,  text5_,  check6_,
                      cadButtons_[0], cadButtons_[1], cadButtons_[2], cadButtons_[3],
                      cadButtons_[4], grid_, view, del, ins, clear, check5_};
  // Chains neighbours pairwise, so the order array alone defines the Tab sequence.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  ArrangeNormal();
}

void InverseWindow::ShowRanges() {
  // A throwaway engine built from the current parameter files; ProfileElevation(0) is called here
  // only for its profile range.
  const std::unique_ptr<ProjectEngine> engine = MakeEngine();
  const ProfileResult profile = engine->ProfileElevation(0);
  const ElementTable& table = engine->Elements();
  label10_->setText(ToQString(StakeRangeText(table.Start(), table.End(), profile.profileStart,
                                             profile.profileEnd, context_.session.chainagePrefix)));
  // "K拟上" needs a start before any action has left a chainage.
  SeedLastChainage(context_.session.lastChainage, table);
}

// Places the controls of the normal window below and beside the grid, which
// takes the room the window gives it.
void InverseWindow::ArrangeNormal() {
  // In the compact strip SetCompact owns the layout, so resizes then leave the controls alone.
  if (check6_->isChecked()) return;
  check6_->setGeometry(Px(kStripCheckLeft), Px(kStripCheckTop), 16, 20);
  for (int i = 0; i < 5; ++i) {
    cadButtons_[i]->setGeometry(Px(kStripButtonLefts[i]), Px(kStripButtonTop),
                                Px(kStripButtonWidths[i]), Px(kStripButtonHeight));
  }
  // isVisible is false while the window itself is still hidden, so a ticked 说明 box also reserves
  // the notes' room.
  const int notesHeight = notes_->isVisible() || check5_->isChecked()
                              ? Px(kNotesHeightTwips - kHeightTwips)
                              : 0;
  const int bottom = height() - notesHeight;
  const int gridTop = 78;
  // Example: a 550 px window without notes puts the grid from 78 to 484, the status line at 490
  // and the buttons at 518; on a tiny window the grid still keeps 60 px.
  const int gridBottom = std::max(gridTop + 60, bottom - 66);
  grid_->setGeometry(6, gridTop, width() - 12, gridBottom - gridTop);
  const int statusTop = gridBottom + 6;
  label10_->setGeometry(6, statusTop, 300, 22);
  progress_->setGeometry(310, statusTop + 3, 240, 16);
  label5_->setGeometry(558, statusTop, 56, 22);
  label6_->setGeometry(618, statusTop, 104, 22);
  label7_->setGeometry(726, statusTop, std::max(60, width() - 732), 22);
  const int buttonsTop = statusTop + 28;
  int x = 6;
  for (const char* name : {"Command5", "Command3", "Command4", "Command11"}) {
    // The buttons are found by the names given in BuildControls; one that is not found is skipped
    // and takes no slot.
    if (auto* b = findChild<QPushButton*>(U(name))) {
      b->setGeometry(x, buttonsTop, 76, 26);
      x += 82;
    }
  }
  check5_->setGeometry(x + 4, buttonsTop + 1, 70, 24);
  // Without notes the height is 0; with them the notes fill the 116 px below the buttons less 2 px
  // above and below, e.g. from 552 with height 112.
  notes_->setGeometry(6, bottom + 2, width() - 12, std::max(0, notesHeight - 4));
}

void InverseWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeNormal();
}

void InverseWindow::SetNotesShown(bool shown) {
  // In the compact strip the notes stay hidden, but the box keeps its state for when the form
  // returns.
  notes_->setVisible(shown && !check6_->isChecked());
  // Only the height changes; the width the user set stays.
  if (!check6_->isChecked()) resize(width(), Px(shown ? kNotesHeightTwips : kHeightTwips));
  ArrangeNormal();
}

void InverseWindow::SetCompact(bool compact) {
  const bool wasVisible = isVisible();
  // Covers every helper-built control, the grid and the status line included; check6_, the strip
  // buttons and notes_ are outside normalOnly_ and stay for the strip.
  for (QWidget* w : normalOnly_) w->setVisible(!compact);
  notes_->setVisible(!compact && check5_->isChecked());
  // Qt hides a window whose flags change, which is why a window that was visible is shown, raised
  // and activated again at the end.
  setWindowFlag(Qt::WindowStaysOnTopHint, compact);
  if (compact) {
    // Falls back to the primary screen and then to (0, 0), so the strip lands at the top left of
    // the available area.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QPoint corner = screen ? screen->availableGeometry().topLeft() : QPoint(0, 0);
    check6_->setGeometry(0, 0, 16, 20);
    for (int i = 0; i < 5; ++i) {
      cadButtons_[i]->setGeometry(Px(kCompactButtonLefts[i]), 0, Px(kStripButtonWidths[i]),
                                  Px(kStripButtonHeight));
    }
    // Lifting the minimum lets the strip shrink to 153 × 53 px.
    setMinimumSize(0, 0);
    move(corner);
    resize(Px(kCompactWidthTwips), Px(kCompactHeightTwips));
  } else {
    // Leaving the strip restores the original frame, not where the window stood before it shrank.
    move(Px(kLeftTwips), Px(kTopTwips));
    resize(Px(kWidthTwips), Px(check5_->isChecked() ? kNotesHeightTwips : kHeightTwips));
    ArrangeNormal();
  }
  if (wasVisible) {
    show();
    raise();
    activateWindow();
  }
}

std::unique_ptr<ProjectEngine> InverseWindow::MakeEngine() const {
  auto engine = std::make_unique<ProjectEngine>(context_.session.ParameterFolder(),
                                                context_.session.transitionModes,
                                                &context_.dialogs);
  // Each engine is given the session's own LastChainage, the value the K拟上 start reads.
  engine->ShareLastChainage(&context_.session.lastChainage);
  return engine;
}

// Clamped, so an index of −1 with no item selected still gives 0 decimals.
int InverseWindow::Decimals() const { return std::clamp(combo1_->currentIndex(), 0, 4); }

InverseBatchOptions InverseWindow::BatchOptions() const {
  InverseBatchOptions o;
  o.decimals = Decimals();
  o.prefix = context_.session.chainagePrefix;
  o.chainageAsNumber = check1_->isChecked();
  o.azimuthDms = check7_->isChecked();
  o.keepStart = check8_->isChecked();
  o.layerThicknessM = Val(ToUtf8(text3_->text()));
  return o;
}

InverseLabelOptions InverseWindow::LabelOptions() const {
  InverseLabelOptions o;
  o.decimals = Decimals();
  // Text height h for every label the plotting and picking tools write.
  o.textHeight = Val(ToUtf8(text2_->text()));
  o.withId = check2_->isChecked();
  o.withLabels = check3_->isChecked();
  return o;
}

InversePickOptions InverseWindow::PickOptions() const {
  InversePickOptions o;
  o.labels = LabelOptions();
  o.perpendicular = check4_->isChecked();
  o.chainageAsNumber = check1_->isChecked();
  o.keepStart = check8_->isChecked();
  o.prefix = context_.session.chainagePrefix;
  o.idPrefix = ToUtf8(text4_->text());
  // The cast drops any fraction Val returns, so 12.7 becomes 12.
  o.firstNumber = static_cast<long long>(Val(ToUtf8(text5_->text())));
  return o;
}

PlotTarget InverseWindow::Target() const {
  return PlotTarget{context_.drawing, context_.session.cadMaximize, context_.dialogs};
}

// --- 导入 ---------------------------------------------------------------------

void InverseWindow::Import() {
  // No import while a batch runs, since WriteRows would then write results into the rows of the
  // new data.
  if (BatchRunning()) return;
  const std::string file = context_.dialogs.OpenFileName(
      "选择数据文件", kImportFilter,
      context_.session.workspace.ProjectFolder(context_.session.currentProject).string());
  if (file.empty()) return;  // cancelled: the grid stays as it is
  ImportFile(std::filesystem::path(file));
}

void InverseWindow::ImportFile(const std::filesystem::path& file) {
  if (!IsSurveyPointFileName(file)) {
    context_.dialogs.ShowMessage(kUnsupportedPointFileMessage, kUnsupportedPointFileCaption);
    return;
  }
  grid_->CommitEdit();
  const SurveyPointList list =
      ReadSurveyPoints(file, SurveyPointLayoutOf(ToUtf8(combo2_->currentText())));
  // Example: 5 points give 7 rows, the header row 0, rows 1–5 for the points and an empty row 6; a
  // file with no accepted point gives 16.
  const int rows = list.points.empty() ? 16 : static_cast<int>(list.points.size()) + 2;
  grid_->SetRows(1);
  grid_->SetRows(std::max(rows, 2));
  GridCells& cells = grid_->Cells();
  int row = 1;
  for (const SurveyPoint& p : list.points) {
    cells.SetText(row, inverse_col::kId, p.id);
    cells.SetText(row, inverse_col::kX, ShortestText(p.x));
    cells.SetText(row, inverse_col::kY, ShortestText(p.y));
    cells.SetText(row, inverse_col::kZ, ShortestText(p.z));
    ++row;
  }
  // Rejected lines are reported after the accepted points are already in the grid.
  if (!list.rejected.empty()) {
    context_.dialogs.ShowMessage(RejectedPointLinesText(list.rejected), kCaptionNotice);
  }
}

// --- 计算 ---------------------------------------------------------------------

// What the worker computes: the coordinates of the rows (a copy of columns
// 1–4, results in columns 5–9), whether each row was confirmed, and the
// engine with its own LastChainage, handed to the session at the end.
struct InverseWindow::Job {
  // Row numbers index both directly: table keeps row 0 and one spare row beyond the last data row,
  // and unverified has rows + 1 entries with entry 0 unused.
  explicit Job(int rows) : table(rows + 2, inverse_col::kCount), unverified(rows + 1, 0), rows(rows) {}
  MemoryGridCells table;
  std::vector<char> unverified;  // by row
  int rows;
  InverseBatchOptions options;
  std::unique_ptr<ProjectEngine> engine;
  std::optional<double> lastChainage;
};

bool InverseWindow::BatchRunning() const { return runner_.Running(); }

void InverseWindow::Compute() {
  if (runner_.Running()) return;
  grid_->CommitEdit();
  // Only the unbroken run of rows with X and Y from row 1 is computed; rows below the first gap
  // keep their old results.
  const int rows = InverseInputRows(grid_->Cells());
  auto job = std::make_shared<Job>(rows);
  // Columns 1–4 are copied on this thread, so the worker reads only its own table and never the
  // grid widget.
  for (int r = 1; r <= rows; ++r)
    for (int c = inverse_col::kId; c <= inverse_col::kZ; ++c)
      job->table.SetText(r, c, grid_->Utf8Text(r, c));
  job->options = BatchOptions();
  // One engine per "计算": the parameter files as they are now. Its message
  // about a missing line-element table is shown here, before the worker
  // starts; the worker keeps its LastChainage until the end.
  job->engine = MakeEngine();
  job->lastChainage = context_.session.lastChainage;
  job->engine->ShareLastChainage(&job->lastChainage);
  if (job->engine->Elements().Empty()) job->engine->EvaluateAlignment(0, 0, 0);

  // max keeps a valid 0..1 range when no row has coordinates.
  progress_->setRange(0, std::max(rows, 1));
  progress_->setValue(0);
  label5_->setText(ToQString(BatchPercentText(0, rows)));
  label6_->setText(ToQString(BatchCountText(0, rows)));
  label7_->clear();
  // Disabled before the worker starts; EndBatch enables them again.
  SetBatchControlsEnabled(false);
  job_ = job;
  // written_ counts the rows of this batch already copied into the grid.
  written_ = 0;
  batchClock_.start();
  runner_.Start(
      [job](const std::function<bool(long)>& report) {
        RunInverseBatch(job->table, *job->engine, job->options,
                        [&](int row, int, const InverseRowTexts& out) {
                          // Stored by row number for WriteRows, which colours the chainage cell
                          // from it.
                          job->unverified[static_cast<size_t>(row)] = out.unverified;
                          // report's result becomes afterRow's, so a false from report ends
                          // RunInverseBatch after this row.
                          return report(row);
                        });
      },
      [this](long done) { WriteRows(done); }, [this](bool) { EndBatch(); });
}

// Copies the rows the worker has finished into the grid, with the purple
// mark of the unconfirmed ones; a row confirmed now loses an earlier mark.
void InverseWindow::WriteRows(long doneRows) {
  if (!job_) return;
  const int rows = job_->rows;
  // Painting is suspended while the rows land and done once afterwards.
  grid_->setUpdatesEnabled(false);
  // Only rows after written_ are copied, so a repeated or late report never rewrites a row; r <=
  // rows ignores a count beyond the job.
  for (long r = written_ + 1; r <= doneRows && r <= rows; ++r) {
    const int row = static_cast<int>(r);
    for (int c = inverse_col::kChainage; c <= inverse_col::kProfile; ++c)
      grid_->SetUtf8Text(row, c, job_->table.Text(row, c));
    if (job_->unverified[static_cast<size_t>(row)]) {
      grid_->SetCellBackground(row, inverse_col::kChainage, kUnverifiedColor);
    } else if (grid_->CellBackground(row, inverse_col::kChainage).isValid()) {
      grid_->SetCellBackground(row, inverse_col::kChainage, QColor());
    }
  }
  grid_->setUpdatesEnabled(true);
  written_ = std::max(written_, doneRows);
  // Clamped to the bar's maximum, which is 1 when rows is 0.
  progress_->setValue(static_cast<int>(std::min<long>(doneRows, progress_->maximum())));
  label5_->setText(ToQString(BatchPercentText(doneRows, rows)));
  label6_->setText(ToQString(BatchCountText(doneRows, rows)));
}

void InverseWindow::EndBatch() {
  // The worker's LastChainage becomes the session's for later actions; a stopped batch hands back
  // whatever it reached.
  if (job_) context_.session.lastChainage = job_->lastChainage;
  job_.reset();
  label7_->setText(ToQString(BatchElapsedText(batchClock_.elapsed() / 1000.0)));
  // Marked modified even after an early stop, since rows may already have been written.
  grid_->SetModifiedFlag(true);
  SetBatchControlsEnabled(true);
}

void InverseWindow::StopBatch() {
  if (runner_.Running()) runner_.Stop();
}

// While a batch runs the rows must stay where they are: the grid and the
// buttons that change it wait.
void InverseWindow::SetBatchControlsEnabled(bool enabled) {
  // A disabled grid takes no input, so no edit or menu can move rows under the worker.
  grid_->setEnabled(enabled);
  import_->setEnabled(enabled);
  compute_->setEnabled(enabled);
  for (QPushButton* b : cadButtons_) b->setEnabled(enabled);
  // Command2 (展图到CAD) and the three row buttons; 查看数据 (Command5) stays usable during a batch.
  for (const char* name : {"Command2", "Command3", "Command4", "Command11"}) {
    if (auto* b = findChild<QPushButton*>(U(name))) b->setEnabled(enabled);
  }
}

// --- Drawing ------------------------------------------------------------------

void InverseWindow::PlotToCad() {
  // The open cell edit is committed first, so the drawing uses the text still being typed.
  grid_->CommitEdit();
  PlotInversePoints(grid_->Cells(), Target(), LabelOptions());
}

void InverseWindow::AnnotateZd() {
  grid_->CommitEdit();
  AnnotateLandAcquisition(grid_->Cells(), Target(), LabelOptions());
}

void InverseWindow::PickPointsTool() {
  grid_->CommitEdit();
  // A fresh engine for each pick session, built from the current parameter files and sharing the
  // session's LastChainage.
  const std::unique_ptr<ProjectEngine> engine = MakeEngine();
  // Only a session that wrote rows marks the grid modified.
  if (PickSinglePoints(grid_->Cells(), Target(), *engine, PickOptions()) > 0)
    grid_->SetModifiedFlag(true);
}

void InverseWindow::PickLabelledTool() {
  grid_->CommitEdit();
  const std::unique_ptr<ProjectEngine> engine = MakeEngine();
  if (PickLabelledPoints(grid_->Cells(), Target(), *engine, PickOptions()) > 0)
    grid_->SetModifiedFlag(true);
}

void InverseWindow::PickPolylineTool() {
  grid_->CommitEdit();
  // No engine here: vertex and text picks fill only the input columns.
  if (PickPolylineVertices(grid_->Cells(), Target(), PickOptions()) > 0)
    grid_->SetModifiedFlag(true);
}

void InverseWindow::PickTextsTool() {
  grid_->CommitEdit();
  if (PickTexts(grid_->Cells(), Target(), PickOptions()) > 0) grid_->SetModifiedFlag(true);
}

void InverseWindow::PlotCircles() {
  CirclePlotOptions o;
  // Circle labels follow 带编号 and take their height from Text2, like the other plots.
  o.identifierLabels = check2_->isChecked();
  o.identifierColumn = inverse_col::kId;
  o.textHeight = LabelOptions().textHeight;
  PlotSelectionCircles(grid_->Cells(), grid_->Selection().Normalized(), o, Target());
}

void InverseWindow::PlotPolyline() {
  PolylinePlotOptions o;
  // The same 闭合/垂线 box that draws foot lines in the point picks closes the polyline here.
  o.close = check4_->isChecked();
  o.identifierLabels = check2_->isChecked();
  o.identifierColumn = inverse_col::kId;
  o.valueLabels = check3_->isChecked();
  o.valueColumn = inverse_col::kZ;
  o.textHeight = LabelOptions().textHeight;
  PlotSelectionPolyline(grid_->Cells(), grid_->Selection().Normalized(), o, Target());
}

// --- Closing ------------------------------------------------------------------

void InverseWindow::closeEvent(QCloseEvent* event) {
  // The batch is stopped even when the close is then refused.
  StopBatch();
  // A true result keeps the window open.
  if (KeepWindowForComputedRows(this, *grid_, context_.dialogs))
    event->ignore();
  else
    event->accept();
}

}  // namespace qelvix
