/*
 * Builds the 交点线元 window and connects it to ConvertIntersectionPoint and the result file. Inputs
 * Text1–Text11 and the result fields Text12–Text39 live in text_, indexed by their number. Result
 * field numbers run column by column as 12 + 7·column + row. The three radio pairs choose the
 * given point, the turn and complete or incomplete spirals; UpdateOptionalFields hides the fields
 * that the choice makes unused. Convert reads Fields(), runs the conversion and writes captions
 * and results. Save reads the shown results back through ResultColumns() and appends them to the
 * workspace file. QK clears only the result fields.
 */
#include "tools/intersection_point_element_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "files/text_file.h"
#include "platform/qt_controls.h"
#include "workspace/session.h"

namespace qelvix {
namespace {

// Row order matches ElementColumn: start chainage, end chainage, X, Y, start azimuth, start
// radius, end radius.
const char* const kRowTitles[7] = {"起点桩号", "终点桩号", "坐 标 X", "坐 标 Y",
                                   "起点方位", "起点半径", "终点半径"};
// Initial captions only; Convert replaces them with those of each result, and QK leaves them as
// they are.
const char* const kColumnCaptions[4] = {"ZH点线元要素", "HY点线元要素", "YH点线元要素",
                                        "HZ点线元要素"};

}  // namespace

IntersectionPointElementWindow::IntersectionPointElementWindow(AppContext& context,
                                                               QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("交点要素转换成线元要素"));

  // Inputs, two columns of label/field pairs.
  auto* inputs = new QGroupBox(QStringLiteral("交点要素"), this);
  auto* inputGrid = new QGridLayout(inputs);
  struct InputSpec {
    int number;
    const char* label;
    int row;
    int column;
  };
  // number is the Text number, not the grid position; Text10 (R) sits at the top of the second
  // column.
  const InputSpec specs[] = {
      {1, "桩    号 K", 0, 0},   {2, "坐    标 X", 1, 0},   {3, "坐    标 Y", 2, 0},
      {4, "ZH(ZY)方位", 3, 0},   {5, "切线长  T1", 4, 0},   {10, "圆曲半径 R", 0, 1},
      {6, "第一缓 Ls1", 1, 1},   {7, "曲 线 长 L", 2, 1},   {8, "第二缓 Ls2", 3, 1},
      {9, "曲线参数A1", 4, 1},   {11, "曲线参数A2", 5, 1},
  };
  for (const InputSpec& s : specs) {
    QLineEdit* field = MakeField(QStringLiteral("Text%1").arg(s.number),
                                 QString::fromUtf8(s.label), &ListKeyFilter, inputs);
    // Index 0 of text_ is never set.
    text_[s.number] = field;
    QLabel* label = MakeLabel(field->accessibleName(), field, inputs);
    inputGrid->addWidget(label, s.row, 2 * s.column);
    inputGrid->addWidget(field, s.row, 2 * s.column + 1);
    // These labels are kept so that UpdateOptionalFields can hide them with their fields.
    if (s.number == 5) tangentLabel_ = label;
    if (s.number == 9) parameterLabels_[0] = label;
    if (s.number == 11) parameterLabels_[1] = label;
  }

  // The three option pairs.
  auto* optionsBox = new QGroupBox(QStringLiteral("选项"), this);
  auto* optionsLayout = new QVBoxLayout(optionsBox);
  // Slot 0 is empty so that option numbers 1–6 index the array directly.
  const char* optionCaptions[7] = {nullptr,    "交点坐标", "ZH(ZY)坐标", "线路右转",
                                   "线路左转", "完整曲线", "不完整曲线"};
  for (int pair = 0; pair < 3; ++pair) {
    // Qt radio buttons are exclusive among siblings, so each pair gets its own parent.
    auto* group = new QWidget(optionsBox);  // each pair is exclusive on its own
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    for (int k = 1; k <= 2; ++k) {
      const int n = 2 * pair + k;
      option_[n] = MakeOption(QStringLiteral("Option%1").arg(n),
                              QString::fromUtf8(optionCaptions[n]), group);
      row->addWidget(option_[n]);
    }
    // The odd option of each pair starts checked: intersection point, right turn, complete
    // spirals.
    option_[2 * pair + 1]->setChecked(true);
    optionsLayout->addWidget(group);
  }
  // Both buttons of a pair emit toggled, so one switch runs UpdateOptionalFields twice; this is
  // harmless.
  for (int n = 1; n <= 6; ++n)
    connect(option_[n], &QRadioButton::toggled, this,
            &IntersectionPointElementWindow::UpdateOptionalFields);

  // Results: seven rows of four columns, all locked.
  auto* results = new QGroupBox(QStringLiteral("线元要素"), this);
  auto* resultGrid = new QGridLayout(results);
  for (int c = 0; c < 4; ++c) {
    captions_[c] = new QLabel(QString::fromUtf8(kColumnCaptions[c]), results);
    NameControl(captions_[c], QStringLiteral("Label%1").arg(20 + c),
                QString::fromUtf8(kColumnCaptions[c]));
    captions_[c]->setAlignment(Qt::AlignCenter);
    captions_[c]->setStyleSheet(QStringLiteral("font-weight: bold;"));
    resultGrid->addWidget(captions_[c], 0, c + 1);
  }
  for (int r = 0; r < 7; ++r) {
    resultGrid->addWidget(new QLabel(QString::fromUtf8(kRowTitles[r]), results), r + 1, 0);
    for (int c = 0; c < 4; ++c) {
      // Example: column 3, row 6 gives 12 + 21 + 6 = 39, the last result field.
      const int number = 12 + 7 * c + r;
      const QString label =
          QString::fromUtf8(kColumnCaptions[c]) + QString::fromUtf8(kRowTitles[r]);
      // Result fields are locked and get no key filter.
      text_[number] =
          MakeField(QStringLiteral("Text%1").arg(number), label, nullptr, results, true);
      text_[number]->setMinimumWidth(120);
      resultGrid->addWidget(text_[number], r + 1, c + 1);
    }
  }

