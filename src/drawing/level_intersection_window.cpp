/*
 * Builds the 平交口 window and connects its buttons to the level-intersection actions. The
 * constructor makes eleven line edits in field order, moves the radius and width fields into their
 * group boxes, and lays each one out beside a label taken from its accessible name; Enter walks
 * from field to field and computes on the last one. ComputeAndDraw hands the texts and the app
 * context to RunLevelIntersection and keeps the result for LastResult, FillExample writes the
 * example values and ShowTable opens the saved stake table.
 */
#include "drawing/level_intersection_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "drawing/level_intersection_stake_table.h"
#include "platform/qt_controls.h"
#include "platform/qt_strings.h"
#include "workspace/about.h"
#include "workspace/session.h"

namespace qelvix {
namespace {

// Tooltip shown on the azimuth and branch-angle fields and, through the label helper, on their
// labels.
constexpr const char* kDmsTip = "格式:D.MMSS";

}  // namespace

LevelIntersectionWindow::LevelIntersectionWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("平交口"));
  setWindowTitle(QString::fromUtf8(kWindowCaptionPrefix) + QStringLiteral("平交口计算绘图"));

  // fields_[i] becomes Text(i + 1), so an index here equals its LevelIntersectionField value and
  // Field(number) subtracts one to reach it.
  for (int i = 0; i < kLevelIntersectionFieldCount; ++i) {
    auto* field = new QLineEdit(this);
    NameControl(field, QStringLiteral("Text%1").arg(i + 1),
                QString::fromUtf8(kLevelIntersectionLabels[static_cast<std::size_t>(i)]));
    // Indices 0 and 1 (crossing X and Y) get ListKeyFilter; every other field gets
    // NumericKeyFilter.
    InstallKeyFilter(field, i <= kCrossingYField ? &ListKeyFilter : &NumericKeyFilter);
    field->setMinimumWidth(120);
    fields_[static_cast<std::size_t>(i)] = field;
  }
  for (int f : {kMainAzimuthField, kBranchAngleField})
    fields_[static_cast<std::size_t>(f)]->setToolTip(QString::fromUtf8(kDmsTip));
  // The interval starts at 1, the same default LevelIntersectionJob uses, and FillExample never
  // overwrites it.
  fields_[kIntervalField]->setText(QStringLiteral("1"));

  // Puts a field's label in column 2c and the field in column 2c + 1 of the given grid; the label
  // copies the field's accessible name and tooltip and is created under the field's current
  // parent, which is why the radius and width fields are moved into their boxes before this is
  // called for them.
  auto labelled = [this](QGridLayout* grid, int field, int row, int column) {
    QLineEdit* edit = fields_[static_cast<std::size_t>(field)];
    auto* label = new QLabel(edit->accessibleName(), edit->parentWidget());
    label->setBuddy(edit);
    label->setToolTip(edit->toolTip());
    grid->addWidget(label, row, 2 * column);
    grid->addWidget(edit, row, 2 * column + 1);
  };

  // The crossing point and the two directions.
  auto* crossing = new QGridLayout;
  labelled(crossing, kCrossingXField, 0, 0);
  labelled(crossing, kCrossingYField, 0, 1);
  labelled(crossing, kMainAzimuthField, 1, 0);
  labelled(crossing, kBranchAngleField, 1, 1);

  // The radii, placed as the corners lie: front left, front right above,
  // rear left, rear right below.
  auto* radii = new QGroupBox(QStringLiteral("路口半径"), this);
  NameControl(radii, QStringLiteral("Frame1"), radii->title());
  auto* radiiGrid = new QGridLayout(radii);
  // Moves R1 … R4 into the 路口半径 box.
  for (int f = kRadius1Field; f <= kRadius4Field; ++f)
    fields_[static_cast<std::size_t>(f)]->setParent(radii);
  labelled(radiiGrid, kRadius1Field, 0, 0);
  labelled(radiiGrid, kRadius2Field, 0, 1);
  // R4 is placed before R3 so the left column holds the left corners (R1, R4) and the right column
  // the right ones (R2, R3).
  labelled(radiiGrid, kRadius4Field, 1, 0);
  labelled(radiiGrid, kRadius3Field, 1, 1);

  // The widths and the stake interval.
  auto* widths = new QGroupBox(QStringLiteral("坐标路宽"), this);
  NameControl(widths, QStringLiteral("Frame2"), widths->title());
  auto* widthsGrid = new QGridLayout(widths);
  // Moves both widths and the interval into the 坐标路宽 box.
  for (int f : {kMainWidthField, kBranchWidthField, kIntervalField})
    fields_[static_cast<std::size_t>(f)]->setParent(widths);
  labelled(widthsGrid, kMainWidthField, 0, 0);
  labelled(widthsGrid, kBranchWidthField, 0, 1);
  labelled(widthsGrid, kIntervalField, 1, 0);
  // Checked by default, so the stake table is built unless it is unticked; its state becomes
  // RunLevelIntersection's withTable.
  check1_ = new QCheckBox(QStringLiteral("计算逐桩坐标"), widths);
  NameControl(check1_, QStringLiteral("Check1"), check1_->text());
  check1_->setChecked(true);
  // The check box spans the two columns right of the interval field on row 1.
  widthsGrid->addWidget(check1_, 1, 2, 1, 2);

  // Creates a button whose object name and caption are given separately; auto-default is switched
  // off so a focused button does not become the window's default button.
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    NameControl(b, QString::fromUtf8(name), b->text());
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* compute = button("计算绘图", "计算绘图");
  QPushButton* example = button("举例", "举例");
  QPushButton* view = button("查看数据", "查看数据");
  QPushButton* quit = button("退出", "退出");
  connect(compute, &QPushButton::clicked, this, &LevelIntersectionWindow::ComputeAndDraw);
  connect(example, &QPushButton::clicked, this, &LevelIntersectionWindow::FillExample);
  connect(view, &QPushButton::clicked, this, &LevelIntersectionWindow::ShowTable);
  // 退出 only closes the window; it starts no action of its own.
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {compute, example, view, quit}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(crossing);
  layout->addWidget(radii);
  layout->addWidget(widths);
  layout->addLayout(buttons);
  // SetFixedSize keeps the window at its layout's size, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tab order: the fields as they stand on the screen (the radii round the
  // crossing clockwise: R1, R2, R3, R4), the check box, the buttons. Enter
  // moves on to the next field; on the last field it computes.
  const int order[] = {kCrossingXField,   kCrossingYField, kMainAzimuthField, kBranchAngleField,
                       kRadius1Field,     kRadius2Field,   kRadius3Field,     kRadius4Field,
                       kMainWidthField,   kBranchWidthField, kIntervalField};
  // setTabOrder links consecutive pairs, so the first field has no predecessor and each later one
  // is chained after the one before it.
  QWidget* previous = nullptr;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    QLineEdit* field = fields_[static_cast<std::size_t>(order[i])];
    if (previous) setTabOrder(previous, field);
    previous = field;
    if (i + 1 < std::size(order)) {
      QLineEdit* next = fields_[static_cast<std::size_t>(order[i + 1])];
      // The connection's context is the next field, so it goes away with that field; selectAll
      // lets typing replace the old value.
      connect(field, &QLineEdit::returnPressed, next, [next] {
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
      });
    } else {
      // The interval is last in the tab order, so Enter there runs 计算绘图.
      connect(field, &QLineEdit::returnPressed, this, &LevelIntersectionWindow::ComputeAndDraw);
    }
  }
  // The check box and the four buttons continue the tab chain from the interval field.
  for (QWidget* w : std::initializer_list<QWidget*>{check1_, compute, example, view, quit}) {
    setTabOrder(previous, w);
    previous = w;
  }
}

void LevelIntersectionWindow::ComputeAndDraw() {
  LevelIntersectionTexts texts;
  // The texts are read in field order because fields_ is indexed by LevelIntersectionField.
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = ToUtf8(fields_[i]->text());
  // The table path is the workspace root joined with kStakeTableFileName, the same name ShowTable
  // looks for.
  last_ = RunLevelIntersection(texts, check1_->isChecked(), context_.drawing,
                               context_.session.cadMaximize, context_.workbooks,
                               context_.session.workspace.Root() / kStakeTableFileName,
                               context_.dialogs);
}

void LevelIntersectionWindow::FillExample() {
  // The interval is skipped, so the user's own interval survives 举例.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (i != kIntervalField) fields_[i]->setText(QString::fromUtf8(kLevelIntersectionExample[i]));
}

void LevelIntersectionWindow::ShowTable() {
  // Without a workbook host the button does nothing and shows no message.
  if (!context_.workbooks) return;
  ShowLevelIntersectionStakeTable(context_.session.workspace.Root(), *context_.workbooks,
                                  context_.dialogs);
}

}  // namespace qelvix
