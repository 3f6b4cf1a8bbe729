// The windows 桥梁 and 支座桩基, opened offscreen through their registration
// on a project whose centre line is one straight of azimuth 0 through
// (900, 500) at chainage 0 (chainage S lies at (900 + S, 500)). Expected
// values are the hand calculations of the core tests. Screenshots of both
// windows and of the drawn piers go to the build folder
// (screenshots/structures/).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../support/cjk_font.h"
#include "../support/window_test_driver.h"
#include "../tools/site_tool_harness.h"
#include "cad/drawing_view_widget.h"
#include "drawing/cad_helpers.h"
#include "files/text_file.h"
#include "platform/window_factory.h"
#include "workspace/session.h"

using namespace qelvix;
namespace fs = std::filesystem;

namespace {

// Piers at 100 and 120 (cap beams a1 = 2, b1 = 5, c1 = 1.6; columns a2 = 1.5,
// b2 = 4, d2 = 1.2), the same bridge with pile caps, and one whose span is
// negative: from 140 down to 100.
constexpr const char* kBridges =
    "测试桥,100,130,20,1,90,90,90,2,5,1.6,90,1.5,4,1.2,,,,,,,0\n"
    "承台桥,100,130,20,1,90,90,90,2,5,1.6,90,1.5,4,1.2,90,90,90,1,7,3,1\n"
    "倒序桥,140,100,-20,1,90,90,90,2,5,1.6,90,1.5,4,1.2,,,,,,,0\n";
constexpr const char* kPads = "测试桥,100,130,20,1,90,1.5;4.5,0.6,0.5,0.4,90,2,1.5,1.2\n";

}  // namespace

// Drives the structure windows offscreen. init() builds a fresh temporary workspace, a project 直线
// and its curve files for every test. Windows come from the factory and are shown through the
// driver. cleanup() closes the window before the harness and folder it was built on are released.
class BridgeWindowTest : public QObject {
  Q_OBJECT

 private:
  // Recreated in init() for each test; the workspace folder "Qelvix" lives inside it and
  // disappears with it.
  std::unique_ptr<QTemporaryDir> dir_;
  // Holds the session, the recording dialogs, the launcher and the context every window is created
  // with; reset only after the window is closed.
  std::unique_ptr<SiteToolHarness> harness_;
  // Filled once in initTestCase by AddStructureWindows and then shared by all tests.
  WindowFactory factory_;
  testing_support::WindowDriver ui_;
  // Window names the windows ask the context to open, collected by the lambda installed in init().
  std::vector<std::string> opened_;

