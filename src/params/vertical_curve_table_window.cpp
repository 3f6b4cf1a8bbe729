/*
 * Builds the result table window: a heading, the two formula radio buttons and a read-only grid.
 * ShowPoints fills the grid from the editor's points and resets the choice to the traditional
 * formula. Turning a radio button on recomputes from the text already in the grid, so switching
 * needs no points. The window is placed and sized once, at construction.
 */
#include "params/vertical_curve_table_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "params/editable_grid_widget.h"
#include "params/parameter_editor_window.h"
#include "params/vertical_curve_table.h"
#include "workspace/about.h"

namespace qelvix {
namespace {

// Positions are given in twips and divided by 15 per pixel, so the window moves to (406, 6) by
// integer division.
constexpr int kTwipsPerPixel = 15;
constexpr int kLeftTwips = 6100;
constexpr int kTopTwips = 100;

std::vector<GridColumn> Columns() {
  return {{QStringLiteral("序号"), 600},      {QStringLiteral("变坡点桩号"), 1600},
          {QStringLiteral("变坡点高程"), 1200}, {QStringLiteral("变坡点半径"), 1200},
          {QStringLiteral("凹凸"), 600},      {QStringLiteral("变坡点间距"), 1200},
          {QStringLiteral("坡度(%)"), 1200},  {QStringLiteral("直线段长"), 1200},
          {QStringLiteral("切线长T1"), 1200}, {QStringLiteral("切线长T2"), 1200},
          {QStringLiteral("外距E"), 1200}};
}

}  // namespace

VerticalCurveTableWindow::VerticalCurveTableWindow(AppContext& context, QWidget* parent)
    : QWidget(parent) {
  NameParameterControl(this, QString::fromUtf8(kVerticalCurveTableWindowName),
                       QString::fromUtf8(kWindowCaptionPrefix) + QStringLiteral("竖曲线成果表"));
  setWindowTitle(accessibleName());

  EditableGridConfig config = MakeGridConfig(GridWindow::ResultTable, Columns());
  config.accessibleName = QStringLiteral("竖曲线成果一览表");
  grid_ = new EditableGrid(std::move(config), context.clipboard, this);
  FitGridColumns(grid_);

  auto* frame = new QGroupBox(QStringLiteral("计算方式"), this);
  NameParameterControl(frame, QStringLiteral("Frame1"), frame->title());
  option1_ = new QRadioButton(QStringLiteral("传统计算"), frame);
  NameParameterControl(option1_, QStringLiteral("Option1"), option1_->text());
  option2_ = new QRadioButton(QStringLiteral("精确计算"), frame);
  NameParameterControl(option2_, QStringLiteral("Option2"), option2_->text());
  // Checked before the toggled connections exist, so building the window triggers no computation.
  option1_->setChecked(true);
  auto* options = new QHBoxLayout(frame);
  options->addWidget(option1_);
  options->addWidget(option2_);
  options->addStretch();
  for (QRadioButton* option : {option1_, option2_})
    connect(option, &QRadioButton::toggled, this, [this](bool on) {
      // toggled fires for the button turned off as well as the one turned on; only the one turned
      // on recomputes, so each switch computes once.
      if (on) Recompute();
    });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeParameterHeading("竖曲线成果一览表", this));
  layout->addWidget(frame);
  layout->addWidget(grid_, 1);

  // The width comes from the layout's size hint and the height is fixed at 460 pixels.
  resize(sizeHint().width(), 460);
  move(kLeftTwips / kTwipsPerPixel, kTopTwips / kTwipsPerPixel);
}

void VerticalCurveTableWindow::ShowPoints(const std::vector<GradePoint>& points) {
  {
    // Without the blocker, switching back from 精确计算 would recompute the old rows before the fill,
    // which computes by the traditional formula itself.
    const QSignalBlocker blocker(option1_);
    option1_->setChecked(true);
  }
  FillVerticalCurveTable(grid_->Cells(), points);
}

void VerticalCurveTableWindow::Recompute() {
  // Whatever is not 精确计算 is computed by the traditional formula.
  ComputeVerticalCurveTable(grid_->Cells(), option2_->isChecked()
                                                ? VerticalCurveTableFormula::kExact
                                                : VerticalCurveTableFormula::kTraditional);
}

}  // namespace qelvix
