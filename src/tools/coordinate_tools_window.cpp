/*
 * Builds two side-by-side panels from one lambda: the forward panel owns fields 1–6 and the
 * inverse panel fields 7–12. Each field is stored in text_ under its number, so the compute slots
 * address fields by number. In each panel the first four fields take input and the last two are
 * locked outputs, filled only by ComputeForward or ComputeInverse. Each panel's exit button closes
 * the whole window.
 */
#include "tools/coordinate_tools_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "tools/coordinate_tools.h"
#include "platform/qt_controls.h"

namespace qelvix {

CoordinateToolsWindow::CoordinateToolsWindow(AppContext& /*context*/, QWidget* parent)
    : QWidget(parent) {
  SetToolCaption(this, QStringLiteral("坐标正反算"));
  struct FieldSpec {
    int number;
    const char* label;
  };
  // One panel: four inputs, two locked outputs, a compute and an exit button.
  auto panel = [this](const QString& title, const FieldSpec (&fields)[6], const QString& compute,
                      const QString& exitName) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 6; ++i) {
      const bool output = i >= 4;
      const int n = fields[i].number;
      // The field's name is Text followed by its number, the same number used as its index in
      // text_.
      text_[n] = MakeField(QStringLiteral("Text%1").arg(n), QString::fromUtf8(fields[i].label),
                           output ? nullptr : &ListKeyFilter, box, output);
      grid->addWidget(MakeLabel(text_[n]->accessibleName(), text_[n], box), i, 0);
      grid->addWidget(text_[n], i, 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* computeButton = MakeButton(compute, QStringLiteral("计算&A)"), box);
    auto* exitButton = MakeButton(exitName, QStringLiteral("退出&Q)"), box);
    buttons->addWidget(computeButton);
    buttons->addWidget(exitButton);
    // The button row sits in row 6, below the six fields, and spans the label and field columns.
    grid->addLayout(buttons, 6, 0, 1, 2);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    return std::pair{box, computeButton};
  };
  const FieldSpec forward[6] = {{1, "A点坐标X1："}, {2, "A点坐标Y1："}, {3, "B点距离I："},
                                {4, "B点方位角"},   {5, "B点坐标X2："}, {6, "B点坐标Y2："}};
  const FieldSpec inverse[6] = {{7, "A点坐标X1："},  {8, "A点坐标Y1："},
                                {9, "B点坐标X2："},  {10, "B点坐标Y2："},
                                {11, "两点距离I："}, {12, "A点方位角J："}};
  auto [forwardBox, command1] = panel(QStringLiteral("坐标正算"), forward,
                                      QStringLiteral("Command1"), QStringLiteral("Command2"));
  auto [inverseBox, command3] = panel(QStringLiteral("坐标反算"), inverse,
                                      QStringLiteral("Command3"), QStringLiteral("Command4"));
  // Only the forward azimuth input is typed as D.MMSS, for example 45.3000 for 45°30′. The inverse
  // azimuth output is degree text.
  text_[4]->setToolTip(QStringLiteral("格式:D.MMSS"));
  connect(command1, &QPushButton::clicked, this, &CoordinateToolsWindow::ComputeForward);
  connect(command3, &QPushButton::clicked, this, &CoordinateToolsWindow::ComputeInverse);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(forwardBox);
  layout->addWidget(inverseBox);
}

void CoordinateToolsWindow::ComputeForward() {
  const PolarForwardTexts r = PolarForwardText(FieldText(text_[1]), FieldText(text_[2]),
                                               FieldText(text_[3]), FieldText(text_[4]));
  SetFieldText(text_[5], r.x2);
  SetFieldText(text_[6], r.y2);
}

void CoordinateToolsWindow::ComputeInverse() {
  const TwoPointInverseTexts r = TwoPointInverseText(FieldText(text_[7]), FieldText(text_[8]),
                                                     FieldText(text_[9]), FieldText(text_[10]));
  // The distance text already ends in "m".
  SetFieldText(text_[11], r.distance);
  SetFieldText(text_[12], r.azimuth);
}

}  // namespace qelvix
