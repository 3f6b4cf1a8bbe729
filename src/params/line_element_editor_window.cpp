/*
 * Builds the 平曲线 window around an EditableGrid, two check boxes that steer the derivations, a
 * third that shows the numbered notes, and two numeric fields for the element length and parameter
 * A. Each button, the double-click and the right-click item first commit the open edit. They then
 * pass the grid's cells to a function of params/line_element_editing.h and set the grid's modified
 * flag when that function reports a change. The file path is fixed when the window is built; Load
 * fills the grid from it and Save writes it back. closeEvent asks to save when the flag is set.
 */
#include "params/line_element_editor_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "alignment/horizontal_alignment.h"
#include "base/text_helpers.h"
#include "cad/drawing_host.h"
#include "drawing/cad_helpers.h"
#include "params/editable_grid_widget.h"
#include "params/line_element_editing.h"
#include "params/parameter_editor_window.h"
#include "params/parameter_grid_rows.h"
#include "platform/launcher.h"
#include "platform/qt_strings.h"
#include "workspace/about.h"
#include "workspace/main_window.h"
#include "workspace/session.h"

namespace qelvix {
namespace {

// Positions and heights are kept in twips and turned into pixels by integer division, e.g. 8000 /
// 15 = 533 px from the left and 7800 / 15 = 520 px high.
constexpr int kTwipsPerPixel = 15;
constexpr int kLeftTwips = 8000;
constexpr int kTopTwips = 200;
// "说明：" makes the window taller so that the notes show.
constexpr int kHeightTwips = 7800;
// 10000 / 15 = 666 px: the height while the notes are shown.
constexpr int kHeightWithNotesTwips = 10000;

// The site tools' button names (the main window registers them).
constexpr const char* kClothoidToolName = "揪心曲线1";
constexpr const char* kSpiralToolName = "曲线参数1";

// One QLabel per entry, in this order, inside notes_; the two lines of note 7 are separate
// entries.
const char* const kNotes[] = {
    "1.方位角角度输入格式为D.MMSS；半径左负右正，直线为0",
    "2.√【自动计算线元】当本条线元7要素齐全可双击下一行自动计算其数据",
    "3.×【依次精确计算】当某条线元有手动输入已知数据，则不根据上条线元数据推算覆盖",
    "4.当本行有起点桩号或者已知上条终点桩号，输入长度点击【计算终点桩号】",
    "5.当已知本行起终点桩号和其中一个半径，输入线元参数A，点击【计算小/大半径】可得未知半经",
    "6.自动不勾，输入第一行全部要素和以下每条终点桩号、半径，可手动点【计算】计算其他数据",
    "7.【计算起点角】当输入第一行起点桩号、终点桩号、起点X、起点Y、起点半径、终点半径以及",
    "   第二行起点X、起点Y，点击按钮可跳转到揪心曲线，计算起点方位角",
    "8.【A】点击可跳转到→缓和曲线参数计算",
};

int Pixels(int twips) { return twips / kTwipsPerPixel; }

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Typed characters must pass NumericKeyFilter (digits, point, Backspace,
// Enter); keys that type nothing and Ctrl shortcuts keep their meaning.
class NumericKeys : public QObject {
 public:
  // Parenting the filter to the field deletes it with the field. Input methods are turned off
  // because composed text arrives as input-method events, which this KeyPress filter never sees.
  explicit NumericKeys(QLineEdit* field) : QObject(field) {
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(this);
  }

 protected:
  // Returning true swallows the key. A key is dropped only when NumericKeyFilter gives 0 for its
  // code.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty() || (key->modifiers() & Qt::ControlModifier)) return false;
    // Backspace is mapped to 8 explicitly so that the filter always gets the same code for it,
    // whatever text the platform attaches to the key.
    const int code = key->key() == Qt::Key_Backspace ? 8 : key->text().at(0).unicode();
    if (code < 32 && code != 8 && code != 13) return false;  // Tab, Esc: not typing
    return NumericKeyFilter(code) == 0;
  }
};

// Widths are given in twips, one per column with column 0 (the row numbers) first. Every header
// title comes from kLineElementColumnTitles and is centred.
std::vector<GridColumn> Columns() {
  static constexpr int kWidthsTwips[kLineElementGridCols] = {500,  1300, 1300, 1400,
                                                             1400, 1300, 1200, 1200};
  std::vector<GridColumn> columns;
  for (int c = 0; c < kLineElementGridCols; ++c)
    columns.push_back({U(kLineElementColumnTitles[c]), kWidthsTwips[c], Qt::AlignCenter});
  return columns;
}

}  // namespace

// The check boxes and fields are created before the grid because the grid's callbacks read check1_
// and the actions read text2_ and text3_.
LineElementEditorWindow::LineElementEditorWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  NameParameterControl(this, QStringLiteral("平曲线"),
                       U(kWindowCaptionPrefix) + QStringLiteral("平曲线参数编辑"));
  setWindowTitle(accessibleName());
  // Without a project, file_ stays empty; Save and ShowData then show kNeedProjectMessage, and
  // Load shows an empty grid.
  if (context_.session.HasProject())
    file_ = context_.session.ParameterFolder() / kAlignmentFileName;

