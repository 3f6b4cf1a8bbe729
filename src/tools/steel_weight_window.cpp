/*
 * Builds a window that works out the weight per metre of round bars, round tubes and I-beams, and
 * the total weight of a delivery. Each per-metre result (B1, B2, B3) is copied into B4 whenever
 * its text changes. B4 is the per-metre input of the total, so whichever result changed last is
 * the one summed. Any change to A4, A5, A6 or B4 recomputes B5. When a calculation helper returns
 * nothing, its result field keeps its previous text.
 */
#include "tools/steel_weight_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/qt_controls.h"
#include "tools/steel_weight.h"

namespace qelvix {
namespace {

// Bold, centred column heading. It is owned by parent, so the layout needs no other cleanup.
QLabel* Title(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("font-weight: bold;"));
  return label;
}

}  // namespace

SteelWeightWindow::SteelWeightWindow(AppContext& /*context*/, QWidget* parent)
    : QWidget(parent) {
  SetToolCaption(this, QStringLiteral("五金建材查询"));

  // Weight per metre: one row per kind.
  auto* perMetre = new QGroupBox(QStringLiteral("延米重量"), this);
  auto* grid = new QGridLayout(perMetre);
  grid->addWidget(Title(QStringLiteral("直径(mm)"), perMetre), 0, 1);
  grid->addWidget(Title(QStringLiteral("壁厚(mm)"), perMetre), 0, 2);
  grid->addWidget(Title(QStringLiteral("延米重量(kg/m)"), perMetre), 0, 3);
  // Inputs are named A<n> and filtered by ListKeyFilter; results are named B<n> and have no key
  // filter.
  auto input = [perMetre](int n, const QString& label) {
    return MakeField(QStringLiteral("A%1").arg(n), label, &ListKeyFilter, perMetre);
  };
  auto result = [perMetre](int n, const QString& label) {
    return MakeField(QStringLiteral("B%1").arg(n), label, nullptr, perMetre, true);
  };
  grid->addWidget(new QLabel(QStringLiteral("圆  钢"), perMetre), 1, 0);
  a_[1] = input(1, QStringLiteral("圆钢直径(mm)"));
  b_[1] = result(1, QStringLiteral("圆钢延米重量(kg/m)"));
  grid->addWidget(a_[1], 1, 1);
  grid->addWidget(b_[1], 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("圆  管"), perMetre), 2, 0);
  a_[2] = input(2, QStringLiteral("圆管直径(mm)"));
  a_[3] = input(3, QStringLiteral("壁厚(mm)"));
  b_[2] = result(2, QStringLiteral("圆管延米重量(kg/m)"));
  grid->addWidget(a_[2], 2, 1);
  grid->addWidget(a_[3], 2, 2);
  grid->addWidget(b_[2], 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("工字钢"), perMetre), 3, 0);
  combo1_ = new QComboBox(perMetre);
  NameControl(combo1_, QStringLiteral("Combo1"), QStringLiteral("工字钢型号"));
  combo1_->setEditable(false);  // typing into the list is refused
  // The list index is the position in IBeamSectionNames, and ChooseSection hands that same index
  // to IBeamWeightText.
  for (const std::string& name : IBeamSectionNames()) combo1_->addItem(QString::fromStdString(name));
  combo1_->setPlaceholderText(QStringLiteral("工字钢型号"));
  // No section is preselected, so the placeholder shows and B3 stays empty until the user chooses
  // one.
  combo1_->setCurrentIndex(-1);
  combo1_->setMaxVisibleItems(17);
  b_[3] = result(3, QStringLiteral("工字钢延米重量(kg/m)"));
  grid->addWidget(combo1_, 3, 1, 1, 2);
  grid->addWidget(b_[3], 3, 3);

  // Totals.
  auto* totals = new QGroupBox(QStringLiteral("总重量计算"), this);
  auto* totalGrid = new QGridLayout(totals);
  struct TotalSpec {
    QLineEdit** field;
    const char* name;
    const char* label;
    int row;
    int column;
  };
  // Each field takes two grid columns: its label goes at 2*column and the field at 2*column+1. For
  // example, A6 (column 2) puts its label in column 4 and its field in column 5.
  const TotalSpec totalSpecs[] = {
      {&a_[4], "A4", "捆  数", 0, 0}, {&a_[5], "A5", "根  数", 0, 1},
      {&a_[6], "A6", "长 度(m)", 0, 2}, {&b_[4], "B4", "延米重量(kg/m)", 1, 0},
  };
  for (const TotalSpec& t : totalSpecs) {
    *t.field = MakeField(QString::fromUtf8(t.name), QString::fromUtf8(t.label), &ListKeyFilter,
                         totals);
    totalGrid->addWidget(MakeLabel((*t.field)->accessibleName(), *t.field, totals), t.row,
                         2 * t.column);
    totalGrid->addWidget(*t.field, t.row, 2 * t.column + 1);
  }
  b_[5] = MakeField(QStringLiteral("B5"), QStringLiteral("总重量"), nullptr, totals, true);
  b_[5]->setMinimumWidth(220);
  totalGrid->addWidget(MakeLabel(QStringLiteral("总重量"), b_[5], totals), 1, 2);
  // B5 spans columns 3 to 5 of row 1, beside B4 in columns 0 and 1.
  totalGrid->addWidget(b_[5], 1, 3, 1, 3);
  // This runs before the connections below, so the defaults of 1 trigger no calculation and B5
  // stays empty until a field changes.
  for (int n : {4, 5, 6}) a_[n]->setText(QStringLiteral("1"));

  auto* density = new QLabel(QString::fromUtf8(kSteelDensityText), this);
  density->setObjectName(QStringLiteral("Label1"));
  density->setStyleSheet(QStringLiteral("color: #666;"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("五金建材查询与计算"), this));
  layout->addWidget(perMetre);
  layout->addWidget(totals);
  layout->addWidget(density);

  // Typing in A1 runs a chain: UpdateBar writes B1, B1 is copied to B4, and B4 runs UpdateTotal,
  // which writes B5.
  connect(a_[1], &QLineEdit::textChanged, this, &SteelWeightWindow::UpdateBar);
  connect(a_[2], &QLineEdit::textChanged, this, &SteelWeightWindow::UpdateTube);
  connect(a_[3], &QLineEdit::textChanged, this, &SteelWeightWindow::UpdateTube);
  // activated fires only on a user choice, not on setCurrentIndex, so the index sync in
  // ChooseSection cannot re-enter it.
  connect(combo1_, qOverload<int>(&QComboBox::activated), this, &SteelWeightWindow::ChooseSection);
  for (int n : {1, 2, 3}) connect(b_[n], &QLineEdit::textChanged, b_[4], &QLineEdit::setText);
  for (QLineEdit* field : {a_[4], a_[5], a_[6], b_[4]})
    connect(field, &QLineEdit::textChanged, this, &SteelWeightWindow::UpdateTotal);
}

void SteelWeightWindow::UpdateBar() {
  if (const auto text = RoundBarWeightText(FieldText(a_[1]))) SetFieldText(b_[1], *text);
}

void SteelWeightWindow::UpdateTube() {
  if (const auto text = RoundTubeWeightText(FieldText(a_[2]), FieldText(a_[3])))
    SetFieldText(b_[2], *text);
}

void SteelWeightWindow::ChooseSection(int index) {
  const std::string weight = IBeamWeightText(index);
  // An index the table has no weight for, such as -1, leaves both the list and B3 unchanged.
  if (weight.empty()) return;
  if (combo1_->currentIndex() != index) combo1_->setCurrentIndex(index);
  SetFieldText(b_[3], weight);
}

void SteelWeightWindow::UpdateTotal() {
  if (const auto text = TotalWeightText(FieldText(a_[4]), FieldText(a_[5]), FieldText(a_[6]),
                                        FieldText(b_[4])))
    SetFieldText(b_[5], *text);
}

}  // namespace qelvix
