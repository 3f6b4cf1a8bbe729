/*
 * Converts between cell blocks and TAB / line-end clipboard text. GridCopyText joins a block into
 * text, SplitGridText cuts text back into lines and cells, and PasteNumberText rewrites one pasted
 * cell in numeric form.
 */
#include "params/grid_text.h"

#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {

std::string GridCopyText(const GridBlock& block) {
  std::string text;
  for (const auto& row : block) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text.push_back('\t');
      text += row[c];
    }
    text += "\r\n";
  }
  return text;
}

namespace {

std::vector<std::string> SplitCells(std::string_view line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    // Each TAB ends a cell, so n TABs give n + 1 cells; two adjacent TABs give an empty cell.
    std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.emplace_back(line.substr(start));
      return cells;
    }
    cells.emplace_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace

GridBlock SplitGridText(std::string_view text) {
  GridBlock block;
  std::size_t start = 0;
  while (true) {
    std::size_t lf = text.find('\n', start);
    // No further line end: what remains is the last piece, which is not pasted.
    if (lf == std::string_view::npos) return block;
    std::size_t end = lf;
    // Only a CR directly before the LF is removed; the end > start test keeps the check inside the
    // current line and away from index −1 when the first line is empty.
    if (end > start && text[end - 1] == '\r') --end;
    block.push_back(SplitCells(text.substr(start, end - start)));
    start = lf + 1;
  }
}

std::string PasteNumberText(std::string_view cellText) { return ShortestText(Val(cellText)); }

}  // namespace qelvix
