/*
 * Builds a spreadsheet-like grid on a QTableWidget whose coordinates are shifted by one. Grid row
 * 0 is the horizontal header, grid column 0 is the vertical header with the row numbers, and grid
 * cell (r, c) is table item (r − 1, c − 1). Text and SetText do this mapping, and TableCells
 * passes it on to the shared grid operations. Copy, Paste and the other operations act on
 * selection_, whose anchor and end the mouse handlers set through TakeAnchor and TakeEnd. Typing
 * goes through editBox_, a line edit laid over the current cell: editing_ says it is open, and
 * mirroring_ marks text that the grid sets itself.
 */
#include "params/editable_grid_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWheelEvent>
#include <algorithm>

namespace qelvix {

namespace {

constexpr int kTwipsPerPixel = 15;
const char* const kRowNumberTitle = "序号";

// Negative widths count as zero; 600 twips become 40 pixels.
int TwipsToPixels(int twips) { return std::max(0, twips) / kTwipsPerPixel; }

// The selection range that holds the current cell (the largest when several
// do), in table coordinates; the current cell alone when none holds it.
GridRect LiveRange(const QTableView& view) {
  const QModelIndex cur = view.currentIndex();
  GridRect best{cur.row(), cur.column(), cur.row(), cur.column()};
  long bestSize = 0;
  if (!view.selectionModel()) return best;
  for (const QItemSelectionRange& range : view.selectionModel()->selection()) {
    if (!range.contains(cur)) continue;
    // Example: a selection of table rows 2–4 by columns 1–3 plus the single cell (3, 2), with the
    // current cell at (3, 2). Both ranges hold the current cell, and the 9-cell range wins over
    // the 1-cell one.
    const long size = static_cast<long>(range.height()) * range.width();
    if (size > bestSize) {
      bestSize = size;
      best = {range.top(), range.left(), range.bottom(), range.right()};
    }
  }
  return best;
}

QString WithoutAccessKey(QString caption) { return caption.remove(QLatin1Char('&')); }

bool KeepsEditOpen(const QFocusEvent* event) {
  // Switching to another program or opening a pop-up keeps the edit going;
  // only a real move of the focus inside the window ends it.
  return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

// The grid's text matrix for the core operations, in grid coordinates.
class EditableGrid::TableCells : public GridCells {
 public:
  // Every call maps straight onto the grid's own methods, so the shared operations see the same
  // shifted coordinates as the rest of the grid.
  explicit TableCells(EditableGrid& grid) : grid_(grid) {}
  int Rows() const override { return grid_.Rows(); }
  int Cols() const override { return grid_.Cols(); }
  std::string Text(int row, int col) const override { return grid_.Utf8Text(row, col); }
  void SetText(int row, int col, const std::string& text) override {
    grid_.SetUtf8Text(row, col, text);
  }
  void SetRowCount(int rows) override { grid_.SetRows(rows); }
  // The row is clamped to grid rows 1 … Rows(), so Rows() inserts after the last row; the table
  // index is one less.
  void InsertRowBefore(int row) override { grid_.insertRow(std::clamp(row, 1, Rows()) - 1); }
  void RemoveRows(int row, int count) override {
    // The title row and rows out of range are ignored, and the count is cut to the rows that
    // remain: RemoveRows(5, 10) on 8 grid rows removes grid rows 5 to 7.
    if (row < 1 || row >= Rows() || count <= 0) return;
    grid_.model()->removeRows(row - 1, std::min(count, Rows() - row));
  }

 private:
  EditableGrid& grid_;
};

// Watches the wheel events of the whole program for WheelToPageKeys; the
// grid acts on those of its own window while it has that window's focus.
class EditableGrid::WheelWatcher : public QObject {
 public:
  // An application-wide filter sees wheel events sent to any widget, such as the viewport under
  // the mouse, and not only those sent to the grid. The grid owns the watcher, and the watcher's
  // destructor removes the filter.
  explicit WheelWatcher(EditableGrid& grid) : QObject(&grid), grid_(grid) {
    qApp->installEventFilter(this);
  }
  ~WheelWatcher() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    QWidget* window = grid_.window();
    // Only while the grid itself is its window's focus widget; other windows and other widgets
    // keep their wheel.
    if (target->window() != window || window->focusWidget() != &grid_) return false;
    return grid_.WheelToPageKeys(event);
  }

 private:
  EditableGrid& grid_;
};

EditableGridConfig MakeGridConfig(GridWindow window, std::vector<GridColumn> columns,
                                  const QString& gridName) {
  EditableGridConfig config;
  config.gridName = gridName;
  config.columns = std::move(columns);
  config.variation = GridVariationOf(window);
  return config;
}

EditableGrid::EditableGrid(EditableGridConfig config, Clipboard& clipboard, QWidget* parent)
    : QTableWidget(parent),
      config_(std::move(config)),
      clipboard_(clipboard),
      cells_(std::make_unique<TableCells>(*this)) {
  // The watcher has the grid as its QObject parent, so the grid deletes it.
  SetUpTable();
  BuildMenu();
  new WheelWatcher(*this);
}

EditableGrid::~EditableGrid() = default;

void EditableGrid::SetUpTable() {
  setObjectName(config_.gridName);
  setAccessibleName(config_.accessibleName.isEmpty() ? config_.gridName : config_.accessibleName);
  setAccessibleDescription(config_.gridName);

  // Qt's own editors and context menu stay off: typing goes through editBox_, and the menu opens
  // from the mouse release handlers.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setContextMenuPolicy(Qt::PreventContextMenu);
  horizontalHeader()->setContextMenuPolicy(Qt::PreventContextMenu);
  verticalHeader()->setContextMenuPolicy(Qt::PreventContextMenu);

  const int cols = std::max<int>(1, static_cast<int>(config_.columns.size()));
  // Column 0 of the config is the vertical header, so the table gets one column fewer. With no
  // columns configured, 序号 titles the header and 600 twips size it.
  setColumnCount(cols - 1);
  cornerTitle_ =
      config_.columns.empty() ? QString::fromUtf8(kRowNumberTitle) : config_.columns[0].title;
  for (int c = 1; c < cols; ++c) {
    const GridColumn& column = config_.columns[static_cast<std::size_t>(c)];
    auto* header = new QTableWidgetItem(column.title);
    header->setTextAlignment(Qt::AlignCenter);
    setHorizontalHeaderItem(c - 1, header);
    setColumnWidth(c - 1, TwipsToPixels(column.widthTwips));
  }
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setHighlightSections(true);

  // Column 0: the row numbers, drawn by the row header at the column's width.
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
  verticalHeader()->setFixedWidth(
      TwipsToPixels(config_.columns.empty() ? 600 : config_.columns[0].widthTwips));
  horizontalHeader()->setFixedHeight(fontMetrics().height() + 12);

  // A positive configured row count overrides the variation's default.
  const int rows = config_.rows > 0 ? config_.rows : config_.variation.initialRows;
  SetRows(rows);

  // The corner cell carries the title of the row-number column.
  cornerButton_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (cornerButton_) cornerButton_->installEventFilter(this);

  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
  // The table selects the row or column first; then the anchor is read.
  auto headerPressed = [this](int) {
    TakeAnchor();
    emit mouseButtonPressed();
  };
  connect(horizontalHeader(), &QHeaderView::sectionPressed, this, headerPressed);
  connect(verticalHeader(), &QHeaderView::sectionPressed, this, headerPressed);

  editBox_ = new QLineEdit(viewport());
  editBox_->setObjectName(config_.editBoxName);
  editBox_->setAccessibleName(config_.editBoxName);
  editBox_->setAccessibleDescription(config_.editBoxName);
  editBox_->setAlignment(Qt::AlignCenter);
  editBox_->setFrame(false);
  editBox_->setStyleSheet(QStringLiteral(
      "QLineEdit { background: #fffbe0; border: 1px solid #2f6fd0; padding: 0px; }"));
  editBox_->hide();
  editBox_->installEventFilter(this);
  connect(editBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
    emit editTextChanged(text);
    // editTextChanged fires on every change, mirrored or typed. Only typing into an open box
    // writes through, into the current cell, so the grid already holds the text before the edit is
    // committed.
    if (!editing_ || mirroring_) return;
    const GridCell cur = CurrentCell();
    if (cur.row > 0) SetText(cur.row, cur.col, text);
  });
  // While no edit is open, the box follows the current cell, so listeners to editTextChanged see
  // that cell's text.
  connect(this, &QTableWidget::currentCellChanged, this, [this] { MirrorCurrentCell(); });
}

void EditableGrid::BuildMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("右键"));
  menu_->setTitle(QStringLiteral("右键"));
  menu_->setAccessibleName(QStringLiteral("右键"));
  menu_->setAccessibleDescription(QStringLiteral("右键"));
  // Each action is named after its caption without the access-key ampersand: 剪贴(&T) becomes 剪贴(T).
  auto add = [this](const QString& caption, void (EditableGrid::*operation)()) {
    QAction* action = menu_->addAction(caption);
    action->setObjectName(WithoutAccessKey(caption));
    connect(action, &QAction::triggered, this, [this, operation] { (this->*operation)(); });
  };
  add(QStringLiteral("剪贴(&T)"), &EditableGrid::Cut);
  add(QStringLiteral("复制(&C)"), &EditableGrid::Copy);
  add(QStringLiteral("粘贴(&P)"), &EditableGrid::Paste);
  add(QStringLiteral("清空(&N)"), &EditableGrid::ClearSelectedCells);
  add(QStringLiteral("删行(&D)"), &EditableGrid::DeleteSelectedRows);
  add(QStringLiteral("插行(&E)"), &EditableGrid::InsertRowAtSelection);
}

