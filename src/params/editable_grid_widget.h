// EditableGrid: the editable grid of every grid window, configured per window.
//
// A QTableWidget with the column titles in its header row (row 0) and the row
// numbers in its row-number column (column 0, titled "序号" by default), a
// floating edit box (`Text1`) for in-cell editing, the `SelectionRect` taken
// from mouse down and up, TAB / CR LF clipboard copy and paste, clearing,
// deleting and inserting rows, the right-click menu `右键` (windows append
// their own items), Ctrl+C/V/X, mouse-wheel paging and the `ModifiedFlag`.
//
// All row and column numbers of this class are grid coordinates: row 0 is the
// header, column 0 the row numbers, data cells are rows 1 … Rows()−1 by
// columns 1 … Cols()−1. The grid logic itself lives in params/grid_operations.h;
// this class adapts it to Qt.
#pragma once

#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "params/grid_operations.h"
#include "platform/clipboard.h"

class QAction;
class QLineEdit;
class QMenu;

namespace qelvix {

// One column: its title in the header row and its width in twips (15 twips
// per pixel). Column 0 (the row numbers) comes first.
struct GridColumn {
  QString title;
  int widthTwips = 1200;
  Qt::Alignment alignment = Qt::AlignCenter;
};

struct EditableGridConfig {
  QString gridName = QStringLiteral("Grid1");     // objectName of the grid
  QString editBoxName = QStringLiteral("Text1");  // objectName of the edit box
  QString accessibleName;                         // visible label; gridName when empty
  std::vector<GridColumn> columns;                // column 0 first
  GridVariation variation;                        // paste mode, key filter, … (GridVariationOf)
  int rows = 0;  // rows at load incl. header; 0: variation.initialRows
  // Line-element editor: whether "自动计算线元" (`Check1`) is ticked. While
  // it is, a row is inserted only when the selection ends in the last row.
  std::function<bool()> autoComputeTicked;
};

// The configuration of a grid window: its variation and its columns.
EditableGridConfig MakeGridConfig(GridWindow window, std::vector<GridColumn> columns,
                                  const QString& gridName = QStringLiteral("Grid1"));

class EditableGrid : public QTableWidget {
  Q_OBJECT

 public:
  // The clipboard must outlive the grid.
  EditableGrid(EditableGridConfig config, Clipboard& clipboard, QWidget* parent = nullptr);
  ~EditableGrid() override;

  const EditableGridConfig& Config() const { return config_; }

  // --- Grid operations: the public procedures of the grid windows -------
  void Paste();                 // 粘贴1, Ctrl+V, "粘贴(P)"
  void Copy();                  // 复制1, Ctrl+C, "复制(C)"
  void Cut();                   // Ctrl+X, "剪贴(T)": copy, then clear
  void ClearSelectedCells();    // 清空1, Command11 "清空选中", "清空(N)"
  void DeleteSelectedRows();    // 删行1, Command3 "删除选行", "删行(D)"
  void InsertRowAtSelection();  // 插行1, Command4 "插入一行", "插行(E)"

  // --- Cells (grid coordinates) -----------------------------------------
  int Rows() const;        // header included
  int Cols() const;        // row-number column included
  void SetRows(int rows);  // header included; at least 1
  // Row 0: the column titles; column 0: the row number (or the row's own
  // label where a read-only table set one with setVerticalHeaderItem); ""
  // outside the grid.
  QString Text(int row, int col) const;
  // Row 0 sets a title; writes to column 0 of a data row (always its
  // number) and outside the grid are dropped.
  void SetText(int row, int col, const QString& text);
  std::string Utf8Text(int row, int col) const;
  void SetUtf8Text(int row, int col, const std::string& text);
  // The texts of columns 0 … Cols()−1 of a row.
  std::vector<std::string> RowUtf8(int row) const;
  void SetCellBackground(int row, int col, const QColor& color);  // invalid colour: default
  QColor CellBackground(int row, int col) const;
  void SetColumnWidthTwips(int col, int twips);
  // The text matrix as the core operations see it.
  GridCells& Cells();

