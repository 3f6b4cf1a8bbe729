// The drawing host of the desktop program: the active drawing document shown
// in the drawing window. Picks are modal: GetPoint and GetEntity wait in a
// local event loop while the pick's state machine (waiting → picked or
// cancelled) is advanced by the window's clicks and Esc.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "cad/drawing_host.h"

class QEventLoop;

namespace qelvix {

class Dialogs;
class DrawingWindow;

class QtDrawingHost : public DrawingHost {
 public:
  explicit QtDrawingHost(Dialogs& dialogs);
  ~QtDrawingHost() override;
  QtDrawingHost(const QtDrawingHost&) = delete;
  QtDrawingHost& operator=(const QtDrawingHost&) = delete;

  DrawingDocument& Document() override;
  void Show(bool maximize) override;
  void BringToFront() override;
  void ZoomExtents() override;
  void ZoomCenter(const DrawingPoint& centre, double viewHeight) override;
  void Update() override;
  void Prompt(const std::string& text) override;
  std::optional<DrawingPoint> GetPoint(const std::string& prompt) override;
  std::optional<EntityPick> GetEntity(const std::string& prompt) override;
  bool SendCommand(const std::string& text) override;
  void NewDocument() override;
  DrawingFileResult Open(const std::filesystem::path& path) override;
  DrawingFileResult SaveAs(const std::filesystem::path& path) override;
  // Asks through the drawing window; Discard puts the document back as it
  // was saved (read again from its file, or empty when it has none).
  bool AskToSaveChanges() override;

  // The drawing window (created on first use).
  DrawingWindow* Window();

  // Where the file dialogs of a drawing without a file start: the owner
  // passes the current project's result folder (计算结果), or the workspace
  // folder when no project is selected. Asked each time a dialog opens.
  using FolderSource = std::function<std::filesystem::path()>;
  void SetStartFolder(FolderSource folder) { startFolder_ = std::move(folder); }
  std::filesystem::path StartFolder() const {
    return startFolder_ ? startFolder_() : std::filesystem::path();
  }

  // The pick state machine, advanced by the window.
  enum class PickState { kIdle, kWaiting, kPicked, kCancelled };
  PickState State() const { return pick_.state; }
  void OnPointPicked(double x, double y);
  void OnEntityPicked(quint64 entityId, double x, double y);
  void CancelPick();
  bool CommandRunning() const { return commandRunning_; }

 private:
  enum class PickKind { kPoint, kEntity };
  struct Pick {
    PickState state = PickState::kIdle;
    PickKind kind = PickKind::kPoint;
    DrawingPoint point;
    quint64 entityId = 0;
    QEventLoop* loop = nullptr;
  };
  // Runs one pick; true when something was picked.
  bool RunPick(PickKind kind, const std::string& prompt);
  void Finish(PickState state);
  void DocumentReplaced();
  void RevertDocument();

  Dialogs& dialogs_;
  std::unique_ptr<DrawingDocument> document_;
  std::unique_ptr<DrawingWindow> window_;
  Pick pick_;
  bool commandRunning_ = false;
  FolderSource startFolder_;
};

}  // namespace qelvix