QAction* EditableGrid::AddMenuItem(const QString& caption, std::function<void()> handler) {
  QAction* action = menu_->addAction(caption);
  action->setObjectName(WithoutAccessKey(caption));
  // An empty handler leaves the action doing nothing.
  connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
    if (handler) handler();
  });
  return action;
}

void EditableGrid::SetDoubleClickHandler(std::function<bool(int, int)> handler) {
  doubleClickHandler_ = std::move(handler);
}

void EditableGrid::MarkModified() {
  modified_ = true;
  emit modified();
}

// --- Operations -------------------------------------------------------------

void EditableGrid::Copy() {
  CommitEdit();
  if (auto text = CopyGridText(*cells_, selection_.Normalized())) clipboard_.SetText(*text);
  MarkModified();
}

void EditableGrid::Paste() {
  if (!config_.variation.editable) return;
  // An open edit is committed first; otherwise a later commit would write the old box text over
  // the pasted cell.
  CommitEdit();
  PasteGridText(*cells_, selection_.Normalized(), clipboard_.Text(), config_.variation.pasteMode);
  MarkModified();
  MirrorCurrentCell();
}

void EditableGrid::Cut() {
  if (!config_.variation.editable) return;
  // Copy commits any open edit, so the text that is cleared is the text that was copied.
  Copy();
  ClearSelectedCells();
}

