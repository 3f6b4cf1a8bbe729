/*
 * Builds the 结构单 window: the input fields, the XZ/ZZ option pair, the corner output fields and
 * four buttons, wired to ComputeSingleStructure and SaveSingleStructureTable. Compute reads every
 * input text and either shows a refusal message or fills X1..X4 and Y1..Y4. Save takes those
 * output texts, so it depends on Compute having filled them first. Save and 查看 both use the same
 * file in the workspace root.
 */
#include "structures/single_structure_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/text_helpers.h"
#include "platform/launcher.h"
#include "structures/single_structure.h"
#include "platform/qt_controls.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

constexpr const char* kSavedNotice = "结构坐标保存完毕，请自行查看表格！";
constexpr const char* kSaveFirstMessage = "请先点【计算】，再点【保存】！";
constexpr const char* kQuitQuestion = "你确定要退出本应用程序吗？如果退出，请保存好数据哦";

}  // namespace

SingleStructureWindow::SingleStructureWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  SetToolCaption(this, QStringLiteral("单结构物坐标计算"));

  auto* inputs = new QGroupBox(QStringLiteral("结构物参数"), this);
  auto* inputGrid = new QGridLayout(inputs);
  // Each spec places one input, with its label in grid column 2·column and the field in the next,
  // so two label/field pairs fill a row of four columns.
  struct FieldSpec {
    QLineEdit** field;
    const char* name;
    const char* label;
    int row;
    int column;
  };
  const FieldSpec fields[8] = {
      {&x0_, "X0", "结构中心X", 0, 0}, {&y0_, "Y0", "结构中心Y", 0, 1},
      {&tx_, "TX", "结构切线角", 1, 0}, {&pj_, "PJ", "右 夹 角α", 1, 1},
      {&a1_, "A1", "左距a", 2, 0},     {&b1_, "B1", "右距b", 2, 1},
      {&c1_, "c1", "前距c", 3, 0},     {&d1_, "D1", "后距d", 3, 1},
  };
  for (const FieldSpec& f : fields) {
    const QString label = QString::fromUtf8(f.label);
    *f.field = MakeField(QString::fromUtf8(f.name), label, &ListKeyFilter, inputs);
    inputGrid->addWidget(MakeLabel(label, *f.field, inputs), f.row, 2 * f.column);
    inputGrid->addWidget(*f.field, f.row, 2 * f.column + 1);
  }
  // α starts at 90, a structure square to the road.
  pj_->setText(QStringLiteral("90"));
  tx_->setToolTip(QStringLiteral("格式:D.MMSS"));
  pj_->setToolTip(QStringLiteral("格式:D.MMSS"));

  auto* modeRow = new QHBoxLayout;
  auto* modeGroup = new QButtonGroup(inputs);
  // The two options share one button group, so checking one unchecks the other. XZ is the default,
  // which Compute reads as squareEnds false.
  xz_ = MakeOption(QStringLiteral("XZ"), QStringLiteral("斜交斜做"), inputs);
  zz_ = MakeOption(QStringLiteral("ZZ"), QStringLiteral("斜交正做"), inputs);
  for (QRadioButton* option : {xz_, zz_}) {
    modeGroup->addButton(option);
    modeRow->addWidget(option);
  }
  modeRow->addStretch();
  xz_->setChecked(true);
  // Rows 4 and 5 span all four grid columns under the field pairs.
  inputGrid->addLayout(modeRow, 4, 0, 1, 4);
  auto* note = new QLabel(
      QStringLiteral("注:a.b为通道的左右轴线长度;c.d为通道轴线与前后的垂直宽度;角度D.MS"), inputs);
  note->setWordWrap(true);
  note->setTextFormat(Qt::PlainText);
  inputGrid->addWidget(note, 5, 0, 1, 4);

  auto* outputs = new QGroupBox(QStringLiteral("结构物坐标"), this);
  auto* outputGrid = new QGridLayout(outputs);
  outputGrid->addWidget(new QLabel(QStringLiteral("X坐标"), outputs), 0, 1, Qt::AlignHCenter);
  outputGrid->addWidget(new QLabel(QStringLiteral("Y坐标"), outputs), 0, 2, Qt::AlignHCenter);
  const char* corners[4] = {"左前", "左后", "右前", "右后"};
  for (int i = 0; i < 4; ++i) {
    const QString label = QString::fromUtf8(corners[i]);
    // The output fields get no key filter. Their object names X1..X4 and Y1..Y4 follow the corner
    // order 左前, 左后, 右前, 右后 of SingleStructureResult.
    x_[i] = MakeField(QStringLiteral("X%1").arg(i + 1), label + QStringLiteral("X"), nullptr,
                      outputs, true);
    y_[i] = MakeField(QStringLiteral("Y%1").arg(i + 1), label + QStringLiteral("Y"), nullptr,
                      outputs, true);
    outputGrid->addWidget(MakeLabel(label, x_[i], outputs), i + 1, 0);
    outputGrid->addWidget(x_[i], i + 1, 1);
    outputGrid->addWidget(y_[i], i + 1, 2);
  }

  auto* buttons = new QHBoxLayout;
  struct ButtonSpec {
    const char* name;
    const char* caption;
    void (SingleStructureWindow::*action)();
  };
  // Each button is bound through a member-function pointer, and the table order is also the order
  // of the buttons in the row.
  const ButtonSpec buttonSpecs[4] = {
      {"计算", "计算(&A)", &SingleStructureWindow::Compute},
      {"保存", "保存(&S)", &SingleStructureWindow::Save},
      {"查看", "查看(&E)", &SingleStructureWindow::OpenTable},
      {"退出", "退出(&Q)", &SingleStructureWindow::AskToClose},
  };
  for (const ButtonSpec& s : buttonSpecs) {
    QPushButton* button =
        MakeButton(QString::fromUtf8(s.name), QString::fromUtf8(s.caption), this);
    connect(button, &QPushButton::clicked, this, s.action);
    buttons->addWidget(button);
  }

  // Enter moves on to the next input; in the last one it computes.
  const std::array<QLineEdit*, 8> order = {x0_, y0_, tx_, pj_, a1_, b1_, c1_, d1_};
  // setTabOrder chains each field to the next, so Tab follows the same sequence as Enter: X0, Y0,
  // TX, PJ, A1, B1, c1, D1.
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + 1 < order.size()) {
      setTabOrder(order[i], order[i + 1]);
      connect(order[i], &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    } else {
      connect(order[i], &QLineEdit::returnPressed, this, &SingleStructureWindow::Compute);
    }
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(QStringLiteral("单结构物坐标"), this));
  layout->addWidget(inputs);
  layout->addWidget(outputs);
  layout->addLayout(buttons);
}

