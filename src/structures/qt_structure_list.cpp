/*
 * Fills a structure list combo from its file and selects an item, leaving the caller to apply the
 * record.
 */
#include "structures/qt_structure_list.h"

#include <QComboBox>
#include <QLabel>

#include "structures/structure_coordinates.h"

namespace qelvix {

int LoadStructureListInto(QComboBox* combo, QLabel* position, const std::filesystem::path& file,
                          bool selectLast) {
  combo->clear();
  for (const std::string& item : LoadStructureList(file))
    combo->addItem(QString::fromStdString(item));
  // An empty list selects nothing, so the caller applies no record.
  if (combo->count() == 0) {
    position->setText(QStringLiteral("0/0"));
    return -1;
  }
  // selectLast selects the record just appended; otherwise the first one is selected.
  const int index = selectLast ? combo->count() - 1 : 0;
  combo->setCurrentIndex(index);
  return index;
}

void ShowStructureListPosition(QLabel* position, const QComboBox* combo, int index) {
  position->setText(QString::fromStdString(StructureListPosition(index, combo->count())));
}

}  // namespace qelvix
