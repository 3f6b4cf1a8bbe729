// The window 平面图, opened offscreen through its registration on a copy of
// the sample project: fields and defaults, the range label, "绘制平面图"
// into a headless host (saved, asked before overwriting), "查看平面图",
// "查看文件夹", the keyboard, and a project without line elements. The
// window and the sample plan in the drawing window are saved as
// /tmp/qelvix_plan_window.png and /tmp/qelvix_plan_drawing*.png for review.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../support/cjk_font.h"
#include "../tools/site_tool_harness.h"
#include "cad/drawing_view_widget.h"
#include "cad/drawing_window.h"
#include "cad/qt_drawing_host.h"
#include "drawing/cad_helpers.h"
#include "drawing/plan_window.h"
#include "platform/qt_strings.h"
#include "platform/window_factory.h"

using namespace qelvix;
namespace fs = std::filesystem;

// Each test slot runs between init and cleanup, so every test gets its own copy of the sample
// project in a fresh temporary folder and a fresh harness.
class PlanWindowTest : public QObject {
  Q_OBJECT

 private:
  // Owns the temporary folder that both projects are copied into; it is removed when reset.
  std::unique_ptr<QTemporaryDir> dir_;
  // Built over the temporary folder's path, so it must be reset before that folder goes.
  std::unique_ptr<SiteToolHarness> harness_;
  std::unique_ptr<QWidget> window_;

