// The windows 结构物 and 结构单, opened offscreen through their registration
// on a project whose centre line is one straight of azimuth 0 through
// (900, 500) at chainage 0 (chainage 100 lies at (1000, 500)). Expected
// values are the hand calculations of the core tests. Screenshots of both
// windows and of the drawn structure go to the build folder
// (screenshots/structures/).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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
#include "structures/structure_coordinates.h"
#include "workspace/session.h"

using namespace qelvix;
namespace fs = std::filesystem;

// Each slot runs on a fresh temporary workspace holding project 直线 with a one-straight alignment;
// init builds it and cleanup destroys window, harness and folder in that order, so the window
// never outlives the context it was created with.
class StructureWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SiteToolHarness> harness_;
  WindowFactory factory_;
  testing_support::WindowDriver ui_;

  // Looks up the registered entry by its button caption and hands the new window to the driver,
  // which owns and shows it; nullptr when no entry has that name.
  QWidget* Open(const char* buttonName) {
    const WindowEntry* entry = factory_.Find(Q(buttonName));
    return entry ? ui_.Show(entry->create(harness_->context)) : nullptr;
  }
  QLineEdit* Field(const char* name) const { return ui_.Field(name); }
  QString Text(const char* name) const { return ui_.Text(name); }
  bool Checked(const char* name) const { return ui_.Checked(name); }
  void Type(const char* name, const QString& text) { ui_.Type(name, text); }
  void Click(const char* name) { ui_.Click(name); }
  void Screenshot(QWidget* widget, const char* fileName) {
    ui_.Screenshot("structures", fileName, widget);
  }
  std::vector<std::string> Messages() const { return harness_->dialogs.Messages(); }
  // Valid only after at least one dialog was recorded, since entries is cleared in init and in
  // some slots.
  const RecordingDialogs::Entry& LastEntry() const { return harness_->dialogs.entries.back(); }
  Session& session() { return harness_->session; }

  // The square culvert typed as a user does.
  void TypeSquareCulvert() {
    // The core test's culvert: chainage 100, a = b = 5, c = d = 2, e = 4, with the angles left at
    // their defaults of 90 and 30.
    Type("PK", QStringLiteral("100"));
    Type("A1", QStringLiteral("5"));
    Type("B1", QStringLiteral("5"));
    Type("c1", QStringLiteral("2"));
    Type("D1", QStringLiteral("2"));
    Type("E1", QStringLiteral("4"));
  }

 private slots:
  void initTestCase() {
    testing_support::UseCjkFont();
    // Registration happens once; every slot looks windows up from this same factory.
    AddStructureWindows(factory_);
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    harness_ = std::make_unique<SiteToolHarness>(fs::path(dir_->path().toStdString()) / "Qelvix");
    QVERIFY(session().workspace.CreateProject("直线", harness_->dialogs));
    session().currentProject = "直线";
    // The same plane row as the core tests: chainage 0 to 200 from (900, 500) at azimuth 0.
    QVERIFY(WriteTextFile(session().ParameterFolder() / "平曲线参数.txt", "0,200,900,500,0,0,0\n"));
    // Dialogs from creating the project are dropped so each slot's Messages() starts empty.
    harness_->dialogs.entries.clear();
  }

  void cleanup() {
    ui_.Close();
    harness_.reset();
    dir_.reset();
  }

  void registrationAndNaming() {
    const std::tuple<const char*, const char*, bool> windows[] = {
        {"结构计算", "【Qelvix】--结构物计算", true},
        {"计算结构1", "【Qelvix】--单结构物坐标计算", false},
    };
    // 结构计算 needs an open project and 计算结构1 does not, which singleStructure relies on when it
    // clears currentProject.
    for (const auto& [button, caption, needsProject] : windows) {
      const WindowEntry* entry = factory_.Find(Q(button));
      QVERIFY2(entry, button);
      QCOMPARE(entry->needsProject, needsProject);
      QWidget* w = Open(button);
      QCOMPARE(w->windowTitle(), Q(caption));
      ui_.ExpectNamedControls();
    }
  }

  void opensWithDefaultsAndRange() {
    Open("结构计算");
    // The range label follows the alignment's chainage span, 0 to 200.
    QCOMPARE(ui_.Window()->findChild<QLabel*>(Q("Label19"))->text(), Q("【平:K0+000～K0+200】"));
    QVERIFY(Checked("XZ"));
    QVERIFY(Checked("Check1"));
    for (const char* name : {"PJ0", "PJ1", "PJ2", "PJ3", "PJ4"}) QCOMPARE(Text(name), Q("90"));
    QCOMPARE(Text("PJ5"), Q("30"));
    QCOMPARE(Text("PJ6"), Q("30"));
    for (const char* name : {"PJ1", "PJ4", "X0", "X1", "BY6", "Text4"})
      QVERIFY2(Field(name)->isReadOnly(), name);
    // 1.5 / 0.8660 ≈ 1.7321, shown to three decimals.
    QCOMPARE(Text("Text4"), Q("1.732"));  // 1 × 1.5 / sin 120°
    // Label7 shows position/count of the stored structures; none exist yet.
    QCOMPARE(ui_.Window()->findChild<QLabel*>(Q("Label7"))->text(), Q("0/0"));
    QVERIFY(Messages().empty());
    Screenshot(ui_.Window(), "01_结构物_打开.png");
  }

  void projectWithoutAlignment() {
    fs::remove(session().ParameterFolder() / "平曲线参数.txt");
    Open("结构计算");
    QCOMPARE(Messages(), std::vector<std::string>{"请检查项目的平曲线参数！"});
    QCOMPARE(LastEntry().caption, std::string("错误提示"));
  }

  void computesSavesAndRecords() {
    Open("结构计算");
    TypeSquareCulvert();
    Click("计算");
    QCOMPARE(Messages().back(), std::string("结构物坐标计算完毕，请自行展图或保存！"));
    QCOMPARE(LastEntry().caption, std::string("提示"));
    // Y1 and Y5 are 500 − a and X1 is 1000 + c; X5 lies on the structure axis, so it keeps the
    // centre's X.
    QCOMPARE(Text("X0"), Q("1000.0000"));
    QCOMPARE(Text("TX"), Q("000°00′00.00″"));
    QCOMPARE(Text("X1"), Q("1002.0000"));
    QCOMPARE(Text("Y1"), Q("495.0000"));
    QCOMPARE(Text("X5"), Q("1000.0000"));
    QCOMPARE(Text("Y5"), Q("495.0000"));
    QCOMPARE(Text("BX1"), Q("1003.1547"));  // 1002 + 2·tan30
    QCOMPARE(Text("BY2"), Q("493.0000"));
    // 996.8453 = 998 − 2·tan30, the mirror of BX1 about X 1000.
    QCOMPARE(Text("BX6"), Q("996.8453"));
    Screenshot(ui_.Window(), "02_结构物_计算.png");

    // Check2 hides the row of axis points.
    QVERIFY(Field("X5")->isVisible());
    // Clicked twice so the later checks see the full layout again.
    Click("Check2");
    QVERIFY(!Field("X5")->isVisible() && !Field("BX2")->isVisible());
    QVERIFY(Field("X1")->isVisible());
    Click("Check2");

    // The table is named by the chainage the points belong to, even after
    // PK was changed without computing again.
    Type("PK", QStringLiteral("150"));
    Click("保存");
    QCOMPARE(Messages().back(), std::string("结构物坐标保存完毕，请自行查看表格！"));
    const fs::path table = session().ResultFolder() / "结构物坐标[K0+100.000].csv";
    QVERIFY(fs::exists(table));
    // Rows read number, point name, X, Y with four decimals.
    QVERIFY(ReadTextFile(table).find("1,左前,1002.0000,495.0000,") != std::string::npos);
    QVERIFY(!fs::exists(session().ResultFolder() / "结构物坐标[K0+150.000].csv"));

    Click("记录");
    QCOMPARE(Messages().back(), std::string("添加完毕！"));
    // 记录 stores the fields as typed, so chainage 150 goes in although the results are for 100; the
    // last value is the skew mode, which storedStructuresWinOverTheRule maps as 1 for XZ, 2 for ZZ
    // and 0 for XX. Lines end in CRLF.
    QCOMPARE(ReadTextFile(session().ParameterFolder() / "结构物参数.txt"),
             std::string("150,90,90,90,90,90,30,30,5,5,2,2,4,1\r\n"));
    QCOMPARE(ui_.Window()->findChild<QLabel*>(Q("Label7"))->text(), Q("1/1"));

    // Recording with a blank E1 is refused, and the reload afterwards puts the stored 4 back.
    Type("E1", QString());
    Click("记录");
    QCOMPARE(Messages().back(), std::string("缺少数据，请检查数据的完整性！"));
    QCOMPARE(LastEntry().caption, std::string("错误提示"));
    QCOMPARE(Text("E1"), Q("4"));  // the list reloaded, its last line selected

    Click("数据");
    Click("查看");
    // 数据 opens the parameter file and 查看 the result folder; the harness launcher records each path
    // it is asked to open.
    QCOMPARE(harness_->launcher.opened.size(), size_t{2});
    QCOMPARE(harness_->launcher.opened[0], session().ParameterFolder() / "结构物参数.txt");
    QCOMPARE(harness_->launcher.opened[1], session().ResultFolder());
  }

  // A refused or failed 计算 clears the earlier results, so 保存 and 平面展图 are refused afterwards
  // instead of using stale points.
  void refusalsLeaveNoStaleResults() {
    Open("结构计算");
    Click("保存");
    QCOMPARE(Messages().back(), std::string("请先点【计算】，再点【保存】！"));
    TypeSquareCulvert();
    Type("E1", QString());
    Click("计算");
    QCOMPARE(Messages().back(), std::string("您输入的数据有空缺，检查数据的完整性！"));
    QCOMPARE(LastEntry().caption, std::string("提示"));
    QCOMPARE(Text("X1"), QString());
    Type("E1", QStringLiteral("4"));
    Type("PJ0", QStringLiteral("180"));  // XZ: all end angles 180
    Click("计算");
    QCOMPARE(Messages().back(), std::string("斜交角α不能为0或180，请检查并重新输入！"));
    QCOMPARE(LastEntry().caption, std::string("错误提示"));
    Type("PJ0", QStringLiteral("90"));
    Click("计算");
    QCOMPARE(Text("X1"), Q("1002.0000"));
    // 500 lies past the alignment's end at 200.
    Type("PK", QStringLiteral("500"));  // beyond the alignment
    Click("计算");
    QCOMPARE(Text("X0"), Q("平曲线超限！"));
    QCOMPARE(Text("X1"), QString());
    QCOMPARE(Messages().back(), std::string(kStructureOutOfRangeMessage));
    Click("保存");
    QCOMPARE(Messages().back(), std::string("请先点【计算】，再点【保存】！"));
    Click("平面展图");
    QCOMPARE(Messages().back(), std::string("请先点【计算】，再点【平面展图】！"));
  }

  void skewModesAndKeyFilters() {
    Open("结构计算");
    Click("ZZ");
    Type("PJ0", QStringLiteral("60"));
    // In ZZ only PJ1 and PJ4 follow PJ0; PJ2 and PJ3 stay at 90 and read-only.
    QCOMPARE(Text("PJ1"), Q("60"));
    QCOMPARE(Text("PJ2"), Q("90"));
    QCOMPARE(Text("PJ3"), Q("90"));
    QCOMPARE(Text("PJ4"), Q("60"));
    QVERIFY(Field("PJ2")->isReadOnly());
    // XX empties PJ1–PJ4 and lets each be typed.
    Click("XX");
    for (const char* name : {"PJ1", "PJ2", "PJ3", "PJ4"}) {
      QCOMPARE(Text(name), QString());
      QVERIFY(!Field(name)->isReadOnly());
    }
    Click("XZ");
    // Back in XZ every end angle mirrors PJ0 again.
    QCOMPARE(Text("PJ3"), Q("60"));
    // Offsets are unsigned while 偏距正值 is ticked.
    Type("A1", QStringLiteral("-5.5"));
    // With Check1 ticked the minus key is dropped; once unticked, the sign is kept.
    QCOMPARE(Text("A1"), Q("5.5"));
    Click("Check1");
    Type("A1", QStringLiteral("-5.5"));
    QCOMPARE(Text("A1"), Q("-5.5"));
    Type("PJ0", QStringLiteral("6x0"));
    // The letter is filtered out key by key.
    QCOMPARE(Text("PJ0"), Q("60"));
    // Enter walks the inputs and computes in the last one.
    TypeSquareCulvert();
    ui_.Window()->activateWindow();
    // Return only moves focus inside an active window, so the test waits for activation before
    // pressing it.
    QVERIFY(QTest::qWaitForWindowActive(ui_.Window()));
    Field("PK")->setFocus();
    QTest::keyClick(Field("PK"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Field("PJ0"));
    QTest::keyClick(Field("E1"), Qt::Key_Return);
    QCOMPARE(Messages().back(), std::string("结构物坐标计算完毕，请自行展图或保存！"));
  }

  void storedStructuresWinOverTheRule() {
    QVERIFY(WriteTextFile(session().ParameterFolder() / "结构物参数.txt",
                          "100,90,90,90,90,90,30,30,5,5,2,2,4,1\n"
                          "120,75.3,75.3,85,95,75.3,25,35,6,7,2.5,3,4.5,2\n"
                          "140,80,70,80,80,70,30,30,5,5,2,2,4,0\n"));
    Open("结构计算");
    auto* combo = ui_.Window()->findChild<QComboBox*>(Q("Combo1"));
    // Three stored lines; the window opens on the first and Label7 shows 1/3.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(Text("PK"), Q("100"));
    QCOMPARE(ui_.Window()->findChild<QLabel*>(Q("Label7"))->text(), Q("1/3"));
    combo->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it as the user's pick would.
    emit combo->activated(1);
    QVERIFY(Checked("ZZ"));
    QCOMPARE(Text("PJ2"), Q("85"));  // stored, not the rule's 90
    QCOMPARE(Text("PJ3"), Q("95"));
    QCOMPARE(Text("E1"), Q("4.5"));
    QCOMPARE(ui_.Window()->findChild<QLabel*>(Q("Label7"))->text(), Q("2/3"));
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    // Mode 0 of the third line selects XX, making PJ1 editable with its stored 70.
    QVERIFY(Checked("XX"));
    QVERIFY(!Field("PJ1")->isReadOnly());
    QCOMPARE(Text("PJ1"), Q("70"));
  }

  void slopePanel() {
    Open("结构计算");
    Type("Text3", QStringLiteral("90"));
    // With Text3 at 90: 1 × 1.5 / sin 90° = 1.5; doubling Text1 doubles the result to 3.
    QCOMPARE(Text("Text4"), Q("1.500"));
    Type("Text1", QStringLiteral("2"));
    QCOMPARE(Text("Text4"), Q("3.000"));
    // Cleared so the refusal below is the only message.
    harness_->dialogs.entries.clear();
    Type("Text3", QStringLiteral("180"));
    QVERIFY(!Messages().empty());
    QCOMPARE(Messages().back(), std::string("轴线右夹角范围:0<夹角>180，请检查并重新输入！"));
    QCOMPARE(LastEntry().caption, std::string("错误提示"));
    // The refused 180 gives way to the last accepted 90, and the result stays 3.000.
    QCOMPARE(Text("Text3"), Q("90"));
    QCOMPARE(Text("Text4"), Q("3.000"));
  }

  void drawsIntoThePlan() {
    // A plan drawing with the centre line on layer 1.
    const fs::path plan = session().PlanDrawingPath();
    {
      // A separate host writes the plan file that the window will open.
      HeadlessDrawingHost maker;
      CadConnection cad = CadConnect(&maker, false, harness_->dialogs);
      CadSetLayer(cad, 1);
      CadLineXY(cad, 900, 500, 1100, 500);
      QVERIFY(maker.SaveAs(plan).ok);
    }
    harness_->dialogs.entries.clear();
    Open("结构计算");
    TypeSquareCulvert();
    harness_->dialogs.answers = {true};
    // No 计算 precedes this click, yet the file ends up with the three outlines.
    Click("平面展图");
    QCOMPARE(LastEntry().kind, std::string("okcancel"));
    QCOMPARE(LastEntry().text, std::string("您确定把结构物加载到平面图中并保存吗？"));
    HeadlessDrawingHost reread;
    QVERIFY(reread.Open(plan).ok);
    int outlines = 0, axis = 0;
    for (const Entity& e : reread.document.ModelSpace()) {
      outlines += e.layer == "结构物";
      axis += e.layer == "结构物轴线";
    }
    QCOMPARE(outlines, 3);
    // Three axis-layer entities: axis, leader and label.
    QCOMPARE(axis, 3);

    DrawingViewWidget view;
    view.resize(640, 480);
    view.SetDocument(&reread.document);
    // Centre in drawing coordinates (x = survey Y 500, y = survey X 997), between the culvert at X
    // 1000 and its label near X 994.
    reread.document.ZoomCenter({500, 997, 0}, 24);  // the culvert and its label
    view.ShowView(reread.document.view);
    view.show();
    Screenshot(&view, "03_平面展图.png");
  }

  void quitAsks() {
    Open("结构计算");
    // A false answer to the quit question keeps the window open.
    harness_->dialogs.answers = {false};
    Click("退出");
    QCOMPARE(LastEntry().text, std::string("你确定要退出本应用程序吗？如果退出，请保存好数据哦"));
    QCOMPARE(LastEntry().caption, std::string("保存提示"));
    QVERIFY(ui_.Window()->isVisible());
    harness_->dialogs.answers = {true};
    Click("退出");
    QVERIFY(!ui_.Window()->isVisible());
  }

  void singleStructure() {
    // With no current project, 结构单 still runs and saves its table in the workspace root.
    session().currentProject.clear();
    Open("计算结构1");
    QVERIFY(Checked("XZ"));
    QCOMPARE(Text("PJ"), Q("90"));
    Click("保存");
    QCOMPARE(Messages().back(), std::string("请先点【计算】，再点【保存】！"));
    Type("X0", QStringLiteral("1000"));
    Type("Y0", QStringLiteral("500"));
    Type("TX", QStringLiteral("0"));
    Type("PJ", QStringLiteral("60"));
    Type("A1", QStringLiteral("6"));
    Type("B1", QStringLiteral("4"));
    Type("c1", QStringLiteral("3"));
    Type("D1", QStringLiteral("2"));
    Click("计算");
    // 计算 here both computes and writes the table.
    QCOMPARE(Messages().back(), std::string("结构坐标保存完毕，请自行查看表格！"));
    // 左前 = C − 6u(60) + (3/sin60)·u(0); 右后 = C + 4u(60) − (2/sin60)·u(0).
    QCOMPARE(Text("X1"), Q("1000.4641"));
    QCOMPARE(Text("Y1"), Q("494.8038"));
    QCOMPARE(Text("X4"), Q("999.6906"));
    QCOMPARE(Text("Y4"), Q("503.4641"));
    Screenshot(ui_.Window(), "04_结构单.png");
    Click("ZZ");
    Click("计算");
    QCOMPARE(Text("X1"), Q("999.5981"));  // 997 + 3·cos30
    QCOMPARE(Text("Y1"), Q("493.3038"));  // 494.8038 − 1.5
    Click("保存");
    QCOMPARE(Messages().back(), std::string("结构坐标保存完毕，请自行查看表格！"));
    const fs::path table = session().workspace.Root() / "结构物坐标.csv";
    QVERIFY(ReadTextFile(table).find("1,左前,999.5981,493.3038,") != std::string::npos);
    Click("查看");
    QCOMPARE(harness_->launcher.opened.back(), table);
    Type("D1", QString());
    Click("计算");
    // A blank D1 gives the blank-field refusal.
    QCOMPARE(Messages().back(), std::string("您输入的数据有空缺，检查数据的完整性！"));
  }
};

QTEST_MAIN(StructureWindowTest)
#include "structure_window_test.moc"
