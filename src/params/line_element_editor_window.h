// The window 平曲线 (caption "【Qelvix】--平曲线参数编辑"): the line-element
// editor. It edits "平曲线参数.txt" of the project that was
// current when it opened, in an EditableGrid `Grid1`, and offers the
// derivations of params/line_element_editing.h through its buttons, the
// double-click under "自动计算线元" and the right-click item "起点FWJ". It
// hands an element to the clothoid tool 揪心 and opens the spiral tool 曲参
// through AppContext::openWindow, and imports a polyline picked in the
// drawing host.
#pragma once

#include <QWidget>
#include <filesystem>

#include "platform/app_context.h"

class QCheckBox;
class QCloseEvent;
class QLineEdit;

namespace qelvix {

class EditableGrid;

class LineElementEditorWindow : public QWidget {
  Q_OBJECT

 public:
  explicit LineElementEditorWindow(AppContext& context, QWidget* parent = nullptr);

  EditableGrid& Grid() const { return *grid_; }
  // The file being edited; empty when no project was selected at opening.
  const std::filesystem::path& File() const { return file_; }

  // The actions of the buttons and of the right-click item.
  bool Save();                        // Command1 "保存": false when nothing was written
  void Compute();                     // Command2 "计算"
  void ComputeEndChainage();          // Command6 "计算终点桩号"
  void ComputeSmallRadius();          // Command7 "计算小半径"
  void ComputeLargeRadius();          // Command8 "计算大半径"
  void HandToClothoidTool();          // Command9 "计算起点角"
  void OpenSpiralTool();              // Command10 "A"
  void ShowData();                    // Command5 "查看数据"
  void ImportPolyline();              // Command12 "提取PL平曲线"
  void StartAzimuthsFromChords();     // 起角 "起点FWJ"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Load();
  void ShowNotes(bool shown);

  AppContext& context_;
  std::filesystem::path file_;
  EditableGrid* grid_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QCheckBox* check3_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QWidget* notes_ = nullptr;
};

}  // namespace qelvix
