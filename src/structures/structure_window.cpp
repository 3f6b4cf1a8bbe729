/*
 * Builds the structure form (chainage, seven angles, offsets a to e, skew option, record list)
 * beside output fields for the centre and twelve corner points, plus a wing-wall slope panel and
 * seven buttons. Computing, drawing and saving all go through ComputeStructureCoordinates, which
 * gathers the form with Fields(), runs ComputeStructure on a ProjectEngine over the session's
 * parameter folder, shows the result and keeps it in result_ only when it is Ok. Save and the plan
 * drawing then read that kept result. The skew rule on PJ1..PJ4 reruns whenever PJ0 or the option
 * changes, which is why records and defaults write the mode before the angles.
 */
#include "structures/structure_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "alignment/project_engine.h"
#include "base/text_helpers.h"
#include "platform/launcher.h"
#include "platform/qt_controls.h"
#include "structures/qt_structure_list.h"
#include "structures/qt_structure_window_parts.h"
#include "structures/structure_drawing.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

constexpr const char* kComputedNotice = "结构物坐标计算完毕，请自行展图或保存！";
constexpr const char* kSavedNotice = "结构物坐标保存完毕，请自行查看表格！";
constexpr const char* kSaveFirstMessage = "请先点【计算】，再点【保存】！";
constexpr const char* kRecordedNotice = "添加完毕！";
// Check2 sits at the left end of the axis row, 255 twips wide; ticked, it
// hides that row.
constexpr int kCheck2Width = 255 / 15;

// Installs a key filter and returns the object that does the filtering, so
// that it can be swapped for another filter later.
QObject* InstallSwappableFilter(QLineEdit* field, KeyFilterFunction filter) {
  // The filter is found by comparing the field's children before and after InstallKeyFilter: the
  // first child absent from the earlier list is returned. If no new child appears, nullptr comes
  // back, and a later delete of it does nothing.
  const QObjectList before = field->children();
  InstallKeyFilter(field, filter);
  for (QObject* child : field->children())
    if (!before.contains(child)) return child;
  return nullptr;
}

}  // namespace

