// The windows 交点数据 and 直曲表 on a project folder of their own: loading
// and saving "交点数据.txt", the question when closing with unsaved edits,
// "生成直曲表" through the context's openWindow, copying the table and saving
// it as "平曲线参数.txt". The curve is the symmetric one of
// intersection_point_table_test.cpp (R 800, Ls 120/120, 30° right at K2+000),
// whose reference values come from tests/params/intersection_point_reference.py.
// Screenshots of both windows go to /tmp.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>

#include "../support/scratch_folder.h"
#include "files/text_file.h"
#include "params/alignment_table_window.h"
#include "params/editable_grid_widget.h"
#include "params/intersection_point_table.h"
#include "params/intersection_point_window.h"
#include "platform/app_context.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "workspace/session.h"

using namespace qelvix;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kPointsFile =
    "1000.000\r\n"
    "QD,3000000.0000,500000.0000,0,0,0\r\n"
    "JD1,3001000.0000,500000.0000,800,120,120\r\n"
    "ZD,3001866.0254,500500.0000,0,0,0\r\n";

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A workspace with the project "测试路" and the windows' platform services.
struct Harness {
  Harness() : session(scratch.Path()), context{session, dialogs, clipboard, launcher} {
    session.workspace.EnsureCreated();
    session.currentProject = "测试路";
    std::filesystem::create_directories(session.ParameterFolder());
    std::filesystem::create_directories(session.ResultFolder());
    context.openWindow = [this](const std::string& name) -> QWidget* {
      if (name != kAlignmentTableWindowName) return nullptr;
      if (!table) table = std::make_unique<AlignmentTableWindow>(context);
      table->show();
      return table.get();
    };
  }
  std::filesystem::path PointsFile() const {
    return session.ParameterFolder() / kIntersectionPointFileName;
  }
  std::filesystem::path ElementsFile() const { return session.ParameterFolder() / "平曲线参数.txt"; }

  testing_support::ScratchFolder scratch;
  Session session;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  AppContext context;
  std::unique_ptr<AlignmentTableWindow> table;
};

template <typename T>
T* Find(QWidget* window, const char* name) {
  T* w = window->findChild<T*>(Q(name));
  if (!w) qWarning("control %s not found", name);
  return w;
}

void WritePointsFile(const Harness& h) { QVERIFY(WriteTextFile(h.PointsFile(), kPointsFile)); }

void SaveScreenshot(QWidget& window, const char* file) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.grab().save(QStringLiteral("/tmp/") + Q(file), "PNG"));
}

}  // namespace

class IntersectionPointWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsTheFileIntoNamedControls() {
    Harness h;
    WritePointsFile(h);
    IntersectionPointWindow w(h.context);
    QCOMPARE(w.objectName(), Q("交点数据"));
    QCOMPARE(w.windowTitle(), Q("【Qelvix】--交点数据"));
    auto* text2 = Find<QLineEdit>(&w, "Text2");
    QVERIFY(text2);
    QCOMPARE(text2->text(), Q("1000"));
    QCOMPARE(text2->accessibleName(), Q("起点桩号"));
    EditableGrid* grid = w.Grid();
    QCOMPARE(grid->objectName(), Q("Grid1"));
    QCOMPARE(grid->Rows(), 5);  // header, three points, one empty row
    QCOMPARE(grid->Text(0, 5), Q("第一缓和Ls1"));
    QCOMPARE(grid->Text(2, 1), Q("JD1"));
    QCOMPARE(grid->Text(2, 4), Q("800"));
    QCOMPARE(grid->Text(3, 2), Q("3001866.0254"));
    QCOMPARE(grid->Text(1, 4), QString());  // the start point carries no curve
    for (const char* name : {"Command1", "Command5", "Command3", "Command4", "Command11", "生成直曲表"})
      QVERIFY2(Find<QPushButton>(&w, name), name);
    QCOMPARE(Find<QPushButton>(&w, "Command1")->text(), Q("保存"));
    QCOMPARE(Find<QPushButton>(&w, "Command1")->accessibleDescription(), Q("Command1"));
    QVERIFY(!w.ModifiedFlag());

    // The start chainage takes numbers only.
    text2->setFocus();
    text2->selectAll();
    QTest::keyClicks(text2, QStringLiteral("K12a3.5"));
    QCOMPARE(text2->text(), Q("123.5"));
    QVERIFY(w.ModifiedFlag());

