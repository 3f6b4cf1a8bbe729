// The window 弧弦高: circular segment relations between radius, central
// angle, chord, rise and arc length, and the cutting data of an arch frame.
#pragma once

#include <QWidget>

#include "platform/app_context.h"
#include "tools/arc_chord_rise.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qelvix {

class ArcChordRiseWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ArcChordRiseWindow(AppContext& context, QWidget* parent = nullptr);

  void UpdateSegment();     // upper panel, for the selected option
  void UpdateArchFrame();   // lower panel, for the selected option

 private:
  SegmentOption SelectedSegmentOption() const;
  void RelabelSegment();

  QRadioButton* option_[8] = {};  // Option1 … Option7 by number
  QLabel* a_[6] = {};             // A1 … A5: labels of B1 … B5
  QLineEdit* b_[8] = {};          // B1 … B7
  QLineEdit* text_[15] = {};      // Text1 … Text14 by number
  QLabel* label8_ = nullptr;
  QLabel* label18_ = nullptr;
};

}  // namespace qelvix