void EditableGrid::ClearSelectedCells() {
  if (!config_.variation.editable) return;
  CommitEdit();
  ClearGridRect(*cells_, selection_.Normalized());
  MarkModified();
  MirrorCurrentCell();
}

void EditableGrid::DeleteSelectedRows() {
  if (!config_.variation.editable) return;
  CommitEdit();
  DeleteGridRows(*cells_, selection_.Normalized(), SelectionEndRow(),
                 config_.variation.keepEmptyLastRowColumns);
  MarkModified();
  MirrorCurrentCell();
}

void EditableGrid::InsertRowAtSelection() {
  if (!config_.variation.editable) return;
  CommitEdit();
  // With auto-compute ticked, such grids insert only when the current cell is on the last row;
  // elsewhere the insert is ignored without a message.
  if (config_.variation.insertNeedsLastRowWhileAutoComputing && config_.autoComputeTicked &&
      config_.autoComputeTicked() && SelectionEndRow() != Rows() - 1)
    return;
  InsertGridRow(*cells_, selection_.Normalized());
  MarkModified();
  MirrorCurrentCell();
}

// --- Cells ------------------------------------------------------------------

int EditableGrid::Rows() const { return rowCount() + 1; }
int EditableGrid::Cols() const { return columnCount() + 1; }

