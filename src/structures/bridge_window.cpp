/*
 * Builds the bridge pier window and runs its actions. The table of 21 inputs does three jobs: it
 * lays out the input groups, sets the order in which record fields map to inputs when loading and
 * reading back, and sets the Enter/Tab order. Every text field is registered in fields_ under its
 * control name and fetched with Field, so names built at runtime, such as X21, must match those
 * made by the point tables. Stepping checks the inputs, moves QZH by one pier and fills that
 * pier's point fields. Drawing all piers saves the table first, then draws and shows the last
 * pier. The two check boxes decide which inputs can be edited.
 */
#include "structures/bridge_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/text_helpers.h"
#include "files/text_file.h"
#include "platform/launcher.h"
#include "structures/bridge_drawing.h"
#include "structures/qt_structure_window_parts.h"
#include "structures/qt_structure_list.h"
#include "platform/qt_controls.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

// Shown after a record has been appended to the bridge list file.
constexpr const char* kRecordedNotice = "添加完毕！";

// The inputs: control name, label, key filter, default; in the order of a
// stored line. The first five are the bridge's own fields, the rest angles
// and lengths (grey while locked); the last six the pile caps.
struct InputSpec {
  const char* name;
  const char* label;
  KeyFilterFunction filter;
  const char* value;
};
// Each entry's index is its position in BridgeFieldTexts, so reordering this table changes which
// record field lands in which input, both when loading a record and when reading the inputs back.
constexpr InputSpec kInputs[21] = {
    {"KM", "项目名称", nullptr, ""},          {"KQ", "起点桩号", &ListKeyFilter, ""},
    {"KZ", "终点桩号", &ListKeyFilter, ""},   {"KJ", "桥梁跨径", &NumericKeyFilter, ""},
    {"KX", "起始序号", &ListKeyFilter, ""},   {"J1", "斜交α", &NumericKeyFilter, "90"},
    {"J2", "斜做β", &NumericKeyFilter, "90"}, {"J3", "斜做γ", &NumericKeyFilter, "90"},
    {"A1", "中距a", &NumericKeyFilter, ""},   {"B1", "盖长b", &NumericKeyFilter, ""},
    {"c1", "盖度c", &NumericKeyFilter, ""},   {"J4", "斜  交α", &NumericKeyFilter, ""},
    {"A2", "偏中距a", &NumericKeyFilter, ""}, {"B2", "柱间距b", &NumericKeyFilter, ""},
    {"c2", "柱直径d", &NumericKeyFilter, ""}, {"J5", "斜交α", &NumericKeyFilter, ""},
    {"J6", "斜交β", &NumericKeyFilter, ""},   {"J7", "斜交γ", &NumericKeyFilter, ""},
    {"A3", "偏距a", &NumericKeyFilter, ""},   {"B3", "台长b", &NumericKeyFilter, ""},
    {"c3", "台宽c", &NumericKeyFilter, ""},
};
// From this index on, a locked input gets the grey ground; 5 to 10 are the cap beam and 11 to 14
// the columns, as grouped in the constructor.
constexpr int kFirstSizeField = 5;      // J1: angles and lengths from here on
// Inputs 15 to 20 stay locked while the pile-cap box is unchecked, even with the lock box off.
constexpr int kFirstPileCapField = 15;  // J5

}  // namespace

// std::map::at throws std::out_of_range for a name that was never registered, so every name passed
// here must be created in the constructor.
QLineEdit* BridgeWindow::Field(const char* name) const { return fields_.at(name); }

