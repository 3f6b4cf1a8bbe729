/*
 * Builds the cross-section window, with two editable grids (centre stakes and ground points) side
 * by side and a settings-and-button column beside them, and binds each button to a member action.
 * project_ is taken from the session once, at construction. The import, save, folder and draw
 * actions return at once when it is empty. Grid edits, successful imports, extraction and some
 * draw runs raise the window's modified flag through SetModified, and closeEvent reads that flag
 * to offer saving both grids. DrawSheets turns the fields into sheet options, feeds per-row
 * progress into the bar and three status labels, then saves the drawing and reports errors.
 */
#include "drawing/cross_section_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "base/text_helpers.h"
#include "drawing/cad_helpers.h"
#include "drawing/cross_section_data.h"
#include "drawing/cross_section_sheets.h"
#include "params/editable_grid_widget.h"
#include "params/parameter_editor_window.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/qt_strings.h"
#include "base/batch_progress.h"
#include "workspace/about.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

constexpr const char* kTitle = "横断面图";
constexpr const char* kNote =
    "说明:1.中桩数据桩号必须有,实测高最好有；2.需画原地面线时，横断点数据必须在Excel中排序"
    "（升序，A列桩号主，B列偏距次）";

// Turns the UTF-8 literals used for names, captions and tooltips into QString.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The fields accept only what ListKeyFilter lets through (digits, ".", "+",
// "-", ";"), typed or pasted.
class ListKeyValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Checks every character of the whole input, so a paste containing one rejected character is
  // refused entirely. An empty input is Acceptable, the cursor position is ignored, and
  // Intermediate is never returned.
  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (ListKeyFilter(c.unicode()) == 0) return Invalid;
    return Acceptable;
  }
};

// Builds the kCrossSectionGridCols headers of the given grid from CrossSectionColumnTitle. The
// first column gets width 500 and every other column 1400.
std::vector<GridColumn> Columns(CrossSectionGrid grid) {
  std::vector<GridColumn> columns;
  for (int col = 0; col < kCrossSectionGridCols; ++col)
    columns.push_back({U(CrossSectionColumnTitle(grid, col)), col == 0 ? 500 : 1400});
  return columns;
}

// Registers the button under name, with its caption as the accessible text, and makes it
// auto-default.
QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(U(caption), parent);
  NameParameterControl(button, U(name), U(caption));
  button->setAutoDefault(true);
  return button;
}

// The validator rejects any character ListKeyFilter maps to 0. Input methods are switched off so
// composed text cannot be entered, and the width is capped at 90.
QLineEdit* MakeField(const char* name, const char* label, const char* text, QWidget* parent) {
  auto* field = new QLineEdit(U(text), parent);
  NameParameterControl(field, U(name), U(label));
  field->setToolTip(U("单位:米"));
  field->setValidator(new ListKeyValidator(field));
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
  field->setMaximumWidth(90);
  return field;
}

QCheckBox* MakeCheck(const char* name, const char* caption, bool checked, QWidget* parent) {
  auto* check = new QCheckBox(U(caption), parent);
  NameParameterControl(check, U(name), U(caption));
  check->setChecked(checked);
  return check;
}

// Plain text keeps status strings from ever being rendered as rich text. The same name serves as
// both control name and caption.
QLabel* MakeStatus(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  NameParameterControl(label, U(name), U(name));
  label->setTextFormat(Qt::PlainText);
  label->setMinimumWidth(80);
  return label;
}

}  // namespace

