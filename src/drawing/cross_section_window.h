// The cross-section window 横断面图: the centre stakes (Grid1) and ground
// points (Grid2) of the project, their import and saving, the batch drawing
// of the cross-section sheets, the extraction of the two grids from a drawing
// by picking, and the drawing window's area and coordinate commands.
// Opened from the main window's "横断面图" and the hub's "地面线".
#pragma once

#include <QWidget>
#include <string>

#include "platform/app_context.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace qelvix {

class ActiveGridPair;
class EditableGrid;

// The window's name (objectName, the name it is registered under).
inline constexpr const char* kCrossSectionWindowName = "横断面图";

class CrossSectionWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CrossSectionWindow(AppContext& context, QWidget* parent = nullptr);

  EditableGrid* Grid1() const { return grid1_; }
  EditableGrid* Grid2() const { return grid2_; }
  // The grid the grid operations act on (ActiveGrid).
  EditableGrid& ActiveGrid() const;

  // The public grid procedures (粘贴1, 复制1, 清空1, 删行1, 插行1) on the ActiveGrid.
  void Paste();
  void Copy();
  void ClearSelection();
  void DeleteRows();
  void InsertRow();

  // ModifiedFlag: any edit of either grid since the window opened or saved.
  bool Modified() const;

  // The buttons' actions.
  void ImportCentreStakes();  // 打开中桩
  void ImportGroundPoints();  // 打开横断
  void SaveCentreStakes();    // 保存中桩
  void SaveGroundPoints();    // 保存横断点
  void OpenDataFolder();      // 数据文件
  void DrawSheets();          // 绘图
  void ExtractFromDrawing();  // Command1
  void MarkAreas();           // Command2: MJ
  void MarkCoordinates();     // Command3: XY

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowRanges();
  void SetModified(bool modified);

  AppContext& context_;
  std::string project_;  // the project when the window opened; "" without one
  EditableGrid* grid1_ = nullptr;
  EditableGrid* grid2_ = nullptr;
  ActiveGridPair* grids_ = nullptr;
  QLabel* rangeLabel_ = nullptr;  // Label111
  QLineEdit* text3_ = nullptr;
  QLineEdit* ph_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QCheckBox* check0_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  QProgressBar* progressBar1_ = nullptr;
  bool modified_ = false;
};

}  // namespace qelvix
