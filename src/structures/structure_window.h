// The window 结构物: culverts and wing walls of the current project. The
// structure is placed by its chainage on the centre line; the window keeps
// the project's structure list, computes the six body points and the six
// wing-wall ends, saves them as a table and draws them into the plan drawing.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "platform/app_context.h"
#include "structures/structure_coordinates.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qelvix {

class StructureWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StructureWindow(AppContext& context, QWidget* parent = nullptr);

  // 结构坐标计算: reads the inputs, evaluates the centre line and fills every
  // output field. True when the points were computed.
  bool ComputeStructureCoordinates();
  // The last computation's numbers (the drawing reuses them); nullopt before
  // the first successful computation.
  const std::optional<StructureResult>& LastResult() const { return result_; }

 private:
  void Compute();         // 计算
  void DrawIntoPlan();    // 平面展图
  void Record();          // 记录
  void Save();            // 保存
  void OpenList();        // 数据
  void OpenResults();     // 查看
  void AskToClose();      // 退出
  void ShowRange();
  void LoadList(bool selectLast);
  void ApplyRecord(int index);
  void SetMode(SkewMode mode);
  void ApplyModeRule();
  void UpdateSlopeLength();
  void UpdateOffsetFilters();
  void ShowResult(const StructureResult& result);
  SkewMode Mode() const;
  StructureFields Fields() const;

  AppContext& context_;
  QLineEdit* pk_ = nullptr;
  std::array<QLineEdit*, 7> pj_{};  // PJ0..PJ6
  QLineEdit* a1_ = nullptr;
  QLineEdit* b1_ = nullptr;
  QLineEdit* c1_ = nullptr;
  QLineEdit* d1_ = nullptr;
  QLineEdit* e1_ = nullptr;
  QRadioButton* xz_ = nullptr;
  QRadioButton* zz_ = nullptr;
  QRadioButton* xx_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label19_ = nullptr;
  QLineEdit* x0_ = nullptr;
  QLineEdit* y0_ = nullptr;
  QLineEdit* z0_ = nullptr;
  QLineEdit* tx_ = nullptr;
  std::array<QLineEdit*, 6> bodyX_{}, bodyY_{}, wingX_{}, wingY_{};  // X1.., Y1.., BX1.., BY1..
  std::array<QWidget*, 4> axisRow_{};  // the axis points: wing 2, 左中, 右中, wing 5
  std::array<QLineEdit*, 5> text_{};   // Text1..Text4 by number
  std::array<QObject*, 2> offsetFilters_{};  // key filters of A1, B1
  std::optional<StructureResult> result_;
};

}  // namespace qelvix
