/*
 * Implements the grid operations on the abstract GridCells interface, plus an in-memory grid that
 * stores the header row and the data cells as rows of strings. Copy, paste, clear, delete and
 * insert first clip the caller's rectangle so that row 0 and column 0 are not written. They then
 * act only through Text, SetText, SetRowCount, InsertRowBefore and RemoveRows, so they behave the
 * same on any implementation. Paste and delete may append a row so the grid ends in an empty row.
 * GridVariationOf and the two key functions only choose per-window settings and classify key
 * codes; they touch no cells.
 */
#include "params/grid_operations.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace qelvix {

// Orders each coordinate pair so the result has top <= bottom and left <= right whichever way the
// drag went; anchor (5,3) with end (2,1) gives top 2, left 1, bottom 5, right 3.
GridRect SelectionRect::Normalized() const {
  return {std::min(anchorRow, endRow), std::min(anchorCol, endCol), std::max(anchorRow, endRow),
          std::max(anchorCol, endCol)};
}

// cols_ is declared before rows_, so it is set before SetRowCount sizes the new rows by it; at
// least one column and one row are kept, so a grid made with 0 rows holds just the header row.
MemoryGridCells::MemoryGridCells(int rows, int cols) : cols_(std::max(cols, 1)) {
  SetRowCount(rows);
}

