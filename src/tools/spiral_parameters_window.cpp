/*
 * Lays out the spiral calculator's 23 numbered fields in three groups and recomputes results as
 * their inputs change. Each field sits in text_ at its number and carries the object name
 * Text<number>, which FillDefaultData uses to find it. Editing an input fires textChanged, which
 * runs the update for its row or group. That update reads the input texts, calls the matching
 * spiral_parameters function and writes the result field. No result field is connected, so writing
 * a result starts no further recomputation.
 */
#include "tools/spiral_parameters_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/qt_controls.h"
#include "tools/spiral_parameters.h"

namespace qelvix {
namespace {

// std::nullopt leaves the field as it is, while message texts arrive as ordinary strings and are
// shown like results.
void Show(QLineEdit* field, const std::optional<std::string>& text) {
  if (text) SetFieldText(field, *text);
}

}  // namespace

SpiralParametersWindow::SpiralParametersWindow(AppContext& /*context*/, QWidget* parent)
    : QWidget(parent) {
  SetToolCaption(this, QStringLiteral("缓和曲线参数计算"));
  auto make = [this](int number, const char* label, QWidget* box) {
    const KeyFilterFunction filter = number == 23 ? &ListKeyFilter : &NumericKeyFilter;
    text_[number] = MakeField(QStringLiteral("Text%1").arg(number), QString::fromUtf8(label),
                              filter, box);
    return text_[number];
  };
  // Places label and field at (row, pair) of a grid of label/field pairs.
  auto place = [](QGridLayout* grid, QLineEdit* field, int row, int pair, QWidget* box) {
    // The label text is read back from the field's accessibleName, so a pair occupies grid columns
    // 2·pair and 2·pair + 1.
    grid->addWidget(MakeLabel(field->accessibleName(), field, box), row, 2 * pair);
    grid->addWidget(field, row, 2 * pair + 1);
  };
  auto resultStyle = [](QLineEdit* field) {
    field->setStyleSheet(QStringLiteral("QLineEdit { color: #0b3d91; font-weight: bold; }"));
  };

  // Complete spiral.
  auto* complete = new QGroupBox(QStringLiteral("完整缓和曲线参数计算"), this);
  auto* completeGrid = new QGridLayout(complete);
  const char* completeLabels[9] = {"曲线半径R：", "完整曲线长Lo：", "曲线参数A：",
                                   "曲线参数A：", "完整曲线长Lo：", "曲线半径R：",
                                   "曲线参数A：", "曲 线 半径R ：", "完整曲线长："};
  // Nine fields fill three rows of three: i / 3 gives the row and i % 3 the column pair. Fields 3,
  // 6 and 9, the third field of each row, are the results styled below.
  for (int i = 0; i < 9; ++i) {
    QLineEdit* field = make(i + 1, completeLabels[i], complete);
    place(completeGrid, field, i / 3, i % 3, complete);
    if (i % 3 == 2) resultStyle(field);
  }

  // Incomplete spiral.
  auto* incomplete = new QGroupBox(QStringLiteral("不完整缓和曲线参数计算"), this);
  auto* incompleteGrid = new QGridLayout(incomplete);
  // The two radii and the length fill the first row; the results 13 and 14 sit beneath them.
  place(incompleteGrid, make(10, "半径R1(小)：", incomplete), 0, 0, incomplete);
  place(incompleteGrid, make(11, "半径R2(大)：", incomplete), 0, 1, incomplete);
  place(incompleteGrid, make(12, "曲线长度Ls：", incomplete), 0, 2, incomplete);
  place(incompleteGrid, make(13, "曲线参数A：", incomplete), 1, 0, incomplete);
  place(incompleteGrid, make(14, "完整曲线长Lo：", incomplete), 1, 1, incomplete);
  resultStyle(text_[13]);
  resultStyle(text_[14]);

  // Egg-shape inverse.
  auto* egg = new QGroupBox(QStringLiteral("不完整缓和曲线(卵形)反算"), this);
  auto* eggGrid = new QGridLayout(egg);
  place(eggGrid, make(15, "交点圆半径R：", egg), 0, 0, egg);
  place(eggGrid, make(16, "第一缓和曲线参数A1：", egg), 1, 0, egg);
  place(eggGrid, make(17, "第一缓和曲线长度L1：", egg), 1, 1, egg);
  // In each spiral block, inputs occupy one row and the two far-end radii the next: fields 18/19
  // for the first spiral, 22/23 for the second.
  place(eggGrid, make(18, "第一缓和起点半径R1：", egg), 2, 0, egg);
  place(eggGrid, make(19, "第一缓和起点半径R2：", egg), 2, 1, egg);
  place(eggGrid, make(20, "第二缓和曲线参数A2：", egg), 3, 0, egg);
  place(eggGrid, make(21, "第二缓和曲线长度L2：", egg), 3, 1, egg);
  place(eggGrid, make(22, "第二缓和终点半径R1：", egg), 4, 0, egg);
  place(eggGrid, make(23, "第二缓和终点半径R2：", egg), 4, 1, egg);
  for (int n : {18, 19, 22, 23}) resultStyle(text_[n]);

  auto* command7 = MakeButton(QStringLiteral("Command7"), QStringLiteral("默认数据(&S)"), this);
  auto* command6 = MakeButton(QStringLiteral("Command6"), QStringLiteral("退出(&Q)"), this);
  connect(command7, &QPushButton::clicked, this, &SpiralParametersWindow::FillDefaultData);
  // Exit only closes this widget.
  connect(command6, &QPushButton::clicked, this, &QWidget::close);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command7);
  buttons->addWidget(command6);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(complete);
  layout->addWidget(incomplete);
  layout->addWidget(egg);
  layout->addLayout(buttons);

