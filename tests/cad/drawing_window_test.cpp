// The drawing window, offscreen: a drawing made by the helpers looks the same
// after saving it as DXF and opening it again (screenshots before and after
// are compared and written to the build folder as drawing_before.png and
// drawing_after.png); picks are driven with simulated clicks and Esc.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "drawing/cad_helpers.h"
#include "cad/drawing_view_widget.h"
#include "cad/drawing_window.h"
#include "cad/dxf_file.h"
#include "cad/qt_drawing_host.h"
#include "cad/qt_drawing_painter.h"
#include "platform/qt_strings.h"
#include "platform/recording_dialogs.h"

namespace qelvix {

namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;

// A small plan: centre line with an arc, chainage labels in every aligned
// form, a Chinese label, points, a circle, a hatch and a block insert.
void DrawSamplePlan(QtDrawingHost& host, RecordingDialogs& dialogs) {
  CadConnection cad = CadConnect(&host, false, dialogs);
  CadSetLayer(cad, 1);
  CadPolyline(cad, {0, 0, 100, 0, 150, 50});
  CadArcXY(cad, 100, 200, 40, 0, kPi / 2);
  CadSetLayer(cad, 3);
  CadSetTextStyle(cad, 1);
  CadText(cad, "K0+000", 0, 0, 0, 4, 1);
  CadTextMiddleCenter(cad, "K0+100", 10, 100, kPi / 2, 4, 0.8);
  CadTextTopLeft(cad, "TL", 60, 20, 0, 3, 1);
  CadTextMiddleRight(cad, "MR", 60, 20, 0, 3, 1);
  CadTextBottomCenter(cad, "BC", 40, 60, kPi / 6, 3, 1);
  CadSetTextStyle(cad, 2);
  CadTextMiddleLeft(cad, "交点JD1 道路中心线", 45, 120, 0, 5, 1);
  CadSetLayer(cad, 4);
  for (int i = 0; i < 5; ++i) CadPoint(cad, MakeDrawingPoint(-10, 20.0 * i));
  host.Document().SetVariable("PDMODE", 2);
  host.Document().SetVariable("PDSIZE", 2);
  CadSetLayer(cad, 7);
  CadCircleXY(cad, 70, 150, 8);
  CadSetLayer(cad, 23);
  HatchShape hatch;
  hatch.outerLoop = {{160, 0, 0}, {180, 0, 0}, {180, 15, 0}, {160, 15, 0}};
  host.Document().Add(hatch);
  CadSetLayer(cad, 14);
  CadBlockText(cad, "图框", 0, 0, 0, 3, "标题");
  host.Document().FindBlock("标题")->entities.push_back([] {
    Entity e;
    e.layer = "一览表表框";
    e.shape = PolylineShape{{{-15, -4, 0, 0}, {15, -4, 0, 0}, {15, 4, 0, 0}, {-15, 4, 0, 0}}, true, false};
    return e;
  }());
  CadSetLayer(cad, 11);
  CadInsertBlock(cad, -20, 120, -kPi / 2, "标题");
  CadSetLayer(cad, 3);
  host.ZoomExtents();
}

// Share of pixels that differ by more than a small amount in any channel.
double DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  long differ = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
          std::abs(qBlue(p) - qBlue(q)) > 8)
        ++differ;
    }
  return double(differ) / (x.width() * x.height());
}

// Pixels of the image in a colour close to c.
long PixelsNear(const QImage& image, QColor c) {
  const QImage x = image.convertToFormat(QImage::Format_RGB32);
  long n = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row);
      if (std::abs(qRed(p) - c.red()) < 40 && std::abs(qGreen(p) - c.green()) < 40 &&
          std::abs(qBlue(p) - c.blue()) < 40)
        ++n;
    }
  return n;
}

void Click(DrawingViewWidget* view, const DrawingPoint& p) {
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->ToDevice(p).toPoint());
}

void Trigger(DrawingWindow* w, const char* actionName) {
  QAction* action = w->findChild<QAction*>(QString::fromUtf8(actionName));
  QVERIFY2(action, actionName);
  action->trigger();
}

// The save-changes questions the dialogs were asked.
int SaveQuestions(const RecordingDialogs& dialogs) {
  int n = 0;
  for (const auto& e : dialogs.entries)
    if (e.kind == "savechanges") {
      ++n;
      if (e.text != "是否保存对当前图形的修改？" || e.caption != "保存提示") return -1;
    }
  return n;
}

}  // namespace

