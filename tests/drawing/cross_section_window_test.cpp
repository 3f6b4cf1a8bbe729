// The cross-section window 横断面图 driven through its controls offscreen on
// a copy of the sample project: opening, drawing the sheets into the drawing
// host and saving them, the error file, the question at closing, the grid
// operations on the active grid, and the one window behind the main window's
// "横断面图1" and the name "横断面图". Screenshots go to /tmp/qelvix_cross_section/.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../support/cjk_font.h"
#include "../support/scratch_folder.h"
#include "../tools/site_tool_harness.h"
#include "cad/drawing_window.h"
#include "cad/qt_drawing_host.h"
#include "drawing/cross_section_data.h"
#include "drawing/cross_section_window.h"
#include "files/text_file.h"
#include "params/editable_grid_widget.h"
#include "platform/window_factory.h"
#include "workspace/main_window.h"

using namespace qelvix;
namespace fs = std::filesystem;

namespace {

const fs::path kExamples = fs::path(QELVIX_SOURCE_DIR) / "examples";
constexpr const char* kProject = "示例公路";

void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(Q(name));
  QVERIFY2(button, name);
  button->click();
}

template <class T>
T* Child(QWidget* window, const char* name) {
  return window->findChild<T*>(Q(name));
}

}  // namespace

class CrossSectionWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing_support::ScratchFolder> dir_;
  std::unique_ptr<SiteToolHarness> h_;

  fs::path ProjectFolder() const { return h_->session.workspace.ProjectFolder(kProject); }

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }

  void init() {
    dir_ = std::make_unique<testing_support::ScratchFolder>();
    fs::copy(kExamples, dir_->Path(), fs::copy_options::recursive);
    h_ = std::make_unique<SiteToolHarness>(dir_->Path());
    h_->session.currentProject = kProject;
  }
  void cleanup() {
    h_.reset();
    dir_.reset();
  }

  void openingLoadsTheProjectsGridsAndDefaults() {
    CrossSectionWindow window(h_->context);
    QCOMPARE(window.windowTitle(), Q("【Qelvix】--横断面图"));
    QCOMPARE(window.objectName(), Q("横断面图"));
    // The sample: 12 stakes and 11 points each, one empty row after the data.
    QCOMPARE(window.Grid1()->Rows(), 14);
    QCOMPARE(window.Grid2()->Rows(), 12 * 11 + 2);
    QCOMPARE(window.Grid1()->Text(0, 1), Q("横断中桩"));
    QCOMPARE(window.Grid2()->Text(0, 2), Q("点偏距"));
    QCOMPARE(window.Grid1()->Text(1, 1), Q("100.000"));
    QCOMPARE(window.Grid1()->Text(1, 3), Q("127"));  // the design elevation as written
    QCOMPARE(Child<QLineEdit>(&window, "Text3")->text(), Q("0.1"));
    QCOMPARE(Child<QLineEdit>(&window, "PH")->text(), Q("0"));
    QCOMPARE(Child<QComboBox>(&window, "Combo1")->currentText(), Q("2"));
    QCOMPARE(Child<QComboBox>(&window, "Combo1")->count(), 2);
    QVERIFY(Child<QCheckBox>(&window, "Check0")->isChecked());
    QVERIFY(!Child<QCheckBox>(&window, "Check1")->isChecked());
    QCOMPARE(Child<QLabel>(&window, "Label111")->text(), Q("【平竖：K0+000～K3+500】"));
    QVERIFY(!window.Modified());
    // The fields take only digits, ".", "+", "-" and ";".
    QLineEdit* ph = Child<QLineEdit>(&window, "PH");
    ph->clear();
    QTest::keyClicks(ph, "0.3a;");
    QCOMPARE(ph->text(), Q("0.3;"));

    window.resize(1000, 600);
    window.show();
    QDir().mkpath(QStringLiteral("/tmp/qelvix_cross_section"));
    window.grab().save(QStringLiteral("/tmp/qelvix_cross_section/window.png"));
  }

  void drawingSavesTheResultDrawingAndListsStakesWithoutGround() {
    // A stake without ground points at the end of the sample's stakes.
    CrossSectionWindow window(h_->context);
    window.Grid1()->SetText(13, 1, Q("400"));
    window.Grid1()->SetRows(15);
    Click(&window, "绘图");
    const fs::path drawing = h_->session.workspace.ResultDrawingPath(kProject, "横断面图");
    QVERIFY(fs::exists(drawing));
    QCOMPARE(drawing.filename().string(), std::string("横断面图【示例公路】.dxf"));
    QCOMPARE(h_->dialogs.Messages(), std::vector<std::string>{"横断图已保存，请自己查看！"});
    QVERIFY(Child<QLabel>(&window, "Label5")->text().startsWith(Q("横断面批量绘图用时:")));
    QCOMPARE(Child<QLabel>(&window, "Label4")->text(), Q("13/13"));
    QCOMPARE(Child<QLabel>(&window, "Label3")->text(), Q("100.0%"));
    // Thirteen sections: two sheets.
    int frames = 0;
    for (const Entity& e : h_->drawing.document.ModelSpace()) frames += e.As<InsertShape>() != nullptr;
    QCOMPARE(frames, 2);
    const fs::path errors = ProjectFolder() / "横断地面线错误提示.txt";
    QCOMPARE(ReadTextFile(errors), std::string("K0+400无对应横断面点数据\r\n"));
    QCOMPARE(h_->launcher.opened.back(), errors);

    // A second run asks before replacing the drawing; Cancel keeps it.
    h_->dialogs.entries.clear();
    h_->dialogs.answers = {false};
    Click(&window, "绘图");
    QCOMPARE(h_->dialogs.entries.front().text, std::string("横断面图已经存在，是否覆盖保存？"));
    QCOMPARE(h_->dialogs.entries.front().caption, std::string("覆盖提示"));

    // Closing removes the error file; nothing was edited, so nothing is asked.
    h_->dialogs.entries.clear();
    window.close();
    QVERIFY(!fs::exists(errors));
    QVERIFY(h_->dialogs.entries.empty());
  }

  void closingAfterAnEditAsksAndSavesBothFiles() {
    CrossSectionWindow window(h_->context);
    window.show();
    window.Grid1()->setFocus();
    window.Grid1()->SetCurrentCell(1, 2);
    QTest::keyClicks(window.Grid1(), "9");
    QTest::keyClicks(window.Grid1()->EditBox(), "9.5");
    QTest::keyClick(window.Grid1()->EditBox(), Qt::Key_Return);
    QVERIFY(window.Modified());
    h_->dialogs.answers = {true};
    window.close();
    QCOMPARE(h_->dialogs.entries.size(), size_t(3));
    QCOMPARE(h_->dialogs.entries[0].kind, std::string("yesno"));
    QCOMPARE(h_->dialogs.entries[0].text, std::string("是否保存修改后的【横断面中桩断面点】数据？"));
    QCOMPARE(h_->dialogs.entries[0].caption, std::string("保存修改提示"));
    QCOMPARE(h_->dialogs.entries[1].text, std::string("中桩数据保存完毕！"));
    QCOMPARE(h_->dialogs.entries[2].text, std::string("横断点数据保存完毕！"));
    const std::string stakes = ReadTextFile(h_->session.ParameterFolder() / kCentreStakeFileName);
    QCOMPARE(stakes.substr(0, stakes.find('\r')), std::string("100.000,99.500,127"));
  }

  void gridOperationsActOnTheActiveGrid() {
    CrossSectionWindow window(h_->context);
    window.show();
    QVERIFY(&window.ActiveGrid() == window.Grid1());
    EditableGrid* grid2 = window.Grid2();
    QTest::mouseClick(grid2->viewport(), Qt::LeftButton, {},
                      grid2->visualRect(grid2->model()->index(2, 0)).center());  // row 3, column 1
    QVERIFY(&window.ActiveGrid() == grid2);
    const QString third = grid2->Text(3, 1);
    const QString fourth = grid2->Text(4, 1);
    window.InsertRow();
    QCOMPARE(grid2->Text(3, 1), QString());
    QCOMPARE(grid2->Text(4, 1), third);
    window.DeleteRows();
    QCOMPARE(grid2->Text(3, 1), third);
    QCOMPARE(grid2->Text(4, 1), fourth);
    QCOMPARE(window.Grid1()->Rows(), 14);  // the other grid untouched
    QVERIFY(window.Modified());
  }

  // The sheets in the program's own drawing window, as a user sees them.
  void drawnSheetInTheDrawingWindow() {
    QtDrawingHost host(h_->dialogs);
    h_->context.drawing = &host;
    CrossSectionWindow window(h_->context);
    Child<QLineEdit>(&window, "PH")->setText(Q("0.3"));
    Child<QCheckBox>(&window, "Check2")->setChecked(true);
    Click(&window, "绘图");
    QVERIFY(fs::exists(h_->session.workspace.ResultDrawingPath(kProject, "横断面图")));
    DrawingWindow* drawing = host.Window();
    drawing->resize(1400, 900);
    drawing->show();
    host.ZoomExtents();
    QDir().mkpath(QStringLiteral("/tmp/qelvix_cross_section"));
    drawing->grab().save(QStringLiteral("/tmp/qelvix_cross_section/sheets.png"));
    host.ZoomCenter({74, 20, 0}, 16);  // the first section
    drawing->grab().save(QStringLiteral("/tmp/qelvix_cross_section/section.png"));
    host.ZoomCenter({96, 60, 0}, 125);  // the first sheet
    drawing->grab().save(QStringLiteral("/tmp/qelvix_cross_section/sheet.png"));
    h_->context.drawing = &h_->drawing;
  }

  // The main window's button and the hub's window name lead to one window.
  void bothNamesOpenOneWindow() {
    WindowFactory factory;
    AddDrawingWindows(factory);
    MainWindow main(h_->context, factory);
    QWidget* first = main.OpenToolWindow(Q("横断面图"));
    QVERIFY(first != nullptr);
    QCOMPARE(first->objectName(), Q("横断面图"));
    QCOMPARE(main.OpenToolWindow(Q("横断面图1")), first);
    QCOMPARE(main.ToolWindow(Q("横断面图")), first);
    QVERIFY(main.ToolWindow(Q("横断面图1")) == nullptr);
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      windows += qobject_cast<CrossSectionWindow*>(w) != nullptr;
    QCOMPARE(windows, 1);
  }
};

QTEST_MAIN(CrossSectionWindowTest)
#include "cross_section_window_test.moc"
