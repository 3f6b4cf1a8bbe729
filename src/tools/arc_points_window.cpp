/*
 * Builds the 圆弧 window and routes its buttons through CircleCompute. CircleCompute reads the
 * fields, calls ComputeArcPoints, keeps the result in last_ and writes A1…A6. DrawPoint and
 * DrawArc go through Compute, which on success also resets the batch range in K1…K2. The drawing
 * and batch work is done by hooks set from outside; if a hook is unset, its button only computes.
 */
#include "tools/arc_points_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/number_rules.h"
#include "base/text_helpers.h"
#include "platform/qt_controls.h"

namespace qelvix {

ArcPointsWindow::ArcPointsWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("圆弧上任意点坐标计算"));
  // Creates one labelled field and files it in fields_ under its name so F can find it. Caption
  // and field go into two adjacent grid columns. Result fields are locked and get no key filter.
  auto add = [this](QGridLayout* grid, int row, int column, const char* name, const char* label,
                    QWidget* box, bool locked = false) {
    QLineEdit* field = MakeField(QString::fromUtf8(name), QString::fromUtf8(label),
                                 locked ? nullptr : &ListKeyFilter, box, locked);
    fields_[name] = field;
    grid->addWidget(MakeLabel(field->accessibleName(), field, box), row, 2 * column);
    grid->addWidget(field, row, 2 * column + 1);
    return field;
  };

  auto* known = new QGroupBox(QStringLiteral("已知数据"), this);
  auto* knownGrid = new QGridLayout(known);
  add(knownGrid, 0, 0, "X1", "起点X1：", known);
  add(knownGrid, 0, 1, "Y1", "起点Y1：", known);
  add(knownGrid, 1, 0, "X2", "终点X2：", known);
  add(knownGrid, 1, 1, "Y2", "终点Y2：", known);
  add(knownGrid, 2, 0, "R", "半径R：", known);
  auto* radiusNote = new QLabel(QStringLiteral("(R左负右正,L为距起点弧长度)"), known);
  radiusNote->setStyleSheet(QStringLiteral("color: #666;"));
  knownGrid->addWidget(radiusNote, 2, 2, 1, 2);
  // L and D start at 0, so a first computation returns P1 itself as the wanted point.
  add(knownGrid, 3, 0, "L", "长度L：", known)->setText(QStringLiteral("0"));
  add(knownGrid, 3, 1, "D", "偏距D:", known)->setText(QStringLiteral("0"));
  auto* option1 = MakeOption(QStringLiteral("Option1"), QStringLiteral("少半圆"), known);
  // Only Option2 is kept, because majorArc is read from it; Option1 shares its parent and so is
  // its exclusive partner.
  option2_ = MakeOption(QStringLiteral("Option2"), QStringLiteral("多半圆"), known);
  option1->setChecked(true);
  auto* options = new QHBoxLayout;
  options->addWidget(option1);
  options->addWidget(option2_);
  options->addStretch();
  knownGrid->addLayout(options, 4, 0, 1, 4);

  auto* results = new QGroupBox(QStringLiteral("计算结果"), this);
  auto* resultGrid = new QGridLayout(results);
  add(resultGrid, 0, 0, "A1", "弧总长：", results, true);
  add(resultGrid, 1, 0, "A2", "圆心X：", results, true);
  add(resultGrid, 1, 1, "A3", "圆心Y：", results, true);
  add(resultGrid, 2, 0, "A4", "坐标X：", results, true);
  add(resultGrid, 2, 1, "A5", "坐标Y：", results, true);
  add(resultGrid, 0, 1, "A6", "方位角", results, true);

  // The batch panel, shown by Check1.
  batchPanel_ = new QGroupBox(QStringLiteral("批量计算"), this);
  auto* batchGrid = new QGridLayout(batchPanel_);
  add(batchGrid, 0, 0, "K1", "起点桩号", batchPanel_)->setText(QStringLiteral("0"));
  add(batchGrid, 0, 1, "K2", "终点桩号", batchPanel_);
  // K2 starts empty and is filled in by Compute.
  add(batchGrid, 1, 0, "K3", "左右边距", batchPanel_)->setText(QStringLiteral("5"));
  add(batchGrid, 1, 1, "K4", "桩 间 距", batchPanel_)->setText(QStringLiteral("5"));
  auto* batchButton = MakeButton(QStringLiteral("批量"), QStringLiteral("批量计算"), batchPanel_);
  batchGrid->addWidget(batchButton, 0, 4, 2, 1);
  batchPanel_->setVisible(false);

  auto* computeButton = MakeButton(QStringLiteral("计算"), QStringLiteral("计算(&S)"), this);
  auto* pointButton = MakeButton(QStringLiteral("绘点"), QStringLiteral("单点绘制"), this);
  auto* arcButton = MakeButton(QStringLiteral("绘图"), QStringLiteral("绘制圆弧"), this);
  auto* exitButton = MakeButton(QStringLiteral("退出"), QStringLiteral("退出(&E)"), this);
  check1_ = new QCheckBox(QStringLiteral("批量"), this);
  NameControl(check1_, QStringLiteral("Check1"), QStringLiteral("批量"));
  connect(computeButton, &QPushButton::clicked, this, &ArcPointsWindow::Compute);
  connect(pointButton, &QPushButton::clicked, this, &ArcPointsWindow::DrawPoint);
  connect(arcButton, &QPushButton::clicked, this, &ArcPointsWindow::DrawArc);
  connect(batchButton, &QPushButton::clicked, this, &ArcPointsWindow::Batch);
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  // Because the layout has a fixed size constraint, it is activated and resized so the window
  // grows or shrinks with the batch panel.
  connect(check1_, &QCheckBox::toggled, this, [this](bool on) {
    batchPanel_->setVisible(on);
    layout()->activate();
    adjustSize();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(check1_);
  buttons->addStretch();
  buttons->addWidget(computeButton);
  buttons->addWidget(pointButton);
  buttons->addWidget(arcButton);
  buttons->addWidget(exitButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("圆弧上任意点坐标计算"), this));
  layout->addWidget(known);
  layout->addWidget(results);
  layout->addLayout(buttons);
  layout->addWidget(batchPanel_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

ArcPoints ArcPointsWindow::CircleCompute() {
  const ArcPointsFields fields{FieldText(F("X1")), FieldText(F("Y1")), FieldText(F("X2")),
                               FieldText(F("Y2")), FieldText(F("R")),  FieldText(F("L")),
                               FieldText(F("D")),  option2_->isChecked()};
  // last_ is overwritten even by a failed run, so later drawing calls and LastResult then see
  // valid as false.
  last_ = ComputeArcPoints(fields, context_.dialogs);
  // After a failed run all six texts are empty, so the result fields are cleared.
  SetFieldText(F("A1"), last_.arcLengthText);
  SetFieldText(F("A2"), last_.centreXText);
  SetFieldText(F("A3"), last_.centreYText);
  SetFieldText(F("A4"), last_.pointXText);
  SetFieldText(F("A5"), last_.pointYText);
  SetFieldText(F("A6"), last_.azimuthText);
  return last_;
}

void ArcPointsWindow::Compute() {
  if (!CircleCompute().valid) return;
  // On success, the batch range is reset to the whole arc: K1 becomes 0 and K2 the arc length to 3
  // decimals, for example 10.472.
  F("K1")->setText(QStringLiteral("0"));
  SetFieldText(F("K2"), FormatDecimals(last_.arcLength, 3));
}

void ArcPointsWindow::DrawPoint() {
  // Recomputes from the current fields, so a drawing never uses results from before an edit. This
  // also resets K1 and K2.
  Compute();
  if (last_.valid && drawPointHook_) drawPointHook_(last_);
}

void ArcPointsWindow::DrawArc() {
  Compute();
  if (last_.valid && drawArcHook_) drawArcHook_(last_);
}

void ArcPointsWindow::Batch() {
  // Uses CircleCompute rather than Compute, so a range typed into K1 and K2 is kept. The batch
  // fields are passed to the hook unchecked.
  if (!CircleCompute().valid) return;
  const ArcBatchFields fields{FieldText(F("K1")), FieldText(F("K2")), FieldText(F("K3")),
                              FieldText(F("K4"))};
  if (batchHook_) batchHook_(last_, fields);
}

}  // namespace qelvix
