// The drawing window: the program's counterpart of the CAD program's main
// window. It shows the active document of its QtDrawingHost, has a status
// line for prompts and the cursor's survey coordinates (X north, Y east), a
// command line for the native commands (MJ, XY), and the menus: file (new,
// open DXF, save as DXF, export PNG and PDF), view (zoom to extents) and
// commands.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <filesystem>

namespace qelvix {

class Dialogs;
class DrawingViewWidget;
class QtDrawingHost;

class DrawingWindow : public QMainWindow {
  Q_OBJECT

 public:
  DrawingWindow(QtDrawingHost& host, Dialogs& dialogs, QWidget* parent = nullptr);

  DrawingViewWidget* View() const { return view_; }
  void SetPrompt(const QString& text);
  QString PromptText() const;
  void RefreshTitle();

  // The file actions without their file dialogs (used by the menus and tests).
  bool ExportPng(const std::filesystem::path& path);
  bool ExportPdf(const std::filesystem::path& path);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void NewDrawing();
  void OpenDrawing();
  void SaveDrawingAs();
  void ExportPngDialog();
  void ExportPdfDialog();
  void RunCommandLine();
  void ShowCursor(double x, double y);
  QString DialogFolder() const;

  QtDrawingHost& host_;
  Dialogs& dialogs_;
  DrawingViewWidget* view_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLabel* coordinates_ = nullptr;
  QLineEdit* commandLine_ = nullptr;
};

}  // namespace qelvix
