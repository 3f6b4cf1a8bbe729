// The window 正算 on a copy of the sample project 示例公路: its controls, "计算"
// on the first straight (K0+000 … K0+320 from (3401256.387, 498730.512),
// azimuth 45°12′30″) checked against the point computed here by hand, the
// interval mode, editing the grid emptying the interval, the right-click
// drawing, a long batch stopped by closing the window, and the save question.
// A screenshot goes to /tmp/qelvix_forward_window.png.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "../support/cjk_font.h"
#include "../support/scratch_folder.h"
#include "base/value_text.h"
#include "cad/drawing_host.h"
#include "params/editable_grid_widget.h"
#include "platform/app_context.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "stakeout/forward_window.h"
#include "workspace/session.h"

using namespace qelvix;

namespace {

// Converts the UTF-8 literals used throughout into QString.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A workspace holding a copy of the sample project.
struct Harness {
  // Members are built in declaration order, so scratch exists before session uses its path, and
  // context gets references to members already built. Each test works on its own copy of the
  // sample, so computing and saving never touch the source tree.
  Harness() : session(scratch.Path()), context{session, dialogs, clipboard, launcher} {
    namespace fs = std::filesystem;
    fs::copy(fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路", scratch.Path() / "示例公路",
             fs::copy_options::recursive);
    session.currentProject = "示例公路";
    // Drawing commands from the grid's context menu land in this headless host, where
    // rightClickItemsDraw inspects the shapes.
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

// Returns nullptr when no child has that object name, after a warning that names it, so a missing
// control shows up in the log.
template <typename T>
T* Find(QWidget* window, const char* name) {
  T* w = window->findChild<T*>(Q(name));
  if (!w) qWarning("control %s not found", name);
  return w;
}

// The first straight of the sample: the point at chainage k, offset l
// square to the road (right positive).
struct Point {
  double x, y;
};
// Surveying axes, with X along cos and Y along sin of the azimuth. 45°12′30″ is 45.2083333°, and
// adding π/2 turns the azimuth to the right, so a positive l lies right of the road.
Point OnFirstStraight(double k, double l) {
  const double pi = 3.14159265358979;
  const double azimuth = (45 + 12 / 60.0 + 30 / 3600.0) * pi / 180;
  return {3401256.387 + k * std::cos(azimuth) + l * std::cos(azimuth + pi / 2),
          498730.512 + k * std::sin(azimuth) + l * std::sin(azimuth + pi / 2)};
}

void Type(EditableGrid* grid, int row, int col, const char* text) { grid->SetText(row, col, Q(text)); }

}  // namespace

class ForwardWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }

  // Integer division gives a position of (466, 13), a height of 533, and 666 with the notes shown.
  // Text3 starts at 3500, the end of the range shown in Label10.
  void opensWithNamedControlsAndTheRanges() {
    Harness h;
    ForwardWindow w(h.context);
    QCOMPARE(w.objectName(), Q("正算"));
    QCOMPARE(w.windowTitle(), Q("【Qelvix】--坐标正算"));
    QCOMPARE(w.pos(), QPoint(7000 / 15, 200 / 15));
    QCOMPARE(w.height(), 8000 / 15);
    QCOMPARE(Find<QLabel>(&w, "Label1")->text(), Q("坐标高程正算"));
    QCOMPARE(Find<QLabel>(&w, "Label10")->text(), Q("【平竖：K0+000～K3+500】"));
    QCOMPARE(Find<QLineEdit>(&w, "Text3")->text(), Q("3500"));
    QCOMPARE(Find<QLineEdit>(&w, "Text6")->text(), Q("0"));
    QCOMPARE(Find<QLineEdit>(&w, "Text4")->text(), Q("3"));
    QCOMPARE(Find<QComboBox>(&w, "Combo3")->currentText(), Q("3"));
    QCOMPARE(Find<QComboBox>(&w, "Combo1")->currentText(), Q("度分秒"));
    QCOMPARE(Find<QComboBox>(&w, "Combo2")->currentText(), QString());
    QCOMPARE(Find<QComboBox>(&w, "Combo2")->count(), 7);
    QCOMPARE(Find<QCheckBox>(&w, "Check4")->text(), Q("L垂距"));
    for (const char* name : {"计算", "Command5", "Command3", "Command4", "Command11"})
      QVERIFY(Find<QPushButton>(&w, name));
    EditableGrid* grid = w.Grid();
    QCOMPARE(grid->objectName(), Q("Grid1"));
    QCOMPARE(grid->Rows(), 16);
    QCOMPARE(grid->Text(0, 8), Q("切线角/横坡值"));
    QStringList items;
    for (QAction* a : grid->ContextMenu()->actions()) items << a->text();
    QCOMPARE(items.mid(6), (QStringList{Q("展圆(&Y)"), Q("桩轴线"), Q("展线段")}));

    // Key filters: letters never reach the numeric fields.
    QLineEdit* interval = Find<QLineEdit>(&w, "Text2");
    // The interval field drops both the letter and the minus sign, while the noise field below
    // keeps a leading minus.
    QTest::keyClicks(interval, QStringLiteral("2a0-"));
    QCOMPARE(interval->text(), Q("20"));
    QLineEdit* noise = Find<QLineEdit>(&w, "Text7");
    noise->clear();
    QTest::keyClicks(noise, QStringLiteral("-0.0x2"));
    QCOMPARE(noise->text(), Q("-0.02"));

    // "说明：" makes the window taller and shows the notes.
    QVERIFY(!Find<QLabel>(&w, "Note1")->isVisibleTo(&w));
    Find<QCheckBox>(&w, "Check3")->setChecked(true);
    QCOMPARE(w.height(), 10000 / 15);
    QVERIFY(Find<QLabel>(&w, "Note8")->isVisibleTo(&w));
    Find<QCheckBox>(&w, "Check3")->setChecked(false);
    QCOMPARE(w.height(), 8000 / 15);
  }