  // Returns nullptr when no window is registered under the name; otherwise the window is built on
  // the harness context and shown through the driver, which then serves Field, Text and Click.
  QWidget* Open(const char* name) {
    const WindowEntry* entry = factory_.Find(Q(name));
    return entry ? ui_.Show(entry->create(harness_->context)) : nullptr;
  }
  QLineEdit* Field(const char* name) const { return ui_.Field(name); }
  QString Text(const char* name) const { return ui_.Text(name); }
  bool Checked(const char* name) const { return ui_.Checked(name); }
  void Type(const char* name, const QString& text) { ui_.Type(name, text); }
  void Click(const char* name) { ui_.Click(name); }
  // Finds the label by object name in the window last shown by the driver.
  QString Label(const char* name) const {
    return ui_.Window()->findChild<QLabel*>(Q(name))->text();
  }
  // QComboBox emits activated only on a user choice, not on setCurrentIndex, so it is emitted by
  // hand to reach whatever the window has connected to it.
  void Select(int index) {
    auto* combo = ui_.Window()->findChild<QComboBox*>(Q("Combo1"));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  void Screenshot(QWidget* widget, const char* fileName) {
    ui_.Screenshot("structures", fileName, widget);
  }
  std::vector<std::string> Messages() const { return harness_->dialogs.Messages(); }
  // Reads back(), so at least one dialog must have been recorded before the call.
  const RecordingDialogs::Entry& LastEntry() const { return harness_->dialogs.entries.back(); }
  Session& session() { return harness_->session; }

  // A plan drawing with the centre line on layer 1.
  fs::path MakePlan() {
    // Draws the line from (900, 500) to (1100, 500), the centre line from chainage 0 to 200, and
    // saves it at the session's plan path. Returns an empty path if saving fails. It clears the
    // recorded dialogs so later message checks see only the window's own.
    const fs::path plan = session().PlanDrawingPath();
    HeadlessDrawingHost maker;
    CadConnection cad = CadConnect(&maker, false, harness_->dialogs);
    CadSetLayer(cad, 1);
    CadLineXY(cad, 900, 500, 1100, 500);
    if (!maker.SaveAs(plan).ok) return {};
    harness_->dialogs.entries.clear();
    return plan;
  }

  // Reopens the saved file in a separate host so the screenshot shows what was written, zoomed on
  // centre with the given view height in an 800×600 view.
  void ShowDrawing(const fs::path& file, const DrawingPoint& centre, double height,
                   const char* fileName) {
    HeadlessDrawingHost reread;
    QVERIFY(reread.Open(file).ok);
    DrawingViewWidget view;
    view.resize(800, 600);
    view.SetDocument(&reread.document);
    reread.document.ZoomCenter(centre, height);
    view.ShowView(reread.document.view);
    view.show();
    Screenshot(&view, fileName);
  }

  // Counts model-space entities per layer name of the saved file; an unreadable file gives an
  // empty map.
  static std::map<std::string, int> PerLayer(const fs::path& file) {
    HeadlessDrawingHost reread;
    std::map<std::string, int> count;
    if (!reread.Open(file).ok) return count;
    for (const Entity& e : reread.document.ModelSpace()) ++count[e.layer];
    return count;
  }

 private slots:
  void initTestCase() {
    // A CJK font is needed for the Chinese captions and labels to render in the screenshots.
    testing_support::UseCjkFont();
    AddStructureWindows(factory_);
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    harness_ = std::make_unique<SiteToolHarness>(fs::path(dir_->path().toStdString()) / "Qelvix");
    QVERIFY(session().workspace.CreateProject("直线", harness_->dialogs));
    session().currentProject = "直线";
    // One straight from 0 to 200 through (900, 500) at azimuth 0. The profile rises from 50 at 0
    // to 52 at 200, so chainage 100 has level 50 + 2 × 100/200 = 51 and chainage 120 has 51.2.
    QVERIFY(WriteTextFile(session().ParameterFolder() / "平曲线参数.txt", "0,200,900,500,0,0,0\n"));
    QVERIFY(WriteTextFile(session().ParameterFolder() / "竖曲线参数.txt", "0,50,0\n200,52,0\n"));
    opened_.clear();
    // Requests to open another window are only recorded; returning nullptr means none is built.
    harness_->context.openWindow = [this](const std::string& name) -> QWidget* {
      opened_.push_back(name);
      return nullptr;
    };
    harness_->dialogs.entries.clear();
  }

  void cleanup() {
    ui_.Close();
    harness_.reset();
    dir_.reset();
  }

  void registrationAndNaming() {
    const std::tuple<const char*, const char*> windows[] = {
        {"桥梁计算", "【Qelvix】--桥梁桩柱墩盖梁组计算"},
        {"支座桩基", "【Qelvix】--桥梁支座垫石和群桩基础计算"},
    };
    for (const auto& [name, caption] : windows) {
      const WindowEntry* entry = factory_.Find(Q(name));
      QVERIFY2(entry, name);
      QVERIFY(entry->needsProject);
      QWidget* w = Open(name);
      QCOMPARE(w->windowTitle(), Q(caption));
      ui_.ExpectNamedControls();
      // The range comes from the straight's 0 and 200 in the horizontal parameter file.
      QCOMPARE(Label("Label19"), Q("【平:K0+000～K0+200】"));
    }
  }

  // With no bridge parameter file, the window opens locked with an empty list: 0/0 and no message.
  void bridgeOpensLocked() {
    Open("桥梁计算");
    QVERIFY(Checked("Check2"));
    QVERIFY(!Checked("Check1"));
    for (const char* name : {"J1", "J2", "J3"}) QCOMPARE(Text(name), Q("90"));
    for (const char* name : {"KM", "KQ", "J1", "c3", "QZH", "QXH", "X0", "X1", "Y13", "X28"})
      QVERIFY2(Field(name)->isReadOnly(), name);
    QCOMPARE(Label("Label7"), Q("0/0"));
    QVERIFY(Messages().empty());
    // Unlocked: the bridge and the caps, the pile caps only with 承台.
    Click("Check2");
    QVERIFY(!Field("KM")->isReadOnly());
    QVERIFY(!Field("J1")->isReadOnly());
    QVERIFY(Field("J5")->isReadOnly());
    Click("Check1");
    QVERIFY(!Field("J5")->isReadOnly());
    Click("Check2");
    QVERIFY(Field("J5")->isReadOnly());
    QVERIFY(Field("KQ")->isReadOnly());
  }

  void bridgeStepsThroughThePiers() {
    QVERIFY(WriteTextFile(session().ParameterFolder() / "桥梁参数.txt", kBridges));
    session().chainagePrefix = "AK";
    Open("桥梁计算");
    QCOMPARE(Label("Label7"), Q("1/3"));
    QCOMPARE(Text("KM"), Q("测试桥"));
    QCOMPARE(Text("QZH"), Q("K0+100.000"));  // the fixed "K" until the first step
    Click("上一桩号");
    QCOMPARE(Text("QZH"), Q("AK0+100.000"));  // the first pier
    QCOMPARE(Text("QXH"), Q("1"));
    QCOMPARE(Text("X0"), Q("1000.0000"));
    QCOMPARE(Text("Z0"), Q("51.0000"));
    QCOMPARE(Text("M0"), Q("000°00′00.00″"));
    QCOMPARE(Text("X1"), Q("1000.8000"));  // C + (c1/2, −(a1 + b1))
    // 500 − (a1 + b1) = 500 − 7 = 493.
    QCOMPARE(Text("Y1"), Q("493.0000"));
    QCOMPARE(Text("Y13"), Q("505.5000"));
    // 测试桥 has no pile caps, so the pile-cap points stay empty.
    QCOMPARE(Text("X21"), QString());
    Click("下一桩号");
    QCOMPARE(Text("QZH"), Q("AK0+120.000"));
    QCOMPARE(Text("QXH"), Q("2"));
    // Same offset as the first pier, moved 20 along the straight: 1020 + 0.8.
    QCOMPARE(Text("X1"), Q("1020.8000"));
    Click("下一桩号");  // 130 is not a pier: stays on the last one
    QCOMPARE(Text("QZH"), Q("AK0+120.000"));
    Screenshot(ui_.Window(), "10_桥梁_桩号.png");

    // 承台桥 ends with flag 1, which checks 承台, and its chainage shows with the fixed "K" again until
    // the next step.
    Select(1);
    QVERIFY(Checked("Check1"));
    QCOMPARE(Text("QZH"), Q("K0+100.000"));
    Click("下一桩号");
    QCOMPARE(Text("X21"), Q("1021.5000"));
    QCOMPARE(Text("Y21"), Q("492.0000"));
    Screenshot(ui_.Window(), "11_桥梁_承台.png");

    // A negative span: next goes down to 120 and 100, previous back up to 140.
    Select(2);
    QVERIFY(!Checked("Check1"));
    QCOMPARE(Text("X21"), Q("1021.5000"));  // shown until the next step
    Click("下一桩号");
    QCOMPARE(Text("QZH"), Q("AK0+120.000"));
    QCOMPARE(Text("X21"), QString());
    // From 120 the next step reaches 100, and a further step stays there because 100 is the span's
    // end.
    Click("下一桩号");
    Click("下一桩号");
    QCOMPARE(Text("QZH"), Q("AK0+100.000"));
    QCOMPARE(Text("QXH"), Q("3"));
    // Going back from 100 reaches 120, then 140, and the third step stays on 140 as the first
    // pier.
    Click("上一桩号");
    Click("上一桩号");
    Click("上一桩号");
    QCOMPARE(Text("QZH"), Q("AK0+140.000"));
    QCOMPARE(Text("QXH"), Q("1"));
    QVERIFY(Messages().empty());
  }

  void bridgeRefusesAndRecords() {
    Open("桥梁计算");
    // Every field is still empty, so the step is refused with the missing-data message.
    Click("下一桩号");
    QCOMPARE(Messages().back(), std::string("您输入的数据有空缺，检查数据的完整性！"));
    QCOMPARE(LastEntry().caption, std::string("提示"));
    Click("Check2");
    Field("KM")->setText(Q("新桥"));  // typed through an input method
    const std::pair<const char*, const char*> typed[] = {
        {"KQ", "100"}, {"KZ", "140"}, {"KJ", "0"},   {"KX", "1"}, {"A1", "2"},  {"B1", "5"},
        {"c1", "1.6"}, {"J4", "90"},  {"A2", "1.5"}, {"B2", "4"}, {"c2", "1.2"}};
    for (const auto& [name, text] : typed) Type(name, Q(text));
    // Enter walks the inputs in their stored order.
    ui_.Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ui_.Window()));
    Field("KQ")->setFocus();
    QTest::keyClick(Field("KQ"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Field("KZ"));
    // A span of 0 is refused before any pier is computed.
    Click("下一桩号");
    QCOMPARE(Messages().back(), std::string("桥梁跨径不能为0，请检查并重新输入！"));
    Type("KJ", Q("20"));
    // β of 180 is refused under the caption 错误提示, unlike the missing-data prompt.
    Type("J2", Q("180"));
    Click("下一桩号");
    QCOMPARE(Messages().back(), std::string("斜做β不能为0或180，请检查并重新输入！"));
    QCOMPARE(LastEntry().caption, std::string("错误提示"));
    Type("J2", Q("90"));
    // With 承台 checked and J5 empty, recording is refused and no parameter file is created.
    Click("Check1");
    Click("记录");
    QCOMPARE(Messages().back(), std::string("缺少数据，请检查承台数据的完整性！"));
    QVERIFY(!fs::exists(session().ParameterFolder() / "桥梁参数.txt"));
    Type("J5", Q("90"));  // left in the field, not stored without 承台
    // Without 承台 the row is stored with empty pile-cap fields and a trailing 0, ended by CRLF. The
    // counter becomes 1/1 and J5 is cleared.
    Click("Check1");
    Click("记录");
    QCOMPARE(Messages().back(), std::string("添加完毕！"));
    QCOMPARE(ReadTextFile(session().ParameterFolder() / "桥梁参数.txt"),
             std::string("新桥,100,140,20,1,90,90,90,2,5,1.6,90,1.5,4,1.2,,,,,,,0\r\n"));
    QCOMPARE(Label("Label7"), Q("1/1"));
    QCOMPARE(Text("J5"), QString());
    Type("KM", QString());
    Click("记录");
    QCOMPARE(Messages().back(), std::string("缺少数据，请检查盖梁、墩柱数据的完整性！"));

    // 数据 opens the parameter file and 查看 the result folder, both through the launcher; 支座桩基 goes
    // through context.openWindow.
    Click("数据");
    Click("查看");
    QCOMPARE(harness_->launcher.opened.size(), size_t{2});
    QCOMPARE(harness_->launcher.opened[0], session().ParameterFolder() / "桥梁参数.txt");
    QCOMPARE(harness_->launcher.opened[1], session().ResultFolder());
    Click("支座桩基");
    QCOMPARE(opened_, std::vector<std::string>{"支座桩基"});
  }