  struct ButtonEntry {
    const char* name;
    void (IntersectionPointElementWindow::*action)();
  };
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (const ButtonEntry& b : {ButtonEntry{"计算转换", &IntersectionPointElementWindow::Convert},
                              ButtonEntry{"保存", &IntersectionPointElementWindow::Save},
                              ButtonEntry{"查看", &IntersectionPointElementWindow::ViewFile},
                              ButtonEntry{"清空", &IntersectionPointElementWindow::QK}}) {
    auto* button = MakeButton(QString::fromUtf8(b.name), QString::fromUtf8(b.name), this);
    connect(button, &QPushButton::clicked, this, b.action);
    buttons->addWidget(button);
  }
  auto* exitButton = MakeButton(QStringLiteral("退出"), QStringLiteral("退出"), this);
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(exitButton);

  auto* top = new QHBoxLayout;
  top->addWidget(inputs, 1);
  top->addWidget(optionsBox);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("交点数据要素转换成线元要素"), this));
  layout->addLayout(top);
  layout->addWidget(results);
  layout->addLayout(buttons);
  // The setChecked calls above ran before the toggled connections existed, so visibility is set
  // once here.
  UpdateOptionalFields();
}

void IntersectionPointElementWindow::UpdateOptionalFields() {
  // T1 is needed only when the given point is the intersection (Option1). A1 and A2 are needed
  // only for incomplete spirals (Option6).
  const bool tangent = option_[1]->isChecked();
  tangentLabel_->setVisible(tangent);
  text_[5]->setVisible(tangent);
  const bool parameters = option_[6]->isChecked();
  for (QLabel* label : parameterLabels_) label->setVisible(parameters);
  text_[9]->setVisible(parameters);
  text_[11]->setVisible(parameters);
}

// Hidden fields are still read. ConvertIntersectionPoint ignores T1, A1 and A2 unless the options
// call for them.
IntersectionPointFields IntersectionPointElementWindow::Fields() const {
  IntersectionPointFields f;
  f.chainage = FieldText(text_[1]);
  f.x = FieldText(text_[2]);
  f.y = FieldText(text_[3]);
  f.azimuth = FieldText(text_[4]);
  f.tangentLength = FieldText(text_[5]);
  f.entrySpiral = FieldText(text_[6]);
  f.curveLength = FieldText(text_[7]);
  f.exitSpiral = FieldText(text_[8]);
  f.entryParameter = FieldText(text_[9]);
  f.radius = FieldText(text_[10]);
  f.exitParameter = FieldText(text_[11]);
  f.givenIsIntersection = option_[1]->isChecked();
  f.turnRight = option_[3]->isChecked();
  f.completeSpirals = option_[5]->isChecked();
  return f;
}

// Reads what is shown, so Save writes the last conversion, or nothing after QK.
std::array<ElementColumn, 4> IntersectionPointElementWindow::ResultColumns() const {
  std::array<ElementColumn, 4> columns;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 7; ++r) columns[c][r] = FieldText(text_[12 + 7 * c + r]);
  return columns;
}

void IntersectionPointElementWindow::Convert() {
  const IntersectionConversion result = ConvertIntersectionPoint(Fields(), context_.dialogs);
  // Missing data empties the results. kNothingToDo falls through the next check and changes
  // nothing.
  if (result.status == IntersectionConversionStatus::kMissingData) {
    QK();
    return;
  }
  if (result.status != IntersectionConversionStatus::kConverted) return;
  for (int c = 0; c < 4; ++c) {
    captions_[c]->setText(QString::fromStdString(result.table.captions[c]));
    for (int r = 0; r < 7; ++r) SetFieldText(text_[12 + 7 * c + r], result.table.columns[c][r]);
  }
}

void IntersectionPointElementWindow::Save() {
  // Appends rather than overwrites, so repeated saves accumulate lines.
  const auto file = context_.session.workspace.Root() / kIntersectionElementFileName;
  if (!AppendTextFile(file, IntersectionElementFileLines(ResultColumns()))) {
    // The failure message names the full path.
    context_.dialogs.ShowMessage("交点转线元数据保存失败，请检查文件能否写入：" + file.string(),
                                 kCaptionError);
    return;
  }
  context_.dialogs.ShowMessage(kIntersectionSavedText, kCaptionNotice);
}

void IntersectionPointElementWindow::ViewFile() {
  OpenOrReport(context_.launcher, context_.dialogs,
               context_.session.workspace.Root() / kIntersectionElementFileName);
}

void IntersectionPointElementWindow::QK() {
  // Covers exactly the 28 result fields Text12–Text39; the captions keep their text.
  for (int n = 12; n <= 39; ++n) text_[n]->clear();
}

}  // namespace qelvix