  auto makeButton = [this](const char* name, const char* caption) {
    auto* button = new QPushButton(U(caption), this);
    NameParameterControl(button, U(name), U(caption));
    return button;
  };
  auto makeCheck = [this](const char* name, const char* caption, bool ticked) {
    auto* check = new QCheckBox(U(caption), this);
    NameParameterControl(check, U(name), U(caption));
    check->setChecked(ticked);
    return check;
  };
  auto makeField = [this](const char* name, const char* label) {
    auto* field = new QLineEdit(this);
    NameParameterControl(field, U(name), U(label));
    new NumericKeys(field);
    return field;
  };

  check1_ = makeCheck("Check1", "自动计算线元", true);
  check2_ = makeCheck("Check2", "依次精确计算", false);
  check3_ = makeCheck("Check3", "说明：", false);
  text2_ = makeField("Text2", "线元长度");
  text3_ = makeField("Text3", "线元参数");

  EditableGridConfig config = MakeGridConfig(GridWindow::LineElements, Columns());
  config.accessibleName = QStringLiteral("平曲线线元");
  // The grid asks this at the time it needs it, so a tick changed later takes effect without
  // rebuilding the grid.
  config.autoComputeTicked = [this] { return check1_->isChecked(); };
  grid_ = new EditableGrid(std::move(config), context_.clipboard, this);
  // Returning false keeps the grid from opening its edit box, e.g. after kEndBeforeStartMessage. A
  // derived row marks the grid modified.
  grid_->SetDoubleClickHandler([this](int row, int) {
    const DoubleClickDerivation derived = DeriveElementOnDoubleClick(
        grid_->Cells(), row, check1_->isChecked(), context_.dialogs);
    if (derived.changed) grid_->SetModifiedFlag(true);
    return derived.openEditBox;
  });
  QAction* chordItem =
      grid_->AddMenuItem(QStringLiteral("起点FWJ"), [this] { StartAzimuthsFromChords(); });
  // The object name 起角 lets the item be found by name, as the buttons are by their Command names.
  chordItem->setObjectName(QStringLiteral("起角"));

  // Buttons.
  struct ButtonEntry {
    const char* name;
    const char* caption;
    std::function<void()> action;
  };
  auto* side = new QVBoxLayout;
  side->addWidget(check1_);
  side->addWidget(check2_);
  auto* fields = new QGridLayout;
  auto addField = [&](QLineEdit* field, int row) {
    auto* label = new QLabel(field->accessibleName(), this);
    label->setBuddy(field);
    fields->addWidget(label, row, 0);
    fields->addWidget(field, row, 1);
  };
  addField(text2_, 0);
  addField(text3_, 1);
  side->addLayout(fields);
  // Each action captures `this`, so a button calls the member function of this window.
  const ButtonEntry sideButtons[] = {
      {"Command6", "计算终点桩号", [this] { ComputeEndChainage(); }},
      {"Command7", "计算小半径", [this] { ComputeSmallRadius(); }},
      {"Command8", "计算大半径", [this] { ComputeLargeRadius(); }},
      {"Command9", "计算起点角", [this] { HandToClothoidTool(); }},
      {"Command10", "A", [this] { OpenSpiralTool(); }},
      {"Command12", "提取PL平曲线", [this] { ImportPolyline(); }},
  };
  for (const ButtonEntry& entry : sideButtons) {
    QPushButton* button = makeButton(entry.name, entry.caption);
    connect(button, &QPushButton::clicked, this, entry.action);
    side->addWidget(button);
  }
  side->addStretch(1);