  void bridgeDrawsAllPiersAndWritesTheTable() {
    QVERIFY(WriteTextFile(session().ParameterFolder() / "桥梁参数.txt", kBridges));
    const fs::path plan = MakePlan();
    Open("桥梁计算");
    Select(1);
    // Answers the okcancel confirmation with OK.
    harness_->dialogs.answers = {true};
    Click("平面展图保存数据");
    QCOMPARE(LastEntry().kind, std::string("okcancel"));
    QCOMPARE(LastEntry().text, std::string("您确定把【桥盖梁墩柱承台】加载到平面图中并保存吗？"));
    QCOMPARE(Text("QXH"), Q("2/2"));
    const std::string table = ReadTextFile(session().ResultFolder() / "【承台桥】坐标.csv");
    // The row of pier 2 at 120: centre (1020, 500) and level 50 + 2 × 120/200 = 51.2.
    QVERIFY(table.find(" 2 ,K0+120.000,设计中桩,1020.0000,500.0000,51.2000,") != std::string::npos);
    QVERIFY(table.find(",,承台8#,1018.5000,508.0000,") != std::string::npos);
    const auto layers = PerLayer(plan);
    QCOMPARE(layers.at("道路中心线"), 1);
    QCOMPARE(layers.at("桥盖梁垫石柱"), 12);
    QCOMPARE(layers.at("桥承台桩基"), 4);
    QCOMPARE(layers.at("桥轴线"), 6);
    QCOMPARE(layers.at("桥桩序号"), 6);
    ShowDrawing(plan, MakeDrawingPoint(1010, 500), 40, "12_桥梁_平面展图.png");

    // No plan drawing: OK stops before anything is drawn or written.
    fs::remove(plan);
    fs::remove(session().ResultFolder() / "【承台桥】坐标.csv");
    // The plan is missing, so OK gets the message to draw the plan and no table is written.
    harness_->dialogs.answers = {true};
    Click("平面展图保存数据");
    QCOMPARE(LastEntry().text, std::string("平面图不存在，请点击【平面图绘制】！"));
    QVERIFY(!fs::exists(session().ResultFolder() / "【承台桥】坐标.csv"));
  }

