// The window 坐标反算 on a copy of the sample project: its frame and controls,
// the point import, a computation (short, and long enough to run in slices
// while the window stays usable), the compact and the tall mode, the drawing
// buttons' messages and the question at closing. Screenshots go to /tmp.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "../support/cjk_font.h"
#include "../support/scratch_folder.h"
#include "alignment/project_engine.h"
#include "base/value_text.h"
#include "cad/drawing_host.h"
#include "files/text_file.h"
#include "platform/app_context.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "platform/window_factory.h"
#include "stakeout/inverse_batch.h"
#include "stakeout/inverse_window.h"
#include "workspace/session.h"

using namespace qelvix;
namespace fs = std::filesystem;

namespace {

// Builds QStrings from UTF-8 literals, which the window's Chinese titles and object names need.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
constexpr const char* kProject = "示例公路";

// A workspace holding a copy of the sample project, with recording services
// and a headless drawing host.
struct Harness {
  // Members start in declaration order, not in initializer-list order: scratch must come before
  // session, which takes its path, and context last, because it binds the other members. The copy
  // of the sample project lets a test change files without touching the examples folder.
  Harness() : session(scratch.Path()), context{session, dialogs, clipboard, launcher, nullptr, nullptr, {}} {
    session.workspace.EnsureCreated();
    session.currentProject = kProject;
    fs::copy(fs::path(QELVIX_SOURCE_DIR) / "examples" / kProject,
             session.workspace.ProjectFolder(kProject), fs::copy_options::recursive);
    fs::create_directories(session.ResultFolder());
    context.drawing = &host;
  }
  testing_support::ScratchFolder scratch;
  Session session;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  HeadlessDrawingHost host;
  AppContext context;
};

}  // namespace

// QtTest calls init before and cleanup after each private slot, so every test function gets a
// fresh workspace copy and a newly shown window.
class InverseWindowTest : public QObject {
  Q_OBJECT

 private:
  // The window holds the harness's context, so cleanup destroys w_ before h_.
  std::unique_ptr<Harness> h_;
  std::unique_ptr<InverseWindow> w_;

  // Looks a control up by its object name; when none matches it logs the name and returns null.
  template <typename T>
  T* Find(const char* name) {
    T* c = w_->findChild<T*>(Q(name));
    if (!c) qWarning("control %s not found", name);
    return c;
  }
  // Row 0 is the header row, so data rows start at 1.
  QString Cell(int row, int col) { return w_->Grid()->Text(row, col); }
  void SetCell(int row, int col, const std::string& text) { w_->Grid()->SetUtf8Text(row, col, text); }
  // A point given by chainage and offset on the sample road, as X and Y texts.
  std::pair<std::string, std::string> PointAt(double chainage, double offset) {
    // Evaluates the sample road forward at the given chainage and offset and returns its first two
    // alignment texts, so the batch has points whose expected chainage and offset are known.
    ProjectEngine engine(h_->session.ParameterFolder(), h_->session.transitionModes, nullptr);
    const AlignmentEvaluation ev = engine.EvaluateAlignment(chainage, offset, 90);
    return {ev.alignmentText[0], ev.alignmentText[1]};
  }
  // A QVERIFY failing here ends only this helper, not the calling test.
  void Open() {
    w_ = std::make_unique<InverseWindow>(h_->context);
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
  }

 private slots:
  // Chinese texts need a CJK font to render in the screenshots.
  void initTestCase() { testing_support::UseCjkFont(); }
  void init() {
    h_ = std::make_unique<Harness>();
    Open();
  }
  // Clearing the modified flag keeps the destruction of the window from asking the save question
  // that closingQuestion tests.
  void cleanup() {
    if (w_) w_->Grid()->SetModifiedFlag(false);
    w_.reset();
    h_.reset();
  }

