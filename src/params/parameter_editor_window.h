// What the grid editors of the parameter files (竖曲线, 路宽横坡, 断链) share:
// the caption and heading, the EditableGrid with its note, a column of
// buttons ("保存" and the grid operations "清空选中", "删除行", "插入一行"),
// the question about unsaved changes at closing, and the project folder the
// editor belongs to.
#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "params/editable_grid_widget.h"
#include "platform/app_context.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qelvix {

// objectName = control name, accessible name = visible label, accessible
// description = control name.
void NameParameterControl(QWidget* control, const QString& name, const QString& label);
// The heading line above a grid (Label1).
QLabel* MakeParameterHeading(const char* text, QWidget* parent);

// Makes the grid wide enough to show all its columns and its scroll bar.
void FitGridColumns(QTableWidget* grid);

struct ParameterEditorLayout {
  const char* name;          // the window's name and objectName ("竖曲线")
  const char* title;         // the caption after "【Qelvix】--"
  const char* heading;       // the heading line above the grid
  const char* note;          // the note beside the grid
  const char* saveQuestion;  // asked at closing with unsaved changes
  GridWindow gridWindow;
  std::vector<GridColumn> columns;  // column 0 ("序号") first
  int widthTwips = 0;               // the window's width, when the controls fit in it
};

class ParameterEditorWindow : public QWidget {
  Q_OBJECT

 public:
  EditableGrid* Grid() const { return grid_; }

  // "保存" (Command1): writes the editor's files from the grid. False when
  // nothing was written (no project, a cell that is not a number, a file
  // that cannot be written; the message has been shown); otherwise the
  // ModifiedFlag is cleared.
  bool Save();

 protected:
  ParameterEditorWindow(AppContext& context, ParameterEditorLayout layout, QWidget* parent);

  // Writes the files of the grid and shows the outcome.
  virtual bool SaveFiles() = 0;

  // Appends a button to the button column.
  QPushButton* AddButton(const char* name, const char* caption, std::function<void()> action);
  // Appends "清空选中" (Command2), "删除行" (Command3) and "插入一行" (Command4).
  void AddGridButtons();
  // Fits the grid's columns and gives the window its width.
  void FitWindow();
  // Opens a file or folder of the project with the desktop's program for it.
  void OpenOnDesktop(const std::filesystem::path& fileOrFolder);

  // The project's parameter folder when the window opened; empty without a
  // project. The editor keeps to it even when another project is selected.
  const std::filesystem::path& Folder() const { return folder_; }

  void closeEvent(QCloseEvent* event) override;

  AppContext& context_;

 private:
  ParameterEditorLayout layout_;
  std::filesystem::path folder_;
  EditableGrid* grid_ = nullptr;
  QVBoxLayout* buttons_ = nullptr;
};

}  // namespace qelvix