// Builds the layout first, then fills the range label and loads both grids from the project's
// parameter folder. SetModified(false) runs after the loading, so anything the loading marked is
// cleared and the window opens unmodified.
CrossSectionWindow::CrossSectionWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), project_(context.session.currentProject) {
  // The accessible name is the caption prefix plus the title, and the window title is copied from
  // it.
  NameParameterControl(this, U(kCrossSectionWindowName), U(kWindowCaptionPrefix) + U(kTitle));
  setWindowTitle(accessibleName());

  rangeLabel_ = MakeStatus("Label111", this);
  rangeLabel_->setStyleSheet(QStringLiteral("color: #0b3d91; font-weight: bold;"));

  // The two grids, each under its title with its import button.
  auto makeGrid = [this](CrossSectionGrid kind, const char* gridName, const char* title,
                         const char* importName, QGridLayout* layout, int column) {
    // Each grid gets its own config. Only the ground-points grid overrides editBoxName (to Text2);
    // the centre-stake grid keeps the config's default.
    EditableGridConfig config = MakeGridConfig(GridWindow::CrossSection, Columns(kind), U(gridName));
    config.accessibleName = U(title);
    // Each grid has its own floating edit box: Text1 over Grid1, Text2 over Grid2.
    if (kind == CrossSectionGrid::kGroundPoints) config.editBoxName = QStringLiteral("Text2");
    auto* grid = new EditableGrid(std::move(config), context_.clipboard, this);
    FitGridColumns(grid);
    // Pinning the width to the fitted minimum stops the grids from stretching, so spare width goes
    // to the stretch between the grids and the side column.
    grid->setFixedWidth(grid->minimumWidth());
    auto* label = new QLabel(U(title), this);
    label->setBuddy(grid);
    QPushButton* import = MakeButton(importName, "导入", this);
    import->setAccessibleName(U(title) + U("导入"));
    auto* head = new QHBoxLayout;
    head->addWidget(label);
    head->addStretch(1);
    head->addWidget(import);
    layout->addLayout(head, 0, column);
    layout->addWidget(grid, 1, column);
    // Any edit the grid signals sets the window flag. The grid's own flag is cleared separately,
    // in SetModified(false).
    connect(grid, &EditableGrid::modified, this, [this] { SetModified(true); });
    return std::pair{grid, import};
  };
  auto* gridsLayout = new QGridLayout;
  auto [grid1, import1] = makeGrid(CrossSectionGrid::kCentreStakes, "Grid1", "横断面中桩数据",
                                   "打开中桩", gridsLayout, 0);
  auto [grid2, import2] = makeGrid(CrossSectionGrid::kGroundPoints, "Grid2", "横断面地面线数据",
                                   "打开横断", gridsLayout, 1);
  grid1_ = grid1;
  grid2_ = grid2;
  // Both grids are handed to ActiveGridPair by reference; Paste, Copy and the other grid
  // procedures go to whichever one it reports as active.
  grids_ = new ActiveGridPair(*grid1_, *grid2_, this);
  connect(import1, &QPushButton::clicked, this, &CrossSectionWindow::ImportCentreStakes);
  connect(import2, &QPushButton::clicked, this, &CrossSectionWindow::ImportGroundPoints);

  // The drawing settings.
  text3_ = MakeField("Text3", "允许桩号偏差", "0.1", this);
  ph_ = MakeField("PH", "路槽厚度值:", "0", this);
  combo1_ = new QComboBox(this);
  NameParameterControl(combo1_, QStringLiteral("Combo1"), U("标高小数位"));
  // Offers 2 or 3 decimal places, starting at 2. DrawSheets passes the current text, not the
  // index, to CrossSectionOptionsFromFields.
  combo1_->addItems({QStringLiteral("2"), QStringLiteral("3")});
  combo1_->setCurrentIndex(0);
  check0_ = MakeCheck("Check0", "断面带原地面线", true, this);
  check1_ = MakeCheck("Check1", "修正横断点桩号", false, this);
  check2_ = MakeCheck("Check2", "绘图带横偏高程", false, this);
  auto* fields = new QGridLayout;
  int row = 0;
  // Each caption is the buddy of its field. row advances once per pair, so the three checkboxes
  // that follow occupy rows 3 to 5 and span both columns.
  for (auto [label, field] : {std::pair<const char*, QWidget*>{"允许桩号偏差", text3_},
                              {"路槽厚度值:", ph_},
                              {"标高小数位", combo1_}}) {
    auto* caption = new QLabel(U(label), this);
    caption->setBuddy(field);
    fields->addWidget(caption, row, 0);
    fields->addWidget(field, row++, 1);
  }
  for (QCheckBox* check : {check0_, check1_, check2_}) fields->addWidget(check, row++, 0, 1, 2);

  // The buttons.
  struct ButtonSpec {
    const char* name;
    const char* caption;
    void (CrossSectionWindow::*action)();
  };
  // Name, caption and member action for each button. Array order is the order in the column, and
  // each button's clicked signal is bound to its member pointer.
  const ButtonSpec specs[] = {
      {"保存中桩", "保存中桩数据", &CrossSectionWindow::SaveCentreStakes},
      {"保存横断点", "保存地面线数据", &CrossSectionWindow::SaveGroundPoints},
      {"数据文件", "打开数据文件夹", &CrossSectionWindow::OpenDataFolder},
      {"绘图", "→CAD路基横断面设计图", &CrossSectionWindow::DrawSheets},
      {"Command1", "图中提取横断面图数据", &CrossSectionWindow::ExtractFromDrawing},
      {"Command2", "图中标注面积", &CrossSectionWindow::MarkAreas},
      {"Command3", "图中标注坐标", &CrossSectionWindow::MarkCoordinates},
  };
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(6);
  for (const ButtonSpec& spec : specs) {
    QPushButton* button = MakeButton(spec.name, spec.caption, this);
    button->setMinimumHeight(30);
    connect(button, &QPushButton::clicked, this, spec.action);
    buttons->addWidget(button);
    // An extra gap of 8 after the data-folder button separates the file buttons from the drawing
    // commands.
    if (std::string_view(spec.name) == "数据文件") buttons->addSpacing(8);
  }

  // Progress: bar, percentage, row counter, chainage or elapsed time.
  progressBar1_ = new QProgressBar(this);
  NameParameterControl(progressBar1_, QStringLiteral("ProgressBar1"), U("绘图进度"));
  progressBar1_->setTextVisible(false);
  label3_ = MakeStatus("Label3", this);
  label4_ = MakeStatus("Label4", this);
  label5_ = MakeStatus("Label5", this);
  auto* status = new QGridLayout;
  status->addWidget(progressBar1_, 0, 0, 1, 2);
  status->addWidget(label3_, 1, 0);
  status->addWidget(label4_, 1, 1);
  // The bar spans both columns, percent and count share row 1, and label5_ (chainage during a run,
  // elapsed time after it) spans row 2.
  status->addWidget(label5_, 2, 0, 1, 2);

  auto* note = new QLabel(U(kNote), this);
  NameParameterControl(note, QStringLiteral("Label2"), note->text());
  note->setWordWrap(true);
  note->setTextFormat(Qt::PlainText);
  note->setStyleSheet(QStringLiteral("color: #b00000;"));

  auto* side = new QVBoxLayout;
  side->addWidget(rangeLabel_);
  side->addLayout(fields);
  side->addSpacing(6);
  side->addLayout(buttons);
  side->addSpacing(6);
  side->addLayout(status);
  side->addStretch(1);
  auto* sideWidget = new QWidget(this);
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(230);
  side->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout;
  top->addLayout(gridsLayout);
  top->addStretch(1);
  top->addWidget(sideWidget);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(note);
  // Width comes from the layout's size hint; the height is set to 560.
  resize(sizeHint().width(), 560);

  ShowRanges();
  // Without a project, the grids stay empty and ShowRanges has already returned without setting
  // text.
  if (!project_.empty()) {
    const std::filesystem::path folder = context_.session.workspace.ParameterFolder(project_);
    LoadCrossSectionGrid(grid1_->Cells(), CrossSectionGrid::kCentreStakes, folder);
    LoadCrossSectionGrid(grid2_->Cells(), CrossSectionGrid::kGroundPoints, folder);
  }
  SetModified(false);
  grid1_->setFocus();
}

