// The windows 原地面线 and 分列, opened offscreen through their registration:
// loading (format notes, refused file kinds, the line lists), drawing into a
// drawing host, the two conversions, the column split into a workbook, the
// key filters, and the error file removed at closing. With
// QELVIX_SCREENSHOTS=DIR the windows and a drawn section are saved there.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "../support/cjk_font.h"
#include "../support/scratch_folder.h"
#include "../support/workbook_dump.h"
#include "cad/drawing_window.h"
#include "cad/qt_drawing_host.h"
#include "drawing/column_split_window.h"
#include "drawing/ground_line_window.h"
#include "files/text_file.h"
#include "files/workbook_host.h"
#include "platform/clipboard.h"
#include "platform/launcher.h"
#include "platform/qt_strings.h"
#include "platform/recording_dialogs.h"
#include "platform/window_factory.h"
#include "workspace/session.h"

using namespace qelvix;

namespace {

// Wraps a UTF-8 literal as a QString, so object names and expected texts with Chinese characters
// compare correctly against widget values.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The window's example section around K0+100 (h = 100) and a stake placed
// in a design drawing at (500, 300) with H = 101.5.
constexpr const char* kStakes = "100,100\r\n200,100,101.5,500,300\r\n";
// Each row is stake, offset, elevation: stake 100 has five points (three left, two right) and
// stake 200 has two, seven lines in all, which is the 7 that Combo2 and Label2 report after
// loading.
constexpr const char* kPoints =
    "100,-10,99\r\n100,-6,100\r\n100,-2,100.5\r\n100,3,100.2\r\n100,8,101\r\n"
    "200,-3,99.8\r\n200,2,100.2\r\n";

// Does nothing unless QELVIX_SCREENSHOTS is set; otherwise it creates that folder and writes the
// widget's grab under the given file name.
void SaveScreenshot(QWidget* widget, const char* name) {
  const QByteArray folder = qgetenv("QELVIX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  widget->grab().save(QString::fromLocal8Bit(folder) + "/" + name);
}

}  // namespace

// Each test gets a fresh temporary session, recording fakes for dialogs, clipboard and launcher,
// and a headless drawing host; the 原地面线1 window is opened in init and destroyed in cleanup.
class GroundLineWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<Session> session_;
  RecordingDialogs dialogs_;
  MemoryClipboard clipboard_;
  RecordingLauncher launcher_;
  HeadlessDrawingHost drawing_;
  std::unique_ptr<FileWorkbookHost> workbooks_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QWidget> split_;
  // The context's open callback records the name and returns nullptr, so a button that opens
  // another window creates nothing here.
  std::vector<std::string> opened_;  // windows opened through the context

  std::filesystem::path Root() const { return session_->workspace.Root(); }

