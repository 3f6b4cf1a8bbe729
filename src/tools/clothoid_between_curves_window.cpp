/*
 * Builds the clothoid window and moves text between its line edits and the clothoid functions.
 * Every field is created through one helper that stores it by name in fields_, and later code
 * reaches it through F(name), whose map lookup throws for a name not stored here. Compute writes
 * the solver's optional texts, then either recomputes the point on the new element or clears the
 * point outputs. The file actions build their paths in the workspace root and stamp each record
 * with today's date and weekday.
 */
#include "tools/clothoid_between_curves_window.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/qt_controls.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

// The current date for the saved files ("yyyy-MM-dd") and its Chinese weekday name.
std::string TodayText() {
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// Qt's dayOfWeek counts Monday as 1 and Sunday as 7, which matches the range ChineseWeekdayName
// expects.
std::string TodayWeekdayName() { return ChineseWeekdayName(QDate::currentDate().dayOfWeek()); }

}  // namespace

ClothoidBetweenCurvesWindow::ClothoidBetweenCurvesWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("揪心曲线计算"));
  // Stores the field under its name for F(). Locked fields get no key filter; editable ones use
  // ListKeyFilter.
  auto make = [this](const char* name, const char* label, QWidget* box, bool locked = false) {
    QLineEdit* field = MakeField(QString::fromUtf8(name), QString::fromUtf8(label),
                                 locked ? nullptr : &ListKeyFilter, box, locked);
    fields_[name] = field;
    return field;
  };
  // The label goes in the even column and the field beside it in the odd column, so grid column c
  // uses layout columns 2c and 2c+1.
  auto place = [](QGridLayout* grid, QLineEdit* field, int row, int column, QWidget* box) {
    grid->addWidget(MakeLabel(field->accessibleName(), field, box), row, 2 * column);
    grid->addWidget(field, row, 2 * column + 1);
  };

  // Known data.
  auto* known = new QGroupBox(QStringLiteral("已知数据"), this);
  auto* knownGrid = new QGridLayout(known);
  place(knownGrid, make("X1", "起点X1：", known), 0, 0, known);
  place(knownGrid, make("Y1", "起点Y1：", known), 0, 1, known);
  place(knownGrid, make("R1", "起点R1：", known), 0, 2, known);
  place(knownGrid, make("X2", "终点X2：", known), 1, 0, known);
  place(knownGrid, make("Y2", "终点Y2：", known), 1, 1, known);
  place(knownGrid, make("R2", "终点R2：", known), 1, 2, known);
  place(knownGrid, make("L", "曲线长:", known), 2, 0, known);
  auto* lengthNote = new QLabel(QStringLiteral("(直线和圆的曲线长可以不输入)"), known);
  lengthNote->setStyleSheet(QStringLiteral("color: #666;"));
  // The note spans layout columns 2 to 5, beside the length field.
  knownGrid->addWidget(lengthNote, 2, 2, 1, 4);

  // Results of the compute step.
  auto* results = new QGroupBox(QStringLiteral("计算结果"), this);
  auto* resultGrid = new QGridLayout(results);
  // Result fields are not locked. Q1 is read back as the start azimuth of the point computation,
  // so editing it moves the point.
  place(resultGrid, make("A", "曲线参数A：", results), 0, 0, results);
  place(resultGrid, make("O", "曲线总转角", results), 0, 1, results);
  place(resultGrid, make("Q1", "起点方位角F1：", results), 1, 0, results);
  place(resultGrid, make("Q2", "终点方位角F2：", results), 1, 1, results);
  for (const char* name : {"A", "O", "Q1", "Q2"})
    F(name)->setStyleSheet(QStringLiteral("QLineEdit { color: #0b3d91; font-weight: bold; }"));

  // A point on the element.
  auto* point = new QGroupBox(QStringLiteral("曲线上任意点坐标"), this);
  auto* pointGrid = new QGridLayout(point);
  place(pointGrid, make("Text1", "距起点长", point), 0, 0, point);
  place(pointGrid, make("Text2", "偏    距", point), 0, 1, point);
  place(pointGrid, make("Text3", "右 夹 角", point), 0, 2, point);
  // The three point outputs are locked; only ComputePoint writes them and only Compute clears
  // them.
  place(pointGrid, make("Text4", "所 求 点 X", point, true), 1, 0, point);
  place(pointGrid, make("Text5", "所 求 点 Y", point, true), 1, 1, point);
  place(pointGrid, make("Text6", "所求点方位", point, true), 1, 2, point);
  // The defaults are distance 0, offset 0 and angle 90 (square to the right), so the first point
  // computed is the start point.
  F("Text1")->setText(QStringLiteral("0"));
  F("Text2")->setText(QStringLiteral("0"));
  F("Text3")->setText(QStringLiteral("90"));
  auto* command1 = MakeButton(QStringLiteral("Command1"), QStringLiteral("计算点坐标"), point);
  pointGrid->addWidget(command1, 0, 6, 2, 1);
  connect(command1, &QPushButton::clicked, this, &ClothoidBetweenCurvesWindow::ComputePoint);

  struct ButtonEntry {
    const char* name;
    const char* caption;
    void (ClothoidBetweenCurvesWindow::*action)();
  };
  // Each member pointer is connected to the click of its button, and the buttons appear in table
  // order.
  const ButtonEntry buttonEntries[] = {
      {"计算结果", "计算结果(&A)", &ClothoidBetweenCurvesWindow::Compute},
      {"数据举例", "数据举例(&Z)", &ClothoidBetweenCurvesWindow::FillExample},
      {"数据清除", "数据清除(&Q)", &ClothoidBetweenCurvesWindow::ClearData},
      {"导入数据", "导入数据(&D)", &ClothoidBetweenCurvesWindow::ImportData},
      {"保存数据", "保存数据(&R)", &ClothoidBetweenCurvesWindow::SaveData},
      {"保存结果", "保存结果(&S)", &ClothoidBetweenCurvesWindow::SaveResults},
      {"帮助", "帮助(&H)", &ClothoidBetweenCurvesWindow::ShowHelp},
  };
  auto* buttons = new QHBoxLayout;
  for (const ButtonEntry& entry : buttonEntries) {
    auto* button = MakeButton(QString::fromUtf8(entry.name), QString::fromUtf8(entry.caption), this);
    connect(button, &QPushButton::clicked, this, entry.action);
    buttons->addWidget(button);
  }
  auto* exitButton = MakeButton(QStringLiteral("退出"), QStringLiteral("退出(&E)"), this);
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(exitButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("让人揪心的回旋曲线要素计算"), this));
  layout->addWidget(known);
  layout->addWidget(results);
  layout->addWidget(point);
  layout->addLayout(buttons);
}

