// The window 原地面线: loads a centre-stake file and a ground-point file,
// draws the surveyed cross-section ground lines into the drawing (stacked,
// or overlaid on a design drawing), converts them to the ground-line files
// of 纬地 and 道测, and opens the window 分列.
#pragma once

#include <QWidget>

#include "drawing/ground_lines.h"
#include "platform/app_context.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace qelvix {

inline constexpr const char* kGroundLineWindowName = "原地面线";
inline constexpr const char* kGroundLineWindowTitle = "绘制横断面原地面线CAD图";
// The main window's button that opens it.
inline constexpr const char* kGroundLineButtonName = "原地面线1";

class GroundLineWindow : public QWidget {
  Q_OBJECT

 public:
  explicit GroundLineWindow(AppContext& context, QWidget* parent = nullptr);

  void LoadStakes();        // 打开中桩
  void LoadPoints();        // 打开横断
  void Draw();              // 绘图
  void ConvertToHintCad();  // 纬地
  void ConvertToDaoce();    // 道测
  void OpenColumnSplit();   // 分列1

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The chosen file's text, or false after the message (wrong kind, cancelled).
  bool ChooseFile(const char* formatText, const char* title, std::string& text);
  GroundLineJob Job();
  void ShowProgress(const GroundLineProgress& progress);
  void ShowDone(const GroundLineRun& run, const char* kindText);

  AppContext& context_;
  GroundLineStakeFile stakes_;
  GroundLinePointFile points_;
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QCheckBox* check0_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QProgressBar* progressBar1_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
};

}  // namespace qelvix