class DrawingWindowTest : public QObject {
  Q_OBJECT

 private:
  fs::path dir_;

  fs::path CircleFile() const { return dir_ / "圆.dxf"; }

  void Prepare(QtDrawingHost& host) {
    DrawingWindow* w = host.Window();
    w->resize(900, 640);
    host.Show(false);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    host.ZoomExtents();
    QApplication::processEvents();
    // A pick that a failed check left waiting is cancelled, so the test
    // fails instead of hanging.
    QTimer::singleShot(10000, w, [&host] { host.CancelPick(); });
  }

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    dir_ = fs::temp_directory_path() / ("qelvix_drawing_window_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A drawing to open: one circle of radius 5 about (30, 40).
    HeadlessDrawingHost maker;
    maker.document.Add(CircleShape{{30, 40, 0}, 5});
    QVERIFY(maker.SaveAs(CircleFile()).ok);
  }
  void cleanupTestCase() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void windowShowsTheDocumentWithCaptionAndStatusLine() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    CadConnect(&host, true, dialogs);
    DrawingWindow* w = host.Window();
    QVERIFY(w->isMaximized() || w->isVisible());
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("【Qelvix】--")));
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("Prompt")));
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("Coordinates")));
    QVERIFY(w->findChild<DrawingViewWidget*>(QStringLiteral("DrawingView")));
    host.Prompt("请拾取点:");
    QCOMPARE(w->PromptText(), QStringLiteral("请拾取点:"));
  }

  void drawingLooksTheSameAfterSavingAndOpening() {
    RecordingDialogs dialogs;
    QtDrawingHost before(dialogs);
    DrawSamplePlan(before, dialogs);
    Prepare(before);
    const QImage shot1 = before.Window()->View()->grab().toImage();
    before.Window()->grab().save(QStringLiteral(QELVIX_BINARY_DIR "/drawing_before.png"));

    const fs::path file = dir_ / "平面图.dxf";
    QVERIFY(before.SaveAs(file).ok);
    QVERIFY(before.Window()->windowTitle().endsWith(QStringLiteral("平面图.dxf")));

    QtDrawingHost after(dialogs);
    Prepare(after);
    const DrawingFileResult opened = after.Open(file);
    QVERIFY2(opened.ok, opened.error.c_str());
    QApplication::processEvents();
    const QImage shot2 = after.Window()->View()->grab().toImage();
    after.Window()->grab().save(QStringLiteral(QELVIX_BINARY_DIR "/drawing_after.png"));

    QCOMPARE(after.Document().ModelSpace().size(), before.Document().ModelSpace().size());
    const double differ = DifferentPixels(shot1, shot2);
    QVERIFY2(differ < 0.001, qPrintable(QStringLiteral("%1 of the pixels differ").arg(differ)));

    // The layer colours show: green (3) labels, red (1) hatch, yellow (2) points.
    QVERIFY(PixelsNear(shot1, QColor(0, 255, 0)) > 50);
    QVERIFY(PixelsNear(shot1, QColor(255, 0, 0)) > 200);
    QVERIFY(PixelsNear(shot1, QColor(255, 255, 0)) > 10);
    QVERIFY(dialogs.entries.empty());
  }

  void exportsWritePngAndPdf() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    DrawSamplePlan(host, dialogs);
    Prepare(host);
    const fs::path png = dir_ / "plan.png", pdf = dir_ / "plan.pdf";
    QVERIFY(host.Window()->ExportPng(png));
    QVERIFY(host.Window()->ExportPdf(pdf));
    QImage image(QString::fromStdString(png.string()));
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));  // paper, not the screen's background
    QVERIFY(fs::file_size(pdf) > 1000);
  }

  void getPointReturnsTheClickedPoint() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    DrawSamplePlan(host, dialogs);
    Prepare(host);
    DrawingViewWidget* view = host.Window()->View();
    const DrawingPoint target{50, 30, 0};
    QString promptDuringPick;
    bool waiting = false;
    QTimer::singleShot(0, view, [&] {
      promptDuringPick = host.Window()->PromptText();
      waiting = host.State() == QtDrawingHost::PickState::kWaiting;
      Click(view, target);
    });
    const auto p = host.GetPoint("请拾取点1:");
    QVERIFY(waiting);
    QVERIFY(p.has_value());
    QCOMPARE(promptDuringPick, QStringLiteral("请拾取点1:"));
    const double pixel = 1 / view->Viewport().scale;
    QVERIFY(std::fabs(p->x - target.x) <= pixel);
    QVERIFY(std::fabs(p->y - target.y) <= pixel);
    QCOMPARE(p->z, 0.0);
    QVERIFY(host.Window()->PromptText().isEmpty());
    QCOMPARE(view->Mode(), DrawingViewWidget::PickMode::kNone);
  }

  void escapeCancelsAPick() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    DrawSamplePlan(host, dialogs);
    Prepare(host);
    DrawingViewWidget* view = host.Window()->View();
    QTimer::singleShot(0, view, [&] { QTest::keyClick(view, Qt::Key_Escape); });
    QVERIFY(!host.GetPoint("请拾取点:").has_value());
    QCOMPARE(host.State(), QtDrawingHost::PickState::kCancelled);
    // Closing the window cancels too.
    QTimer::singleShot(0, view, [&] { host.Window()->close(); });
    QVERIFY(!host.GetEntity("请选则多段线:").has_value());
  }

  void getEntityPicksWhatIsUnderTheCursorAndRetriesOnAMiss() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    DrawSamplePlan(host, dialogs);
    Prepare(host);
    DrawingViewWidget* view = host.Window()->View();
    // A click on empty space first (the pick keeps waiting), then on the
    // first segment of the centre line, drawing (50, 0).
    bool waitingAfterMiss = false;
    QString promptAfterMiss;
    QTimer::singleShot(0, view, [&] {
      Click(view, {-100, -100, 0});
      waitingAfterMiss = host.State() == QtDrawingHost::PickState::kWaiting;
      promptAfterMiss = host.Window()->PromptText();
      Click(view, {50, 0, 0});
    });
    const auto pick = host.GetEntity("请选则多段线:");
    QVERIFY(waitingAfterMiss);
    QVERIFY(promptAfterMiss.contains(QStringLiteral("未选中对象")));
    QVERIFY(pick.has_value());
    QVERIFY(pick->entity != nullptr);
    QCOMPARE(QString::fromStdString(ObjectName(*pick->entity)), QStringLiteral("AcDbPolyline"));
    QCOMPARE(Coordinates(*pick->entity).size(), size_t(6));
    QVERIFY(std::fabs(pick->point.x - 50) < 1);
  }

  void areaCommandRunsWithPicksFromTheWindow() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    DrawSamplePlan(host, dialogs);
    Prepare(host);
    DrawingViewWidget* view = host.Window()->View();
    const size_t before = host.Document().ModelSpace().size();
    QVERIFY(host.SendCommand("MJ "));
    QVERIFY(!host.SendCommand("FOO "));
    // A hatch is no closed polyline: refused, the command waits for the
    // next pick; Esc ends it.
    QTimer::singleShot(50, view, [&] { Click(view, {170, 7.5, 0}); });  // the hatch: refused
    QTimer::singleShot(100, view, [&] { QTest::keyClick(view, Qt::Key_Escape); });
    QTest::qWait(400);  // the command picks (in its own loop) and ends with the Esc
    QVERIFY(!host.CommandRunning());
    QCOMPARE(host.Document().ModelSpace().size(), before);

    // A closed polyline: 20 × 10 m, area 200.
    CadConnection cad = CadConnect(&host, false, dialogs);
    CadSetLayer(cad, 5);
    Entity* square = CadPolyline(cad, {200, 0, 220, 0, 220, 10, 200, 10});
    square->As<PolylineShape>()->closed = true;
    host.ZoomExtents();
    QApplication::processEvents();
    QVERIFY(host.SendCommand("mj"));
    QTimer::singleShot(50, view, [&] { Click(view, {220, 5, 0}); });
    QTimer::singleShot(100, view, [&] { QTest::keyClick(view, Qt::Key_Escape); });
    QTest::qWait(400);
    QVERIFY(!host.CommandRunning());
    const auto* label = host.Document().ModelSpace().back().As<TextShape>();
    QVERIFY(label != nullptr);
    QCOMPARE(QString::fromStdString(label->text), QStringLiteral("面积=200.000平方米"));
    QCOMPARE(label->position.x, 210.0);
    QCOMPARE(label->position.y, 5.0);
  }

  // A block that inserts itself used to be painted level after level, each
  // level multiplying the work, so opening such a file hung the window.
  void blockThatInsertsItselfIsPaintedOnce() {
    DrawingDocument doc;
    Block& a = doc.AddBlock("A", {0, 0, 0});
    Entity& line = doc.AddToBlock(a, LineShape{{0, 0, 0}, {100, 0, 0}});
    line.color = 1;
    line.lineweight = 100;  // 1 mm, a few pixels wide
    doc.variables.lineweightDisplay = true;
    for (int k = 0; k < 12; ++k) {
      InsertShape self;
      self.block = "A";
      doc.AddToBlock(a, self);
    }
    InsertShape top;
    top.block = "A";
    doc.Add(top);
    DrawingView view;
    view.centre = {50, 0, 0};
    view.width = 110;
    view.height = 10;
    const DrawingViewport vp = DrawingViewport::Fit(view, QRectF(0, 0, 220, 60));
    QImage image(220, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintDrawing(painter, doc, vp, DrawingPaintOptions());
    painter.end();
    QVERIFY(PixelsNear(image, QColor(255, 0, 0)) > 150);  // the red line, about 190 px long
  }

  void wheelZoomsAboutTheCursorAndDragPans() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    DrawSamplePlan(host, dialogs);
    Prepare(host);
    DrawingViewWidget* view = host.Window()->View();
    const QPointF at(300, 200);
    const DrawingPoint before = view->ToWorld(at);
    const double scale = view->Viewport().scale;
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY(std::fabs(view->Viewport().scale / scale - 1.2) < 1e-9);
    const DrawingPoint after = view->ToWorld(at);
    QVERIFY(std::fabs(after.x - before.x) < 1e-6);
    QVERIFY(std::fabs(after.y - before.y) < 1e-6);

    // A middle-button drag of 100 pixels right and 50 down moves the drawing
    // with the cursor: the view's centre goes 100 pixels left and 50 up.
    const double s = view->Viewport().scale;
    const double cx = view->Viewport().centreX, cy = view->Viewport().centreY;
    const QPointF from(400, 300), to(500, 350);
    QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &move);
    QApplication::sendEvent(view, &release);
    QVERIFY(std::fabs(view->Viewport().centreX - (cx - 100 / s)) < 1e-9);
    QVERIFY(std::fabs(view->Viewport().centreY - (cy + 50 / s)) < 1e-9);

    // Zoom to extents brings the whole drawing back into the window.
    host.ZoomExtents();
    const DrawingBox box = host.Document().Extents();
    const QRectF shown = QRectF(view->ToDevice({box.minX, box.maxY, 0}),
                                view->ToDevice({box.maxX, box.minY, 0}));
    QVERIFY(QRectF(view->rect()).contains(shown));
  }

  // New, Open, closing the window and quitting the program used to drop a
  // modified drawing unasked. Each row starts from two lines drawn into a
  // drawing without a file and answers the question one way.
  void modifiedDrawingIsAskedAboutBeforeItIsDropped_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("entitiesAfter");  // in the active drawing afterwards
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("saved");  // the two lines were written to a file
    const int save = int(SaveChoice::kSave), discard = int(SaveChoice::kDiscard),
              cancel = int(SaveChoice::kCancel);
    // New: an empty drawing; Open: the circle; close and quit keep a saved
    // drawing and go back to the last saved state (here: nothing) on Discard.
    QTest::newRow("new, save") << "new" << save << 0 << true << true;
    QTest::newRow("new, discard") << "new" << discard << 0 << true << false;
    QTest::newRow("new, cancel") << "new" << cancel << 2 << true << false;
    QTest::newRow("open, save") << "open" << save << 1 << true << true;
    QTest::newRow("open, discard") << "open" << discard << 1 << true << false;
    QTest::newRow("open, cancel") << "open" << cancel << 2 << true << false;
    QTest::newRow("close, save") << "close" << save << 2 << false << true;
    QTest::newRow("close, discard") << "close" << discard << 0 << false << false;
    QTest::newRow("close, cancel") << "close" << cancel << 2 << true << false;
    QTest::newRow("quit, save") << "quit" << save << 2 << true << true;
    QTest::newRow("quit, discard") << "quit" << discard << 0 << true << false;
    QTest::newRow("quit, cancel") << "quit" << cancel << 2 << true << false;
  }
  void modifiedDrawingIsAskedAboutBeforeItIsDropped() {
    QFETCH(QString, action);
    QFETCH(int, choice);
    QFETCH(int, entitiesAfter);
    QFETCH(bool, windowOpen);
    QFETCH(bool, saved);
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    Prepare(host);
    DrawingWindow* w = host.Window();
    host.Document().Add(LineShape{{0, 0, 0}, {100, 0, 0}});
    host.Document().Add(LineShape{{0, 0, 0}, {0, 50, 0}});
    const fs::path target =
        dir_ / (ToUtf8(QString::fromLatin1(QTest::currentDataTag()).replace(", ", "_")) + ".dxf");
    int chooserCalls = 0;
    w->SetSaveFileChooser([&](const QString&, const QString&, const QString&) {
      ++chooserCalls;
      return PathToQString(target);
    });
    dialogs.saveChoices = {SaveChoice(choice)};
    dialogs.openAnswers = {CircleFile().string()};

    const bool goOn = SaveChoice(choice) != SaveChoice::kCancel;
    if (action == "new") Trigger(w, "新建");
    if (action == "open") Trigger(w, "打开");
    if (action == "close") QCOMPARE(w->close(), goOn);
    if (action == "quit") QCOMPARE(host.AskToSaveChanges(), goOn);  // the main window asks on quitting
    QApplication::processEvents();

    QCOMPARE(SaveQuestions(dialogs), 1);
    QCOMPARE(int(host.Document().ModelSpace().size()), entitiesAfter);
    QCOMPARE(w->isVisible(), windowOpen);
    // The file dialog only for Save (the drawing has no file yet), and the
    // open dialog only when the question let the action go on.
    QCOMPARE(chooserCalls, saved ? 1 : 0);
    QCOMPARE(fs::exists(target), saved);
    if (saved) QCOMPARE(ReadDxf(target).document.ModelSpace().size(), size_t(2));
    const bool asked = std::any_of(dialogs.entries.begin(), dialogs.entries.end(),
                                   [](const auto& e) { return e.kind == "open"; });
    QCOMPARE(asked, action == "open" && goOn);
    // Cancel leaves the drawing modified; every other answer leaves nothing to ask.
    QCOMPARE(host.Document().Modified(), SaveChoice(choice) == SaveChoice::kCancel);
  }

  void unmodifiedDrawingIsDroppedWithoutAQuestion() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    Prepare(host);
    DrawingWindow* w = host.Window();
    dialogs.openAnswers = {CircleFile().string()};
    Trigger(w, "新建");  // nothing drawn yet
    Trigger(w, "打开");
    QCOMPARE(host.Document().ModelSpace().size(), size_t(1));
    QVERIFY(!host.Document().Modified());  // as it is on disk
    Trigger(w, "新建");
    QCOMPARE(host.Document().ModelSpace().size(), size_t(0));
    // Drawn, then saved: nothing left to ask.
    CadConnection cad = CadConnect(&host, false, dialogs);
    CadLineXY(cad, 0, 0, 10, 10);
    QVERIFY(host.Document().Modified());
    QVERIFY(host.SaveAs(dir_ / "已保存.dxf").ok);
    QVERIFY(!host.Document().Modified());
    QVERIFY(host.AskToSaveChanges());
    QVERIFY(w->close());
    QCOMPARE(SaveQuestions(dialogs), 0);
    QCOMPARE(host.Document().ModelSpace().size(), size_t(1));  // closing only hid it
  }

  // A file that is no drawing used to open as an empty drawing that took
  // the file's name.
  void openingAFileThatIsNoDrawingKeepsTheDrawing() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    Prepare(host);
    DrawingWindow* w = host.Window();
    QVERIFY(host.Open(CircleFile()).ok);
    const QString title = w->windowTitle();
    const fs::path notADrawing = dir_ / "表格.dxf";
    std::ofstream(notADrawing, std::ios::binary) << "PK\x03\x04\x14\0\0\0 not a drawing";
    dialogs.openAnswers = {notADrawing.string()};
    Trigger(w, "打开");
    QCOMPARE(dialogs.entries.size(), size_t(2));  // the open dialog, then the message
    QCOMPARE(dialogs.entries[1].kind, std::string("message"));
    QCOMPARE(dialogs.entries[1].text, std::string("不是有效的DXF文件"));
    QCOMPARE(dialogs.entries[1].caption, std::string(kCaptionError));
    QCOMPARE(host.Document().path, CircleFile());
    QCOMPARE(host.Document().ModelSpace().size(), size_t(1));
    QCOMPARE(w->windowTitle(), title);
  }

  // The file dialogs used to start in the home folder with no name.
  void fileDialogsStartInTheResultFolderWithAName() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    const fs::path results = dir_ / "项目A" / "计算结果";
    fs::path start = results;
    host.SetStartFolder([&start] { return start; });
    Prepare(host);
    DrawingWindow* w = host.Window();
    QStringList suggested;
    w->SetSaveFileChooser([&](const QString&, const QString& path, const QString&) {
      suggested << path;
      return QString();  // cancelled
    });
    Trigger(w, "另存为");
    Trigger(w, "导出PNG");
    Trigger(w, "打开");
    start = dir_;  // no project selected any more: the workspace
    Trigger(w, "导出PDF");
    QCOMPARE(suggested, QStringList({PathToQString(results / "图形.dxf"),
                                     PathToQString(results / "图形.png"),
                                     PathToQString(dir_ / "图形.pdf")}));
    QCOMPARE(dialogs.entries.size(), size_t(1));
    QCOMPARE(dialogs.entries[0].kind, std::string("open"));
    QVERIFY(QString::fromStdString(dialogs.entries[0].caption)
                .endsWith("|" + PathToQString(results)));
    // A drawing with a file: its own folder and name.
    QVERIFY(host.Open(CircleFile()).ok);
    Trigger(w, "导出PDF");
    QCOMPARE(suggested.last(), PathToQString(dir_ / "圆.pdf"));
  }

  // The readout used to change only when the mouse moved, so after opening a
  // drawing or zooming it showed a point of the old view.
  void coordinateReadoutFollowsLoadAndZoom() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    Prepare(host);
    DrawingWindow* w = host.Window();
    QVERIFY(host.Open(CircleFile()).ok);
    QApplication::processEvents();
    // The cursor is not over the drawing: the view's centre, the circle's
    // centre (30, 40): survey X (north) 40, Y (east) 30.
    QCOMPARE(w->CoordinatesText(), QStringLiteral("X=40.000  Y=30.000"));
    host.ZoomCenter({1000, 2000, 0}, 50);
    QCOMPARE(w->CoordinatesText(), QStringLiteral("X=2000.000  Y=1000.000"));
    // The cursor in the middle of the view: the point under it after the zoom.
    DrawingViewWidget* view = w->View();
    const QPointF middle(view->width() / 2.0, view->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, view->mapToGlobal(middle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    Trigger(w, "缩放全图");
    QCOMPARE(w->CoordinatesText(), QStringLiteral("X=40.000  Y=30.000"));
  }

  // The command field was capped at 220 pixels, so its text and the pick
  // prompts beside it did not fit.
  void commandLineShowsTheWholePrompt() {
    RecordingDialogs dialogs;
    QtDrawingHost host(dialogs);
    Prepare(host);
    DrawingWindow* w = host.Window();
    w->resize(700, 480);
    const QString prompt = QStringLiteral("MJ 选择闭合多段线（Esc 结束）： （未选中对象）");
    host.Prompt(ToUtf8(prompt));
    QApplication::processEvents();
    auto* label = w->findChild<QLabel*>(QStringLiteral("Prompt"));
    auto* field = w->findChild<QLineEdit*>(QStringLiteral("CommandLine"));
    QVERIFY(label && field);
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(prompt));
    QVERIFY(field->width() >= field->fontMetrics().horizontalAdvance(field->placeholderText()));
    QVERIFY(label->geometry().right() < field->geometry().left());  // side by side, not over each other
    w->grab().save(QStringLiteral(QELVIX_BINARY_DIR "/drawing_prompt.png"));
  }
};

}  // namespace qelvix

QTEST_MAIN(qelvix::DrawingWindowTest)
#include "drawing_window_test.moc"
