// The window 路基 as the user meets it: the fields it fills at load, the
// schematic section and its browser, the three batch buttons with their
// files and messages, and the close question. The project is a straight
// 0–1000 heading east from X 1000, Y 2000 with the profile H = 100 + 0.01·K
// and the template of tests/stakeout/subgrade_batch_test.cpp.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../support/cjk_font.h"
#include "../support/scratch_folder.h"
#include "../support/window_test_driver.h"
#include "cad/drawing_host.h"
#include "cad/drawing_window.h"
#include "cad/qt_drawing_host.h"
#include "files/text_file.h"
#include "platform/app_context.h"
#include "platform/clipboard.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "platform/window_factory.h"
#include "workspace/session.h"

using namespace qelvix;

namespace fs = std::filesystem;

namespace {

// Object names, captions and messages in these tests are Chinese, so every literal passes through
// UTF-8 decoding before it is compared with Qt text.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Under <build folder>/screenshots/stakeout.
void SaveScreenshot(QWidget* widget, const char* name) {
  testing_support::WindowDriver().Screenshot("stakeout", name, widget);
}

}  // namespace

// Qt Test runs each private slot between init and cleanup, so every test meets a freshly opened
// window on a new temporary project; initTestCase and the factory run only once.
class SubgradeWindowTest : public QObject {
  Q_OBJECT

 private:
  // Root of the throwaway workspace; it is reset last in cleanup so the folder outlives the
  // session that writes into it.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<Session> session_;
  // Records every message box shown and pops queued answers from answers for questions; tests read
  // entries for text, caption and kind.
  RecordingDialogs dialogs_;
  MemoryClipboard clipboard_;
  // Records the paths the window asks to open instead of opening them.
  RecordingLauncher launcher_;
  // Collects drawn entities in document and notes whether the drawing was shown; cleanup empties
  // its document between tests.
  HeadlessDrawingHost drawing_;
  // Holds references to the session, dialogs, clipboard, launcher and drawing host, so it is
  // destroyed before the session and after the window that uses it.
  std::unique_ptr<AppContext> context_;
  WindowFactory factory_;
  std::unique_ptr<QWidget> window_;

  // Batch tables are written here; missingInputIsRefused relies on it being empty in a fresh
  // project.
  fs::path Results() const { return session_->ResultFolder(); }

  template <class T>
  T* Child(const char* name) {
    auto* child = window_->findChild<T*>(Q(name));
    if (!child) qFatal("no control %s", name);
    return child;
  }
  // Fields and read-only results share one helper: a line edit of that name wins, otherwise a
  // label must exist.
  QString Text(const char* name) {
    if (auto* field = window_->findChild<QLineEdit*>(Q(name))) return field->text();
    return Child<QLabel>(name)->text();
  }
  // setText sends no key press, so where the window recalculates on Return the tests press it
  // themselves.
  void Set(const char* name, const char* text) { Child<QLineEdit>(name)->setText(Q(text)); }
  void Click(const char* name) { Child<QAbstractButton>(name)->click(); }
  // Returns an empty string when nothing was shown, so a missing message fails the comparison
  // instead of calling back() on an empty list.
  std::string LastMessage() const {
    return dialogs_.entries.empty() ? std::string() : dialogs_.entries.back().text;
  }
  // A failing QVERIFY here returns from Open only, but the failure is still recorded against the
  // running test.
  void Open() {
    const WindowEntry* entry = factory_.Find(Q("路基路面"));
    QVERIFY(entry);
    QVERIFY(entry->needsProject);
    window_.reset(entry->create(*context_));
    window_->show();
  }