EditableGrid& CrossSectionWindow::ActiveGrid() const { return grids_->Active(); }

void CrossSectionWindow::Paste() { ActiveGrid().Paste(); }
void CrossSectionWindow::Copy() { ActiveGrid().Copy(); }
void CrossSectionWindow::ClearSelection() { ActiveGrid().ClearSelectedCells(); }
void CrossSectionWindow::DeleteRows() { ActiveGrid().DeleteSelectedRows(); }
void CrossSectionWindow::InsertRow() { ActiveGrid().InsertRowAtSelection(); }

bool CrossSectionWindow::Modified() const { return modified_; }

// Setting true touches only the window flag. Setting false also clears each grid's own flag, so
// the window and both grids return to clean together.
void CrossSectionWindow::SetModified(bool modified) {
  modified_ = modified;
  if (!modified) {
    grid1_->SetModifiedFlag(false);
    grid2_->SetModifiedFlag(false);
  }
}

// Builds a ProjectEngine from the parameter folder with nullptr for the dialogs, where DrawSheets
// passes &context_.dialogs. ProfileElevation(0) is called only to read profileStart and profileEnd
// for the label.
void CrossSectionWindow::ShowRanges() {
  if (project_.empty()) return;
  const ProjectEngine engine(context_.session.workspace.ParameterFolder(project_),
                             context_.session.transitionModes, nullptr);
  const ProfileResult profile = engine.ProfileElevation(0);
  rangeLabel_->setText(ToQString(StakeRangeText(engine.Elements().Start(), engine.Elements().End(),
                                                profile.profileStart, profile.profileEnd,
                                                context_.session.chainagePrefix)));
}