  // --- Current cell, selection end, SelectionRect ------------------------
  GridCell CurrentCell() const;           // (0, 0) when there is none
  void SetCurrentCell(int row, int col);  // also makes it the only selected cell
  int SelectionEndRow() const;            // the row of the moving end of the selection; 0 when none
  SelectionRect Selection() const { return selection_; }
  void SetSelection(const SelectionRect& rect) { selection_ = rect; }

  // --- ModifiedFlag ------------------------------------------------------
  bool ModifiedFlag() const { return modified_; }
  void SetModifiedFlag(bool modified) { modified_ = modified; }

  // --- In-cell editing ---------------------------------------------------
  QLineEdit* EditBox() const { return editBox_; }
  bool IsEditing() const { return editing_; }
  GridCell EditCell() const { return editCell_; }  // the cell being (or last) edited
  // What a double-click does: the edit box opens over the current cell with
  // its text and the caret at the end; with appendAtLastRow, a selection
  // ending in the last row first appends one row.
  void OpenEditBox(bool appendAtLastRow);
  // Ends an edit as losing the focus does: the box's text goes into the
  // `EditCell` and the box hides.
  void CommitEdit();
  // Runs before a double-click opens the edit box, with the double-clicked
  // cell; returning false keeps the box closed (line-element editor).
  void SetDoubleClickHandler(std::function<bool(int row, int col)> handler);

  // --- Right-click menu 右键 -----------------------------------------------
  QMenu* ContextMenu() const { return menu_; }
  // Appends an item after "插行(E)" (and after earlier extra items). The
  // caption may mark its access key with "&" ("展圆(&Y)").
  QAction* AddMenuItem(const QString& caption, std::function<void()> handler);

 signals:
  // The grid set the ModifiedFlag (paste, copy, clear, delete, insert, a key).
  void modified();
  // Every change of the edit box's text (also when it mirrors the current cell).
  void editTextChanged(const QString& text);
  // A mouse button went down / up on the grid (cross-section window: ActiveGrid).
  void mouseButtonPressed();
  void mouseButtonReleased();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TableCells;
  class WheelWatcher;

  void SetUpTable();
  void BuildMenu();
  void MarkModified();
  QTableWidgetItem* EnsureItem(int row, int col);
  void TakeAnchor();
  void TakeEnd();
  void PopUpMenu(const QPoint& globalPos);
  void MirrorCurrentCell();
  bool EditBoxEvent(QEvent* event);
  bool HeaderEvent(QObject* header, QEvent* event);
  bool WheelToPageKeys(QEvent* event);
  void PaintCorner(QWidget* corner);

  EditableGridConfig config_;
  Clipboard& clipboard_;
  std::unique_ptr<TableCells> cells_;
  QString cornerTitle_;
  QPointer<QWidget> cornerButton_;
  QLineEdit* editBox_ = nullptr;
  QMenu* menu_ = nullptr;
  SelectionRect selection_;
  GridCell editCell_;
  bool editing_ = false;
  bool mirroring_ = false;
  bool modified_ = false;
  std::function<bool(int, int)> doubleClickHandler_;
};

// The cross-section window's two grids: pressing or releasing a mouse button
// on one makes it the `ActiveGrid` (1 or 2) and moves the other grid's
// current cell to its last row, column 1, so only one grid shows a
// selection. The window's paste, copy, clear, delete and insert act on
// Active(). Grid 1 is active at the start.
class ActiveGridPair : public QObject {
  Q_OBJECT

 public:
  ActiveGridPair(EditableGrid& grid1, EditableGrid& grid2, QObject* parent = nullptr);
  int ActiveGrid() const { return active_; }
  EditableGrid& Active() const { return active_ == 2 ? grid2_ : grid1_; }

 signals:
  void activeGridChanged(int activeGrid);

 private:
  void Activate(int grid);

  EditableGrid& grid1_;
  EditableGrid& grid2_;
  int active_ = 1;
};

}  // namespace qelvix
