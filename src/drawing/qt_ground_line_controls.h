// What the windows 原地面线 and 分列 share: named controls, the key filters
// of their number fields, and the drop-down list of the loaded file's lines
// with its "index/count" label.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "platform/qt_controls.h"
#include "platform/qt_strings.h"

namespace qelvix {

// Keeps a field to the characters its key filter (NumericKeyFilter or
// ListKeyFilter) lets through, whether typed, pasted or dropped.
inline void InstallGroundLineKeyFilter(QLineEdit* field, int (*filter)(int)) {
  field->setValidator(new CharacterFilter(
      [filter](QChar c) { return c.unicode() >= 32 && filter(c.unicode()) != 0; }, field));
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