StructureWindow::StructureWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("结构物计算"));

  // ---- inputs ----
  auto* inputs = new QGroupBox(QStringLiteral("结构物参数"), this);
  auto* inputGrid = new QGridLayout(inputs);
  // Each field takes two grid columns, with its label at 2*column and the field at 2*column+1. For
  // example, column 3 puts the label in grid column 6 and the field in grid column 7.
  auto place = [inputs, inputGrid](QLineEdit* field, const QString& label, int row, int column) {
    inputGrid->addWidget(MakeLabel(label, field, inputs), row, 2 * column);
    inputGrid->addWidget(field, row, 2 * column + 1);
  };
  pk_ = MakeField(QStringLiteral("PK"), QStringLiteral("结构桩号"), &ListKeyFilter, inputs);
  place(pk_, QStringLiteral("结构桩号"), 0, 0);
  struct AngleSpec {
    const char* label;
    const char* accessible;
    KeyFilterFunction filter;
    int row;
    int column;
  };
  // PJ0..PJ4 take NumericKeyFilter and PJ5, PJ6 take ListKeyFilter. Only PJ5 shows the shared
  // label "八字墙转角θμ"; PJ6 has an empty visible label but keeps its own accessible name.
  const AngleSpec angles[7] = {
      {"斜交角α", "斜交角α", &NumericKeyFilter, 0, 1},
      {"八字墙左端夹角δ", "八字墙左端夹角δ", &NumericKeyFilter, 1, 0},
      {"斜做角β", "斜做角β", &NumericKeyFilter, 1, 1},
      {"γ", "γ", &NumericKeyFilter, 1, 2},
      {"八字墙右端夹角ε", "八字墙右端夹角ε", &NumericKeyFilter, 1, 3},
      {"八字墙转角θμ", "八字墙转角θ", &ListKeyFilter, 2, 0},
      {"", "八字墙转角μ", &ListKeyFilter, 2, 1},
  };
  for (int i = 0; i < 7; ++i) {
    const AngleSpec& s = angles[i];
    // The object names PJ0..PJ6 follow the array index, so pj_[i] is always the field named PJi.
    pj_[i] = MakeField(QStringLiteral("PJ%1").arg(i), QString::fromUtf8(s.accessible), s.filter,
                       inputs);
    place(pj_[i], QString::fromUtf8(s.label), s.row, s.column);
  }
  // A1 and B1 get no key filter here; UpdateOffsetFilters installs theirs at the end of
  // construction, chosen by Check1.
  a1_ = MakeField(QStringLiteral("A1"), QStringLiteral("左距a"), nullptr, inputs);
  b1_ = MakeField(QStringLiteral("B1"), QStringLiteral("右距b"), nullptr, inputs);
  c1_ = MakeField(QStringLiteral("c1"), QStringLiteral("八字墙左距c"), &NumericKeyFilter, inputs);
  d1_ = MakeField(QStringLiteral("D1"), QStringLiteral("八字墙右距d"), &NumericKeyFilter, inputs);
  e1_ = MakeField(QStringLiteral("E1"), QStringLiteral("涵宽e"), &NumericKeyFilter, inputs);
  place(a1_, QStringLiteral("左距a"), 3, 0);
  place(b1_, QStringLiteral("右距b"), 3, 1);
  place(c1_, QStringLiteral("八字墙左距c"), 3, 2);
  place(d1_, QStringLiteral("八字墙右距d"), 3, 3);
  place(e1_, QStringLiteral("涵宽e"), 2, 2);

  auto* modeBox = new QGroupBox(QStringLiteral("斜交方式"), inputs);
  auto* modeLayout = new QHBoxLayout(modeBox);
  // The button group makes the three options exclusive. Only a user click runs ApplyModeRule,
  // because setChecked emits no clicked signal.
  auto* modeGroup = new QButtonGroup(modeBox);
  xz_ = MakeOption(QStringLiteral("XZ"), QStringLiteral("斜交斜做"), modeBox);
  zz_ = MakeOption(QStringLiteral("ZZ"), QStringLiteral("斜交正做"), modeBox);
  xx_ = MakeOption(QStringLiteral("XX"), QStringLiteral("斜交斜斜做"), modeBox);
  for (QRadioButton* option : {xz_, zz_, xx_}) {
    modeGroup->addButton(option);
    modeLayout->addWidget(option);
    connect(option, &QRadioButton::clicked, this, &StructureWindow::ApplyModeRule);
  }
  check1_ = new QCheckBox(QStringLiteral("偏距正值"), inputs);
  NameControl(check1_, QStringLiteral("Check1"), QStringLiteral("偏距正值"));
  // The option box spans grid columns 0 to 4 of row 4, and Check1 takes columns 5 and 6.
  inputGrid->addWidget(modeBox, 4, 0, 1, 5);
  inputGrid->addWidget(check1_, 4, 5, 1, 2);

  combo1_ = new QComboBox(inputs);
  NameControl(combo1_, QStringLiteral("Combo1"), QStringLiteral("结构物列表"));
  combo1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo1_->setMinimumContentsLength(24);
  // activated is emitted only on a user choice, so LoadList calls ApplyRecord itself after it
  // fills the list.
  connect(combo1_, &QComboBox::activated, this, &StructureWindow::ApplyRecord);
  label7_ = new QLabel(QStringLiteral("0/0"), inputs);
  label7_->setObjectName(QStringLiteral("Label7"));
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(MakeLabel(QStringLiteral("结构物列表"), combo1_, inputs));
  listRow->addWidget(combo1_, 1);
  listRow->addWidget(label7_);
  // The list row sits in row 0, grid columns 4 to 7, to the right of PK and α.
  inputGrid->addLayout(listRow, 0, 4, 1, 4);

  auto* note = new QLabel(
      QStringLiteral("注:所有角度格式为D.MMSS;a.b为通道的左右轴线长度;c.d为通道轴线方向八字墙长度;"
                     "e为通道垂直宽度"),
      inputs);
  note->setWordWrap(true);
  note->setObjectName(QStringLiteral("Label8"));
  inputGrid->addWidget(note, 5, 0, 1, 8);

  // ---- outputs ----
  auto* outputs = new QGroupBox(QStringLiteral("计算结果"), this);
  auto* outputLayout = new QVBoxLayout(outputs);
  auto* centreRow = new QGridLayout;
  struct CentreSpec {
    QLineEdit** field;
    const char* name;
    const char* label;
  };
  const CentreSpec centre[4] = {{&x0_, "X0", "设计中桩X"},
                                {&y0_, "Y0", "设计中桩Y"},
                                {&z0_, "Z0", "设计中桩Z"},
                                {&tx_, "TX", "设计中桩M"}};
  for (int i = 0; i < 4; ++i) {
    const QString label = QString::fromUtf8(centre[i].label);
    *centre[i].field =
        MakeField(QString::fromUtf8(centre[i].name), label, nullptr, outputs, true);
    centreRow->addWidget(MakeLabel(label, *centre[i].field, outputs), 0, 2 * i);
    centreRow->addWidget(*centre[i].field, 0, 2 * i + 1);
  }
  outputLayout->addLayout(centreRow);

  // The points laid out as they lie: front, axis and rear rows; from the left
  // wing wall over the body to the right wing wall.
  auto* points = new QGridLayout;
  struct PointSpec {
    bool wing;
    int index;  // 0-based: X1.. or BX1..
    const char* label;
  };
  // Cells are given as rows[row][column]. For body points, index i names fields Xi+1 and Yi+1. For
  // example, {false, 4, "左中"} makes X5 and Y5, stored in bodyX_[4] and bodyY_[4]. Wing cells make
  // BX and BY fields the same way.
  const PointSpec rows[3][4] = {
      {{true, 0, "八左前1"}, {false, 0, "左前"}, {false, 2, "右前"}, {true, 3, "八右前4"}},
      {{true, 1, "八左中2"}, {false, 4, "左中"}, {false, 5, "右中"}, {true, 4, "八右中5"}},
      {{true, 2, "八左后3"}, {false, 1, "左后"}, {false, 3, "右后"}, {true, 5, "八右后6"}},
  };
  check2_ = new QCheckBox(outputs);
  NameControl(check2_, QStringLiteral("Check2"), QStringLiteral("隐藏轴线坐标"));
  check2_->setToolTip(QStringLiteral("勾选隐藏本行右侧涵洞轴线上坐标显示"));
  // kCheck2Width is 255/15 = 17 in integer division, so the box is fixed at 25 pixels.
  check2_->setFixedWidth(kCheck2Width + 8);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      const PointSpec& s = rows[r][c];
      const QString label = QString::fromUtf8(s.label);
      const QString number = QString::number(s.index + 1);
      const QString prefix = s.wing ? QStringLiteral("B") : QString();
      auto* cell = new QWidget(outputs);
      auto* cellLayout = new QGridLayout(cell);
      cellLayout->setContentsMargins(0, 0, 0, 0);
      cellLayout->setVerticalSpacing(2);
      QLineEdit* x = MakeField(prefix + QStringLiteral("X") + number, label + QStringLiteral("X"),
                               nullptr, cell, true);
      QLineEdit* y = MakeField(prefix + QStringLiteral("Y") + number, label + QStringLiteral("Y"),
                               nullptr, cell, true);
      x->setPlaceholderText(QStringLiteral("X"));
      y->setPlaceholderText(QStringLiteral("Y"));
      cellLayout->addWidget(MakeLabel(label, x, cell), 0, 0, 2, 1);
      cellLayout->addWidget(x, 0, 1);
      cellLayout->addWidget(y, 1, 1);
      (s.wing ? wingX_ : bodyX_)[s.index] = x;
      (s.wing ? wingY_ : bodyY_)[s.index] = y;
      // The column is c+1 because column 0 of the points grid holds Check2, in the middle row.
      points->addWidget(cell, r, c + 1);
      // Only the middle (axis) row's four cells are kept, so that Check2's toggle can hide or show
      // them together.
      if (r == 1) axisRow_[c] = cell;
    }
  }
  points->addWidget(check2_, 1, 0);
  outputLayout->addLayout(points);
  connect(check2_, &QCheckBox::toggled, this, [this](bool hide) {
    for (QWidget* cell : axisRow_) cell->setVisible(!hide);
  });

  // ---- side panel ----
  auto* slope = new QGroupBox(QStringLiteral("八字墙斜坡平面长cd"), this);
  auto* slopeGrid = new QGridLayout(slope);
  // Index 0 is a null placeholder, so that text_[n] is the field named Textn; text_[0] is never
  // created or used.
  const char* slopeLabels[5] = {nullptr, "高  差", "坡  比", "夹  角", "平斜长"};
  for (int n = 1; n <= 4; ++n) {
    const QString label = QString::fromUtf8(slopeLabels[n]);
    // Text4 (平斜长) gets the trailing true that the output fields get, and UpdateSlopeLength fills
    // it from Text1..Text3.
    text_[n] = MakeField(QStringLiteral("Text%1").arg(n), label, &NumericKeyFilter, slope, n == 4);
    text_[n]->setMinimumWidth(70);
    slopeGrid->addWidget(MakeLabel(label, text_[n], slope), n - 1, 0);
    slopeGrid->addWidget(text_[n], n - 1, 1);
  }
  // The defaults are written before the textChanged connections below. This keeps them from each
  // running UpdateSlopeLength; it runs once at the end of construction instead.
  text_[1]->setText(QStringLiteral("1"));
  text_[2]->setText(QStringLiteral("1.5"));
  text_[3]->setText(QStringLiteral("120"));
  for (int n = 1; n <= 3; ++n)
    connect(text_[n], &QLineEdit::textChanged, this, &StructureWindow::UpdateSlopeLength);

  // ---- buttons ----
  auto* buttons = new QHBoxLayout;
  struct ButtonSpec {
    const char* name;
    const char* caption;
    void (StructureWindow::*action)();
  };
  const ButtonSpec buttonSpecs[7] = {
      {"计算", "计算(&A)", &StructureWindow::Compute},
      {"平面展图", "平面展图", &StructureWindow::DrawIntoPlan},
      {"记录", "记录", &StructureWindow::Record},
      {"保存", "保存(&S)", &StructureWindow::Save},
      {"数据", "数据", &StructureWindow::OpenList},
      {"查看", "查看(&E)", &StructureWindow::OpenResults},
      {"退出", "退出(&Q)", &StructureWindow::AskToClose},
  };
  for (const ButtonSpec& s : buttonSpecs) {
    QPushButton* button =
        MakeButton(QString::fromUtf8(s.name), QString::fromUtf8(s.caption), this);
    connect(button, &QPushButton::clicked, this, s.action);
    buttons->addWidget(button);
  }

  label19_ = new QLabel(this);
  label19_->setObjectName(QStringLiteral("Label19"));
  label19_->setTextFormat(Qt::PlainText);
  auto* top = new QHBoxLayout;
  top->addWidget(MakeHeading(QStringLiteral("Qelvix--结构物及八字墙计算"), this), 1);
  top->addWidget(label19_);
  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(inputs);
  left->addWidget(outputs);
  middle->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(slope);
  right->addStretch();
  middle->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle);
  layout->addLayout(buttons);

  // Enter moves on to the next input; in the last one it computes.
  const std::array<QLineEdit*, 13> order = {pk_,     pj_[0], pj_[1], pj_[2], pj_[3],
                                            pj_[4], pj_[5], pj_[6], a1_,    b1_,
                                            c1_,    d1_,    e1_};
  // Enter in each of the first twelve inputs calls focusNextChild, which follows the tab order
  // chained below. Enter in E1, the thirteenth input, runs Compute.
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + 1 < order.size())
      connect(order[i], &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    else
      connect(order[i], &QLineEdit::returnPressed, this, &StructureWindow::Compute);
  }
  for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

  // Opening: offsets unsigned, XZ with its locked angles, the defaults.
  check1_->setChecked(true);
  // Called directly because the toggled connection is made only on the next line, so the earlier
  // setChecked(true) triggers nothing. A ticked box gives A1 and B1 NumericKeyFilter.
  UpdateOffsetFilters();
  connect(check1_, &QCheckBox::toggled, this, &StructureWindow::UpdateOffsetFilters);
  // Connected before the defaults are written, so setting PJ0 to 90 below already runs the rule
  // once.
  connect(pj_[0], &QLineEdit::textChanged, this, &StructureWindow::ApplyModeRule);
  pj_[2]->setText(QStringLiteral("90"));
  pj_[3]->setText(QStringLiteral("90"));
  pj_[5]->setText(QStringLiteral("30"));
  pj_[6]->setText(QStringLiteral("30"));
  // setChecked emits no clicked, so choosing XZ alone runs no rule. PJ0's textChanged and the
  // explicit call below do, and they rewrite PJ1..PJ4, including the 90s just set in PJ2 and PJ3.
  xz_->setChecked(true);
  pj_[0]->setText(QStringLiteral("90"));
  ApplyModeRule();
  UpdateSlopeLength();
  ShowRange();
  // When the list file yields an index, ApplyRecord fills the form from that record, replacing the
  // defaults set above.
  LoadList(false);
}