  auto* bottom = new QHBoxLayout;
  const ButtonEntry bottomButtons[] = {
      {"Command1", "保存", [this] { Save(); }},
      {"Command2", "计算", [this] { Compute(); }},
      {"Command5", "查看数据", [this] { ShowData(); }},
      {"Command3", "删除行", [this] { grid_->DeleteSelectedRows(); }},
      {"Command4", "插入一行", [this] { grid_->InsertRowAtSelection(); }},
      {"Command11", "清空选中", [this] { grid_->ClearSelectedCells(); }},
  };
  for (const ButtonEntry& entry : bottomButtons) {
    QPushButton* button = makeButton(entry.name, entry.caption);
    connect(button, &QPushButton::clicked, this, entry.action);
    bottom->addWidget(button);
  }
  bottom->addStretch(1);
  bottom->addWidget(check3_);

  // The numbered notes, shown by "说明：".
  notes_ = new QWidget(this);
  auto* notesLayout = new QVBoxLayout(notes_);
  notesLayout->setContentsMargins(0, 0, 0, 0);
  notesLayout->setSpacing(2);
  for (const char* note : kNotes) notesLayout->addWidget(new QLabel(U(note), notes_));
  notes_->setVisible(false);
  connect(check3_, &QCheckBox::toggled, this, &LineElementEditorWindow::ShowNotes);

  QLabel* heading = MakeParameterHeading("平曲线线元法数据录入", this);

  auto* middle = new QHBoxLayout;
  middle->addWidget(grid_, 1);
  middle->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  layout->addWidget(notes_);

  move(Pixels(kLeftTwips), Pixels(kTopTwips));
  // The grid shows all its columns and its scroll bar.
  int gridWidth = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width() +
                  grid_->verticalHeader()->width();
  for (int c = 0; c < grid_->columnCount(); ++c) gridWidth += grid_->columnWidth(c);
  grid_->setMinimumWidth(gridWidth);
  // Only the width comes from the layout; the height is the fixed 520 px.
  resize(sizeHint().width(), Pixels(kHeightTwips));
  // Load runs last, after grid_ exists, and clears the modified flag so that a window just opened
  // does not ask to save.
  Load();
}

void LineElementEditorWindow::Load() {
  // Opening a missing parameter file creates it empty.
  LoadLineElementGrid(grid_->Cells(), file_.empty() ? "" : ReadOrCreateParameterFile(file_));
  grid_->SetModifiedFlag(false);
}

void LineElementEditorWindow::ShowNotes(bool shown) {
  notes_->setVisible(shown);
  // The width is kept; only the height switches between 520 and 666 px.
  resize(width(), Pixels(shown ? kHeightWithNotesTwips : kHeightTwips));
}

bool LineElementEditorWindow::Save() {
  // Without CommitEdit, a value still in the edit box would not be in the cells that are written.
  grid_->CommitEdit();
  if (file_.empty()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return false;
  }
  const LineElementFileText text = LineElementGridFileText(grid_->Cells());
  // Nothing is written. The current cell moves to the offending cell so the user sees which value
  // RefuseBadCell names.
  if (text.badCell) {
    grid_->SetCurrentCell(text.badCell->row, text.badCell->col);
    RefuseBadCell(text.badCell, context_.dialogs);
    return false;
  }
  if (!WriteParameterFiles({{file_, text.text}}, context_.dialogs)) return false;
  // The flag is cleared only after the file was written; a failed write keeps the edits marked as
  // unsaved.
  grid_->SetModifiedFlag(false);
  return true;
}

void LineElementEditorWindow::Compute() {
  grid_->CommitEdit();
  // With 自动计算线元 ticked, the derivation belongs to the double-click. The cells are then left as
  // they are, yet the grid is still marked modified.
  if (!check1_->isChecked())
    ComputeFollowingElements(grid_->Cells(), check2_->isChecked(), context_.dialogs);
  grid_->SetModifiedFlag(true);
}

void LineElementEditorWindow::ComputeEndChainage() {
  grid_->CommitEdit();
  // The qualification is needed because this member of the same name hides the free function. The
  // row is the end row of the selection, and the length comes from Text2.
  if (qelvix::ComputeEndChainage(grid_->Cells(), grid_->SelectionEndRow(),
                                 ToUtf8(text2_->text()), context_.dialogs))
    grid_->SetModifiedFlag(true);
}

void LineElementEditorWindow::ComputeSmallRadius() {
  grid_->CommitEdit();
  // Parameter A comes from Text3; the kind decides which empty radius is filled.
  if (ComputeMissingRadius(grid_->Cells(), grid_->SelectionEndRow(), ToUtf8(text3_->text()),
                           SpiralRadiusKind::kSmall, context_.dialogs))
    grid_->SetModifiedFlag(true);
}

