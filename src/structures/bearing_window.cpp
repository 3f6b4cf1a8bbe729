/*
 * Builds the window where the pad and pile parameters of a bridge are typed, kept in a per-project
 * list file and drawn into the plan drawing. The constructor lays out the fourteen inputs from one
 * table whose order matches BearingFieldTexts, registers each line edit by control name in
 * fields_, and wires the list combo, the lock box and four buttons. Fields reads the widgets back
 * into a BearingFields, and ApplyRecord writes a parsed list line into them, both pairing by
 * index. DrawIntoPlan validates, computes and draws inside the drawing callback, then reports the
 * last pier in the progress fields. Record appends a line and reloads the list.
 */
#include "structures/bearing_window.h"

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
#include "base/text_helpers.h"
#include "structures/qt_structure_window_parts.h"
#include "structures/qt_structure_list.h"
#include "platform/qt_controls.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

constexpr const char* kRecordedNotice = "添加完毕！";
constexpr const char* kNote =
    "注；偏距a和心轴b可输批量数据,用分号\";\"隔开,数组个数以a为准,b可简易录入。"
    "一组数据左右前后对称绘图。";

// SrFh: the key filter of the list fields A1, B1, A2, B2 (digits, ".", "+",
// "-", ";", Backspace, Enter).
int SrFh(int keyCode) { return ListKeyFilter(keyCode); }

// The inputs in the order of a stored line: control name, label, key filter,
// default, tooltip. From J1 on they are angles, lists and sizes (grey while locked).
struct InputSpec {
  const char* name;
  const char* label;
  KeyFilterFunction filter;
  const char* value;
  const char* tip;
};
// Row i must describe the i-th text of BearingFieldTexts, because ApplyRecord and Fields pair the
// two by index; only the two 斜交α rows start at "90", as the BearingFields defaults do.
constexpr InputSpec kInputs[14] = {
    {"KM", "项目名称", nullptr, "", nullptr},
    {"KQ", "起点桩号", &ListKeyFilter, "", nullptr},
    {"KZ", "终点桩号", &ListKeyFilter, "", nullptr},
    {"KJ", "墩 间 距", &NumericKeyFilter, "", nullptr},
    {"KX", "起始序号", &NumericKeyFilter, "", nullptr},
    {"J1", "斜交α", &NumericKeyFilter, "90", nullptr},
    {"A1", "偏距a", &SrFh, "", nullptr},
    {"B1", "心轴b", &SrFh, "", nullptr},
    {"c1", "石宽c", &NumericKeyFilter, "", nullptr},
    {"D1", "石长d", &NumericKeyFilter, "", nullptr},
    {"J2", "斜交α", &NumericKeyFilter, "90", nullptr},
    {"A2", "偏距a", &SrFh, "", nullptr},
    {"B2", "心轴b", &SrFh, "", "不输默认0，b数组<a数组个数，a对应b最后一组有效数值"},
    {"D2", "桩径d", &NumericKeyFilter, "", "直径,单位m"},
};
// These indices split the table into three groups: 0..4 the bridge, 5..9 the pads, 10..13 the
// piles; ApplyLocks also uses kFirstSizeField.
constexpr int kFirstSizeField = 5;   // J1
constexpr int kFirstPileField = 10;  // J2

}  // namespace

// Every name asked for must have been registered in fields_ by the constructor: the fourteen
// inputs and QZH, QXH, DZH.
QLineEdit* BearingWindow::Field(const char* name) const { return fields_.at(name); }