// Imports read from the project folder, while saving and the constructor's loading use the
// parameter folder. The window is marked modified only when the import returns true.
void CrossSectionWindow::ImportCentreStakes() {
  if (project_.empty()) return;
  if (ImportCrossSectionGrid(grid1_->Cells(), CrossSectionGrid::kCentreStakes,
                             context_.session.workspace.ProjectFolder(project_), context_.dialogs))
    SetModified(true);
}

void CrossSectionWindow::ImportGroundPoints() {
  if (project_.empty()) return;
  if (ImportCrossSectionGrid(grid2_->Cells(), CrossSectionGrid::kGroundPoints,
                             context_.session.workspace.ProjectFolder(project_), context_.dialogs))
    SetModified(true);
}

// Writes to the parameter folder, the same folder the constructor loads from.
void CrossSectionWindow::SaveCentreStakes() {
  if (project_.empty()) return;
  SaveCrossSectionGrid(grid1_->Cells(), CrossSectionGrid::kCentreStakes,
                       context_.session.workspace.ParameterFolder(project_), context_.dialogs);
}

void CrossSectionWindow::SaveGroundPoints() {
  if (project_.empty()) return;
  SaveCrossSectionGrid(grid2_->Cells(), CrossSectionGrid::kGroundPoints,
                       context_.session.workspace.ParameterFolder(project_), context_.dialogs);
}

void CrossSectionWindow::OpenDataFolder() {
  if (project_.empty()) return;
  OpenOrReport(context_.launcher, context_.dialogs,
               context_.session.workspace.ParameterFolder(project_));
}

