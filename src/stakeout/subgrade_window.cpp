/*
 * The subgrade window has three parts: a schematic section showing the template widths, crossfalls
 * and elevations at one chainage; a browser that steps that chainage within the project's range;
 * and the batch fields that feed the stake, change-point and pavement-drawing batches. Every
 * action builds a fresh ProjectEngine through MakeEngine and runs on the window's thread. Progress
 * reaches the labels through ShowProgress, which repaints them directly because no events are
 * handled while a batch runs. The stretch read at construction bounds the browser.
 */
#include "stakeout/subgrade_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/text_helpers.h"
#include "base/value_text.h"
#include "cad/drawing_host.h"
#include "drawing/cad_helpers.h"
#include "drawing/cross_section_sheets.h"
#include "platform/launcher.h"
#include "platform/qt_strings.h"
#include "base/batch_progress.h"
#include "stakeout/pavement_sections.h"
#include "stakeout/subgrade_batch.h"
#include "platform/qt_controls.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

// Asked by Quit; the window closes only on OK.
inline constexpr const char* kQuitQuestion = "你确定要退出本应用程序吗？请保存好数据哦！";

// The schematic section "路基横断面设计图": a fixed picture of the road
// surface with its three panels per side over the subgrade body, and the
// dimension lines under it. The captions are labels placed on it.
class SchematicPicture : public QWidget {
 public:
  // Vertex abscissae from the left outer edge to the right outer edge.
  static constexpr int kX[7] = {40, 120, 230, 350, 470, 580, 660};
  // Surface heights in pixels: 94 at the centre and 104 at the outer edges. Screen y grows
  // downward, so the crown sits 10 px above the edges and falls symmetrically to both sides.
  static constexpr int kSurfaceY[7] = {104, 101, 98, 94, 98, 101, 104};
  static constexpr int kWidth = 700;
  static constexpr int kHeight = 232;
  // The panel-width dimension line. The side totals go on kTotalLineY, 36 px lower.
  static constexpr int kWidthLineY = 178;
  static constexpr int kTotalLineY = 214;

  // The fixed size keeps the captions, which are placed at absolute pixel positions, lined up with
  // the picture.
  explicit SchematicPicture(QWidget* parent) : QWidget(parent) { setFixedSize(kWidth, kHeight); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xfb, 0xfc, 0xfe));
    p.setPen(QColor(0xc8, 0xd0, 0xdc));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // Subgrade body under the surface, with its side slopes.
    QPainterPath body;
    // The body follows the six surface segments, then drops to y = 146 at 30 px outside each outer
    // edge, so the fill shows both side slopes.
    body.moveTo(kX[0], kSurfaceY[0]);
    for (int i = 1; i < 7; ++i) body.lineTo(kX[i], kSurfaceY[i]);
    body.lineTo(kX[6] + 30, 146);
    body.lineTo(kX[0] - 30, 146);
    body.closeSubpath();
    p.fillPath(body, QColor(0xe8, 0xdf, 0xc8));
    p.setPen(QPen(QColor(0x8a, 0x7a, 0x55), 1));
    p.drawPath(body);

    // Road surface and panel edges.
    p.setPen(QPen(QColor(0xc0, 0x10, 0x10), 2.5));
    // Drawn after the body so the thick surface line covers the body's top outline.
    for (int i = 0; i < 6; ++i) p.drawLine(kX[i], kSurfaceY[i], kX[i + 1], kSurfaceY[i + 1]);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    for (int i = 0; i < 7; ++i) {
      // Elevation marks: a small inverted triangle on each vertex and a
      // stem up to the elevation caption.
      const QPointF tip(kX[i], kSurfaceY[i] - 1);
      const QPointF tri[3] = {tip, {tip.x() - 4, tip.y() - 6}, {tip.x() + 4, tip.y() - 6}};
      p.drawPolygon(tri, 3);
      // Stems alternate between y 70 and 52, matching the captions staggered at 62 and 44.
      // Vertices at the ends are only 80 px apart while captions are 84 px wide, so a single row
      // of captions would overlap.
      p.drawLine(QPointF(tip.x(), tip.y() - 6), QPointF(tip.x(), i % 2 ? 70 : 52));
    }
    // Centre line.
    p.setPen(QPen(QColor(0x20, 0x60, 0xc0), 1, Qt::DashDotLine));
    // The dashed centre line runs from under the centre caption down past the total dimension
    // line.
    p.drawLine(kX[3], 74, kX[3], kTotalLineY + 6);

    // Dimension lines: the panel widths and the side totals.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.drawLine(kX[0], kWidthLineY, kX[6], kWidthLineY);
    p.drawLine(kX[0], kTotalLineY, kX[6], kTotalLineY);
    for (int i = 0; i < 7; ++i) {
      p.drawLine(kX[i], kWidthLineY - 4, kX[i], kWidthLineY + 4);
      p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
      // Dotted extension lines run from just under each vertex to the width line. The solid pen is
      // restored for the next tick.
      p.drawLine(kX[i], kSurfaceY[i] + 3, kX[i], kWidthLineY - 4);
      p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    }
    // The total line has ticks only at the two outer edges and the centre.
    for (int i : {0, 3, 6}) p.drawLine(kX[i], kTotalLineY - 4, kX[i], kTotalLineY + 4);
  }
};

