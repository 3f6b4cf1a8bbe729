/*
 * Builds the shared frame of a parameter grid editor: a heading above an EditableGrid, and a
 * fixed-width side column holding a button stack over a red note. The constructor lays this out,
 * adds "保存" as the first button and sizes the window. Derived editors append further buttons
 * through AddButton or AddGridButtons, and these stack under "保存" in call order. Save commits any
 * open cell edit, checks the project folder captured at construction, then hands the writing to
 * the derived SaveFiles. closeEvent reuses Save when the user agrees to save unsaved edits.
 */
#include "params/parameter_editor_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "params/parameter_grid_rows.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "workspace/about.h"
#include "workspace/main_window.h"
#include "workspace/session.h"

namespace qelvix {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kSideColumnPixels = 112;
constexpr int kHeightPixels = 500;

// Captions and names here are UTF-8 literals holding Chinese text, so they are converted with
// fromUtf8.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

void NameParameterControl(QWidget* control, const QString& name, const QString& label) {
  control->setObjectName(name);
  control->setAccessibleName(label);
  control->setAccessibleDescription(name);
}

QLabel* MakeParameterHeading(const char* text, QWidget* parent) {
  auto* heading = new QLabel(U(text), parent);
  NameParameterControl(heading, QStringLiteral("Label1"), heading->text());
  QFont font = heading->font();
  // Scales the inherited font by 1.4, so a 9 pt font becomes 12.6 pt.
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  heading->setFont(font);
  heading->setAlignment(Qt::AlignCenter);
  return heading;
}

void FitGridColumns(QTableWidget* grid) {
  // Counts both frame edges, the vertical scroll bar's preferred width, the row header and every
  // column. For example, frame 1, bar 17, header 30 and columns 60+100+100 give 2+17+30+260 = 309
  // px, so all columns show even when the vertical bar appears.
  int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width() +
              grid->verticalHeader()->width();
  for (int c = 0; c < grid->columnCount(); ++c) width += grid->columnWidth(c);
  grid->setMinimumWidth(width);
}

ParameterEditorWindow::ParameterEditorWindow(AppContext& context, ParameterEditorLayout layout,
                                             QWidget* parent)
    : QWidget(parent), context_(context), layout_(std::move(layout)) {
  // The layout name becomes the objectName and the accessible description. The caption prefix plus
  // the title becomes the accessible name, which the next line also uses as the window title.
  NameParameterControl(this, U(layout_.name), U(kWindowCaptionPrefix) + U(layout_.title));
  setWindowTitle(accessibleName());
  // Captured once. It stays empty without a project, and Save and OpenOnDesktop test that
  // emptiness before touching any file.
  if (context_.session.HasProject()) folder_ = context_.session.ParameterFolder();

  EditableGridConfig config = MakeGridConfig(layout_.gridWindow, layout_.columns);
  // The heading text doubles as the grid's accessible name. The grid takes the config by move and
  // shares the application clipboard.
  config.accessibleName = U(layout_.heading);
  grid_ = new EditableGrid(std::move(config), context_.clipboard, this);

  auto* note = new QLabel(U(layout_.note), this);
  NameParameterControl(note, QStringLiteral("Label2"), note->text());
  note->setWordWrap(true);
  note->setTextFormat(Qt::PlainText);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  note->setStyleSheet(QStringLiteral("color: #b00000;"));

  // Kept as a member so that AddButton can append buttons after the constructor has finished.
  buttons_ = new QVBoxLayout;
  buttons_->setSpacing(6);
  auto* side = new QVBoxLayout;
  side->addLayout(buttons_);
  side->addSpacing(10);
  side->addWidget(note, 1);
  auto* sideWidget = new QWidget(this);
  sideWidget->setLayout(side);
  // Zero margins let the side column's fixed 112 px go entirely to the buttons and the note.
  side->setContentsMargins(0, 0, 0, 0);
  sideWidget->setFixedWidth(kSideColumnPixels);

  auto* body = new QHBoxLayout;
  // The stretch factor sends any extra width to the grid, while the side column keeps its fixed
  // width.
  body->addWidget(grid_, 1);
  body->addWidget(sideWidget);
  auto* main = new QVBoxLayout(this);
  main->addWidget(MakeParameterHeading(layout_.heading, this));
  main->addLayout(body, 1);

  AddButton("Command1", "保存", [this] { Save(); });
  FitWindow();
}

QPushButton* ParameterEditorWindow::AddButton(const char* name, const char* caption,
                                              std::function<void()> action) {
  auto* button = new QPushButton(U(caption), this);
  NameParameterControl(button, U(name), button->text());
  // Unlike the hub's buttons, these do not become the default button when they take focus.
  button->setAutoDefault(false);
  // The action is moved into the slot. Giving `this` as the context object drops the connection
  // together with the window.
  connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
  buttons_->addWidget(button);
  return button;
}

void ParameterEditorWindow::FitWindow() {
  FitGridColumns(grid_);
  // Takes the larger of the layout width in pixels and the size hint. For example, 9000 twips
  // gives 600 px, and a hint of 650 wins. A widthTwips of 0 leaves the size hint alone to decide.
  // The height is always 500 px.
  resize(std::max(layout_.widthTwips / kTwipsPerPixel, sizeHint().width()), kHeightPixels);
}

void ParameterEditorWindow::AddGridButtons() {
  AddButton("Command2", "清空选中", [this] { grid_->ClearSelectedCells(); });
  AddButton("Command3", "删除行", [this] { grid_->DeleteSelectedRows(); });
  AddButton("Command4", "插入一行", [this] { grid_->InsertRowAtSelection(); });
}

void ParameterEditorWindow::OpenOnDesktop(const std::filesystem::path& fileOrFolder) {
  if (folder_.empty()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return;
  }
  OpenOrReport(context_.launcher, context_.dialogs, fileOrFolder);
}

bool ParameterEditorWindow::Save() {
  // Commits first so that text still in a cell editor is part of what SaveFiles reads.
  grid_->CommitEdit();
  if (folder_.empty()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return false;
  }
  if (!SaveFiles()) return false;
  // The flag is cleared only after a successful write, so after a failure the close question still
  // appears.
  grid_->SetModifiedFlag(false);
  return true;
}

void ParameterEditorWindow::closeEvent(QCloseEvent* event) {
  grid_->CommitEdit();
  // The close goes ahead when nothing is modified, when the answer is No (the edits are dropped),
  // or when Save succeeds. The CommitEdit just before lets an edit still open in a cell count as a
  // modification.
  if (grid_->ModifiedFlag() &&
      context_.dialogs.ConfirmYesNo(layout_.saveQuestion, kSaveChangesCaption) && !Save()) {
    // Nothing was written: the window stays open with the edits.
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace qelvix
