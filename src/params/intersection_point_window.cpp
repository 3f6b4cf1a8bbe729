/*
 * Builds the intersection-point editor on the shared parameter-editor window. The constructor adds
 * the action buttons, a start-chainage field above the grid and a hidden notes panel, then loads
 * the data into the grid and sets the window size. Data() commits any cell still being edited and
 * pairs the grid with the start-chainage text. Saving and opening the alignment table both go
 * through Data(), so they see unsaved edits. Toggling the notes switches the window between two
 * fixed heights.
 */
#include "params/intersection_point_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "params/alignment_table_window.h"
#include "params/parameter_grid_rows.h"
#include "platform/qt_strings.h"

namespace qelvix {
namespace {

// Heights below are given in twips and divided by 15 to get pixels; with integer division, 6350
// gives 423 px and 7100 gives 473 px.
constexpr int kTwipsPerPixel = 15;
constexpr int kHeightTwips = 6350;
constexpr int kHeightWithNotesTwips = 7100;

const char* const kNotes[] = {
    "1.起点桩号必须是直线上的点桩号，半径R和曲线长Ls1、Ls2必须是正数，没有输入0，转折交点R输入0",
    "2.本交点数据目的是自动计算直曲表生成线元参数。目前不支持断链、不完整缓和曲线及回头曲线",
    "3.交点数据必须点击右上角【生成直曲表】，然后点击直曲表左上角【保存为平曲线参数】",
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

ParameterEditorLayout Layout() {
  std::vector<GridColumn> columns;
  // Each column pairs its title, converted from UTF-8, with its width in twips; the two tables are
  // indexed together up to kIntersectionPointGridCols.
  for (int c = 0; c < kIntersectionPointGridCols; ++c)
    columns.push_back({U(kIntersectionPointColumnTitles[c]), kIntersectionPointColumnTwips[c]});
  return {kIntersectionPointWindowName, "交点数据", "交点数据", "",
          kIntersectionPointSaveQuestion, GridWindow::IntersectionPoints, std::move(columns), 0};
}

}  // namespace

IntersectionPointWindow::IntersectionPointWindow(AppContext& context, QWidget* parent)
    : ParameterEditorWindow(context, Layout(), parent) {
  AddButton("生成直曲表", "生成直曲表", [this] { OpenAlignmentTable(); })
      ->setStyleSheet(QStringLiteral("font-weight: bold;"));
  AddButton("Command5", "查看数据", [this] { OpenOnDesktop(FilePath()); });
  AddButton("Command3", "删除行", [this] { Grid()->DeleteSelectedRows(); });
  AddButton("Command4", "插入一行", [this] { Grid()->InsertRowAtSelection(); });
  AddButton("Command11", "清空选中", [this] { Grid()->ClearSelectedCells(); });

  // The start chainage above the grid; numbers only, as typed (digits, ".",
  // "+", "-", ";").
  auto* startLabel = new QLabel(U("起点桩号"), this);
  startChainage_ = new QLineEdit(this);
  NameParameterControl(startChainage_, QStringLiteral("Text2"), U("起点桩号"));
  // The pattern allows only digits, ".", "+", ";" and "-" ("-" is last in the class, so it is a
  // literal), and "*" lets the field be empty.
  startChainage_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9.+;-]*")), startChainage_));
  startChainage_->setAttribute(Qt::WA_InputMethodEnabled, false);
  startChainage_->setMaximumWidth(160);
  startLabel->setBuddy(startChainage_);
  // textEdited fires only for user edits, not for setText, so loading the value below does not
  // mark the grid modified.
  connect(startChainage_, &QLineEdit::textEdited, this,
          [this] { Grid()->SetModifiedFlag(true); });
  auto* startRow = new QHBoxLayout;
  startRow->addWidget(startLabel);
  startRow->addWidget(startChainage_);
  startRow->addStretch();

  // Numbered notes behind "说明：", which makes the window taller.
  notesCheck_ = new QCheckBox(U("说明："), this);
  NameParameterControl(notesCheck_, QStringLiteral("Check1"), U("说明："));
  notes_ = new QWidget(this);
  auto* notesLayout = new QVBoxLayout(notes_);
  notesLayout->setContentsMargins(18, 0, 0, 0);
  int number = 0;
  for (const char* note : kNotes) {
    auto* label = new QLabel(U(note), notes_);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    NameParameterControl(label, QStringLiteral("Note%1").arg(++number), label->text());
    notesLayout->addWidget(label);
  }
  notes_->hide();
  connect(notesCheck_, &QCheckBox::toggled, this, &IntersectionPointWindow::ShowNotes);

  // The static_cast relies on the base window's layout being a vertical box layout.
  auto* main = static_cast<QVBoxLayout*>(layout());
  main->insertLayout(1, startRow);  // below the heading
  main->addWidget(notesCheck_);
  main->addWidget(notes_);
  setTabOrder(startChainage_, Grid());

  IntersectionPointData data;
  // With no folder, nothing is read and the grid is filled from an empty data set; otherwise the
  // text comes from ReadOrCreateParameterFile.
  if (!Folder().empty()) data = ParseIntersectionPointFile(ReadOrCreateParameterFile(FilePath()));
  FillIntersectionPointGrid(Grid()->Cells(), data);
  startChainage_->setText(ToQString(data.startChainage));
  // The flag is cleared after loading, so a freshly opened window reports no unsaved changes.
  Grid()->SetModifiedFlag(false);
  FitWindow();
  // This keeps the width chosen by FitWindow and applies the fixed height used when the notes are
  // hidden.
  resize(width(), kHeightTwips / kTwipsPerPixel);
}

IntersectionPointData IntersectionPointWindow::Data() const {
  // Committing first ensures that a value still in the cell editor is part of the data.
  Grid()->CommitEdit();
  return IntersectionPointDataOf(Grid()->Cells(), ToUtf8(startChainage_->text()));
}

bool IntersectionPointWindow::SaveFiles() {
  const IntersectionPointFileText text = IntersectionPointFileTextOf(Data());
  // When the file text cannot be formed, the message is shown, nothing is written and saving
  // reports failure.
  if (!text.ok) {
    context_.dialogs.ShowMessage(text.message, kCaptionError);
    return false;
  }
  return WriteParameterFiles({{FilePath(), text.text}}, context_.dialogs);
}

void IntersectionPointWindow::OpenAlignmentTable() {
  // Nothing happens if the openWindow callback is unset. The table is shown only if the returned
  // window casts to AlignmentTableWindow.
  if (!context_.openWindow) return;
  auto* table = qobject_cast<AlignmentTableWindow*>(context_.openWindow(kAlignmentTableWindowName));
  if (table) table->ShowTable(Data());
}

void IntersectionPointWindow::ShowNotes(bool shown) {
  notes_->setVisible(shown);
  resize(width(), (shown ? kHeightWithNotesTwips : kHeightTwips) / kTwipsPerPixel);
}

}  // namespace qelvix
