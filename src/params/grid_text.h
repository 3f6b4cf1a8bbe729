// Clipboard text of the editable grids (`GridText`): the cells of a row are
// separated by one TAB, every row, the last included, ends with CR LF. This is
// the plain-text form that spreadsheet programs exchange, so a block copied
// here pastes there with its shape and back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

// A rectangular (or ragged) block of cell texts, row by row. UTF-8.
using GridBlock = std::vector<std::vector<std::string>>;

// What a paste stores in a cell.
enum class GridPasteMode {
  Text,     // the pasted text as is
  Numbers,  // the numeric value of the pasted text (PasteNumberText)
};

// The `GridText` of a block: cells joined by TAB, each row followed by CR LF.
// Empty cells give empty fields, so {{"a","","c"},{"d","e","f"}} becomes
// "a\t\tc\r\nd\te\tf\r\n". An empty block gives "".
std::string GridCopyText(const GridBlock& block);

// Splits clipboard text into the lines that a paste writes, each split at TAB
// into cells. Lines end at CR LF; a lone LF also ends a line, because the
// spreadsheet programs of this desktop put LF-ended text on the clipboard.
// The piece after the last line end is dropped: "7" gives no line, "7\r\n"
// gives {{"7"}}, "1\t2\r\n3" gives {{"1","2"}}. An empty line gives one empty
// cell (it empties the cell it lands on).
GridBlock SplitGridText(std::string_view text);

// The "numbers" paste form of one cell: the longest leading number of the
// text written back in plain decimal form; an empty or non-numeric text gives
// "0". "12.50" -> "12.5", "K1+200" -> "0", "-3abc" -> "-3".
std::string PasteNumberText(std::string_view cellText);

}  // namespace qelvix