// The header counts as grid row 0, so SetRows(1) leaves no table rows, and SetRows(0) does the
// same.
void EditableGrid::SetRows(int rows) { setRowCount(std::max(rows, 1) - 1); }

// Cells out of range read as empty.
QString EditableGrid::Text(int row, int col) const {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return {};
  if (row == 0) {
    if (col == 0) return cornerTitle_;
    const QTableWidgetItem* header = horizontalHeaderItem(col - 1);
    return header ? header->text() : QString();
  }
  if (col == 0) {
    // A read-only table may label its rows itself (the alignment table
    // numbers its points); otherwise column 0 is the row's position.
    if (const QTableWidgetItem* label = verticalHeaderItem(row - 1)) return label->text();
    return QString::number(row);
  }
  const QTableWidgetItem* cell = item(row - 1, col - 1);
  return cell ? cell->text() : QString();
}

QTableWidgetItem* EditableGrid::EnsureItem(int row, int col) {
  QTableWidgetItem* cell = item(row - 1, col - 1);
  if (cell) return cell;
  cell = new QTableWidgetItem;
  // Items are selectable but never editable by Qt. They take the alignment of their configured
  // column (the grid column indexes config_.columns) and are centred where none is configured.
  cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  const auto index = static_cast<std::size_t>(col);
  const Qt::Alignment alignment =
      index < config_.columns.size() ? config_.columns[index].alignment : Qt::AlignCenter;
  cell->setTextAlignment(alignment | Qt::AlignVCenter);
  setItem(row - 1, col - 1, cell);
  return cell;
}

void EditableGrid::SetText(int row, int col, const QString& text) {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
  if (row == 0) {
    if (col == 0) {
      cornerTitle_ = text;
      if (cornerButton_) cornerButton_->update();
      return;
    }
    QTableWidgetItem* header = horizontalHeaderItem(col - 1);
    if (!header) {
      header = new QTableWidgetItem;
      header->setTextAlignment(Qt::AlignCenter);
      setHorizontalHeaderItem(col - 1, header);
    }
    header->setText(text);
    return;
  }
  if (col == 0) return;  // row numbers follow the position
  QTableWidgetItem* cell = item(row - 1, col - 1);
  // Writing an empty text to a cell without an item creates none, so clearing cells that were
  // never filled leaves the table sparse.
  if (!cell && text.isEmpty()) return;
  EnsureItem(row, col)->setText(text);
}

std::string EditableGrid::Utf8Text(int row, int col) const { return Text(row, col).toStdString(); }

void EditableGrid::SetUtf8Text(int row, int col, const std::string& text) {
  SetText(row, col, QString::fromStdString(text));
}

std::vector<std::string> EditableGrid::RowUtf8(int row) const {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(Cols()));
  for (int c = 0; c < Cols(); ++c) texts.push_back(Utf8Text(row, c));
  return texts;
}

void EditableGrid::SetCellBackground(int row, int col, const QColor& color) {
  if (row < 1 || col < 1 || row >= Rows() || col >= Cols()) return;
  // An invalid colour resets the background to the default brush.
  EnsureItem(row, col)->setBackground(color.isValid() ? QBrush(color) : QBrush());
}

QColor EditableGrid::CellBackground(int row, int col) const {
  if (row < 1 || col < 1 || row >= Rows() || col >= Cols()) return {};
  const QTableWidgetItem* cell = item(row - 1, col - 1);
  // A cell without a set brush reports an invalid colour, matching how SetCellBackground clears
  // one.
  return cell && cell->background().style() != Qt::NoBrush ? cell->background().color() : QColor();
}