// XZ (kParallel) is the fallback whenever neither ZZ nor XX is checked.
SkewMode StructureWindow::Mode() const {
  if (zz_->isChecked()) return SkewMode::kSquare;
  if (xx_->isChecked()) return SkewMode::kFree;
  return SkewMode::kParallel;
}

// The rule is run explicitly because setChecked does not emit the clicked signal that the options
// are connected to.
void StructureWindow::SetMode(SkewMode mode) {
  (mode == SkewMode::kSquare ? zz_ : mode == SkewMode::kFree ? xx_ : xz_)->setChecked(true);
  ApplyModeRule();
}

// The option's rule on PJ1..PJ4 (run on a change of PJ0 and of the option).
void StructureWindow::ApplyModeRule() {
  const SkewMode mode = Mode();
  const auto angles = SkewModeAngles(mode, FieldText(pj_[0]));
  for (int i = 1; i <= 4; ++i) {
    SetFieldText(pj_[i], angles[i - 1]);
    SetFieldLocked(pj_[i], mode != SkewMode::kFree);
  }
}

void StructureWindow::UpdateOffsetFilters() {
  const KeyFilterFunction filter = check1_->isChecked() ? &NumericKeyFilter : &ListKeyFilter;
  QLineEdit* fields[2] = {a1_, b1_};
  for (int i = 0; i < 2; ++i) {
    // The previous filter object is deleted before a new one is installed, so each field has only
    // one offset filter. On the first call, the pointers are still null and the delete does
    // nothing.
    delete offsetFilters_[i];
    offsetFilters_[i] = InstallSwappableFilter(fields[i], filter);
  }
}

