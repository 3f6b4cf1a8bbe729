// The parameter editors 竖曲线, 路宽横坡 and 断链 and the result table
// 竖曲线成果表, driven through their controls offscreen: loading a project's
// files, typing into the grid, saving, the refusal of a cell that is not a
// number, the question at closing, the table opened from the editor, its two
// formulas and its wheel paging. Screenshots of the four windows go to
// /tmp/qelvix_parameter_editors/.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../support/cjk_font.h"
#include "../support/scratch_folder.h"
#include "../tools/site_tool_harness.h"
#include "params/chain_break_editor_window.h"
#include "params/editable_grid_widget.h"
#include "params/vertical_curve_editor_window.h"
#include "params/vertical_curve_table_window.h"
#include "params/width_crossfall_editor_window.h"

using namespace qelvix;
using testing_support::ReadBytes;
namespace fs = std::filesystem;

namespace {

const fs::path kSampleFolder =
    fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路" / "参数文件";

// Types text into a cell as a user does: the first key on the grid opens the
// edit box, the rest goes into the box, Enter ends the edit.
void TypeIntoCell(EditableGrid* grid, int row, int col, const QString& text) {
  grid->setFocus();
  grid->SetCurrentCell(row, col);
  QTest::keyClicks(grid, text.left(1));
  QVERIFY(grid->IsEditing());
  QTest::keyClicks(grid->EditBox(), text.mid(1));
  QTest::keyClick(grid->EditBox(), Qt::Key_Return);
  QVERIFY(!grid->IsEditing());
}

// Shown and active, so that the focus moves as it does on a desktop.
void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(Q(name));
  QVERIFY2(button, name);
  QVERIFY2(button->isEnabled(), name);
  button->click();
}

}  // namespace

class ParameterEditorWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SiteToolHarness> h_;

  fs::path Params() const { return h_->session.ParameterFolder(); }
  void CopySample(const char* fileName) {
    fs::copy_file(kSampleFolder / fileName, Params() / fileName);
  }
  std::vector<std::string> Messages() const { return h_->dialogs.Messages(); }
  void Screenshot(QWidget* window, const char* fileName) {
    window->show();
    QApplication::processEvents();
    const QString folder = QStringLiteral("/tmp/qelvix_parameter_editors");
    QDir().mkpath(folder);
    QVERIFY(window->grab().save(folder + QLatin1Char('/') + Q(fileName), "PNG"));
  }
  // Shows the window and checks its name, its caption and that every
  // button, option and grid is named by its control name.
  static void Opened(QWidget* window, const char* name, const char* caption) {
    ShowActive(window);
    QCOMPARE(window->objectName(), Q(name));
    QCOMPARE(window->windowTitle(), Q(caption));
    for (QWidget* c : window->findChildren<QWidget*>()) {
      if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<EditableGrid*>(c)) continue;
      if (qobject_cast<EditableGrid*>(c->parentWidget())) continue;  // the grid's corner
      QVERIFY2(!c->objectName().isEmpty(), qPrintable(window->windowTitle()));
      QCOMPARE(c->accessibleDescription(), c->objectName());
      QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }
  }

 private slots:
  void initTestCase() { testing_support::UseCjkFont(); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    h_ = std::make_unique<SiteToolHarness>(fs::path(dir_->path().toStdString()) / "Qelvix");
    h_->session.currentProject = "示例公路";
    fs::create_directories(Params());
  }

  void cleanup() {
    h_.reset();
    dir_.reset();
  }

  void verticalCurveEditorLoadsEditsAndSaves() {
    CopySample("竖曲线参数.txt");
    const std::string sample = ReadBytes(Params() / "竖曲线参数.txt");
    VerticalCurveEditorWindow window(h_->context);
    Opened(&window, "竖曲线", "【Qelvix】--竖曲线参数编辑");
    EditableGrid* grid = window.Grid();
    QCOMPARE(grid->Rows(), 8);  // header, six points, one empty row
    QCOMPARE(grid->Text(2, 1), Q("600.000"));
    QCOMPARE(grid->Text(2, 2), Q("137.0000"));
    QCOMPARE(grid->Text(7, 0), Q("7"));
    QVERIFY(!grid->ModifiedFlag());

    TypeIntoCell(grid, 7, 1, QStringLiteral("3600.5"));
    TypeIntoCell(grid, 7, 2, QStringLiteral("130"));
    TypeIntoCell(grid, 7, 3, QStringLiteral("-0"));
    QVERIFY(grid->ModifiedFlag());
    Click(&window, "Command1");
    QCOMPARE(Messages(), std::vector<std::string>{"保存完毕！"});
    QCOMPARE(ReadBytes(Params() / "竖曲线参数.txt"), sample + "3600.500,130.0000,0\r\n");
    QVERIFY(!grid->ModifiedFlag());

    Click(&window, "Command5");  // 查看数据
    QCOMPARE(h_->launcher.opened.back(), Params() / "竖曲线参数.txt");
    Screenshot(&window, "竖曲线.png");
  }

  void closingAsksAboutUnsavedEdits() {
    CopySample("竖曲线参数.txt");
    const std::string sample = ReadBytes(Params() / "竖曲线参数.txt");
    struct Case {
      bool answer;
      const char* radius;
      bool staysOpen;
      bool written;
    } cases[] = {{false, "500", false, false}, {true, "500", false, true}, {true, "5;", true, false}};
    for (const Case& c : cases) {
      h_->dialogs.entries.clear();
      h_->dialogs.answers = {c.answer};
      VerticalCurveEditorWindow window(h_->context);
      ShowActive(&window);
      TypeIntoCell(window.Grid(), 3, 3, Q(c.radius));
      window.close();
      QCOMPARE(h_->dialogs.entries.at(0).kind, std::string("yesno"));
      QCOMPARE(h_->dialogs.entries.at(0).text, std::string("是否保存修改后的【竖曲线数据】？"));
      QCOMPARE(h_->dialogs.entries.at(0).caption, std::string("保存修改提示"));
      QCOMPARE(window.isVisible(), c.staysOpen);
      QCOMPARE(ReadBytes(Params() / "竖曲线参数.txt") != sample, c.written);
      fs::copy_file(kSampleFolder / "竖曲线参数.txt", Params() / "竖曲线参数.txt",
                    fs::copy_options::overwrite_existing);
    }
    // Unchanged: no question.
    h_->dialogs.entries.clear();
    VerticalCurveEditorWindow window(h_->context);
    window.show();
    window.close();
    QVERIFY(h_->dialogs.entries.empty());
    QVERIFY(!window.isVisible());
  }

  void resultTableOpensFromTheEditor() {
    std::ofstream(Params() / "竖曲线参数.txt", std::ios::binary)
        << "0.000,100.0000,0\r\n200.000,104.0000,4000\r\n500.000,98.0000,3000\r\n"
           "700.000,102.0000,0\r\n";
    // One table at a time, ended when closed, as the main window keeps it.
    QPointer<QWidget> table;
    int opened = 0;
    h_->context.openWindow = [&](const std::string& name) -> QWidget* {
      if (name != "竖曲线成果表") return nullptr;
      if (!table) {
        table = new VerticalCurveTableWindow(h_->context);
        table->setAttribute(Qt::WA_DeleteOnClose);
      }
      table->show();
      ++opened;
      return table;
    };
    VerticalCurveEditorWindow editor(h_->context);
    editor.show();
    Click(&editor, "成果");
    auto* tableWindow = qobject_cast<VerticalCurveTableWindow*>(table.data());
    QVERIFY(tableWindow);
    Opened(tableWindow, "竖曲线成果表", "【Qelvix】--竖曲线成果表");
    EditableGrid* grid = tableWindow->Grid();
    QCOMPARE(grid->Rows(), 6);
    QCOMPARE(grid->Text(3, 1), Q("K0+500.000"));
    QCOMPARE(grid->Text(3, 2), Q("98"));
    // Point 3 by hand: sag, T = 3000·4/200 = 60, E = 0.6, straight 300 − 60 − 80.
    QCOMPARE(grid->Text(3, 4), Q("凹"));
    QCOMPARE(grid->Text(3, 7), Q("160.000"));
    QCOMPARE(grid->Text(3, 8), Q("60.000"));
    QCOMPARE(grid->Text(3, 10), Q("0.600"));
    // Exact: T = 60/√1.0004 = 59.988, straight 300 − 59.988 − 79.984.
    Click(tableWindow, "Option2");
    QCOMPARE(grid->Text(3, 7), Q("160.028"));
    QCOMPARE(grid->Text(3, 9), Q("59.988"));
    Screenshot(tableWindow, "竖曲线成果表.png");
    Click(tableWindow, "Option1");
    QCOMPARE(grid->Text(3, 7), Q("160.000"));

    // The open table keeps what it shows while the editor changes…
    editor.Grid()->SetText(3, 3, Q("6000"));
    Click(&editor, "成果");
    QCOMPARE(opened, 2);
    QCOMPARE(grid->Text(3, 8), Q("60.000"));
    // …and shows the editor's grid again once closed and opened anew.
    tableWindow->close();
    QTRY_VERIFY(!table);
    Click(&editor, "成果");
    QVERIFY(table);
    QCOMPARE(qobject_cast<VerticalCurveTableWindow*>(table.data())->Grid()->Text(3, 8),
             Q("120.000"));  // 6000·4/200
    delete table.data();

    // A cell that is not a number is named instead of tabulated.
    editor.Grid()->SetText(2, 2, Q("1.0.4"));
    Click(&editor, "成果");
    QVERIFY(!table);
    QCOMPARE(Messages().back(),
             std::string("第2行第2列【变坡点高程】的数据“1.0.4”不是数字，请改正后再查看成果表！"));
  }

  void resultTableIsReadOnlyAndPagesWithTheWheel() {
    std::vector<GradePoint> points;
    for (int k = 0; k < 80; ++k) points.push_back({k * 100.0, 100.0 + (k % 2), k % 2 ? 1000.0 : 0});
    VerticalCurveTableWindow window(h_->context);
    window.ShowPoints(points);
    ShowActive(&window);
    EditableGrid* grid = window.Grid();
    QCOMPARE(grid->Rows(), 82);
    grid->setFocus();
    grid->SetCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_5);
    QCOMPARE(grid->Text(1, 1), Q("K0+000.000"));
    const QPoint pos = grid->viewport()->rect().center();
    QWheelEvent notch(pos, grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &notch);
    QVERIFY(grid->CurrentCell().row > 5);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
  }

  void widthCrossfallEditorSavesEachGroup() {
    for (const char* name : {"左宽.txt", "右宽.txt", "左横.txt", "右横.txt"}) CopySample(name);
    WidthCrossfallEditorWindow window(h_->context);
    Opened(&window, "路宽横坡", "【Qelvix】--横断面宽度横坡参数编辑");
    EditableGrid* grid = window.Grid();
    QCOMPARE(grid->Cols(), 21);
    QCOMPARE(grid->Text(0, 7), Q("变化桩号"));
    QCOMPARE(grid->Text(0, 20), Q("右坡3"));
    QCOMPARE(grid->Rows(), 18);  // the sixteen lines of the crossfall files
    QCOMPARE(grid->Text(2, 7), Q("3500.000"));
    QCOMPARE(grid->Text(3, 7), Q(""));

    // A third row for the right widths; the left widths lose their row 3.
    TypeIntoCell(grid, 3, 7, QStringLiteral("4000"));
    for (int col = 8; col <= 10; ++col) TypeIntoCell(grid, 3, col, QStringLiteral("3.7504"));
    grid->SetText(3, 3, QString());
    Click(&window, "Command1");
    QCOMPARE(Messages(), std::vector<std::string>{"保存完毕！"});
    QCOMPARE(ReadBytes(Params() / "右宽.txt"),
             ReadBytes(kSampleFolder / "右宽.txt") + "4000.000,3.750,3.750,3.750\r\n");
    QCOMPARE(ReadBytes(Params() / "左宽.txt"), std::string("0.000,7.500,2.500,0.750\r\n"
                                                       "1570.000,7.500,2.500,0.750\r\n"));
    QCOMPARE(ReadBytes(Params() / "右横.txt"), ReadBytes(kSampleFolder / "右横.txt"));

    TypeIntoCell(grid, 1, 14, QStringLiteral("-2-"));
    Click(&window, "Command1");
    QCOMPARE(Messages().back(),
             std::string("第1行第14列【左坡2】的数据“-2-”不是数字，请改正后再保存！"));
    QCOMPARE(ReadBytes(Params() / "左横.txt"), ReadBytes(kSampleFolder / "左横.txt"));
    QVERIFY(grid->ModifiedFlag());

    Click(&window, "Command5");  // 查看文件
    QCOMPARE(h_->launcher.opened.back(), Params());
    Screenshot(&window, "路宽横坡.png");
    h_->dialogs.answers = {false};
    window.close();
  }

  void chainBreakEditorShowsAmounts() {
    CopySample("断链参数.txt");
    ChainBreakEditorWindow window(h_->context);
    Opened(&window, "断链", "【Qelvix】--断链");
    EditableGrid* grid = window.Grid();
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(grid->Text(1, 3), Q("20.000"));  // 1800 − 1780

    TypeIntoCell(grid, 1, 2, QStringLiteral("1850"));
    QCOMPARE(grid->Text(1, 3), Q("-50.000"));
    // A paste stores numbers: K1+200 as 0, 12.50 as 12.5.
    h_->clipboard.text = "K1+200\t12.50\r\n";
    grid->SetSelection(SelectionRect::Of(2, 1, 2, 1));
    grid->Paste();
    QCOMPARE(grid->Text(2, 1), Q("0"));
    QCOMPARE(grid->Text(2, 2), Q("12.5"));
    QCOMPARE(grid->Text(2, 3), Q("-12.500"));
    QCOMPARE(grid->Rows(), 4);
    Click(&window, "Command1");
    QCOMPARE(ReadBytes(Params() / "断链参数.txt"),
             std::string("1800.000,1850.000\r\n0.000,12.500\r\n"));

    Click(&window, "Command5");  // 查看数据
    QCOMPARE(h_->launcher.opened.back(), Params() / "断链参数.txt");
    Screenshot(&window, "断链.png");
  }

  // The editor writes to the project it opened with, even after another
  // project has been selected in the main window.
  void editorKeepsToItsProject() {
    ChainBreakEditorWindow window(h_->context);
    QVERIFY(fs::exists(Params() / "断链参数.txt"));  // created empty at opening
    const fs::path own = Params();
    h_->session.currentProject = "其他";
    fs::create_directories(Params());
    window.Grid()->SetText(1, 1, Q("1"));
    window.Grid()->SetText(1, 2, Q("2"));
    QVERIFY(window.Save());
    QCOMPARE(ReadBytes(own / "断链参数.txt"), std::string("1.000,2.000\r\n"));
    QVERIFY(!fs::exists(Params() / "断链参数.txt"));
  }

  void withoutAProjectNothingIsWritten() {
    h_->session.currentProject.clear();
    WidthCrossfallEditorWindow window(h_->context);
    QCOMPARE(window.Grid()->Rows(), 2);
    QVERIFY(!window.Save());
    QCOMPARE(Messages(), std::vector<std::string>{"请选择或新建一个项目！"});
  }
};

QTEST_MAIN(ParameterEditorWindowTest)
#include "parameter_editor_window_test.moc"
