// The line-element editor 平曲线 offscreen: loading and saving
// "平曲线参数.txt" byte for byte, a refused cell, the double-click
// derivation, the buttons, the right-click item "起点FWJ" with its messages,
// "提取PL平曲线" through a headless drawing host, the hand-over to 揪心 and
// 曲参, and the closing question. The numbers themselves are checked in
// line_element_editing_test.cpp; here the window's wiring is.
#include "params/line_element_editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/angle_convert.h"
#include "cad/drawing_host.h"
#include "params/editable_grid_widget.h"
#include "platform/app_context.h"
#include "platform/clipboard.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "tools/clothoid_between_curves_window.h"
#include "tools/spiral_parameters_window.h"
#include "workspace/session.h"

using namespace qelvix;
namespace fs = std::filesystem;

namespace {

// Converts a UTF-8 literal to QString, so the Chinese object names, captions and cell texts
// compare correctly.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kProject = "测试公路";

// Reads the whole file in binary mode, so "\r\n" line ends survive and the byte-for-byte
// comparisons see exactly what the window wrote.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Writes the bytes unchanged in binary mode, so the window is handed the exact "\r\n" text a
// project file holds.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct Harness {
  explicit Harness(const fs::path& root)
      : session(root), context{session, dialogs, clipboard, launcher, &drawing, nullptr, {}} {
    // The project's parameter and result folders are created and selected here, so the window
    // under test finds a current project.
    session.workspace.EnsureCreated();
    fs::create_directories(session.workspace.ParameterFolder(kProject));
    fs::create_directories(session.workspace.ResultFolder(kProject));
    session.currentProject = kProject;
    // Records every window name the editor asks for. It builds and shows the real clothoid and
    // spiral tools for "揪心曲线1" and "曲线参数1", and returns nullptr for any other name. The tools are
    // owned here, so a test can inspect their fields after the hand-over.
    context.openWindow = [this](const std::string& name) -> QWidget* {
      opened.push_back(name);
      if (name == "揪心曲线1") {
        clothoidTool = std::make_unique<ClothoidBetweenCurvesWindow>(context);
        clothoidTool->show();
        return clothoidTool.get();
      }
      if (name == "曲线参数1") {
        spiralTool = std::make_unique<SpiralParametersWindow>(context);
        spiralTool->show();
        return spiralTool.get();
      }
      return nullptr;
    };
  }
  // Path of the line-element file for the current project, the one the window loads and saves.
  fs::path File() const { return session.ParameterFolder() / "平曲线参数.txt"; }

  Session session;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  // Answers pick requests from entityAnswers and records prompts and bring-to-front requests. An
  // empty answer queue acts as a cancelled pick.
  HeadlessDrawingHost drawing;
  AppContext context;
  // Names passed to openWindow, in call order.
  std::vector<std::string> opened;
  std::unique_ptr<QWidget> clothoidTool;
  std::unique_ptr<QWidget> spiralTool;
};

}  // namespace

class LineElementEditorWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<Harness> h_;
  // Rebuilt by each Open(), so a second Open() in one test destroys the previous window and
  // reloads the file.
  std::unique_ptr<LineElementEditorWindow> window_;

  // Shows the window and waits for it to become active, so key clicks reach its widgets. The
  // wait's result is not checked.
  LineElementEditorWindow* Open() {
    window_ = std::make_unique<LineElementEditorWindow>(h_->context);
    window_->show();
    window_->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window_.get());
    return window_.get();
  }
  EditableGrid& Grid() const { return window_->Grid(); }
  // Row 0 holds the column titles, so data rows start at 1.
  QString Cell(int row, int col) const { return Grid().Text(row, col); }
  // Fails the test unless the named button exists and is visible and enabled, then clicks it like
  // a user.
  void Click(const char* name) {
    auto* button = window_->findChild<QPushButton*>(Q(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isVisible() && button->isEnabled(), name);
    button->click();
  }
  QLineEdit* Field(const char* name) const { return window_->findChild<QLineEdit*>(Q(name)); }
  QCheckBox* Check(const char* name) const { return window_->findChild<QCheckBox*>(Q(name)); }
  // Grid row and column numbers are one higher than the model's index. Row 2, column 2 maps to
  // model index (1, 1). The centre of that rect is the point to double-click.
  QPoint CellPoint(int row, int col) const {
    return Grid().visualRect(Grid().model()->index(row - 1, col - 1)).center();
  }
  // Compares the recorded (text, caption) pairs with the expected ones in order, then clears them,
  // so the next call sees only messages raised after this one.
  void Messages(const std::vector<std::pair<std::string, std::string>>& expected) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& e : h_->dialogs.entries) got.emplace_back(e.text, e.caption);
    QCOMPARE(got, expected);
    h_->dialogs.entries.clear();
  }
  // Finds the context-menu item by its object name "起角". Its visible text is "起点FWJ", as
  // layoutAndNames checks.
  QAction* ChordItem() const {
    for (QAction* action : Grid().ContextMenu()->actions())
      if (action->objectName() == Q("起角")) return action;
    return nullptr;
  }

 private slots:
  // Substitutes the first CJK font found for the application font, so the saved screenshots show
  // Chinese glyphs. If neither font is installed, nothing changes.
  void initTestCase() {
    const QStringList families = QFontDatabase::families();
    for (const char* candidate : {"WenQuanYi Micro Hei", "Noto Sans CJK SC"}) {
      if (families.contains(Q(candidate))) {
        QFont::insertSubstitution(QApplication::font().family(), Q(candidate));
        break;
      }
    }
  }

  // Each test gets a fresh temporary root, so no file leaks from one test into the next.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    h_ = std::make_unique<Harness>(fs::path(dir_->path().toStdString()) / "Qelvix");
  }

  void cleanup() {
    if (window_) window_->Grid().SetModifiedFlag(false);  // no closing question
    window_.reset();
    h_.reset();
    dir_.reset();
  }

  // Checks names, titles, the eight column titles, the twelve buttons with their captions and
  // descriptions, and the default state of the three check boxes.
  void layoutAndNames() {
    Open();
    QCOMPARE(window_->objectName(), Q("平曲线"));
    QCOMPARE(window_->windowTitle(), Q("【Qelvix】--平曲线参数编辑"));
    QCOMPARE(Grid().objectName(), Q("Grid1"));
    QCOMPARE(Grid().Cols(), 8);
    const char* const titles[] = {"序号",      "起点桩号",   "终点桩号", "起点坐标X",
                                  "起点坐标Y", "起点方位角", "起点半径", "终点半径"};
    for (int c = 0; c < 8; ++c) QCOMPARE(Cell(0, c), Q(titles[c]));
    const std::pair<const char*, const char*> buttons[] = {
        {"Command1", "保存"},         {"Command2", "计算"},       {"Command3", "删除行"},
        {"Command4", "插入一行"},     {"Command5", "查看数据"},   {"Command6", "计算终点桩号"},
        {"Command7", "计算小半径"},   {"Command8", "计算大半径"}, {"Command9", "计算起点角"},
        {"Command10", "A"},           {"Command11", "清空选中"},  {"Command12", "提取PL平曲线"}};
    for (const auto& [name, caption] : buttons) {
      auto* button = window_->findChild<QPushButton*>(Q(name));
      QVERIFY2(button, name);
      QCOMPARE(button->text(), Q(caption));
      QCOMPARE(button->accessibleDescription(), Q(name));
    }
    QVERIFY(Check("Check1")->isChecked());
    QCOMPARE(Check("Check1")->text(), Q("自动计算线元"));
    QVERIFY(!Check("Check2")->isChecked());
    QCOMPARE(Check("Check2")->text(), Q("依次精确计算"));
    QVERIFY(!Check("Check3")->isChecked());
    QCOMPARE(Field("Text2")->accessibleName(), Q("线元长度"));
    QCOMPARE(Field("Text3")->accessibleName(), Q("线元参数"));
    QAction* item = ChordItem();
    QVERIFY(item);
    QCOMPARE(item->text(), Q("起点FWJ"));

    // "说明：" shows the notes and makes the window taller.
    const int height = window_->height();
    // Ticking Check3 makes the window taller; unticking restores the exact previous height.
    Check("Check3")->setChecked(true);
    QVERIFY(window_->height() > height);
    Check("Check3")->setChecked(false);
    QCOMPARE(window_->height(), height);

    // The length field takes digits and the point only.
    QTest::keyClicks(Field("Text2"), Q("a-1.5x"));
    QCOMPARE(Field("Text2")->text(), Q("1.5"));

    QApplication::processEvents();
    const QString folder = Q(QELVIX_BINARY_DIR "/screenshots/params");
    QDir().mkpath(folder);
    window_->grab().save(folder + Q("/line_element_editor.png"), "PNG");
  }

  // With no file, opening creates an empty one. The grid then holds only the header and one empty
  // row, and is not marked modified.
  void missingFileIsCreatedEmpty() {
    QVERIFY(!fs::exists(h_->File()));
    Open();
    QVERIFY(fs::exists(h_->File()));
    QCOMPARE(fs::file_size(h_->File()), std::uintmax_t{0});
    QCOMPARE(Grid().Rows(), 2);
    QVERIFY(!Grid().ModifiedFlag());
  }

  // Loads the example project's file and saves it unchanged. The write must reproduce every byte,
  // including the number formats and line ends.
  void sampleProjectRoundTripsByteForByte() {
    const std::string sample =
        ReadBytes(fs::path(QELVIX_SOURCE_DIR) / "examples/示例公路/参数文件/平曲线参数.txt");
    QVERIFY(!sample.empty());
    WriteBytes(h_->File(), sample);
    Open();
    QCOMPARE(Grid().Rows(), 17);  // header, 15 elements, one empty row
    QCOMPARE(Cell(2, 7), Q("600"));
    QCOMPARE(Cell(16, 1), Q(""));
    QVERIFY(!Grid().ModifiedFlag());
    Click("Command1");
    Messages({{"保存完毕！", "提示"}});
    QCOMPARE(ReadBytes(h_->File()), sample);

    Check("Check3")->setChecked(true);
    QApplication::processEvents();
    const QString folder = Q(QELVIX_BINARY_DIR "/screenshots/params");
    QDir().mkpath(folder);
    window_->grab().save(folder + Q("/line_element_editor_sample.png"), "PNG");
  }

  // The save formats each column: chainages to three decimals ("123.4567" → "123.457"),
  // coordinates to four ("1" → "1.0000"), the azimuth to six ("45.1230006" → "45.123001"). Radii
  // are cut to five decimals, so "0.0000004" becomes "0". Reopening and saving again must give the
  // same bytes.
  void itsOwnFilesRoundTrip() {
    Open();
    const char* const rows[][7] = {
        {"0", "123.4567", "3401256.38706", "498730.51249", "45.1230006", "0", "-1234.56789012"},
        {"123.4567", "200", "1", "-2", "359.595999", "-1234.56789012", "0.0000004"}};
    // Four rows: header, two elements, one empty row.
    Grid().SetRows(4);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 7; ++c) Grid().SetText(r + 1, c + 1, Q(rows[r][c]));
    Click("Command1");
    const std::string first = ReadBytes(h_->File());
    QCOMPARE(first, std::string("0.000,123.457,3401256.3871,498730.5125,45.123001,0,-1234.56789\r\n"
                                "123.457,200.000,1.0000,-2.0000,359.595999,-1234.56789,0\r\n"));
    h_->dialogs.entries.clear();
    window_.reset();
    Open();
    Click("Command1");
    QCOMPARE(ReadBytes(h_->File()), first);
  }

  // The refused save shows one error naming the row, column title and text. It leaves the file and
  // the modified flag as they were and moves the current cell to the bad cell.
  void aCellThatIsNotANumberIsRefused() {
    const std::string text = "0.000,100.000,1000.0000,2000.0000,90.000000,0,0\r\n"
                             "100.000,200.000,1000.0000,2100.0000,90.000000,0,0\r\n";
    WriteBytes(h_->File(), text);
    Open();
    // Type 1;2 into row 2, column 6: the edit box lets ";" through.
    Grid().SetCurrentCell(2, 6);
    Grid().setFocus();
    // The first key on a selected cell opens the edit box; the rest is typed into the box.
    QTest::keyClicks(&Grid(), Q("1"));
    QVERIFY(Grid().IsEditing());
    QTest::keyClicks(Grid().EditBox(), Q(";2"));
    QTest::keyClick(Grid().EditBox(), Qt::Key_Return);
    QCOMPARE(Cell(2, 6), Q("1;2"));
    QVERIFY(Grid().ModifiedFlag());
    Click("Command1");
    Messages({{"第2行第6列【起点半径】的数据“1;2”不是数字，请改正后再保存！", "错误提示"}});
    QCOMPARE(ReadBytes(h_->File()), text);  // nothing written
    QVERIFY(Grid().ModifiedFlag());
    QCOMPARE(Grid().CurrentCell(), (GridCell{2, 6}));
  }

  // A double-click on the last element row, with Check1 ticked, fills it from row 1. Start
  // chainage 100.000 and start radius 0 are taken over. The coordinates are carried along the 90°
  // azimuth by 100 m: Y 2000 → 2100. The end radius stays empty. The clicked cell is then opened
  // for editing and a fresh empty row is appended (3 → 4 rows).
  void doubleClickDerivesTheNextElement() {
    WriteBytes(h_->File(), "0.000,100.000,1000.0000,2000.0000,90.000000,0,0\r\n");
    Open();
    QCOMPARE(Grid().Rows(), 3);
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellPoint(2, 2));
    QCOMPARE(Cell(2, 1), Q("100.000"));
    QCOMPARE(Cell(2, 3), Q("1000.0000"));
    QCOMPARE(Cell(2, 4), Q("2100.0000"));
    QCOMPARE(Cell(2, 5), Q("90"));
    QCOMPARE(Cell(2, 6), Q("0"));
    QCOMPARE(Cell(2, 7), Q(""));
    QVERIFY(Grid().IsEditing());
    QCOMPARE(Grid().EditCell(), (GridCell{2, 2}));
    QCOMPARE(Grid().Rows(), 4);  // the last row was double-clicked: a fresh row follows
    QVERIFY(Grid().ModifiedFlag());
    QTest::keyClicks(Grid().EditBox(), Q("250"));
    QTest::keyClick(Grid().EditBox(), Qt::Key_Return);
    QCOMPARE(Cell(2, 2), Q("250"));

    // Without "自动计算线元" a double-click only edits.
    Check("Check1")->setChecked(false);
    // Row 1's azimuth is changed to 0. If a derivation ran, X would move, so an unchanged
    // "1000.0000" shows the double-click only edited.
    Grid().SetText(1, 5, Q("0"));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellPoint(2, 3));
    QCOMPARE(Cell(2, 3), Q("1000.0000"));
    QVERIFY(Grid().IsEditing());
    QTest::keyClick(Grid().EditBox(), Qt::Key_Return);
    QVERIFY(h_->dialogs.entries.empty());
  }

  // Row 1 starts and ends at 100. The derivation reports the equal chainages and stops: no edit
  // box, no new row, the cell stays empty.
  void doubleClickStopsOnEqualChainages() {
    WriteBytes(h_->File(), "100.000,100.000,1000.0000,2000.0000,90.000000,0,0\r\n");
    Open();
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellPoint(2, 1));
    Messages({{"终点桩号必须大于起点桩号！", "Qelvix"}});
    QVERIFY(!Grid().IsEditing());
    QCOMPARE(Grid().Rows(), 3);
    QCOMPARE(Cell(2, 1), Q(""));
  }

  // Row 2 is given end 300 and radii 0 → 500. With Check1 cleared, "计算" fills row 2's start from
  // row 1 and starts row 3 at chainage 300 with the azimuth reached at the end of the spiral.
  void computeButton() {
    WriteBytes(h_->File(), "0.000,100.000,1000.0000,2000.0000,90.000000,0,0\r\n");
    Open();
    Grid().SetText(2, 2, Q("300"));
    Grid().SetText(2, 6, Q("0"));
    Grid().SetText(2, 7, Q("500"));
    // While "自动计算线元" is ticked, "计算" only marks the grid modified.
    Click("Command2");
    QCOMPARE(Cell(2, 1), Q(""));
    QVERIFY(Grid().ModifiedFlag());
    Check("Check1")->setChecked(false);
    Click("Command2");
    QCOMPARE(Cell(2, 1), Q("100.000"));
    QCOMPARE(Cell(2, 3), Q("1000.0000"));
    QCOMPARE(Cell(2, 4), Q("2100.0000"));
    QCOMPARE(Cell(2, 5), Q("90"));
    QCOMPARE(Cell(3, 1), Q("300.000"));
    QCOMPARE(Cell(3, 5), Q("101.273296"));
    QVERIFY(h_->dialogs.entries.empty());
    // An incomplete row is reported.
    Grid().SetText(1, 7, QString());
    Click("Command2");
    Messages({{"第1条线元缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！", "错误提示"}});
  }

  // Command6 adds the Text2 length to the start chainage: 100 + 75.5 = 175.5. Command7 derives the
  // start radius from Text3 and the element's length and end radius; Command8 refuses while both
  // radii are filled. An empty field makes both buttons report missing data instead of computing.
  void endChainageAndRadiusButtons() {
    WriteBytes(h_->File(), "0.000,100.000,1000.0000,2000.0000,90.000000,0,0\r\n");
    Open();
    Grid().SetCurrentCell(2, 2);
    Field("Text2")->setText(Q("75.5"));
    Click("Command6");
    QCOMPARE(Cell(2, 2), Q("175.5"));
    Field("Text2")->clear();
    Click("Command6");
    Messages({{"缺少线元起点桩号或者上条线元终点桩号或者本线元长度！", "错误提示"}});

    Grid().SetText(2, 1, Q("100"));
    Grid().SetText(2, 2, Q("175"));
    Grid().SetText(2, 7, Q("300"));
    Field("Text3")->setText(Q("150"));
    Click("Command7");
    QCOMPARE(Cell(2, 6), Q("150"));
    Click("Command8");
    Messages({{"清空起点半径或者终点半径数据再重新计算！", "错误提示"}});
    Grid().SetText(2, 6, QString());
    Grid().SetText(2, 7, Q("500"));
    Field("Text3")->setText(Q("250"));
    Grid().SetText(2, 2, Q("150"));
    Click("Command8");
    QCOMPARE(Cell(2, 6), Q("833.3333"));
    Field("Text3")->clear();
    Click("Command7");
    Messages({{"缺少起点桩号、终点桩号、半径、参数A其中某个数据！", "错误提示"}});
  }

  // Selected rows 1–2 get the chord azimuth. Each chord runs dx 60, dy 80, so it is 100 long. Row
  // 2's chainages span only 90, so the window corrects that, reports it and shows 100.0000 in
  // Text2. The following row of coordinates also receives the azimuth.
  void chordAzimuthsThroughTheRightClickItem() {
    WriteBytes(h_->File(),
               "0.000,100.000,1000.0000,2000.0000,0.000000,0,0\r\n"
               "100.000,190.000,1060.0000,2080.0000,0.000000,0,0\r\n"
               ",,1120.0000,2160.0000,,,\r\n");
    Open();
    Grid().SetSelection(SelectionRect::Of(1, 1, 2, 7));
    ChordItem()->trigger();
    Messages({{"您输入的起终点直线距离≠线元长度，已经帮您校正，请检查数据,重新计算！", "Qelvix"}});
    QCOMPARE(Field("Text2")->text(), Q("100.0000"));
    for (int row : {1, 2, 3}) QCOMPARE(Cell(row, 5), Q("53.074836"));  // 53°07′48.36″
    QVERIFY(Grid().ModifiedFlag());

    // An arc whose chord exceeds its diameter ends the action.
    Grid().SetText(1, 6, Q("40"));
    Grid().SetText(1, 7, Q("40"));
    Grid().SetText(2, 5, QString());
    ChordItem()->trigger();
    Messages({{"您输入的数据的玄长已超过圆直径长度，请检查您数据的真实存在性和正确性！", "Qelvix"}});
    QCOMPARE(Cell(2, 5), Q(""));

    // A clothoid: its parameter goes to Text3; opposite radii are refused.
    Grid().SetText(1, 6, Q("-600"));
    Grid().SetText(1, 7, Q("600"));
    ChordItem()->trigger();
    Messages({{"输入的起终点半径，要不全为正，要不全为负！", "错误提示"}});
    // A clothoid of length 60 from radius 0 to 300 gives A = √(60·300) = √18000 = 134.164079,
    // which goes to Text3. Row 2's coordinates are the end point of that clothoid.
    Grid().SetText(1, 1, Q("0"));
    Grid().SetText(1, 2, Q("60"));
    Grid().SetText(1, 6, Q("0"));
    Grid().SetText(1, 7, Q("300"));
    Grid().SetText(2, 3, Q("1050.768361"));
    Grid().SetText(2, 4, Q("2031.927648"));
    Grid().SetSelection(SelectionRect::Of(1, 3, 1, 3));
    ChordItem()->trigger();
    QVERIFY(h_->dialogs.entries.empty());
    QCOMPARE(Field("Text3")->text(), Q("134.164079"));
    // 30°15′20.25″ (the start azimuth of the reference clothoid) within 0.1″.
    QVERIFY(std::abs(DmsToDegrees(Cell(1, 5).toDouble()) - 30.255625) < 0.1 / 3600);
    // Equal chainages give a zero length: the action reports it and sets Text2 to 0.
    Grid().SetText(1, 2, Q("0"));
    ChordItem()->trigger();
    Messages({{"起终点桩号不能相等，否则线元长=0，无法计算！", "Qelvix"}});
    QCOMPARE(Field("Text2")->text(), Q("0"));
  }

  // "提取PL平曲线" asks the drawing host to pick a polyline. It turns the vertices into element rows
  // starting at the Text2 chainage and writes vertex labels into the drawing.
  void polylineFromTheDrawing() {
    Open();
    DrawingDocument& doc = h_->drawing.document;
    doc.Add(CircleShape{{5000, 5000, 0}, 10});
    // Survey points (1000, 2000), (1040, 2030), (1100, 2030): the drawing's x is the easting.
    doc.Add(PolylineShape{{{2000, 1000}, {2030, 1040}, {2030, 1100}}, false, false});
    const std::size_t entities = doc.ModelSpace().size();

    // A circle adds nothing.
    h_->drawing.entityAnswers.push_back(DrawingPoint{5010, 5000, 0});
    Field("Text2")->setText(Q("1000"));
    Click("Command12");
    QCOMPARE(h_->drawing.prompts, std::vector<std::string>{"请选则多段线:"});
    QCOMPARE(Grid().Rows(), 2);
    QCOMPARE(Cell(1, 1), Q(""));
    QVERIFY(!Grid().ModifiedFlag());
    QCOMPARE(doc.ModelSpace().size(), entities);

    // A cancelled pick adds nothing either.
    Click("Command12");
    QCOMPARE(Grid().Rows(), 2);

    // The segments run 50 m ((1000,2000)→(1040,2030)) and 60 m (→(1100,2030)). So the chainages go
    // 1000 → 1050 → 1110, and the last vertex row keeps only its start and radius 0. Each of the
    // three clicks asked to bring the drawing to the front.
    h_->drawing.entityAnswers.push_back(DrawingPoint{2030, 1040, 0});
    Click("Command12");
    QCOMPARE(h_->drawing.frontRequests, 3);
    QCOMPARE(Grid().Rows(), 5);
    QCOMPARE(Cell(1, 1), Q("1000"));
    QCOMPARE(Cell(1, 2), Q("1050"));
    QCOMPARE(Cell(1, 3), Q("1000.0000"));
    QCOMPARE(Cell(1, 4), Q("2000.0000"));
    QCOMPARE(Cell(2, 1), Q("1050"));
    QCOMPARE(Cell(2, 2), Q("1110"));
    QCOMPARE(Cell(3, 1), Q("1110"));
    QCOMPARE(Cell(3, 2), Q(""));
    QCOMPARE(Cell(3, 6), Q("0"));
    QCOMPARE(Cell(4, 1), Q(""));
    QVERIFY(Grid().ModifiedFlag());
    // The vertex numbers are written at the vertices, on layer 4 "点".
    std::vector<std::string> labels;
    // Only the labels are checked here, so entities that are not text are skipped.
    for (const Entity& e : doc.ModelSpace()) {
      if (const auto* text = e.As<TextShape>()) {
        labels.push_back(text->text);
        QCOMPARE(e.layer, std::string("点"));
        QCOMPARE(text->height, 1.0);
        QCOMPARE(text->widthFactor, 0.9);
      }
    }
    QCOMPARE(labels, (std::vector<std::string>{"1", "2", "3"}));
    // The label for vertex 2 is the second entity added after the two shapes. It sits at the
    // vertex in drawing coordinates, x the easting.
    const auto* second = doc.ModelSpace()[entities + 1].As<TextShape>();
    QVERIFY(second);
    QCOMPARE(second->position.x, 2030.0);
    QCOMPARE(second->position.y, 1040.0);

    // A 3D polyline appends after the rows that hold a start chainage.
    doc.Add(PolylineShape{{{3000, 1100, 5}, {3000, 1200, 6}}, false, true});
    h_->drawing.entityAnswers.push_back(DrawingPoint{3000, 1150, 0});
    Field("Text2")->setText(Q("1110"));
    Click("Command12");
    QCOMPARE(Cell(4, 1), Q("2080"));  // 1110 + the 970 m chord from vertex 3
    QCOMPARE(Cell(3, 2), Q("2080"));
    QCOMPARE(Cell(4, 3), Q("1100.0000"));
    QCOMPARE(Cell(4, 4), Q("3000.0000"));
    QCOMPARE(Cell(5, 3), Q("1200.0000"));
    QCOMPARE(Grid().Rows(), 7);
  }

  void withoutADrawingHost() {
    // Removing the drawing before the window opens makes "提取PL平曲线" report that it cannot run and
    // leave the grid alone.
    h_->context.drawing = nullptr;
    Open();
    Click("Command12");
    Messages({{"不能运行AutoCAD，请检查是否安装了AutoCAD！", "错误提示"}});
    QCOMPARE(Grid().Rows(), 2);
  }

  // "计算起点角" passes the first element to the clothoid tool: its start and end coordinates, its
  // radii 0 and −500, and its length 180.5 − 100 = 80.5. Button "A" opens the spiral-parameter
  // tool next.
  void handsTheFirstElementToTheClothoidTool() {
    WriteBytes(h_->File(),
               "100.000,180.500,1000.0000,2000.0000,0.000000,0,-500\r\n"
               "180.500,300.000,1050.5000,2099.2500,0.000000,-500,-500\r\n");
    Open();
    Click("Command9");
    QCOMPARE(h_->opened, std::vector<std::string>{"揪心曲线1"});
    QWidget* tool = h_->clothoidTool.get();
    QVERIFY(tool);
    auto field = [tool](const char* name) {
      auto* f = tool->findChild<QLineEdit*>(Q(name));
      return f ? f->text() : Q("<missing>");
    };
    QCOMPARE(field("X1"), Q("1000.0000"));
    QCOMPARE(field("Y1"), Q("2000.0000"));
    QCOMPARE(field("R1"), Q("0"));
    QCOMPARE(field("X2"), Q("1050.5000"));
    QCOMPARE(field("Y2"), Q("2099.2500"));
    QCOMPARE(field("R2"), Q("-500"));
    QCOMPARE(field("L"), Q("80.5"));

    Click("Command10");
    QCOMPARE(h_->opened, (std::vector<std::string>{"揪心曲线1", "曲线参数1"}));
    QVERIFY(h_->spiralTool);
    QCOMPARE(h_->spiralTool->windowTitle(), Q("【Qelvix】--缓和曲线参数计算"));
  }

  // "查看数据" hands the parameter file to the launcher rather than opening it in-process.
  void showDataOpensTheFile() {
    Open();
    Click("Command5");
    QCOMPARE(h_->launcher.opened, std::vector<fs::path>{h_->File()});
  }

  // While Check1 is ticked, inserting at row 1 is ignored (4 rows stay 4). Unticked, an empty row
  // goes in above and the old row 1 moves down. Deleting it restores the order. "清空选中" empties
  // only the selected columns 1–2 of rows 1–2; column 3 keeps its value.
  void gridButtons() {
    WriteBytes(h_->File(), "0.000,100.000,1000.0000,2000.0000,90.000000,0,0\r\n"
                           "100.000,200.000,1000.0000,2100.0000,90.000000,0,0\r\n");
    Open();
    // While "自动计算线元" is ticked a row is inserted only at the last row.
    Grid().SetCurrentCell(1, 1);
    Grid().SetSelection(SelectionRect::Of(1, 1, 1, 1));
    Click("Command4");
    QCOMPARE(Grid().Rows(), 4);
    Check("Check1")->setChecked(false);
    Click("Command4");
    QCOMPARE(Grid().Rows(), 5);
    QCOMPARE(Cell(1, 1), Q(""));
    QCOMPARE(Cell(2, 1), Q("0.000"));
    Click("Command3");
    QCOMPARE(Grid().Rows(), 4);
    QCOMPARE(Cell(1, 1), Q("0.000"));
    Grid().SetSelection(SelectionRect::Of(1, 1, 2, 2));
    Click("Command11");
    QCOMPARE(Cell(2, 2), Q(""));
    QCOMPARE(Cell(2, 3), Q("1000.0000"));
  }

  // Closing asks only when the grid is modified. "No" closes without writing. "Yes" saves first,
  // so the chainage "5" is written as "5.000". A save that is refused keeps the window open and
  // the file unchanged.
  void closingAsksAboutUnsavedEdits() {
    const std::string text = "0.000,100.000,1000.0000,2000.0000,90.000000,0,0\r\n";
    WriteBytes(h_->File(), text);

    // Unchanged: no question.
    Open();
    window_->close();
    QVERIFY(h_->dialogs.entries.empty());
    QVERIFY(!window_->isVisible());

    // Changed, answered No: closed, file untouched.
    Open();
    Grid().SetCurrentCell(1, 2);
    Grid().setFocus();
    QTest::keyClicks(&Grid(), Q("5"));
    QTest::keyClick(Grid().EditBox(), Qt::Key_Return);
    h_->dialogs.answers.push_back(false);
    window_->close();
    QCOMPARE(h_->dialogs.entries.size(), std::size_t{1});
    QCOMPARE(h_->dialogs.entries[0].kind, std::string("yesno"));
    Messages({{"是否保存修改后的【平曲线数据】？", "保存修改提示"}});
    QVERIFY(!window_->isVisible());
    QCOMPARE(ReadBytes(h_->File()), text);

    // Changed, answered Yes: saved, then closed.
    Open();
    // The modified flag is set explicitly alongside SetText, so the closing question is asked.
    Grid().SetText(1, 2, Q("5"));
    Grid().SetModifiedFlag(true);
    h_->dialogs.answers.push_back(true);
    window_->close();
    Messages({{"是否保存修改后的【平曲线数据】？", "保存修改提示"}, {"保存完毕！", "提示"}});
    QVERIFY(!window_->isVisible());
    QCOMPARE(ReadBytes(h_->File()),
             std::string("0.000,5.000,1000.0000,2000.0000,90.000000,0,0\r\n"));

    // Yes, but a cell is not a number: nothing written, the window stays open.
    Open();
    Grid().SetText(1, 3, Q("1-2"));
    Grid().SetModifiedFlag(true);
    h_->dialogs.answers.push_back(true);
    window_->close();
    Messages({{"是否保存修改后的【平曲线数据】？", "保存修改提示"},
              {"第1行第3列【起点坐标X】的数据“1-2”不是数字，请改正后再保存！", "错误提示"}});
    QVERIFY(window_->isVisible());
    QCOMPARE(ReadBytes(h_->File()),
             std::string("0.000,5.000,1000.0000,2000.0000,90.000000,0,0\r\n"));
  }

  // With no current project the window has no file path, and saving only asks for a project.
  void noProjectSavesNothing() {
    h_->session.currentProject.clear();
    Open();
    QVERIFY(window_->File().empty());
    Grid().SetText(1, 1, Q("0"));
    Click("Command1");
    Messages({{"请选择或新建一个项目！", "提示"}});
  }
};

// Runs every private slot in order, with init before and cleanup after each test.
QTEST_MAIN(LineElementEditorWindowTest)
#include "line_element_editor_window_test.moc"
