// Paints a drawing document with QPainter: AutoCAD colour indices,
// lineweights, point styles (PDMODE, PDSIZE), texts with their alignment in
// the style's font (CJK through the installed fallback fonts), block inserts
// and solid hatches. Used by the drawing view and by the PNG and PDF export.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cad/drawing_document.h"

namespace qelvix {

// The RGB colour of an AutoCAD colour index 0..255 (7 is white; the painter
// shows it black on a light background).
QColor AciColor(int index);

// Where the drawing sits on the device: device = origin + scale · (world − centre),
// with the y axis turned upwards.
struct DrawingViewport {
  double centreX = 0;
  double centreY = 0;
  double scale = 1;       // device pixels per drawing unit
  QRectF deviceRect;      // the area painted on

  QPointF ToDevice(double x, double y) const;
  DrawingPoint ToWorld(const QPointF& device) const;
  // A viewport that shows `view` (or the extents box) whole inside rect.
  static DrawingViewport Fit(const DrawingView& view, const QRectF& rect);
};

struct DrawingPaintOptions {
  QColor background = QColor(33, 40, 48);  // the CAD program's dark model space
  double pixelsPerMillimetre = 96.0 / 25.4;  // for lineweights
  bool fillBackground = true;
  // When set, receives the ids of the model-space entities that were painted
  // (those whose box meets the painted area, on layers that are on).
  std::vector<std::uint64_t>* paintedEntities = nullptr;
};

// Texts whose capital height is below this many pixels are drawn as a line
// along their middle (they could not be read anyway); below one pixel not at all.
inline constexpr double kLegibleTextPixels = 4;

// What the painter keeps between paints of one document, so that a repaint
// after a zoom or a pan only touches what is in view: the box of every
// model-space entity, the boxes of the entities of every block in block
// coordinates, and the width and glyph outline of every text. Entities
// appended to model space are picked up by the next paint; after entities
// were changed in place (or blocks redefined) call Invalidate().
class DrawingPaintCache {
 public:
  void Invalidate();

  struct BlockBoxes {
    std::size_t count = 0;
    std::uint64_t lastId = 0;
    std::vector<DrawingBox> entityBoxes;  // block coordinates, by entity index
    DrawingBox box;                       // all of them
  };
  struct TextGlyphs {
    bool measured = false;
    double advance = 0;  // at the painter's reference size
    bool outlined = false;
    QPainterPath outline;  // at the reference size, base line at y = 0
  };

  // Boxes of the model-space entities, brought up to date with the document.
  const std::vector<DrawingBox>& ModelBoxes(const DrawingDocument& document);
  const BlockBoxes& BoxesOf(const DrawingDocument& document, const Block& block);
  TextGlyphs& GlyphsOf(const Entity& text) { return texts_[&text]; }

 private:
  const DrawingDocument* document_ = nullptr;
  std::uint64_t firstId_ = 0;
  std::uint64_t lastId_ = 0;
  std::vector<DrawingBox> modelBoxes_;
  std::unordered_map<const Block*, BlockBoxes> blocks_;
  std::unordered_map<const Entity*, TextGlyphs> texts_;
};

// Options for paper: white background, colour 7 drawn black.
DrawingPaintOptions LightPaintOptions();

// Paints with a cache that lives only for this paint (exports, tests).
void PaintDrawing(QPainter& painter, const DrawingDocument& document,
                  const DrawingViewport& viewport, const DrawingPaintOptions& options);
// Paints with the view's cache.
void PaintDrawing(QPainter& painter, const DrawingDocument& document,
                  const DrawingViewport& viewport, const DrawingPaintOptions& options,
                  DrawingPaintCache& cache);

// The font the painter uses for a text style (typeface, then the CJK
// fallbacks), and the width a text has in it, in drawing units.
QFont FontForStyle(const DrawingDocument& document, const std::string& styleName);
double MeasuredTextWidth(const DrawingDocument& document, const TextShape& text);

}  // namespace qelvix