// Connects to CAD first and gives up without an open document. Only then are the engine built and
// the fields parsed into options.
void CrossSectionWindow::DrawSheets() {
  if (project_.empty()) return;
  CadConnection cad = CadConnect(context_);
  if (cad.unavailable || !cad.document) return;
  const Workspace& workspace = context_.session.workspace;
  const ProjectEngine engine(workspace.ParameterFolder(project_), context_.session.transitionModes,
                             &context_.dialogs);
  const CrossSectionSheetOptions options = CrossSectionOptionsFromFields(
      ToUtf8(text3_->text()), ToUtf8(ph_->text()), ToUtf8(combo1_->currentText()),
      check0_->isChecked(), check1_->isChecked(), check2_->isChecked(),
      context_.session.chainagePrefix);

  const auto started = std::chrono::steady_clock::now();
  // Two grid rows are left out of the count, e.g. Rows() of 12 gives 10 and a bar range of 0..10.
  // The count is floored at 0, and the bar maximum at 1, so Rows() of 1 gives 0 rows and a range
  // of 0..1.
  const int rows = std::max(grid1_->Rows() - 2, 0);
  progressBar1_->setRange(0, std::max(rows, 1));
  progressBar1_->setValue(0);
  // Clamps the bar value to its maximum and writes percent, count and chainage. repaint() paints
  // at once instead of scheduling, so the four widgets update while DrawCrossSectionSheets is
  // still running before control returns here.
  auto progress = [this, &options](int row, int rowCount, double chainage) {
    progressBar1_->setValue(std::min(row, progressBar1_->maximum()));
    label3_->setText(ToQString(BatchPercentText(row, rowCount)));
    label4_->setText(ToQString(BatchCountText(row, rowCount)));
    label5_->setText(ToQString(ChainageText(chainage, options.chainagePrefix)));
    for (QWidget* w : {static_cast<QWidget*>(progressBar1_), static_cast<QWidget*>(label3_),
                       static_cast<QWidget*>(label4_), static_cast<QWidget*>(label5_)})
      w->repaint();
  };
  const CrossSectionSheets sheets = DrawCrossSectionSheets(
      cad, engine, grid1_->Cells(), grid2_->Cells(), options, TodayFrameDate(), progress);
  // This test comes before the outcome check, so a run that stops early but drew at least one
  // section still marks the window modified when point-chainage correction is on.
  if (options.correctPointChainages && sheets.sectionsDrawn > 0) SetModified(true);
  if (sheets.outcome != CrossSectionOutcome::kDrawn) return;

  // Elapsed time is floored to whole seconds (12.8 s shows as 12) and replaces the chainage in
  // label5_.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  label5_->setText(U(kSectionElapsedPrefix) + QString::number(std::llround(std::floor(seconds))) +
                   U("秒"));
  // The drawing is saved only when a drawing host exists. Errors are then reported through a file
  // of fixed name in the project folder, which closeEvent deletes.
  if (context_.drawing)
    SaveCrossSectionDrawing(*context_.drawing, workspace.ResultDrawingPath(project_, kTitle),
                            context_.dialogs);
  ReportCrossSectionErrors(sheets.errors,
                           workspace.ProjectFolder(project_) / kCrossSectionErrorFileName,
                           context_.launcher, context_.dialogs);
}

// Needs no project. Both grids and the Check2 state go to ExtractCrossSections, and the window is
// marked modified only when it returns more than 0.
void CrossSectionWindow::ExtractFromDrawing() {
  CadConnection cad = CadConnect(context_);
  if (cad.unavailable || !cad.document) return;
  if (ExtractCrossSections(cad, grid1_->Cells(), grid2_->Cells(), check2_->isChecked()) > 0)
    SetModified(true);
}

// Needs only the CAD application, not an open document. It brings the application forward and
// sends the MJ command string.
void CrossSectionWindow::MarkAreas() {
  CadConnection cad = CadConnect(context_);
  if (cad.unavailable || !cad.app) return;
  cad.app->BringToFront();
  cad.app->SendCommand("MJ ");
}

void CrossSectionWindow::MarkCoordinates() {
  CadConnection cad = CadConnect(context_);
  if (cad.unavailable || !cad.app) return;
  // Sets the layer and text style before bringing the application forward and sending the XY
  // command string.
  CadSetLayer(cad, 3);
  CadSetTextStyle(cad, 0);
  cad.app->BringToFront();
  cad.app->SendCommand("XY ");
}

// Deletes the error file first, ignoring failure through the error_code overload. It asks to save
// both grids only when modified, then clears the flag and accepts the close whatever the answer.
void CrossSectionWindow::closeEvent(QCloseEvent* event) {
  if (!project_.empty()) {
    std::error_code error;
    std::filesystem::remove(
        context_.session.workspace.ProjectFolder(project_) / kCrossSectionErrorFileName, error);
    if (Modified() &&
        context_.dialogs.ConfirmYesNo(kCrossSectionSaveQuestion, kCrossSectionSaveQuestionCaption)) {
      SaveCentreStakes();
      SaveGroundPoints();
    }
  }
  SetModified(false);
  event->accept();
}

}  // namespace qelvix