  // Rows 2 and 3 leave the offset empty, so each one takes the offset from the row above. Row 3's
  // own "3;2" then replaces it with two values.
  void computesTheListedRows() {
    Harness h;
    ForwardWindow w(h.context);
    EditableGrid* grid = w.Grid();
    // A K-style chainage is accepted, so row 1 is at 100. The expected profile value is 125 +
    // 0.02·100 = 127, and the edge is 127 − 0.02·5 = 126.9.
    Type(grid, 1, 1, "K0+100");
    Type(grid, 1, 2, "-5");
    Type(grid, 2, 1, "120");
    Type(grid, 3, 1, "140");
    Type(grid, 3, 2, "3;2");
    QTest::mouseClick(Find<QPushButton>(&w, "计算"), Qt::LeftButton);
    w.WaitForBatch();
    for (int row : {1, 2}) {
      const Point p = OnFirstStraight(row == 1 ? 100 : 120, -5);
      QVERIFY(std::fabs(Val(grid->Utf8Text(row, 4)) - p.x) < 0.0006);
      QVERIFY(std::fabs(Val(grid->Utf8Text(row, 5)) - p.y) < 0.0006);
    }
    QCOMPARE(grid->Text(2, 2), Q("-5"));
    QCOMPARE(grid->Text(2, 3), Q("90"));
    // Profile: 125 + 2 % · k on the first grade; 5 m left at −2 %.
    QCOMPARE(grid->Text(1, 7), Q("127.000"));
    QCOMPARE(grid->Text(1, 6), Q("126.900"));
    QCOMPARE(grid->Text(1, 8), Q("045°12′30.00″"));
    // 3 m right, then 2 m on along the tangent.
    QCOMPARE(grid->Text(3, 3), Q("90;-90"));
    const Point second = OnFirstStraight(142, 3);
    QVERIFY(std::fabs(Val(grid->Utf8Text(3, 4)) - second.x) < 0.0006);
    QVERIFY(std::fabs(Val(grid->Utf8Text(3, 5)) - second.y) < 0.0006);
    QCOMPARE(grid->Text(3, 6), QString());
    QCOMPARE(Find<QLabel>(&w, "Label6")->text(), Q("3/3"));
    QCOMPARE(Find<QLabel>(&w, "Label5")->text(), Q("100.0%"));
    QCOMPARE(Find<QProgressBar>(&w, "ProgressBar1")->value(), 3);
    QVERIFY(Find<QLabel>(&w, "Label7")->text().startsWith(Q("批量用时:")));
    QVERIFY(grid->ModifiedFlag());
    // The session keeps the last chainage computed, here row 3's 140.
    QVERIFY(h.session.lastChainage.has_value());
    QCOMPARE(*h.session.lastChainage, 140.0);

    // The sample road as a user sees it.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.grab().save(QStringLiteral("/tmp/qelvix_forward_window.png"), "PNG"));
    Find<QCheckBox>(&w, "Check3")->setChecked(true);
    QVERIFY(w.grab().save(QStringLiteral("/tmp/qelvix_forward_window_notes.png"), "PNG"));
  }

