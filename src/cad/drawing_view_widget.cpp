/*
 * Paints the document into an offscreen image and shows that image again until the viewport, the
 * content signature, the pixel size or a Refresh makes it stale, so cursor moves and the pick box
 * redraw cheaply. A view asked for before the widget has a size waits in pendingView_ and is
 * applied on the next resize or paint. Mouse input pans and zooms about the cursor. Depending on
 * the pick mode, an unmoved left click becomes a point or entity pick signal, and Esc cancels the
 * pick.
 */
#include "cad/drawing_view_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace qelvix {

namespace {
// A press that moves less than this before release counts as a click, not a drag.
constexpr double kDragThresholdPixels = 4;
// Notches multiply, so two notches zoom by 1.2 × 1.2 = 1.44.
constexpr double kWheelStep = 1.2;  // zoom factor per wheel notch
}  // namespace

DrawingViewWidget::DrawingViewWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DrawingView"));
  setAccessibleName(QStringLiteral("图形"));
  setAccessibleDescription(QStringLiteral("DrawingView"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
}

void DrawingViewWidget::SetDocument(DrawingDocument* document) {
  document_ = document;
  Refresh();
}

void DrawingViewWidget::Refresh() {
  paintCache_.Invalidate();
  pictureValid_ = false;
  update();
}

std::uint64_t DrawingViewWidget::ContentSignature() const {
  if (!document_) return 0;
  // FNV-1a over the numbers that change when something is drawn or restyled.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  const DrawingDocument& d = *document_;
  // The document's address makes switching to another document change the signature even when the
  // counts are equal.
  mix(reinterpret_cast<std::uintptr_t>(&d));
  // Appending an entity changes the size and the last id; an edit in place changes neither, which
  // is what Refresh is for.
  mix(d.ModelSpace().size());
  if (!d.ModelSpace().empty()) {
    mix(d.ModelSpace().front().id);
    mix(d.ModelSpace().back().id);
  }
  // Each block counts only by its entity count and last id.
  for (const Block& b : d.Blocks()) {
    mix(b.entities.size());
    if (!b.entities.empty()) mix(b.entities.back().id);
  }
  for (const Layer& l : d.Layers()) {
    mix(static_cast<std::uint64_t>(l.color));
    mix(static_cast<std::uint64_t>(l.lineweight));
    mix(l.on ? 1 : 2);
  }
  mix(static_cast<std::uint64_t>(d.variables.pdmode));
  mix(std::hash<double>{}(d.variables.pdsize));
  mix(d.variables.lineweightDisplay ? 3 : 4);
  return h;
}

void DrawingViewWidget::ShowView(const DrawingView& view) {
  pendingView_ = view;
  ApplyPendingView();
  update();
}

void DrawingViewWidget::ApplyPendingView() {
  // Without a size nothing is applied; the view stays pending for paintEvent or resizeEvent.
  if (!pendingView_ || width() <= 0 || height() <= 0) return;
  // With neither width nor height chosen, only the centre moves and the current scale is kept.
  if (pendingView_->height <= 0 && pendingView_->width <= 0) {
    viewport_.deviceRect = rect();
    viewport_.centreX = pendingView_->centre.x;
    viewport_.centreY = pendingView_->centre.y;
  } else {
    viewport_ = DrawingViewport::Fit(*pendingView_, QRectF(rect()));
  }
  // Cleared so later resizes keep the user's pan and zoom instead of fitting the box again.
  pendingView_.reset();
  emit viewChanged();
}

DrawingPoint DrawingViewWidget::ReadoutPoint() const {
  if (cursorInside_) return viewport_.ToWorld(cursor_);
  return {viewport_.centreX, viewport_.centreY, 0};
}

void DrawingViewWidget::SetPickMode(PickMode mode) {
  mode_ = mode;
  setCursor(mode == PickMode::kNone ? Qt::ArrowCursor : Qt::CrossCursor);
  // Focus lets the widget receive Esc to cancel the pick.
  if (mode != PickMode::kNone) setFocus(Qt::OtherFocusReason);
  update();
}

void DrawingViewWidget::paintEvent(QPaintEvent*) {
  ApplyPendingView();
  viewport_.deviceRect = rect();
  QPainter painter(this);
  if (!document_) {
    painter.fillRect(rect(), DrawingPaintOptions().background);
    return;
  }
  // The image has device pixels for high-DPI screens; setting its ratio keeps painting in logical
  // coordinates.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const std::uint64_t signature = ContentSignature();
  // Exact comparison: any pan, zoom or resize repaints the drawing.
  const bool sameView = pictureViewport_.centreX == viewport_.centreX &&
                        pictureViewport_.centreY == viewport_.centreY &&
                        pictureViewport_.scale == viewport_.scale &&
                        pictureViewport_.deviceRect == viewport_.deviceRect;
  if (!pictureValid_ || !sameView || signature != pictureSignature_ || picture_.size() != pixels) {
    if (picture_.size() != pixels) picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    QPainter picturePainter(&picture_);
    PaintDrawing(picturePainter, *document_, viewport_, DrawingPaintOptions(), paintCache_);
    pictureViewport_ = viewport_;
    pictureSignature_ = signature;
    pictureValid_ = true;
  }
  painter.drawImage(QPointF(0, 0), picture_);
  // The pick box is drawn over the cached image, never into it, so moving it needs no repaint of
  // the drawing.
  if (mode_ == PickMode::kEntity && cursorInside_) {
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cursor_.x() - kPickPixels, cursor_.y() - kPickPixels,
                            2 * kPickPixels, 2 * kPickPixels));
  }
}