BridgeWindow::BridgeWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("桥梁桩柱墩盖梁组计算"));

  // Registers the field under its control name before returning it; this is what lets Field,
  // ApplyLocks and ApplyRecord find it later.
  auto makeInput = [this](int i, QWidget* parent) {
    const InputSpec& s = kInputs[i];
    QLineEdit* field =
        MakeField(QString::fromUtf8(s.name), QString::fromUtf8(s.label), s.filter, parent);
    field->setText(QString::fromUtf8(s.value));
    field->setMinimumWidth(80);
    fields_[s.name] = field;
    return field;
  };
  // A group of inputs in label/field pairs, `columns` pairs a row.
  auto group = [&makeInput](QGroupBox* box, int from, int to, int columns) {
    auto* grid = new QGridLayout(box);
    for (int i = from; i < to; ++i) {
      QLineEdit* field = makeInput(i, box);
      const int k = i - from;
      grid->addWidget(MakeLabel(QString::fromUtf8(kInputs[i].label), field, box), k / columns,
                      2 * (k % columns));
      grid->addWidget(field, k / columns, 2 * (k % columns) + 1);
    }
    return grid;
  };

  // ---- the bridge and its list ----
  auto* bridge = new QGroupBox(QStringLiteral("桥梁"), this);
  // All five bridge inputs fit on row 0 (columns 0 to 9), which leaves row 1 for the list, its
  // position label and the lock box.
  QGridLayout* bridgeGrid = group(bridge, 0, kFirstSizeField, 5);
  combo1_ = new QComboBox(bridge);
  NameControl(combo1_, QStringLiteral("Combo1"), QStringLiteral("桥梁列表"));
  combo1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo1_->setMinimumContentsLength(40);
  // activated fires only on a user choice and passes the chosen index; when the list is loaded,
  // LoadList applies the selected record itself.
  connect(combo1_, &QComboBox::activated, this, &BridgeWindow::ApplyRecord);
  label7_ = new QLabel(QStringLiteral("0/0"), bridge);
  label7_->setObjectName(QStringLiteral("Label7"));
  bridgeGrid->addWidget(MakeLabel(QStringLiteral("桥梁列表"), combo1_, bridge), 1, 0);
  bridgeGrid->addWidget(combo1_, 1, 1, 1, 7);
  bridgeGrid->addWidget(label7_, 1, 8);
  check2_ = new QCheckBox(QStringLiteral("锁定"), bridge);
  NameControl(check2_, QStringLiteral("Check2"), QStringLiteral("锁定"));
  bridgeGrid->addWidget(check2_, 1, 9);

  auto* caps = new QGroupBox(QStringLiteral("盖梁"), this);
  group(caps, kFirstSizeField, 11, 3);
  auto* columns = new QGroupBox(QStringLiteral("墩柱"), this);
  group(columns, 11, kFirstPileCapField, 2);
  auto* pileCaps = new QGroupBox(QStringLiteral("承台"), this);
  // The six pile-cap inputs in 3 columns fill rows 0 and 1, so the pile-cap box goes on row 2.
  QGridLayout* pileGrid = group(pileCaps, kFirstPileCapField, 21, 3);
  check1_ = new QCheckBox(QStringLiteral("承台"), pileCaps);
  NameControl(check1_, QStringLiteral("Check1"), QStringLiteral("承台"));
  pileGrid->addWidget(check1_, 2, 0, 1, 2);
  auto* sizes = new QHBoxLayout;
  sizes->addWidget(caps);
  sizes->addWidget(columns);
  sizes->addWidget(pileCaps);

  // ---- the current pier ----
  auto* pier = new QGroupBox(QStringLiteral("当前桥墩"), this);
  auto* pierGrid = new QGridLayout(pier);
  struct OutputSpec {
    const char* name;
    const char* label;
  };
  const OutputSpec state[6] = {{"QZH", "桥梁桩号"}, {"QXH", "桥梁序号"},  {"X0", "中桩X"},
                               {"Y0", "中桩Y"},     {"M0", "切线方位角"}, {"Z0", "设计高程"}};
  // Read-only outputs; QZH and QXH are also written by ShowFirstPier, Step and DrawAllPiers.
  for (int i = 0; i < 6; ++i) {
    const QString label = QString::fromUtf8(state[i].label);
    QLineEdit* field = MakeField(QString::fromUtf8(state[i].name), label, nullptr, pier, true);
    field->setMinimumWidth(95);
    fields_[state[i].name] = field;
    pierGrid->addWidget(MakeLabel(label, field, pier), 0, 2 * i);
    pierGrid->addWidget(field, 0, 2 * i + 1);
  }

  // ---- the points: number, X and Y a row ----
  auto pointTable = [this](const QString& title, const QString& pointName, int firstNumber,
                           int count, int firstLabel) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("X"), box), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Y"), box), 0, 2, Qt::AlignHCenter);
    for (int i = 0; i < count; ++i) {
      const QString number = QString::number(firstNumber + i);
      const QString label = pointName + QString::number(firstLabel + i) + QStringLiteral("#");
      QLineEdit* x =
          MakeField(QStringLiteral("X") + number, label + QStringLiteral("X"), nullptr, box, true);
      QLineEdit* y =
          MakeField(QStringLiteral("Y") + number, label + QStringLiteral("Y"), nullptr, box, true);
      x->setMinimumWidth(95);
      y->setMinimumWidth(95);
      fields_[x->objectName().toStdString()] = x;
      fields_[y->objectName().toStdString()] = y;
      grid->addWidget(MakeLabel(label, x, box), i + 1, 0);
      grid->addWidget(x, i + 1, 1);
      grid->addWidget(y, i + 1, 2);
    }
    // The empty stretch row under the last point keeps the rows of the shorter column table at the
    // top.
    grid->setRowStretch(count + 1, 1);
    return box;
  };
  auto* points = new QHBoxLayout;
  points->addWidget(pointTable(QStringLiteral("盖梁坐标"), QStringLiteral("盖梁"), 1, 8, 1));
  // Column labels count from 0 (墩柱0# to 墩柱3#), while their fields are X10 to X13 and Y10 to Y13.
  points->addWidget(pointTable(QStringLiteral("墩柱坐标"), QStringLiteral("墩柱"), 10, 4, 0));
  points->addWidget(pointTable(QStringLiteral("承台坐标"), QStringLiteral("承台"), 21, 8, 1));

  // ---- buttons ----
  auto* buttons = new QHBoxLayout;
  struct ButtonSpec {
    const char* name;
    const char* caption;
    void (BridgeWindow::*action)();
  };
  // Previous and next have no member action here because Step takes an argument; they are
  // connected below.
  const ButtonSpec buttonSpecs[8] = {
      {"上一桩号", "上一桩号", nullptr},
      {"下一桩号", "下一桩号", nullptr},
      {"平面展图保存数据", "平面展图\\保存数据", &BridgeWindow::DrawAllPiers},
      {"记录", "记录", &BridgeWindow::Record},
      {"数据", "数据", &BridgeWindow::OpenList},
      {"查看", "查看(&E)", &BridgeWindow::OpenResults},
      {"支座桩基", "支座垫石→ 群桩基础→", &BridgeWindow::OpenBearings},
      {"退出", "退出(&Q)", &BridgeWindow::AskToClose},
  };
  for (const ButtonSpec& s : buttonSpecs) {
    QPushButton* button = MakeButton(QString::fromUtf8(s.name), QString::fromUtf8(s.caption), this);
    if (s.action) connect(button, &QPushButton::clicked, this, s.action);
    buttons->addWidget(button);
  }
  // Looked up by the name given to MakeButton in the table above.
  connect(findChild<QPushButton*>(QStringLiteral("上一桩号")), &QPushButton::clicked, this,
          [this] { Step(PierStep::kPrevious); });
  connect(findChild<QPushButton*>(QStringLiteral("下一桩号")), &QPushButton::clicked, this,
          [this] { Step(PierStep::kNext); });

  QHBoxLayout* top =
      MakeHeadingRow(QStringLiteral("Qelvix--桥梁盖梁、墩柱及承台计算"), &label19_, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(bridge);
  layout->addLayout(sizes);
  layout->addWidget(pier);
  layout->addLayout(points);
  layout->addLayout(buttons);

  // Enter moves on to the next input; Tab follows the stored order.
  std::vector<QLineEdit*> inputs;
  // Only the 21 inputs are chained, in table order; the pier outputs and point fields are left
  // out.
  for (const InputSpec& s : kInputs) inputs.push_back(Field(s.name));
  ChainInputs(this, inputs);

  // KQ names the first pier: the chainage shown starts there, with "K".
  connect(Field("KQ"), &QLineEdit::textChanged, this, &BridgeWindow::ShowFirstPier);
  connect(check1_, &QCheckBox::toggled, this, &BridgeWindow::ApplyLocks);
  connect(check2_, &QCheckBox::toggled, this, &BridgeWindow::ApplyLocks);

  // Opening: no pile caps, locked, the range, the first bridge of the list.
  check1_->setChecked(false);
  // Checking the lock box emits toggled and runs ApplyLocks; leaving the pile-cap box unchecked
  // emits nothing, so ApplyLocks is also called directly.
  check2_->setChecked(true);
  ApplyLocks();
  ShowRange();
  // With a non-empty list, the first record is applied, which may check the pile-cap box and so
  // relock the inputs.
  LoadList(false);
}