void SingleStructureWindow::Compute() {
  SingleStructureFields f;
  f.x0 = FieldText(x0_);
  f.y0 = FieldText(y0_);
  f.tangent = FieldText(tx_);
  f.skew = FieldText(pj_);
  f.a = FieldText(a1_);
  f.b = FieldText(b1_);
  f.c = FieldText(c1_);
  f.d = FieldText(d1_);
  // With ZZ checked the ends are square to the axis; otherwise the end faces follow the road (XZ).
  f.squareEnds = zz_->isChecked();
  const SingleStructureResult r = ComputeSingleStructure(f);
  // A blank field brings a notice and a 0 or 180° angle an error. The outputs are left untouched
  // on refusal, so earlier results stay visible.
  if (!r.Ok()) {
    context_.dialogs.ShowMessage(r.message, r.status == StructureStatus::kMissingInput
                                                ? kCaptionNotice
                                                : kCaptionError);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    SetFieldText(x_[i], r.x[i]);
    SetFieldText(y_[i], r.y[i]);
  }
  context_.dialogs.ShowMessage(kSavedNotice, kCaptionNotice);
}

void SingleStructureWindow::Save() {
  // An empty X1 means Compute has not filled the outputs yet.
  if (x_[0]->text().isEmpty()) {
    context_.dialogs.ShowMessage(kSaveFirstMessage, kCaptionNotice);
    return;
  }
  // The table is built from the output texts as they stand, not from recomputed values.
  std::array<std::string, 4> x, y;
  for (int i = 0; i < 4; ++i) {
    x[i] = FieldText(x_[i]);
    y[i] = FieldText(y_[i]);
  }
  if (SaveSingleStructureTable(context_.session.workspace.Root(), x, y, context_.dialogs))
    context_.dialogs.ShowMessage(kSavedNotice, kCaptionNotice);
}

// Uses the same path as Save: the workspace root plus the fixed table name.
void SingleStructureWindow::OpenTable() {
  OpenOrReport(context_.launcher, context_.dialogs,
               context_.session.workspace.Root() / kSingleStructureFileName);
}

void SingleStructureWindow::AskToClose() {
  // Closes only when the user confirms; cancelling leaves the window and its fields as they were.
  if (context_.dialogs.ConfirmOkCancel(kQuitQuestion, kCaptionSave)) close();
}

}  // namespace qelvix
