#include "workspace/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>
#include <functional>
#include <iterator>

#include "base/chainage_text.h"
#include "alignment/cross_section_template.h"
#include "alignment/project_engine.h"
#include "cad/drawing_host.h"
#include "platform/qt_controls.h"
#include "platform/qt_strings.h"
#include "workspace/about.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

constexpr const char* kDefaultPrefix = "K";
constexpr const char* kDefaultModes = "11";
constexpr const char* kModesTip = "两位数,分别代表加宽超高方式,每位1线性3三次4四次";
constexpr const char* kPrefixTip = "桩号前缀";
constexpr int kClockIntervalMs = 200;
constexpr int kToolButtonWidth = 104;
constexpr int kToolButtonHeight = 32;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The key filters of the settings fields look at the character a key types.
// Keys that type nothing (arrows, Home, Delete, modifiers) and Tab/Esc are
// left alone; Backspace and Enter always pass; any other character must pass
// the field's test (control characters do not). The editing shortcuts are
// not typing and are checked before this.
bool DropsKey(const QKeyEvent* event, const std::function<bool(QChar)>& accepts) {
  switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
      return false;
    default:
      break;
  }
  const QString text = event->text();
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    if (!accepts(c)) return true;
  }
  return false;
}

// Select all, copy, cut, undo and redo work in the settings fields as in any
// field (a keyboard sends them with control characters, Ctrl+A with U+0001).
// A paste is handled apart: it brings in only the characters typing could.
bool IsEditingShortcut(const QKeyEvent* event) {
  for (QKeySequence::StandardKey key : {QKeySequence::SelectAll, QKeySequence::Copy,
                                        QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
    if (event->matches(key)) return true;
  return false;
}

// The characters of text that the field's key filter lets through.
QString KeepOnly(const QString& text, bool (*accepts)(QChar)) {
  QString kept;
  for (QChar c : text)
    if (accepts(c)) kept += c;
  return kept;
}

// A range label is read out by its text, the range itself
// ("平:K0+000～K2+345.600"), and is empty, for a screen reader too, when the
// project has no such range.
void SetRangeText(QLabel* label, const QString& text) {
  label->setText(text);
  label->setAccessibleName(text);
}

bool IsPrefixChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '.';
}

bool IsModesChar(QChar c) {
  const char16_t u = c.unicode();
  return u == '1' || u == '3' || u == '4' || u == '.';
}

}  // namespace

QString ClockText(const QDateTime& time) {
  static const char* const kWeekdays[] = {"星期一", "星期二", "星期三", "星期四",
                                          "星期五", "星期六", "星期日"};
  const int day = time.date().dayOfWeek();  // 1 = Monday … 7 = Sunday
  QString text = QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (day >= 1 && day <= 7) text += QStringLiteral("  ") + U(kWeekdays[day - 1]);
  return text;
}

MainWindow::MainWindow(AppContext& context, const WindowFactory& factory, QWidget* parent)
    : QMainWindow(parent), context_(context), factory_(factory) {
  context_.openWindow = [this](const std::string& name) { return OpenToolWindow(U(name.c_str())); };
  setObjectName(QStringLiteral("主窗口"));
  setWindowTitle(U(kMainWindowCaption));
  setAccessibleName(U(kMainWindowCaption));
  BuildUi();
  BuildMenus();

  // Load step: top-left corner of the screen, the clock, the workspace and
  // its first project, then the settings at their defaults.
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().topLeft());
  clock_ = new QTimer(this);
  clock_->setInterval(kClockIntervalMs);
  connect(clock_, &QTimer::timeout, this, &MainWindow::UpdateClock);
  clock_->start();
  UpdateClock();

  context_.session.chainagePrefix = kDefaultPrefix;
  text1_->setText(U(kDefaultPrefix));
  context_.session.workspace.EnsureCreated();
  ReloadProjects();
  if (combo1_->count() > 0) SelectProjectAt(0);
  context_.session.currentProject = ToUtf8(combo1_->currentText());

  text2_->setText(U(kDefaultModes));
  OnModesChanged(text2_->text());
  label3_->hide();
  check1_->setChecked(true);
  context_.session.cadMaximize = true;
}

MainWindow::~MainWindow() {
  // The tool windows have no parent; they end with the main window.
  for (auto& [name, window] : toolWindows_) delete window.data();
}

