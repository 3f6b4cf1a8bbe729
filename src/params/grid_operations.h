// The operations of the editable grids on a text matrix: copy, paste, clear,
// delete rows, insert a row, and the keys that start or end an in-cell edit.
//
// Grid coordinates: row 0 is the header row (column titles), column 0 the
// row-number column; data cells are rows 1 … Rows−1 by columns 1 … Cols−1.
// Column 0 always shows the row's position (1, 2, …), so rows stay numbered
// by position whatever an operation does. The operations work on any
// `GridCells` (the Qt grid widget, or MemoryGridCells in tests) and never fail:
// a write outside the grid is dropped, a read outside it gives "".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/grid_text.h"

namespace qelvix {

// One cell of a grid (row, column).
struct GridCell {
  int row = 0;
  int col = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

// A normalised rectangle of grid cells: top <= bottom, left <= right.
struct GridRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// `SelectionRect`: the anchor is taken from the current cell when a mouse
// button goes down on the grid, the end from the selection end when it is
// released. Operations use the normalised rectangle.
struct SelectionRect {
  int anchorRow = 0;
  int anchorCol = 0;
  int endRow = 0;
  int endCol = 0;

  GridRect Normalized() const;
  static SelectionRect Of(int top, int left, int bottom, int right) {
    return {top, left, bottom, right};
  }
};

// The text matrix that the operations act on.
class GridCells {
 public:
  virtual ~GridCells() = default;
  virtual int Rows() const = 0;  // including the header row
  virtual int Cols() const = 0;  // including the row-number column
  // "" outside the grid. Column 0 of a data row is its row number.
  virtual std::string Text(int row, int col) const = 0;
  // Dropped outside the grid and in column 0 of data rows (row numbers).
  virtual void SetText(int row, int col, const std::string& text) = 0;
  // New rows at the end are empty; at least the header row remains.
  virtual void SetRowCount(int rows) = 0;
  // Inserts one empty data row before `row` (1 … Rows); the rows from there
  // on move down by one.
  virtual void InsertRowBefore(int row) = 0;
  // Removes `count` data rows starting at `row`; the rows below move up.
  virtual void RemoveRows(int row, int count) = 0;
};

// A plain in-memory grid: the header titles and the data cells.
class MemoryGridCells : public GridCells {
 public:
  MemoryGridCells(int rows, int cols);
  int Rows() const override { return static_cast<int>(rows_.size()); }
  int Cols() const override { return cols_; }
  std::string Text(int row, int col) const override;
  void SetText(int row, int col, const std::string& text) override;
  void SetRowCount(int rows) override;
  void InsertRowBefore(int row) override;
  void RemoveRows(int row, int count) override;

 private:
  int cols_;
  std::vector<std::vector<std::string>> rows_;
};

// Copy (`复制1`): the `GridText` of the rectangle, or nothing when its top
// row is 0 (the header row). Cells outside the grid copy as empty fields.
std::optional<std::string> CopyGridText(const GridCells& cells, const GridRect& rect);

// Paste (`粘贴1`) of clipboard text at the rectangle's top-left cell. Line i
// (SplitGridText) goes to row top + i; before it is written, when that row is
// the last row or beyond it, one row is appended, so a paste that reaches the
// bottom leaves one empty row after the block. Cell j of a line goes to column
// left + j; cells beyond the last column are dropped; cells not covered keep
// their text. A rectangle reaching into the header row or the row-number
// column pastes from row 1 / column 1, so titles are never overwritten.
// Returns the number of lines pasted.
int PasteGridText(GridCells& cells, const GridRect& rect, std::string_view clipboardText,
                  GridPasteMode mode);

// Clear (`清空1`): every data cell of the rectangle becomes empty; the row
// count stays.
void ClearGridRect(GridCells& cells, const GridRect& rect);

// Delete rows (`删行1`): removes the rectangle's rows (clipped to the data
// rows); nothing happens when the grid has no data rows or the grid's
// selection ends in row 0. When fewer than two rows would remain the grid
// keeps the header and one empty data row. With keepEmptyLastRowColumns = n
// > 0, one empty row is appended afterwards when the last row holds anything
// in columns 1 … n. Returns true when rows were deleted.
bool DeleteGridRows(GridCells& cells, const GridRect& rect, int selectionEndRow,
                    int keepEmptyLastRowColumns = 0);

// Insert one row (`插行1`): one empty row appears at the rectangle's top row;
// that row and the rows below move down by one. A top row beyond the grid
// appends one empty row.
void InsertGridRow(GridCells& cells, const GridRect& rect);

// The grid windows and how their grids differ; everything else is the same
// in all of them.
enum class GridWindow {
  Forward,             // 正算: text paste, 16 rows
  Inverse,             // 反算: text paste, 16 rows, empty row kept after delete
  LineElements,        // 平曲线: numbers paste, insert restricted while auto-computing
  VerticalCurves,      // 竖曲线: numbers paste
  WidthsCrossfalls,    // 路宽横坡: numbers paste
  ChainBreaks,         // 断链: numbers paste
  IntersectionPoints,  // 交点数据: text paste, column 1 free text
  CrossSection,        // 横断面图 (both grids): text paste, column 1 free text, 16 rows
  ResultTable,         // read-only result tables (竖曲线成果表, 直曲表): wheel paging only
};

struct GridVariation {
  GridPasteMode pasteMode = GridPasteMode::Text;
  // The edit box's key filter is skipped in column 1 (identifiers).
  bool firstColumnFree = false;
  // After a delete, one empty row is appended when columns 1 … n of the last
  // row hold text (0: never).
  int keepEmptyLastRowColumns = 0;
  // Line-element editor: while "自动计算线元" is ticked, a row is inserted
  // only when the selection ends in the last row.
  bool insertNeedsLastRowWhileAutoComputing = false;
  int initialRows = 2;      // rows at load, header included
  bool editable = true;     // edit box, typing, paste, clear, delete, insert
  bool contextMenu = true;  // the right-click menu 右键
};
GridVariation GridVariationOf(GridWindow window);

// What a key typed onto the grid itself (no edit box open) does.
enum class GridKeyAction {
  Ignore,     // Enter and every key not listed below
  ClearCell,  // Backspace: the current cell becomes empty, no edit box
  StartEdit,  // a digit, ".", "+" or "-": replaces the cell and opens the edit box
};
GridKeyAction GridTypingKeyAction(int keyCode);

// Whether a character key typed into the edit box passes: the ListKeyFilter
// (digits, ".", "+", "-", ";", Backspace, Enter), except in column 1 of the
// grids whose first column holds free text (identifiers).
bool EditBoxKeyPasses(int keyCode, int editCol, bool firstColumnFree);

}  // namespace qelvix