void EditableGrid::SetColumnWidthTwips(int col, int twips) {
  // Column 0 is the vertical header, so its width is set as the header's fixed width.
  if (col == 0)
    verticalHeader()->setFixedWidth(TwipsToPixels(twips));
  else if (col > 0 && col < Cols())
    setColumnWidth(col - 1, TwipsToPixels(twips));
}

GridCells& EditableGrid::Cells() { return *cells_; }

// --- Current cell and SelectionRect ------------------------------------------

GridCell EditableGrid::CurrentCell() const {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return {};
  return {cur.row() + 1, cur.column() + 1};
}

void EditableGrid::SetCurrentCell(int row, int col) {
  if (row < 1 || col < 1 || row >= Rows() || col >= Cols()) return;
  // The title row, the row-number column and cells out of range are ignored; the new current cell
  // becomes the whole selection.
  setCurrentCell(row - 1, col - 1, QItemSelectionModel::ClearAndSelect);
}

int EditableGrid::SelectionEndRow() const {
  const QModelIndex cur = currentIndex();
  // Zero when no cell is current, otherwise the current cell's grid row.
  return cur.isValid() ? cur.row() + 1 : 0;
}

// The anchor: the corner of the selection opposite its moving end (the
// current cell), so a shift-click keeps the cell where the selection began.
void EditableGrid::TakeAnchor() {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return;
  const GridRect range = LiveRange(*this);
  // Example: for a range over table rows 2–5 and columns 1–3 with the current cell at row 5,
  // column 3, the anchor is table (2, 1), which is grid (3, 2). A current cell lying on neither
  // edge gives the top or left edge.
  selection_.anchorRow = (cur.row() == range.top ? range.bottom : range.top) + 1;
  selection_.anchorCol = (cur.column() == range.left ? range.right : range.left) + 1;
}

// The end: the corner of the selection opposite the anchor; a whole row or
// column selected in the header so spans every column or row.
void EditableGrid::TakeEnd() {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return;
  const GridRect range = LiveRange(*this);
  const int anchorRow = selection_.anchorRow - 1;
  const int anchorCol = selection_.anchorCol - 1;
  // After a header press the table has selected whole rows or columns and the anchor is one of
  // their corners, so the end is the diagonal corner. Otherwise the current cell serves as the
  // end.
  const bool anchorIsCorner = (anchorRow == range.top || anchorRow == range.bottom) &&
                              (anchorCol == range.left || anchorCol == range.right);
  if (anchorIsCorner) {
    selection_.endRow = (anchorRow == range.top ? range.bottom : range.top) + 1;
    selection_.endCol = (anchorCol == range.left ? range.right : range.left) + 1;
  } else {
    selection_.endRow = cur.row() + 1;
    selection_.endCol = cur.column() + 1;
  }
}

// --- In-cell editing --------------------------------------------------------

void EditableGrid::MirrorCurrentCell() {
  // An open edit owns the box text, so mirroring waits until it is committed.
  if (editing_) return;
  const GridCell cur = CurrentCell();
  // mirroring_ stops the textChanged handler from writing this text back into the cell.
  mirroring_ = true;
  editBox_->setText(cur.row > 0 ? Text(cur.row, cur.col) : QString());
  mirroring_ = false;
}

void EditableGrid::OpenEditBox(bool appendAtLastRow) {
  if (!config_.variation.editable) return;
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return;
  editCell_ = {cur.row() + 1, cur.column() + 1};
  // Opening the last row adds an empty row after it, so there is always a row below the one being
  // typed into.
  if (appendAtLastRow && SelectionEndRow() == Rows() - 1) SetRows(Rows() + 1);
  scrollTo(cur);
  editBox_->setGeometry(visualRect(cur));
  // Identifiers in a free first column may be typed with an input method;
  // the numeric columns take only the filtered keys.
  editBox_->setAttribute(Qt::WA_InputMethodEnabled,
                         config_.variation.firstColumnFree && editCell_.col == 1);
  mirroring_ = true;
  editBox_->setText(Text(editCell_.row, editCell_.col));
  mirroring_ = false;
  editing_ = true;
  editBox_->show();
  editBox_->raise();
  // end(false) puts the cursor after the text without selecting it.
  editBox_->setFocus(Qt::OtherFocusReason);
  editBox_->end(false);
}

