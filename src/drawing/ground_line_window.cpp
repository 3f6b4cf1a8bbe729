/*
 * Builds the ground-line window, with two file rows (centre stakes, ground points) each holding an
 * open button, a combo and a status label, then the spacing and tolerance fields, three option
 * checkboxes, four action buttons and a progress row. Loading a file parses it into stakes_ or
 * points_, which stay in the window until the next successful load replaces them. Each action
 * builds a GroundLineJob from both parsed files, the tolerance field and the workspace root, runs
 * one operation, and receives progress through the job's callback into ShowProgress. ShowDone
 * writes the finishing text to label5_ unless the run stopped for missing stakes or unavailable
 * CAD. Closing removes the error file under the workspace root.
 */
#include "drawing/ground_line_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/value_text.h"
#include "drawing/column_split_window.h"
#include "drawing/qt_ground_line_controls.h"
#include "platform/qt_controls.h"
#include "files/text_file.h"
#include "workspace/about.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Filter string for the open dialog: .csv files first, then .txt.
constexpr const char* kFileFilter = "表格文件(*.csv);;文本文件(*.txt)";
// Shown one per label inside the hidden notes panel under the 说明 checkbox.
constexpr const char* kNotes[] = {
    "1.中桩数据(桩号、实测高)必须有,套电子图加设计高及图XY坐标。",
    "2.绘原地面线时横断点数据必须在Excel中排序(升序,桩号主,偏距次)。",
    "3.每个断面桩号最多100组断面点数据。",
};

QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(U(caption), parent);
  NameControl(button, U(name), U(caption));
  button->setAutoDefault(true);  // Enter presses the focused button
  return button;
}

QCheckBox* MakeCheck(const char* name, const char* caption, QWidget* parent) {
  auto* check = new QCheckBox(U(caption), parent);
  NameControl(check, U(name), U(caption));
  return check;
}

// Registered with an empty caption; its text is filled later by loading or progress.
QLabel* MakeStatusLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  NameControl(label, U(name), QString());
  label->setMinimumWidth(70);
  return label;
}

}  // namespace