std::string MemoryGridCells::Text(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
  // The row number of a data row is computed from its position, not read from storage, so
  // numbering follows every insert and delete; only the header row's column 0 returns stored text.
  if (col == 0 && row > 0) return std::to_string(row);
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void MemoryGridCells::SetText(int row, int col, const std::string& text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  // A write to a data row's number column would never be read back, so it is dropped; the header's
  // column 0 can still be set.
  if (col == 0 && row > 0) return;
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
}

void MemoryGridCells::SetRowCount(int rows) {
  // resize keeps the existing rows, text included, and only truncates or appends at the end;
  // appended rows get cols_ empty cells.
  rows_.resize(static_cast<std::size_t>(std::max(rows, 1)),
               std::vector<std::string>(static_cast<std::size_t>(cols_)));
}

void MemoryGridCells::InsertRowBefore(int row) {
  // Clamped so the header row is never pushed down; a row of Rows() appends at the end. In a 3-row
  // grid, 0 becomes 1 and 9 becomes 3.
  row = std::clamp(row, 1, Rows());
  rows_.insert(rows_.begin() + row, std::vector<std::string>(static_cast<std::size_t>(cols_)));
}

void MemoryGridCells::RemoveRows(int row, int count) {
  // Row 0 is never removed, and a count running past the end stops at the last row: row 2 with
  // count 10 in a 5-row grid removes rows 2 to 4.
  if (row < 1 || row >= Rows() || count <= 0) return;
  int end = std::min(row + count, Rows());
  rows_.erase(rows_.begin() + row, rows_.begin() + end);
}

std::optional<std::string> CopyGridText(const GridCells& cells, const GridRect& rect) {
  if (rect.top == 0) return std::nullopt;
  GridBlock block;
  for (int r = rect.top; r <= rect.bottom; ++r) {
    std::vector<std::string>& row = block.emplace_back();
    // Cells are read through Text, so cells outside the grid give empty fields and a rectangle
    // starting at column 0 copies the row numbers.
    for (int c = rect.left; c <= rect.right; ++c) row.push_back(cells.Text(r, c));
  }
  return GridCopyText(block);
}

int PasteGridText(GridCells& cells, const GridRect& rect, std::string_view clipboardText,
                  GridPasteMode mode) {
  const GridBlock block = SplitGridText(clipboardText);
  // Only the start corner is clipped; the rectangle's size is ignored, so the block reaches as far
  // as the clipboard has lines and the grid has columns.
  const int top = std::max(rect.top, 1);
  const int left = std::max(rect.left, 1);
  for (std::size_t i = 0; i < block.size(); ++i) {
    const int row = top + static_cast<int>(i);
    // Writing into the last row (or beyond it) first adds a row, so an empty
    // row always follows a block pasted at the bottom.
    if (row > cells.Rows() - 2) cells.SetRowCount(cells.Rows() + 1);
    const auto& line = block[i];
    for (std::size_t j = 0; j < line.size(); ++j) {
      const int col = left + static_cast<int>(j);
      // Columns are never added, and the rest of the line lies further right, so the first column
      // past the edge ends the line.
      if (col > cells.Cols() - 1) break;
      cells.SetText(row, col, mode == GridPasteMode::Numbers ? PasteNumberText(line[j]) : line[j]);
    }
  }
  // The count is of clipboard lines, including any whose cells were all dropped.
  return static_cast<int>(block.size());
}

void ClearGridRect(GridCells& cells, const GridRect& rect) {
  const int top = std::max(rect.top, 1);
  const int left = std::max(rect.left, 1);
  // Unlike paste, clear clips all four sides, so the loops address only existing data cells.
  const int bottom = std::min(rect.bottom, cells.Rows() - 1);
  const int right = std::min(rect.right, cells.Cols() - 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells.SetText(r, c, std::string());
}

bool DeleteGridRows(GridCells& cells, const GridRect& rect, int selectionEndRow,
                    int keepEmptyLastRowColumns) {
  // A grid holding only the header, or a selection ending in the header row, deletes nothing.
  if (cells.Rows() < 2 || selectionEndRow == 0) return false;
  // Only data rows that exist are deleted: a rectangle left over from a
  // larger grid must not take unselected rows with it.
  const int top = std::max(rect.top, 1);
  const int bottom = std::min(rect.bottom, cells.Rows() - 1);
  if (top > bottom) return false;
  const int count = bottom - top + 1;
  cells.RemoveRows(top, count);
  // Deleting every data row leaves only the header; one empty data row is added back so there is
  // always a row to type in.
  if (cells.Rows() < 2) cells.SetRowCount(2);
  if (keepEmptyLastRowColumns > 0) {
    const int last = cells.Rows() - 1;
    // With n = 7 in a 10-column grid, columns 1 to 7 of the new last row are checked; any text
    // there appends one empty row after it.
    const int lastCol = std::min(keepEmptyLastRowColumns, cells.Cols() - 1);
    for (int c = 1; c <= lastCol; ++c) {
      if (!cells.Text(last, c).empty()) {
        cells.SetRowCount(cells.Rows() + 1);
        break;
      }
    }
  }
  return true;
}

void InsertGridRow(GridCells& cells, const GridRect& rect) {
  const int top = std::max(rect.top, 1);
  if (top >= cells.Rows())
    cells.SetRowCount(cells.Rows() + 1);
  else
    cells.InsertRowBefore(top);
}

// Starts from the GridVariation defaults and changes only the fields that differ for the given
// window.
GridVariation GridVariationOf(GridWindow window) {
  GridVariation v;
  switch (window) {
    case GridWindow::Forward:
      v.initialRows = 16;
      break;
    case GridWindow::Inverse:
      v.initialRows = 16;
      v.keepEmptyLastRowColumns = 7;
      break;
    case GridWindow::LineElements:
      v.pasteMode = GridPasteMode::Numbers;
      v.insertNeedsLastRowWhileAutoComputing = true;
      break;
    case GridWindow::VerticalCurves:
    case GridWindow::WidthsCrossfalls:
    case GridWindow::ChainBreaks:
      v.pasteMode = GridPasteMode::Numbers;
      break;
    case GridWindow::IntersectionPoints:
      v.firstColumnFree = true;
      break;
    case GridWindow::CrossSection:
      v.firstColumnFree = true;
      v.initialRows = 16;
      break;
    case GridWindow::ResultTable:
      v.editable = false;
      v.contextMenu = false;
      break;
  }
  return v;
}

GridKeyAction GridTypingKeyAction(int keyCode) {
  // Code 8 is Backspace; digits, '.', '+' and '-' start an edit; every other code is ignored.
  if (keyCode == 8) return GridKeyAction::ClearCell;
  if ((keyCode >= '0' && keyCode <= '9') || keyCode == '.' || keyCode == '+' || keyCode == '-')
    return GridKeyAction::StartEdit;
  return GridKeyAction::Ignore;
}

bool EditBoxKeyPasses(int keyCode, int editCol, bool firstColumnFree) {
  // In column 1 of free-text grids every key passes, so identifiers may contain letters; elsewhere
  // a nonzero ListKeyFilter result lets the key through.
  if (firstColumnFree && editCol == 1) return true;
  return ListKeyFilter(keyCode) != 0;
}

}  // namespace qelvix