  // Every listed input's textChanged is connected to one update, so a change in any input of a
  // group recomputes all of that group's results.
  auto on = [this](std::initializer_list<int> numbers, void (SpiralParametersWindow::*update)()) {
    for (int n : numbers) connect(text_[n], &QLineEdit::textChanged, this, update);
  };
  on({1, 2}, &SpiralParametersWindow::UpdateRow1);
  on({4, 5}, &SpiralParametersWindow::UpdateRow2);
  on({7, 8}, &SpiralParametersWindow::UpdateRow3);
  on({10, 11, 12}, &SpiralParametersWindow::UpdateIncomplete);
  on({15, 16, 17}, &SpiralParametersWindow::UpdateFirstSpiral);
  // Field 15, the circle radius, feeds both spirals, so editing it updates fields 18, 19, 22 and
  // 23.
  on({15, 20, 21}, &SpiralParametersWindow::UpdateSecondSpiral);
}

void SpiralParametersWindow::UpdateRow1() {
  Show(Field(3), SpiralParameterText(FieldText(Field(1)), FieldText(Field(2))));
}

void SpiralParametersWindow::UpdateRow2() {
  Show(Field(6), SpiralRadiusText(FieldText(Field(4)), FieldText(Field(5))));
}

void SpiralParametersWindow::UpdateRow3() {
  Show(Field(9), SpiralLengthText(FieldText(Field(7)), FieldText(Field(8))));
}

void SpiralParametersWindow::UpdateIncomplete() {
  const IncompleteSpiralTexts t =
      IncompleteSpiralText(FieldText(Field(10)), FieldText(Field(11)), FieldText(Field(12)));
  // The incomplete-spiral results always come back as text, either values or the two messages, so
  // they are written without an optional check.
  SetFieldText(Field(13), t.parameter);
  SetFieldText(Field(14), t.completeLength);
}

void SpiralParametersWindow::UpdateFirstSpiral() {
  const EggSpiralTexts t =
      EggSpiralEndRadiusText(FieldText(Field(15)), FieldText(Field(16)), FieldText(Field(17)));
  Show(Field(18), t.tighterRadius);
  Show(Field(19), t.flatterRadius);
}

void SpiralParametersWindow::UpdateSecondSpiral() {
  const EggSpiralTexts t =
      EggSpiralEndRadiusText(FieldText(Field(15)), FieldText(Field(20)), FieldText(Field(21)));
  Show(Field(22), t.tighterRadius);
  Show(Field(23), t.flatterRadius);
}

void SpiralParametersWindow::FillDefaultData() {
  // Fields are filled in list order, and each write fires its textChanged handler. A row is
  // therefore recomputed with partial inputs first; for example, Text1 = 9000 is computed against
  // whatever Text2 held until Text2 = 160 arrives. Names with no matching child are skipped.
  for (const auto& [name, value] : SpiralDefaultData()) {
    if (auto* field = findChild<QLineEdit*>(QString::fromStdString(name)))
      SetFieldText(field, value);
  }
}

}  // namespace qelvix