  // Opens the window on a project: the sample one, or an empty one.
  QWidget* Open(const char* project) {
    // Set before the window is created, because the window reads the project as it opens: the
    // empty project's error message is already recorded when Open returns.
    harness_->session.currentProject = project;
    WindowFactory factory;
    AddDrawingWindows(factory);
    const WindowEntry* entry = factory.Find(Q("平面成图"));
    // Returns null instead of crashing when the registration is missing or does not ask for a
    // project, so QVERIFY(Open(...)) fails cleanly.
    if (!entry || !entry->needsProject) return nullptr;
    window_.reset(entry->create(harness_->context));
    window_->show();
    return window_.get();
  }
  template <class T>
  T* Control(const char* name) const {
    // Looks the control up by object name; this gives null if no child has that name, and most
    // callers dereference the result directly.
    return window_->findChild<T*>(Q(name));
  }
  void Click(const char* button) {
    auto* b = Control<QPushButton>(button);
    // On failure QVERIFY2 records it and returns from Click only, not from the calling test.
    QVERIFY2(b, button);
    b->click();
  }

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    const fs::path root = QStringToPath(dir_->path());
    fs::copy(fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路", root / "示例公路",
             fs::copy_options::recursive);
    // "空路" gets only empty 参数文件 and 计算结果 folders, so it has no line elements at all.
    fs::create_directories(root / "空路" / "参数文件");
    fs::create_directories(root / "空路" / "计算结果");
    harness_ = std::make_unique<SiteToolHarness>(root);
  }
  // Released in reverse order of dependence: the window was made from the harness context, and the
  // harness is rooted in the temporary folder.
  void cleanup() {
    window_.reset();
    harness_.reset();
    dir_.reset();
  }

  void fieldsAndDefaults() {
    QVERIFY(Open("示例公路"));
    QCOMPARE(window_->windowTitle(), Q("【Qelvix】--线路平面图"));
    QCOMPARE(window_->objectName(), Q("平面图"));
    // The range comes from the sample alignment, which runs from 0 to 3500 m.
    QCOMPARE(Control<QLabel>("Label19")->text(), Q("【平:K0+000～K3+500】"));
    QVERIFY(harness_->dialogs.entries.empty());
    QCOMPARE(Control<QLineEdit>("LK")->text(), QString());
    QCOMPARE(Control<QLineEdit>("LK")->accessibleName(), Q("半幅宽:"));
    const struct {
      const char* name;
      const char* label;
      int items;
    } combos[] = {{"ZT1", "特殊桩", 7}, {"ZT2", "公里标", 8}, {"ZT3", "百米桩", 6}, {"ZT4", "十米线", 2}};
    for (const auto& c : combos) {
      auto* combo = Control<QComboBox>(c.name);
      QVERIFY2(combo, c.name);
      QCOMPARE(combo->accessibleName(), Q(c.label));
      QCOMPARE(combo->count(), c.items);
      QCOMPARE(combo->currentText(), Q("0"));
      // Items run from "0" up to count − 1, so for ZT2 the 8 items are "0" to "7".
      QCOMPARE(combo->itemText(c.items - 1), QString::number(c.items - 1));
    }
    QCOMPARE(Control<QCheckBox>("Check1")->text(), Q("交点线"));
    QCOMPARE(Control<QCheckBox>("Check2")->text(), Q("线元表"));
    QCOMPARE(Control<QPushButton>("平面图绘制")->text(), Q("绘制平面图"));
    QCOMPARE(Control<QPushButton>("查看平面图")->text(), Q("查看平面图"));
    QCOMPARE(Control<QPushButton>("查看文件夹")->text(), Q("查看文件夹"));

    // "默认" sets 4, 5, 3, 0; unticking sets all four to 0.
    Control<QCheckBox>("Check3")->setChecked(true);
    const char* defaults[] = {"4", "5", "3", "0"};
    for (int i = 0; i < 4; ++i)
      QCOMPARE(Control<QComboBox>(QStringLiteral("ZT%1").arg(i + 1).toUtf8().constData())->currentText(),
               Q(defaults[i]));
    Control<QCheckBox>("Check3")->setChecked(false);
    for (int i = 1; i <= 4; ++i)
      QCOMPARE(Control<QComboBox>(QStringLiteral("ZT%1").arg(i).toUtf8().constData())->currentText(),
               Q("0"));
    window_->grab().save(QStringLiteral("/tmp/qelvix_plan_window.png"));
  }

  void keyboard() {
    QVERIFY(Open("示例公路"));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto* lk = Control<QLineEdit>("LK");
    lk->setFocus();
    // Only "7.5" survives: the letters, the minus sign and the second point are all rejected.
    QTest::keyClicks(lk, QStringLiteral("a-7.x5"));
    QCOMPARE(lk->text(), Q("7.5"));
    // Enter moves on; Tab runs through the fields, then the buttons.
    QTest::keyClick(lk, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Control<QCheckBox>("Check1"));
    // The Tab order stops at 查看平面图, so 查看文件夹 is never reached here.
    const char* order[] = {"Check2", "ZT1", "ZT2", "ZT3", "ZT4", "Check3", "平面图绘制", "查看平面图"};
    for (const char* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), Q(next));
    }
  }

  void drawSaveAndView() {
    QVERIFY(Open("示例公路"));
    // The path is taken before anything is drawn, so the first view finds no file and reports it.
    const fs::path plan = harness_->session.PlanDrawingPath();
    Click("查看平面图");
    QCOMPARE(harness_->dialogs.Messages(), std::vector<std::string>{"平面图不存在，请点击<平面图绘制>！"});

    // Cleared so that each later Messages() comparison sees only the dialogs of the next click.
    harness_->dialogs.entries.clear();
    Control<QLineEdit>("LK")->setText(Q("7.5"));
    Control<QCheckBox>("Check3")->setChecked(true);
    Control<QCheckBox>("Check2")->setChecked(true);
    Click("平面图绘制");
    QCOMPARE(harness_->dialogs.Messages(), std::vector<std::string>{"平面图已保存，请自己查看！"});
    QVERIFY(fs::exists(plan));
    QVERIFY(Control<QLabel>("Label4")->text().startsWith(Q("平面绘图用时:")));
    QVERIFY(Control<QLabel>("Label4")->text().endsWith(Q("秒")));
    auto* bar = Control<QProgressBar>("ProgressBar1");
    // A full bar means the drawing ran through to the end.
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(Control<QLabel>("Label2")->text(), Q("100.0%"));
    // 3500 m: the last 10 m step of 351 (0, 10, … 3500).
    QCOMPARE(Control<QLabel>("Label3")->text(), Q("351/351"));
    QVERIFY(harness_->drawing.document.FindBlock("公里标"));
    QVERIFY(harness_->drawing.document.FindBlock("示例公路线元要素表"));

    // Drawn again: the overwrite question; Cancel keeps the file.
    harness_->dialogs.entries.clear();
    // The queued false answers the overwrite question with Cancel.
    harness_->dialogs.answers = {false};
    // The file's write time is compared afterwards to show it was not rewritten.
    const auto before = fs::last_write_time(plan);
    Click("平面图绘制");
    QCOMPARE(harness_->dialogs.entries.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(harness_->dialogs.entries[0].caption), Q("覆盖提示"));
    QCOMPARE(fs::last_write_time(plan), before);

    // Emptying the document means 查看平面图 must load the plan back from the saved file.
    harness_->drawing.NewDocument();
    Click("查看平面图");
    QCOMPARE(harness_->drawing.document.path, plan);
    QVERIFY(!harness_->drawing.document.ModelSpace().empty());

    Click("查看文件夹");
    QCOMPARE(harness_->launcher.opened.back(), harness_->session.ResultFolder());
  }

  void projectWithoutLineElements() {
    QVERIFY(Open("空路"));
    // Shown while the window opens, since the project's 平曲线参数 data is empty.
    QCOMPARE(harness_->dialogs.Messages(), std::vector<std::string>{"请检查项目的平曲线参数！"});
    QCOMPARE(QString::fromStdString(harness_->dialogs.entries[0].caption), Q("错误提示"));
    // Without line elements there is no range to show, so the label stays empty.
    QCOMPARE(Control<QLabel>("Label19")->text(), QString());
  }

  // The sample plan in the real drawing window, whole and zoomed in.
  void samplePlanInTheDrawingWindow() {
    // The real drawing host gets its own dialog recorder, so the harness dialogs see only the plan
    // window's messages.
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    harness_->context.drawing = &host;
    QVERIFY(Open("示例公路"));
    host.Window()->resize(1400, 900);
    Control<QLineEdit>("LK")->setText(Q("7.5"));
    Control<QCheckBox>("Check3")->setChecked(true);
    // ZT4 is set to "1", which differs from the "0" that 默认 gives it.
    Control<QComboBox>("ZT4")->setCurrentText(Q("1"));
    Control<QCheckBox>("Check2")->setChecked(true);
    Click("平面图绘制");
    QVERIFY(fs::exists(harness_->session.PlanDrawingPath()));
    host.Window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.Window()));
    host.Window()->grab().save(QStringLiteral("/tmp/qelvix_plan_drawing.png"));
    // Around the kilometre post K1+000.
    const InsertShape* post = nullptr;
    // The loop does not stop at the first match, so post ends as the last 公里标 insert in model
    // space.
    for (const Entity& e : host.Document().ModelSpace())
      if (const auto* insert = e.As<InsertShape>(); insert && insert->block == "公里标") post = insert;
    QVERIFY(post);
    host.ZoomCenter(post->position, 80);
    host.Window()->grab().save(QStringLiteral("/tmp/qelvix_plan_drawing_k1.png"));
    // The host is destroyed when this function returns, so the context is pointed back at the
    // harness drawing first.
    harness_->context.drawing = &harness_->drawing;
  }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PlanWindowTest)
#include "plan_window_test.moc"