void LineElementEditorWindow::ComputeLargeRadius() {
  grid_->CommitEdit();
  if (ComputeMissingRadius(grid_->Cells(), grid_->SelectionEndRow(), ToUtf8(text3_->text()),
                           SpiralRadiusKind::kLarge, context_.dialogs))
    grid_->SetModifiedFlag(true);
}

void LineElementEditorWindow::HandToClothoidTool() {
  grid_->CommitEdit();
  const ClothoidToolFields fields = StartAzimuthToolFields(grid_->Cells());
  // The fields are computed first, but nothing happens when no window opener is set or the
  // clothoid tool does not open.
  if (!context_.openWindow) return;
  QWidget* tool = context_.openWindow(kClothoidToolName);
  if (!tool) return;
  const std::pair<const char*, const std::string*> entries[] = {
      {"X1", &fields.x1}, {"Y1", &fields.y1}, {"R1", &fields.r1},        {"X2", &fields.x2},
      {"Y2", &fields.y2}, {"R2", &fields.r2}, {"L", &fields.length}};
  // Fields are found by object name within the tool; a name the tool lacks is skipped without a
  // message.
  for (const auto& [name, text] : entries)
    if (auto* field = tool->findChild<QLineEdit*>(U(name))) field->setText(ToQString(*text));
}

void LineElementEditorWindow::OpenSpiralTool() {
  // Only opens the spiral tool; no value is passed to it.
  if (context_.openWindow) context_.openWindow(kSpiralToolName);
}

void LineElementEditorWindow::ShowData() {
  if (file_.empty()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return;
  }
  // Opens the file itself with the launcher; a failure is reported through the dialogs.
  OpenOrReport(context_.launcher, context_.dialogs, file_);
}

void LineElementEditorWindow::ImportPolyline() {
  grid_->CommitEdit();
  CadConnection cad = CadConnect(context_);
  // When the drawing host cannot be reached the action ends without a message.
  if (cad.unavailable || !cad.app) return;
  CadSetLayer(cad, 4);
  CadSetTextStyle(cad, 0);
  cad.app->BringToFront();
  const std::optional<EntityPick> pick = cad.app->GetEntity(kPickPolylinePrompt);
  // A cancelled pick leaves the grid untouched.
  if (!pick || !pick->entity) return;
  const std::vector<SurveyPoint> vertices = PolylineSurveyVertices(*pick->entity);
  if (vertices.empty()) return;  // not a polyline: nothing happens
  ImportPolylineAsStraights(grid_->Cells(), vertices, ToUtf8(text2_->text()));
  // Each vertex is labelled in the drawing with its number from 1, matching the order of the rows
  // it became.
  for (std::size_t v = 0; v < vertices.size(); ++v)
    CadText(cad, std::to_string(v + 1), vertices[v].x, vertices[v].y, 0, 1, 0.9);
  cad.app->Update();
  grid_->SetModifiedFlag(true);
  // The drawing host was brought to the front for the pick, so the window raises itself again
  // afterwards.
  raise();
  activateWindow();
}

void LineElementEditorWindow::StartAzimuthsFromChords() {
  grid_->CommitEdit();
  // Normalising makes top ≤ bottom whichever way the selection was dragged.
  const GridRect rect = grid_->Selection().Normalized();
  const ChordAzimuthResult result =
      ComputeStartAzimuthsFromChords(grid_->Cells(), rect.top, rect.bottom, context_.dialogs);
  // Text2 and Text3 change only when the derivation supplies new texts; otherwise they keep the
  // user's input.
  if (result.lengthText) text2_->setText(ToQString(*result.lengthText));
  if (result.parameterText) text3_->setText(ToQString(*result.parameterText));
  if (result.changed) grid_->SetModifiedFlag(true);
}

void LineElementEditorWindow::closeEvent(QCloseEvent* event) {
  grid_->CommitEdit();
  // Answering No closes the window and drops the edits. Answering Yes closes it only if Save
  // succeeds.
  if (grid_->ModifiedFlag() &&
      context_.dialogs.ConfirmYesNo(kLineElementSaveQuestion, kSaveChangesCaption) &&
      !Save()) {
    // The edits could not be written (a cell that is not a number, a
    // folder that cannot be written): the window stays open with them.
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace qelvix
