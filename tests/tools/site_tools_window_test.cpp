// The site-tool windows, opened offscreen through their registration: each is
// filled with its example data, computed through its buttons, and its shown
// results are checked (reference values as in the core tests of tests/tools).
// Every window is also saved as a PNG image under the build folder
// (screenshots/site_tools/) so that its look can be reviewed.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/app_context.h"
#include "platform/clipboard.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/window_factory.h"
#include "tools/arc_points_window.h"
#include "tools/qt_site_tool_windows.h"
#include "site_tool_harness.h"
#include "tools/single_vertical_curve_window.h"
#include "workspace/session.h"

using namespace qelvix;
namespace fs = std::filesystem;

// Every test function opens one window through the factory, drives it via named child widgets, and
// inspects the recorded dialog messages and the shown fields; the window is replaced on each Open.
class SiteToolsWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SiteToolHarness> harness_;
  WindowFactory factory_;
  std::unique_ptr<QWidget> window_;

  // Returns null for an unknown button name, so callers that use the result must check the entry
  // first.
  QWidget* Open(const char* buttonName) {
    const WindowEntry* entry = factory_.Find(Q(buttonName));
    if (!entry) return nullptr;
    window_.reset(entry->create(harness_->context));
    window_->show();
    return window_.get();
  }
  // Missing fields give null here; Text turns that into a readable placeholder, so a wrong control
  // name fails the comparison with the name in the output instead of crashing.
  QLineEdit* Field(const char* name) const { return window_->findChild<QLineEdit*>(Q(name)); }
  QString Text(const char* name) const {
    QLineEdit* f = Field(name);
    return f ? f->text() : QStringLiteral("<missing %1>").arg(Q(name));
  }
  // Clears the field and then sends real key presses, so validators and per-keystroke
  // recomputation run just as they do for a user; Set below skips all of that.
  void Type(const char* name, const QString& text) {
    QLineEdit* f = Field(name);
    QVERIFY2(f, name);
    f->clear();
    QTest::keyClicks(f, text);
  }
  void Set(const char* name, const QString& text) {
    QLineEdit* f = Field(name);
    QVERIFY2(f, name);
    f->setText(text);
  }
  // Requires the button to be visible and enabled, so a button inside a collapsed panel fails the
  // test rather than being clicked behind the user's back.
  void Click(const char* name) {
    auto* b = window_->findChild<QAbstractButton*>(Q(name));
    QVERIFY2(b, name);
    QVERIFY2(b->isVisible() && b->isEnabled(), name);
    b->click();
  }
  // Pending events are processed first so that layout changes, such as an expanded panel, are
  // painted before grab; mkpath creates the nested folder on first use.
  void Screenshot(const char* fileName) {
    QApplication::processEvents();
    const QString folder = QStringLiteral(QELVIX_BINARY_DIR "/screenshots/site_tools");
    QDir().mkpath(folder);
    QVERIFY(window_->grab().save(folder + QLatin1Char('/') + Q(fileName), "PNG"));
  }
  std::vector<std::string> Messages() const { return harness_->dialogs.Messages(); }

 private slots:
  // The first candidate font that is installed becomes the substitute for the default family; if
  // neither is present, nothing changes and the windows still open.
  void initTestCase() {
    // Chinese text needs a CJK font, as the program itself arranges.
    const QStringList families = QFontDatabase::families();
    for (const char* candidate : {"WenQuanYi Micro Hei", "Noto Sans CJK SC"}) {
      if (families.contains(Q(candidate))) {
        QFont::insertSubstitution(QApplication::font().family(), Q(candidate));
        break;
      }
    }
    AddSiteToolWindows(factory_);
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    harness_ = std::make_unique<SiteToolHarness>(fs::path(dir_->path().toStdString()) / "Qelvix");
  }

  void cleanup() {
    window_.reset();
    harness_.reset();
    dir_.reset();
  }

  // Every small-tool button opens its window without a project; captions and
  // control names follow the conventions.
  void registrationAndNaming() {
    // Pairs each button caption used as the factory key with the expected window title.
    const std::pair<const char*, const char*> windows[] = {
        {"竖曲线1", "【Qelvix】--单条竖曲线高程计算"},
        {"曲线参数1", "【Qelvix】--缓和曲线参数计算"},
        {"揪心曲线1", "【Qelvix】--揪心曲线计算"},
        {"计算线元1", "【Qelvix】--单条线元要素计算"},
        {"交点转线元1", "【Qelvix】--交点要素转换成线元要素"},
        {"坐标正反1", "【Qelvix】--坐标正反算"},
        {"圆角弧弦高1", "【Qelvix】--拱架圆心角对应的弧长弦长弦高计算"},
        {"圆弧坐标1", "【Qelvix】--圆弧上任意点坐标计算"},
        {"五金建材1", "【Qelvix】--五金建材查询"},
    };
    // The count must match exactly, so registering a tenth window without adding it here fails.
    QCOMPARE(factory_.Entries().size(), std::size(windows));
    for (const auto& [button, caption] : windows) {
      const WindowEntry* entry = factory_.Find(Q(button));
      QVERIFY2(entry, button);
      QVERIFY(!entry->needsProject);
      QWidget* w = Open(button);
      QCOMPARE(w->windowTitle(), Q(caption));
      const auto controls = w->findChildren<QWidget*>();
      // Only line edits, buttons and combo boxes are held to the naming rule: a non-empty object
      // name, an accessible description equal to that name, and a non-empty accessible name.
      for (QWidget* c : controls) {
        if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QAbstractButton*>(c) &&
            !qobject_cast<QComboBox*>(c))
          continue;
        QVERIFY2(!c->objectName().isEmpty(), qPrintable(w->windowTitle()));
        QCOMPARE(c->accessibleDescription(), c->objectName());
        QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
      }
    }
  }

  void steelWeight() {
    Open("五金建材1");
    Type("A1", QStringLiteral("20"));
    // Results follow each keystroke: 0.006165376·20² = 2.4661504, shown with three decimals.
    QCOMPARE(Text("B1"), QStringLiteral("2.466"));
    // In these steps B4 always repeats the result computed last: B1 here, B2 and B3 further down.
    QCOMPARE(Text("B4"), QStringLiteral("2.466"));
    QTest::keyClicks(Field("A1"), QStringLiteral("ab,"));  // letters are refused
    QCOMPARE(Text("A1"), QStringLiteral("20"));
    // Deleting the trailing 0 leaves 2, and B1 is recomputed immediately to 0.006165376·2² =
    // 0.025.
    QTest::keyClick(Field("A1"), Qt::Key_Backspace);  // Backspace passes
    QCOMPARE(Text("A1"), QStringLiteral("2"));
    QCOMPARE(Text("B1"), QStringLiteral("0.025"));  // 0.006165376·4
    QTest::keyClicks(Field("A1"), QStringLiteral("0"));
    QCOMPARE(Text("B1"), QStringLiteral("2.466"));
    Type("A2", QStringLiteral("60"));
    Type("A3", QStringLiteral("3.5"));
    QCOMPARE(Text("B2"), QStringLiteral("4.877"));
    QCOMPARE(Text("B4"), QStringLiteral("4.877"));
    auto* combo = window_->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 34);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->placeholderText(), Q("工字钢型号"));
    QVERIFY(!combo->isEditable());
    // setCurrentIndex does not emit activated, which Qt only sends on user interaction, so the
    // signal is emitted explicitly to imitate a choice.
    combo->setCurrentIndex(5);
    emit combo->activated(5);
    QCOMPARE(combo->currentText(), Q("工20a"));
    QCOMPARE(Text("B3"), QStringLiteral("27.929"));
    QCOMPARE(Text("B4"), QStringLiteral("27.929"));
    Type("A4", QStringLiteral("2"));
    Type("A5", QStringLiteral("10"));
    Type("A6", QStringLiteral("6"));
    // The total is B4 times the three factors: 27.929·2·10·6 = 3351.48 kg, which is also given in
    // tonnes.
    QCOMPARE(Text("B5"), Q("3351.480kg（3.351t）"));
    // An empty factor leaves the previous total shown rather than clearing it or showing zero.
    Field("A6")->clear();  // nothing while a factor is empty
    QCOMPARE(Text("B5"), Q("3351.480kg（3.351t）"));
    // Set restores the value without key presses, so no recomputation is triggered.
    Set("A6", QStringLiteral("6"));
    for (const char* locked : {"B1", "B2", "B3", "B5"}) QVERIFY(Field(locked)->isReadOnly());
    QVERIFY(window_->findChild<QLabel*>(QStringLiteral("Label1"))->text() == Q("钢密度：7850kg/m3"));
    Screenshot("09_五金建材.png");
  }

  void clothoidBetweenCurves() {
    Open("揪心曲线1");
    Click("数据举例");
    Click("计算结果");
    QCOMPARE(Text("A"), QStringLiteral("464.758002"));
    QCOMPARE(Text("O"), Q("+001°41′51.55″"));
    QCOMPARE(Text("Q1"), Q("359°10′04.89″"));
    QCOMPARE(Text("Q2"), Q("000°51′56.44″"));
    // The example is one the window reports through a single message, captioned with the program
    // name, while the results are still filled.
    QCOMPARE(Messages(), std::vector<std::string>{"不完整缓和曲线/卵形曲线/回旋曲线！"});
    QCOMPARE(harness_->dialogs.entries[0].caption, std::string("Qelvix"));
    // The point fields follow: distance 0 is the start point.
    QCOMPARE(Text("Text4"), QStringLiteral("91412.1640"));
    // A distance of 40 along the curve moves the computed point away from the start value shown
    // above.
    Set("Text1", QStringLiteral("40"));
    Click("Command1");
    QCOMPARE(Text("Text4"), QStringLiteral("91452.1620"));
    QCOMPARE(Text("Text5"), QStringLiteral("79683.6247"));
    for (const char* locked : {"Text4", "Text5", "Text6"}) QVERIFY(Field(locked)->isReadOnly());
    Screenshot("03_揪心曲线.png");

    // Both files are appended in the workspace folder; the import reads the first record.
    const fs::path root = harness_->session.workspace.Root();
    Click("保存数据");
    Click("保存结果");
    QVERIFY(TextFileExists(root / "揪心曲线参数.txt"));
    QVERIFY(TextFileExists(root / "揪心曲线结果.txt"));
    Click("数据清除");
    QCOMPARE(Text("X1"), QString());
    QCOMPARE(Text("A"), QString());
    Click("导入数据");
    // The import writes the value in its plain form, without the four fixed decimals the computed
    // point field uses.
    QCOMPARE(Text("X1"), QStringLiteral("91412.164"));
    QCOMPARE(Text("L"), QStringLiteral("80"));
    auto messages = Messages();
    QCOMPARE(messages.back(), std::string("揪心参数导入完毕！"));
    // Messages appear in click order: data saved, results saved, then imported.
    QCOMPARE(messages[messages.size() - 3], std::string("数据保存完毕！"));
    QCOMPARE(messages[messages.size() - 2], std::string("计算结果保存完毕！"));
    Click("帮助");
    // The help text arrives through the same dialog recorder as an ordinary message.
    QVERIFY(QString::fromStdString(Messages().back()).contains(Q("4、比如这种理论上存在的回旋曲线不能计算")));

    // Rejected input clears the results and the point fields.
    Set("R1", QStringLiteral("-600"));
    Set("R2", QStringLiteral("600"));
    Click("计算结果");
    QCOMPARE(Messages().back(), std::string("输入的起终点半径，要不全为正，要不全为负！"));
    QCOMPARE(Text("A"), QString());
    QCOMPARE(Text("Text4"), QString());
  }

  void singleVerticalCurve() {
    // The static_cast holds because this factory entry creates a SingleVerticalCurveWindow; the
    // hook records the request the batch button hands over.
    auto* w = static_cast<SingleVerticalCurveWindow*>(Open("竖曲线1"));
    std::optional<VerticalCurveBatchRequest> handed;
    w->SetBatchHook([&](const VerticalCurveBatchRequest& r) { handed = r; });
    const char* values[] = {"100", "101", "2000", "2", "-2", "100"};
    for (int i = 0; i < 6; ++i)
      Type(QStringLiteral("A%1").arg(i + 1).toUtf8().constData(), Q(values[i]));
    // The first option is preselected, and it gives the parabolic result below.
    QVERIFY(window_->findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());
    Click("Command1");
    // T = 2000·0.04/2 = 40, E = 40²/(2·2000) = 0.4.
    QCOMPARE(Text("A8"), QStringLiteral("100.6000"));
    QCOMPARE(Text("A9"), Q("凸"));
    QCOMPARE(Text("A10"), QStringLiteral("0.4"));
    QCOMPARE(Text("A11"), QStringLiteral("40.000"));
    QCOMPARE(Text("A12"), QStringLiteral("40.000"));
    Screenshot("01_单条竖曲线.png");
    // The exact circle differs by a fraction of a millimetre here.
    Click("Option2");
    Click("Command1");
    QVERIFY(std::abs(Text("A8").toDouble() - 100.6) < 0.001);
    QCOMPARE(Text("A11"), QStringLiteral("39.992"));  // 2000·0.02·cos(atan 0.02)
    // Swapping the grade signs turns the crest into a sag.
    Type("A4", QStringLiteral("-2"));
    Type("A5", QStringLiteral("2"));
    Click("Command1");
    QCOMPARE(Text("A9"), Q("凹"));

    // The batch: the range is checked, then handed to the hook.
    Click("Command2");
    QCOMPARE(Messages().back(), std::string("缺少批量计算数据，请输入起点桩号、桩间距、终点桩号！"));
    QVERIFY(!handed);
    Type("A7", QStringLiteral("10"));
    Type("A13", QStringLiteral("200"));
    Click("Command2");
    QVERIFY(handed.has_value());
    QCOMPARE(handed->step, 10.0);
    // Grades are handed over as fractions, so the typed −2 % becomes −0.02.
    QCOMPARE(handed->gradeBefore, -0.02);
  }

  void spiralParameters() {
    Open("曲线参数1");
    // One button fills the example inputs, and the derived fields then show the values listed
    // below with their own fixed decimals.
    Click("Command7");
    const std::pair<const char*, const char*> shown[] = {
        {"Text3", "1200.000000"}, {"Text6", "9000.00000"},  {"Text9", "160.0000"},
        {"Text13", "464.7580"},   {"Text14", "120.0000"},   {"Text18", "1080.00000"},
        {"Text19", "5400.00007"}, {"Text22", "1014.08451"}, {"Text23", "7999.99970"},
    };
    for (const auto& [field, value] : shown) QCOMPARE(Text(field), Q(value));
    Screenshot("02_缓和曲线A.png");
    // Clearing the radius recomputes at once, and the result field shows a message text instead of
    // a number.
    Field("Text8")->clear();  // recomputed at once
    QCOMPARE(Text("Text9"), Q("半径R不能为0"));
    QTest::keyClicks(Field("Text1"), QStringLiteral("-"));  // only digits and the point
    QCOMPARE(Text("Text1"), QStringLiteral("9000"));
  }

  void singleLineElement() {
    Open("计算线元1");
    const std::pair<const char*, const char*> element[] = {
        {"KK1", "1000"}, {"KK2", "1060"}, {"XXX", "0"}, {"YYY", "0"},
        {"MMM", "0"},    {"BBB", "0"},    {"CCC", "300"}};
    for (const auto& [field, value] : element) Type(field, Q(value));
    // The point chainage field copies the end chainage while it is being typed, and the offset
    // field starts at 0.
    QCOMPARE(Text("PK"), QStringLiteral("1060"));  // follows the end chainage
    QCOMPARE(Text("PD"), QStringLiteral("0"));
    Click("计算");
    // The clothoid series for A² = 18000 at 60 m: (59.940028, 1.998572), 0.1 rad.
    QCOMPARE(Text("Text2"), QStringLiteral("59.9400"));
    QCOMPARE(Text("Text3"), QStringLiteral("1.9986"));
    QCOMPARE(Text("Text4"), Q("005°43′46.48″"));
    QCOMPARE(Messages().back(), std::string("计算完毕！"));
    // Notes behind "说明：" make the window taller.
    auto* notes = window_->findChild<QCheckBox*>(Q("说明"));
    QVERIFY(notes);
    // The notes stay hidden until the checkbox is ticked; ticking it both shows them and enlarges
    // the window.
    QVERIFY(!window_->findChild<QLabel*>(QStringLiteral("Note1"))->isVisible());
    const int height = window_->height();
    notes->setChecked(true);
    QApplication::processEvents();
    QVERIFY(window_->findChild<QLabel*>(QStringLiteral("Note1"))->isVisible());
    QVERIFY(window_->height() > height);
    Screenshot("04_单条线元.png");

    // The next group starts where this element ended: the end chainage, the computed coordinates,
    // and the azimuth converted to D.MMSS, with the end fields cleared.
    Click("下一组");
    QCOMPARE(Text("KK1"), QStringLiteral("1060"));
    QCOMPARE(Text("XXX"), QStringLiteral("59.9400"));
    QCOMPARE(Text("MMM"), QStringLiteral("5.434648"));
    QCOMPARE(Text("KK2"), QString());
    QCOMPARE(Text("PK"), QString());
    // A parameter in a radius field: 0120 with 600 over 20 m becomes 3600.
    Type("KK2", QStringLiteral("1080"));
    Type("BBB", QStringLiteral("0120"));
    Type("CCC", QStringLiteral("600"));
    Click("计算");
    // The 0-prefixed parameter is replaced in its field by the resolved radius once the
    // computation runs.
    QCOMPARE(Text("BBB"), QStringLiteral("3600"));
    Click("清空");
    QCOMPARE(Text("KK1"), QString());
    // After clearing, the computation is refused and reported with the error caption.
    Click("计算");
    QCOMPARE(harness_->dialogs.entries.back().caption, std::string("错误提示"));
  }

  void intersectionPointElement() {
    Open("交点转线元1");
    const std::pair<const char*, const char*> inputs[] = {
        {"Text1", "1500"}, {"Text2", "1000"}, {"Text3", "1000"}, {"Text4", "0"},
        {"Text5", "184.181145"}, {"Text6", "100"}, {"Text7", "361.799388"},
        {"Text8", "100"}, {"Text10", "500"}};
    for (const auto& [field, value] : inputs) Type(field, Q(value));
    // In the default mode the tangent length field is shown and Text9 is hidden; the options
    // further down swap them.
    QVERIFY(Field("Text5")->isVisible());
    QVERIFY(!Field("Text9")->isVisible());
    Click("计算转换");
    QCOMPARE(Text("Text12"), QStringLiteral("K1+315.819"));
    QCOMPARE(Text("Text19"), QStringLiteral("K1+415.819"));
    QCOMPARE(Text("Text26"), QStringLiteral("K1+577.618"));
    QCOMPARE(Text("Text33"), QStringLiteral("K1+677.618"));
    // HZ on the outgoing tangent, T = 184.181145 from the IP at 30°.
    QVERIFY(std::abs(Text("Text35").toDouble() - 1159.505551) < 0.001);
    QVERIFY(std::abs(Text("Text36").toDouble() - 1092.090573) < 0.001);
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label21"))->text(), Q("HY点线元要素"));
    // Text12 to Text39 are 28 fields, four columns of seven line-element values, and all of them
    // are output only.
    for (int n = 12; n <= 39; ++n)
      QVERIFY(Field(QStringLiteral("Text%1").arg(n).toUtf8().constData())->isReadOnly());
    Screenshot("05_单交点线元.png");

    Click("保存");
    QCOMPARE(Messages().back(), std::string("交点转线元数据保存完毕，请自行查看！"));
    const fs::path file = harness_->session.workspace.Root() / "交点转线元.txt";
    const auto lines = SplitLines(ReadTextFile(file));
    QCOMPARE(lines.size(), std::size_t{4});
    QVERIFY(lines[0].rfind("1315.819,1415.819,815.8189,1000,0,0,500", 0) == 0);
    Click("查看");
    // The view button hands the saved file itself to the launcher.
    QCOMPARE(harness_->launcher.opened.back(), file);

    // Without spirals: ZY and YZ only.
    Type("Text6", QStringLiteral("0"));
    Type("Text8", QStringLiteral("0"));
    Click("计算转换");
    // Without spirals the first and last columns and their captions are emptied, and the ZY and YZ
    // elements take the two middle columns.
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label20"))->text(), QString());
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label21"))->text(), Q("ZY点线元要素"));
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label22"))->text(), Q("YZ点线元要素"));
    QCOMPARE(Text("Text12"), QString());
    QCOMPARE(Text("Text33"), QString());

    Click("Option2");
    QVERIFY(!Field("Text5")->isVisible());
    Click("Option6");
    QVERIFY(Field("Text9")->isVisible());
    Click("清空");
    QCOMPARE(Text("Text19"), QString());
    // With the radius cleared the conversion is refused with the missing-data message.
    Field("Text10")->clear();
    Click("计算转换");
    QCOMPARE(Messages().back(), std::string("您输入的数据有空缺，检查数据的完整性！"));
  }

  void coordinateTools() {
    Open("坐标正反1");
    Type("Text1", QStringLiteral("1000"));
    Type("Text2", QStringLiteral("2000"));
    Type("Text3", QStringLiteral("100"));
    Type("Text4", QStringLiteral("45"));
    // The azimuth is entered in D.MMSS form, as the field's tooltip says.
    QCOMPARE(Field("Text4")->toolTip(), Q("格式:D.MMSS"));
    Click("Command1");
    QCOMPARE(Text("Text5"), QStringLiteral("1070.7107"));
    QCOMPARE(Text("Text6"), QStringLiteral("2070.7107"));
    Type("Text7", QStringLiteral("0"));
    Type("Text8", QStringLiteral("0"));
    Type("Text9", QStringLiteral("3"));
    Type("Text10", QStringLiteral("4"));
    Click("Command3");
    QCOMPARE(Text("Text11"), QStringLiteral("5.0000m"));
    QCOMPARE(Text("Text12"), Q("053°07′48.29″"));
    Screenshot("06_坐标正反.png");
    Type("Text9", QStringLiteral("0"));
    Type("Text10", QStringLiteral("0"));
    Click("Command3");
    // Two identical points still give a distance; it rounds to 0.0000 m.
    QCOMPARE(Text("Text11"), QStringLiteral("0.0000m"));
  }

  void arcChordRise() {
    Open("圆角弧弦高1");
    Type("B1", QStringLiteral("10"));
    Type("B2", QStringLiteral("90"));
    // For R = 10 and 90°: chord 2·10·sin 45° = 14.1421 and rise 10·(1 − cos 45°) = 2.9289.
    QCOMPARE(Text("B3"), QStringLiteral("14.1421"));
    QCOMPARE(Text("B4"), QStringLiteral("2.9289"));
    // Arc 10·π/2 = 15.7080; sector area π·100/4 = 78.5398, minus the triangle 10·10/2 = 50, gives
    // the segment 28.5398.
    QCOMPARE(Text("B5"), QStringLiteral("15.7080"));
    QCOMPARE(Text("B6"), QStringLiteral("28.5398"));
    QCOMPARE(Text("B7"), QStringLiteral("78.5398"));
    // Another option relabels and computes at once: R = 10, l = 90 → α = 9 rad.
    Click("Option2");
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("A2"))->text(), Q("弧长l:"));
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("A5"))->text(), Q("圆心角α:"));
    QCOMPARE(Field("B2")->accessibleName(), Q("弧长l:"));
    QCOMPARE(Text("B5"), Q("515°39′43.26″"));  // 9 rad = 515.662016°
    // Back to the first option, so that the arch-frame fields below are entered in that mode.
    Click("Option1");
    // Arch frame: R = 5, α = 90°, 2 segments, 10 mm plates, 200 mm beam.
    Type("Text1", QStringLiteral("5"));
    Type("Text2", QStringLiteral("90"));
    Type("Text3", QStringLiteral("2"));
    Type("Text4", QStringLiteral("10"));
    Type("Text14", QStringLiteral("200"));
    QCOMPARE(Text("Text8"), QStringLiteral("3.907"));
    QCOMPARE(Text("Text5"), QStringLiteral("4.064"));
    QCOMPARE(Text("Text12"), QStringLiteral("0.1010"));
    Type("Text13", QStringLiteral("2.5"));
    // Typing a distance into Text13 rewrites the label next to its result.
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label18"))->text(), Q("2.5m内弦高"));
    Click("Option7");
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label8"))->text(), Q("圆心弦高"));
    // 7.0710678 is 2·5·sin 45°, the chord of the 90° arc at R = 5, and it yields the same Text8 as
    // entering α = 90° did.
    Type("Text2", QStringLiteral("7.0710678"));
    QCOMPARE(Text("Text8"), QStringLiteral("3.907"));
    Screenshot("07_圆角弧弦高.png");
  }

  void arcPoints() {
    auto* w = static_cast<ArcPointsWindow*>(Open("圆弧坐标1"));
    int drawnPoints = 0, drawnArcs = 0;
    std::optional<ArcBatchFields> batch;
    // Each hook counts only arcs flagged valid, so a rejected arc leaves the counters unchanged.
    w->SetDrawPointHook([&](const ArcPoints& arc) { drawnPoints += arc.valid; });
    w->SetDrawArcHook([&](const ArcPoints& arc) { drawnArcs += arc.valid; });
    w->SetBatchHook([&](const ArcPoints&, const ArcBatchFields& f) { batch = f; });
    // Both fields start at 0 before anything is typed.
    QCOMPARE(Text("L"), QStringLiteral("0"));
    QCOMPARE(Text("D"), QStringLiteral("0"));
    Type("X1", QStringLiteral("0"));
    Type("Y1", QStringLiteral("0"));
    Type("X2", QStringLiteral("10"));
    Type("Y2", QStringLiteral("10"));
    Type("R", QStringLiteral("10"));
    Type("L", QStringLiteral("7.853981634"));
    Click("计算");
    // The quarter circle turning right: centre (0, 10), halfway (7.0711, 2.9289).
    QCOMPARE(Text("A1"), QStringLiteral("15.7080"));
    QCOMPARE(Text("A2"), QStringLiteral("0.0000"));
    QCOMPARE(Text("A3"), QStringLiteral("10.0000"));
    QCOMPARE(Text("A4"), QStringLiteral("7.0711"));
    QCOMPARE(Text("A5"), QStringLiteral("2.9289"));
    QCOMPARE(Text("K1"), QStringLiteral("0"));
    QCOMPARE(Text("K2"), QStringLiteral("15.708"));
    Click("绘点");
    Click("绘图");
    QCOMPARE(drawnPoints, 1);
    QCOMPARE(drawnArcs, 1);
    // The batch panel.
    auto* batchField = Field("K4");
    // The batch panel starts hidden, and Click would fail on its button, so Check1 must open it
    // first.
    QVERIFY(!batchField->isVisible());
    const int height = window_->height();
    Click("Check1");
    QApplication::processEvents();
    QVERIFY(batchField->isVisible());
    QVERIFY(window_->height() > height);
    Screenshot("08_圆弧坐标.png");
    Click("批量");
    QVERIFY(batch.has_value());
    // The batch fields hand over 5 as the side offset, with the arc length as the end chainage.
    QCOMPARE(batch->sideOffset, std::string("5"));
    QCOMPARE(batch->endChainage, std::string("15.708"));
    // A chord longer than the diameter: message, results cleared, nothing drawn.
    Type("R", QStringLiteral("7"));
    Click("绘点");
    QCOMPARE(Messages().back(), std::string("数据必须真是存在，且起终点距离≤圆直径！"));
    QCOMPARE(Text("A1"), QString());
    // The point counter still stands at 1, so the rejected arc reached the draw hook with no valid
    // point.
    QCOMPARE(drawnPoints, 1);
  }
};

// Creates the QApplication and runs every private slot in declaration order, with init and cleanup
// around each test function.
QTEST_MAIN(SiteToolsWindowTest)
#include "site_tools_window_test.moc"