void EditableGrid::CommitEdit() {
  if (!editing_) return;
  // Moving the focus off the box sends it a FocusOut, which calls CommitEdit again. That inner
  // call does the work and clears editing_, so this outer call returns.
  if (editBox_->hasFocus()) {
    setFocus(Qt::OtherFocusReason);  // the focus loss commits
    if (!editing_) return;
  }
  // editing_ is cleared first because MirrorCurrentCell does nothing while an edit is open.
  editing_ = false;
  SetText(editCell_.row, editCell_.col, editBox_->text());
  editBox_->setCursorPosition(0);
  editBox_->hide();
  MirrorCurrentCell();
}

bool EditableGrid::EditBoxEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusOut:
      if (!KeepsEditOpen(static_cast<QFocusEvent*>(event))) CommitEdit();
      return false;
    case QEvent::FocusIn:
      if (!KeepsEditOpen(static_cast<QFocusEvent*>(event))) editBox_->end(false);
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Any key that types a character marks the grid modified, even one the filter then drops.
      if (!key->text().isEmpty()) MarkModified();
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Return moves the focus to the grid, and the resulting FocusOut commits the edit; the key
        // itself goes no further.
        setFocus(Qt::OtherFocusReason);
        return true;
      }
      // Keys that type no character (arrows, Home, Delete, Tab) keep their
      // usual meaning in the box.
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
          key->key() == Qt::Key_Delete || key->text().isEmpty())
        return false;
      // Backspace reaches the filter as code 8 and other keys as their first character; returning
      // true swallows the key.
      const int code = key->key() == Qt::Key_Backspace ? 8 : key->text().at(0).unicode();
      return !EditBoxKeyPasses(code, editCell_.col, config_.variation.firstColumnFree);
    }
    default:
      return false;
  }
}

// --- Keyboard and mouse -----------------------------------------------------

void EditableGrid::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is masked off, so Ctrl with a keypad key compares as plain Ctrl.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_C:
        Copy();
        event->accept();
        return;
      case Qt::Key_V:
        Paste();
        event->accept();
        return;
      case Qt::Key_X:
        Cut();
        event->accept();
        return;
      default:
        break;
    }
  }
  // Return and Enter are swallowed, so they do not move the current cell.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (plain && config_.variation.editable) {
    // A key that types more than one character, or none, gives code 0.
    const int code = event->key() == Qt::Key_Backspace ? 8
                     : text.size() == 1                ? text.at(0).unicode()
                                                       : 0;
    const GridCell cur = CurrentCell();
    switch (GridTypingKeyAction(code)) {
      case GridKeyAction::ClearCell:
        if (cur.row > 0) {
          SetText(cur.row, cur.col, QString());
          MirrorCurrentCell();
          MarkModified();
        }
        event->accept();
        return;
      case GridKeyAction::StartEdit:
        if (cur.row > 0) {
          // The typed character replaces the cell, and the box then opens holding it with the
          // cursor after it, so typing carries on there.
          SetText(cur.row, cur.col, text);
          MarkModified();
          OpenEditBox(false);
        }
        event->accept();
        return;
      case GridKeyAction::Ignore:
        break;
    }
  }
  // Every other character is ignored; navigation keys move the current cell.
  if (!text.isEmpty() && text.at(0).unicode() >= 32) {
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void EditableGrid::mousePressEvent(QMouseEvent* event) {
  // The right button leaves the selection as it is, so the menu acts on it.
  if (event->button() != Qt::RightButton) QTableWidget::mousePressEvent(event);
  // The anchor is read after the table has handled the press, so it reflects the new current cell;
  // after a right press it reflects the old one.
  TakeAnchor();
  event->accept();
  emit mouseButtonPressed();
}

void EditableGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) QTableWidget::mouseReleaseEvent(event);
  // The end is read after the table has finished the drag.
  TakeEnd();
  event->accept();
  emit mouseButtonReleased();
  if (event->button() == Qt::RightButton) PopUpMenu(event->globalPosition().toPoint());
}

void EditableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !config_.variation.editable) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  if (index != currentIndex()) setCurrentIndex(index);
  // A handler that returns false keeps the box closed for cells it handles itself.
  if (doubleClickHandler_ && !doubleClickHandler_(index.row() + 1, index.column() + 1)) return;
  OpenEditBox(true);
}

void EditableGrid::PopUpMenu(const QPoint& globalPos) {
  if (!config_.variation.contextMenu) return;
  menu_->popup(globalPos);
}

bool EditableGrid::HeaderEvent(QObject* header, QEvent* event) {
  (void)header;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // Left presses select rows or columns in the table first; the anchor
      // is then read in the sectionPressed handler.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The press is swallowed so the selection stays as it is, but the grid takes the focus and
        // the anchor just as for a press on a cell.
        setFocus(Qt::MouseFocusReason);
        TakeAnchor();
        emit mouseButtonPressed();
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      TakeEnd();
      emit mouseButtonReleased();
      if (mouse->button() == Qt::RightButton) {
        PopUpMenu(mouse->globalPosition().toPoint());
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// `WheelToPageKeys`: while this grid has the focus of its window, one wheel
// notch towards the user (exactly −120, no key or button held) becomes a
// Page Down key on the grid and one notch away a Page Up key. Other wheel
// events (touchpads, larger steps, with a key held) scroll as usual.
bool EditableGrid::WheelToPageKeys(QEvent* event) {
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (wheel->modifiers() != Qt::NoModifier || wheel->buttons() != Qt::NoButton) return false;
  int key = 0;
  if (wheel->angleDelta() == QPoint(0, -120))
    key = Qt::Key_PageDown;
  else if (wheel->angleDelta() == QPoint(0, 120))
    key = Qt::Key_PageUp;
  if (key == 0) return false;
  // The synthetic keys go straight to the grid, and returning true drops the wheel event.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(this, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(this, &release);
  return true;
}

// Drawn as a single header section, so the corner looks like the headers beside it and shows the
// row-number title.
void EditableGrid::PaintCorner(QWidget* corner) {
  QStyleOptionHeader option;
  option.initFrom(corner);
  option.rect = corner->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.orientation = Qt::Horizontal;
  option.text = cornerTitle_;
  option.textAlignment = Qt::AlignCenter;
  QPainter painter(corner);
  corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

bool EditableGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editBox_) return EditBoxEvent(event);
  // Returning true suppresses the button's own painting.
  if (watched == cornerButton_ && event->type() == QEvent::Paint) {
    PaintCorner(cornerButton_);
    return true;
  }
  if (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport())
    return HeaderEvent(watched, event);
  return QTableWidget::eventFilter(watched, event);
}

// --- ActiveGridPair ------------------------------------------------------------

ActiveGridPair::ActiveGridPair(EditableGrid& grid1, EditableGrid& grid2, QObject* parent)
    : QObject(parent), grid1_(grid1), grid2_(grid2) {
  connect(&grid1_, &EditableGrid::mouseButtonPressed, this, [this] { Activate(1); });
  connect(&grid1_, &EditableGrid::mouseButtonReleased, this, [this] { Activate(1); });
  connect(&grid2_, &EditableGrid::mouseButtonPressed, this, [this] { Activate(2); });
  connect(&grid2_, &EditableGrid::mouseButtonReleased, this, [this] { Activate(2); });
}

void ActiveGridPair::Activate(int grid) {
  EditableGrid& other = grid == 1 ? grid2_ : grid1_;
  // The other grid's current cell moves to its last row, in column 1.
  other.SetCurrentCell(other.Rows() - 1, 1);
  const bool changed = active_ != grid;
  active_ = grid;
  // A press and release in the same grid call this twice, but only the first of them can emit.
  if (changed) emit activeGridChanged(grid);
}

}  // namespace qelvix