 private slots:
  void initTestCase() {
    // The font lets the Chinese labels render in screenshots.
    testing_support::UseCjkFont();
    AddStakeoutWindows(factory_);
  }
  // Project creation goes through the recording dialogs, so the entries are cleared afterwards and
  // the tests see only the window's own messages.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    session_ = std::make_unique<Session>(fs::path(dir_->path().toStdString()) / "Qelvix");
    session_->workspace.EnsureCreated();
    QVERIFY(session_->workspace.CreateProject("试验路", dialogs_));
    session_->currentProject = "试验路";
    const fs::path p = session_->ParameterFolder();
    QVERIFY(WriteTextFile(p / "平曲线参数.txt", "0,1000,1000,2000,90,0,0\n"));
    QVERIFY(WriteTextFile(p / "竖曲线参数.txt", "0,100,0\n1000,110,0\n"));
    QVERIFY(WriteTextFile(p / "左宽.txt", "0,3.75,0.75,0.5\n1000,3.75,0.75,0.5\n"));
    QVERIFY(WriteTextFile(p / "右宽.txt", "0,3.5,1.0,0.5\n1000,3.5,1.0,0.5\n"));
    QVERIFY(WriteTextFile(p / "左横.txt", "0,-2,-2,-4\n1000,-2,-2,-4\n"));
    QVERIFY(WriteTextFile(p / "右横.txt", "0,-2,-3,-4\n1000,-2,-3,-4\n"));
    dialogs_.entries.clear();
    context_ = std::make_unique<AppContext>(
        AppContext{*session_, dialogs_, clipboard_, launcher_, &drawing_, nullptr, {}});
    Open();
  }
  // Order matters: window, then context, then session, then folder, each before what it refers to.
  void cleanup() {
    window_.reset();
    context_.reset();
    session_.reset();
    dir_.reset();
    dialogs_.entries.clear();
    dialogs_.answers.clear();
    drawing_.NewDocument();
  }

  // Elevations step outwards by width times slope from H 100 at K 0: 100 − 3.75·2% = 99.925, then
  // − 0.75·2% = 99.910, then − 0.5·4% = 99.890; BL4 5.000 is 0.5 + 0.75 + 3.75.
  void loadFillsTheFieldsAndTheSection() {
    QCOMPARE(window_->windowTitle(), Q("【Qelvix】--路基路面计算"));
    QCOMPARE(Text("PQ"), Q("0"));
    QCOMPARE(Text("PZ"), Q("1000"));
    QCOMPARE(Text("PD"), Q("0"));
    QCOMPARE(Text("PJJ"), Q("10"));
    QCOMPARE(Text("PH"), Q("0"));
    QCOMPARE(Text("PDJ"), Q("10"));
    QCOMPARE(Text("Label1"), Q("【平竖：K0+000～K1+000】"));
    // K 0: H 100; left edges −0.075, −0.09, −0.11; right −0.07, −0.10, −0.12.
    QCOMPARE(Text("PK"), Q("K0+000"));
    const char* expected[][2] = {
        {"BL1", "0.500"},  {"BL2", "0.750"},   {"BL3", "3.750"},  {"BL4", "5.000"},
        {"BL5", "3.500"},  {"BL6", "1.000"},   {"BL7", "0.500"},  {"BL8", "5.000"},
        {"BI1", "-2.00%"}, {"BI2", "-3.00%"},  {"BZ1", "99.890"}, {"BZ2", "99.910"},
        {"BZ3", "99.925"}, {"BZ4", "100.000"}, {"BZ5", "99.930"}, {"BZ6", "99.900"},
        {"BZ7", "99.880"},
    };
    for (const auto& e : expected) QCOMPARE(Text(e[0]), Q(e[1]));
    QCOMPARE(Child<QLineEdit>("LZ4")->accessibleName(), Q("偏距1"));
    QCOMPARE(Child<QLineEdit>("LY4")->accessibleName(), Q("偏距9"));
    QCOMPARE(Child<QCheckBox>("Check1")->toolTip(), Q("勾选多个偏距多行记录；不够选同桩号记录一行"));
  }

  // PDJ of 10 steps 990 to 1000; a step that would leave 0–1000 leaves PD as it is.
  void browserStepsWithinTheRange() {
    Set("PD", "990");
    Click("下一桩号");
    QCOMPARE(Text("PD"), Q("1000"));
    QCOMPARE(Text("PK"), Q("K1+000"));
    QCOMPARE(Text("BZ4"), Q("110.000"));
    Click("下一桩号");  // 1010 would pass the end
    QCOMPARE(Text("PD"), Q("1000"));
    Set("PD", "5");
    Click("上一桩号");  // −5 would pass the start
    QCOMPARE(Text("PD"), Q("5"));
    Set("PD", "120.5");
    QTest::keyClick(Child<QLineEdit>("PD"), Qt::Key_Return);
    // A fractional chainage keeps three decimals; at 120.5 the profile gives 100 + 1.205 =
    // 101.205.
    QCOMPARE(Text("PK"), Q("K0+120.500"));
    QCOMPARE(Text("BZ4"), Q("101.205"));
    // The field refuses letters.
    Child<QLineEdit>("PDJ")->clear();
    Child<QLineEdit>("PDJ")->setFocus();
    // Letters and the minus sign are dropped as typed, so "2a-5" leaves only the digits.
    QTest::keyClicks(Child<QLineEdit>("PDJ"), "2a-5");
    QCOMPARE(Text("PDJ"), Q("25"));
  }

  // Chainages 100 to 205 at 10 give 100, 110 … 200, eleven stations, hence 11/11; 205 itself is
  // not a station.
  void stakeBatchWritesNumberedFiles() {
    Set("PQ", "100");
    Set("PZ", "205");
    Set("LZ4", "-12.5");
    Set("LY4", "12.5");
    Click("批量计算中边桩");
    QCOMPARE(LastMessage(), std::string("路基批量计算完毕，请自行查看表格！"));
    QCOMPARE(dialogs_.entries.back().caption, std::string("提示"));
    QCOMPARE(Text("Label21"), Q("11/11"));
    QCOMPARE(Text("Label20"), Q("100.0%"));
    QVERIFY(Text("Label22").startsWith(Q("批量用时:")));
    const fs::path first = Results() / "路基批量1 [100--205].csv";
    // The table is stored in GBK, so it is converted before searching for UTF-8 text; 100.8900
    // equals H 101 at K0+100 less the 0.11 drop to the left outer edge.
    const std::string bytes = testing_support::ReadBytes(first);
    QVERIFY(GbkToUtf8(bytes).find("\r\n 1 ,K0+100.000,,1012.5000,2100.0000, 100.8900, ,987.5000,"
                                  "2100.0000, 100.8800, \r\n") != std::string::npos);
    // With the box checked each offset gets its own row under a 桩号,偏距,X,Y,Z header, and the run
    // number in the file name rises to 2.
    Child<QCheckBox>("Check1")->setChecked(true);
    Click("批量计算中边桩");
    const std::string second =
        GbkToUtf8(testing_support::ReadBytes(Results() / "路基批量2 [100--205].csv"));
    QVERIFY(second.rfind("桩号,偏距,X,Y,Z\r\nK0+100.000,-12.5 ,1012.5000,2100.0000, 100.8900\r\n"
                         "K0+100.000, 12.5 ,987.5000,2100.0000, 100.8800\r\n", 0) == 0);
    QCOMPARE(testing_support::ReadBytes(first), bytes);  // the first file stays
  }

  // Entries are cleared per button so that each button must raise exactly one error on its own;
  // nothing may be written or drawn.
  void missingInputIsRefused() {
    Set("PZ", "");
    for (const char* button : {"批量计算中边桩", "断面变化点计算", "路面横断面CAD图"}) {
      dialogs_.entries.clear();
      Click(button);
      QCOMPARE(dialogs_.entries.size(), std::size_t(1));
      QCOMPARE(LastMessage(), std::string("缺少起终点桩号和桩间距数据，请重新输入！"));
      QCOMPARE(dialogs_.entries.back().caption, std::string("错误提示"));
    }
    QVERIFY(fs::is_empty(Results()));
    QVERIFY(drawing_.document.ModelSpace().empty());
  }

  // Thickness lowers every point: centre 101.2 − 0.3 = 100.9, and at −5 the edge drop of 0.11
  // gives 100.79.
  void changePointBatchWithThickness() {
    Set("PQ", "120");
    Set("PZ", "125");
    Set("PH", "0.3");
    Click("断面变化点计算");
    QCOMPARE(LastMessage(), std::string("断面变化点批量计算完毕，请自行查看表格！"));
    const std::string text =
        GbkToUtf8(testing_support::ReadBytes(Results() / "断面变化点批量1 [120--125].csv"));
    // Centre: H 101.2 − 0.3.
    QVERIFY(text.find(" 1 ,K0+120.000,-5.000,1005.0000,2120.0000, 100.7900, ") != std::string::npos);
    QVERIFY(text.find("0.000,1000.0000,2120.0000, 100.9000, ") != std::string::npos);
  }

  void pavementDrawingIsSavedAndNotOverwrittenUnasked() {
    Set("PQ", "0");
    Set("PZ", "200");
    Click("路面横断面CAD图");
    // The workspace names the drawing after the project, so the test asks it for the path rather
    // than building it.
    const fs::path drawing = session_->workspace.ResultDrawingPath("试验路", "横断路面图");
    QCOMPARE(drawing.filename().string(), std::string("横断路面图【试验路】.dxf"));
    QVERIFY(fs::is_regular_file(drawing));
    QCOMPARE(LastMessage(), std::string("横断路面图已保存，请自己查看！"));
    QVERIFY(Text("Label22").startsWith(Q("横断路面批量绘图用时:")));
    QVERIFY(drawing_.shown);

    const auto saved = testing_support::ReadBytes(drawing);
    // The queued false answers the overwrite question with cancel, and the saved bytes must not
    // change.
    dialogs_.answers = {false};
    Click("路面横断面CAD图");
    QCOMPARE(dialogs_.entries.back().kind, std::string("okcancel"));
    QCOMPARE(dialogs_.entries.back().text, std::string("横断路面图已经存在，是否覆盖保存？"));
    QCOMPARE(dialogs_.entries.back().caption, std::string("覆盖提示"));
    QCOMPARE(testing_support::ReadBytes(drawing), saved);
  }

  void viewOpensTheResultFolder() {
    Click("查看");
    QCOMPARE(launcher_.opened.size(), std::size_t(1));
    QCOMPARE(launcher_.opened.back(), Results());
  }

  void quitAsksFirst() {
    // Answers are taken in order: the first quit is declined and the window stays, the second is
    // accepted and hides it.
    dialogs_.answers = {false, true};
    Click("退出");
    QCOMPARE(dialogs_.entries.back().text, std::string("你确定要退出本应用程序吗？请保存好数据哦！"));
    QVERIFY(window_->isVisible());
    Click("退出");
    QVERIFY(!window_->isVisible());
  }

  void tabAndEnterFollowTheBatchFields() {
    // Keyboard focus only moves in an active window, so the test waits for activation before
    // tabbing.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Child<QLineEdit>("PQ")->setFocus();
    for (const char* next : {"PZ", "PJJ", "PH", "LZ4", "LZ3"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), Q(next));
    }
    // Enter moves on as Tab does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), Q("LZ2"));
  }

  void screenshots() {
    // Runs only on request, since it writes image files and swaps in an on-screen drawing host.
    if (qEnvironmentVariableIsEmpty("QELVIX_SCREENSHOTS")) QSKIP("QELVIX_SCREENSHOTS not set");
    window_->adjustSize();
    Set("PD", "120.5");
    QTest::keyClick(Child<QLineEdit>("PD"), Qt::Key_Return);
    SaveScreenshot(window_.get(), "subgrade_window.png");

    // The drawing of the sample project's road, 10.75 m a side.
    const fs::path sample = fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路" / "参数文件";
    // The sample parameters replace the test project's ones, so the drawing shows the sample road.
    for (const auto& file : fs::directory_iterator(sample))
      fs::copy_file(file.path(), session_->ParameterFolder() / file.path().filename(),
                    fs::copy_options::overwrite_existing);
    QtDrawingHost host(dialogs_);
    // The local host must be swapped out again before it goes out of scope.
    context_->drawing = &host;
    Set("PQ", "400");
    Set("PZ", "800");
    dialogs_.answers = {true};
    Click("路面横断面CAD图");
    DrawingWindow* drawingWindow = host.Window();
    drawingWindow->resize(1100, 760);
    drawingWindow->show();
    // Short waits let the window handle its resize and paint events before zooming and capturing.
    QTest::qWait(50);
    host.ZoomExtents();
    QTest::qWait(50);
    SaveScreenshot(drawingWindow, "subgrade_pavement_drawing.png");
    host.ZoomCenter({59.4, 15, 0}, 16);
    QTest::qWait(50);
    SaveScreenshot(drawingWindow, "subgrade_pavement_section.png");
    // Restores the headless host so cleanup and later tests use it rather than the destroyed local
    // one.
    context_->drawing = &drawing_;
  }
};

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SubgradeWindowTest)
#include "subgrade_window_test.moc"
