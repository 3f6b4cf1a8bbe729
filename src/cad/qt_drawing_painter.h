// Paints a drawing document with QPainter: AutoCAD colour indices,
// lineweights, point styles (PDMODE, PDSIZE), texts with their alignment in
// the style's font (CJK through the installed fallback fonts), block inserts
// and solid hatches. Used by the drawing view and by the PNG and PDF export.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>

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
};

// Options for paper: white background, colour 7 drawn black.
DrawingPaintOptions LightPaintOptions();

void PaintDrawing(QPainter& painter, const DrawingDocument& document,
                  const DrawingViewport& viewport, const DrawingPaintOptions& options);

// The font the painter uses for a text style (typeface, then the CJK
// fallbacks), and the width a text has in it, in drawing units.
QFont FontForStyle(const DrawingDocument& document, const std::string& styleName);
double MeasuredTextWidth(const DrawingDocument& document, const TextShape& text);

}  // namespace qelvix
