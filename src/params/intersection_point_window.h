// The window 交点数据: the project's intersection points in an editable grid
// with the start chainage, saved in "交点数据.txt"; "生成直曲表" opens the
// alignment table computed from them.
#pragma once

#include "params/intersection_point_data.h"
#include "params/parameter_editor_window.h"

class QCheckBox;
class QLineEdit;

namespace qelvix {

inline constexpr const char* kIntersectionPointWindowName = "交点数据";

class IntersectionPointWindow : public ParameterEditorWindow {
  Q_OBJECT

 public:
  explicit IntersectionPointWindow(AppContext& context, QWidget* parent = nullptr);

  // 生成直曲表: opens 直曲表 (AppContext::openWindow) on the grid as it is
  // now, unsaved edits included.
  void OpenAlignmentTable();

  // The grid's rows and the start chainage (`Text2`), unsaved edits included.
  IntersectionPointData Data() const;
  // The grid's ModifiedFlag; typing the start chainage sets it too.
  bool ModifiedFlag() const { return Grid()->ModifiedFlag(); }

 protected:
  bool SaveFiles() override;

 private:
  void ShowNotes(bool shown);
  std::filesystem::path FilePath() const { return Folder() / kIntersectionPointFileName; }

  QLineEdit* startChainage_ = nullptr;  // Text2
  QCheckBox* notesCheck_ = nullptr;     // Check1
  QWidget* notes_ = nullptr;
};

}  // namespace qelvix