// A caption label of the schematic, centred at (x, y) of the picture.
QLabel* Caption(QWidget* picture, const QString& name, const QString& accessible, int x, int y,
                int width = 84) {
  // The label is a child of the picture, so its geometry is in picture coordinates.
  auto* label = new QLabel(picture);
  NameControl(label, name, accessible);
  label->setAlignment(Qt::AlignCenter);
  // A height of 18 with top y − 9 centres it vertically, and x − width/2 centres it horizontally:
  // x 350 with width 160 gives left 270.
  label->setGeometry(x - width / 2, y - 9, width, 18);
  return label;
}

}  // namespace

// Builds the controls and wires them, then loads the project range. That load comes last because
// it needs every caption and field already created.
SubgradeWindow::SubgradeWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("路基路面计算"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("路基路面中边桩坐标高程批量计算"), this));
  label1_ = new QLabel(this);
  NameControl(label1_, QStringLiteral("Label1"), QStringLiteral("桩号范围"));
  label1_->setAlignment(Qt::AlignCenter);
  layout->addWidget(label1_);

  // Schematic section and its browser.
  auto* sectionBox = new QGroupBox(QStringLiteral("路基横断面设计图"), this);
  auto* sectionLayout = new QVBoxLayout(sectionBox);
  auto* picture = new SchematicPicture(sectionBox);
  using P = SchematicPicture;
  // The centre caption is wider, at 160 px, to fit a full chainage text.
  pk_ = Caption(picture, QStringLiteral("PK"), QStringLiteral("断面桩号"), P::kX[3], 16, 160);
  pk_->setText(QStringLiteral("K000+000.000"));
  QFont bold = pk_->font();
  bold.setBold(true);
  pk_->setFont(bold);
  const char* widthNames[8] = {"左宽3", "左宽2", "左宽1", "左宽合计",
                               "右宽1", "右宽2", "右宽3", "右宽合计"};
  // Panel captions sit at their panel's midpoint, e.g. (40 + 120) / 2 = 80. Side totals sit at the
  // midpoint of their side, e.g. (40 + 350) / 2 = 195 on the left.
  const int widthX[8] = {(P::kX[0] + P::kX[1]) / 2, (P::kX[1] + P::kX[2]) / 2,
                         (P::kX[2] + P::kX[3]) / 2, (P::kX[0] + P::kX[3]) / 2,
                         (P::kX[3] + P::kX[4]) / 2, (P::kX[4] + P::kX[5]) / 2,
                         (P::kX[5] + P::kX[6]) / 2, (P::kX[3] + P::kX[6]) / 2};
  for (int i = 0; i < 8; ++i) {
    const bool total = i == 3 || i == 7;
    // Totals sit 11 px above the total line, and panel widths 11 px above the width line.
    bl_[i] = Caption(picture, QStringLiteral("BL%1").arg(i + 1), QString::fromUtf8(widthNames[i]),
                     widthX[i], (total ? P::kTotalLineY : P::kWidthLineY) - 11);
  }
  // The crossfall captions sit at the middle (panel-2) width position of each side, at y 122
  // inside the body.
  bi_[0] = Caption(picture, QStringLiteral("BI1"), QStringLiteral("左横坡"), widthX[1], 122);
  bi_[1] = Caption(picture, QStringLiteral("BI2"), QStringLiteral("右横坡"), widthX[5], 122);
  const char* elevationNames[7] = {"左宽3边高程", "左宽2边高程", "左宽1边高程", "中桩高程",
                                   "右宽1边高程", "右宽2边高程", "右宽3边高程"};
  // Elevation captions stagger between y 62 and 44 to meet the stems drawn in paintEvent.
  for (int i = 0; i < 7; ++i)
    bz_[i] = Caption(picture, QStringLiteral("BZ%1").arg(i + 1),
                     QString::fromUtf8(elevationNames[i]), P::kX[i], i % 2 ? 62 : 44);
  for (QLabel* l : bi_) l->setStyleSheet(QStringLiteral("color: #0b3d91;"));
  for (QLabel* l : bz_) l->setStyleSheet(QStringLiteral("color: #a01010;"));
  sectionLayout->addWidget(picture, 0, Qt::AlignHCenter);

  auto* browser = new QHBoxLayout;
  pd_ = MakeField(QStringLiteral("PD"), QStringLiteral("断面桩号:"), &ListKeyFilter, sectionBox);
  pdj_ = MakeField(QStringLiteral("PDJ"), QStringLiteral("桩间距:"), &NumericKeyFilter, sectionBox);
  // The browser interval defaults to 10; StepSection reads it on each step.
  pdj_->setText(QStringLiteral("10"));
  auto* previous = MakeButton(QStringLiteral("上一桩号"), QStringLiteral("上一桩号"), sectionBox);
  auto* next = MakeButton(QStringLiteral("下一桩号"), QStringLiteral("下一桩号(&Z)"), sectionBox);
  browser->addWidget(MakeLabel(QStringLiteral("断面桩号:"), pd_, sectionBox));
  browser->addWidget(pd_);
  browser->addWidget(MakeLabel(QStringLiteral("桩间距:"), pdj_, sectionBox));
  browser->addWidget(pdj_);
  browser->addStretch();
  browser->addWidget(previous);
  browser->addWidget(next);
  sectionLayout->addLayout(browser);
  layout->addWidget(sectionBox);

  // Batch fields.
  auto* batchBox = new QGroupBox(QStringLiteral("批量计算"), this);
  auto* grid = new QGridLayout(batchBox);
  struct FieldSpec {
    QLineEdit** field;
    const char* name;
    const char* label;
  };
  const FieldSpec specs[4] = {{&pq_, "PQ", "起点桩号:"},
                              {&pz_, "PZ", "终点桩号:"},
                              {&pjj_, "PJJ", "桩号间距:"},
                              {&ph_, "PH", "结构层厚:"}};
  // All four batch fields share one row: each label in even column 2i, its field in odd column 2i
  // + 1.
  for (int i = 0; i < 4; ++i) {
    *specs[i].field = MakeField(QString::fromUtf8(specs[i].name), QString::fromUtf8(specs[i].label),
                                &ListKeyFilter, batchBox);
    grid->addWidget(MakeLabel(QString::fromUtf8(specs[i].label), *specs[i].field, batchBox), 0,
                    2 * i, Qt::AlignRight);
    grid->addWidget(*specs[i].field, 0, 2 * i + 1);
  }
  // These defaults match SubgradeBatchFields' own defaults for the interval and the thickness.
  pjj_->setText(QStringLiteral("10"));
  ph_->setText(QStringLiteral("0"));

  auto* offsetRow = new QGridLayout;
  const char* offsetNames[9] = {"LZ4", "LZ3", "LZ2", "LZ1", "LZY", "LY1", "LY2", "LY3", "LY4"};
  // Offset fields run from left to right. ReadSubgradeOffsets keeps the order of offsets_, so this
  // is also the column order of the tables.
  for (int i = 0; i < 9; ++i) {
    const QString label = QStringLiteral("偏距%1").arg(i + 1);
    offsets_[i] = MakeField(QString::fromUtf8(offsetNames[i]), label, &ListKeyFilter, batchBox);
    offsets_[i]->setMinimumWidth(64);
    offsets_[i]->setAlignment(Qt::AlignCenter);
    auto* title = MakeLabel(label, offsets_[i], batchBox);
    title->setAlignment(Qt::AlignCenter);
    offsetRow->addWidget(title, 0, i);
    offsetRow->addWidget(offsets_[i], 1, i);
  }
  // When ticked, the stake batch writes one line per offset (rowPerOffset).
  check1_ = new QCheckBox(QStringLiteral("偏距行"), batchBox);
  NameControl(check1_, QStringLiteral("Check1"), QStringLiteral("偏距行"));
  check1_->setToolTip(QStringLiteral("勾选多个偏距多行记录；不够选同桩号记录一行"));
  offsetRow->addWidget(check1_, 1, 9);
  // The offset row spans the eight columns of the batch fields.
  grid->addLayout(offsetRow, 1, 0, 1, 8);
  auto* note = new QLabel(QStringLiteral("说明：偏距左负右正，最好从左到右，从小到大"), batchBox);
  note->setStyleSheet(QStringLiteral("color: #606060;"));
  grid->addWidget(note, 2, 0, 1, 8);
  layout->addWidget(batchBox);

  // Actions.
  auto* buttons = new QHBoxLayout;
  auto* stakes = MakeButton(QStringLiteral("批量计算中边桩"), QStringLiteral("批量计算中边桩"), this);
  auto* changePoints =
      MakeButton(QStringLiteral("断面变化点计算"), QStringLiteral("断面变化点计算"), this);
  auto* pavement = MakeButton(QStringLiteral("路面横断面CAD图"), QStringLiteral("路面横断面CAD图"), this);
  auto* view = MakeButton(QStringLiteral("查看"), QStringLiteral("查看"), this);
  auto* quit = MakeButton(QStringLiteral("退出"), QStringLiteral("退出(&Q)"), this);
  for (QPushButton* b : {stakes, changePoints, pavement, view, quit}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // Progress.
  auto* status = new QHBoxLayout;
  label20_ = new QLabel(this);
  NameControl(label20_, QStringLiteral("Label20"), QStringLiteral("完成百分比"));
  label21_ = new QLabel(this);
  NameControl(label21_, QStringLiteral("Label21"), QStringLiteral("完成桩数"));
  label22_ = new QLabel(this);
  NameControl(label22_, QStringLiteral("Label22"), QStringLiteral("当前桩号"));
  progress_ = new QProgressBar(this);
  NameControl(progress_, QStringLiteral("ProgressBar1"), QStringLiteral("进度"));
  progress_->setTextVisible(false);
  label20_->setMinimumWidth(60);
  label21_->setMinimumWidth(80);
  label22_->setMinimumWidth(200);
  status->addWidget(label20_);
  status->addWidget(label21_);
  status->addWidget(label22_);
  status->addWidget(progress_, 1);
  layout->addLayout(status);

  connect(stakes, &QPushButton::clicked, this, &SubgradeWindow::ComputeStakes);
  connect(changePoints, &QPushButton::clicked, this, &SubgradeWindow::ComputeChangePoints);
  connect(pavement, &QPushButton::clicked, this, &SubgradeWindow::DrawPavement);
  connect(next, &QPushButton::clicked, this, &SubgradeWindow::NextSection);
  connect(previous, &QPushButton::clicked, this, &SubgradeWindow::PreviousSection);
  connect(view, &QPushButton::clicked, this, &SubgradeWindow::ShowResults);
  connect(quit, &QPushButton::clicked, this, &SubgradeWindow::Quit);
  // Enter in a field moves on to the next one; Enter in 断面桩号 shows that section.
  for (QLineEdit* f : {pq_, pz_, pjj_, ph_}) {
    // Enter moves the focus on rather than starting a batch.
    connect(f, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }
  for (QLineEdit* f : offsets_) {
    connect(f, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }
  // Enter in the section field shows the typed chainage without the range check that the step
  // buttons apply.
  connect(pd_, &QLineEdit::returnPressed, this, [this] { ShowSection(ChainageValue(FieldText(pd_))); });

  // Keyboard order: the batch first, then the section browser.
  QWidget* order[] = {pq_, pz_, pjj_, ph_, offsets_[0], offsets_[1], offsets_[2], offsets_[3],
                      offsets_[4], offsets_[5], offsets_[6], offsets_[7], offsets_[8], check1_,
                      stakes, changePoints, pavement, view, quit, pd_, pdj_, previous, next};
  // Each consecutive pair is chained, giving one tab path through all the listed controls.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  // Load: the project's common range, the default stretch and the section at its start.
  const ProjectEngine engine = MakeEngine();
  // The stretch is read only here, and its bounds are kept for StepSection.
  const SubgradeStretch stretch = ProjectStretch(engine, context_.session.chainagePrefix);
  stretchStart_ = stretch.start;
  stretchEnd_ = stretch.end;
  label1_->setText(ToQString(stretch.label));
  // The batch start and the section field both take the start rounded up to 10, and the batch end
  // takes the end rounded down.
  SetFieldText(pq_, ShortestText(stretch.defaultStart));
  SetFieldText(pd_, ShortestText(stretch.defaultStart));
  SetFieldText(pz_, ShortestText(stretch.defaultEnd));
  ShowSection(stretch.start);
  pq_->setFocus();
}

ProjectEngine SubgradeWindow::MakeEngine() {
  // A fresh engine for each action, reading the project's parameter folder and transition modes.
  // Its messages go to the window's dialogs.
  ProjectEngine engine(context_.session.ParameterFolder(), context_.session.transitionModes,
                       &context_.dialogs);
  // Sharing the session's last chainage lets this engine's evaluations update the session's value.
  engine.ShareLastChainage(&context_.session.lastChainage);
  return engine;
}

void SubgradeWindow::ShowSection(double chainage) {
  const ProjectEngine engine = MakeEngine();
  // A side without a template comes back with empty captions, which clears the previous section's
  // values.
  const SchematicCaptions captions =
      SchematicSection(engine, chainage, context_.session.chainagePrefix);
  pk_->setText(ToQString(captions.chainage));
  for (size_t i = 0; i < bl_.size(); ++i) bl_[i]->setText(ToQString(captions.widths[i]));
  for (size_t i = 0; i < bi_.size(); ++i) bi_[i]->setText(ToQString(captions.crossfalls[i]));
  for (size_t i = 0; i < bz_.size(); ++i) bz_[i]->setText(ToQString(captions.elevations[i]));
}

void SubgradeWindow::StepSection(int direction) {
  const double current = ChainageValue(FieldText(pd_));
  // Example: section 100 with interval 10; next gives 110 and previous gives 90.
  const double target = current + direction * Val(FieldText(pdj_));
  // A step past the stretch is refused and the field keeps its value. A step landing exactly on a
  // bound is allowed.
  if (direction > 0 ? target > stretchEnd_ : target < stretchStart_) return;
  SetFieldText(pd_, ShortestText(target));
  ShowSection(target);
}

void SubgradeWindow::NextSection() { StepSection(+1); }
void SubgradeWindow::PreviousSection() { StepSection(-1); }

void SubgradeWindow::StartProgress() {
  progress_->setValue(0);
  label20_->clear();
  label21_->clear();
  label22_->clear();
  // Zero makes the first ShowProgress call of a batch repaint at once.
  lastRefreshMs_ = 0;
}

void SubgradeWindow::ShowProgress(const SubgradeProgress& p) {
  // The maximum is set on every call, because the count is known only from the progress data.
  progress_->setMaximum(p.count);
  progress_->setValue(p.index);
  label20_->setText(ToQString(BatchPercentText(p.index, p.count)));
  label21_->setText(ToQString(BatchCountText(p.index, p.count)));
  label22_->setText(ToQString(ChainageText(p.chainage, context_.session.chainagePrefix)));
  // A long batch shows where it is, without repainting for every stake.
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The batch runs inside the button's handler, so queued paints would wait until it ends;
  // repaint() paints immediately instead. This happens at most once per 100 ms, and always on the
  // last stake so the bar ends full.
  if (p.index == p.count || now - lastRefreshMs_ >= 100) {
    lastRefreshMs_ = now;
    for (QWidget* w : std::initializer_list<QWidget*>{progress_, label20_, label21_, label22_})
      w->repaint();
  }
}

namespace {

// The whole seconds of a timer, as the status label shows them.
std::string WholeSeconds(const QElapsedTimer& timer) {
  // Floored, so 2750 ms shows 2.
  return FormatDecimals(std::floor(static_cast<double>(timer.elapsed()) / 1000), 0);
}

}  // namespace

std::optional<SubgradeRange> SubgradeWindow::ReadRange() {
  // The order must be start, end, interval, thickness, as SubgradeBatchFields declares its
  // members.
  const SubgradeBatchFields fields{FieldText(pq_), FieldText(pz_), FieldText(pjj_), FieldText(ph_)};
  return ReadSubgradeRange(fields, context_.dialogs);
}

void SubgradeWindow::RunTableBatch(bool changePoints) {
  const std::optional<SubgradeRange> range = ReadRange();
  // ReadSubgradeRange has already shown the reason.
  if (!range) return;
  std::vector<std::string> offsetTexts;
  // Read for both batches, but used only by the stake batch.
  for (QLineEdit* f : offsets_) offsetTexts.push_back(FieldText(f));
  QElapsedTimer timer;
  timer.start();
  StartProgress();
  // Not const, because the table builders take a non-const engine.
  ProjectEngine engine = MakeEngine();
  const std::string& prefix = context_.session.chainagePrefix;
  const auto progress = [this](const SubgradeProgress& p) { ShowProgress(p); };
  // Runs to the end before returning; meanwhile the window redraws only through ShowProgress.
  const SubgradeTable table =
      changePoints ? ChangePointBatchTable(engine, *range, prefix, progress)
                   : StakeBatchTable(engine, *range, ReadSubgradeOffsets(offsetTexts),
                                     check1_->isChecked(), prefix, progress);
  const std::filesystem::path folder = context_.session.ResultFolder();
  // A stopped table is still written, holding the stakes completed before the stop.
  if (!WriteBatchFile(folder, changePoints ? kChangePointBatchBaseName : kStakeBatchBaseName,
                      *range, table.text)) {
    // The folder's path follows the message, so the user sees which folder failed.
    context_.dialogs.ShowMessage(kBatchFileFailedMessage + folder.string(), kCaptionError);
    return;
  }
  // A batch that stopped (a stake outside the tables) keeps its lines, quietly.
  if (table.end != SubgradeBatchEnd::kCompleted) return;
  // Once the batch completes, the elapsed time replaces the current-chainage text.
  label22_->setText(ToQString(BatchElapsedText(timer.elapsed() / 1000.0)));
  context_.dialogs.ShowMessage(changePoints ? kChangePointBatchDoneMessage : kStakeBatchDoneMessage,
                               kCaptionNotice);
}

void SubgradeWindow::ComputeStakes() { RunTableBatch(false); }
void SubgradeWindow::ComputeChangePoints() { RunTableBatch(true); }

void SubgradeWindow::DrawPavement() {
  const std::optional<SubgradeRange> range = ReadRange();
  if (!range) return;
  CadConnection cad = CadConnect(context_);
  // Without an application object there is nothing to draw into, so the action ends quietly.
  if (cad.unavailable || !cad.app) return;
  QElapsedTimer timer;
  timer.start();
  StartProgress();
  const ProjectEngine engine = MakeEngine();
  const FrameDate today = TodayFrameDate();
  // Frame texts: an empty first entry, the project name, and year.month built with std::to_string,
  // so month 5 is written as 5 without a leading zero.
  const PavementFrameTexts frame{
      "", context_.session.currentProject,
      std::to_string(today.year) + "." + std::to_string(today.month)};
  const PavementDrawing drawing =
      DrawPavementSections(cad, engine, *range, context_.session.chainagePrefix, frame,
                           [this](const SubgradeProgress& p) { ShowProgress(p); });
  // A stopped drawing is neither timed nor saved.
  if (drawing.end != SubgradeBatchEnd::kCompleted) return;
  label22_->setText(QStringLiteral("横断路面批量绘图用时:") + ToQString(WholeSeconds(timer)) +
                    QStringLiteral("秒"));
  // Saved under the project's result drawing path for the pavement kind.
  SavePavementDrawing(*cad.app,
                      context_.session.workspace.ResultDrawingPath(context_.session.currentProject,
                                                                   kPavementDrawingKind),
                      context_.dialogs);
}

void SubgradeWindow::ShowResults() {
  // Opens the result folder, or reports when it cannot be opened.
  OpenOrReport(context_.launcher, context_.dialogs, context_.session.ResultFolder());
}

void SubgradeWindow::Quit() {
  if (context_.dialogs.ConfirmOkCancel(kQuitQuestion, kCaptionNotice)) close();
}

}  // namespace qelvix