  void frameControlsAndRanges() {
    QCOMPARE(w_->windowTitle(), Q("【Qelvix】--坐标反算"));
    QCOMPARE(w_->objectName(), Q("反算"));
    QCOMPARE(w_->size(), QSize(853, 550));  // 12795 × 8250 twips
    QCOMPARE(w_->Grid()->objectName(), Q("Grid1"));
    QCOMPARE(w_->Grid()->Rows(), 16);
    const char* titles[] = {"序 号", "编 号", "坐标X",   "坐标Y",  "高程Z",
                            "桩 号", "偏 距", "边高/D.MS", "填+挖-", "设计高"};
    for (int c = 0; c < 10; ++c) QCOMPARE(w_->Grid()->Text(0, c), Q(titles[c]));
    // Grid column 5 (桩 号) is the table's fifth column: the row numbers are its header.
    QCOMPARE(w_->Grid()->columnWidth(4), 1600 / 15);
    for (const char* name : {"导入", "计算", "Command1", "Command2", "Command3", "Command4", "Command5",
                             "Command6", "Command7", "Command8", "Command9", "Command11"})
      QVERIFY2(Find<QPushButton>(name), name);
    QCOMPARE(Find<QPushButton>("Command7")->text(), Q("·"));
    QCOMPARE(Find<QPushButton>("Command1")->toolTip(), Q("标注征地坐标和桩号偏距"));
    QCOMPARE(Find<QLineEdit>("Text2")->text(), Q("1"));
    QCOMPARE(Find<QLineEdit>("Text5")->text(), Q("1"));
    QCOMPARE(Find<QLineEdit>("Text5")->toolTip(), Q("提取图坐标编号的起始序号值(0～22767)，默认1"));
    QCOMPARE(Find<QComboBox>("Combo1")->currentText(), Q("3"));
    QCOMPARE(Find<QComboBox>("Combo2")->currentText(), Q("编号,代码,Y,X,Z"));
    QCOMPARE(Find<QCheckBox>("Check8")->text(), Q("K拟上"));
    // The key filter of Text3 swallows letters.
    QLineEdit* t3 = Find<QLineEdit>("Text3");
    t3->setFocus();
    // Text3 rejects the letter, so "0a.2" ends up as "0.2".
    QTest::keyClicks(t3, "0a.2");
    QCOMPARE(t3->text(), Q("0.2"));
    QVERIFY(Find<QLabel>("Label10")->text().startsWith(Q("【")));

    // Tab runs through the fields in reading order.
    w_->activateWindow();
    Find<QComboBox>("Combo1")->setFocus();
    for (const char* next : {"Text3", "Text2", "Check1", "Check7", "Check8", "导入", "计算", "Combo2"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), Q(next));
    }

    // LastChainage starts at the middle of the line-element table (first
    // start and last end read from the file here).
    const std::vector<std::string> lines =
        SplitLines(ReadTextFile(h_->session.ParameterFolder() / "平曲线参数.txt"));
    // The start is the first value of the first line, the end the second value of the last line.
    const double start = Val(SplitValues(lines.front())[0]);
    const double end = Val(SplitValues(lines.back())[1]);
    QVERIFY(h_->session.lastChainage.has_value());
    QCOMPARE(*h_->session.lastChainage, (start + end) / 2);

