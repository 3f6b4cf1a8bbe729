/*
 * Builds the 平面图 window and reacts to its three buttons. The constructor lays out the controls,
 * then shows the alignment range read from the project's element table. The draw button collects
 * the half width field, the four size combos and the two check boxes into PlanOptions and passes
 * them to RunPlanDrawing. RunPlanDrawing calls ShowProgress back as it goes, and once it has
 * drawn, the elapsed time replaces the detail label. The view button connects to the drawing host
 * and reopens the saved plan drawing, the folder button opens the result folder, and all three
 * take the session and dialogs from the shared AppContext.
 */
#include "drawing/plan_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/text_helpers.h"
#include "drawing/plan_drawing.h"
#include "platform/launcher.h"
#include "platform/qt_controls.h"
#include "platform/qt_strings.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The size combos: label, control name, last item.
struct SizeCombo {
  // The control name given to the combo; label is its caption, and maxItem is the last number
  // offered, so ZT1 lists 0 to 6 (seven items).
  const char* name;
  const char* label;
  int maxItem;
};
// The order matches sizes_, kDefaultSizes and the ZT1 to ZT4 arguments of PlanOptionsFromFields,
// so an index means the same field in all four.
constexpr SizeCombo kSizeCombos[4] = {
    {"ZT1", "特殊桩", 6}, {"ZT2", "公里标", 7}, {"ZT3", "百米桩", 5}, {"ZT4", "十米线", 1}};
// Check3 "默认": ZT1 4, ZT2 5, ZT3 3, ZT4 0.
constexpr const char* kDefaultSizes[4] = {"4", "5", "3", "0"};

}  // namespace

PlanWindow::PlanWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("线路平面图"));
  NameControl(this, QStringLiteral("平面图"), windowTitle());

  range_ = new QLabel(this);
  NameControl(range_, QStringLiteral("Label19"), QStringLiteral("平曲线范围"));
  range_->setAlignment(Qt::AlignCenter);

  halfWidth_ = MakeField(QStringLiteral("LK"), QStringLiteral("半幅宽:"), &NumericKeyFilter, this);
  QLabel* halfWidthLabel = MakeLabel(halfWidth_->accessibleName(), halfWidth_, this);
  connect(halfWidth_, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

  auto* sizesBox = new QGroupBox(QStringLiteral("字体大小(0-不标注此项)"), this);
  sizesBox->setObjectName(QStringLiteral("Frame1"));
  auto* sizesGrid = new QGridLayout(sizesBox);
  // Two label and combo pairs per grid row: i / 2 gives the row and (i % 2) * 2 the label column.
  // For example, i = 3 puts its label in row 1, column 2 and its combo in column 3, leaving row 2
  // for the 默认 box across all four columns.
  for (int i = 0; i < 4; ++i) {
    auto* combo = new QComboBox(sizesBox);
    NameControl(combo, U(kSizeCombos[i].name), U(kSizeCombos[i].label));
    for (int item = 0; item <= kSizeCombos[i].maxItem; ++item)
      combo->addItem(QString::number(item));
    // Index 0 is the item "0", so a new window annotates none of these items until a size is
    // chosen.
    combo->setCurrentIndex(0);
    QLabel* label = MakeLabel(U(kSizeCombos[i].label), combo, sizesBox);
    sizesGrid->addWidget(label, i / 2, (i % 2) * 2);
    sizesGrid->addWidget(combo, i / 2, (i % 2) * 2 + 1);
    sizes_[i] = combo;
  }
  defaults_ = new QCheckBox(QStringLiteral("默认"), sizesBox);
  NameControl(defaults_, QStringLiteral("Check3"), QStringLiteral("默认"));
  sizesGrid->addWidget(defaults_, 2, 0, 1, 4);
  connect(defaults_, &QCheckBox::toggled, this, &PlanWindow::ApplyDefaults);

  intersectionPoints_ = new QCheckBox(QStringLiteral("交点线"), this);
  NameControl(intersectionPoints_, QStringLiteral("Check1"), QStringLiteral("交点线"));
  elementTable_ = new QCheckBox(QStringLiteral("线元表"), this);
  NameControl(elementTable_, QStringLiteral("Check2"), QStringLiteral("线元表"));

  auto button = [this](const char* name, const char* caption) {
    QPushButton* b = MakeButton(U(name), U(caption), this);
    b->setAutoDefault(true);  // Enter on a focused button presses it
    return b;
  };
  QPushButton* draw = button("平面图绘制", "绘制平面图");
  QPushButton* view = button("查看平面图", "查看平面图");
  QPushButton* folder = button("查看文件夹", "查看文件夹");
  connect(draw, &QPushButton::clicked, this, &PlanWindow::DrawPlanDrawing);
  connect(view, &QPushButton::clicked, this, &PlanWindow::ViewPlanDrawing);
  connect(folder, &QPushButton::clicked, this, &PlanWindow::ViewFolder);

  progress_ = new QProgressBar(this);
  NameControl(progress_, QStringLiteral("ProgressBar1"), QStringLiteral("进度"));
  progress_->setTextVisible(false);
  // A range of 0 to 1 at value 0 keeps the bar empty until the first ShowProgress sets the real
  // maximum.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  percent_ = new QLabel(this);
  NameControl(percent_, QStringLiteral("Label2"), QStringLiteral("进度百分比"));
  count_ = new QLabel(this);
  NameControl(count_, QStringLiteral("Label3"), QStringLiteral("进度计数"));
  detail_ = new QLabel(this);
  NameControl(detail_, QStringLiteral("Label4"), QStringLiteral("进度说明"));
  // The width fits a sample seven-value element row, so the label does not change width as the
  // detail text changes.
  detail_->setMinimumWidth(detail_->fontMetrics().horizontalAdvance(
      QStringLiteral("1070,1170,3401694.7476,499643.9319,96.462833,1200,0")));

  auto* top = new QHBoxLayout;
  top->addWidget(halfWidthLabel);
  top->addWidget(halfWidth_);
  top->addSpacing(12);
  top->addWidget(intersectionPoints_);
  top->addWidget(elementTable_);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(draw);
  buttons->addWidget(view);
  buttons->addWidget(folder);
  auto* status = new QHBoxLayout;
  status->addWidget(percent_);
  status->addWidget(count_);
  status->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(range_);
  layout->addLayout(top);
  layout->addWidget(sizesBox);
  layout->addLayout(buttons);
  layout->addWidget(progress_);
  layout->addLayout(status);
  layout->addWidget(detail_);

  // Tab runs through the top row first, then the size combos, then the buttons, rather than
  // following the order of creation.
  setTabOrder(halfWidth_, intersectionPoints_);
  setTabOrder(intersectionPoints_, elementTable_);
  setTabOrder(elementTable_, sizes_[0]);
  for (int i = 0; i < 3; ++i) setTabOrder(sizes_[i], sizes_[i + 1]);
  setTabOrder(sizes_[3], defaults_);
  setTabOrder(defaults_, draw);
  setTabOrder(draw, view);
  setTabOrder(view, folder);

  ShowRange();
}

