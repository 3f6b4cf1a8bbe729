// The main window: settings fields and their key filters, the project-bound
// and small-tool buttons, closing, the project order and the range labels.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cad/drawing_host.h"
#include "platform/app_context.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "platform/window_factory.h"
#include "workspace/about.h"
#include "workspace/main_window.h"
#include "workspace/session.h"
#include "workspace/workspace.h"

using namespace qelvix;
namespace fs = std::filesystem;

namespace {

const std::string kNoLineElement = "错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！";

void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A workspace with the given projects (ASCII names, so the list file's bytes
// are the same in GBK and UTF-8) and their two sub-folders.
void MakeWorkspace(const fs::path& root, const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    fs::create_directories(root / name / kParameterFolderName);
    fs::create_directories(root / name / kResultFolderName);
    list += name + "\r\n";
  }
  WriteBytes(root / kProjectListFileName, list);
}

// One main window with recording platform services and two fake tool
// windows: 坐标正算 (needs a project) and 缓和曲线A (a small tool).
struct Harness {
  explicit Harness(const fs::path& root)
      : session(root), context{session, dialogs, clipboard, launcher, &drawing} {
    factory.Add(QStringLiteral("正算坐标"), [this](AppContext&) { return MakeTool("正算"); }, true);
    factory.Add(QStringLiteral("曲线参数1"), [this](AppContext&) { return MakeTool("曲参"); }, false);
    AddParameterWindows(factory);
    window = std::make_unique<MainWindow>(context, factory);
    window->show();
  }
  ~Harness() {
    window.reset();
  }
  QWidget* MakeTool(const char* title) {
    ++created;
    auto* tool = new QWidget;
    tool->setWindowTitle(QStringLiteral("【Qelvix】--") + QString::fromUtf8(title));
    return tool;
  }
  template <typename T>
  T* Find(const char* name) const {
    return window->findChild<T*>(QString::fromUtf8(name));
  }

  Session session;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  HeadlessDrawingHost drawing;
  AppContext context;
  WindowFactory factory;
  int created = 0;
  std::unique_ptr<MainWindow> window;
};

void SelectAllAndType(QLineEdit* edit, Qt::Key key, char text = 0) {
  edit->setFocus();
  edit->selectAll();
  if (text)
    QTest::keyClick(edit, text);
  else
    QTest::keyClick(edit, key);
}

// A shortcut as a keyboard sends it: Ctrl+A comes with the control
// character U+0001, Ctrl+V with U+0016.
void CtrlKey(QLineEdit* edit, char letter) {
  const int offset = letter - 'a';
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(Qt::Key_A + offset), QString(QChar(offset + 1)),
                      Qt::ControlModifier);
}

