// The main window: project selector with 新建/删除, the three process-wide
// settings, the ranges of the selected project, the clock, the folder menus
// and one button per registered tool window.
#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <map>

#include "platform/app_context.h"
#include "platform/window_factory.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qelvix {

inline constexpr const char* kNeedProjectMessage = "请选择或新建一个项目！";

// A tool button: control name and caption.
struct ToolButtonEntry {
  const char* name;
  const char* caption;
};

// Windows that work on the selected project.
inline constexpr ToolButtonEntry kProjectToolButtons[] = {
    {"线路参数", "线路参数"}, {"正算坐标", "坐标正算"}, {"反算桩号", "坐标反算"},
    {"路基路面", "路面计算"}, {"横断面图1", "横断面图"}, {"平面成图", "平面成图"},
    {"结构计算", "结构计算"}, {"桥梁计算", "桥梁计算"},
};

// The small tools of the frame "小工具"; they open without a project.
inline constexpr ToolButtonEntry kSmallToolButtons[] = {
    {"竖曲线1", "单条竖曲线"}, {"曲线参数1", "缓和曲线A"}, {"揪心曲线1", "揪心曲线"},
    {"计算线元1", "单条线元"}, {"交点转线元1", "单交点线元"}, {"坐标正反1", "坐标正反"},
    {"圆角弧弦高1", "圆角弧弦高"}, {"圆弧坐标1", "圆弧坐标"}, {"原地面线1", "画原地面线"},
    {"平交口1", "平交路叉口"}, {"计算结构1", "单结构物"}, {"五金建材1", "五金建材"},
};

// The clock text: "yyyy-MM-dd HH:mm:ss", two blanks, the Chinese weekday
// name (星期一 … 星期日), whatever the system's locale.
QString ClockText(const QDateTime& time);

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the load step: workspace start-up, the first project selected (with
  // its ranges), the settings at their defaults ("K", "11", CADmax ticked).
  // Buttons are made for the windows registered in factory.
  MainWindow(AppContext& context, const WindowFactory& factory, QWidget* parent = nullptr);
  ~MainWindow() override;

  // What a tool button does: a project-bound window without a project shows
  // "请选择或新建一个项目！" and opens nothing; otherwise the window is created
  // on first use, shown and brought forward. Returns the window or nullptr.
  QWidget* OpenToolWindow(const QString& buttonName);
  // The open instance of a tool window, or nullptr.
  QWidget* ToolWindow(const QString& buttonName) const;

  // Selection of the entry at index of the project selector, as a click on it.
  void SelectProjectAt(int index);
  // Writes the ranges of the current project into PK and SK.
  void ShowRanges();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildUi();
  void BuildMenus();
  QPushButton* AddToolButton(const ToolButtonEntry& entry);
  void ReloadProjects();
  void RunSelection();
  void NewProject();
  void DeleteProject();
  void OpenWorkspaceFolder();
  void OpenProjectFolder();
  void ShowAbout();
  void OnPrefixChanged(const QString& text);
  void OnModesChanged(const QString& text);
  void UpdateClock();

  AppContext& context_;
  const WindowFactory& factory_;
  std::map<QString, QPointer<QWidget>> toolWindows_;

  QComboBox* combo1_ = nullptr;
  QPushButton* newButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLabel* label3_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QLabel* pk_ = nullptr;
  QLabel* sk_ = nullptr;
  QLabel* label4_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  QTimer* clock_ = nullptr;
};

}  // namespace qelvix
