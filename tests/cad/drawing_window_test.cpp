// The drawing window, offscreen: a drawing made by the helpers looks the same
// after saving it as DXF and opening it again (screenshots before and after
// are compared and written to the build folder as drawing_before.png and
// drawing_after.png); picks are driven with simulated clicks and Esc.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "drawing/cad_helpers.h"
#include "cad/drawing_view_widget.h"
#include "cad/drawing_window.h"
#include "cad/qt_drawing_host.h"
#include "cad/qt_drawing_painter.h"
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

}  // namespace

class DrawingWindowTest : public QObject {
  Q_OBJECT

 private:
  fs::path dir_;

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
};

}  // namespace qelvix

QTEST_MAIN(qelvix::DrawingWindowTest)
#include "drawing_window_test.moc"
