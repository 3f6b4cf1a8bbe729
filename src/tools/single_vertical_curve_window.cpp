/*
 * Builds the single vertical curve window: eight input fields, five result fields, a choice of
 * formula and two buttons, and it wires the buttons to the point and batch computations. Each
 * field is stored in a_ at its A-number, so A13, the end chainage, sits after the results A8…A12.
 * ComputePoint gathers the texts through Fields, runs the computation for the chosen formula and
 * writes back only the results that came out. ComputeBatch passes the checked request to a hook
 * that is set from outside.
 */
#include "tools/single_vertical_curve_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/qt_controls.h"

namespace qelvix {

SingleVerticalCurveWindow::SingleVerticalCurveWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("单条竖曲线高程计算"));

  struct FieldSpec {
    int number;
    const char* label;
    bool result;
  };
  // The end chainage keeps number 13 even though it is shown as the last input, directly beneath
  // the step.
  const FieldSpec inputs[] = {{1, "变坡点桩号：", false}, {2, "变坡点高程：", false},
                              {3, "变坡点半径：", false}, {4, "前坡坡度(%):", false},
                              {5, "后坡坡度(%):", false}, {6, "所求点桩号：", false},
                              {7, "批量桩间距：", false}, {13, "终 点 桩号：", false}};
  const FieldSpec results[] = {{8, "所求点高程：", true}, {9, "凹凸：", true},
                               {10, "外距E：", true},     {11, "T1：", true},
                               {12, "T2：", true}};

  auto* inputBox = new QGroupBox(QStringLiteral("变坡点与所求点"), this);
  auto* inputGrid = new QGridLayout(inputBox);
  int row = 0;
  for (const FieldSpec& f : inputs) {
    const QString label = QString::fromUtf8(f.label);
    // Each field's object name is A followed by its number, for example A6 for the point chainage,
    // and its slot in a_ is that same number.
    a_[f.number] = MakeField(QStringLiteral("A%1").arg(f.number), label, &ListKeyFilter, inputBox);
    inputGrid->addWidget(MakeLabel(label, a_[f.number], inputBox), row, 0);
    inputGrid->addWidget(a_[f.number], row, 1);
    ++row;
  }

  auto* resultBox = new QGroupBox(QStringLiteral("计算结果"), this);
  auto* resultGrid = new QGridLayout(resultBox);
  row = 0;
  for (const FieldSpec& f : results) {
    const QString label = QString::fromUtf8(f.label);
    // Result fields get no key filter and an extra true argument to MakeField, unlike the input
    // fields.
    a_[f.number] = MakeField(QStringLiteral("A%1").arg(f.number), label, nullptr, resultBox, true);
    resultGrid->addWidget(MakeLabel(label, a_[f.number], resultBox), row, 0);
    resultGrid->addWidget(a_[f.number], row, 1);
    ++row;
  }

  auto* formulaBox = new QGroupBox(QStringLiteral("计算方式"), this);
  formulaBox->setObjectName(QStringLiteral("Frame1"));
  auto* formulaLayout = new QVBoxLayout(formulaBox);
  option1_ = MakeOption(QStringLiteral("Option1"), QStringLiteral("传统公式"), formulaBox);
  option2_ = MakeOption(QStringLiteral("Option2"), QStringLiteral("精确公式"), formulaBox);
  // The parabolic option is checked at start, so ComputePoint uses the traditional formula until
  // Option2 is chosen.
  option1_->setChecked(true);
  formulaLayout->addWidget(option1_);
  formulaLayout->addWidget(option2_);
  // The formula box spans both columns of the row after the last result.
  resultGrid->addWidget(formulaBox, row, 0, 1, 2);

  auto* command1 = MakeButton(QStringLiteral("Command1"), QStringLiteral("单点计算"), this);
  auto* command2 = MakeButton(QStringLiteral("Command2"), QStringLiteral("批量计算"), this);
  connect(command1, &QPushButton::clicked, this, &SingleVerticalCurveWindow::ComputePoint);
  connect(command2, &QPushButton::clicked, this, &SingleVerticalCurveWindow::ComputeBatch);

  auto* panels = new QHBoxLayout;
  panels->addWidget(inputBox);
  panels->addWidget(resultBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command1);
  buttons->addWidget(command2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panels);
  layout->addLayout(buttons);
}

SingleVerticalCurveFields SingleVerticalCurveWindow::Fields() const {
  // The order must match the members of SingleVerticalCurveFields: A1…A7, then A13 for
  // endChainage. Swapping entries would silently feed the wrong values.
  return {FieldText(a_[1]), FieldText(a_[2]), FieldText(a_[3]), FieldText(a_[4]),
          FieldText(a_[5]), FieldText(a_[6]), FieldText(a_[7]), FieldText(a_[13])};
}

void SingleVerticalCurveWindow::ComputePoint() {
  // Only Option2 selects the circle; any other state, including neither option checked, gives the
  // parabola.
  const auto formula = option2_->isChecked() ? VerticalCurveFormula::kCircular
                                             : VerticalCurveFormula::kParabolic;
  const SingleVerticalCurvePoint r = ComputeSingleVerticalCurvePoint(Fields(), formula);
  // An empty optional leaves the previous text in place, so after a radius of 0 an elevation from
  // an earlier computation can remain on screen. The shape is always written.
  if (r.elevation) SetFieldText(a_[8], *r.elevation);
  SetFieldText(a_[9], r.shape);
  if (r.externalDistance) SetFieldText(a_[10], *r.externalDistance);
  if (r.tangentBefore) SetFieldText(a_[11], *r.tangentBefore);
  if (r.tangentAfter) SetFieldText(a_[12], *r.tangentAfter);
}

void SingleVerticalCurveWindow::ComputeBatch() {
  const auto request = PrepareVerticalCurveBatch(Fields(), context_.dialogs);
  // When no hook is set, or when PrepareVerticalCurveBatch declined (with or without a message),
  // the button does nothing further.
  if (request && batchHook_) batchHook_(*request);
}

}  // namespace qelvix