GroundLineWindow::GroundLineWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(U(kGroundLineWindowName));
  setWindowTitle(U(kWindowCaptionPrefix) + U(kGroundLineWindowTitle));
  setAccessibleName(windowTitle());
  setAccessibleDescription(objectName());

  // The two files.
  auto* files = new QGridLayout;
  QPushButton* openStakes = MakeButton("打开中桩", "打开中桩数据文件:", this);
  combo1_ = new QComboBox(this);
  NameControl(combo1_, QStringLiteral("Combo1"), U("中桩数据"));
  label1_ = MakeStatusLabel("Label1", this);
  QPushButton* openPoints = MakeButton("打开横断", "打开横断数据文件:", this);
  combo2_ = new QComboBox(this);
  NameControl(combo2_, QStringLiteral("Combo2"), U("横断数据"));
  label2_ = MakeStatusLabel("Label2", this);
  // Sizing from the minimum contents length of 24 keeps a combo from widening to fit long loaded
  // lines.
  for (QComboBox* combo : {combo1_, combo2_}) {
    combo->setMinimumWidth(260);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
  }
  files->addWidget(openStakes, 0, 0);
  files->addWidget(combo1_, 0, 1);
  files->addWidget(label1_, 0, 2);
  files->addWidget(openPoints, 1, 0);
  files->addWidget(combo2_, 1, 1);
  files->addWidget(label2_, 1, 2);
  files->setColumnStretch(1, 1);
  connect(openStakes, &QPushButton::clicked, this, &GroundLineWindow::LoadStakes);
  connect(openPoints, &QPushButton::clicked, this, &GroundLineWindow::LoadPoints);
  // Picking another entry in a combo passes that combo and its own label to ShowLinePosition.
  connect(combo1_, &QComboBox::currentIndexChanged, this,
          [this] { ShowLinePosition(combo1_, label1_); });
  connect(combo2_, &QComboBox::currentIndexChanged, this,
          [this] { ShowLinePosition(combo2_, label2_); });

  // The drawing settings.
  auto* settings = new QHBoxLayout;
  text1_ = new QLineEdit(U("10"), this);
  NameControl(text1_, QStringLiteral("Text1"), U("横断面之间距离,单位:米"));
  text1_->setToolTip(U("横断面之间距离,单位:米"));
  // The spacing field is filtered by NumericKeyFilter and the tolerance field by ListKeyFilter.
  InstallGroundLineKeyFilter(text1_, &NumericKeyFilter);
  text2_ = new QLineEdit(U("0.1"), this);
  NameControl(text2_, QStringLiteral("Text2"), U("允许横断点桩号偏差，单位:米"));
  text2_->setToolTip(U("允许横断点桩号偏差，单位:米"));
  InstallGroundLineKeyFilter(text2_, &ListKeyFilter);
  for (QLineEdit* field : {text1_, text2_}) field->setMaximumWidth(80);
  auto* spacingLabel = new QLabel(U("断面间距(米):"), this);
  spacingLabel->setBuddy(text1_);
  auto* toleranceLabel = new QLabel(U("桩号偏差(米):"), this);
  toleranceLabel->setBuddy(text2_);
  check2_ = MakeCheck("Check2", "偏距高程", this);
  check0_ = MakeCheck("Check0", "原地面线", this);
  check1_ = MakeCheck("Check1", "线条颜色", this);
  settings->addWidget(spacingLabel);
  settings->addWidget(text1_);
  settings->addSpacing(12);
  settings->addWidget(toleranceLabel);
  settings->addWidget(text2_);
  settings->addSpacing(12);
  settings->addWidget(check2_);
  settings->addWidget(check0_);
  settings->addWidget(check1_);
  settings->addStretch(1);

  // The actions.
  auto* actions = new QHBoxLayout;
  QPushButton* draw = MakeButton("绘图", "绘制原地面线CAD图", this);
  QPushButton* hintCad = MakeButton("纬地", "生成纬地横断面格式", this);
  QPushButton* daoce = MakeButton("道测", "生成道测横断面地面线", this);
  QPushButton* split = MakeButton("分列1", "Excel 分列", this);
  for (QPushButton* button : {draw, hintCad, daoce, split}) {
    button->setMinimumHeight(32);
    actions->addWidget(button);
  }
  connect(draw, &QPushButton::clicked, this, &GroundLineWindow::Draw);
  connect(hintCad, &QPushButton::clicked, this, &GroundLineWindow::ConvertToHintCad);
  connect(daoce, &QPushButton::clicked, this, &GroundLineWindow::ConvertToDaoce);
  connect(split, &QPushButton::clicked, this, &GroundLineWindow::OpenColumnSplit);

  // Progress, then the elapsed time.
  auto* progress = new QHBoxLayout;
  progressBar1_ = new QProgressBar(this);
  NameControl(progressBar1_, QStringLiteral("ProgressBar1"), U("进度"));
  progressBar1_->setTextVisible(false);
  progressBar1_->setValue(0);
  label3_ = MakeStatusLabel("Label3", this);
  label4_ = MakeStatusLabel("Label4", this);
  label5_ = MakeStatusLabel("Label5", this);
  progress->addWidget(progressBar1_, 1);
  progress->addWidget(label3_);
  progress->addWidget(label4_);

  // Notes behind "说明：".
  auto* notesCheck = MakeCheck("说明", "说明：", this);
  // The notes panel starts hidden. Toggling the checkbox shows or hides it and calls adjustSize so
  // the window grows or shrinks with it.
  auto* notes = new QWidget(this);
  auto* notesLayout = new QVBoxLayout(notes);
  notesLayout->setContentsMargins(18, 0, 0, 0);
  for (const char* note : kNotes) {
    auto* label = new QLabel(U(note), notes);
    label->setWordWrap(true);
    label->setAccessibleName(label->text());
    notesLayout->addWidget(label);
  }
  notes->hide();
  connect(notesCheck, &QCheckBox::toggled, this, [this, notes](bool shown) {
    notes->setVisible(shown);
    adjustSize();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(files);
  layout->addLayout(settings);
  layout->addLayout(actions);
  layout->addLayout(progress);
  layout->addWidget(label5_);
  layout->addWidget(notesCheck);
  layout->addWidget(notes);
  layout->addStretch(1);
}

// Shows the format text before the dialog, which opens in the application's directory. A name that
// fails IsGroundLineFileName gets the wrong-file message, and text is left untouched; text is
// written only on success.
bool GroundLineWindow::ChooseFile(const char* formatText, const char* title, std::string& text) {
  context_.dialogs.ShowMessage(formatText, kGroundLineFormatCaption);
  const std::string file = context_.dialogs.OpenFileName(
      title, kFileFilter, ToUtf8(QCoreApplication::applicationDirPath()));
  if (!IsGroundLineFileName(file)) {
    context_.dialogs.ShowMessage(kGroundLineWrongFileText, kWrongFileCaption);
    return false;
  }
  text = ReadTextFile(QStringToPath(ToQString(file)));
  return true;
}

// stakes_ and the combo change only after a successful choice, so a failed pick keeps the
// previously loaded file.
void GroundLineWindow::LoadStakes() {
  std::string text;
  if (!ChooseFile(kGroundLineStakeFormatText, "选择中桩文件", text)) return;
  stakes_ = ParseGroundLineStakes(text);
  ShowLoadedLines(combo1_, label1_, stakes_.lines);
}

void GroundLineWindow::LoadPoints() {
  std::string text;
  if (!ChooseFile(kGroundLinePointFormatText, "选择断面文件", text)) return;
  points_ = ParseGroundLinePoints(text);
  ShowLoadedLines(combo2_, label2_, points_.lines);
}

// Reads the tolerance field on every call, so each action uses its current text; the spacing field
// is read only by Draw. The progress callback captures this, so the job must not outlive the
// window.
GroundLineJob GroundLineWindow::Job() {
  return GroundLineJob{stakes_,
                       points_,
                       Val(ToUtf8(text2_->text())),
                       context_.session.workspace.Root(),
                       context_.dialogs,
                       &context_.launcher,
                       [this](const GroundLineProgress& p) { ShowProgress(p); }};
}

// The bar's maximum is taken from progress.total on every call, with both counts narrowed to int.
void GroundLineWindow::ShowProgress(const GroundLineProgress& progress) {
  const GroundLineProgressTexts texts = ProgressTexts(progress);
  progressBar1_->setMaximum(static_cast<int>(progress.total));
  progressBar1_->setValue(static_cast<int>(progress.done));
  label3_->setText(ToQString(texts.percent));
  label4_->setText(ToQString(texts.count));
  label5_->setText(ToQString(texts.chainage));
  // Paint the progress; clicks wait until the run is over.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Leaves label5_ as it is when the run stopped for missing stakes or unavailable CAD; otherwise it
// shows the kind of run and the elapsed seconds.
void GroundLineWindow::ShowDone(const GroundLineRun& run, const char* kindText) {
  if (run.missingStakes || run.cadUnavailable) return;
  label5_->setText(ToQString(GroundLineDoneText(kindText, run.elapsedSeconds)));
}

// Options come from the session (drawing host, maximize) and from the spacing field and three
// checkboxes, read at click time.
void GroundLineWindow::Draw() {
  GroundLineDrawOptions options;
  options.host = context_.drawing;
  options.maximize = context_.session.cadMaximize;
  options.spacingM = Val(ToUtf8(text1_->text()));
  options.labelPoints = check2_->isChecked();
  options.groundOnly = check0_->isChecked();
  options.ownLayers = check1_->isChecked();
  ShowDone(DrawGroundLines(Job(), options), kGroundLineDrawDoneText);
}

void GroundLineWindow::ConvertToHintCad() {
  ShowDone(ConvertGroundLinesToHintCad(Job()), kGroundLineHintCadDoneText);
}

void GroundLineWindow::ConvertToDaoce() {
  ShowDone(ConvertGroundLinesToDaoce(Job()), kGroundLineDaoceDoneText);
}

// Does nothing when the context provides no openWindow callback.
void GroundLineWindow::OpenColumnSplit() {
  if (context_.openWindow) context_.openWindow(kColumnSplitWindowName);
}

// Removes the error file under the workspace root before the base class handles the close.
void GroundLineWindow::closeEvent(QCloseEvent* event) {
  RemoveGroundLineErrorFile(context_.session.workspace.Root());
  QWidget::closeEvent(event);
}

}  // namespace qelvix