void DrawingViewWidget::resizeEvent(QResizeEvent*) {
  viewport_.deviceRect = rect();
  if (pendingView_)
    ApplyPendingView();
  else
    emit viewChanged();  // the same centre, but another point under the cursor
}

void DrawingViewWidget::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 units per standard notch; a delta of 240 gives 2 notches.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  cursor_ = at;
  cursorInside_ = true;
  const DrawingPoint before = viewport_.ToWorld(at);
  viewport_.scale *= std::pow(kWheelStep, notches);
  viewport_.scale = std::clamp(viewport_.scale, 1e-9, 1e9);
  // Keep the point under the cursor where it is.
  const DrawingPoint after = viewport_.ToWorld(at);
  // Shifting the centre by the difference puts the world point that was under the cursor back
  // under it.
  viewport_.centreX += before.x - after.x;
  viewport_.centreY += before.y - after.y;
  update();
  emit viewChanged();
  event->accept();
}

void DrawingViewWidget::mousePressEvent(QMouseEvent* event) {
  // Only the left and middle buttons start a drag; other buttons are ignored.
  if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    dragging_ = true;
    dragMoved_ = false;
    dragButton_ = event->button();
    dragStart_ = lastDrag_ = event->position();
  }
  event->accept();
}

void DrawingViewWidget::mouseMoveEvent(QMouseEvent* event) {
  cursor_ = event->position();
  cursorInside_ = true;
  if (dragging_) {
    // lastDrag_ advances only while panning, so the first pan step also covers the few pixels
    // moved before the threshold.
    const QPointF delta = event->position() - lastDrag_;
    if (!dragMoved_ && QLineF(dragStart_, event->position()).length() >= kDragThresholdPixels)
      dragMoved_ = true;
    // A left drag pans only when no pick is waiting for the click.
    if (dragMoved_ && (dragButton_ == Qt::MiddleButton || mode_ == PickMode::kNone)) {
      viewport_.centreX -= delta.x() / viewport_.scale;
      // Device y grows downward while drawing y grows north, hence the opposite sign.
      viewport_.centreY += delta.y() / viewport_.scale;
      lastDrag_ = event->position();
      emit viewChanged();
    }
  }
  const DrawingPoint w = viewport_.ToWorld(event->position());
  emit cursorMoved(w.x, w.y);
  // The drawing itself stays as painted; only a pan or the pick box moves.
  if (dragging_ || mode_ == PickMode::kEntity) update();
}

void DrawingViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  // It is a click only when the released button started the drag and the cursor stayed under the
  // threshold.
  const bool wasClick = dragging_ && !dragMoved_ && event->button() == dragButton_;
  dragging_ = false;
  if (wasClick && event->button() == Qt::LeftButton) Click(event->position());
  event->accept();
}

void DrawingViewWidget::Click(const QPointF& at) {
  const DrawingPoint w = viewport_.ToWorld(at);
  switch (mode_) {
    case PickMode::kPoint:
      emit pointPicked(w.x, w.y);
      break;
    case PickMode::kEntity: {
      Entity* hit =
          document_ ? HitTest(*document_, w.x, w.y, kPickPixels / viewport_.scale) : nullptr;
      if (hit)
        emit entityPicked(hit->id, w.x, w.y);
      else
        emit pickMissed(w.x, w.y);
      break;
    }
    case PickMode::kNone:
      break;
  }
}

void DrawingViewWidget::leaveEvent(QEvent*) {
  // Hides the pick box, and ReadoutPoint falls back to the view centre.
  cursorInside_ = false;
  update();
}

void DrawingViewWidget::keyPressEvent(QKeyEvent* event) {
  // Esc is consumed only while a pick waits; otherwise it goes on to QWidget.
  if (event->key() == Qt::Key_Escape && mode_ != PickMode::kNone) {
    emit pickCancelled();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qelvix
