// The window 分列: loads the lines of a comma-separated file and lays them
// out page by page into a new workbook sheet ("转换").
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/app_context.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qelvix {

// The name the window is registered and opened under (from 原地面线).
inline constexpr const char* kColumnSplitWindowName = "分列";
inline constexpr const char* kColumnSplitWindowTitle = "Excel排版分列数据";

class ColumnSplitWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ColumnSplitWindow(AppContext& context, QWidget* parent = nullptr);

  void LoadLines();  // 打开中桩
  void Convert();    // 转换

 private:
  AppContext& context_;
  std::vector<std::vector<std::string>> records_;  // the first ten fields of every line
  QComboBox* combo1_ = nullptr;
  QLabel* label1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
};

}  // namespace qelvix
