/*
 * Builds the drawing window's widgets and menus and sends each user action either to the
 * QtDrawingHost, which holds the document, or to the Dialogs object for questions and messages.
 * The view widget's pick, cursor and view signals go on to the host or become the survey readout
 * in the status bar. The command line and the command menu both send text to the host. File
 * actions first settle unsaved changes through AskToSaveChanges, then get a path from the
 * replaceable save chooser, whose suggestion comes from SuggestedPath and DialogFolder. PNG and
 * PDF exports paint the host's document with PaintDrawing at sizes of their own.
 */
#include "cad/drawing_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QMenuBar>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "base/number_rules.h"
#include "platform/dialogs.h"
#include "cad/drawing_commands.h"
#include "cad/drawing_view_widget.h"
#include "cad/qt_drawing_host.h"
#include "platform/qt_strings.h"

namespace qelvix {

namespace {

// Creates a menu entry with an object name that tests can find it by; an empty key sequence leaves
// the action without a shortcut.
QAction* AddAction(QMenu* menu, const char* objectName, const char* label,
                   const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(QString::fromUtf8(label));
  action->setObjectName(QString::fromUtf8(objectName));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// Sets the object name and accessible name, and repeats the object name as the accessible
// description.
void Name(QWidget* w, const char* objectName, const char* label) {
  w->setObjectName(QString::fromUtf8(objectName));
  w->setAccessibleName(QString::fromUtf8(label));
  w->setAccessibleDescription(QString::fromUtf8(objectName));
}

}  // namespace

DrawingWindow::DrawingWindow(QtDrawingHost& host, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), host_(host), dialogs_(dialogs) {
  setObjectName(QStringLiteral("绘图"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new DrawingViewWidget(central);
  layout->addWidget(view_, 1);
  setCentralWidget(central);
  // The default save chooser is the native file dialog with this window as parent;
  // SetSaveFileChooser can replace it, and ChooseSavePath reaches the dialog only through this
  // member.
  chooseSaveFile_ = [this](const QString& title, const QString& suggestedPath,
                           const QString& filter) {
    return QFileDialog::getSaveFileName(this, title, suggestedPath, filter);
  };

  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  // New and Open check for unsaved changes inside their handlers, before the host replaces the
  // document.
  connect(AddAction(file, "新建", "新建(&N)", QKeySequence::New), &QAction::triggered, this,
          &DrawingWindow::NewDrawing);
  connect(AddAction(file, "打开", "打开DXF(&O)...", QKeySequence::Open), &QAction::triggered, this,
          &DrawingWindow::OpenDrawing);
  connect(AddAction(file, "保存", "保存(&S)", QKeySequence::Save), &QAction::triggered, this,
          &DrawingWindow::SaveDrawing);
  connect(AddAction(file, "另存为", "另存为DXF(&A)...", QKeySequence::SaveAs), &QAction::triggered,
          this, &DrawingWindow::SaveDrawingAs);
  file->addSeparator();
  connect(AddAction(file, "导出PNG", "导出PNG图片(&P)..."), &QAction::triggered, this,
          &DrawingWindow::ExportPngDialog);
  connect(AddAction(file, "导出PDF", "导出PDF(&D)..."), &QAction::triggered, this,
          &DrawingWindow::ExportPdfDialog);
  file->addSeparator();
  connect(AddAction(file, "关闭", "关闭(&C)"), &QAction::triggered, this, &QWidget::close);

  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("视图(&V)"));
  // Home zooms to extents through the host, which owns the view state, not through the view
  // widget.
  connect(AddAction(viewMenu, "缩放全图", "缩放至全图(&E)", QKeySequence(Qt::Key_Home)),
          &QAction::triggered, this, [this] { host_.ZoomExtents(); });

  QMenu* commands = menuBar()->addMenu(QStringLiteral("命令(&C)"));
  // Each command is sent with the same trailing space RunCommandLine appends, so the host gets one
  // form of command from both places.
  connect(AddAction(commands, "MJ", "MJ 标注闭合多段线面积"), &QAction::triggered, this,
          [this] { host_.SendCommand("MJ "); });
  connect(AddAction(commands, "XY", "XY 标注点坐标"), &QAction::triggered, this,
          [this] { host_.SendCommand("XY "); });

  // The command line under the drawing, as in the CAD program: the prompt,
  // then the field, which takes the rest of the window's width.
  auto* commandRow = new QWidget(central);
  auto* row = new QHBoxLayout(commandRow);
  row->setContentsMargins(6, 2, 6, 2);
  prompt_ = new QLabel(commandRow);
  Name(prompt_, "Prompt", "提示");
  commandLine_ = new QLineEdit(commandRow);
  Name(commandLine_, "CommandLine", "命令");
  commandLine_->setPlaceholderText(QStringLiteral("命令：MJ 面积，XY 坐标"));
  // Wide enough for its placeholder, or a dozen wide characters.
  const QFontMetrics fieldMetrics(commandLine_->font());
  // For example, with 14-pixel wide glyphs, a 7-pixel average character and a narrower
  // placeholder, the minimum is 12 × 14 + 4 × 7 = 196 pixels.
  commandLine_->setMinimumWidth(
      std::max(fieldMetrics.horizontalAdvance(commandLine_->placeholderText()),
               fieldMetrics.horizontalAdvance(QString(12, QChar(0x6D4B)))) +
      4 * fieldMetrics.averageCharWidth());
  row->addWidget(prompt_);
  row->addWidget(commandLine_, 1);
  layout->addWidget(commandRow);
  coordinates_ = new QLabel(this);
  Name(coordinates_, "Coordinates", "坐标");
  // Sized for the widest expected readout, so the label keeps its width while the cursor moves
  // across large coordinates.
  coordinates_->setMinimumWidth(coordinates_->fontMetrics().horizontalAdvance(
      QStringLiteral("X=-0000000.000  Y=-0000000.000")));
  statusBar()->addPermanentWidget(coordinates_);
  connect(commandLine_, &QLineEdit::returnPressed, this, &DrawingWindow::RunCommandLine);

  connect(view_, &DrawingViewWidget::pointPicked, this,
          [this](double x, double y) { host_.OnPointPicked(x, y); });
  connect(view_, &DrawingViewWidget::entityPicked, this,
          [this](quint64 id, double x, double y) { host_.OnEntityPicked(id, x, y); });
  // Before the note is added, the prompt is cut at any earlier copy of it, so repeated misses
  // leave exactly one note and not a growing chain.
  connect(view_, &DrawingViewWidget::pickMissed, this, [this](double, double) {
    SetPrompt(PromptText().section(QStringLiteral(" （未选中对象）"), 0, 0) +
              QStringLiteral(" （未选中对象）"));
  });
  connect(view_, &DrawingViewWidget::pickCancelled, this, [this] { host_.CancelPick(); });
  connect(view_, &DrawingViewWidget::cursorMoved, this, &DrawingWindow::ShowCursor);
  connect(view_, &DrawingViewWidget::viewChanged, this, &DrawingWindow::RefreshCoordinates);
  // Esc cancels a pick wherever the focus is in this window.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { host_.CancelPick(); });

  // The title is set here because the host may already hold a document with a path when the window
  // is built.
  resize(1000, 700);
  RefreshTitle();
}

void DrawingWindow::SetPrompt(const QString& text) {
  prompt_->setText(text);
  // The whole prompt stays readable: the field gives way, never the prompt.
  prompt_->setMinimumWidth(prompt_->fontMetrics().horizontalAdvance(text));
}
QString DrawingWindow::PromptText() const { return prompt_->text(); }
QString DrawingWindow::CoordinatesText() const { return coordinates_->text(); }

void DrawingWindow::RefreshTitle() {
  const std::filesystem::path& path = host_.Document().path;
  // Only the file name is shown, not its folder; a document without a path shows the fixed name
  // Drawing.dxf.
  const QString name = path.empty() ? QStringLiteral("Drawing.dxf") : PathToQString(path.filename());
  setWindowTitle(QStringLiteral("【Qelvix】--绘图 - ") + name);
}

// For drawing point x 500.5, y 1200, the X field is 1200 and the Y field is 500.5, each passed
// through FormatDecimals with 3 places.
void DrawingWindow::ShowCursor(double x, double y) {
  // Survey form: X is the northing (drawing y), Y the easting (drawing x).
  coordinates_->setText(QStringLiteral("X=%1  Y=%2")
                            .arg(ToQString(FormatDecimals(y, 3)), ToQString(FormatDecimals(x, 3))));
}

// A pan or zoom can change what the readout should show without the cursor moving, so the point
// comes from the view's ReadoutPoint.
void DrawingWindow::RefreshCoordinates() {
  const DrawingPoint p = view_->ReadoutPoint();
  ShowCursor(p.x, p.y);
}

// The field is cleared before the command runs, so any prompt the host sets finds an empty field;
// an empty entry does nothing more.
void DrawingWindow::RunCommandLine() {
  const std::string text = ToUtf8(commandLine_->text());
  commandLine_->clear();
  if (text.empty()) return;
  // The host returns false when it does not know the command, and the text is then echoed back in
  // the prompt.
  if (!host_.SendCommand(text + " "))
    SetPrompt(QStringLiteral("未知命令：") + ToQString(text));
  // Focus goes back to the view after known and unknown commands alike.
  view_->setFocus();
}

// A path with no parent part, such as a bare file name, falls through to the host's start folder
// and then to the home folder.
std::filesystem::path DrawingWindow::DialogFolder() const {
  const std::filesystem::path& path = host_.Document().path;
  if (!path.empty() && path.has_parent_path()) return path.parent_path();
  const std::filesystem::path start = host_.StartFolder();
  return start.empty() ? QStringToPath(QDir::homePath()) : start;
}

// For a document at data/site.dxf and extension .png, this gives data/site.png; a document without
// a path gets kDefaultDrawingName plus the extension, in DialogFolder().
std::filesystem::path DrawingWindow::SuggestedPath(const char* extension) const {
  const std::filesystem::path& path = host_.Document().path;
  std::filesystem::path name = path.empty() ? std::filesystem::path(kDefaultDrawingName)
                                            : path.filename();
  name.replace_extension(extension);
  return DialogFolder() / name;
}

std::filesystem::path DrawingWindow::ChooseSavePath(const QString& title, const char* extension,
                                                    const QString& filter) {
  // An empty answer from the chooser means cancelled and gives an empty path, which every caller
  // checks for.
  QString file = chooseSaveFile_(title, PathToQString(SuggestedPath(extension)), filter);
  if (file.isEmpty()) return {};
  const QString ext = QString::fromUtf8(extension);
  // The extension is added unless the name already ends with it in any letter case: plan becomes
  // plan.dxf, while plan.DXF is kept as it is.
  if (!file.endsWith(ext, Qt::CaseInsensitive)) file += ext;
  return QStringToPath(file);
}

// A save that fails or is cancelled in its own dialog becomes kCancelled, so New and Open, which
// stop only on kCancelled, keep the drawing.
DrawingWindow::ChangesAnswer DrawingWindow::AskToSaveChanges() {
  if (!host_.Document().Modified()) return ChangesAnswer::kUnmodified;
  switch (dialogs_.AskSaveChanges(kSaveChangesQuestion, kCaptionSave)) {
    case SaveChoice::kSave:
      return SaveDrawing() ? ChangesAnswer::kSaved : ChangesAnswer::kCancelled;
    case SaveChoice::kDiscard:
      return ChangesAnswer::kDiscarded;
    case SaveChoice::kCancel:
      break;
  }
  return ChangesAnswer::kCancelled;
}

void DrawingWindow::NewDrawing() {
  if (AskToSaveChanges() == ChangesAnswer::kCancelled) return;
  host_.NewDocument();
}

void DrawingWindow::OpenDrawing() {
  if (AskToSaveChanges() == ChangesAnswer::kCancelled) return;
  // The open dialog starts in DialogFolder(), and its answer goes through UTF-8 both ways between
  // Qt strings and paths.
  const std::string file = dialogs_.OpenFileName("打开图形", "DXF图形 (*.dxf *.DXF)",
                                                 ToUtf8(PathToQString(DialogFolder())));
  if (file.empty()) return;
  const DrawingFileResult r = host_.Open(QStringToPath(ToQString(file)));
  if (!r.ok) dialogs_.ShowMessage(r.error, kCaptionError);
}

// To the drawing's own file, or to the one the save dialog names.
bool DrawingWindow::SaveDrawing() {
  // The path is copied before SaveAs runs, so the argument stays fixed whatever SaveAs does to the
  // document.
  const std::filesystem::path path = host_.Document().path;
  if (path.empty()) return SaveDrawingAs();
  const DrawingFileResult r = host_.SaveAs(path);
  if (!r.ok) dialogs_.ShowMessage(r.error, kCaptionError);
  return r.ok;
}

// Returns false on cancel as well as on a failed write; AskToSaveChanges treats both as cancelled.
bool DrawingWindow::SaveDrawingAs() {
  const std::filesystem::path file =
      ChooseSavePath(QStringLiteral("图形另存为"), ".dxf", QStringLiteral("DXF图形 (*.dxf)"));
  if (file.empty()) return false;
  const DrawingFileResult r = host_.SaveAs(file);
  if (!r.ok) dialogs_.ShowMessage(r.error, kCaptionError);
  return r.ok;
}

void DrawingWindow::ExportPngDialog() {
  const std::filesystem::path file =
      ChooseSavePath(QStringLiteral("导出PNG图片"), ".png", QStringLiteral("PNG图片 (*.png)"));
  if (file.empty()) return;
  if (!ExportPng(file))
    dialogs_.ShowMessage("无法写入文件：" + ToUtf8(PathToQString(file)), kCaptionError);
}

void DrawingWindow::ExportPdfDialog() {
  const std::filesystem::path file =
      ChooseSavePath(QStringLiteral("导出PDF"), ".pdf", QStringLiteral("PDF文件 (*.pdf)"));
  if (file.empty()) return;
  if (!ExportPdf(file))
    dialogs_.ShowMessage("无法写入文件：" + ToUtf8(PathToQString(file)), kCaptionError);
}

// The image size, the viewport scale and the pixels per millimetre are all doubled together, so
// the image shows the same framing as the window at twice the density; a 500 × 400 view gives a
// 1000 × 800 image.
bool DrawingWindow::ExportPng(const std::filesystem::path& path) {
  // What the window shows, on white paper at twice the screen's resolution.
  const QSize size = view_->size() * 2;
  QImage image(size, QImage::Format_ARGB32);
  DrawingViewport vp = view_->Viewport();
  vp.deviceRect = QRectF(QPointF(0, 0), QSizeF(size));
  // Doubling the scale keeps the same drawing area inside the doubled device rectangle.
  vp.scale *= 2;
  DrawingPaintOptions options = LightPaintOptions();
  options.pixelsPerMillimetre *= 2;
  QPainter painter(&image);
  PaintDrawing(painter, host_.Document(), vp, options);
  // The painter is ended before saving so that all painting has reached the image.
  painter.end();
  return image.save(PathToQString(path), "PNG");
}

// Returns false when the painter cannot begin on the writer, for example when the file cannot be
// created, and otherwise returns the result of ending the painter.
bool DrawingWindow::ExportPdf(const std::filesystem::path& path) {
  // The whole drawing on one A3 landscape sheet.
  QPdfWriter writer(PathToQString(path));
  writer.setPageSize(QPageSize(QPageSize::A3));
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.setResolution(300);
  writer.setTitle(windowTitle());
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  DrawingDocument& doc = host_.Document();
  const DrawingBox box = doc.Extents();
  DrawingView view;
  // An empty extents box leaves the view at DrawingView's defaults. Otherwise, for x from 100 to
  // 300 and y from 50 to 150, the centre is (200, 100), the width 200 and the height 100, and Fit
  // scales that into the page rectangle.
  if (!box.empty) {
    view.centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, 0};
    view.width = box.maxX - box.minX;
    view.height = box.maxY - box.minY;
  }
  const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
  const DrawingViewport vp = DrawingViewport::Fit(view, page);
  DrawingPaintOptions options = LightPaintOptions();
  // Pixels per millimetre follow the writer's resolution: 300 / 25.4 ≈ 11.81.
  options.pixelsPerMillimetre = writer.resolution() / 25.4;
  PaintDrawing(painter, doc, vp, options);
  return painter.end();
}

// The host, not this window, asks about unsaved changes here; a false answer means the close was
// cancelled.
void DrawingWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides the drawing: the document lives on in the host, as
  // saved or, when its changes were discarded, as it was last saved.
  if (!host_.AskToSaveChanges()) {
    event->ignore();
    return;
  }
  // A pick still in progress is cancelled before the base class accepts the close.
  host_.CancelPick();
  QMainWindow::closeEvent(event);
}

}  // namespace qelvix