void BridgeWindow::ApplyLocks() {
  const bool locked = check2_->isChecked();
  for (int i = 0; i < 21; ++i) {
    const bool pileCap = i >= kFirstPileCapField;
    // e.g. lock box off and pile-cap box off: inputs 0 to 14 are editable, and 15 to 20 are
    // read-only and grey.
    const bool fieldLocked = locked || (pileCap && !check1_->isChecked());
    // Only index 5 onward turns grey when locked; a locked bridge field gets the default style.
    LockInputField(Field(kInputs[i].name), fieldLocked, i >= kFirstSizeField);
  }
}

void BridgeWindow::ShowRange() { ShowAlignmentRange(context_, label19_); }

// QZH at the first pier, KQ, with the fixed prefix "K".
void BridgeWindow::ShowFirstPier() {
  // Uses the fixed prefix K, not the session's chainage prefix used by Step and DrawAllPiers.
  SetFieldText(Field("QZH"), ChainageTextFixed(ChainageValue(FieldText(Field("KQ"))), "K"));
}

void BridgeWindow::LoadList(bool selectLast) {
  // Returns -1 when the list file gives no lines, and the inputs are then left as they were.
  const int index = LoadStructureListInto(
      combo1_, label7_, context_.session.ParameterFolder() / kBridgeListFileName, selectLast);
  if (index >= 0) ApplyRecord(index);
}