  void bearingsDrawPadsAndPiles() {
    QVERIFY(WriteTextFile(session().ParameterFolder() / "支座桩基参数.txt", kPads));
    const fs::path plan = MakePlan();
    Open("支座桩基");
    // All three boxes come up checked, and the list fields are read-only until Check1 is clicked.
    QVERIFY(Checked("Check1") && Checked("Check2") && Checked("Check3"));
    QCOMPARE(Text("A1"), Q("1.5;4.5"));
    QCOMPARE(Text("QZH"), Q("K0+100.000"));
    QCOMPARE(Label("Label7"), Q("1/1"));
    QVERIFY(Field("A1")->isReadOnly());
    QCOMPARE(Field("B2")->toolTip(), Q("不输默认0，b数组<a数组个数，a对应b最后一组有效数值"));
    Screenshot(ui_.Window(), "20_支座桩基_打开.png");

    harness_->dialogs.answers = {true};
    Click("平面展图");
    QCOMPARE(LastEntry().text, std::string("您确定把【垫石群桩】加载到平面图中并保存吗？"));
    QCOMPARE(Text("QXH"), Q("2/2"));
    const auto layers = PerLayer(plan);
    QCOMPARE(layers.at("桥盖梁垫石柱"), 16);  // eight pads a pier
    QCOMPARE(layers.at("桥轴线"), 32);
    QCOMPARE(layers.at("桥承台桩基"), 8);  // b = 1.5: four piles a pier
    ShowDrawing(plan, MakeDrawingPoint(1000, 500), 16, "21_支座桩基_平面展图.png");

    // With both pads and piles unchecked, drawing is refused.
    Click("Check2");
    Click("Check3");
    Click("平面展图");
    QCOMPARE(Messages().back(), std::string("支座垫石和群桩基础必须至少选择一个！"));
    QCOMPARE(LastEntry().caption, std::string("错误提示"));

    // Unlocked: the lists take ";" and signs, the sizes digits only.
    Click("Check1");
    // The letter is dropped from the list field, while the sign and ";" are kept; the size field
    // D2 drops the minus sign.
    Type("A2", Q("-1;2a"));
    QCOMPARE(Text("A2"), Q("-1;2"));
    Type("D2", Q("-1.2"));
    QCOMPARE(Text("D2"), Q("1.2"));
    // The chainage display follows KQ as it is typed, with the "K" prefix.
    Type("KQ", Q("200"));
    QCOMPARE(Text("QZH"), Q("K0+200.000"));
    Type("KM", QString());
    Click("记录数据");
    QCOMPARE(Messages().back(), std::string("缺少数据，请检查盖梁、墩柱数据的完整性！"));
    Field("KM")->setText(Q("乙桥"));
    Click("记录数据");
    QCOMPARE(Messages().back(), std::string("添加完毕！"));
    QCOMPARE(Label("Label7"), Q("2/2"));

    // Answering cancel to the exit question leaves the window open.
    harness_->dialogs.answers = {false};
    Click("退出");
    QCOMPARE(LastEntry().text, std::string("你确定要退出本应用程序吗？如果退出，请保存好数据哦"));
    QCOMPARE(LastEntry().caption, std::string("保存提示"));
    QVERIFY(ui_.Window()->isVisible());
  }
};

QTEST_MAIN(BridgeWindowTest)
#include "bridge_window_test.moc"
