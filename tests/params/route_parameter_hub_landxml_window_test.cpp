// The hub's "LandXML导入" and "LandXML导出" buttons, offscreen: the import
// shows what the file holds and writes the parameter files only when the
// user agrees; a refused file names its problem and writes nothing. The hub
// and the import question are saved as PNGs under the build folder
// (screenshots/params/).
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../support/cjk_font.h"
#include "../support/scratch_folder.h"
#include "../tools/site_tool_harness.h"
#include "exchange/landxml_export.h"
#include "params/route_parameter_hub_window.h"
#include "platform/window_factory.h"

using namespace qelvix;
namespace fs = std::filesystem;

namespace {

// This project name also names the folder under examples that supplies the parameter files.
constexpr const char* kProject = "示例公路";
// These three files are copied in before each test. The export and the import checks both rely on
// them.
const char* const kParameterFiles[] = {"平曲线参数.txt", "竖曲线参数.txt", "断链参数.txt"};

}  // namespace

// init builds a fresh temporary folder, harness, project and hub window for every test, and
// cleanup removes them afterwards.
class RouteParameterHubLandXmlWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SiteToolHarness> h_;
  std::unique_ptr<QWidget> hub_;
  fs::path xml_;  // the sample project exported

  fs::path Folder() const { return h_->session.ParameterFolder(); }
  std::string Bytes(const char* name) const {
    return testing_support::ReadBytes(Folder() / name);
  }
  // The file answer is queued before the click, because the open dialog takes its reply from
  // openAnswers. The button is found by its object name. QVERIFY returns only from this helper.
  void ClickImport(const std::string& file) {
    h_->dialogs.openAnswers.push_back(file);
    auto* button = hub_->findChild<QPushButton*>(Q("LandXML导入"));
    QVERIFY(button);
    button->click();
  }

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    h_ = std::make_unique<SiteToolHarness>(fs::path(dir_->path().toStdString()) / "Qelvix");
    // Project creation reports to its own recorder, so h_->dialogs holds only what the hub shows.
    RecordingDialogs quiet;
    h_->session.workspace.CreateProject(kProject, quiet);
    h_->session.currentProject = kProject;
    const fs::path sample = fs::path(QELVIX_SOURCE_DIR) / "examples" / kProject / "参数文件";
    for (const char* name : kParameterFiles)
      fs::copy_file(sample / name, Folder() / name, fs::copy_options::overwrite_existing);
    xml_ = fs::path(dir_->path().toStdString()) / "sample.xml";
    // The XML is exported from the untouched sample files, so a later import should give those
    // same bytes back.
    QVERIFY(ExportLandXml(Folder(), kProject, xml_).Ok());
    WindowFactory factory;
    AddParameterWindows(factory);
    const WindowEntry* entry = factory.Find(Q("线路参数"));
    QVERIFY(entry);
    hub_.reset(entry->create(h_->context));
    hub_->show();
  }
  void cleanup() {
    // The hub goes first because it was made with the harness context, and the folder goes last.
    hub_.reset();
    h_.reset();
    dir_.reset();
  }

  void buttonsAndScreenshot() {
    for (const char* name : {"LandXML导入", "LandXML导出"}) {
      auto* button = hub_->findChild<QPushButton*>(Q(name));
      QVERIFY2(button && button->isVisible(), name);
      QCOMPARE(button->text(), Q(name));
      // The accessible description matches the button name, as does the text.
      QCOMPARE(button->accessibleDescription(), Q(name));
    }
    // Pending events are handled first so the grab shows a laid-out, painted window.
    QApplication::processEvents();
    const QString folder = QStringLiteral(QELVIX_BINARY_DIR "/screenshots/params");
    QDir().mkpath(folder);
    QVERIFY(hub_->grab().save(folder + QStringLiteral("/route_parameter_hub_landxml.png"), "PNG"));
  }

  // The question shows the counts and the range; OK writes the files back
  // byte for byte as the editors wrote them, Cancel leaves them alone.
  void importAsksThenWrites() {
    const std::string elements = Bytes("平曲线参数.txt");
    const std::string breaks = Bytes("断链参数.txt");
    { std::ofstream(Folder() / "平曲线参数.txt", std::ios::binary | std::ios::trunc) << "0,1,0,0,0,0,0\r\n"; }
    { std::ofstream(Folder() / "断链参数.txt", std::ios::binary | std::ios::trunc); }
    const std::string changed = Bytes("平曲线参数.txt");

    // Answers are taken in order: false means Cancel, which must leave the changed file as it is.
    h_->dialogs.answers.push_back(false);
    ClickImport(xml_.string());
    QCOMPARE(Bytes("平曲线参数.txt"), changed);

    h_->dialogs.answers.push_back(true);
    ClickImport(xml_.string());
    // When the last entry is the completion message, the question is the entry just before it.
    const auto& question = h_->dialogs.entries.back().kind == "message"
                               ? h_->dialogs.entries[h_->dialogs.entries.size() - 2]
                               : h_->dialogs.entries.back();
    QCOMPARE(question.kind, std::string("okcancel"));
    QCOMPARE(question.caption, std::string("LandXML导入"));
    QVERIFY(question.text.find("平曲线：15条线元（直线4、圆曲线4、缓和曲线7）\n桩号范围：K0+000.000～K3+500.000") !=
            std::string::npos);
    QVERIFY(question.text.find("断链：1处") != std::string::npos);
    QCOMPARE(h_->dialogs.Messages().back(), std::string("LandXML导入完毕！"));
    // After OK, both files equal the originals byte for byte, including the empty break file
    // refilled.
    QCOMPARE(Bytes("平曲线参数.txt"), elements);
    QCOMPARE(Bytes("断链参数.txt"), breaks);

    // The recorded question is shown again in a real message box, only to take a screenshot of it.
    QMessageBox box(QMessageBox::Question, Q("LandXML导入"), QString::fromStdString(question.text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.show();
    QApplication::processEvents();
    QVERIFY(box.grab().save(
        QStringLiteral(QELVIX_BINARY_DIR "/screenshots/params/landxml_import_question.png"), "PNG"));
  }

  // A file the reader refuses: its message with the error caption, no question.
  void refusedFileWritesNothing() {
    const fs::path bad = fs::path(dir_->path().toStdString()) / "bad.xml";
    // The root element is never closed, so the reader refuses the file before any question is
    // asked.
    std::ofstream(bad) << "<LandXML><Units><Metric linearUnit=\"meter\"/></Units>";
    const std::string before = Bytes("平曲线参数.txt");
    ClickImport(bad.string());
    QCOMPARE(h_->dialogs.entries.back().caption, std::string("错误提示"));
    QVERIFY(h_->dialogs.entries.back().text.find("不是完整的XML") != std::string::npos);
    QCOMPARE(Bytes("平曲线参数.txt"), before);
  }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(RouteParameterHubLandXmlWindowTest)
#include "route_parameter_hub_landxml_window_test.moc"
