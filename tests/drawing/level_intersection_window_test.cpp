// The window 平交口, opened offscreen through its registration: the example,
// 计算绘图 into a headless drawing host and the workbook host, bad input,
// 查看数据, and the keyboard (key filters, tab order, Enter). The window and
// the drawing window are saved as PNG images under the build folder
// (screenshots/level_intersection/) for review.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "../support/cjk_font.h"
#include "../support/workbook_dump.h"
#include "../tools/site_tool_harness.h"
#include "cad/drawing_window.h"
#include "cad/qt_drawing_host.h"
#include "platform/qt_strings.h"
#include "drawing/level_intersection_window.h"
#include "platform/window_factory.h"

using namespace qelvix;

namespace {

constexpr double kTrueP = 3.14159265358979323846;

double DmsToRad(double d, double m, double s) { return (d + m / 60 + s / 3600) * kTrueP / 180; }

// The example: α = 349°58′12.66″, β = 99°53′50.545″, R1 = 20, L1 = 40, L2 = 30.
// Hand calculation of the centre of corner A: it lies R1 + W1 = 40 to the
// left of the main axis and R1 + W2 = 35 to the left of the branch axis
// (u·n = −40, u·m = −35 with n, m the right-hand normals), solved by
// Cramer's rule (the determinant is sin β).
struct ExampleCorner {
  double x, y;
};
ExampleCorner ExampleCentreA() {
  const double alpha = DmsToRad(349, 58, 12.66), beta = DmsToRad(99, 53, 50.545);
  const double gamma = alpha + beta;
  const double nx = -std::sin(alpha), ny = std::cos(alpha);
  const double mx = -std::sin(gamma), my = std::cos(gamma);
  const double a = -40, b = -35, det = nx * my - ny * mx;
  return {2596.1252 + (a * my - b * ny) / det, 4578.2539 + (nx * b - mx * a) / det};
}

double Wrap(double rad) {
  rad = std::fmod(rad, 2 * kTrueP);
  return rad < 0 ? rad + 2 * kTrueP : rad;
}

}  // namespace

class LevelIntersectionWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SiteToolHarness> harness_;
  std::unique_ptr<QWidget> window_;

  std::filesystem::path Root() const { return harness_->session.workspace.Root(); }

  LevelIntersectionWindow* Open() {
    WindowFactory factory;
    AddDrawingWindows(factory);
    const WindowEntry* entry = factory.Find(Q("平交口1"));
    if (!entry || entry->needsProject) return nullptr;
    window_.reset(entry->create(harness_->context));
    window_->show();
    return qobject_cast<LevelIntersectionWindow*>(window_.get());
  }
  QLineEdit* Field(int n) const {
    return window_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n));
  }
  void Click(const char* button) {
    auto* b = window_->findChild<QPushButton*>(Q(button));
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void Save(QWidget* widget, const char* name) {
    const QString folder = QStringLiteral(QELVIX_BINARY_DIR "/screenshots/level_intersection");
    QDir().mkpath(folder);
    QVERIFY(widget->grab().save(folder + "/" + name));
  }
  std::vector<const Entity*> OnLayer(const char* layer) const {
    std::vector<const Entity*> out;
    for (const Entity& e : harness_->drawing.document.ModelSpace())
      if (e.layer == layer) out.push_back(&e);
    return out;
  }

  bool LastResultIs(const std::filesystem::path& file) {
    auto* w = qobject_cast<LevelIntersectionWindow*>(window_.get());
    return w && w->LastResult().drawn && w->LastResult().tableFile == file;
  }

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    harness_ = std::make_unique<SiteToolHarness>(QStringToPath(dir_->path()) / "Qelvix");
  }
  void cleanup() { window_.reset(); }

  void OpensWithDefaultsAndFillsTheExample() {
    LevelIntersectionWindow* w = Open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), Q("【Qelvix】--平交口计算绘图"));
    QCOMPARE(Field(9)->text(), Q("1"));
    QVERIFY(window_->findChild<QCheckBox*>(Q("Check1"))->isChecked());
    QCOMPARE(Field(3)->toolTip(), Q("格式:D.MMSS"));
    QCOMPARE(Field(4)->toolTip(), Q("格式:D.MMSS"));
    QCOMPARE(Field(10)->accessibleName(), Q("主线全宽 L1"));
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) QVERIFY(Field(n)->text().isEmpty());
    Field(9)->setText(Q("2.5"));
    Click("举例");
    const char* expected[] = {"2596.1252", "4578.2539", "349.581266", "99.5350545", "20", "30",
                              "40",        "50",        "2.5",        "40",         "30"};
    for (int n = 1; n <= 11; ++n) QCOMPARE(Field(n)->text(), Q(expected[n - 1]));
    Save(w, "window.png");
  }

  void ComputeDrawsTheExampleAndWritesTheTable() {
    QVERIFY(Open());
    Click("举例");
    Click("计算绘图");
    QCOMPARE(harness_->dialogs.entries.size(), std::size_t{1});
    QCOMPARE(harness_->dialogs.entries[0].text, std::string("计算绘图完毕，请自行查看！"));
    QCOMPARE(harness_->dialogs.entries[0].caption, std::string("Qelvix提示"));
    QCOMPARE(harness_->drawing.document.ModelSpace().size(), std::size_t{21});
    QCOMPARE(OnLayer("桥承台桩基").size(), std::size_t{1});
    QCOMPARE(OnLayer("桥轴线").size(), std::size_t{4});
    QCOMPARE(OnLayer("横断面线").size(), std::size_t{12});
    QCOMPARE(OnLayer("边框").size(), std::size_t{4});

    std::vector<const ArcShape*> arcs;
    for (const Entity* e : OnLayer("横断面线"))
      if (auto* a = e->As<ArcShape>()) arcs.push_back(a);
    QCOMPARE(arcs.size(), std::size_t{4});
    const double radii[] = {20, 30, 40, 50};
    for (int i = 0; i < 4; ++i) QCOMPARE(arcs[i]->radius, radii[i]);
    // Arc A about its centre, drawn (Y, X), from π − (α + β + π) to π − (α + π).
    const ExampleCorner ca = ExampleCentreA();
    QVERIFY2(std::fabs(arcs[0]->centre.x - ca.y) < 1e-4, qPrintable(QString::number(arcs[0]->centre.x, 'f', 6)));
    QVERIFY(std::fabs(arcs[0]->centre.y - ca.x) < 1e-4);
    const double alpha = DmsToRad(349, 58, 12.66), beta = DmsToRad(99, 53, 50.545);
    QVERIFY(std::fabs(arcs[0]->startAngleRad - Wrap(-alpha - beta)) < 1e-9);
    QVERIFY(std::fabs(arcs[0]->endAngleRad - Wrap(-alpha)) < 1e-9);
    // The letter A stands on that centre.
    const Entity* letterA = OnLayer("边框").front();
    QCOMPARE(letterA->As<TextShape>()->text, std::string("A"));

    // The stake table in the workspace: arc A starts at TA1 = CA + R1·n.
    const auto file = Root() / "平交口逐桩坐标.xlsx";
    QVERIFY(LastResultIs(file));
    auto dump = testing_support::DumpWithOpenpyxl(file);
    QVERIFY2(dump.ok, dump.raw.c_str());
    const auto* sheet = dump.Sheet("平交口逐桩坐标 ");
    QVERIFY(sheet);
    QCOMPARE(sheet->Cell("B3").value, std::string("AK0+000.000"));
    QVERIFY(std::fabs(sheet->Cell("C3").Number() - (ca.x - 20 * std::sin(alpha))) < 6e-5);
    QVERIFY(std::fabs(sheet->Cell("D3").Number() - (ca.y + 20 * std::cos(alpha))) < 6e-5);
    // Arc A is 20·β = 34.871 m long: stakes 0 … 34 in rows 3 … 37, its end in row 38.
    QCOMPARE(sheet->Cell("B38").value, std::string("AK0+034.871"));

    // Unticked, the table is not written again.
    std::filesystem::remove(file);
    window_->findChild<QCheckBox*>(Q("Check1"))->setChecked(false);
    Click("计算绘图");
    QVERIFY(!std::filesystem::exists(file));
    QCOMPARE(harness_->drawing.document.ModelSpace().size(), std::size_t{42});
  }

  void BadInputGetsAMessage() {
    QVERIFY(Open());
    Click("计算绘图");  // all empty
    QCOMPARE(harness_->dialogs.entries.back().text, std::string("请输入全部数据后再计算！"));
    QCOMPARE(harness_->dialogs.entries.back().caption, std::string("错误提示"));
    struct Case {
      int field;
      const char* text;
      const char* message;
    };
    const Case cases[] = {
        {3, "abc", "主线方位角不是有效的数字，请重新输入！"},
        {10, "0", "主线全宽和副线全宽必须大于0，请重新输入！"},
        {11, "0", "主线全宽和副线全宽必须大于0，请重新输入！"},
        {4, "0", "副线右夹角必须大于0°且小于180°，请重新输入！"},
        {4, "180", "副线右夹角必须大于0°且小于180°，请重新输入！"},
        {9, "0", "逐桩间距必须大于0，请重新输入！"},
    };
    for (const Case& c : cases) {
      Click("举例");
      Field(9)->setText(Q("1"));
      Field(c.field)->setText(Q(c.text));  // as pasted: the key filter sees no keys
      harness_->dialogs.entries.clear();
      Click("计算绘图");
      QCOMPARE(harness_->dialogs.entries.size(), std::size_t{1});
      QCOMPARE(harness_->dialogs.entries[0].text, std::string(c.message));
    }
    QVERIFY(harness_->drawing.document.ModelSpace().empty());
    QVERIFY(!std::filesystem::exists(Root() / "平交口逐桩坐标.xlsx"));
  }

  void ViewDataBeforeAndAfterComputing() {
    QVERIFY(Open());
    Click("查看数据");
    QCOMPARE(harness_->dialogs.entries.size(), std::size_t{1});
    QCOMPARE(harness_->dialogs.entries[0].text,
             std::string("无法找到在Qelvix目录下的<平交口逐桩坐标>表格，请计算后再打开！"));
    QCOMPARE(harness_->dialogs.entries[0].caption, std::string("错误提示"));
    QVERIFY(harness_->launcher.opened.empty());
    Click("举例");
    Click("计算绘图");
    Click("查看数据");
    QCOMPARE(harness_->launcher.opened.size(), std::size_t{1});
    QVERIFY(harness_->launcher.opened[0] == Root() / "平交口逐桩坐标.xlsx");
  }

  void Keyboard() {
    QVERIFY(Open());
    // Key filters: letters are dropped; the coordinates also take "-".
    QTest::keyClicks(Field(3), Q("12a.5-"));
    QCOMPARE(Field(3)->text(), Q("12.5"));
    QTest::keyClicks(Field(1), Q("-1x2"));
    QCOMPARE(Field(1)->text(), Q("-12"));
    // Tab goes through the fields as they stand: the radii clockwise, then
    // the widths and the interval, the check box and the buttons.
    const char* order[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
                           "Text8", "Text10", "Text11", "Text9", "Check1", "计算绘图", "举例",
                           "查看数据", "退出"};
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Field(1)->setFocus();
    for (std::size_t i = 1; i < std::size(order); ++i) {
      QVERIFY(QApplication::focusWidget());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(QApplication::focusWidget());
      QCOMPARE(QApplication::focusWidget()->objectName(), Q(order[i]));
    }
    // Enter moves on; on the last field it computes.
    Click("举例");
    Field(1)->setFocus();
    QTest::keyClick(Field(1), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Field(2)));
    Field(9)->setFocus();
    QTest::keyClick(Field(9), Qt::Key_Return);
    QCOMPARE(harness_->drawing.document.ModelSpace().size(), std::size_t{21});
    QCOMPARE(harness_->dialogs.entries.back().text, std::string("计算绘图完毕，请自行查看！"));
    // 退出 closes the window.
    Click("退出");
    QVERIFY(!window_->isVisible());
  }

  void DrawingWindowScreenshot() {
    QtDrawingHost host(harness_->dialogs);
    harness_->context.drawing = &host;
    QVERIFY(Open());
    Click("举例");
    Click("计算绘图");
    DrawingWindow* w = host.Window();
    w->resize(1000, 760);
    w->show();
    host.ZoomExtents();
    QApplication::processEvents();
    Save(w, "drawing.png");
    harness_->context.drawing = &harness_->drawing;
  }
};

QTEST_MAIN(LevelIntersectionWindowTest)
#include "level_intersection_window_test.moc"