void StructureWindow::UpdateSlopeLength() {
  const SlopeLengthResult r =
      WingWallSlopeLength(FieldText(text_[1]), FieldText(text_[2]), FieldText(text_[3]));
  // The early return keeps Text4 from being written with the refused result.
  if (r.angleRefused) {
    context_.dialogs.ShowMessage(kSlopeAngleMessage, kCaptionError);
    text_[3]->setText(QStringLiteral("90"));  // computes the length anew
    return;
  }
  SetFieldText(text_[4], r.length);
}

void StructureWindow::ShowRange() { ShowAlignmentRange(context_, label19_); }

void StructureWindow::LoadList(bool selectLast) {
  // selectLast is passed through to LoadStructureListInto; a negative index means no record was
  // selected, so the form is left unchanged.
  const int index = LoadStructureListInto(
      combo1_, label7_, context_.session.ParameterFolder() / kStructureListFileName, selectLast);
  if (index >= 0) ApplyRecord(index);
}

void StructureWindow::ApplyRecord(int index) {
  // An index outside the list's current count is ignored.
  if (index < 0 || index >= combo1_->count()) return;
  const StructureFields f = ParseStructureRecord(combo1_->itemText(index).toStdString());
  // The mode is set first because Mode() reads the radio buttons, and the angle writes below must
  // follow that mode's rule.
  SetMode(f.mode);
  // PJ0 first (its rule runs), then the stored angles, which win over the rule.
  SetFieldText(pk_, f.chainage);
  for (int i = 0; i < 7; ++i) SetFieldText(pj_[i], f.angles[i]);
  SetFieldText(a1_, f.a);
  SetFieldText(b1_, f.b);
  SetFieldText(c1_, f.c);
  SetFieldText(d1_, f.d);
  SetFieldText(e1_, f.e);
  // Label7 is updated from the chosen index and the list's count.
  ShowStructureListPosition(label7_, combo1_, index);
}

