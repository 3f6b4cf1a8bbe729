// Grid operations on a text matrix: copy, paste (with appended rows and the
// dropped last piece), clear, delete rows, insert a row, and the keys that
// start an in-cell edit. Expected grids are written out by hand.
#include "params/grid_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelvix {
namespace {

// A grid of `rows` rows (header included) and 4 columns (row numbers + 3).
MemoryGridCells MakeGrid(int rows) {
  // Only the header row is set. The tests below expect column 0 of the data rows to read 1, 2, 3…
  // after each operation.
  MemoryGridCells cells(rows, 4);
  cells.SetText(0, 0, "序号");
  cells.SetText(0, 1, "A");
  cells.SetText(0, 2, "B");
  cells.SetText(0, 3, "C");
  return cells;
}

// Fills data rows 1..n with "r<row>c<col>".
void FillRows(MemoryGridCells& cells, int n) {
  // Filling starts at column 1 so the row numbers in column 0 stay as they are.
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c < cells.Cols(); ++c)
      cells.SetText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
}

std::vector<std::string> Column(const GridCells& cells, int col) {
  std::vector<std::string> out;
  for (int r = 1; r < cells.Rows(); ++r) out.push_back(cells.Text(r, col));
  return out;
}

TEST(GridOperations, SelectionRectIsNormalised) {
  // The rectangle is read as a start at row 7, column 3 and an end at row 2, column 1. Normalising
  // takes the smaller of each pair as top and left.
  SelectionRect rect{7, 3, 2, 1};
  GridRect n = rect.Normalized();
  EXPECT_EQ(n.top, 2);
  EXPECT_EQ(n.left, 1);
  EXPECT_EQ(n.bottom, 7);
  EXPECT_EQ(n.right, 3);
}

TEST(GridOperations, CopyKeepsEmptyCellsAndSkipsTheHeaderRow) {
  MemoryGridCells cells = MakeGrid(16);
  cells.SetText(2, 1, "a");
  cells.SetText(2, 3, "c");
  cells.SetText(3, 1, "d");
  cells.SetText(3, 2, "e");
  cells.SetText(3, 3, "f");
  // Rectangles are given as top, left, bottom, right. An empty cell still gets its tab so columns
  // line up, and every row ends in CRLF.
  EXPECT_EQ(CopyGridText(cells, {2, 1, 3, 3}), "a\t\tc\r\nd\te\tf\r\n");
  // A rectangle that touches the header row yields no text at all; the header row is not merely
  // skipped.
  EXPECT_EQ(CopyGridText(cells, {0, 1, 3, 3}), std::nullopt) << "top row 0 copies nothing";
  EXPECT_EQ(CopyGridText(cells, {2, 0, 2, 1}), "2\ta\r\n") << "column 0 is the row number";
}

TEST(GridOperations, PasteInsideTheGridAppendsNoRow) {
  MemoryGridCells cells = MakeGrid(16);
  cells.SetText(5, 1, "keep");
  // The return value, 2, is the number of lines written. Writing starts at the rectangle's
  // top-left cell.
  EXPECT_EQ(PasteGridText(cells, {5, 2, 5, 2}, "1\t2\r\n3\t4\r\n", GridPasteMode::Text), 2);
  EXPECT_EQ(cells.Rows(), 16);
  EXPECT_EQ(cells.Text(5, 2), "1");
  EXPECT_EQ(cells.Text(5, 3), "2");
  EXPECT_EQ(cells.Text(6, 2), "3");
  EXPECT_EQ(cells.Text(6, 3), "4");
  EXPECT_EQ(cells.Text(5, 1), "keep") << "cells not covered keep their text";
  EXPECT_EQ(cells.Text(5, 0), "5");
  EXPECT_EQ(cells.Text(6, 0), "6");
}

