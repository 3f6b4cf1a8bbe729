// The drawing window: the program's counterpart of the CAD program's main
// window. It shows the active document of its QtDrawingHost; below the
// drawing a command line (the current prompt, then the field for the native
// commands MJ and XY); a status line with the survey coordinates (X north,
// Y east) of the point under the cursor, or of the view's centre after a
// zoom; and the menus: file (new, open DXF, save as DXF, export PNG and PDF),
// view (zoom to extents) and commands.
//
// A modified drawing is not dropped unasked: New, Open and closing the
// window first ask "是否保存对当前图形的修改？" (Save / Discard / Cancel).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <filesystem>
#include <functional>

namespace qelvix {

class Dialogs;
class DrawingViewWidget;
class QtDrawingHost;

// The question before a modified drawing is closed or replaced.
inline constexpr const char* kSaveChangesQuestion = "是否保存对当前图形的修改？";
// The name a file dialog suggests for a drawing that has no file yet.
inline constexpr const char* kDefaultDrawingName = "图形";

class DrawingWindow : public QMainWindow {
  Q_OBJECT

 public:
  DrawingWindow(QtDrawingHost& host, Dialogs& dialogs, QWidget* parent = nullptr);

  DrawingViewWidget* View() const { return view_; }
  void SetPrompt(const QString& text);
  QString PromptText() const;
  QString CoordinatesText() const;
  void RefreshTitle();

  // The file actions without their file dialogs (used by the menus and tests).
  bool ExportPng(const std::filesystem::path& path);
  bool ExportPdf(const std::filesystem::path& path);

  // Asks about a modified drawing; Save saves it (to its file, or to the
  // one the save dialog names). Nothing is asked for an unmodified drawing.
  enum class ChangesAnswer { kUnmodified, kSaved, kDiscarded, kCancelled };
  ChangesAnswer AskToSaveChanges();

  // The save dialog: title, suggested path (start folder and file name) and
  // filter in, the chosen path out ("" when cancelled). QFileDialog unless
  // replaced (tests replace it).
  using SaveFileChooser = std::function<QString(
      const QString& title, const QString& suggestedPath, const QString& filter)>;
  void SetSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

  // Where the file dialogs start: the drawing's own folder when it has a
  // file, else the host's start folder (the project's result folder), else
  // the home folder.
  std::filesystem::path DialogFolder() const;
  // The suggested path of a file of this kind (".dxf", ".png", ".pdf"): the
  // drawing's name, or kDefaultDrawingName, in DialogFolder().
  std::filesystem::path SuggestedPath(const char* extension) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void NewDrawing();
  void OpenDrawing();
  bool SaveDrawing();
  bool SaveDrawingAs();
  void ExportPngDialog();
  void ExportPdfDialog();
  // The save dialog for a file of this kind; "" when cancelled.
  std::filesystem::path ChooseSavePath(const QString& title, const char* extension,
                                       const QString& filter);
  void RunCommandLine();
  void ShowCursor(double x, double y);
  void RefreshCoordinates();

  QtDrawingHost& host_;
  Dialogs& dialogs_;
  DrawingViewWidget* view_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLabel* coordinates_ = nullptr;
  QLineEdit* commandLine_ = nullptr;
  SaveFileChooser chooseSaveFile_;
};

}  // namespace qelvix