// What a screen reader hears as the name of a widget.
QString ReadOutName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }

  void startsWithDefaultsAndCaption() {
    Harness h(Root());
    QCOMPARE(h.window->windowTitle(), QStringLiteral("Qelvix5.0版"));
    QCOMPARE(h.Find<QLineEdit>("Text1")->text(), QStringLiteral("K"));
    QCOMPARE(h.Find<QLineEdit>("Text2")->text(), QStringLiteral("11"));
    QVERIFY(h.Find<QCheckBox>("Check1")->isChecked());
    QCOMPARE(h.session.chainagePrefix, std::string("K"));
    QCOMPARE(h.session.transitionModes.widening, 1);
    QCOMPARE(h.session.transitionModes.superelevation, 1);
    QVERIFY(h.session.cadMaximize);
    // First start: the workspace folder and an empty project list appear.
    QVERIFY(fs::exists(Root() / kProjectListFileName));
    QCOMPARE(h.Find<QComboBox>("Combo1")->count(), 0);
    QVERIFY(!h.session.HasProject());
    QVERIFY(h.dialogs.entries.empty());

    QTest::mouseClick(h.Find<QCheckBox>("Check1"), Qt::LeftButton);
    QVERIFY(!h.session.cadMaximize);
  }

  // 2 and 0 are refused, a lone 3 sets both digits, clearing gives "11".
  void transitionModesKeyFilter() {
    Harness h(Root());
    QLineEdit* text2 = h.Find<QLineEdit>("Text2");
    text2->setFocus();
    text2->end(false);
    QTest::keyClicks(text2, "20x9");
    QCOMPARE(text2->text(), QStringLiteral("11"));

    SelectAllAndType(text2, Qt::Key_3, '3');
    QCOMPARE(text2->text(), QStringLiteral("3"));
    QCOMPARE(h.session.transitionModes.widening, 3);
    QCOMPARE(h.session.transitionModes.superelevation, 3);

    QTest::keyClick(text2, '4');
    QCOMPARE(text2->text(), QStringLiteral("34"));
    QCOMPARE(h.session.transitionModes.widening, 3);
    QCOMPARE(h.session.transitionModes.superelevation, 4);

    SelectAllAndType(text2, Qt::Key_Backspace);
    QCOMPARE(text2->text(), QStringLiteral("11"));
    QCOMPARE(h.session.transitionModes.widening, 1);
    QCOMPARE(h.session.transitionModes.superelevation, 1);
  }

  void prefixKeyFilterAndHint() {
    Harness h(Root());
    QLineEdit* text1 = h.Find<QLineEdit>("Text1");
    text1->setFocus();
    text1->end(false);
    QTest::keyClicks(text1, "5+ ");
    QCOMPARE(text1->text(), QStringLiteral("K"));

    SelectAllAndType(text1, Qt::Key_A, 'a');
    QTest::keyClicks(text1, "B.");
    QCOMPARE(text1->text(), QStringLiteral("aB."));
    QCOMPARE(h.session.chainagePrefix, std::string("aB."));

    SelectAllAndType(text1, Qt::Key_Backspace);
    QCOMPARE(text1->text(), QStringLiteral("K"));
    QCOMPARE(h.session.chainagePrefix, std::string("K"));

    QLabel* label3 = h.Find<QLabel>("Label3");
    QVERIFY(!label3->isVisible());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(text1, &enter);
    QVERIFY(label3->isVisible());
    QCOMPARE(label3->text(), QStringLiteral("桩号前缀"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(text1, &leave);
    QVERIFY(!label3->isVisible());
  }

  // Text from an input method meets the same filters as typed keys: a
  // Chinese prefix or a "2" in the modes used to get through.
  void settingsFieldsFilterInputMethodText() {
    Harness h(Root());
    QLineEdit* text1 = h.Find<QLineEdit>("Text1");
    QLineEdit* text2 = h.Find<QLineEdit>("Text2");
    auto commit = [](QLineEdit* edit, const QString& text) {
      edit->setFocus();
      edit->end(false);
      QInputMethodEvent event;
      event.setCommitString(text);
      QApplication::sendEvent(edit, &event);
    };
    commit(text1, QStringLiteral("中"));
    commit(text1, QStringLiteral("Ａ"));
    QCOMPARE(text1->text(), QStringLiteral("K"));
    QCOMPARE(h.session.chainagePrefix, std::string("K"));
    commit(text1, QStringLiteral("a."));
    QCOMPARE(text1->text(), QStringLiteral("Ka."));

    commit(text2, QStringLiteral("2"));
    commit(text2, QStringLiteral("３"));
    QCOMPARE(text2->text(), QStringLiteral("11"));
    commit(text2, QStringLiteral("4"));
    QCOMPARE(text2->text(), QStringLiteral("114"));
    QCOMPARE(h.session.transitionModes.widening, 1);
    QCOMPARE(h.session.transitionModes.superelevation, 4);
  }

  // The key filters used to drop Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+Z with the
  // characters they refuse; a paste brings in only what typing could.
  void settingsFieldsKeepEditingShortcuts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<char>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("defaultText");
    QTest::newRow("prefix") << "Text1" << 'b' << QStringLiteral("K1-2.b 中x") << "K.bx" << "K";
    QTest::newRow("modes") << "Text2" << '3' << QStringLiteral("3x2 4\t0.") << "34." << "11";
  }
  void settingsFieldsKeepEditingShortcuts() {
    QFETCH(QString, field);
    QFETCH(char, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, defaultText);
    Harness h(Root());
    QLineEdit* edit = h.window->findChild<QLineEdit*>(field);
    QClipboard* clipboard = QApplication::clipboard();
    const QString one(QChar::fromLatin1(typed));
    edit->setFocus();

    CtrlKey(edit, 'a');  // select all, then typing replaces it
    QTest::keyClick(edit, typed);
    QCOMPARE(edit->text(), one);
    CtrlKey(edit, 'a');
    CtrlKey(edit, 'c');
    QCOMPARE(clipboard->text(), one);
    edit->deselect();
    CtrlKey(edit, 'v');
    QCOMPARE(edit->text(), one + one);
    CtrlKey(edit, 'z');
    QCOMPARE(edit->text(), one);

    clipboard->setText(pasted);
    CtrlKey(edit, 'a');
    CtrlKey(edit, 'v');
    QCOMPARE(edit->text(), kept);
    CtrlKey(edit, 'z');
    QCOMPARE(edit->text(), one);

    CtrlKey(edit, 'a');  // cut: the emptied field goes back to its default
    CtrlKey(edit, 'x');
    QCOMPARE(clipboard->text(), one);
    QCOMPARE(edit->text(), defaultText);

    // A paste by the context menu or the mouse is kept to the same characters.
    clipboard->setText(pasted);
    edit->selectAll();
    edit->paste();
    QCOMPARE(edit->text(), kept);
  }

  void projectNameRefusesSpace() {
    Harness h(Root());
    QComboBox* combo = h.Find<QComboBox>("Combo1");
    combo->setFocus();
    QTest::keyClicks(combo->lineEdit(), "a b");
    QCOMPARE(combo->currentText(), QStringLiteral("ab"));
  }

  // Without a project: the project-bound button refuses and opens nothing,
  // the small tool opens; a second click brings back the same window.
  void toolButtonsWithoutProject() {
    Harness h(Root());
    QTest::mouseClick(h.Find<QPushButton>("正算坐标"), Qt::LeftButton);
    QCOMPARE(h.dialogs.entries.size(), size_t(1));
    QCOMPARE(h.dialogs.entries[0].kind, std::string("message"));
    QCOMPARE(h.dialogs.entries[0].text, std::string("请选择或新建一个项目！"));
    QCOMPARE(h.dialogs.entries[0].caption, std::string("提示"));
    QCOMPARE(h.created, 0);
    QVERIFY(h.window->ToolWindow(QStringLiteral("正算坐标")) == nullptr);

    QPushButton* small = h.Find<QPushButton>("曲线参数1");
    QCOMPARE(small->text(), QStringLiteral("缓和曲线A"));
    QCOMPARE(small->accessibleName(), QStringLiteral("缓和曲线A"));
    QCOMPARE(small->accessibleDescription(), QStringLiteral("曲线参数1"));
    QVERIFY(h.window->findChild<QWidget*>(QStringLiteral("Frame1"))->isAncestorOf(small));
    QTest::mouseClick(small, Qt::LeftButton);
    QWidget* tool = h.window->ToolWindow(QStringLiteral("曲线参数1"));
    QVERIFY(tool && tool->isVisible());
    QVERIFY(tool->isWindow());
    tool->showMinimized();
    QTest::mouseClick(small, Qt::LeftButton);
    QCOMPARE(h.created, 1);
    QCOMPARE(h.window->ToolWindow(QStringLiteral("曲线参数1")), tool);
    QVERIFY(tool->isVisible() && !tool->isMinimized());

    // Buttons exist only for windows this program builds.
    QVERIFY(h.Find<QPushButton>("桥梁计算") == nullptr);
    QVERIFY(h.Find<QPushButton>("五金建材1") == nullptr);
  }

  void projectButtonOpensWithProject() {
    MakeWorkspace(Root(), {"road1"});
    Harness h(Root());
    QCOMPARE(h.session.currentProject, std::string("road1"));
    QTest::mouseClick(h.Find<QPushButton>("正算坐标"), Qt::LeftButton);
    QCOMPARE(h.created, 1);
    QVERIFY(h.window->ToolWindow(QStringLiteral("正算坐标"))->isVisible());
    // "线路参数" opens the route parameter hub 参数.
    QTest::mouseClick(h.Find<QPushButton>("线路参数"), Qt::LeftButton);
    QCOMPARE(h.window->ToolWindow(QStringLiteral("线路参数"))->objectName(), QStringLiteral("参数"));
  }

  void closingAnsweredNoKeepsRunning() {
    MakeWorkspace(Root(), {"A", "B", "C"});
    Harness h(Root());
    h.window->SelectProjectAt(2);
    h.dialogs.answers = {false};
    QVERIFY(!h.window->close());
    QVERIFY(h.window->isVisible());
    QCOMPARE(h.dialogs.entries.back().kind, std::string("yesno"));
    QCOMPARE(h.dialogs.entries.back().text, AboutText());
    // The list is untouched.
    QCOMPARE(ReadBytes(Root() / kProjectListFileName), std::string("A\r\nB\r\nC\r\n"));
  }

  // Closing with the third of three selected puts it first, the others
  // after it in their old order; the next start selects it.
  void closingAnsweredYesKeepsProjectOrder() {
    MakeWorkspace(Root(), {"A", "B", "C"});
    {
      Harness h(Root());
      QCOMPARE(h.session.currentProject, std::string("A"));
      QComboBox* combo = h.Find<QComboBox>("Combo1");
      QCOMPARE(combo->count(), 3);
      emit combo->activated(2);  // as a click on the third entry
      QCOMPARE(h.session.currentProject, std::string("C"));
      QTest::mouseClick(h.Find<QPushButton>("曲线参数1"), Qt::LeftButton);
      QPointer<QWidget> tool = h.window->ToolWindow(QStringLiteral("曲线参数1"));
      h.dialogs.answers = {true};
      QVERIFY(h.window->close());
      QVERIFY(!h.window->isVisible());
      QVERIFY(!tool || !tool->isVisible());
    }
    QCOMPARE(ReadBytes(Root() / kProjectListFileName), std::string("C\r\nA\r\nB\r\n"));
    Harness next(Root());
    QCOMPARE(next.session.currentProject, std::string("C"));
    QCOMPARE(next.Find<QComboBox>("Combo1")->currentText(), QStringLiteral("C"));
  }

  void rangesOfSelectedProject() {
    MakeWorkspace(Root(), {"road1", "bare"});
    // One straight from chainage 0 to 2345.6; a profile from 100 to 1500.
    WriteBytes(Root() / "road1" / kParameterFolderName / "平曲线参数.txt",
               "0,2345.6,1000,2000,45,0,0\r\n");
    WriteBytes(Root() / "road1" / kParameterFolderName / "竖曲线参数.txt",
               "100,50,0\r\n800,52,3000\r\n1500,51,0\r\n");
    Harness h(Root());
    QLabel* pk = h.Find<QLabel>("PK");
    QLabel* sk = h.Find<QLabel>("SK");
    QCOMPARE(pk->text(), QStringLiteral("平:K0+000～K2+345.600"));
    QCOMPARE(sk->text(), QStringLiteral("竖:K0+100～K1+500"));
    QVERIFY(h.dialogs.entries.empty());
    // A screen reader reads the ranges themselves, in step with the labels.
    auto readOutInStep = [&] {
      for (QLabel* label : {pk, sk}) {
        QCOMPARE(label->accessibleName(), label->text());
        QCOMPARE(ReadOutName(label), label->text());
      }
    };
    readOutInStep();

    // A changed prefix shows at the next selection only.
    QLineEdit* text1 = h.Find<QLineEdit>("Text1");
    SelectAllAndType(text1, Qt::Key_Z, 'Z');
    QCOMPARE(pk->text(), QStringLiteral("平:K0+000～K2+345.600"));
    h.window->SelectProjectAt(0);
    QCOMPARE(pk->text(), QStringLiteral("平:Z0+000～Z2+345.600"));
    readOutInStep();

    // No alignment and no profile: the message once, both labels empty.
    h.window->SelectProjectAt(1);
    QCOMPARE(h.dialogs.Messages(), std::vector<std::string>{kNoLineElement});
    QVERIFY(pk->text().isEmpty());
    QVERIFY(sk->text().isEmpty());
    readOutInStep();
  }

  void selectingProjectWithMissingResultFolder() {
    MakeWorkspace(Root(), {"road1", "road2"});
    fs::remove_all(Root() / "road2" / kResultFolderName);
    Harness h(Root());
    h.dialogs.entries.clear();
    h.window->SelectProjectAt(1);
    QCOMPARE(h.dialogs.entries.size(), size_t(1));
    QCOMPARE(h.dialogs.entries[0].text,
             std::string("您选择的【road2】项目下的【计算结果】文件夹不存在，请检查！"));
    QCOMPARE(h.dialogs.entries[0].caption, std::string("错误提示"));
    QVERIFY(h.Find<QComboBox>("Combo1")->currentText().isEmpty());
    QVERIFY(!h.session.HasProject());
  }

  // Projects in the list whose names a new project may not take ("A..B",
  // a blank at the end, a comma) used to be refused when selected or deleted.
  void listedNamesAreSelectedAndDeleted_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("dots inside") << 1 << "A..B";
    QTest::newRow("blank at the end") << 2 << "S201 ";
    QTest::newRow("comma") << 3 << QStringLiteral("G1,改");
  }
  void listedNamesAreSelectedAndDeleted() {
    QFETCH(int, index);
    QFETCH(QString, name);
    const std::string utf8 = name.toStdString();
    for (const char* n : {"S201", "A..B", "S201 ", "G1,改"}) {
      fs::create_directories(Root() / n / kParameterFolderName);
      fs::create_directories(Root() / n / kResultFolderName);
    }
    WriteBytes(Root() / kProjectListFileName, "S201\r\nA..B\r\nS201 \r\nG1,\xB8\xC4\r\n");
    Harness h(Root());
    QComboBox* combo = h.Find<QComboBox>("Combo1");
    h.dialogs.entries.clear();
    emit combo->activated(index);  // as a click on the entry
    QCOMPARE(h.session.currentProject, utf8);
    QCOMPARE(combo->currentText(), name);
    QCOMPARE(h.dialogs.Messages(), std::vector<std::string>{kNoLineElement});

    h.dialogs.answers = {true};
    QTest::mouseClick(h.Find<QPushButton>("删除项目"), Qt::LeftButton);
    QVERIFY(!fs::exists(Root() / utf8));
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->findText(name, Qt::MatchExactly), -1);
    QVERIFY(fs::is_directory(Root() / "S201" / kResultFolderName));
  }

  void newAndDeleteProject() {
    Harness h(Root());
    QComboBox* combo = h.Find<QComboBox>("Combo1");
    // Empty name refused.
    QTest::mouseClick(h.Find<QPushButton>("新建项目"), Qt::LeftButton);
    QCOMPARE(h.dialogs.Messages(), std::vector<std::string>{"新建项目名称不能为空！"});
    QVERIFY(!h.session.HasProject());

    combo->setEditText(QStringLiteral("road9"));
    QTest::mouseClick(h.Find<QPushButton>("新建项目"), Qt::LeftButton);
    QCOMPARE(h.dialogs.Messages().back(), std::string("新建项目成功！"));
    QCOMPARE(h.session.currentProject, std::string("road9"));
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("road9"));
    QVERIFY(fs::is_directory(Root() / "road9" / kParameterFolderName));
    QVERIFY(fs::is_directory(Root() / "road9" / kResultFolderName));

    h.dialogs.answers = {true};
    QTest::mouseClick(h.Find<QPushButton>("删除项目"), Qt::LeftButton);
    QCOMPARE(h.dialogs.entries.back().kind, std::string("okcancel"));
    QCOMPARE(h.dialogs.entries.back().caption, std::string("保存提示"));
    QVERIFY(!fs::exists(Root() / "road9"));
    QVERIFY(!h.session.HasProject());
    QCOMPARE(combo->count(), 0);
    QVERIFY(combo->currentText().isEmpty());

    h.dialogs.entries.clear();
    QTest::mouseClick(h.Find<QPushButton>("删除项目"), Qt::LeftButton);
    QCOMPARE(h.dialogs.Messages(), std::vector<std::string>{"请选择一个项目！"});
  }

  void folderMenus() {
    MakeWorkspace(Root(), {"road1"});
    Harness h(Root());
    auto trigger = [&](const char* name) {
      QAction* action = h.window->findChild<QAction*>(QString::fromUtf8(name));
      QVERIFY(action);
      action->trigger();
    };
    h.dialogs.entries.clear();  // the start-up selection's message (no alignment)
    trigger("关于1");
    QCOMPARE(h.dialogs.entries.size(), size_t(1));
    QCOMPARE(h.dialogs.entries[0].caption, std::string("关于"));
    QVERIFY(h.dialogs.entries[0].text.find("Qelvix 5.0") != std::string::npos);

    // The drawing window opens from the menu, maximised as CADmax says.
    trigger("图形窗口");
    QVERIFY(h.drawing.shown);
    QVERIFY(h.drawing.maximized);

    trigger("工具文件");
    trigger("项目文件");
    QCOMPARE(h.launcher.opened.size(), size_t(2));
    QCOMPARE(fs::weakly_canonical(h.launcher.opened[0]), fs::weakly_canonical(Root()));
    QCOMPARE(fs::weakly_canonical(h.launcher.opened[1]), fs::weakly_canonical(Root() / "road1"));
    QCOMPARE(h.dialogs.entries.size(), size_t(1));  // the about box only

    // A desktop without a file browser: the user is told where the folder is.
    h.launcher.succeeds = false;
    h.dialogs.entries.clear();
    trigger("工具文件");
    trigger("项目文件");
    QCOMPARE(h.launcher.opened.size(), size_t(4));
    QCOMPARE(h.dialogs.Messages(),
             (std::vector<std::string>{
                 "文件夹位于：" + Root().string() + "\n没有找到可以打开此文件夹的程序。",
                 "文件夹位于：" + (Root() / "road1").string() +
                     "\n没有找到可以打开此文件夹的程序。"}));
    QCOMPARE(h.dialogs.entries[1].caption, std::string("提示"));
    QVERIFY(fs::is_directory(Root() / "road1"));
    h.launcher.succeeds = true;

    h.dialogs.answers = {true};
    QTest::mouseClick(h.Find<QPushButton>("删除项目"), Qt::LeftButton);
    h.dialogs.entries.clear();
    trigger("项目文件");
    QCOMPARE(h.launcher.opened.size(), size_t(4));
    QCOMPARE(h.dialogs.Messages(), std::vector<std::string>{"请选择或新建一个项目！"});
  }

  // The clock: the weekday comes from a table, not from the system locale.
  void clockText_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("Saturday") << QDateTime(QDate(2020, 8, 1), QTime(0, 0, 0))
                              << QStringLiteral("2020-08-01 00:00:00  星期六");
    QTest::newRow("Sunday") << QDateTime(QDate(2024, 3, 10), QTime(23, 59, 58))
                            << QStringLiteral("2024-03-10 23:59:58  星期日");
    QTest::newRow("Monday") << QDateTime(QDate(2024, 3, 11), QTime(7, 5, 9))
                            << QStringLiteral("2024-03-11 07:05:09  星期一");
  }
  void clockText() {
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(ClockText(time), text);
    QLocale::setDefault(QLocale::c());
  }

 private:
  fs::path Root() const { return fs::path(dir_->path().toStdString()) / "ws"; }
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
