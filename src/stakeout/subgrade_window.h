// The window 路基 (路基路面计算): centre and side stakes of the subgrade in
// batch, the template change points in batch, the pavement cross-section
// drawing, and a schematic section that can be stepped along the road.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "platform/app_context.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qelvix {

class ProjectEngine;
struct SubgradeProgress;
struct SubgradeRange;

class SubgradeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SubgradeWindow(AppContext& context, QWidget* parent = nullptr);

  void ComputeStakes();        // 批量计算中边桩
  void ComputeChangePoints();  // 断面变化点计算
  void DrawPavement();         // 路面横断面CAD图
  void NextSection();          // 下一桩号(&Z)
  void PreviousSection();      // 上一桩号
  void ShowResults();          // 查看
  void Quit();                 // 退出(&Q)

 private:
  ProjectEngine MakeEngine();
  std::optional<SubgradeRange> ReadRange();
  void RunTableBatch(bool changePoints);
  void ShowSection(double chainage);
  void StepSection(int direction);
  void StartProgress();
  void ShowProgress(const SubgradeProgress& progress);

  AppContext& context_;
  double stretchStart_ = 0;
  double stretchEnd_ = 0;

  QLineEdit* pq_ = nullptr;
  QLineEdit* pz_ = nullptr;
  QLineEdit* pjj_ = nullptr;
  QLineEdit* ph_ = nullptr;
  QLineEdit* pd_ = nullptr;
  QLineEdit* pdj_ = nullptr;
  std::array<QLineEdit*, 9> offsets_{};  // LZ4 … LY4
  QCheckBox* check1_ = nullptr;

  QLabel* pk_ = nullptr;
  std::array<QLabel*, 8> bl_{};
  std::array<QLabel*, 2> bi_{};
  std::array<QLabel*, 7> bz_{};
  QLabel* label1_ = nullptr;
  QLabel* label20_ = nullptr;
  QLabel* label21_ = nullptr;
  QLabel* label22_ = nullptr;
  QProgressBar* progress_ = nullptr;
  qint64 lastRefreshMs_ = 0;
};

}  // namespace qelvix