BearingWindow::BearingWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("桥梁支座垫石和群桩基础计算"));

  // Places inputs from..to-1 as label and field pairs: item k goes to row k / columns, at columns
  // 2(k % columns) and the next one. With 3 columns the pads put J1, A1, B1 in row 0 and c1, D1 in
  // row 1 at columns 0 to 3, which leaves columns 4 and 5 of row 1 for Check2.
  auto group = [this](QGroupBox* box, int from, int to, int columns) {
    auto* grid = new QGridLayout(box);
    for (int i = from; i < to; ++i) {
      const InputSpec& s = kInputs[i];
      const QString label = QString::fromUtf8(s.label);
      QLineEdit* field = MakeField(QString::fromUtf8(s.name), label, s.filter, box);
      field->setText(QString::fromUtf8(s.value));
      field->setMinimumWidth(80);
      if (s.tip) field->setToolTip(QString::fromUtf8(s.tip));
      fields_[s.name] = field;
      const int k = i - from;
      grid->addWidget(MakeLabel(label, field, box), k / columns, 2 * (k % columns));
      grid->addWidget(field, k / columns, 2 * (k % columns) + 1);
    }
    return grid;
  };

  auto* bridge = new QGroupBox(QStringLiteral("桥梁"), this);
  // The five bridge inputs fill row 0 over columns 0 to 9, so the list row below spans the same
  // ten columns: label, the combo over seven, the counter, the lock box.
  QGridLayout* bridgeGrid = group(bridge, 0, kFirstSizeField, 5);
  combo1_ = new QComboBox(bridge);
  NameControl(combo1_, QStringLiteral("Combo1"), QStringLiteral("支座桩基列表"));
  combo1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo1_->setMinimumContentsLength(40);
  connect(combo1_, &QComboBox::activated, this, &BearingWindow::ApplyRecord);
  label7_ = new QLabel(QStringLiteral("0/0"), bridge);
  label7_->setObjectName(QStringLiteral("Label7"));
  check1_ = new QCheckBox(QStringLiteral("锁定数据"), bridge);
  NameControl(check1_, QStringLiteral("Check1"), QStringLiteral("锁定数据"));
  bridgeGrid->addWidget(MakeLabel(QStringLiteral("列表"), combo1_, bridge), 1, 0);
  bridgeGrid->addWidget(combo1_, 1, 1, 1, 7);
  bridgeGrid->addWidget(label7_, 1, 8);
  bridgeGrid->addWidget(check1_, 1, 9);

  auto* pads = new QGroupBox(QStringLiteral("支座垫石"), this);
  QGridLayout* padGrid = group(pads, kFirstSizeField, kFirstPileField, 3);
  check2_ = new QCheckBox(QStringLiteral("支座垫石"), pads);
  NameControl(check2_, QStringLiteral("Check2"), QStringLiteral("支座垫石"));
  padGrid->addWidget(check2_, 1, 4, 1, 2);
  auto* piles = new QGroupBox(QStringLiteral("群桩基础"), this);
  // Four pile inputs in two columns take rows 0 and 1, so Check3 goes to row 2.
  QGridLayout* pileGrid = group(piles, kFirstPileField, 14, 2);
  check3_ = new QCheckBox(QStringLiteral("群桩基础"), piles);
  NameControl(check3_, QStringLiteral("Check3"), QStringLiteral("群桩基础"));
  pileGrid->addWidget(check3_, 2, 0, 1, 2);
  auto* sizes = new QHBoxLayout;
  sizes->addWidget(pads, 3);
  sizes->addWidget(piles, 2);

  auto* note = new QLabel(QString::fromUtf8(kNote), this);
  note->setObjectName(QStringLiteral("Label8"));
  note->setWordWrap(true);

  // ---- progress ----
  auto* progress = new QGroupBox(QStringLiteral("进度"), this);
  auto* progressGrid = new QHBoxLayout(progress);
  struct ProgressSpec {
    const char* name;
    const char* label;
  };
  const ProgressSpec state[3] = {{"QZH", "桥梁桩号"}, {"QXH", "桥梁序号"}, {"DZH", "垫石序号"}};
  for (const ProgressSpec& s : state) {
    const QString label = QString::fromUtf8(s.label);
    QLineEdit* field = MakeField(QString::fromUtf8(s.name), label, nullptr, progress, true);
    fields_[s.name] = field;
    QLabel* caption = MakeLabel(label, field, progress);
    // Only the DZH caption is kept, renamed DZ, because ShowProgress switches its text between pad
    // and pile numbering.
    if (std::string(s.name) == "DZH") {
      dz_ = caption;
      dz_->setObjectName(QStringLiteral("DZ"));
    }
    progressGrid->addWidget(caption);
    progressGrid->addWidget(field);
  }

  auto* buttons = new QHBoxLayout;
  struct ButtonSpec {
    const char* name;
    void (BearingWindow::*action)();
  };
  const ButtonSpec buttonSpecs[4] = {{"平面展图", &BearingWindow::DrawIntoPlan},
                                     {"记录数据", &BearingWindow::Record},
                                     {"查看数据", &BearingWindow::OpenList},
                                     {"退出", &BearingWindow::AskToClose}};
  for (const ButtonSpec& s : buttonSpecs) {
    QPushButton* button = MakeButton(QString::fromUtf8(s.name), QString::fromUtf8(s.name), this);
    connect(button, &QPushButton::clicked, this, s.action);
    buttons->addWidget(button);
  }

  QHBoxLayout* top =
      MakeHeadingRow(QStringLiteral("Qelvix--桥梁支座垫石和群桩基础计算"), &label19_, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(bridge);
  layout->addLayout(sizes);
  layout->addWidget(note);
  layout->addWidget(progress);
  layout->addLayout(buttons);

  std::vector<QLineEdit*> inputs;
  for (const InputSpec& s : kInputs) inputs.push_back(Field(s.name));
  ChainInputs(this, inputs);
  // QZH follows every change of KQ, so it shows the first pier before anything is drawn.
  connect(Field("KQ"), &QLineEdit::textChanged, this, &BearingWindow::ShowFirstPier);
  connect(check1_, &QCheckBox::toggled, this, &BearingWindow::ApplyLocks);

  // Opening: locked, pads and piles chosen, the range, the first line of the list.
  check1_->setChecked(true);
  check2_->setChecked(true);
  check3_->setChecked(true);
  // Called directly as well, because setChecked emits toggled only when the state actually
  // changes.
  ApplyLocks();
  ShowAlignmentRange(context_, label19_);
  LoadList(false);
}

