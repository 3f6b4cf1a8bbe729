// The window 直曲表 (直线、曲线及转角一览表): the alignment table computed
// from the intersection points — those of the open 交点数据 window, unsaved
// edits included, else those of the project's "交点数据.txt" — which can be
// copied for a spreadsheet and saved as "平曲线参数.txt" of the project that
// was selected when the window opened.
#pragma once

#include <QWidget>
#include <filesystem>

#include "params/intersection_point_data.h"
#include "params/intersection_point_table.h"
#include "platform/app_context.h"

namespace qelvix {

class EditableGrid;

inline constexpr const char* kAlignmentTableWindowName = "直曲表";

class AlignmentTableWindow : public QWidget {
  Q_OBJECT

 public:
  explicit AlignmentTableWindow(AppContext& context, QWidget* parent = nullptr);

  // Computes the table of the data and shows it.
  void ShowTable(const IntersectionPointData& data);
  void CopyTable();         // 复制直曲表数据
  bool SaveLineElements();  // 保存为【平曲线参数】: true when the file was written

  EditableGrid* Grid() const { return grid_; }
  const AlignmentTable& Table() const { return table_; }

 private:
  IntersectionPointData CurrentData() const;

  AppContext& context_;
  std::filesystem::path folder_;  // the project's parameter folder when the window opened
  EditableGrid* grid_ = nullptr;
  IntersectionPointData data_;
  AlignmentTable table_;
};

}  // namespace qelvix