TEST(GridOperations, PasteReachingTheBottomLeavesOneEmptyRow) {
  MemoryGridCells cells = MakeGrid(16);
  // Two lines from row 15, the last data row, write rows 15 and 16. The grid then keeps one empty
  // row after the data, giving 18 rows labelled up to 17.
  PasteGridText(cells, {15, 2, 15, 2}, "1\t2\r\n3\t4\r\n", GridPasteMode::Text);
  ASSERT_EQ(cells.Rows(), 18);
  EXPECT_EQ(cells.Text(15, 2), "1");
  EXPECT_EQ(cells.Text(16, 3), "4");
  for (int c = 1; c < 4; ++c) EXPECT_EQ(cells.Text(17, c), "") << c;
  EXPECT_EQ(cells.Text(16, 0), "16");
  EXPECT_EQ(cells.Text(17, 0), "17");

  // Pasting into the last row of a two-row editor grid grows it line by line.
  MemoryGridCells editor = MakeGrid(2);
  // This grid has a header and one data row. Three lines grow it to four data rows, the last of
  // them empty.
  PasteGridText(editor, {1, 1, 1, 1}, "a\r\nb\r\nc\r\n", GridPasteMode::Text);
  EXPECT_EQ(editor.Rows(), 5);
  EXPECT_EQ(Column(editor, 1), (std::vector<std::string>{"a", "b", "c", ""}));
}

TEST(GridOperations, PasteDropsTheLastPieceAndCellsBeyondTheLastColumn) {
  MemoryGridCells cells = MakeGrid(16);
  // The text is split at CRLF and the piece after the last line end is dropped, so "7" alone
  // writes 0 lines and changes nothing.
  EXPECT_EQ(PasteGridText(cells, {1, 1, 1, 1}, "7", GridPasteMode::Text), 0);
  EXPECT_EQ(cells.Text(1, 1), "");
  PasteGridText(cells, {1, 1, 1, 1}, "7\r\n", GridPasteMode::Text);
  EXPECT_EQ(cells.Text(1, 1), "7");

  // Starting at column 2 of a four-column grid leaves room for two pieces, so c and d are dropped.
  PasteGridText(cells, {3, 2, 3, 2}, "a\tb\tc\td\r\n", GridPasteMode::Text);
  EXPECT_EQ(cells.Text(3, 1), "");
  EXPECT_EQ(cells.Text(3, 2), "a");
  EXPECT_EQ(cells.Text(3, 3), "b");
  EXPECT_EQ(cells.Rows(), 16);
}

TEST(GridOperations, PasteAsNumbers) {
  // The chain-break editor: K1+200 and 12.50 are stored as 0 and 12.5.
  MemoryGridCells cells = MakeGrid(2);
  // A piece that is not a number is stored as 0, and numbers are written in short form, so "12.50"
  // becomes 12.5.
  PasteGridText(cells, {1, 1, 1, 1}, "K1+200\t12.50\r\n", GridPasteMode::Numbers);
  EXPECT_EQ(cells.Text(1, 1), "0");
  EXPECT_EQ(cells.Text(1, 2), "12.5");
  EXPECT_EQ(cells.Text(1, 3), "") << "a cell the line does not reach stays as it was";
}

TEST(GridOperations, PasteNeverOverwritesTheTitles) {
  // Used to write the pasted line into the header row when no cell had been
  // clicked yet (rectangle still at row 0, column 0).
  MemoryGridCells cells = MakeGrid(16);
  // A rectangle at row 0, column 0 pastes from row 1, column 1 instead, leaving the titles as they
  // were.
  PasteGridText(cells, {0, 0, 0, 0}, "1\t2\r\n", GridPasteMode::Text);
  EXPECT_EQ(cells.Text(0, 1), "A");
  EXPECT_EQ(cells.Text(1, 1), "1");
  EXPECT_EQ(cells.Text(1, 2), "2");
}

TEST(GridOperations, ClearEmptiesTheRectangleOnly) {
  MemoryGridCells cells = MakeGrid(6);
  FillRows(cells, 5);
  // Only text changes; the row count and the header stay the same.
  ClearGridRect(cells, {2, 2, 3, 3});
  EXPECT_EQ(cells.Rows(), 6);
  EXPECT_EQ(Column(cells, 1), (std::vector<std::string>{"r1c1", "r2c1", "r3c1", "r4c1", "r5c1"}));
  EXPECT_EQ(Column(cells, 2), (std::vector<std::string>{"r1c2", "", "", "r4c2", "r5c2"}));
  EXPECT_EQ(Column(cells, 3), (std::vector<std::string>{"r1c3", "", "", "r4c3", "r5c3"}));
  EXPECT_EQ(cells.Text(0, 2), "B");
}

