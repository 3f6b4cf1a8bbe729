// EditableGrid through real mouse and key events (offscreen): the edit box
// (typing, Enter, focus loss), spreadsheet paste and copy, the selection
// rectangle from mouse down and up, delete and insert rows, clear and cut,
// the right-click menu, the ModifiedFlag and wheel paging. Also saves a
// screenshot of a grid into the build folder.
#include "params/editable_grid_widget.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

#include "platform/clipboard.h"

using namespace qelvix;

namespace {

// The forward computation's columns (titles and widths in twips).
std::vector<GridColumn> ForwardColumns() {
  // The first entry becomes the row-number header and its width sets the vertical header's width.
  // The view's column 0 therefore takes the second entry's width, while grid indices still count
  // the header column, giving Cols() of 9.
  return {{"序号", 600},    {"桩号", 1300},   {"偏距;L", 1200},
          {"夹角;J", 1000}, {"坐标X", 1400},  {"坐标Y", 1300},
          {"边桩Z", 1100},  {"设计高", 1100}, {"切线角/横坡值", 1800}};
}

// These are the chain-break editor's titles, used where a narrower grid is enough.
std::vector<GridColumn> FourColumns() {
  return {{"序号", 700}, {"断链前桩号", 1600}, {"断链后桩号", 1600}, {"长(+)短(-)链", 1600}};
}

// A window holding one grid and a second field to move the focus to.
struct Harness {
  // The grid and a second line edit share one window, so a test can move the focus off the grid.
  // The wait ensures the window is active before key and focus events are sent to it.
  explicit Harness(EditableGridConfig config) {
    auto* layout = new QVBoxLayout(&window);
    grid = new EditableGrid(std::move(config), clipboard, &window);
    other = new QLineEdit(&window);
    other->setObjectName(QStringLiteral("Other"));
    layout->addWidget(grid);
    layout->addWidget(other);
    window.resize(900, 420);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }

  // Grid rows and columns count the header row and the row-number column, but model indices start
  // at the first data cell, hence the minus one on both.
  QPoint CellPoint(int row, int col) const {
    return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
  }
  void Click(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid->viewport(), button, {}, CellPoint(row, col));
  }
  void DoubleClick(int row, int col) {
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellPoint(row, col));
  }
  // Press, move and release are sent as separate events because the selection rectangle is taken
  // from the mouse going down and coming up.
  void Drag(int fromRow, int fromCol, int toRow, int toCol) {
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CellPoint(fromRow, fromCol));
    QTest::mouseMove(grid->viewport(), CellPoint(toRow, toCol));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, CellPoint(toRow, toCol));
  }
  // Data rows 1..n of columns 1..3 hold "r<row>c<col>".
  void Fill(int n) {
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= 3; ++c) grid->SetText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
  }
  // This collects the texts of data rows 1 to Rows()-1 in one column, leaving out the header row.
  QStringList Column(int col) const {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) out << grid->Text(r, col);
    return out;
  }
  // This reads the vertical header label that the grid shows for grid row `row`, which is model
  // section row-1.
  QString RowNumberLabel(int row) const {
    return grid->model()->headerData(row - 1, Qt::Vertical).toString();
  }
  // The event goes straight to the viewport. A delta of 120 is one wheel notch in Qt angle-delta
  // units, and a negative value scrolls down.
  void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint pos = grid->viewport()->rect().center();
    QWheelEvent event(pos, grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &event);
  }

  QWidget window;
  MemoryClipboard clipboard;
  EditableGrid* grid = nullptr;
  QLineEdit* other = nullptr;
};

}  // namespace

class EditableGridTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The screenshot needs a font with Chinese glyphs.
    const QStringList families = QFontDatabase::families();
    for (const char* candidate :
         {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback"}) {
      if (families.contains(QString::fromUtf8(candidate))) {
        // Substituting the default application family makes every widget fall back to the first
        // CJK family found. If none is installed, fonts are left as they are.
        QFont::insertSubstitution(QApplication::font().family(), QString::fromUtf8(candidate));
        break;
      }
    }
  }

  // The forward configuration gives 16 rows (header plus 15 data rows), widgets named Grid1, Text1
  // and 右键 that are found by name, a hidden edit box and a clear modified flag.
  void layoutFromTheConfiguration() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.window.findChild<EditableGrid*>(QStringLiteral("Grid1"));
    QCOMPARE(grid, h.grid);
    QCOMPARE(grid->accessibleDescription(), QStringLiteral("Grid1"));
    QCOMPARE(grid->Rows(), 16);
    QCOMPARE(grid->Cols(), 9);
    QCOMPARE(grid->Text(0, 0), QStringLiteral("序号"));
    QCOMPARE(grid->Text(0, 8), QStringLiteral("切线角/横坡值"));
    QCOMPARE(grid->Text(15, 0), QStringLiteral("15"));
    QCOMPARE(h.RowNumberLabel(15), QStringLiteral("15"));
    // Widths in twips at 15 twips per pixel.
    QCOMPARE(grid->columnWidth(0), 1300 / 15);
    QCOMPARE(grid->columnWidth(7), 1800 / 15);
    // 600 / 15 = 40 pixels: the first entry's width goes to the row-number header.
    QCOMPARE(grid->verticalHeader()->width(), 600 / 15);
    QLineEdit* box = h.window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    QCOMPARE(box, grid->EditBox());
    QVERIFY(!box->isVisible());
    QVERIFY(!grid->ModifiedFlag());
    QVERIFY(!grid->ContextMenu()->isVisible());
    QCOMPARE(grid->ContextMenu()->objectName(), QStringLiteral("右键"));
  }

  // Typing a digit on the grid opens the box seeded with that digit, which replaces the old text.
  // The box lies exactly over the cell, with the cursor after the digit.
  void typingADigitOpensTheBoxAndEnterCommits() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetText(3, 2, QStringLiteral("old"));
    h.Click(3, 2);
    QTest::keyClick(grid, Qt::Key_5);
    QVERIFY(grid->IsEditing());
    QVERIFY(grid->EditBox()->isVisible());
    QVERIFY(grid->EditBox()->hasFocus());
    QCOMPARE(grid->EditBox()->geometry(), grid->visualRect(grid->model()->index(2, 1)));
    QCOMPARE(grid->EditBox()->text(), QStringLiteral("5"));
    QCOMPARE(grid->EditBox()->cursorPosition(), 1);
    QCOMPARE(grid->Text(3, 2), QStringLiteral("5"));
    QCOMPARE(grid->EditCell(), (GridCell{3, 2}));
    QVERIFY(grid->ModifiedFlag());

    // Every change is in the cell at once; the key filter drops letters.
    QTest::keyClicks(grid->EditBox(), QStringLiteral("1.2K;-"));
    // The key filter drops K in column 2, so "1.2K;-" typed after the 5 leaves "51.2;-". Each
    // keystroke reaches the cell immediately.
    QCOMPARE(grid->Text(3, 2), QStringLiteral("51.2;-"));
    QTest::keyClick(grid->EditBox(), Qt::Key_Backspace);
    QCOMPARE(grid->Text(3, 2), QStringLiteral("51.2;"));

    // Return closes the box and returns the focus to the grid, keeping the text. The row count
    // stays at 16.
    QTest::keyClick(grid->EditBox(), Qt::Key_Return);
    QVERIFY(!grid->IsEditing());
    QVERIFY(!grid->EditBox()->isVisible());
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->Text(3, 2), QStringLiteral("51.2;"));
    QCOMPARE(grid->Rows(), 16);  // typing appends no row
  }

  // With no edit open, letters, ';', space and Return neither start an edit nor change the text or
  // the modified flag.
  void keysOnTheGridItself() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetText(4, 3, QStringLiteral("12.5"));
    h.Click(4, 3);
    for (Qt::Key key : {Qt::Key_K, Qt::Key_Semicolon, Qt::Key_Space, Qt::Key_Return}) {
      QTest::keyClick(grid, key);
      QVERIFY2(!grid->IsEditing(), qPrintable(QString::number(key)));
      QCOMPARE(grid->Text(4, 3), QStringLiteral("12.5"));
    }
    QCOMPARE(grid->CurrentCell(), (GridCell{4, 3}));  // Enter does not move
    QVERIFY(!grid->ModifiedFlag());

    // Backspace empties the cell directly without opening the box, and this counts as a change.
    QTest::keyClick(grid, Qt::Key_Backspace);
    QCOMPARE(grid->Text(4, 3), QString());
    QVERIFY(!grid->IsEditing());
    QVERIFY(grid->ModifiedFlag());

    // "-" and "." start an edit as well; arrows still move the current cell.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->CurrentCell(), (GridCell{5, 3}));
    QTest::keyClick(grid, Qt::Key_Minus);
    QVERIFY(grid->IsEditing());
    QCOMPARE(grid->Text(5, 3), QStringLiteral("-"));
  }

  // Row 15 is the last data row of 16. A double click there appends row 16 and opens the box on
  // row 15 with its text and the cursor at the end, position 3 for "2.5".
  void doubleClickOnTheLastRowAddsARow() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetText(15, 3, QStringLiteral("2.5"));
    h.DoubleClick(15, 3);
    QCOMPARE(grid->Rows(), 17);
    QCOMPARE(h.RowNumberLabel(16), QStringLiteral("16"));
    QVERIFY(grid->IsEditing());
    QCOMPARE(grid->EditCell(), (GridCell{15, 3}));
    QCOMPARE(grid->EditBox()->text(), QStringLiteral("2.5"));
    QCOMPARE(grid->EditBox()->cursorPosition(), 3);
    QTest::keyClick(grid->EditBox(), Qt::Key_Return);

    // A double click on any other row opens the box without adding a row.
    h.DoubleClick(5, 1);
    QCOMPARE(grid->Rows(), 17);  // only the last row appends
    QVERIFY(grid->IsEditing());
  }

  // A handler that returns false keeps the box closed. It receives the grid row and column, both
  // counted from 1 for data cells.
  void doubleClickHandlerCanKeepTheBoxClosed() {
    Harness h(MakeGridConfig(GridWindow::LineElements, ForwardColumns()));
    GridCell seen;
    h.grid->SetDoubleClickHandler([&](int row, int col) {
      seen = {row, col};
      return false;
    });
    h.DoubleClick(1, 4);
    QCOMPARE(seen, (GridCell{1, 4}));
    QVERIFY(!h.grid->IsEditing());
  }

  // The edit begins on row 2. Clicking row 8 moves the current cell there, yet the typed text is
  // committed to row 2, and row 8 keeps its own text.
  void focusLossCommitsToTheCellWhereEditingBegan() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetText(8, 2, QStringLiteral("eight"));
    h.DoubleClick(2, 2);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("7.5"));
    h.Click(8, 2);
    QVERIFY(!grid->IsEditing());
    QVERIFY(!grid->EditBox()->isVisible());
    QCOMPARE(grid->Text(2, 2), QStringLiteral("7.5"));
    QCOMPARE(grid->Text(8, 2), QStringLiteral("eight"));
    QCOMPARE(grid->CurrentCell(), (GridCell{8, 2}));
    // The hidden box mirrors the current cell.
    QCOMPARE(grid->EditBox()->text(), QStringLiteral("eight"));

    // Clicking another field of the window ends the edit the same way.
    h.DoubleClick(3, 4);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("90"));
    // Clicking the other line edit takes the focus from the box, and that focus loss commits the
    // edit.
    QTest::mouseClick(h.other, Qt::LeftButton);
    QVERIFY(!grid->IsEditing());
    QCOMPARE(grid->Text(3, 4), QStringLiteral("90"));
  }

  // The IntersectionPoints window leaves the first column free, so "JD1" passes there. In column 2
  // the filter drops 'a' and 'x', leaving "5".
  void freeFirstColumnTakesLetters() {
    Harness h(MakeGridConfig(GridWindow::IntersectionPoints, ForwardColumns()));
    EditableGrid* grid = h.grid;
    h.DoubleClick(1, 1);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("JD1"));
    QTest::keyClick(grid->EditBox(), Qt::Key_Return);
    QCOMPARE(grid->Text(1, 1), QStringLiteral("JD1"));
    h.DoubleClick(1, 2);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("a5x"));
    QTest::keyClick(grid->EditBox(), Qt::Key_Return);
    QCOMPARE(grid->Text(1, 2), QStringLiteral("5"));
  }

  // Pasting starts at the current cell (row 4, column 2) with one cell per tab-separated piece.
  // The first line's trailing tab writes an empty text into column 5, and column 1 is not touched.
  void pasteOfASpreadsheetBlockKeepsItsShape() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetText(4, 1, QStringLiteral("left alone"));
    grid->SetText(5, 3, QStringLiteral("overwritten"));
    // Three rows of four cells, with an empty cell and a final line end.
    h.clipboard.text =
        "K1+000\t-12.5\t90\t\r\n"
        "K1+020\t-12.5\t90\t3.2\r\n"
        "K1+040\t\t45.3\tx\r\n";
    h.Click(4, 2);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->Rows(), 16);
    // mid(3, 3) picks data rows 4 to 6, since index 0 is row 1.
    QCOMPARE(h.Column(1).mid(3, 3), QStringList({"left alone", "", ""}));
    QCOMPARE(h.Column(2).mid(3, 3), QStringList({"K1+000", "K1+020", "K1+040"}));
    QCOMPARE(h.Column(3).mid(3, 3), QStringList({"-12.5", "-12.5", ""}));
    QCOMPARE(h.Column(4).mid(3, 3), QStringList({"90", "90", "45.3"}));
    QCOMPARE(h.Column(5).mid(3, 3), QStringList({"", "3.2", "x"}));
    // Row 7 stays empty and the row count stays 16, because the piece after the final line end is
    // dropped.
    QCOMPARE(grid->Text(7, 2), QString());
    QVERIFY(grid->ModifiedFlag());

    // Copying the same block gives the spreadsheet text back.
    h.Drag(4, 2, 6, 5);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(
        QString::fromStdString(h.clipboard.text),
        QStringLiteral("K1+000\t-12.5\t90\t\r\nK1+020\t-12.5\t90\t3.2\r\nK1+040\t\t45.3\tx\r\n"));

    // Shortcuts act with Ctrl alone: Ctrl+Shift+V pastes nothing.
    h.clipboard.text = "changed\r\n";
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // Row 4 still holds what the first paste wrote.
    QCOMPARE(grid->Text(4, 2), QStringLiteral("K1+000"));
  }

  // Two lines pasted from row 15 write rows 15 and 16. Because row 16 did not exist, the grid
  // grows, and one empty row is kept after the data, giving 18 rows numbered up to 17.
  void pasteAtTheBottomAppendsRows() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    h.clipboard.text = "1\t2\r\n3\t4\r\n";
    h.Click(15, 2);
    grid->Paste();
    QCOMPARE(grid->Rows(), 18);
    QCOMPARE(grid->Text(15, 2), QStringLiteral("1"));
    QCOMPARE(grid->Text(16, 3), QStringLiteral("4"));
    QCOMPARE(grid->Text(17, 2), QString());
    QCOMPARE(h.RowNumberLabel(16), QStringLiteral("16"));
    QCOMPARE(h.RowNumberLabel(17), QStringLiteral("17"));

    // Text without a line end pastes nothing but still marks the window.
    grid->SetModifiedFlag(false);
    h.clipboard.text = "7";
    grid->Paste();
    QCOMPARE(grid->Text(15, 2), QStringLiteral("1"));
    QCOMPARE(grid->Rows(), 18);
    QVERIFY(grid->ModifiedFlag());
  }

  // The ChainBreaks window pastes as numbers, so "K1+200" becomes 0 and "12.50" becomes 12.5. Its
  // grid starts with 2 rows, and pasting into its only data row appends one more.
  void pasteAsNumbers() {
    Harness h(MakeGridConfig(GridWindow::ChainBreaks, FourColumns()));
    QCOMPARE(h.grid->Rows(), 2);
    h.clipboard.text = "K1+200\t12.50\r\n";
    h.Click(1, 1);
    h.grid->Paste();
    QCOMPARE(h.grid->Text(1, 1), QStringLiteral("0"));
    QCOMPARE(h.grid->Text(1, 2), QStringLiteral("12.5"));
    QCOMPARE(h.grid->Rows(), 3);
  }

  void selectionRectComesFromTheMouseOnly() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetText(2, 1, QStringLiteral("a"));
    grid->SetText(2, 3, QStringLiteral("c"));
    grid->SetText(3, 1, QStringLiteral("d"));
    grid->SetText(3, 2, QStringLiteral("e"));
    grid->SetText(3, 3, QStringLiteral("f"));
    // Dragged from the bottom right to the top left: the rectangle is normalised.
    h.Drag(3, 3, 2, 1);
    const GridRect rect = grid->Selection().Normalized();
    QCOMPARE(rect.top, 2);
    QCOMPARE(rect.left, 1);
    QCOMPARE(rect.bottom, 3);
    QCOMPARE(rect.right, 3);
    // The empty cell at row 2, column 2 still takes its place between two tabs, so the columns
    // line up.
    grid->Copy();
    QCOMPARE(QString::fromStdString(h.clipboard.text), QStringLiteral("a\t\tc\r\nd\te\tf\r\n"));

    // A selection made with the keyboard alone leaves the rectangle as it was.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(grid->Selection().Normalized().bottom, 3);

    // The right button leaves the selection where it is (row 3 after the
    // Shift+Down from the drag's start) and takes the rectangle from it, so
    // the menu acts on what is shown selected; the menu pops up.
    h.Click(9, 5, Qt::RightButton);
    // A right click at row 9, column 5 leaves the current cell where it was.
    QCOMPARE(grid->CurrentCell(), (GridCell{3, 1}));
    const GridRect shown = grid->Selection().Normalized();
    QCOMPARE(shown.top, 3);
    QCOMPARE(shown.bottom, 3);
    QCOMPARE(shown.left, 1);
    QCOMPARE(shown.right, 3);
    QVERIFY(grid->ContextMenu()->isVisible());
    // The menu is closed before the header click below.
    grid->ContextMenu()->hide();

    // A click on a row number selects the whole row.
    QHeaderView* rows = grid->verticalHeader();
    // Vertical header section 6 is grid row 7. The whole-row selection spans data columns 1 to 8,
    // which are all of the forward grid's data columns.
    QTest::mouseClick(
        rows->viewport(), Qt::LeftButton, {},
        QPoint(rows->width() / 2, rows->sectionViewportPosition(6) + rows->sectionSize(6) / 2));
    const GridRect row = grid->Selection().Normalized();
    QCOMPARE(row.top, 7);
    QCOMPARE(row.bottom, 7);
    QCOMPARE(row.left, 1);
    QCOMPARE(row.right, 8);
  }

  // The grid is cut to 7 rows so that rows 1 to 6 hold data. Dragging rows 3 and 4 in one column
  // deletes both whole rows, leaving 5 rows renumbered from 1.
  void deleteAndInsertRows() {
    Harness h(MakeGridConfig(GridWindow::Forward, FourColumns()));
    EditableGrid* grid = h.grid;
    grid->SetRows(7);
    h.Fill(6);
    h.Drag(3, 2, 4, 2);
    grid->DeleteSelectedRows();
    QCOMPARE(grid->Rows(), 5);
    QCOMPARE(h.Column(1), QStringList({"r1c1", "r2c1", "r5c1", "r6c1"}));
    QCOMPARE(h.RowNumberLabel(4), QStringLiteral("4"));
    QVERIFY(grid->ModifiedFlag());

    // Inserting at current row 3 opens an empty row there and pushes r5 and r6 down, bringing the
    // count back to 6.
    h.Click(3, 1);
    grid->InsertRowAtSelection();
    QCOMPARE(h.Column(1), QStringList({"r1c1", "r2c1", "", "r5c1", "r6c1"}));
    QCOMPARE(h.Column(3), QStringList({"r1c3", "r2c3", "", "r5c3", "r6c3"}));
    QCOMPARE(h.RowNumberLabel(5), QStringLiteral("5"));

    // Deleting every row leaves one empty numbered row.
    h.Drag(1, 1, 5, 3);
    grid->DeleteSelectedRows();
    // The header plus one empty row remain.
    QCOMPARE(grid->Rows(), 2);
    QCOMPARE(h.Column(1), QStringList({""}));
  }

  // SetRows(5) with four filled rows: deleting row 2 leaves 4 rows. The Inverse window then finds
  // data in the new last row and appends an empty one, so there are still 5.
  void inverseKeepsAnEmptyRowAfterTheData() {
    Harness h(MakeGridConfig(GridWindow::Inverse, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetRows(5);
    h.Fill(4);
    h.Click(2, 1);
    grid->DeleteSelectedRows();
    QCOMPARE(grid->Rows(), 5);
    QCOMPARE(h.Column(1), QStringList({"r1c1", "r3c1", "r4c1", ""}));
  }

  // With auto-compute ticked, LineElements inserts only when the current row is the last data row.
  // Row 1 of 3 is refused and row 3 is accepted. With it unticked, row 1 takes the insert.
  void lineElementInsertWaitsForTheLastRowWhileAutoComputing() {
    bool autoCompute = true;
    EditableGridConfig config = MakeGridConfig(GridWindow::LineElements, FourColumns());
    // The lambda is consulted at each insert, so flipping the local bool changes the rule partway
    // through.
    config.autoComputeTicked = [&] { return autoCompute; };
    Harness h(std::move(config));
    EditableGrid* grid = h.grid;
    grid->SetRows(4);
    h.Fill(2);
    h.Click(1, 1);
    grid->InsertRowAtSelection();
    QCOMPARE(grid->Rows(), 4);
    h.Click(3, 1);
    grid->InsertRowAtSelection();
    QCOMPARE(grid->Rows(), 5);
    autoCompute = false;
    h.Click(1, 1);
    grid->InsertRowAtSelection();
    QCOMPARE(grid->Rows(), 6);
    QCOMPARE(grid->Text(1, 1), QString());
    QCOMPARE(grid->Text(2, 1), QStringLiteral("r1c1"));
  }

  // Clear empties rows 2 and 3 of columns 2 and 3 only, without removing rows.
  void clearAndCut() {
    Harness h(MakeGridConfig(GridWindow::Forward, FourColumns()));
    EditableGrid* grid = h.grid;
    h.Fill(4);
    h.Drag(2, 2, 3, 3);
    grid->ClearSelectedCells();
    QCOMPARE(h.Column(2).mid(0, 4), QStringList({"r1c2", "", "", "r4c2"}));
    QCOMPARE(grid->Rows(), 16);

    h.Drag(4, 1, 4, 2);
    // Ctrl+X puts the rectangle on the clipboard and then empties it. Column 3 lies outside the
    // rectangle and keeps its text.
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(h.clipboard.text), QStringLiteral("r4c1\tr4c2\r\n"));
    QCOMPARE(grid->Text(4, 1), QString());
    QCOMPARE(grid->Text(4, 3), QStringLiteral("r4c3"));
  }

  // Extra items follow the six built-in ones in the order they were added. Actions are named after
  // their captions without the '&', so "展圆(&Y)" appears as "展圆(Y)".
  void menuItemsAndExtraItems() {
    Harness h(MakeGridConfig(GridWindow::Forward, FourColumns()));
    EditableGrid* grid = h.grid;
    int plotted = 0;
    grid->AddMenuItem(QStringLiteral("展圆(&Y)"), [&] { ++plotted; });
    grid->AddMenuItem(QStringLiteral("桩轴线"), [&] { plotted += 10; });
    QStringList captions;
    for (QAction* action : grid->ContextMenu()->actions()) captions << action->objectName();
    QCOMPARE(captions, QStringList({"剪贴(T)", "复制(C)", "粘贴(P)", "清空(N)", "删行(D)",
                                    "插行(E)", "展圆(Y)", "桩轴线"}));
    // Index 7 is the second extra item (+10) and index 6 the first (+1), giving 11.
    grid->ContextMenu()->actions().at(7)->trigger();
    grid->ContextMenu()->actions().at(6)->trigger();
    QCOMPARE(plotted, 11);

    h.Fill(3);
    h.Click(2, 1);
    // The built-in delete item removes the row of the current cell.
    grid->ContextMenu()->findChild<QAction*>(QStringLiteral("删行(D)"))->trigger();
    QCOMPARE(h.Column(1).mid(0, 2), QStringList({"r1c1", "r3c1"}));
  }

  // A copy sets the modified flag although it changes no cell. Over the whole sequence the spy
  // records exactly two emissions of modified.
  void modifiedFlagAndItsSignal() {
    Harness h(MakeGridConfig(GridWindow::Forward, FourColumns()));
    EditableGrid* grid = h.grid;
    QSignalSpy spy(grid, &EditableGrid::modified);
    h.Click(1, 1);
    QVERIFY(!grid->ModifiedFlag());
    grid->Copy();
    QVERIFY(grid->ModifiedFlag());
    grid->SetModifiedFlag(false);
    h.DoubleClick(2, 2);
    QTest::keyClick(grid->EditBox(), Qt::Key_7);
    QVERIFY(grid->ModifiedFlag());
    QCOMPARE(spy.count(), 2);
  }

  // One notch down moves the current cell by about one viewport of rows and scrolls, keeping the
  // column. The check allows one row either way for a partly visible row.
  void wheelNotchTurnsAPage() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    grid->SetRows(200);
    h.Click(1, 2);
    QVERIFY(grid->hasFocus());
    // This is how many rows fit in the viewport, judged from the height of the first row.
    const int visibleRows = grid->viewport()->height() / grid->rowHeight(0);
    h.Wheel(-120);
    const int paged = grid->CurrentCell().row - 1;
    QVERIFY2(paged >= visibleRows - 1 && paged <= visibleRows + 1,
             qPrintable(QStringLiteral("moved %1 rows, %2 visible").arg(paged).arg(visibleRows)));
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QCOMPARE(grid->CurrentCell().col, 2);
    h.Wheel(-120);
    // Two notches move at least two pages of visibleRows - 1 rows each.
    QVERIFY(grid->CurrentCell().row - 1 >= 2 * (visibleRows - 1));
    h.Wheel(120);
    h.Wheel(120);
    // Two notches up bring the current cell back to row 1.
    QCOMPARE(grid->CurrentCell().row, 1);

    // Half a notch, or a notch with Ctrl held, turns no page.
    h.Wheel(-60);
    h.Wheel(-120, Qt::ControlModifier);
    QCOMPARE(grid->CurrentCell().row, 1);

    // Without the focus the grid turns no page either.
    h.other->setFocus();
    h.Wheel(-120);
    QCOMPARE(grid->CurrentCell().row, 1);
    QVERIFY(!grid->ModifiedFlag());  // paging is no edit
  }

  // Two cross-section grids share one clipboard and are joined by an ActiveGridPair. The second
  // grid's box is named Text2 so the two edit boxes have different names.
  void crossSectionGridsShareOneActiveGrid() {
    QWidget window;
    MemoryClipboard clipboard;
    auto* layout = new QVBoxLayout(&window);
    EditableGridConfig config1 = MakeGridConfig(GridWindow::CrossSection, FourColumns(), "Grid1");
    EditableGridConfig config2 = MakeGridConfig(GridWindow::CrossSection, FourColumns(), "Grid2");
    config2.editBoxName = QStringLiteral("Text2");
    auto* grid1 = new EditableGrid(config1, clipboard, &window);
    auto* grid2 = new EditableGrid(config2, clipboard, &window);
    layout->addWidget(grid1);
    layout->addWidget(grid2);
    ActiveGridPair pair(*grid1, *grid2);
    window.resize(500, 700);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first grid is active at the start.
    QCOMPARE(pair.ActiveGrid(), 1);

    auto point = [](EditableGrid* grid, int row, int col) {
      return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    };
    // Clicking the second grid makes it active. The first grid's current cell and its single
    // selected range then move to row 15, column 1, which is model row 14.
    QTest::mouseClick(grid2->viewport(), Qt::LeftButton, {}, point(grid2, 3, 2));
    QCOMPARE(pair.ActiveGrid(), 2);
    QCOMPARE(&pair.Active(), grid2);
    QCOMPARE(grid1->CurrentCell(), (GridCell{15, 1}));
    QCOMPARE(grid1->selectedRanges().size(), 1);
    QCOMPARE(grid1->selectedRanges().first().topRow(), 14);

    // Paste goes through the active grid only. It starts at that grid's current cell (row 3,
    // column 2), so column 1 stays empty and the first grid is untouched.
    clipboard.text = "12.5\t-3\t101.2\r\n";
    pair.Active().Paste();
    QCOMPARE(grid2->Text(3, 1), QString());
    QCOMPARE(grid2->Text(3, 2), QStringLiteral("12.5"));
    QCOMPARE(grid2->Text(3, 3), QStringLiteral("-3"));
    QCOMPARE(grid1->Text(15, 2), QString());

    // Clicking back moves the second grid to row 15, column 1 in the same way.
    QTest::mouseClick(grid1->viewport(), Qt::LeftButton, {}, point(grid1, 1, 1));
    QCOMPARE(pair.ActiveGrid(), 1);
    QCOMPARE(grid2->CurrentCell(), (GridCell{15, 1}));
  }

  // The image is saved to the build folder and shows the dragged selection over rows 2 to 3 and an
  // open edit box on row 5.
  void screenshot() {
    Harness h(MakeGridConfig(GridWindow::Forward, ForwardColumns()));
    EditableGrid* grid = h.grid;
    h.window.resize(1020, 360);
    const char* rows[][8] = {
        {"K0+000", "-12.5", "90", "3051234.5678", "502345.1234", "101.235", "101.535",
         "045°12′33.50″"},
        {"K0+020", "-12.5", "90", "3051248.6734", "502359.3102", "101.275", "101.575",
         "045°12′33.50″"},
        {"K0+040", "0", "", "3051262.7790", "502373.4970", "101.315", "101.615", "045°12′33.50″"},
        {"K0+060", "12.5;3", "90;45", "3051276.8846", "502387.6838", "101.355", "101.655",
         "045°40′02.10″"},
    };
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 8; ++c) grid->SetText(r + 1, c + 1, QString::fromUtf8(rows[r][c]));
    h.Drag(2, 4, 3, 5);
    h.DoubleClick(5, 1);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("1+080"));
    const QString file =
        QDir(QStringLiteral(QELVIX_BINARY_DIR)).filePath(QStringLiteral("editable_grid.png"));
    QVERIFY(h.window.grab().save(file));
  }
};

QTEST_MAIN(EditableGridTest)
#include "editable_grid_widget_test.moc"