  // Builds a new factory on each call and returns nullptr for an unknown name or an entry that
  // needs a project; the session never sets a current project, so such windows cannot open.
  QWidget* Open(const char* name) {
    WindowFactory factory;
    AddDrawingWindows(factory);
    const WindowEntry* entry = factory.Find(Q(name));
    if (!entry || entry->needsProject) return nullptr;
    QWidget* w = entry->create(*context_);
    w->show();
    return w;
  }
  template <class T>
  T* Child(QWidget* w, const char* name) const {
    return w->findChild<T*>(Q(name));
  }
  // Clicks through a mouse event rather than click(); a missing button fails the test with the
  // button's name as the message.
  void Click(QWidget* w, const char* button) {
    auto* b = Child<QPushButton>(w, button);
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Writes an input file (GBK, as saved on the surveyor's desktop) and
  // queues it as the file dialog's answer.
  std::string InputFile(const char* name, const std::string& text) {
    // The file goes into the temporary folder outside the workspace root, and its path is queued
    // so the next open dialog answers with it.
    const std::filesystem::path file = QStringToPath(dir_->path()) / std::filesystem::path(name);
    WriteTextFile(file, text);
    dialogs_.openAnswers.push_back(file.string());
    return file.string();
  }
  // Order matters: each click consumes the next queued answer, so the stakes must be queued and
  // loaded before the points.
  void LoadExample() {
    InputFile("中桩.csv", kStakes);
    Click(window_.get(), "打开中桩");
    InputFile("横断.txt", kPoints);
    Click(window_.get(), "打开横断");
  }
  // Returns raw bytes without decoding, so expected values must carry the exact encoding, as
  // Utf8ToGbk does for the error file.
  std::string Bytes(const char* name) const {
    return testing_support::ReadBytes(Root() / std::filesystem::path(name));
  }

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    session_ = std::make_unique<Session>(QStringToPath(dir_->path()) / "Qelvix");
    session_->workspace.EnsureCreated();
    // The recording fakes are members reused across tests, so they are reassigned here to drop the
    // previous test's dialogs, answers and drawing.
    dialogs_ = RecordingDialogs();
    launcher_.opened.clear();
    drawing_ = HeadlessDrawingHost();
    opened_.clear();
    workbooks_ = std::make_unique<FileWorkbookHost>(Root(), launcher_);
    // The context holds references and pointers to these members; the windows that use it are
    // reset in cleanup before init rebuilds it.
    context_.reset(new AppContext{*session_, dialogs_, clipboard_, launcher_, &drawing_,
                                  workbooks_.get(),
                                  [this](const std::string& name) -> QWidget* {
                                    opened_.push_back(name);
                                    return nullptr;
                                  }});
    window_.reset(Open("原地面线1"));
  }
  void cleanup() {
    window_.reset();
    split_.reset();
  }

  void OpensWithoutAProjectWithItsFields() {
    QVERIFY(window_);
    QCOMPARE(window_->windowTitle(), Q("【Qelvix】--绘制横断面原地面线CAD图"));
    QCOMPARE(Child<QLineEdit>(window_.get(), "Text1")->text(), Q("10"));
    QCOMPARE(Child<QLineEdit>(window_.get(), "Text1")->toolTip(), Q("横断面之间距离,单位:米"));
    QCOMPARE(Child<QLineEdit>(window_.get(), "Text2")->text(), Q("0.1"));
    QCOMPARE(Child<QLineEdit>(window_.get(), "Text2")->toolTip(), Q("允许横断点桩号偏差，单位:米"));
    const char* checks[][2] = {{"Check2", "偏距高程"}, {"Check0", "原地面线"}, {"Check1", "线条颜色"}};
    for (const auto& c : checks) {
      QCOMPARE(Child<QCheckBox>(window_.get(), c[0])->text(), Q(c[1]));
      QVERIFY(!Child<QCheckBox>(window_.get(), c[0])->isChecked());
    }
    const char* buttons[][2] = {{"打开中桩", "打开中桩数据文件:"}, {"打开横断", "打开横断数据文件:"},
                                {"绘图", "绘制原地面线CAD图"},     {"纬地", "生成纬地横断面格式"},
                                {"道测", "生成道测横断面地面线"},   {"分列1", "Excel 分列"}};
    for (const auto& b : buttons) QCOMPARE(Child<QPushButton>(window_.get(), b[0])->text(), Q(b[1]));
    for (const char* name : {"Combo1", "Combo2", "ProgressBar1", "Label3", "Label4", "Label5"})
      QVERIFY2(window_->findChild<QWidget*>(Q(name)), name);
    // The notes open below "说明：".
    const int height = window_->sizeHint().height();
    Child<QCheckBox>(window_.get(), "说明")->setChecked(true);
    QVERIFY(window_->sizeHint().height() > height);
    QVERIFY(window_->findChild<QLabel*>() != nullptr);
    Child<QCheckBox>(window_.get(), "说明")->setChecked(false);
  }

  void LoadingShowsTheFormatAndListsTheLines() {
    LoadExample();
    // Two entries per load, a format note and then the open dialog, give four; entry 3 is the
    // points file dialog.
    QCOMPARE(dialogs_.entries.size(), std::size_t{4});
    QCOMPARE(dialogs_.entries[0].caption, std::string("数据格式提示"));
    QCOMPARE(dialogs_.entries[0].text,
             std::string("横断中桩csv表格、txt文本数据格式如下:\nK,实测h,设计H\nK,实测h,设计H\nK,实测h,设计H"));
    QCOMPARE(dialogs_.entries[1].kind, std::string("open"));
    QCOMPARE(dialogs_.entries[1].text, std::string("选择中桩文件"));
    QVERIFY(dialogs_.entries[1].caption.rfind("表格文件(*.csv);;文本文件(*.txt)|", 0) == 0);
    QCOMPARE(dialogs_.entries[3].text, std::string("选择断面文件"));
    auto* combo1 = Child<QComboBox>(window_.get(), "Combo1");
    QCOMPARE(combo1->count(), 2);
    QCOMPARE(combo1->itemText(1), Q("200,100,101.5,500,300"));
    // Label1 shows the one-based current index over the line count, so selecting index 1 turns it
    // into 2/2.
    QCOMPARE(Child<QLabel>(window_.get(), "Label1")->text(), Q("1/2"));
    combo1->setCurrentIndex(1);
    QCOMPARE(Child<QLabel>(window_.get(), "Label1")->text(), Q("2/2"));
    QCOMPARE(Child<QLabel>(window_.get(), "Label2")->text(), Q("1/7"));

    // A file of another kind, or a cancelled dialog, is refused; the table stays.
    dialogs_.entries.clear();
    // The .xls answer is refused by its extension; the second click finds no queued answer, which
    // the fake treats as a cancelled dialog.
    dialogs_.openAnswers.push_back("/data/points.xls");
    Click(window_.get(), "打开横断");
    Click(window_.get(), "打开横断");  // cancelled
    QCOMPARE(dialogs_.Messages().back(), std::string("不支持的文件格式，只支持txt文本格式数据！"));
    QCOMPARE(dialogs_.entries.back().caption, std::string("警告"));
    QCOMPARE(Child<QComboBox>(window_.get(), "Combo2")->count(), 7);
  }

  void DrawsIntoTheDrawingAndShowsTheTime() {
    LoadExample();
    dialogs_.entries.clear();
    Child<QCheckBox>(window_.get(), "Check1")->setChecked(true);
    Click(window_.get(), "绘图");
    QVERIFY(dialogs_.entries.empty());
    QVERIFY(drawing_.shown);
    // Stake 2's ground line overlays the design drawing: (497, 298.3), (502, 298.7).
    std::vector<const PolylineShape*> ground;
    for (const Entity& e : drawing_.document.ModelSpace())
      if (e.layer == "横断原地面线") ground.push_back(e.As<PolylineShape>());
    QCOMPARE(ground.size(), std::size_t{2});
    QCOMPARE(ground[0]->vertices.size(), std::size_t{5});
    QCOMPARE(ground[0]->vertices[0].y, 9.0);  // stacked at 10: 10 + 99 − 100
    // Stake 200 sits at (500, 300) with H = 101.5, so its first point at offset −3, elevation 99.8
    // lands at x = 500 − 3 = 497, y = 300 + 99.8 − 101.5 = 298.3.
    QVERIFY(std::fabs(ground[1]->vertices[0].x - 497) < 1e-9);
    QVERIFY(std::fabs(ground[1]->vertices[0].y - 298.3) < 1e-9);
    // The progress bar counts stakes drawn, two here, matching Label4's 2/2.
    QCOMPARE(Child<QProgressBar>(window_.get(), "ProgressBar1")->value(), 2);
    QCOMPARE(Child<QLabel>(window_.get(), "Label3")->text(), Q("100.0%"));
    QCOMPARE(Child<QLabel>(window_.get(), "Label4")->text(), Q("2/2"));
    QVERIFY(Child<QLabel>(window_.get(), "Label5")->text().startsWith(Q("横断原地面线批量绘图用时:")));
    QVERIFY(Child<QLabel>(window_.get(), "Label5")->text().endsWith(Q("秒")));

    // Without centre stakes: the message, nothing drawn.
    window_.reset(Open("原地面线1"));
    const std::size_t entities = drawing_.document.ModelSpace().size();
    for (const char* action : {"绘图", "纬地", "道测"}) {
      dialogs_.entries.clear();
      Click(window_.get(), action);
      QCOMPARE(dialogs_.Messages(), std::vector<std::string>{"缺少中桩数据，请重新输入！"});
      QCOMPARE(dialogs_.entries[0].caption, std::string("错误提示"));
    }
    QCOMPARE(drawing_.document.ModelSpace().size(), entities);
  }

  void ConvertsAndRemovesTheErrorFileAtClosing() {
    // The extra stake 300 has no points, so the conversion writes its stake to the error file.
    InputFile("中桩.csv", std::string(kStakes) + "300,97\r\n");
    Click(window_.get(), "打开中桩");
    InputFile("横断.csv", kPoints);
    Click(window_.get(), "打开横断");
    Child<QLineEdit>(window_.get(), "Text2")->setText(Q("0.2"));
    Click(window_.get(), "纬地");
    QCOMPARE(Bytes("纬地纵断面地面线.dmx"), std::string("100 100\r\n200 100\r\n300 97\r\n"));
    // Offsets and elevation steps are measured from the previous point, working outward: stake 100
    // left gives −2 as 2.00 and 100.5 − 100 = 0.50, then −6 as 4.00 and 100 − 100.5 = −0.50, then
    // −10 as 4.00 and −1.00; the right side gives 3.00 0.20 then 5.00 0.80.
    QCOMPARE(Bytes("纬地横断面地面线.hdm"),
             std::string("100\r\n3 2.00 0.50 4.00 -0.50 4.00 -1.00\r\n2 3.00 0.20 5.00 0.80\r\n"
                         "200\r\n1 3.00 -0.20\r\n1 2.00 0.20\r\n"));
    QCOMPARE(Bytes("横断地面线错误提示.txt"), Utf8ToGbk("K0+300.000无对应横断面点数据\r\n"));
    QCOMPARE(launcher_.opened.back(), Root() / "纬地横断面地面线.hdm");
    QVERIFY(Child<QLabel>(window_.get(), "Label5")->text().startsWith(Q("生成纬地横断面地面线用时:")));

    Click(window_.get(), "道测");
    QCOMPARE(Bytes("道测横断面地面线.csv"),
             std::string("100,100,2;100.5|6;100|10;99,3;100.2|8;101\r\n200,100,3;99.8,2;100.2\r\n"));
    QCOMPARE(launcher_.opened.back(), Root() / "道测横断面地面线.csv");

    window_->close();
    // Closing deletes only the error file; the converted outputs stay in the root.
    QVERIFY(!std::filesystem::exists(Root() / "横断地面线错误提示.txt"));
    QVERIFY(std::filesystem::exists(Root() / "道测横断面地面线.csv"));  // kept, appended to
  }

  void KeyFiltersAndTheColumnSplitButton() {
    auto* text1 = Child<QLineEdit>(window_.get(), "Text1");
    text1->clear();
    QTest::keyClicks(text1, Q("1a2.-5;"));
    // Text1 drops letters, '-' and ';', so "1a2.-5;" keeps only "12.5", while Text2 also accepts
    // '-', ';' and '+'.
    QCOMPARE(text1->text(), Q("12.5"));
    auto* text2 = Child<QLineEdit>(window_.get(), "Text2");
    text2->clear();
    QTest::keyClicks(text2, Q("0.2x-;+"));
    QCOMPARE(text2->text(), Q("0.2-;+"));

    // Tab walks the controls in reading order; Enter presses a focused button.
    window_->activateWindow();
    // Focus moves only inside an active window, so the test waits for activation before walking
    // the tab order.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Child<QPushButton>(window_.get(), "打开中桩")->setFocus();
    QVERIFY(QApplication::focusWidget());
    const char* order[] = {"Combo1", "打开横断", "Combo2", "Text1", "Text2", "Check2", "Check0",
                           "Check1", "绘图", "纬地", "道测", "分列1"};
    for (const char* name : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), Q(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return on the focused 分列1 button goes through the context callback, which records 分列 and
    // opens nothing.
    QCOMPARE(opened_, std::vector<std::string>{"分列"});
  }

  void ColumnSplitLaysTheLinesOutInAWorkbook() {
    split_.reset(Open("分列"));
    QVERIFY(split_);
    QCOMPARE(split_->windowTitle(), Q("【Qelvix】--Excel排版分列数据"));
    QCOMPARE(Child<QLineEdit>(split_.get(), "Text1")->text(), Q("横断面之间距离"));
    QCOMPARE(Child<QLineEdit>(split_.get(), "Text2")->text(), Q("2"));
    QCOMPARE(Child<QPushButton>(split_.get(), "打开中桩")->text(), Q("打开数据文件:"));

    dialogs_.openAnswers.push_back("/data/lines.dwg");
    Click(split_.get(), "打开中桩");
    QCOMPARE(dialogs_.entries.back().text, std::string("不支持的文件格式，只支持csv表格、txt文本格式数据！"));
    QCOMPARE(dialogs_.entries.back().caption, std::string("警告"));
    // Entry 0 is the first open dialog, whose filter lists csv, txt and xls before the separator.
    QVERIFY(dialogs_.entries[0].caption.rfind(
                "表格文件(*.csv);;文本文件(*.txt);;表格文件(*.xls)|", 0) == 0);

    std::string text;
    // Twenty-five lines of the form K1,1.5 up to K25,25.5, so Label1 starts at 1/25.
    for (int i = 1; i <= 25; ++i) text += "K" + std::to_string(i) + "," + std::to_string(i) + ".5\r\n";
    InputFile("lines.csv", text);
    Click(split_.get(), "打开中桩");
    QCOMPARE(Child<QLabel>(split_.get(), "Label1")->text(), Q("1/25"));

    // The initial 每页行数 reads as 0: refused with the page-size message.
    dialogs_.entries.clear();
    // With 每页行数 still reading as 0 the conversion stops at one message and launches no workbook.
    Click(split_.get(), "转换");
    QCOMPARE(dialogs_.Messages().size(), std::size_t{1});
    QVERIFY(launcher_.opened.empty());

    Child<QLineEdit>(split_.get(), "Text1")->setText(Q("10"));
    Click(split_.get(), "转换");
    QCOMPARE(launcher_.opened.size(), std::size_t{1});
    QCOMPARE(Child<QLabel>(split_.get(), "Label1")->text(), Q("25/25"));
    // The launched workbook is read back through openpyxl; dump.raw carries its output as the
    // failure message when reading fails.
    auto dump = testing_support::DumpWithOpenpyxl(launcher_.opened[0]);
    QVERIFY2(dump.ok, dump.raw.c_str());
    const auto* sheet = dump.Sheet("转换程分列数据");
    QVERIFY(sheet);
    QCOMPARE(sheet->Cell("A1").value, std::string("K1"));
    QCOMPARE(sheet->Cell("K1").value, std::string("K11"));
    // At ten lines per page the third page starts in row 11 with K21, and that cell is the one
    // asserted in blue font.
    QCOMPARE(sheet->Cell("A11").value, std::string("K21"));
    QCOMPARE(sheet->Cell("A11").fontColor, std::string("0000FF"));
  }

  void Screenshots() {
    if (qEnvironmentVariableIsEmpty("QELVIX_SCREENSHOTS")) QSKIP("QELVIX_SCREENSHOTS not set");
    LoadExample();
    QtDrawingHost host(dialogs_);
    // The local Qt host replaces the headless one only for this test; the pointer is restored at
    // the end, before the host goes out of scope.
    context_->drawing = &host;
    Child<QCheckBox>(window_.get(), "Check2")->setChecked(true);
    Child<QCheckBox>(window_.get(), "Check1")->setChecked(true);
    Click(window_.get(), "绘图");
    DrawingWindow* drawingWindow = host.Window();
    drawingWindow->resize(1000, 700);
    drawingWindow->show();
    // Only the stacked section, close up.
    host.ZoomCenter({0, 10, 0}, 16);
    QTest::qWait(50);
    SaveScreenshot(drawingWindow, "ground_line_drawing.png");

    Child<QCheckBox>(window_.get(), "说明")->setChecked(true);
    window_->adjustSize();
    SaveScreenshot(window_.get(), "ground_line_window.png");
    split_.reset(Open("分列"));
    split_->adjustSize();
    SaveScreenshot(split_.get(), "column_split_window.png");
    context_->drawing = &drawing_;
  }
};

// QTEST_MAIN creates the application and runs every private slot in order, calling init and
// cleanup around each; the moc include is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(GroundLineWindowTest)
#include "ground_line_window_test.moc"
