// The route parameter hub 参数, opened offscreen through its registration on a
// project: each editor button asks for its window by name, the parameter
// folder opens, the workbook conversions run (with the sample workbook
// offered when the project has none), and "转纬地" writes the four 纬地 files
// and shows the report. The window is saved as a PNG under the build folder
// (screenshots/params/).
#include "params/route_parameter_hub_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../exchange/hintcad_test_project.h"
#include "../support/cjk_font.h"
#include "../tools/site_tool_harness.h"
#include "files/text_file.h"
#include "params/route_parameter_import.h"
#include "platform/recording_dialogs.h"
#include "platform/window_factory.h"

using namespace qelvix;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProject = "测试道路";
constexpr const char* kNeedProject = "请选择或新建一个项目！";

// A workspace with one selected project, recording platform services, and an
// openWindow that records the names asked for and opens a plain window for
// every name but those listed as missing.
struct Harness : SiteToolHarness {
  explicit Harness(const fs::path& root) : SiteToolHarness(root) {
    RecordingDialogs quiet;
    session.workspace.CreateProject(kProject, quiet);
    session.currentProject = kProject;
    context.openWindow = [this](const std::string& name) -> QWidget* {
      opened.push_back(name);
      if (std::find(missing.begin(), missing.end(), name) != missing.end()) return nullptr;
      windows.push_back(std::make_unique<QWidget>());
      return windows.back().get();
    };
  }
  fs::path ParameterFolder() const { return session.ParameterFolder(); }

  std::vector<std::string> opened;
  std::vector<std::string> missing;
  std::vector<std::unique_ptr<QWidget>> windows;
};

}  // namespace

class RouteParameterHubWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<Harness> h_;
  std::unique_ptr<QWidget> hub_;

  void OpenHub() {
    WindowFactory factory;
    AddParameterWindows(factory);
    const WindowEntry* entry = factory.Find(Q("线路参数"));
    QVERIFY(entry);
    QVERIFY(entry->needsProject);
    hub_.reset(entry->create(h_->context));
    hub_->show();
  }
  template <typename T = QPushButton>
  T* Control(const char* name) const {
    return hub_->findChild<T*>(Q(name));
  }
  void Click(const char* name) {
    QPushButton* button = Control(name);
    QVERIFY2(button, name);
    button->click();
  }
  std::vector<std::string> Messages() const { return h_->dialogs.Messages(); }

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    h_ = std::make_unique<Harness>(fs::path(dir_->path().toStdString()) / "Qelvix");
    OpenHub();
  }
  void cleanup() {
    hub_.reset();
    h_.reset();
    dir_.reset();
  }

  void captionPlaceAndControls() {
    QCOMPARE(hub_->objectName(), Q("参数"));
    QCOMPARE(hub_->windowTitle(), Q("【Qelvix】--线路设计参数录入"));
    QCOMPARE(hub_->findChild<QLabel*>(QStringLiteral("Label1"))->text(), Q("Qelvix--线路数据输入"));
    // Top 5700 twips, left 0: 380 by 0 pixels.
    QCOMPARE(hub_->pos(), QPoint(0, 380));
    QVERIFY(Control<QCheckBox>("Check0")->isChecked());
    QCOMPARE(Control<QCheckBox>("Check0")->text(), Q("标准格式"));
    QCOMPARE(hub_->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             Q("转纬地√标准格式为列对齐，否则为空格相连"));
    QVERIFY(!Control("断链")->isVisible());
    QCOMPARE(Control("断链")->text(), Q("断 链"));
    QCOMPARE(Control("交点数据")->toolTip(), Q("辅助计算平曲线"));
    QCOMPARE(Control("地面线")->toolTip(), Q("中桩原地面和横断面原地面数据"));
    QCOMPARE(Control("Excel转txt")->text(), Q("Excel→txt"));
    QCOMPARE(Control("txt转Excel")->text(), Q("txt→Excel"));
    QCOMPARE(Control("转纬地")->toolTip(), Q("纬地交点数据、竖曲线、纵断面线、横断面线格式"));
    for (QAbstractButton* c : hub_->findChildren<QAbstractButton*>()) {
      QCOMPARE(c->accessibleDescription(), c->objectName());
      QCOMPARE(c->accessibleName(), c->text());
    }

    QApplication::processEvents();
    const QString folder = QStringLiteral(QELVIX_BINARY_DIR "/screenshots/params");
    QDir().mkpath(folder);
    QVERIFY(hub_->grab().save(folder + QStringLiteral("/route_parameter_hub.png"), "PNG"));
  }

  // Each editor button asks for its window by name, the hidden 断 链 too.
  void editorButtonsOpenTheirWindows() {
    const std::pair<const char*, const char*> buttons[] = {
        {"平曲线", "平曲线"}, {"竖曲线", "竖曲线"},     {"超高加宽", "路宽横坡"},
        {"断链", "断链"},     {"交点数据", "交点数据"}, {"地面线", "横断面图"},
    };
    std::vector<std::string> expected;
    for (const auto& [button, window] : buttons) {
      Click(button);
      expected.push_back(window);
    }
    QCOMPARE(h_->opened, expected);
    QVERIFY(h_->dialogs.entries.empty());

    // From the keyboard: Enter on the focused button.
    Control("竖曲线")->setFocus();
    QTest::keyClick(Control("竖曲线"), Qt::Key_Return);
    QCOMPARE(h_->opened.back(), std::string("竖曲线"));
  }

  // A window this program does not have: said politely, nothing else happens.
  void missingWindowIsReported() {
    h_->missing = {"横断面图"};
    Click("地面线");
    QCOMPARE(Messages(), std::vector<std::string>{"抱歉，本版本暂未提供【横断面图】窗口！"});
    QCOMPARE(h_->dialogs.entries[0].caption, std::string("提示"));
    h_->context.openWindow = nullptr;  // no main window at all
    Click("平曲线");
    QCOMPARE(Messages().back(), std::string("抱歉，本版本暂未提供【平曲线】窗口！"));
  }

  // The project was deleted in the main window while the hub stayed open:
  // every button refuses instead of working in the workspace folder itself.
  void withoutProjectEveryButtonRefuses() {
    h_->session.currentProject.clear();
    for (const char* button :
         {"平曲线", "地面线", "参数文件", "Excel转txt", "txt转Excel", "转纬地"}) {
      h_->dialogs.entries.clear();
      Click(button);
      QCOMPARE(Messages(), std::vector<std::string>{kNeedProject});
    }
    QVERIFY(h_->opened.empty());
    QVERIFY(h_->launcher.opened.empty());
    QVERIFY(!fs::exists(h_->session.workspace.Root() / "参数文件"));
  }

  void parameterFolderOpens() {
    Click("参数文件");
    QCOMPARE(h_->launcher.opened, std::vector<fs::path>{h_->ParameterFolder()});
  }

  // No input workbook: Cancel leaves the folder alone; OK puts the sample
  // workbook there and opens it; the next click reads it into the text files.
  void excelToTxtOffersTheSampleWorkbook() {
    h_->dialogs.answers = {false};
    Click("Excel转txt");
    QCOMPARE(h_->dialogs.entries.size(), size_t(1));
    QCOMPARE(h_->dialogs.entries[0].kind, std::string("okcancel"));
    QCOMPARE(h_->dialogs.entries[0].text, std::string(kMissingInputWorkbookQuestion));
    QCOMPARE(h_->dialogs.entries[0].caption, std::string("错误提示"));
    const fs::path sample = h_->ParameterFolder() / "线路参数录入.xlsx";
    QVERIFY(!fs::exists(sample));

    Click("Excel转txt");
    QVERIFY(fs::exists(sample));
    QCOMPARE(h_->launcher.opened, std::vector<fs::path>{sample});

    h_->dialogs.entries.clear();
    Click("Excel转txt");
    QCOMPARE(Messages(), std::vector<std::string>{
                             "Excek表格【线路参数录入】数据转换成txt文本数据完毕，请自行查看！"});
    QCOMPARE(h_->dialogs.entries[0].caption, std::string("Qelvix提示"));
    for (const char* file :
         {"平曲线参数.txt", "竖曲线参数.txt", "左横.txt", "右横.txt", "左宽.txt", "右宽.txt"})
      QVERIFY2(TextFileExists(h_->ParameterFolder() / file), file);
  }

  void txtToExcelWritesTheWorkbook() {
    QVERIFY(WriteTextFile(h_->ParameterFolder() / "竖曲线参数.txt",
                          testing_support::kHintCadProfileFile));
    Click("txt转Excel");
    QVERIFY(fs::exists(h_->ParameterFolder() / "线路参数.xlsx"));
    QCOMPARE(Messages(),
             std::vector<std::string>{"txt文本数据转换Excek表格数据完毕，请自行查看！"});
  }

  // "转纬地" in the standard form, then (标准格式 unticked from the keyboard)
  // in the space-joined form; the stake with points on its left only is reported.
  void hintCadExportWritesFourFilesAndReports() {
    using namespace testing_support;
    QVERIFY(WriteHintCadSources(h_->ParameterFolder()));
    Click("转纬地");
    const fs::path folder = h_->ParameterFolder() / "转纬地文件";
    QCOMPARE(ReadTextFile(folder / "测试道路.jdw"), std::string(kHintCadJdwStandard));
    QCOMPARE(ReadTextFile(folder / "测试道路.ZDM"), std::string(kHintCadZdmStandard));
    QCOMPARE(ReadTextFile(folder / "测试道路.dmx"), std::string(kHintCadDmxStandard));
    QCOMPARE(ReadTextFile(folder / "测试道路.hdm"), std::string(kHintCadHdmStandard));
    QCOMPARE(Messages(),
             (std::vector<std::string>{kHintCadReport,
                                       "Qelvix转纬地平+竖+地面线+横断面数据完毕，请自行查看！"}));
    QCOMPARE(h_->dialogs.entries[0].caption, std::string("错误提示"));

    QCheckBox* check0 = Control<QCheckBox>("Check0");
    check0->setFocus();
    QTest::keyClick(check0, Qt::Key_Space);
    QVERIFY(!check0->isChecked());
    Click("转纬地");
    QCOMPARE(ReadTextFile(folder / "测试道路.jdw"), std::string(kHintCadJdwSpaced));
    QCOMPARE(ReadTextFile(folder / "测试道路.hdm"), std::string(kHintCadHdmSpaced));
  }
};

QTEST_MAIN(RouteParameterHubWindowTest)
#include "route_parameter_hub_window_test.moc"
