// What the painter leaves out and what it keeps: entities (and block
// entities inside inserts) that meet the painted area are painted, those
// wholly outside it are not; the drawing view shows appended entities
// without being told and changed ones after Refresh().
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <vector>

#include "cad/drawing_view_widget.h"
#include "cad/qt_drawing_painter.h"

using namespace qelvix;

namespace {

std::uint64_t AddLine(DrawingDocument& doc, double x1, double y1, double x2, double y2) {
  return doc.Add(LineShape{{x1, y1, 0}, {x2, y2, 0}}).id;
}

bool Contains(const std::vector<std::uint64_t>& ids, std::uint64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// True when some pixel within 1 of (x, y) differs from the background.
bool InkNear(const QImage& image, int x, int y) {
  const QRgb background = image.pixel(0, 0);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (image.pixel(x + dx, y + dy) != background) return true;
  return false;
}

}  // namespace

class DrawingPainterTest : public QObject {
  Q_OBJECT

 private slots:
  // 200 × 200 pixels at one pixel per unit around (0, 0): the view reaches
  // ±100, the painted area (with its margin of 50 pixels) ±150.
  void paintsWhatMeetsTheViewAndNothingElse() {
    DrawingDocument doc;
    Block& block = doc.AddBlock("长线", {0, 0, 0});
    doc.AddToBlock(block, LineShape{{0, 0, 0}, {1000, 0, 0}});
    doc.AddToBlock(block, LineShape{{0, 5000, 0}, {10, 5000, 0}});
    struct Case {
      const char* what;
      std::uint64_t id;
      bool painted;
    };
    std::vector<Case> cases;
    cases.push_back({"line from inside to far outside", AddLine(doc, 100, 0, 400, 0), true});
    cases.push_back({"line wholly outside", AddLine(doc, 300, 300, 400, 400), false});
    cases.push_back({"line crossing the view with both ends outside", AddLine(doc, -900, 10, 900, 10), true});
    TextShape text;
    text.text = "K0+100.000";
    text.position = {-200, 0, 0};
    text.height = 10;  // about 80 wide: reaches into the painted area
    cases.push_back({"text starting outside", doc.Add(text).id, true});
    InsertShape in;
    in.block = "长线";
    in.position = {-1100, 50, 0};  // its line runs to x = -100
    cases.push_back({"insert reaching in", doc.Add(in).id, true});
    in.position = {5000, 5000, 0};
    cases.push_back({"insert far away", doc.Add(in).id, false});
    cases.push_back({"circle around the view's edge",
                     doc.Add(CircleShape{{0, 400, 0}, 350}).id, true});
    doc.AddLayer("关").on = false;
    doc.SetActiveLayer("关");
    cases.push_back({"inside, on a layer that is off", AddLine(doc, 0, 0, 10, 10), false});

    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    DrawingViewport viewport;
    viewport.deviceRect = QRectF(0, 0, 200, 200);
    std::vector<std::uint64_t> painted;
    DrawingPaintOptions options;
    options.paintedEntities = &painted;
    DrawingPaintCache cache;
    for (int pass = 0; pass < 2; ++pass) {  // fresh boxes, then cached ones
      painted.clear();
      QPainter painter(&image);
      PaintDrawing(painter, doc, viewport, options, cache);
      for (const Case& c : cases)
        QVERIFY2(Contains(painted, c.id) == c.painted, c.what);
    }
  }

  void viewShowsAppendedAndRefreshedEntities() {
    DrawingDocument doc;
    AddLine(doc, -50, -80, 50, -80);
    DrawingViewWidget view;
    view.resize(200, 200);
    view.SetDocument(&doc);
    DrawingView whole;
    whole.width = 200;
    whole.height = 200;
    view.ShowView(whole);  // 0.95 pixels per unit: y = 100 - 0.95 · Y
    QImage image = view.grab().toImage();
    QVERIFY(InkNear(image, 100, 176));
    QVERIFY(!InkNear(image, 100, 24));

    const std::uint64_t id = AddLine(doc, -50, 80, 50, 80);
    image = view.grab().toImage();
    QVERIFY(InkNear(image, 100, 24));

    // Moved in place: shown where it is now after Refresh().
    LineShape* line = doc.FindEntity(id)->As<LineShape>();
    line->start.y = line->end.y = 40;
    view.Refresh();
    image = view.grab().toImage();
    QVERIFY(InkNear(image, 100, 62));
    QVERIFY(!InkNear(image, 100, 24));
  }
};

QTEST_MAIN(DrawingPainterTest)
#include "qt_drawing_painter_test.moc"
