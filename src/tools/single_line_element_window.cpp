/*
 * Builds the 单条线元 window: the seven element fields, the wanted point and offset, and three locked
 * result fields, all kept in fields_ by control name. Compute passes Fields() to
 * ComputeSingleLineElement and writes back the resolved radii and, on success, the point.
 * CopyToNextGroup feeds the shown result into NextElementFields to start the next element. KK2 is
 * linked to PK, so setting or clearing the end chainage also sets the chainage asked for.
 */
#include "tools/single_line_element_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/qt_controls.h"

namespace qelvix {

SingleLineElementWindow::SingleLineElementWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("单条线元要素计算"));
  // Locked fields get no key filter. Every field is registered in fields_ under its name so that
  // F(name) can find it later.
  auto add = [this](QGridLayout* grid, int row, const char* name, const char* label, QWidget* box,
                    bool locked = false) {
    QLineEdit* field = MakeField(QString::fromUtf8(name), QString::fromUtf8(label),
                                 locked ? nullptr : &ListKeyFilter, box, locked);
    fields_[name] = field;
    grid->addWidget(MakeLabel(field->accessibleName(), field, box), row, 0);
    grid->addWidget(field, row, 1);
  };

  auto* element = new QGroupBox(QStringLiteral("线元七要素"), this);
  auto* elementGrid = new QGridLayout(element);
  add(elementGrid, 0, "KK1", "起点桩号:", element);
  add(elementGrid, 1, "KK2", "终点桩号:", element);
  add(elementGrid, 2, "XXX", "起 点  X:", element);
  add(elementGrid, 3, "YYY", "起 点  Y:", element);
  add(elementGrid, 4, "MMM", "起方位角:", element);
  add(elementGrid, 5, "BBB", "起点半径:", element);
  add(elementGrid, 6, "CCC", "终点半径:", element);

  auto* point = new QGroupBox(QStringLiteral("所求点"), this);
  auto* pointGrid = new QGridLayout(point);
  add(pointGrid, 0, "PK", "桩    号:", point);
  add(pointGrid, 1, "PD", "边    距：", point);
  add(pointGrid, 2, "Text2", "坐 标  X:", point, true);
  add(pointGrid, 3, "Text3", "坐 标  Y:", point, true);
  add(pointGrid, 4, "Text4", "切方位角:", point, true);
  // The offset starts at 0, so leaving it untouched evaluates on the centreline.
  F("PD")->setText(QStringLiteral("0"));
  auto* next = MakeButton(QStringLiteral("下一组"), QStringLiteral("←复制到左侧"), point);
  pointGrid->addWidget(next, 5, 0, 1, 2);
  pointGrid->setRowStretch(6, 1);
  connect(next, &QPushButton::clicked, this, &SingleLineElementWindow::CopyToNextGroup);
  // The end chainage is the chainage asked for unless the user types another.
  connect(F("KK2"), &QLineEdit::textChanged, F("PK"), &QLineEdit::setText);

  auto* compute = MakeButton(QStringLiteral("计算"), QStringLiteral("计算(&A)"), this);
  auto* clear = MakeButton(QStringLiteral("清空"), QStringLiteral("清空"), this);
  auto* exitButton = MakeButton(QStringLiteral("退出"), QStringLiteral("退出"), this);
  connect(compute, &QPushButton::clicked, this, &SingleLineElementWindow::Compute);
  connect(clear, &QPushButton::clicked, this, &SingleLineElementWindow::ClearElement);
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

  auto* panels = new QHBoxLayout;
  panels->addWidget(element);
  panels->addWidget(point);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(compute);
  buttons->addWidget(clear);
  buttons->addWidget(exitButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("单线元数据计算"), this));
  layout->addLayout(panels);
  layout->addLayout(buttons);
  layout->addWidget(new HelpNotes(
      {QStringLiteral("1.不完整缓和曲线，接圆端的半径为圆半径，另一端的半径输入参数0A"
                      "(参数前加数字0，如A=34.5则输入034.50)"),
       QStringLiteral("2.半径左负右正，直线为0;方位角格式:D.MMSS")},
      this));
}

SingleLineElementFields SingleLineElementWindow::Fields() const {
  return {FieldText(F("KK1")), FieldText(F("KK2")), FieldText(F("XXX")),
          FieldText(F("YYY")), FieldText(F("MMM")), FieldText(F("BBB")),
          FieldText(F("CCC")), FieldText(F("PK")),  FieldText(F("PD"))};
}

void SingleLineElementWindow::Compute() {
  const SingleLineElementResult r = ComputeSingleLineElement(Fields(), context_.dialogs);
  // The radius fields are written before the success check, so a converted "0" + A entry shows
  // even when validation fails.
  SetFieldText(F("BBB"), r.radii.startRadius);
  SetFieldText(F("CCC"), r.radii.endRadius);
  // On failure the previous point results stay on screen.
  if (!r.computed) return;
  SetFieldText(F("Text2"), r.x);
  SetFieldText(F("Text3"), r.y);
  SetFieldText(F("Text4"), r.azimuthText);
}

void SingleLineElementWindow::CopyToNextGroup() {
  // Uses the result fields as shown, so copying before any computation carries empty or stale
  // values.
  const SingleLineElementFields next = NextElementFields(
      Fields(), FieldText(F("Text2")), FieldText(F("Text3")), FieldText(F("Text4")));
  SetFieldText(F("KK1"), next.startChainage);
  SetFieldText(F("XXX"), next.startX);
  SetFieldText(F("YYY"), next.startY);
  SetFieldText(F("MMM"), next.startAzimuth);
  // PK is not set directly: writing KK2 reaches it through the textChanged link.
  SetFieldText(F("KK2"), next.endChainage);  // PK follows
  SetFieldText(F("BBB"), next.startRadius);
  SetFieldText(F("CCC"), next.endRadius);
}

void SingleLineElementWindow::ClearElement() {
  // PK follows KK2 through its link. PD and the three result fields keep their text.
  for (const char* name : {"KK1", "XXX", "YYY", "MMM", "KK2", "BBB", "CCC"}) F(name)->clear();
}

}  // namespace qelvix