TEST(GridOperations, DeleteRowsMovesTheRowsBelowUp) {
  MemoryGridCells cells = MakeGrid(7);
  FillRows(cells, 6);
  // Rows 3 and 4 are removed, the rows below move up, and column 0 is renumbered 1 to 4.
  EXPECT_TRUE(DeleteGridRows(cells, {3, 1, 4, 3}, 4));
  ASSERT_EQ(cells.Rows(), 5);
  EXPECT_EQ(Column(cells, 1), (std::vector<std::string>{"r1c1", "r2c1", "r5c1", "r6c1"}));
  EXPECT_EQ(Column(cells, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST(GridOperations, DeletingEveryRowLeavesOneEmptyNumberedRow) {
  MemoryGridCells cells = MakeGrid(7);
  FillRows(cells, 6);
  // After every data row is removed, one empty row is left so the grid still has a data row
  // numbered 1.
  EXPECT_TRUE(DeleteGridRows(cells, {1, 1, 6, 3}, 6));
  ASSERT_EQ(cells.Rows(), 2);
  EXPECT_EQ(Column(cells, 0), std::vector<std::string>{"1"});
  EXPECT_EQ(Column(cells, 1), std::vector<std::string>{""});
}

TEST(GridOperations, DeleteDoesNothingWhenTheSelectionEndsInTheHeader) {
  MemoryGridCells cells = MakeGrid(7);
  FillRows(cells, 6);
  // With a last argument of 0, the header row, the call returns false and leaves the grid
  // unchanged.
  EXPECT_FALSE(DeleteGridRows(cells, {3, 1, 4, 3}, 0));
  EXPECT_EQ(cells.Rows(), 7);
}

TEST(GridOperations, DeleteTakesOnlyRowsThatExist) {
  // Used to shrink the grid by the height of a rectangle left over from a
  // larger grid, losing unselected rows above it.
  MemoryGridCells cells = MakeGrid(16);
  FillRows(cells, 15);
  // The rectangle reaches row 20, but only rows 10 to 15 exist. Just those six are removed,
  // leaving 10 rows, and row 9 is intact.
  EXPECT_TRUE(DeleteGridRows(cells, {10, 1, 20, 3}, 10));
  ASSERT_EQ(cells.Rows(), 10);
  EXPECT_EQ(cells.Text(9, 1), "r9c1");
}

TEST(GridOperations, DeleteKeepsAnEmptyRowAfterTheDataWhenAsked) {
  // The inverse window: columns 1-7 of the last row are checked.
  MemoryGridCells cells(7, 10);
  for (int r = 1; r <= 6; ++r) cells.SetText(r, 2, "x" + std::to_string(r));
  // The final 7 is the number of leading columns checked for data in the last row. After row 2
  // goes, the last row holds x6 in column 2, so one empty row is added and the count stays at 7.
  DeleteGridRows(cells, {2, 1, 2, 9}, 2, 7);
  ASSERT_EQ(cells.Rows(), 7) << "last row held data: one empty row appended";
  EXPECT_EQ(cells.Text(5, 2), "x6");
  EXPECT_EQ(cells.Text(6, 2), "");
  EXPECT_EQ(cells.Text(6, 0), "6");

  // Data only in column 8 of the last row does not count.
  MemoryGridCells other(4, 10);
  other.SetText(3, 8, "z");
  // After row 1 goes, the last row holds "z" only in column 8, beyond the 7 checked, so no row is
  // added and 3 rows remain.
  DeleteGridRows(other, {1, 1, 1, 9}, 1, 7);
  EXPECT_EQ(other.Rows(), 3);
}

TEST(GridOperations, InsertOpensAnEmptyRowAtTheTop) {
  MemoryGridCells cells = MakeGrid(7);
  FillRows(cells, 6);
  // A new empty row opens at the rectangle's top row, and column 0 is renumbered.
  InsertGridRow(cells, {3, 2, 3, 2});
  ASSERT_EQ(cells.Rows(), 8);
  EXPECT_EQ(Column(cells, 1),
            (std::vector<std::string>{"r1c1", "r2c1", "", "r3c1", "r4c1", "r5c1", "r6c1"}));
  EXPECT_EQ(Column(cells, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));

  // A rectangle below the last row only adds an empty row at the end.
  InsertGridRow(cells, {30, 1, 30, 1});
  EXPECT_EQ(cells.Rows(), 9);
  EXPECT_EQ(cells.Text(8, 1), "");
  EXPECT_EQ(cells.Text(7, 1), "r6c1");
}

TEST(GridOperations, VariationsOfTheGridWindows) {
  using M = GridPasteMode;
  struct Case {
    GridWindow window;
    M paste;
    bool firstColumnFree;
    int keepEmptyLastRowColumns;
    bool insertRestricted;
    int initialRows;
    bool editable;
  };
  const Case cases[] = {
      {GridWindow::Forward, M::Text, false, 0, false, 16, true},
      {GridWindow::Inverse, M::Text, false, 7, false, 16, true},
      {GridWindow::LineElements, M::Numbers, false, 0, true, 2, true},
      {GridWindow::VerticalCurves, M::Numbers, false, 0, false, 2, true},
      {GridWindow::WidthsCrossfalls, M::Numbers, false, 0, false, 2, true},
      {GridWindow::ChainBreaks, M::Numbers, false, 0, false, 2, true},
      {GridWindow::IntersectionPoints, M::Text, true, 0, false, 2, true},
      {GridWindow::CrossSection, M::Text, true, 0, false, 16, true},
      {GridWindow::ResultTable, M::Text, false, 0, false, 2, false},
  };
  for (const Case& c : cases) {
    // Each window fixes its paste mode, the free first column, the columns checked for a trailing
    // empty row, the insert rule under auto-compute, the starting row count and editability. The
    // context menu is present exactly when the grid is editable.
    const GridVariation v = GridVariationOf(c.window);
    const int id = static_cast<int>(c.window);
    EXPECT_EQ(v.pasteMode, c.paste) << id;
    EXPECT_EQ(v.firstColumnFree, c.firstColumnFree) << id;
    EXPECT_EQ(v.keepEmptyLastRowColumns, c.keepEmptyLastRowColumns) << id;
    EXPECT_EQ(v.insertNeedsLastRowWhileAutoComputing, c.insertRestricted) << id;
    EXPECT_EQ(v.initialRows, c.initialRows) << id;
    EXPECT_EQ(v.editable, c.editable) << id;
    EXPECT_EQ(v.contextMenu, c.editable) << id;
  }
}

TEST(GridOperations, KeysTypedOntoTheGrid) {
  struct Case {
    int key;
    GridKeyAction expected;
  };
  const Case cases[] = {
      {'5', GridKeyAction::StartEdit}, {'0', GridKeyAction::StartEdit},
      {'9', GridKeyAction::StartEdit}, {'.', GridKeyAction::StartEdit},
      {'+', GridKeyAction::StartEdit}, {'-', GridKeyAction::StartEdit},
      {8, GridKeyAction::ClearCell},   {13, GridKeyAction::Ignore},
      {';', GridKeyAction::Ignore},    {'K', GridKeyAction::Ignore},
      {' ', GridKeyAction::Ignore},    {'/', GridKeyAction::Ignore},
      {0x4EA4, GridKeyAction::Ignore},  // 交
  };
  // Digits, '.', '+' and '-' start an edit, and 8 (backspace) clears the cell. Return (13), ';',
  // letters, space, '/' and CJK characters are ignored.
  for (const Case& c : cases) EXPECT_EQ(GridTypingKeyAction(c.key), c.expected) << c.key;
}

TEST(GridOperations, EditBoxKeyFilter) {
  struct Case {
    int key;
    int col;
    bool firstColumnFree;
    bool passes;
  };
  const Case cases[] = {
      {'7', 2, false, true},   {';', 2, false, true},    {'-', 3, false, true},
      {8, 2, false, true},     {13, 2, false, true},     {'K', 2, false, false},
      {'K', 1, false, false},  {'K', 1, true, true},     {'J', 2, true, false},
      {0x4EA4, 1, true, true}, {0x4EA4, 2, true, false}, {' ', 2, false, false},
  };
  // Digits, ';', '-', backspace and Return pass in any column, while space is refused. Letters and
  // CJK characters pass only in column 1 and only when the first column is free.
  for (const Case& c : cases)
    EXPECT_EQ(EditBoxKeyPasses(c.key, c.col, c.firstColumnFree), c.passes)
        << c.key << " col " << c.col << " free " << c.firstColumnFree;
}

}  // namespace
}  // namespace qelvix
