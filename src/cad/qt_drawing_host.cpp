/*
 * Connects drawing commands to a Qt window. It owns one DrawingDocument for its whole life and
 * creates the DrawingWindow only when first needed, pointing that window's view at the document.
 * Commands ask for points or entities through a nested QEventLoop, which blocks the caller until
 * the view reports a pick or the pick is cancelled. New, open and revert replace the document's
 * contents in place after cancelling any waiting pick, then re-point the view, refresh the title
 * and zoom to extents. Saving goes through WriteDxf and clears the modified flag only when the
 * write succeeds.
 */
#include "cad/qt_drawing_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/dialogs.h"
#include "cad/drawing_commands.h"
#include "cad/drawing_view_widget.h"
#include "cad/drawing_window.h"
#include "cad/dxf_file.h"
#include "platform/qt_strings.h"

namespace qelvix {

QtDrawingHost::QtDrawingHost(Dialogs& dialogs)
    : dialogs_(dialogs), document_(std::make_unique<DrawingDocument>()) {}

// Cancelling first marks any waiting pick as cancelled and asks its loop to quit before the window
// it depends on is destroyed.
QtDrawingHost::~QtDrawingHost() {
  CancelPick();
  window_.reset();
}

DrawingWindow* QtDrawingHost::Window() {
  if (!window_) {
    window_ = std::make_unique<DrawingWindow>(*this, dialogs_);
    window_->View()->SetDocument(document_.get());
  }
  return window_.get();
}

DrawingDocument& QtDrawingHost::Document() {
  // Whoever takes the document is about to change it: redraw when the
  // event loop runs next (Refresh() only schedules a paint).
  if (window_) window_->View()->Refresh();
  return *document_;
}

void QtDrawingHost::Show(bool maximize) {
  DrawingWindow* w = Window();
  if (maximize)
    w->showMaximized();
  else if (w->isHidden() || w->isMinimized())
    w->showNormal();
  w->raise();
}

void QtDrawingHost::BringToFront() {
  DrawingWindow* w = Window();
  if (w->isHidden() || w->isMinimized()) w->show();
  w->raise();
  w->activateWindow();
}

void QtDrawingHost::ZoomExtents() {
  document_->ZoomExtents();
  Window()->View()->ShowView(document_->view);
}

void QtDrawingHost::ZoomCenter(const DrawingPoint& centre, double viewHeight) {
  document_->ZoomCenter(centre, viewHeight);
  Window()->View()->ShowView(document_->view);
}

void QtDrawingHost::Update() {
  if (window_) window_->View()->Refresh();
}

void QtDrawingHost::Prompt(const std::string& text) { Window()->SetPrompt(ToQString(text)); }

bool QtDrawingHost::RunPick(PickKind kind, const std::string& prompt) {
  // One pick at a time: a second request while one waits fails at once.
  if (pick_.state == PickState::kWaiting) return false;
  BringToFront();
  Prompt(prompt);
  // Resetting clears the point and entity id left over from the previous pick.
  pick_ = Pick{};
  pick_.state = PickState::kWaiting;
  pick_.kind = kind;
  DrawingViewWidget* view = Window()->View();
  view->SetPickMode(kind == PickKind::kPoint ? DrawingViewWidget::PickMode::kPoint
                                             : DrawingViewWidget::PickMode::kEntity);
  QEventLoop loop;
  pick_.loop = &loop;
  // This blocks here while still handling events until Finish quits the loop; the window may be
  // gone by then, hence the window_ check below.
  loop.exec();
  pick_.loop = nullptr;
  if (window_) {
    window_->View()->SetPickMode(DrawingViewWidget::PickMode::kNone);
    window_->SetPrompt(QString());
  }
  const bool picked = pick_.state == PickState::kPicked;
  // If the loop ended without Finish, the state would stay waiting and every later RunPick would
  // be refused, so it is marked cancelled.
  if (pick_.state == PickState::kWaiting) pick_.state = PickState::kCancelled;  // loop ended otherwise
  return picked;
}

void QtDrawingHost::Finish(PickState state) {
  // Only the first outcome counts: a pick or cancel arriving after the state left waiting is
  // ignored, and CancelPick does nothing when no pick waits.
  if (pick_.state != PickState::kWaiting) return;
  pick_.state = state;
  if (pick_.loop) pick_.loop->quit();
}

void QtDrawingHost::OnPointPicked(double x, double y) {
  if (pick_.state != PickState::kWaiting || pick_.kind != PickKind::kPoint) return;
  pick_.point = {x, y, 0};
  Finish(PickState::kPicked);
}

void QtDrawingHost::OnEntityPicked(quint64 entityId, double x, double y) {
  if (pick_.state != PickState::kWaiting || pick_.kind != PickKind::kEntity) return;
  pick_.point = {x, y, 0};
  pick_.entityId = entityId;
  Finish(PickState::kPicked);
}

void QtDrawingHost::CancelPick() { Finish(PickState::kCancelled); }

std::optional<DrawingPoint> QtDrawingHost::GetPoint(const std::string& prompt) {
  if (!RunPick(PickKind::kPoint, prompt)) return std::nullopt;
  return pick_.point;
}

std::optional<EntityPick> QtDrawingHost::GetEntity(const std::string& prompt) {
  if (!RunPick(PickKind::kEntity, prompt)) return std::nullopt;
  // A pick whose id no longer matches an entity in the document yields nullopt instead of a
  // dangling pointer.
  Entity* entity = document_->FindEntity(pick_.entityId);
  if (!entity) return std::nullopt;
  return EntityPick{entity, pick_.point};
}

bool QtDrawingHost::SendCommand(const std::string& text) {
  const std::string name = DrawingCommandName(text);
  if (name.empty()) return false;
  // As typed at the command line: the command starts once the caller's
  // own action has returned to the event loop.
  QTimer::singleShot(0, Window(), [this, name] {
    // The command is dropped, not queued, when another command is running or a pick is waiting,
    // even though SendCommand already returned true.
    if (commandRunning_ || pick_.state == PickState::kWaiting) return;
    commandRunning_ = true;
    BringToFront();
    RunDrawingCommand(*this, name);
    commandRunning_ = false;
  });
  return true;
}

void QtDrawingHost::DocumentReplaced() {
  if (!window_) return;
  window_->View()->SetDocument(document_.get());
  window_->RefreshTitle();
  ZoomExtents();
}

void QtDrawingHost::NewDocument() {
  CancelPick();
  // Replaced in place, so that whoever holds the document (CadDocument) sees the new one.
  *document_ = DrawingDocument();
  DocumentReplaced();
}

DrawingFileResult QtDrawingHost::Open(const std::filesystem::path& path) {
  // The file is read before anything is cancelled or replaced, so a failed open leaves the current
  // document and any waiting pick untouched.
  DxfReadResult read = ReadDxf(path);
  if (!read.ok) return {false, read.error};
  CancelPick();
  *document_ = std::move(read.document);
  DocumentReplaced();
  return {true, {}};
}

DrawingFileResult QtDrawingHost::SaveAs(const std::filesystem::path& path) {
  const DxfWriteResult written = WriteDxf(*document_, path);
  if (!written.ok) return {false, written.error};
  // The path and modified flag change only after a successful write, so a failed save keeps the
  // old path and unsaved state.
  document_->path = path;
  document_->SetModified(false);
  if (window_) window_->RefreshTitle();
  return {true, {}};
}

bool QtDrawingHost::AskToSaveChanges() {
  if (!document_->Modified()) return true;
  switch (Window()->AskToSaveChanges()) {
    case DrawingWindow::ChangesAnswer::kCancelled:
      return false;
    case DrawingWindow::ChangesAnswer::kDiscarded:
      // Discarding reloads the file from disk, or empties a never-saved document, so the in-memory
      // edits are really dropped.
      RevertDocument();
      return true;
    case DrawingWindow::ChangesAnswer::kUnmodified:
    case DrawingWindow::ChangesAnswer::kSaved:
      return true;
  }
  // This is reached only for a value outside the listed answers, which is treated like cancel.
  return false;
}

void QtDrawingHost::RevertDocument() {
  CancelPick();
  DxfReadResult read;
  // A document without a path, or one whose file no longer reads, reverts to a fresh empty
  // document.
  if (!document_->path.empty()) read = ReadDxf(document_->path);
  *document_ = read.ok ? std::move(read.document) : DrawingDocument();
  DocumentReplaced();
}

}  // namespace qelvix