    // In the grid, names take letters; the other columns take numbers only.
    grid->SetCurrentCell(4, 1);
    grid->OpenEditBox(false);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("JD2a"));
    grid->CommitEdit();
    QCOMPARE(grid->Text(4, 1), Q("JD2a"));
    grid->SetCurrentCell(4, 2);
    grid->OpenEditBox(false);
    QTest::keyClicks(grid->EditBox(), QStringLiteral("x12.5"));
    grid->CommitEdit();
    QCOMPARE(grid->Text(4, 2), Q("12.5"));

    // "说明：" makes the window taller to show the notes.
    w.show();
    auto* check = Find<QCheckBox>(&w, "Check1");
    QVERIFY(check);
    QCOMPARE(w.height(), 6350 / 15);
    check->setChecked(true);
    QCOMPARE(w.height(), 7100 / 15);
    QVERIFY(Find<QWidget>(&w, "Note3")->isVisible());
    SaveScreenshot(w, "qelvix_intersection_points.png");
  }

  void missingFileIsCreatedEmpty() {
    Harness h;
    IntersectionPointWindow w(h.context);
    QVERIFY(TextFileExists(h.PointsFile()));
    QCOMPARE(FileBytes(h.PointsFile()), std::string());
    QCOMPARE(w.Grid()->Rows(), 2);
  }

  void savesOrSaysWhyNot() {
    Harness h;
    WritePointsFile(h);
    IntersectionPointWindow w(h.context);
    const std::string before = FileBytes(h.PointsFile());
    auto* text2 = Find<QLineEdit>(&w, "Text2");

    text2->clear();
    QVERIFY(!w.Save());
    QCOMPARE(h.dialogs.entries.back().text, std::string("缺少起点桩号"));
    QCOMPARE(h.dialogs.entries.back().caption, std::string("错误提示"));
    text2->setText(Q("1000"));
    w.Grid()->SetText(2, 3, Q("5000O0"));
    QVERIFY(!w.Save());
    QCOMPARE(h.dialogs.entries.back().text,
             std::string("第2行第3列【交点Y坐标】的数据“5000O0”不是数字，请改正后再保存！"));
    QCOMPARE(FileBytes(h.PointsFile()), before);

    // An empty R is written as 0; the file is rewritten whole.
    w.Grid()->SetText(2, 3, Q("500000"));
    w.Grid()->SetText(2, 4, QString());
    QVERIFY(w.Save());
    QCOMPARE(h.dialogs.entries.back().text, std::string("保存完毕！"));
    QCOMPARE(h.dialogs.entries.back().caption, std::string("提示"));
    QCOMPARE(FileBytes(h.PointsFile()),
             std::string("1000.000\r\nQD,3000000.0000,500000.0000,0,0,0\r\n"
                         "JD1,3001000.0000,500000.0000,0,120,120\r\n"
                         "ZD,3001866.0254,500500.0000,0,0,0\r\n"));
    QVERIFY(!w.ModifiedFlag());
  }

  void closingWithUnsavedEditsAsks() {
    Harness h;
    WritePointsFile(h);
    const std::string before = FileBytes(h.PointsFile());
    const std::string question = "是否保存修改后的【交点数据】？";
    {  // No: closes, the file stays.
      IntersectionPointWindow w(h.context);
      w.show();
      w.Grid()->SetText(2, 4, Q("900"));
      w.Grid()->SetModifiedFlag(true);
      h.dialogs.answers = {false};
      QVERIFY(w.close());
      QCOMPARE(h.dialogs.entries.back().kind, std::string("yesno"));
      QCOMPARE(h.dialogs.entries.back().text, question);
      QCOMPARE(h.dialogs.entries.back().caption, std::string("保存修改提示"));
      QCOMPARE(FileBytes(h.PointsFile()), before);
    }
    {  // Yes, but the save is refused: the window stays open with the edits.
      IntersectionPointWindow w(h.context);
      w.show();
      Find<QLineEdit>(&w, "Text2")->clear();
      w.Grid()->SetModifiedFlag(true);
      h.dialogs.answers = {true};
      QVERIFY(!w.close());
      QVERIFY(w.isVisible());
      QCOMPARE(h.dialogs.entries.back().text, std::string("缺少起点桩号"));
      // Yes after mending it: saved and closed.
      Find<QLineEdit>(&w, "Text2")->setText(Q("1000"));
      w.Grid()->SetText(2, 4, Q("900"));
      h.dialogs.answers = {true};
      QVERIFY(w.close());
      QVERIFY(FileBytes(h.PointsFile()).find("JD1,3001000.0000,500000.0000,900,120,120") !=
              std::string::npos);
    }
    {  // Unmodified: no question.
      IntersectionPointWindow w(h.context);
      const std::size_t asked = h.dialogs.entries.size();
      QVERIFY(w.close());
      QCOMPARE(h.dialogs.entries.size(), asked);
    }
  }

  void tableShowsTheGridAndSavesLineElements() {
    Harness h;
    WritePointsFile(h);
    IntersectionPointWindow w(h.context);
    w.show();
    // An unsaved edit reaches the table: the start chainage K1+500.
    Find<QLineEdit>(&w, "Text2")->setText(Q("1500"));
    QTest::mouseClick(Find<QPushButton>(&w, "生成直曲表"), Qt::LeftButton);
    QVERIFY(h.table);
    AlignmentTableWindow& t = *h.table;
    QCOMPARE(t.objectName(), Q("直曲表"));
    QCOMPARE(t.windowTitle(), Q("【Qelvix】--直线、曲线及转角一览表"));
    EditableGrid* grid = t.Grid();
    QCOMPARE(grid->Cols(), 31);
    QCOMPARE(grid->Rows(), 6);  // titles, column numbers, three points, one empty row
    QCOMPARE(grid->Text(1, 0), Q("0"));
    QCOMPARE(grid->Text(1, 30), Q("30"));
    QCOMPARE(grid->Text(3, 0), Q("2"));
    QCOMPARE(grid->Text(2, 4), Q("K1+500.000"));
    QCOMPARE(grid->Text(3, 4), Q("K2+500.000"));
    QCOMPARE(grid->Text(3, 11), Q("274.549"));  // T1 of the reference
    QCOMPARE(grid->Text(3, 15), Q("K2+225.451"));
    QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), Q("0"));
    QVERIFY(t.width() >= 18000 / 15 && t.height() >= 5300 / 15);

    // Copy: what the grid shows, TAB and CR LF.
    QTest::mouseClick(Find<QPushButton>(&t, "复制直曲表数据"), Qt::LeftButton);
    QCOMPARE(h.clipboard.text, AlignmentTableText(t.Table()));
    QVERIFY(h.clipboard.text.find("\r\n2\tJD1\t3001000.0000\t500000.0000\tK2+500.000\t") !=
            std::string::npos);
    QCOMPARE(h.dialogs.entries.back().text,
             std::string("直曲表数据复制完毕，可以在Excel表格中粘贴咯！"));
    QCOMPARE(h.dialogs.entries.back().caption, std::string("温馨提示"));

    // Save as line elements: asks before replacing an existing file.
    WriteTextFile(h.ElementsFile(), "old\n");
    h.dialogs.answers = {false};
    QTest::mouseClick(Find<QPushButton>(&t, "保存为【平曲线参数】"), Qt::LeftButton);
    QCOMPARE(h.dialogs.entries.back().text, std::string("是否覆盖已有的【平曲线数据】？"));
    QCOMPARE(h.dialogs.entries.back().caption, std::string("保存覆盖提示"));
    QCOMPARE(FileBytes(h.ElementsFile()), std::string("old\r\n"));
    h.dialogs.answers = {true};
    QVERIFY(t.SaveLineElements());
    QCOMPARE(h.dialogs.entries.back().text, std::string("保存完毕！"));
    const std::string elements = FileBytes(h.ElementsFile());
    QVERIFY(elements.rfind("1500.000,2225.451,3000000.0000,500000.0000,0,0,0\r\n", 0) == 0);
    QVERIFY(elements.find("2225.451,2345.451,3000725.4510,500000.0000,0,0,800\r\n") !=
            std::string::npos);
    SaveScreenshot(t, "qelvix_alignment_table.png");
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    SaveScreenshot(t, "qelvix_alignment_table_right.png");

    // A second "生成直曲表" after an edit shows the edit.
    w.Grid()->SetText(2, 4, Q("0"));
    QTest::mouseClick(Find<QPushButton>(&w, "生成直曲表"), Qt::LeftButton);
    QCOMPARE(t.Grid()->Text(3, 11), Q("0.000"));
  }

  void tableAloneReadsTheFile() {
    Harness h;
    WritePointsFile(h);
    AlignmentTableWindow t(h.context);
    QCOMPARE(t.Grid()->Text(3, 4), Q("K2+000.000"));
    QCOMPARE(t.Grid()->Text(4, 4), Q("K2+989.781"));  // the reference end chainage
  }

 private:
};

QTEST_MAIN(IntersectionPointWindowTest)
#include "intersection_point_window_test.moc"
