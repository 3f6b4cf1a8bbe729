// The window 五金: weight per metre of round bars, tubes and I-beams, and
// the total weight of a delivery.
#pragma once

#include <QWidget>

#include "platform/app_context.h"

class QComboBox;
class QLineEdit;

namespace qelvix {

class SteelWeightWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SteelWeightWindow(AppContext& context, QWidget* parent = nullptr);

  // A click on the I-beam list entry at index.
  void ChooseSection(int index);

 private:
  void UpdateBar();
  void UpdateTube();
  void UpdateTotal();

  QLineEdit* a_[7] = {};  // A1 … A6
  QLineEdit* b_[6] = {};  // B1 … B5
  QComboBox* combo1_ = nullptr;
};

}  // namespace qelvix
