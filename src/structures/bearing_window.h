// The window 支座桩基: the bearing pads and the pile groups of every pier of
// a bridge on the current project's centre line, drawn into the project's
// plan drawing. It keeps the project's list of pad and pile layouts.
#pragma once

#include <QWidget>
#include <map>
#include <string>

#include "platform/app_context.h"
#include "structures/bearing_pads.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qelvix {

class BearingWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BearingWindow(AppContext& context, QWidget* parent = nullptr);

  // 平面展图: the pads and piles of every pier into the plan drawing.
  void DrawIntoPlan();

 private:
  void Record();      // 记录数据
  void OpenList();    // 查看数据
  void AskToClose();  // 退出
  void LoadList(bool selectLast);
  void ApplyRecord(int index);
  void ApplyLocks();
  void ShowFirstPier();
  void ShowProgress(const BearingRun& run);
  BearingFields Fields() const;
  QLineEdit* Field(const char* name) const;

  AppContext& context_;
  std::map<std::string, QLineEdit*> fields_;  // every text field by control name
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QCheckBox* check3_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label19_ = nullptr;
  QLabel* dz_ = nullptr;
};

}  // namespace qelvix