    // The window is registered under "反算桩号" and is only offered when a project is open.
    WindowFactory factory;
    AddStakeoutWindows(factory);
    const WindowEntry* entry = factory.Find(Q("反算桩号"));
    QVERIFY(entry && entry->needsProject);
  }

  void importPointFiles() {
    const fs::path folder = h_->session.workspace.ProjectFolder(kProject);
    // Columns follow Combo2 "编号,代码,Y,X,Z": the third field is Y and the fourth X, so P1 puts
    // 3401234.567 in grid column 2 (X) and 503210.123 in column 3 (Y). P2's empty Z reads as "0",
    // and P3's "abc" makes its line rejected and reported.
    QVERIFY(WriteTextFile(folder / "pts.CSV",
                          "P1,,503210.123,3401234.567,402.5\r\n"
                          "P2,,503211,3401235,\r\n"
                          "P3,,abc,3401236,401\r\n"
                          "P4,K,503213,3401237,400\r\n"));
    // ".Csv" is refused while ".CSV" is accepted, so the suffix check takes all-lower or all-upper
    // case only.
    QVERIFY(WriteTextFile(folder / "pts.Csv", "P1,,1,2,3\r\n"));

    h_->dialogs.openAnswers = {(folder / "pts.Csv").string()};
    w_->Import();
    QCOMPARE(h_->dialogs.entries.back().text, std::string("不支持的文件格式，只支持后缀为.dat|.csv|.txt的文本格式数据！"));
    QCOMPARE(h_->dialogs.entries.back().caption, std::string("警告"));
    QCOMPARE(Cell(1, 1), Q(""));

    h_->dialogs.entries.clear();
    h_->dialogs.openAnswers = {(folder / "pts.CSV").string()};
    w_->Import();
    // The first entry is the open dialog; its caption ends with the folder it starts in.
    const auto& open = h_->dialogs.entries.front();
    QCOMPARE(open.kind, std::string("open"));
    QCOMPARE(open.text, std::string("选择数据文件"));
    QVERIFY(open.caption.ends_with("|" + folder.string()));
    QCOMPARE(w_->Grid()->Rows(), 5);  // three points and an empty numbered row
    QCOMPARE(Cell(1, 1), Q("P1"));
    QCOMPARE(Cell(1, 2), Q("3401234.567"));
    QCOMPARE(Cell(1, 3), Q("503210.123"));
    QCOMPARE(Cell(1, 4), Q("402.5"));
    QCOMPARE(Cell(2, 4), Q("0"));
    QCOMPARE(Cell(3, 1), Q("P4"));
    QCOMPARE(Cell(4, 0), Q("4"));
    // The unreadable line is reported once, with its line number and text.
    QCOMPARE(h_->dialogs.Messages().size(), size_t(1));
    QVERIFY(h_->dialogs.Messages()[0].find("第3行：P3,,abc,3401236,401") != std::string::npos);

    // Cancelled: the grid stays.
    w_->Import();
    QCOMPARE(Cell(1, 1), Q("P1"));
  }

  void computeMarksUnverifiedRows() {
    const auto [x, y] = PointAt(500, 3);
    SetCell(1, 1, "A");
    SetCell(1, 2, x);
    SetCell(1, 3, y);
    SetCell(2, 2, "0");  // far from the road
    SetCell(2, 3, "0");
    // The button starts the batch, which keeps running after click returns; QTRY_VERIFY waits
    // until it ends.
    Find<QPushButton>("计算")->click();
    QTRY_VERIFY(!w_->BatchRunning());
    QCOMPARE(Cell(1, 5), Q("K0+500.000"));
    QCOMPARE(Cell(1, 6), Q("3.000"));
    // The point at (0, 0) cannot be confirmed on the road: its chainage is marked "*" and its cell
    // turns magenta, while row 1 keeps no background.
    QVERIFY(Cell(2, 5).startsWith(Q("*")));
    QCOMPARE(w_->Grid()->CellBackground(2, 5), QColor(255, 0, 255));
    QVERIFY(!w_->Grid()->CellBackground(1, 5).isValid());
    // Label6 shows rows done over rows to do, Label5 the percentage.
    QCOMPARE(Find<QLabel>("Label6")->text(), Q("2/2"));
    QCOMPARE(Find<QLabel>("Label5")->text(), Q("100.0%"));
    QVERIFY(Find<QLabel>("Label7")->text().startsWith(Q("批量用时:")));
    QCOMPARE(Find<QProgressBar>("ProgressBar1")->value(), 2);
    QVERIFY(w_->Grid()->ModifiedFlag());
    w_->grab().save(Q("/tmp/inverse_window_computed.png"), "PNG");

    // A later run that confirms the point clears its mark.
    const auto [x2, y2] = PointAt(600, -2);
    SetCell(2, 2, x2);
    SetCell(2, 3, y2);
    // With Check1 on, the chainage comes back as a plain number, "600.000".
    Find<QCheckBox>("Check1")->setChecked(true);
    w_->Compute();
    QTRY_VERIFY(!w_->BatchRunning());
    QCOMPARE(Cell(2, 5), Q("600.000"));
    QCOMPARE(Cell(2, 6), Q("-2.000"));
    QVERIFY(!w_->Grid()->CellBackground(2, 5).isValid());
  }

  // A long batch runs between the window's events: the labels move, the
  // window can be closed before the end, and the rows done stay done.
  void longBatchStaysLiveAndCloses() {
    // 30000 rows keep the batch running long enough for the window to handle events before it
    // ends.
    const auto [x, y] = PointAt(500, 3);
    const int rows = 30000;
    w_->Grid()->SetRows(rows + 2);
    for (int r = 1; r <= rows; ++r) {
      SetCell(r, 2, x);
      SetCell(r, 3, y);
    }
    w_->Compute();
    // Compute returns with the batch still running and the grid locked, while Command5 stays
    // usable.
    QVERIFY(w_->BatchRunning());
    QVERIFY(!w_->Grid()->isEnabled());
    QTRY_VERIFY(Find<QLabel>("Label6")->text().toStdString() != "");
    QVERIFY(Find<QPushButton>("Command5")->isEnabled());
    // Closing mid-batch asks the save question, and answering No stops the batch: row 1 keeps its
    // result and the last row is never filled.
    h_->dialogs.answers = {false};  // "是否保存【计算数据】？" No: close
    QVERIFY(w_->close());
    QVERIFY(!w_->BatchRunning());
    QCOMPARE(h_->dialogs.entries.back().text, std::string("是否保存【计算数据】？"));
    QCOMPARE(h_->dialogs.entries.back().caption, std::string("保存提示"));
    QCOMPARE(Cell(1, 5), Q("K0+500.000"));
    QCOMPARE(Cell(rows, 5), Q(""));
  }

  // An untouched grid closes without asking; a modified one asks, and Yes keeps the window open.
  void closingQuestion() {
    QVERIFY(w_->close());  // nothing computed: no question
    QVERIFY(h_->dialogs.entries.empty());
    Open();
    w_->Grid()->SetModifiedFlag(true);
    h_->dialogs.answers = {true};  // Yes: stay open
    QVERIFY(!w_->close());
    QVERIFY(w_->isVisible());
  }

  // Compact mode puts the window on top at 153 × 53 and moves five buttons into one row at their
  // twip positions divided by 15 (220 / 15 = 14); turning it off restores the size and the
  // positions.
  void compactAndTallModes() {
    w_->grab().save(Q("/tmp/inverse_window.png"), "PNG");
    QCheckBox* mini = Find<QCheckBox>("Check6");
    mini->setChecked(true);
    QVERIFY(w_->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w_->size(), QSize(153, 53));
    QVERIFY(!w_->Grid()->isVisible());
    QCOMPARE(mini->pos(), QPoint(0, 0));
    const int lefts[] = {220, 570, 920, 1280, 1640};
    const char* names[] = {"Command1", "Command6", "Command7", "Command8", "Command9"};
    for (int i = 0; i < 5; ++i) {
      QPushButton* b = Find<QPushButton>(names[i]);
      QVERIFY(b->isVisible());
      QCOMPARE(b->pos(), QPoint(lefts[i] / 15, 0));
    }
    w_->grab().save(Q("/tmp/inverse_window_mini.png"), "PNG");
    mini->setChecked(false);
    QVERIFY(!(w_->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(w_->size(), QSize(853, 550));
    QVERIFY(w_->Grid()->isVisible());
    QCOMPARE(Find<QPushButton>("Command1")->pos(), QPoint(10440 / 15, 680 / 15));
    QCOMPARE(mini->pos(), QPoint(10200 / 15, 720 / 15));

    // Check5 grows the window to 10000 / 15 = 666 pixels and shows the notes; unchecking returns
    // it to 550.
    Find<QCheckBox>("Check5")->setChecked(true);
    QCOMPARE(w_->height(), 10000 / 15);
    QVERIFY(w_->findChild<QLabel*>(Q("Note4"))->isVisible());
    w_->grab().save(Q("/tmp/inverse_window_notes.png"), "PNG");
    Find<QCheckBox>("Check5")->setChecked(false);
    QCOMPARE(w_->height(), 550);
  }

  // With one filled row both drawing buttons give the same message. Then rows 1 and 2, columns 2
  // to 3, are selected: Check4 closes the polyline and Check2 labels it, so P1 and P2 come twice,
  // once for the polyline vertices and once for the circles.
  void drawingButtonsNeedTwoRows() {
    SetCell(1, 2, "100");
    SetCell(1, 3, "200");
    Find<QPushButton>("Command2")->click();
    Find<QPushButton>("Command1")->click();
    QCOMPARE(h_->dialogs.Messages(),
             (std::vector<std::string>{"请输入至少2行数据，再展CAD图！", "请输入至少2行数据，再展CAD图！"}));
    SetCell(2, 2, "110");
    SetCell(2, 3, "205");
    SetCell(1, 1, "P1");
    SetCell(2, 1, "P2");
    // The right-click plots take the window's options: "闭合/垂线" closes the
    // polyline, "带编号" labels polyline vertices and circles.
    Find<QCheckBox>("Check4")->setChecked(true);
    Find<QCheckBox>("Check2")->setChecked(true);
    w_->Grid()->SetSelection(SelectionRect::Of(1, 2, 2, 3));
    w_->PlotPolyline();
    w_->PlotCircles();
    const PolylineShape* line = nullptr;
    int circles = 0;
    std::vector<std::string> labels;
    for (const Entity& e : h_->host.document.ModelSpace()) {
      if (const auto* p = e.As<PolylineShape>(); p && e.layer == "多段线") line = p;
      if (e.As<CircleShape>() && e.layer == "桥盖梁垫石柱") ++circles;
      if (const auto* t = e.As<TextShape>(); t && e.layer == "点") labels.push_back(t->text);
    }
    QVERIFY(line);
    // A closed polyline may come either as the closed flag or as a third vertex repeating the
    // first; both count.
    const bool closed = line->closed || (line->vertices.size() == 3 &&
                                         line->vertices[2].x == line->vertices[0].x &&
                                         line->vertices[2].y == line->vertices[0].y);
    QVERIFY(closed);
    QCOMPARE(line->vertices[1].x, 205.0);  // (Y, X)
    QCOMPARE(line->vertices[1].y, 110.0);
    QCOMPARE(circles, 2);
    QCOMPARE(labels, (std::vector<std::string>{"P1", "P2", "P1", "P2"}));
  }
};

// QTEST_MAIN supplies the QApplication and main, and the moc include is needed because this
// Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(InverseWindowTest)
#include "inverse_window_test.moc"
