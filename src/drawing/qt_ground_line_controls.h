// What the windows 原地面线 and 分列 share: named controls, the key filters
// of their number fields, and the drop-down list of the loaded file's lines
// with its "index/count" label.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "platform/qt_strings.h"

namespace qelvix {

// Keeps a field to the characters its key filter (NumericKeyFilter or
// ListKeyFilter) lets through, whether typed, pasted or dropped. A text set
// by the program is kept as it is.
class KeyFilterValidator final : public QValidator {
 public:
  KeyFilterValidator(int (*filter)(int), QObject* parent) : QValidator(parent), filter_(filter) {}

  State validate(QString& input, int& pos) const override {
    QString kept;
    int keptPos = 0;
    for (int i = 0; i < input.size(); ++i) {
      if (input[i].unicode() < 32 || filter_(input[i].unicode()) == 0) continue;
      kept += input[i];
      if (i < pos) ++keptPos;
    }
    input = kept;
    pos = keptPos;
    return Acceptable;
  }

 private:
  int (*filter_)(int);
};

inline void InstallGroundLineKeyFilter(QLineEdit* field, int (*filter)(int)) {
  field->setValidator(new KeyFilterValidator(filter, field));
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// "index/count" of the selected line (from 1); "" without lines.
inline void ShowLinePosition(const QComboBox* combo, QLabel* label) {
  const int count = combo->count();
  label->setText(count == 0 ? QString()
                            : QStringLiteral("%1/%2").arg(combo->currentIndex() + 1).arg(count));
}

// Lists the loaded lines and selects the first.
inline void ShowLoadedLines(QComboBox* combo, QLabel* label, const std::vector<std::string>& lines) {
  combo->clear();
  QStringList items;
  items.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) items.append(ToQString(line));
  combo->addItems(items);
  if (!items.isEmpty()) combo->setCurrentIndex(0);
  ShowLinePosition(combo, label);
}

}  // namespace qelvix