void BridgeWindow::ApplyRecord(int index) {
  // An index out of range leaves the inputs untouched.
  if (index < 0 || index >= combo1_->count()) return;
  const BridgeFields f = ParseBridgeRecord(combo1_->itemText(index).toStdString());
  const auto texts = BridgeFieldTexts(f);
  // BridgeFieldTexts gives pointers into f in kInputs order, so texts[i] fills input i; inputs
  // past its size keep their text.
  for (size_t i = 0; i < texts.size(); ++i) SetFieldText(Field(kInputs[i].name), *texts[i]);
  // A selected bridge starts at its first pier, even when KQ reads as before.
  ShowFirstPier();
  // If the box's state changes, it emits toggled and the locks are applied again.
  check1_->setChecked(f.pileCaps);
  ShowStructureListPosition(label7_, combo1_, index);
}

BridgeFields BridgeWindow::Fields() const {
  BridgeFields f;
  const auto texts = BridgeFieldTexts(f);
  // The reverse of ApplyRecord: each input's text is written through its pointer into f.
  for (size_t i = 0; i < texts.size(); ++i) *texts[i] = FieldText(Field(kInputs[i].name));
  f.pileCaps = check1_->isChecked();
  return f;
}

void BridgeWindow::ShowPier(const PierResult& p) {
  SetFieldText(Field("X0"), p.x0);
  SetFieldText(Field("Y0"), p.y0);
  SetFieldText(Field("M0"), p.m0);
  SetFieldText(Field("Z0"), p.z0);
  auto show = [this](int number, const std::string& x, const std::string& y) {
    SetFieldText(Field(("X" + std::to_string(number)).c_str()), x);
    SetFieldText(Field(("Y" + std::to_string(number)).c_str()), y);
  };
  // Field numbers match those built by pointTable: caps 1 to 8, columns 10 to 13, pile caps 21 to
  // 28.
  for (int i = 0; i < 8; ++i) show(1 + i, p.capX[i], p.capY[i]);
  for (int i = 0; i < 4; ++i) show(10 + i, p.columnX[i], p.columnY[i]);
  for (int i = 0; i < 8; ++i) show(21 + i, p.pileCapX[i], p.pileCapY[i]);
}