void BearingWindow::ApplyLocks() {
  const bool locked = check1_->isChecked();
  // i >= kFirstSizeField marks J1 through D2, the inputs the lock treats differently from the
  // bridge fields.
  for (int i = 0; i < 14; ++i) LockInputField(Field(kInputs[i].name), locked, i >= kFirstSizeField);
}

// QZH at the first pier, KQ, with the fixed prefix "K".
void BearingWindow::ShowFirstPier() {
  // Unlike ShowProgress, which uses the session's chainage prefix, this always writes with the
  // fixed one.
  SetFieldText(Field("QZH"), ChainageTextFixed(ChainageValue(FieldText(Field("KQ"))), "K"));
}

void BearingWindow::LoadList(bool selectLast) {
  const int index = LoadStructureListInto(
      combo1_, label7_, context_.session.ParameterFolder() / kBearingListFileName, selectLast);
  // A negative index leaves the inputs as they are.
  if (index >= 0) ApplyRecord(index);
}

void BearingWindow::ApplyRecord(int index) {
  // Both the activated signal and LoadList pass their index here; an index outside the combo
  // changes nothing.
  if (index < 0 || index >= combo1_->count()) return;
  BearingFields f = ParseBearingRecord(combo1_->itemText(index).toStdString());
  const auto texts = BearingFieldTexts(f);
  // The check boxes are not part of a record and keep their state.
  for (size_t i = 0; i < texts.size(); ++i) SetFieldText(Field(kInputs[i].name), *texts[i]);
  // A selected bridge starts at its first pier, even when KQ reads as before.
  ShowFirstPier();
  ShowStructureListPosition(label7_, combo1_, index);
}

BearingFields BearingWindow::Fields() const {
  BearingFields f;
  const auto texts = BearingFieldTexts(f);
  // Reads the inputs with the same index pairing that ApplyRecord writes with, then adds the two
  // check boxes, which no record stores.
  for (size_t i = 0; i < texts.size(); ++i) *texts[i] = FieldText(Field(kInputs[i].name));
  f.pads = check2_->isChecked();
  f.piles = check3_->isChecked();
  return f;
}

