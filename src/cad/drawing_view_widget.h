// The canvas of the drawing window: paints the active document, zooms with
// the wheel (about the cursor), pans with the middle button or a left drag,
// and turns clicks into picks. It only paints and forwards input: the pick's
// state machine lives in QtDrawingHost.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "cad/drawing_document.h"
#include "cad/qt_drawing_painter.h"

namespace qelvix {

class DrawingViewWidget : public QWidget {
  Q_OBJECT

 public:
  enum class PickMode { kNone, kPoint, kEntity };

  explicit DrawingViewWidget(QWidget* parent = nullptr);

  void SetDocument(DrawingDocument* document);  // not owned
  DrawingDocument* Document() const { return document_; }
  // Repaints after entities of the document were changed in place or blocks
  // redefined (the paint cache forgets what it knew). Appended entities and a
  // changed view are noticed without it.
  void Refresh();

  // Shows the view box whole (the document's view after ZoomExtents or
  // ZoomCenter); applied as soon as the widget has its size.
  void ShowView(const DrawingView& view);
  const DrawingViewport& Viewport() const { return viewport_; }
  // The point the coordinate readout shows: the one under the cursor while
  // the cursor is over the view, else the centre of the view.
  DrawingPoint ReadoutPoint() const;
  // Device position of a drawing point, and the other way round.
  QPointF ToDevice(const DrawingPoint& p) const { return viewport_.ToDevice(p.x, p.y); }
  DrawingPoint ToWorld(const QPointF& device) const { return viewport_.ToWorld(device); }

  void SetPickMode(PickMode mode);
  PickMode Mode() const { return mode_; }
  // Half the size of the pick box, in pixels.
  static constexpr double kPickPixels = 5;

 signals:
  void pointPicked(double x, double y);
  void entityPicked(quint64 entityId, double x, double y);
  void pickMissed(double x, double y);
  void pickCancelled();
  void cursorMoved(double x, double y);
  // The view moved or zoomed (zoom to extents, zoom centre, wheel, pan, resize).
  void viewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ApplyPendingView();
  void Click(const QPointF& at);
  // What the painted picture depends on besides the view: the document's
  // entities, blocks, layers and drawing variables, in a few numbers.
  std::uint64_t ContentSignature() const;

  DrawingDocument* document_ = nullptr;
  DrawingViewport viewport_;
  // The drawing as last painted, shown again while only the cursor or the
  // pick box changed; repainted when the view or the content changed.
  DrawingPaintCache paintCache_;
  QImage picture_;
  DrawingViewport pictureViewport_;
  std::uint64_t pictureSignature_ = 0;
  bool pictureValid_ = false;
  std::optional<DrawingView> pendingView_;
  PickMode mode_ = PickMode::kNone;
  bool dragging_ = false;
  bool dragMoved_ = false;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  QPointF dragStart_;
  QPointF lastDrag_;
  QPointF cursor_;
  bool cursorInside_ = false;
};

}  // namespace qelvix