void PlanWindow::ShowRange() {
  // The table is read again from the parameter folder, so the range reflects the file as it is
  // when the window opens.
  const ElementTable table =
      LoadElementTable(context_.session.ParameterFolder() / kAlignmentFileName);
  const std::string text = PlanRangeText(table, context_.session.chainagePrefix);
  range_->setText(ToQString(text));
  if (text.empty()) context_.dialogs.ShowMessage(kPlanCheckAlignmentMessage, kCaptionError);
}

void PlanWindow::ApplyDefaults(bool on) {
  // Each default is an existing item of its combo (ZT4's "0" is within 0 to 1). Unchecking sets
  // every combo back to 0 and discards any sizes picked by hand.
  for (int i = 0; i < 4; ++i) sizes_[i]->setCurrentText(on ? U(kDefaultSizes[i]) : U("0"));
}

void PlanWindow::ShowProgress(const PlanProgress& p) {
  // With std::max, a count of 0 still leaves the bar a range of 0 to 1; with count 15 and step 3,
  // the bar shows 3 of 15.
  progress_->setMaximum(std::max(1, p.count));
  progress_->setValue(p.step);
  percent_->setText(ToQString(p.percentText));
  count_->setText(ToQString(p.countText));
  detail_->setText(ToQString(p.detailText));
  // The drawing window and the labels catch up a few times a second; painting
  // after every element would cost more than the drawing itself.
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The step == count case forces the last refresh, so the final state shows even within 100 ms of
  // the previous one. Excluding user input keeps clicks and keys queued until the drawing run
  // returns.
  if (now - lastRefreshMs_ >= 100 || p.step == p.count) {
    lastRefreshMs_ = now;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

void PlanWindow::DrawPlanDrawing() {
  const Session& session = context_.session;
  const PlanOptions options = PlanOptionsFromFields(
      ToUtf8(halfWidth_->text()), ToUtf8(sizes_[0]->currentText()),
      ToUtf8(sizes_[1]->currentText()), ToUtf8(sizes_[2]->currentText()),
      ToUtf8(sizes_[3]->currentText()), intersectionPoints_->isChecked(),
      elementTable_->isChecked(), session.chainagePrefix);
  // Resetting to 0 makes the first progress call of each run refresh at once, because now minus 0
  // is far above 100.
  lastRefreshMs_ = 0;
  const PlanDrawingResult result =
      RunPlanDrawing(context_.drawing, session.cadMaximize, session.workspace,
                     session.currentProject, options, context_.dialogs,
                     [this](const PlanProgress& p) { ShowProgress(p); });
  // When the host was unavailable, nothing was drawn and the detail label keeps whatever it showed
  // before.
  if (result.drawn) detail_->setText(ToQString(result.elapsedText));
}

void PlanWindow::ViewPlanDrawing() {
  CadConnection cad = CadConnect(context_);
  // Returns without opening anything when CadConnect finds no drawing host.
  if (cad.unavailable) return;
  OpenPlanDrawing(cad, context_.session.PlanDrawingPath(), context_.dialogs);
}

void PlanWindow::ViewFolder() {
  // Opens the session's result folder, the folder where the plan drawing is saved.
  OpenOrReport(context_.launcher, context_.dialogs, context_.session.ResultFolder());
}

}  // namespace qelvix