  // From 100 in steps of 20 up to 210 gives 100 … 200, which is six stakes, plus the end 210. That
  // is seven rows, which with the header and the empty last row makes 9.
  void intervalModeAndEditingEmptiesTheInterval() {
    Harness h;
    ForwardWindow w(h.context);
    EditableGrid* grid = w.Grid();
    Type(grid, 1, 1, "100");
    Find<QLineEdit>(&w, "Text2")->setText(Q("20"));
    Find<QLineEdit>(&w, "Text3")->setText(Q("210"));
    w.Compute();
    w.WaitForBatch();
    QCOMPARE(grid->Rows(), 9);  // seven stakes and the empty last row
    QCOMPARE(grid->Text(6, 1), Q("200"));
    QCOMPARE(grid->Text(7, 1), Q("210"));
    QCOMPARE(grid->Text(8, 1), QString());
    const Point p = OnFirstStraight(210, 0);
    QVERIFY(std::fabs(Val(grid->Utf8Text(7, 4)) - p.x) < 0.0006);
    QCOMPARE(Find<QLineEdit>(&w, "Text2")->text(), Q("20"));  // the batch keeps the interval

    // Moving to a cell of the grid clears the interval, so the next computation uses the listed
    // rows again.
    grid->SetCurrentCell(3, 2);
    QCOMPARE(Find<QLineEdit>(&w, "Text2")->text(), QString());
  }

  // Row 1 is empty, so row 2's chainage is never used. Nothing runs, a message is shown, and the
  // grid is not marked modified.
  void emptyFirstChainage() {
    Harness h;
    ForwardWindow w(h.context);
    Type(w.Grid(), 2, 1, "100");
    w.Compute();
    QVERIFY(!w.BatchRunning());
    QCOMPARE(h.dialogs.Messages().back(), std::string(kForwardNoChainageMessage));
    QVERIFY(!w.Grid()->ModifiedFlag());
  }

  // The circle is centred on the selected X and Y, and its radius 2 equals the value in column 6
  // of that row.
  void rightClickItemsDraw() {
    Harness h;
    ForwardWindow w(h.context);
    EditableGrid* grid = w.Grid();
    Type(grid, 1, 4, "10");
    Type(grid, 1, 5, "20");
    Type(grid, 1, 6, "2");
    grid->SetSelection(SelectionRect::Of(1, 4, 1, 5));
    grid->ContextMenu()->actions().at(6)->trigger();  // "展圆(Y)"
    QCOMPARE(h.host.document.ModelSpace().size(), std::size_t{1});
    QCOMPARE(h.host.document.ModelSpace().front().As<CircleShape>()->radius, 2.0);
    // A line needs at least two rows of XY, so one selected row is refused with a message.
    grid->ContextMenu()->actions().at(8)->trigger();  // "展线段" over one row
    QCOMPARE(h.dialogs.Messages().back(), std::string("请选择XY坐标区域(至少2行数据)，再展点图！"));
  }

  void closingStopsALongBatch() {
    Harness h;
    ForwardWindow w(h.context);
    w.show();
    Type(w.Grid(), 1, 1, "0");
    // From 0 to the end 3500 in steps of 0.05 gives 3500 / 0.05 + 1 = 70 001 stakes, enough to
    // still be running after the wait below.
    Find<QLineEdit>(&w, "Text2")->setText(Q("0.05"));  // 70 001 stakes
    w.Compute();
    QVERIFY(w.BatchRunning());
    QTest::qWait(150);
    QVERIFY(w.grab().save(QStringLiteral("/tmp/qelvix_forward_window_batch.png"), "PNG"));
    h.dialogs.answers = {false};  // "No": close
    QVERIFY(w.close());
    QVERIFY(!w.BatchRunning());
    QCOMPARE(h.dialogs.entries.back().text, std::string("是否保存【计算数据】？"));
    QCOMPARE(h.dialogs.entries.back().caption, std::string("保存提示"));
    // The rows done before the stop are in the grid, in order.
    const long done = Val(Find<QLabel>(&w, "Label6")->text().toStdString());
    QVERIFY(done >= 1);
    QCOMPARE(w.Grid()->Text(static_cast<int>(done), 0), QString::number(done));
    QVERIFY(!w.Grid()->Text(static_cast<int>(done), 4).isEmpty());
  }

  void saveQuestionYesKeepsTheWindow() {
    Harness h;
    ForwardWindow w(h.context);
    w.show();
    // Nothing has been computed, so the window closes without asking.
    QVERIFY(w.close());  // nothing computed: no question
    QVERIFY(h.dialogs.entries.empty());
    w.show();
    Type(w.Grid(), 1, 1, "100");
    w.Compute();
    w.WaitForBatch();
    // Answering yes to the save question makes close() refuse, and the window stays visible.
    h.dialogs.answers = {true};
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
  }
};

QTEST_MAIN(ForwardWindowTest)
#include "forward_window_test.moc"