void BearingWindow::ShowProgress(const BearingRun& run) {
  // With no pier computed, the progress fields keep their previous text.
  if (run.piers.empty()) return;
  Session& session = context_.session;
  const BearingPier& last = run.piers.back();
  SetFieldText(Field("QZH"), ChainageTextFixed(last.chainage, session.chainagePrefix));
  // Piers drawn over piers planned: a stop outside the alignment at the eighth of twelve piers
  // gives 7/12.
  SetFieldText(Field("QXH"), std::to_string(run.piers.size()) + "/" + std::to_string(run.count));
  // The last list drawn: the piles when they were drawn, else the pads.
  const bool piles = !last.piles.empty() && !run.outsideAt;
  const BearingFields f = Fields();
  // Only the non-blank offsets count, since they are paired with an empty distance list; "1;2;"
  // gives 2, shown as 2/2.
  const size_t items = PairOffsets(piles ? f.pileOffsets : f.padOffsets, "").size();
  dz_->setText(piles ? QStringLiteral("群桩序号") : QStringLiteral("垫石序号"));
  SetFieldText(Field("DZH"), std::to_string(items) + "/" + std::to_string(items));
}

void BearingWindow::DrawIntoPlan() {
  const BearingFields fields = Fields();
  // Checked before the drawing is opened, so nothing starts when neither part is chosen;
  // BearingInputProblem repeats it inside with the other checks.
  if (!fields.pads && !fields.piles) {
    context_.dialogs.ShowMessage(kBearingNothingChosenMessage, kCaptionError);
    return;
  }
  Session& session = context_.session;
  StructurePlanRequest request;
  request.file = session.PlanDrawingPath();
  request.maximize = session.cadMaximize;
  request.ask = true;
  DrawIntoPlanDrawing(context_.drawing, context_.dialogs, request, kBearingPlanSaveQuestion,
                      [&](CadConnection& cad) {
                        // The window comes back to the front before any message or progress is
                        // shown.
                        raise();
                        activateWindow();
                        // A problem makes the callback return false. A pier outside the alignment
                        // does the same, but only after the piers before it have been drawn and
                        // shown.
                        if (const auto problem = BearingInputProblem(fields)) {
                          context_.dialogs.ShowMessage(problem->message, problem->caption);
                          return false;
                        }
                        ProjectEngine engine(session.ParameterFolder(), session.transitionModes,
                                             &context_.dialogs);
                        engine.ShareLastChainage(&session.lastChainage);
                        const BearingRun run = ComputeBearings(engine, fields);
                        DrawBearings(cad, run);
                        ShowProgress(run);
                        if (run.outsideAt) {
                          context_.dialogs.ShowMessage(kBridgeOutOfRangeMessage, kCaptionError);
                          return false;
                        }
                        cad.document->SetVariable("PDMODE", 2);
                        cad.document->SetVariable("PDSIZE", 2);
                        return true;
                      });
}

void BearingWindow::Record() {
  const BearingFields fields = Fields();
  // Recording is stricter than drawing: all fourteen texts, the name and both distance lists
  // included, must be filled whatever the check boxes say.
  if (BearingRecordMissing(fields)) {
    context_.dialogs.ShowMessage(kBearingRecordMissingMessage, kCaptionError);
    return;
  }
  const auto file = context_.session.ParameterFolder() / kBearingListFileName;
  // On failure the path is shown and the list is not reloaded.
  if (!AppendListLine(file, BearingRecordLine(fields))) {
    context_.dialogs.ShowMessage("保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return;
  }
  context_.dialogs.ShowMessage(kRecordedNotice, kCaptionNotice);
  // The list is reloaded from the file, so the combo and counter include the new line.
  LoadList(true);
}

void BearingWindow::OpenList() {
  OpenListFile(context_, context_.session.ParameterFolder() / kBearingListFileName);
}

void BearingWindow::AskToClose() { AskToCloseWindow(context_, this); }

}  // namespace qelvix
