// The buttons of the site tools that reach the drawing and the workbooks, as
// the program connects them: the arc is drawn into the drawing host, and the
// batch tables are saved as workbooks in the workspace and opened.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "platform/app_context.h"
#include "platform/clipboard.h"
#include "cad/drawing_host.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "platform/window_factory.h"
#include "files/workbook_host.h"
#include "tools/qt_site_tool_windows.h"
#include "site_tool_harness.h"
#include "workspace/session.h"

using namespace qelvix;
namespace fs = std::filesystem;

// Runs the windows exactly as their registered factory entries build them, with no hooks installed
// by the test, so whatever the buttons send ends up in the harness's recording drawing host,
// workbook host and launcher.
class SiteToolHooksTest : public QObject {
  Q_OBJECT

 private:
  // Each test function gets its own temporary folder, so the workbooks one test writes can never
  // satisfy another test's checks.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SiteToolHarness> harness_;
  WindowFactory factory_;
  // Declared after the harness, and reset first in cleanup, because the window was created with
  // the harness context and must not outlive it.
  std::unique_ptr<QWidget> window_;

  // On a missing entry, QVERIFY returns from this helper only; the failure is recorded and the
  // dereference below is skipped.
  void Open(const char* buttonName) {
    const WindowEntry* entry = factory_.Find(Q(buttonName));
    QVERIFY(entry);
    window_.reset(entry->create(harness_->context));
    window_->show();
  }
  // setText changes the field directly without simulated key presses, so key-driven input checks
  // are bypassed.
  void Set(const char* name, const char* text) {
    auto* field = window_->findChild<QLineEdit*>(Q(name));
    QVERIFY2(field, name);
    field->setText(Q(text));
  }
  // Unlike the helper in the other window test, this one does not require the button to be visible
  // or enabled.
  void Click(const char* name) {
    auto* button = window_->findChild<QAbstractButton*>(Q(name));
    QVERIFY2(button, name);
    button->click();
  }

 private slots:
  void initTestCase() { AddSiteToolWindows(factory_); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The workspace is a subfolder of the temporary folder; the harness constructor creates it.
    harness_ = std::make_unique<SiteToolHarness>(fs::path(dir_->path().toStdString()) / "Qelvix");
  }
  // Teardown runs in dependency order: window, then the harness it refers to, then the folder the
  // harness writes into.
  void cleanup() {
    window_.reset();
    harness_.reset();
    dir_.reset();
  }

  void arcDrawsIntoTheDrawingAndBatchOpensAWorkbook() {
    Open("圆弧坐标1");
    // A quarter circle of R 10 from (0, 0) to (10, 10) turning right.
    Set("X1", "0");
    Set("Y1", "0");
    Set("X2", "10");
    Set("Y2", "10");
    Set("R", "10");
    // This is 10·π/4, half of the quarter arc's length 15.708, so the point computed lies halfway
    // along the arc.
    Set("L", "7.853981634");
    Click("计算");
    Click("绘图");
    SiteToolHarness& h = *harness_;
    QVERIFY(h.drawing.shown);
    QVERIFY(!h.drawing.document.ModelSpace().empty());
    // The entity count after the arc is kept so that the point button can be shown to add entities
    // rather than redraw the same ones.
    const std::size_t afterArc = h.drawing.document.ModelSpace().size();
    Click("绘点");
    QVERIFY(h.drawing.document.ModelSpace().size() > afterArc);

    Set("K4", "5");
    Click("批量");
    QCOMPARE(h.launcher.opened.size(), std::size_t(1));
    const fs::path table = h.launcher.opened.front();
    QVERIFY(fs::exists(table));
    // The batch table lands directly in the workspace root as an .xlsx workbook, and exactly one
    // file is handed to the launcher.
    QCOMPARE(table.parent_path(), h.session.workspace.Root());
    QCOMPARE(table.extension().string(), std::string(".xlsx"));
  }

  void singleVerticalCurveBatchOpensAWorkbook() {
    Open("竖曲线1");
    // Chainage 60 to 140 in steps of 10 around the grade change at 100.
    const char* values[][2] = {{"A1", "100"}, {"A2", "101"}, {"A3", "2000"}, {"A4", "2"},
                               {"A5", "-2"},  {"A6", "60"},  {"A7", "10"},   {"A13", "140"}};
    for (const auto& v : values) Set(v[0], v[1]);
    Click("Command2");
    SiteToolHarness& h = *harness_;
    QCOMPARE(h.launcher.opened.size(), std::size_t(1));
    const fs::path table = h.launcher.opened.front();
    QCOMPARE(table.filename().string(), std::string("单条竖曲线批量计算.xlsx"));
    QVERIFY(fs::exists(table));

    // A step of 0 never reaches the end: refused, nothing opened.
    Set("A7", "0");
    Click("Command2");
    // The count is still one, so the refused batch opened no second workbook; the message check
    // shows the refusal was reported instead.
    QCOMPARE(h.launcher.opened.size(), std::size_t(1));
    QVERIFY(!h.dialogs.Messages().empty());
  }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included here for the slots to be
// found and run.
QTEST_MAIN(SiteToolHooksTest)
#include "site_tool_hooks_window_test.moc"