// The texts are taken exactly as typed; all checking and conversion happen in ComputeStructure.
StructureFields StructureWindow::Fields() const {
  StructureFields f;
  f.chainage = FieldText(pk_);
  for (int i = 0; i < 7; ++i) f.angles[i] = FieldText(pj_[i]);
  f.a = FieldText(a1_);
  f.b = FieldText(b1_);
  f.c = FieldText(c1_);
  f.d = FieldText(d1_);
  f.e = FieldText(e1_);
  f.mode = Mode();
  return f;
}

void StructureWindow::ShowResult(const StructureResult& r) {
  SetFieldText(x0_, r.x0);
  SetFieldText(y0_, r.y0);
  SetFieldText(z0_, r.z0);
  SetFieldText(tx_, r.tx);
  for (int i = 0; i < 6; ++i) {
    SetFieldText(bodyX_[i], r.bodyX[i]);
    SetFieldText(bodyY_[i], r.bodyY[i]);
    SetFieldText(wingX_[i], r.wingX[i]);
    SetFieldText(wingY_[i], r.wingY[i]);
  }
}

bool StructureWindow::ComputeStructureCoordinates() {
  Session& session = context_.session;
  // A new engine is built on each call from the session's parameter folder and transition modes.
  // It is then given the session's lastChainage by address.
  ProjectEngine engine(session.ParameterFolder(), session.transitionModes, &context_.dialogs);
  engine.ShareLastChainage(&session.lastChainage);
  StructureResult r = ComputeStructure(engine, Fields());
  // A missing input or a bad angle returns before ShowResult and before result_ is touched. The
  // earlier outputs and any earlier kept result stay as they were.
  if (r.status == StructureStatus::kMissingInput) {
    context_.dialogs.ShowMessage(r.message, kCaptionNotice);
    return false;
  }
  if (r.status == StructureStatus::kBadAngle) {
    context_.dialogs.ShowMessage(r.message, kCaptionError);
    return false;
  }
  // Outside the alignment the centre fields say so and no stale corners stay.
  ShowResult(r);
  if (!r.Ok()) {
    result_.reset();
    // A non-Ok result with an empty message shows no dialog.
    if (!r.message.empty()) context_.dialogs.ShowMessage(r.message, kCaptionError);
    return false;
  }
  // Only an Ok result is kept, and it is the one that Save and DrawIntoPlan read.
  result_ = std::move(r);
  return true;
}

