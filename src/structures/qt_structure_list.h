// The list of stored structures in a structure window: the combo box
// (Combo1) with one item per line of the list file and the label (Label7)
// that shows the selected position as "2/5".
#pragma once

#include <filesystem>

class QComboBox;
class QLabel;

namespace qelvix {

// Fills `combo` with the lines of `file` (LoadStructureList) and selects the
// first item, or the last when `selectLast`. Returns the selected index, or
// -1 for an empty list (the label then shows "0/0"); the caller applies the
// selected record and shows its position.
int LoadStructureListInto(QComboBox* combo, QLabel* position, const std::filesystem::path& file,
                          bool selectLast);
// The label shows "index+1/count".
void ShowStructureListPosition(QLabel* position, const QComboBox* combo, int index);

}  // namespace qelvix
