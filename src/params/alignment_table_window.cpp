/*
 * Shows the alignment table in a read-only grid with two buttons. The constructor builds the grid
 * from GridConfig, lays it out, and fills it through CurrentData and ShowTable. ShowTable keeps
 * both the input data_ and the computed table_: CopyTable turns the table into clipboard text, and
 * SaveLineElements saves the data into folder_. folder_ is taken once at construction, so a
 * project selected later does not change where the window saves.
 */
#include "params/alignment_table_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidgetItem>
#include <QVBoxLayout>
#include <algorithm>

#include "files/text_file.h"
#include "params/editable_grid_widget.h"
#include "params/intersection_point_window.h"
#include "params/parameter_editor_window.h"
#include "params/parameter_grid_rows.h"
#include "platform/qt_strings.h"
#include "workspace/about.h"
#include "workspace/main_window.h"
#include "workspace/session.h"

namespace qelvix {
namespace {

// Sizes and positions are in twips, 15 to a pixel. The minimum size is 18000/15 = 1200 by 5300/15
// = 353 pixels, the first size is twice that height (706 pixels), and the window is placed at 406,
// 6.
constexpr int kTwipsPerPixel = 15;
constexpr int kMinWidthTwips = 18000;
constexpr int kMinHeightTwips = 5300;
constexpr int kLeftTwips = 6100;
constexpr int kTopTwips = 100;
constexpr const char* kTitle = "直线、曲线及转角一览表";

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The caption both labels the button and names the control through NameParameterControl.
QPushButton* Button(const char* caption, QWidget* parent) {
  auto* button = new QPushButton(U(caption), parent);
  NameParameterControl(button, U(caption), U(caption));
  button->setAutoDefault(false);
  return button;
}

// Column 0 of the config becomes the grid's row-number column; it takes its title and width from
// the same tables as the other columns.
EditableGridConfig GridConfig() {
  std::vector<GridColumn> columns;
  for (int c = 0; c < kAlignmentTableCols; ++c)
    columns.push_back({U(kAlignmentTableColumnTitles[c]), kAlignmentTableColumnTwips[c]});
  EditableGridConfig config = MakeGridConfig(GridWindow::ResultTable, std::move(columns));
  config.accessibleName = U(kTitle);
  return config;
}

}  // namespace

AlignmentTableWindow::AlignmentTableWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  NameParameterControl(this, U(kAlignmentTableWindowName), U(kWindowCaptionPrefix) + U(kTitle));
  setWindowTitle(accessibleName());
  if (context_.session.HasProject()) folder_ = context_.session.ParameterFolder();

  auto* copy = Button("复制直曲表数据", this);
  auto* save = Button("保存为【平曲线参数】", this);
  save->setStyleSheet(QStringLiteral("font-weight: bold;"));
  QLabel* title = MakeParameterHeading(kTitle, this);

  grid_ = new EditableGrid(GridConfig(), context_.clipboard, this);
  connect(copy, &QPushButton::clicked, this, &AlignmentTableWindow::CopyTable);
  connect(save, &QPushButton::clicked, this, &AlignmentTableWindow::SaveLineElements);

  // Buttons at the top left, the title centred over the table.
  auto* top = new QHBoxLayout;
  top->addWidget(save);
  top->addWidget(copy);
  top->addStretch(1);
  top->addWidget(title);
  top->addStretch(2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 6, 4, 4);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);

  setMinimumSize(kMinWidthTwips / kTwipsPerPixel, kMinHeightTwips / kTwipsPerPixel);
  resize(kMinWidthTwips / kTwipsPerPixel, 2 * kMinHeightTwips / kTwipsPerPixel);
  move(kLeftTwips / kTwipsPerPixel, kTopTwips / kTwipsPerPixel);
  ShowTable(CurrentData());
}

// An open intersection point window wins, so its unsaved edits appear; the first one found among
// the top-level widgets is used. Without one, the project's saved file is parsed, and with no
// project the data is empty.
IntersectionPointData AlignmentTableWindow::CurrentData() const {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* points = qobject_cast<IntersectionPointWindow*>(w)) return points->Data();
  if (folder_.empty()) return {};
  return ParseIntersectionPointFile(ReadTextFile(folder_ / kIntersectionPointFileName));
}

void AlignmentTableWindow::ShowTable(const IntersectionPointData& data) {
  data_ = data;
  table_ = ComputeAlignmentTable(data_);
  const GridBlock& cells = table_.cells;
  const int rows = static_cast<int>(cells.size());
  grid_->clearContents();
  grid_->SetRows(rows + 1);  // one empty row follows
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kAlignmentTableCols; ++c) grid_->SetUtf8Text(r, c, cells[r][c]);
    // Grid row 0 holds the column titles from cells[0]. Each data row r is labelled on table row r
    // − 1 with the point number from its column 0.
    if (r > 0) grid_->setVerticalHeaderItem(r - 1, new QTableWidgetItem(ToQString(cells[r][0])));
  }
  // The empty row carries the next point number.
  grid_->setVerticalHeaderItem(rows - 1, new QTableWidgetItem(QString::number(rows - 1)));
  // Columns keep their widths unless a text needs more (coordinates of
  // seven integer digits, long chainages).
  grid_->resizeColumnsToContents();
  // Grid column c is table column c − 1. A column may widen but never shrinks below its configured
  // width.
  for (int c = 1; c < kAlignmentTableCols; ++c)
    grid_->setColumnWidth(c - 1, std::max(grid_->columnWidth(c - 1),
                                          kAlignmentTableColumnTwips[c] / kTwipsPerPixel));
  // Filling the grid does not count as an edit.
  grid_->SetModifiedFlag(false);
}

void AlignmentTableWindow::CopyTable() {
  context_.clipboard.SetText(AlignmentTableText(table_));
  context_.dialogs.ShowMessage(kAlignmentTableCopiedMessage, kAlignmentTableCopiedCaption);
}

// Returns false both without a project and when saving does not end in kSaved; the confirmation
// appears only after a save.
bool AlignmentTableWindow::SaveLineElements() {
  if (folder_.empty()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return false;
  }
  if (SaveAsLineElements(data_, folder_, context_.dialogs) != LineElementSaveStatus::kSaved)
    return false;
  context_.dialogs.ShowMessage(kParametersSavedText, kCaptionNotice);
  return true;
}

}  // namespace qelvix