bool BridgeWindow::Step(PierStep step) {
  const BridgeFields fields = Fields();
  // The inputs are checked before anything changes, so refused input leaves QZH and the points as
  // they were.
  if (const auto problem = BridgeInputProblem(fields)) {
    context_.dialogs.ShowMessage(problem->message, problem->caption);
    return false;
  }
  const BridgeGeometry geometry = BridgeGeometryOf(fields);
  // The step starts from the chainage read back from QZH, as left by ShowFirstPier or the previous
  // step.
  const double current = ChainageValue(FieldText(Field("QZH")));
  const double s = StepPier(geometry.line, current, step);
  Session& session = context_.session;
  SetFieldText(Field("QZH"), ChainageTextFixed(s, session.chainagePrefix));
  SetFieldText(Field("QXH"), ShortestText(PierNumber(geometry.line, s)));
  // A new engine is built for each step; ShareLastChainage hands it a pointer to the session's
  // lastChainage.
  ProjectEngine engine(session.ParameterFolder(), session.transitionModes, &context_.dialogs);
  engine.ShareLastChainage(&session.lastChainage);
  ShowPier(ComputePier(engine, geometry, s));
  return true;
}

void BridgeWindow::DrawAllPiers() {
  const BridgeFields fields = Fields();
  Session& session = context_.session;
  StructurePlanRequest request;
  request.file = session.PlanDrawingPath();
  request.maximize = session.cadMaximize;
  request.ask = true;
  DrawIntoPlanDrawing(
      context_.drawing, context_.dialogs, request, kBridgePlanSaveQuestion,
      [&](CadConnection& cad) {
        if (const auto problem = BridgeInputProblem(fields, true)) {
          context_.dialogs.ShowMessage(problem->message, problem->caption);
          return false;
        }
        const BridgeGeometry geometry = BridgeGeometryOf(fields);
        ProjectEngine engine(session.ParameterFolder(), session.transitionModes, &context_.dialogs);
        engine.ShareLastChainage(&session.lastChainage);
        const BridgeRun run = ComputeBridge(engine, geometry);
        // The table is saved before drawing; when saving fails, nothing is drawn and the callback
        // returns false.
        if (!SaveBridgeTable(session.ResultFolder(), fields.name, run, session.chainagePrefix,
                             context_.dialogs))
          return false;
        DrawBridge(cad, run, geometry.columnDiameter, session.chainagePrefix);
        // The window then shows the last pier computed, with QXH as number/count, e.g. 7/12.
        if (!run.piers.empty()) {
          const PierResult& last = run.piers.back();
          SetFieldText(Field("QZH"), ChainageTextFixed(last.chainage, session.chainagePrefix));
          SetFieldText(Field("QXH"), ShortestText(last.number) + "/" + std::to_string(run.count));
          ShowPier(last);
        }
        // This is checked after saving and drawing, so an incomplete run still has its table saved
        // and its piers drawn before the out-of-range message.
        if (!run.Complete()) {
          context_.dialogs.ShowMessage(kBridgeOutOfRangeMessage, kCaptionError);
          return false;
        }
        return true;
      });
}

void BridgeWindow::Record() {
  BridgeFields fields = Fields();
  if (const auto problem = BridgeRecordProblem(fields)) {
    context_.dialogs.ShowMessage(*problem, kCaptionError);
    return;
  }
  // Clears the six pile-cap inputs on screen; the line is built from `fields`, which was read
  // before the clearing.
  if (!fields.pileCaps)
    for (int i = kFirstPileCapField; i < 21; ++i) Field(kInputs[i].name)->clear();
  const auto file = context_.session.ParameterFolder() / kBridgeListFileName;
  // Earlier records stay in the file; the path is shown when writing fails.
  if (!AppendListLine(file, BridgeRecordLine(fields))) {
    context_.dialogs.ShowMessage("保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return;
  }
  context_.dialogs.ShowMessage(kRecordedNotice, kCaptionNotice);
  // Reloads the list and selects the last item, the record just appended, applying it to the
  // inputs.
  LoadList(true);
}

void BridgeWindow::OpenList() {
  OpenListFile(context_, context_.session.ParameterFolder() / kBridgeListFileName);
}

void BridgeWindow::OpenResults() {
  OpenOrReport(context_.launcher, context_.dialogs, context_.session.ResultFolder());
}

void BridgeWindow::OpenBearings() {
  // openWindow is tested first, so a context without one does nothing.
  if (context_.openWindow) context_.openWindow("支座桩基");
}

void BridgeWindow::AskToClose() { AskToCloseWindow(context_, this); }

}  // namespace qelvix
