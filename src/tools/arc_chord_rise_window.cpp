/*
 * Builds the 弧弦高 window from two independent panels and connects their fields to the calculations
 * in tools/arc_chord_rise.h. In the upper panel, the five option buttons choose which two
 * quantities B1 and B2 hold. A click relabels A1…A5 and recomputes B3…B7, and typing in B1 or B2
 * recomputes as well. In the lower panel, Option6, Option7 and the input fields Text1–Text4,
 * Text13 and Text14 each run UpdateArchFrame, which fills Text5–Text12.
 */
#include "tools/arc_chord_rise_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/qt_controls.h"

namespace qelvix {
namespace {

// A std::nullopt result leaves the field's previous text in place instead of blanking it.
void Show(QLineEdit* field, const std::optional<std::string>& text) {
  if (text) SetFieldText(field, *text);
}

}  // namespace

ArcChordRiseWindow::ArcChordRiseWindow(AppContext& /*context*/, QWidget* parent)
    : QWidget(parent) {
  SetToolCaption(this, QStringLiteral("拱架圆心角对应的弧长弦长弦高计算"));

  // Upper panel: the segment relations.
  auto* segment = new QGroupBox(QStringLiteral("计算选项"), this);
  auto* segmentLayout = new QVBoxLayout(segment);
  auto* optionRow = new QHBoxLayout;
  auto* segmentGroup = new QButtonGroup(segment);
  // Index 0 is a placeholder, so each caption's index equals its option number and the
  // SegmentOption value SelectedSegmentOption casts back to.
  const char* segmentCaptions[6] = {nullptr, "Rα→Lhl", "Rl→Lhα", "RL→lhα", "Lh→Rlα", "lL→Rhα"};
  for (int n = 1; n <= 5; ++n) {
    option_[n] = MakeOption(QStringLiteral("Option%1").arg(n),
                            QString::fromUtf8(segmentCaptions[n]), segment);
    segmentGroup->addButton(option_[n]);
    optionRow->addWidget(option_[n]);
    connect(option_[n], &QRadioButton::clicked, this, [this] {
      RelabelSegment();
      UpdateSegment();
    });
  }
  // Option1 is checked without a click, so its captions come from the kRadiusAngle labels fetched
  // below, not from RelabelSegment.
  option_[1]->setChecked(true);
  segmentLayout->addLayout(optionRow);
  auto* segmentGrid = new QGridLayout;
  const auto labels = SegmentFieldLabels(SegmentOption::kRadiusAngle);
  for (int n = 1; n <= 7; ++n) {
    const QString label = n <= 5 ? QString::fromStdString(labels[n - 1])
                                 : (n == 6 ? QStringLiteral("弓型面积") : QStringLiteral("扇形面积"));
    // Only B1 and B2 take input through NumericKeyFilter. B3…B7 are output fields with no key
    // filter and are written only by UpdateSegment.
    const bool output = n >= 3;
    b_[n] = MakeField(QStringLiteral("B%1").arg(n), label, output ? nullptr : &NumericKeyFilter,
                      segment, output);
    QLabel* caption = MakeLabel(label, b_[n], segment);
    if (n <= 5) {
      a_[n] = caption;
      caption->setObjectName(QStringLiteral("A%1").arg(n));
    }
    // Puts the two inputs on row 0, the three solved values on row 1 and the two areas on row 2.
    // Each logical column takes two grid columns, caption then field, so B4 lands on row 1 with
    // its caption in grid column 2 and the field in column 3.
    const int row = n <= 2 ? 0 : (n <= 5 ? 1 : 2);
    const int column = n <= 2 ? n - 1 : (n <= 5 ? n - 3 : n - 6);
    segmentGrid->addWidget(caption, row, 2 * column);
    segmentGrid->addWidget(b_[n], row, 2 * column + 1);
  }
  segmentLayout->addLayout(segmentGrid);
  for (int n : {1, 2})
    connect(b_[n], &QLineEdit::textChanged, this, &ArcChordRiseWindow::UpdateSegment);

  // Lower panel: the arch frame.
  auto* frame = new QGroupBox(QStringLiteral("拱架加工选项"), this);
  auto* frameLayout = new QVBoxLayout(frame);
  auto* frameOptions = new QHBoxLayout;
  auto* frameGroup = new QButtonGroup(frame);
  option_[6] = MakeOption(QStringLiteral("Option6"), QStringLiteral("Rαnh→弧弦高"), frame);
  option_[7] = MakeOption(QStringLiteral("Option7"), QStringLiteral("RHnh→弧弦高"), frame);
  option_[6]->setChecked(true);
  for (int n : {6, 7}) {
    frameGroup->addButton(option_[n]);
    frameOptions->addWidget(option_[n]);
    connect(option_[n], &QRadioButton::clicked, this, &ArcChordRiseWindow::UpdateArchFrame);
  }
  frameOptions->addStretch();
  frameLayout->addLayout(frameOptions);
  auto* frameGrid = new QGridLayout;
  struct FieldSpec {
    int number;
    const char* label;
    int row;
    int column;
  };
  const FieldSpec frameFields[] = {
      {1, "内弧半径R", 0, 0},    {2, "圆心角α", 0, 1},        {3, "分段数n", 0, 2},
      {4, "钢板厚度h(mm)", 1, 0}, {13, "弯弧机轮距(m)", 1, 1}, {14, "工字钢高度(mm)", 1, 2},
      {5, "每段外弧长", 2, 0},   {6, "外 弦 长", 2, 1},       {7, "外弦高", 2, 2},
      {8, "每段内弧长", 3, 0},   {9, "内 弦 长", 3, 1},       {10, "内弦高", 3, 2},
      {11, "1m内 弦 高", 4, 0},  {12, "2m内弦高", 4, 1},
  };
  for (const FieldSpec& f : frameFields) {
    const bool output = f.number >= 5 && f.number <= 12;
    const QString label = QString::fromUtf8(f.label);
    text_[f.number] = MakeField(QStringLiteral("Text%1").arg(f.number), label,
                                output ? nullptr : &NumericKeyFilter, frame, output);
    QLabel* caption = MakeLabel(label, text_[f.number], frame);
    // Text2's caption is kept because UpdateArchFrame switches it between the angle and the chord
    // wording.
    if (f.number == 2) {
      label8_ = caption;
      caption->setObjectName(QStringLiteral("Label8"));
    }
    if (f.number == 12) {
      label18_ = caption;
      caption->setObjectName(QStringLiteral("Label18"));
    }
    frameGrid->addWidget(caption, f.row, 2 * f.column);
    frameGrid->addWidget(text_[f.number], f.row, 2 * f.column + 1);
  }
  frameLayout->addLayout(frameGrid);
  // These defaults are set before the signals are connected, so construction runs no calculation.
  // label18_ keeps the spec caption "2m内弦高", which matches the default spacing "2" only as long as
  // both are changed together.
  text_[3]->setText(QStringLiteral("1"));
  text_[13]->setText(QStringLiteral("2"));
  for (int n : {1, 2, 3, 4, 13, 14})
    connect(text_[n], &QLineEdit::textChanged, this, &ArcChordRiseWindow::UpdateArchFrame);
  // Keeps Text12's caption and accessible name in step with Text13; per the header, typing 2.5
  // gives "2.5m内弦高".
  connect(text_[13], &QLineEdit::textChanged, this, [this](const QString& text) {
    label18_->setText(QString::fromStdString(WheelSpacingRiseLabel(text.toStdString())));
    text_[12]->setAccessibleName(label18_->text());
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("圆心角对应的弧长弦长弦高计算"), this));
  layout->addWidget(segment);
  layout->addWidget(frame);
}

// The enum values are numbered to match the buttons, so the first checked button casts directly;
// kRadiusAngle is returned when none is checked.
SegmentOption ArcChordRiseWindow::SelectedSegmentOption() const {
  for (int n = 1; n <= 5; ++n)
    if (option_[n]->isChecked()) return static_cast<SegmentOption>(n);
  return SegmentOption::kRadiusAngle;
}

// Runs on each option click before UpdateSegment, so the captions and the screen-reader names
// match the meaning the new option gives B1…B5.
void ArcChordRiseWindow::RelabelSegment() {
  const auto labels = SegmentFieldLabels(SelectedSegmentOption());
  for (int n = 1; n <= 5; ++n) {
    a_[n]->setText(QString::fromStdString(labels[n - 1]));
    b_[n]->setAccessibleName(a_[n]->text());
  }
}

void ArcChordRiseWindow::UpdateSegment() {
  const SegmentTexts t =
      CircularSegmentText(SelectedSegmentOption(), FieldText(b_[1]), FieldText(b_[2]));
  // Entries 0…4 of the result correspond to B3…B7.
  for (int i = 0; i < 5; ++i) Show(b_[i + 3], t.fields[i]);
}

void ArcChordRiseWindow::UpdateArchFrame() {
  // Every option click and every edit re-applies the Text2 caption, so it always matches whether
  // Text2 is read as an angle or as a chord.
  const bool byAngle = option_[6]->isChecked();
  label8_->setText(byAngle ? QStringLiteral("圆心角α") : QStringLiteral("圆心弦高"));
  text_[2]->setAccessibleName(label8_->text());
  const ArchFrameFields fields{FieldText(text_[1]),  FieldText(text_[2]), FieldText(text_[3]),
                               FieldText(text_[4]),  FieldText(text_[13]),
                               FieldText(text_[14])};
  const ArchFrameTexts t = ArchFrameText(
      byAngle ? ArchFrameOption::kRadiusAngle : ArchFrameOption::kRadiusChord, fields);
  Show(text_[5], t.outerArc);
  Show(text_[6], t.outerChord);
  Show(text_[7], t.outerRise);
  Show(text_[8], t.innerArc);
  Show(text_[9], t.innerChord);
  Show(text_[10], t.innerRise);
  Show(text_[11], t.riseOver1m);
  Show(text_[12], t.riseOverWheels);
}

}  // namespace qelvix