ClothoidFields ClothoidBetweenCurvesWindow::Fields() const {
  return {FieldText(F("X1")), FieldText(F("Y1")), FieldText(F("R1")), FieldText(F("X2")),
          FieldText(F("Y2")), FieldText(F("R2")), FieldText(F("L"))};
}

void ClothoidBetweenCurvesWindow::SetFields(const ClothoidFields& f) {
  SetFieldText(F("X1"), f.x1);
  SetFieldText(F("Y1"), f.y1);
  SetFieldText(F("R1"), f.r1);
  SetFieldText(F("X2"), f.x2);
  SetFieldText(F("Y2"), f.y2);
  SetFieldText(F("R2"), f.r2);
  SetFieldText(F("L"), f.length);
}

void ClothoidBetweenCurvesWindow::Compute() {
  const ClothoidSolution s = SolveClothoidBetweenCurves(Fields(), context_.dialogs);
  auto show = [](QLineEdit* field, const std::optional<std::string>& text) {
    // A missing optional leaves the field untouched; an empty string clears it.
    if (text) SetFieldText(field, *text);
  };
  show(F("A"), s.parameterA);
  show(F("O"), s.deflection);
  show(F("Q1"), s.startAzimuth);
  show(F("Q2"), s.endAzimuth);
  show(F("L"), s.length);
  // The point fields follow the element just found, so that no result of an
  // earlier element stays beside the new one.
  if (s.solved) {
    // This runs after Q1 was written above, so the point uses the new start azimuth.
    ComputePoint();
  } else {
    for (const char* name : {"Text4", "Text5", "Text6"}) F(name)->clear();
  }
}

void ClothoidBetweenCurvesWindow::ComputePoint() {
  // Fields() is read afresh, so the point follows the current inputs and Q1 even if they were
  // edited after solving.
  const ClothoidPointTexts p =
      EvaluateClothoidPoint(Fields(), FieldText(F("Q1")), FieldText(F("Text1")),
                            FieldText(F("Text2")), FieldText(F("Text3")));
  SetFieldText(F("Text4"), p.x);
  SetFieldText(F("Text5"), p.y);
  SetFieldText(F("Text6"), p.azimuthText);
}

void ClothoidBetweenCurvesWindow::FillExample() { SetFields(ClothoidExampleFields()); }

void ClothoidBetweenCurvesWindow::ClearData() {
  // Inputs and results are cleared; the six point fields keep their text.
  for (const char* name : {"X1", "Y1", "R1", "X2", "Y2", "R2", "L", "Q1", "Q2", "A", "O"})
    F(name)->clear();
}

void ClothoidBetweenCurvesWindow::ImportData() {
  const auto file = context_.session.workspace.Root() / kClothoidParameterFileName;
  // The fields change only when the import succeeds; the messages come from
  // ImportClothoidParameters.
  if (const auto fields = ImportClothoidParameters(file, context_.dialogs)) SetFields(*fields);
}

void ClothoidBetweenCurvesWindow::SaveData() {
  const auto file = context_.session.workspace.Root() / kClothoidParameterFileName;
  // The return value is not needed, because the save function shows its own success or failure
  // message.
  SaveClothoidParameters(file, Fields(), TodayText(), TodayWeekdayName(), context_.dialogs);
}

void ClothoidBetweenCurvesWindow::SaveResults() {
  const auto file = context_.session.workspace.Root() / kClothoidResultFileName;
  // Results are saved as shown, including edited or stale text.
  const ClothoidResultFields results{FieldText(F("A")), FieldText(F("O")), FieldText(F("Q1")),
                                     FieldText(F("Q2"))};
  SaveClothoidResults(file, Fields(), results, TodayText(), TodayWeekdayName(),
                      context_.dialogs);
}

void ClothoidBetweenCurvesWindow::ShowHelp() {
  context_.dialogs.ShowMessage(ClothoidHelpText(TodayText(), TodayWeekdayName()),
                               kCaptionNotice);
}

}  // namespace qelvix