void MainWindow::BuildUi() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(8);

  // Project selector with 新建 and 删除.
  auto* projectRow = new QHBoxLayout;
  auto* projectLabel = new QLabel(U("项目"), central);
  NameControl(projectLabel, QStringLiteral("Label1"), U("项目"));
  combo1_ = new QComboBox(central);
  combo1_->setEditable(true);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->setCompleter(nullptr);  // a new name must not be completed to an old one
  combo1_->lineEdit()->setPlaceholderText(U("请选择项目！"));
  combo1_->setMinimumWidth(260);
  combo1_->setMinimumHeight(28);
  NameControl(combo1_, QStringLiteral("Combo1"), U("项目"));
  projectLabel->setBuddy(combo1_);
  combo1_->lineEdit()->installEventFilter(this);
  connect(combo1_, qOverload<int>(&QComboBox::activated), this, &MainWindow::SelectProjectAt);
  newButton_ = new QPushButton(U("新建"), central);
  NameControl(newButton_, U("新建项目"), U("新建"));
  connect(newButton_, &QPushButton::clicked, this, &MainWindow::NewProject);
  deleteButton_ = new QPushButton(U("删除"), central);
  NameControl(deleteButton_, U("删除项目"), U("删除"));
  connect(deleteButton_, &QPushButton::clicked, this, &MainWindow::DeleteProject);
  projectRow->addWidget(projectLabel);
  projectRow->addWidget(combo1_, 1);
  projectRow->addWidget(newButton_);
  projectRow->addWidget(deleteButton_);
  layout->addLayout(projectRow);

  // Settings: chainage prefix (hint Label3 while the mouse is over it),
  // transition modes, CAD maximised.
  auto* settingsRow = new QHBoxLayout;
  text1_ = new QLineEdit(central);
  text1_->setToolTip(U(kPrefixTip));
  text1_->setFixedWidth(56);
  NameControl(text1_, QStringLiteral("Text1"), U(kPrefixTip));
  text1_->installEventFilter(this);
  connect(text1_, &QLineEdit::textChanged, this, &MainWindow::OnPrefixChanged);
  label3_ = new QLabel(U(kPrefixTip), central);
  NameControl(label3_, QStringLiteral("Label3"), U(kPrefixTip));
  label3_->setStyleSheet(
      QStringLiteral("QLabel { background: #ffffe1; border: 1px solid #a0a0a0; padding: 1px 4px; }"));
  QSizePolicy keepPlace = label3_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  label3_->setSizePolicy(keepPlace);
  text2_ = new QLineEdit(central);
  text2_->setToolTip(U(kModesTip));
  text2_->setFixedWidth(56);
  NameControl(text2_, QStringLiteral("Text2"), U(kModesTip));
  text2_->installEventFilter(this);
  // The settings fields take single keys only: no input-method composition.
  text1_->setAttribute(Qt::WA_InputMethodEnabled, false);
  text2_->setAttribute(Qt::WA_InputMethodEnabled, false);
  text1_->setValidator(new CharacterFilter(IsPrefixChar, text1_));
  text2_->setValidator(new CharacterFilter(IsModesChar, text2_));
  connect(text2_, &QLineEdit::textChanged, this, &MainWindow::OnModesChanged);
  check1_ = new QCheckBox(QStringLiteral("CADmax"), central);
  NameControl(check1_, QStringLiteral("Check1"), QStringLiteral("CADmax"));
  connect(check1_, &QCheckBox::clicked, this,
          [this](bool ticked) { context_.session.cadMaximize = ticked; });
  settingsRow->addWidget(text1_);
  settingsRow->addWidget(label3_);
  settingsRow->addSpacing(12);
  settingsRow->addWidget(text2_);
  settingsRow->addSpacing(12);
  settingsRow->addWidget(check1_);
  settingsRow->addStretch(1);
  layout->addLayout(settingsRow);

  // Ranges of the selected project.
  auto* ranges = new QVBoxLayout;
  ranges->setSpacing(2);
  pk_ = new QLabel(central);
  NameControl(pk_, QStringLiteral("PK"), QString());
  sk_ = new QLabel(central);
  NameControl(sk_, QStringLiteral("SK"), QString());
  for (QLabel* label : {pk_, sk_}) {
    label->setMinimumHeight(20);
    label->setStyleSheet(QStringLiteral("color: #1a3f8f;"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ranges->addWidget(label);
  }
  layout->addLayout(ranges);

  // Tool buttons: the project's windows on the left, the small tools in 小工具.
  auto* tools = new QHBoxLayout;
  tools->setSpacing(10);
  auto* projectTools = new QGroupBox(U("项目计算"), central);
  NameControl(projectTools, U("项目计算"), U("项目计算"));
  auto* projectGrid = new QGridLayout(projectTools);
  int placed = 0;
  for (const ToolButtonEntry& entry : kProjectToolButtons) {
    if (QPushButton* button = AddToolButton(entry)) {
      button->setParent(projectTools);
      projectGrid->addWidget(button, placed % 4, placed / 4);
      ++placed;
    }
  }
  projectTools->setVisible(placed > 0);
  projectGrid->setRowStretch(4, 1);
  tools->addWidget(projectTools);

  frame1_ = new QGroupBox(U("小工具"), central);
  NameControl(frame1_, QStringLiteral("Frame1"), U("小工具"));
  auto* smallGrid = new QGridLayout(frame1_);
  placed = 0;
  for (const ToolButtonEntry& entry : kSmallToolButtons) {
    if (QPushButton* button = AddToolButton(entry)) {
      button->setParent(frame1_);
      smallGrid->addWidget(button, placed / 3, placed % 3);
      ++placed;
    }
  }
  frame1_->setVisible(placed > 0);
  smallGrid->setRowStretch(4, 1);
  tools->addWidget(frame1_, 1);
  layout->addLayout(tools, 1);

  // Bottom line: a notice and the clock.
  auto* bottom = new QHBoxLayout;
  auto* notice = new QLabel(U("项目计算需先选择或新建项目；小工具无需项目。"), central);
  NameControl(notice, QStringLiteral("Label2"), notice->text());
  notice->setStyleSheet(QStringLiteral("color: #606060;"));
  label4_ = new QLabel(U("2020-08-01 00:00:00  星期六"), central);
  NameControl(label4_, QStringLiteral("Label4"), U("时钟"));
  bottom->addWidget(notice, 1);
  bottom->addWidget(label4_);
  layout->addLayout(bottom);

  setCentralWidget(central);
}

void MainWindow::BuildMenus() {
  auto* files = menuBar()->addAction(U("文件(&G)"));
  files->setObjectName(U("工具文件"));
  connect(files, &QAction::triggered, this, &MainWindow::OpenWorkspaceFolder);
  auto* project = menuBar()->addAction(U("项目(&X)"));
  project->setObjectName(U("项目文件"));
  connect(project, &QAction::triggered, this, &MainWindow::OpenProjectFolder);
  // The drawing window, for looking at and editing DXF drawings (for example
  // a point file plotted by qelvix-cli) without drawing from a tool first.
  if (context_.drawing) {
    auto* drawing = menuBar()->addAction(U("图形(&T)"));
    drawing->setObjectName(U("图形窗口"));
    connect(drawing, &QAction::triggered, this,
            [this] { context_.drawing->Show(context_.session.cadMaximize); });
  }
  auto* about = menuBar()->addAction(U("关于(&B)"));
  about->setObjectName(U("关于1"));
  connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
}

QPushButton* MainWindow::AddToolButton(const ToolButtonEntry& entry) {
  const QString name = U(entry.name);
  if (!factory_.Find(name)) return nullptr;  // its window is not built in this program
  auto* button = new QPushButton(U(entry.caption));
  NameControl(button, name, U(entry.caption));
  button->setMinimumSize(kToolButtonWidth, kToolButtonHeight);
  connect(button, &QPushButton::clicked, this, [this, name] { OpenToolWindow(name); });
  return button;
}

QWidget* MainWindow::OpenToolWindow(const QString& buttonName) {
  const WindowEntry* entry = factory_.Find(buttonName);
  if (!entry) return nullptr;
  if (entry->needsProject && !context_.session.HasProject()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return nullptr;
  }
  if (!entry->target.isEmpty() && entry->target != buttonName)
    return OpenToolWindow(entry->target);
  if (!entry->create) return nullptr;
  QPointer<QWidget>& slot = toolWindows_[buttonName];
  if (!slot) {
    QWidget* window = entry->create(context_);
    if (!window) return nullptr;
    if (!window->isWindow()) window->setWindowFlag(Qt::Window, true);
    // Closing a tool window ends it; the next click builds a fresh one.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    slot = window;
  }
  QWidget* window = slot.data();
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* MainWindow::ToolWindow(const QString& buttonName) const {
  auto it = toolWindows_.find(buttonName);
  return it == toolWindows_.end() ? nullptr : it->second.data();
}

void MainWindow::ReloadProjects() {
  combo1_->clear();
  for (const std::string& name : context_.session.workspace.ProjectNames())
    combo1_->addItem(ToQString(name));
}

void MainWindow::SelectProjectAt(int index) {
  if (index < 0 || index >= combo1_->count()) return;
  if (combo1_->currentIndex() != index) combo1_->setCurrentIndex(index);
  combo1_->setEditText(combo1_->itemText(index));
  RunSelection();
}

void MainWindow::RunSelection() {
  const std::string name = ToUtf8(combo1_->currentText());
  context_.session.currentProject = name;
  if (!context_.session.workspace.CheckProjectFolders(name, context_.dialogs)) {
    // A project whose folders are missing is not selected: the project
    // windows would otherwise write into a half-missing folder tree.
    combo1_->setEditText(QString());
    context_.session.currentProject.clear();
    return;
  }
  ShowRanges();
  newButton_->setFocus();
}

void MainWindow::ShowRanges() {
  Session& session = context_.session;
  ProjectEngine engine(session.ParameterFolder(), session.transitionModes, &context_.dialogs);
  const AlignmentEvaluation alignment = engine.EvaluateAlignment(0, 0, 0);
  const auto range = [&](const char* head, double start, double end) {
    if (start == 0 && end == 0) return QString();
    return U(head) + ToQString(ChainageText(start, session.chainagePrefix)) + U("～") +
           ToQString(ChainageText(end, session.chainagePrefix));
  };
  SetRangeText(pk_, range("平:", alignment.alignmentStart, alignment.alignmentEnd));
  const ProfileResult profile = engine.ProfileElevation(0);
  SetRangeText(sk_, range("竖:", profile.profileStart, profile.profileEnd));
}

void MainWindow::NewProject() {
  const QString name = combo1_->currentText();
  const std::string utf8 = ToUtf8(name);
  if (!context_.session.workspace.CreateProject(utf8, context_.dialogs)) return;
  context_.session.currentProject = utf8;
  ReloadProjects();
  const int index = combo1_->findText(name, Qt::MatchExactly);
  if (index >= 0) combo1_->setCurrentIndex(index);
  combo1_->setEditText(name);
}

void MainWindow::DeleteProject() {
  // Workspace::DeleteProject refuses an empty name with "请选择一个项目！".
  Session& session = context_.session;
  if (!session.workspace.DeleteProject(session.currentProject, context_.dialogs)) return;
  ReloadProjects();
  combo1_->setCurrentIndex(-1);
  combo1_->setEditText(QString());
  session.currentProject.clear();
  // The ranges belonged to the deleted project.
  SetRangeText(pk_, QString());
  SetRangeText(sk_, QString());
}

// A desktop without a file browser is reported (NoProgramToOpenText).
void MainWindow::OpenWorkspaceFolder() {
  OpenOrReport(context_.launcher, context_.dialogs, context_.session.workspace.Root());
}

void MainWindow::OpenProjectFolder() {
  const Session& session = context_.session;
  if (!session.HasProject()) {
    context_.dialogs.ShowMessage(kNeedProjectMessage, kCaptionNotice);
    return;
  }
  OpenOrReport(context_.launcher, context_.dialogs,
               session.workspace.ProjectFolder(session.currentProject));
}

void MainWindow::ShowAbout() { context_.dialogs.ShowMessage(ProgramDescription(), "关于"); }

void MainWindow::OnPrefixChanged(const QString& text) {
  if (text.isEmpty()) {
    text1_->setText(U(kDefaultPrefix));  // comes back here with "K"
    return;
  }
  context_.session.chainagePrefix = ToUtf8(text);
}

void MainWindow::OnModesChanged(const QString& text) {
  if (text.isEmpty()) {
    text2_->setText(U(kDefaultModes));  // comes back here with "11"
    return;
  }
  context_.session.transitionModes = ParseTransitionModes(ToUtf8(text));
}

void MainWindow::UpdateClock() { label4_->setText(ClockText(QDateTime::currentDateTime())); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text1_) {
    if (event->type() == QEvent::Enter) label3_->show();
    if (event->type() == QEvent::Leave) label3_->hide();
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (watched == text1_ || watched == text2_) {
      auto* edit = static_cast<QLineEdit*>(watched);
      const auto accepts = watched == text1_ ? IsPrefixChar : IsModesChar;
      if (key->matches(QKeySequence::Paste)) {
        const QString kept = KeepOnly(QApplication::clipboard()->text(), accepts);
        if (!kept.isEmpty()) edit->insert(kept);  // replaces the selection, one undo step
        return true;
      }
      if (IsEditingShortcut(key)) return false;
      return DropsKey(key, accepts);
    }
    if (watched == combo1_->lineEdit()) return key->key() == Qt::Key_Space;
  }
  // Text composed by an input method is typed text as well: it passes the
  // same character test as a key, or it is dropped whole.
  if (event->type() == QEvent::InputMethod && (watched == text1_ || watched == text2_)) {
    const auto* input = static_cast<const QInputMethodEvent*>(event);
    const auto accepts = watched == text1_ ? IsPrefixChar : IsModesChar;
    for (QChar c : input->commitString())
      if (!accepts(c)) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  hide();
  if (!context_.dialogs.ConfirmYesNo(AboutText(), kMainWindowCaption)) {
    show();
    event->ignore();
    return;
  }
  // A modified drawing is saved or dropped as the user says; Cancel keeps the program running.
  if (context_.drawing && !context_.drawing->AskToSaveChanges()) {
    show();
    event->ignore();
    return;
  }
  if (!combo1_->currentText().isEmpty() && context_.session.HasProject())
    context_.session.workspace.KeepProjectOrder(context_.session.currentProject);
  for (auto& [name, window] : toolWindows_)
    if (window) window->close();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != this && widget->isVisible()) widget->close();
  event->accept();
}

}  // namespace qelvix