void StructureWindow::Compute() {
  if (ComputeStructureCoordinates())
    context_.dialogs.ShowMessage(kComputedNotice, kCaptionNotice);
}

void StructureWindow::DrawIntoPlan() {
  // The computation is always rerun, so the drawing reflects the inputs as they are now rather
  // than an older result.
  const bool computed = ComputeStructureCoordinates();
  if (!computed) {
    // A refused input has had its message; only an empty outline needs this one.
    if (bodyX_[0]->text().isEmpty() || wingX_[5]->text().isEmpty())
      context_.dialogs.ShowMessage(kStructureNotComputedMessage, kCaptionNotice);
    return;
  }
  // Every request from the window asks the user. The file is the session's plan drawing, and the
  // outcome of the drawing is not used.
  StructurePlanRequest request;
  request.file = context_.session.PlanDrawingPath();
  request.maximize = context_.session.cadMaximize;
  request.ask = true;
  DrawStructureIntoPlan(context_.drawing, context_.dialogs, *result_,
                        context_.session.chainagePrefix, request);
}

void StructureWindow::Record() {
  const StructureFields fields = Fields();
  if (StructureInputMissing(fields)) {
    context_.dialogs.ShowMessage(kStructureRecordMissingMessage, kCaptionError);
  } else {
    const auto file = context_.session.ParameterFolder() / kStructureListFileName;
    if (AppendStructureRecord(file, fields))
      context_.dialogs.ShowMessage(kRecordedNotice, kCaptionNotice);
    else
      context_.dialogs.ShowMessage("保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
  }
  // This runs on every path, including the missing-input and failed-write ones. It selects the
  // last record, and ApplyRecord refills the form whenever an index comes back.
  LoadList(true);
}

void StructureWindow::Save() {
  // The table is named by the chainage the shown points were computed for.
  if (!result_) {
    context_.dialogs.ShowMessage(kSaveFirstMessage, kCaptionNotice);
    return;
  }
  if (SaveStructureTable(context_.session.ResultFolder(), *result_,
                         context_.session.chainagePrefix, context_.dialogs))
    context_.dialogs.ShowMessage(kSavedNotice, kCaptionNotice);
}

void StructureWindow::OpenList() {
  OpenListFile(context_, context_.session.ParameterFolder() / kStructureListFileName);
}

void StructureWindow::OpenResults() {
  OpenOrReport(context_.launcher, context_.dialogs, context_.session.ResultFolder());
}

void StructureWindow::AskToClose() { AskToCloseWindow(context_, this); }

}  // namespace qelvix
