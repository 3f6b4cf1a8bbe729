// The window 桥梁: the cap beams, columns and pile caps of the piers of a
// bridge on the current project's centre line. The user steps through the
// piers one at a time, or runs all piers at once to write the table of all
// piers and draw every pier into the project's plan drawing. The window
// keeps the project's bridge list and opens the window 支座桩基.
#pragma once

#include <QWidget>
#include <array>
#include <map>

#include "platform/app_context.h"
#include "structures/bridge_piers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qelvix {

class BridgeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BridgeWindow(AppContext& context, QWidget* parent = nullptr);

  // 上一桩号 / 下一桩号: one pier on or back, its points shown. False when
  // the input was refused (its message shown).
  bool Step(PierStep step);
  // 平面展图\保存数据: the table of all piers and the drawing of every pier.
  void DrawAllPiers();

 private:
  void Record();        // 记录
  void OpenList();      // 数据
  void OpenResults();   // 查看
  void AskToClose();    // 退出
  void OpenBearings();  // 支座垫石→ 群桩基础→
  void ShowRange();
  void LoadList(bool selectLast);
  void ApplyRecord(int index);
  void ApplyLocks();
  void ShowFirstPier();
  void ShowPier(const PierResult& pier);
  BridgeFields Fields() const;
  QLineEdit* Field(const char* name) const;

  AppContext& context_;
  std::map<std::string, QLineEdit*> fields_;  // every text field by control name
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label19_ = nullptr;
};

}  // namespace qelvix
