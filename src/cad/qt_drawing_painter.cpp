/*
 * Draws a drawing document's model space onto a QPainter and converts between drawing and device
 * coordinates. PaintDrawing saves the painter state, builds a one-use Painter and calls Run. Run
 * culls each model-space entity against the view using boxes from DrawingPaintCache, then
 * PaintEntity resolves its colour and lineweight and draws it by shape kind. Block inserts recurse
 * into their block's entities with composed Affine transforms. The cache keeps boxes and text
 * glyphs between paints, keyed by document, block and entity addresses, while each Painter keeps
 * its own per-style font table.
 */
#include "cad/qt_drawing_painter.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/qt_strings.h"

namespace qelvix {

namespace {

constexpr double kTurn = 2 * 3.14159265358979323846;
constexpr double kRadToDeg = 360.0 / kTurn;
// How deep inserts may nest inside inserts; deeper ones are skipped.
constexpr int kMaxBlockDepth = 8;
constexpr double kReferencePixels = 100;  // texts are laid out at this font size, then scaled

// The AutoCAD colour index palette (index 0 unused).
constexpr unsigned kAciPalette[256] = {
    0x000000, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0xffffff,
    0x808080, 0xc0c0c0, 0xff0000, 0xff7f7f, 0xa50000, 0xa55252, 0x7f0000, 0x7f3f3f,
    0x4c0000, 0x4c2626, 0x260000, 0x261313, 0xff3f00, 0xff9f7f, 0xa52900, 0xa56752,
    0x7f1f00, 0x7f4f3f, 0x4c1300, 0x4c2f26, 0x260900, 0x261713, 0xff7f00, 0xffbf7f,
    0xa55200, 0xa57c52, 0x7f3f00, 0x7f5f3f, 0x4c2600, 0x4c3926, 0x261300, 0x261c13,
    0xffbf00, 0xffdf7f, 0xa57c00, 0xa59152, 0x7f5f00, 0x7f6f3f, 0x4c3900, 0x4c4226,
    0x261c00, 0x262113, 0xffff00, 0xffff7f, 0xa5a500, 0xa5a552, 0x7f7f00, 0x7f7f3f,
    0x4c4c00, 0x4c4c26, 0x262600, 0x262613, 0xbfff00, 0xdfff7f, 0x7ca500, 0x91a552,
    0x5f7f00, 0x6f7f3f, 0x394c00, 0x424c26, 0x1c2600, 0x212613, 0x7fff00, 0xbfff7f,
    0x52a500, 0x7ca552, 0x3f7f00, 0x5f7f3f, 0x264c00, 0x394c26, 0x132600, 0x1c2613,
    0x3fff00, 0x9fff7f, 0x29a500, 0x67a552, 0x1f7f00, 0x4f7f3f, 0x134c00, 0x2f4c26,
    0x092600, 0x172613, 0x00ff00, 0x7fff7f, 0x00a500, 0x52a552, 0x007f00, 0x3f7f3f,
    0x004c00, 0x264c26, 0x002600, 0x132613, 0x00ff3f, 0x7fff9f, 0x00a529, 0x52a567,
    0x007f1f, 0x3f7f4f, 0x004c13, 0x264c2f, 0x002609, 0x135817, 0x00ff7f, 0x7fffbf,
    0x00a552, 0x52a57c, 0x007f3f, 0x3f7f5f, 0x004c26, 0x264c39, 0x002613, 0x13581c,
    0x00ffbf, 0x7fffdf, 0x00a57c, 0x52a591, 0x007f5f, 0x3f7f6f, 0x004c39, 0x264c42,
    0x00261c, 0x135858, 0x00ffff, 0x7fffff, 0x00a5a5, 0x52a5a5, 0x007f7f, 0x3f7f7f,
    0x004c4c, 0x264c4c, 0x002626, 0x135858, 0x00bfff, 0x7fdfff, 0x007ca5, 0x5291a5,
    0x005f7f, 0x3f6f7f, 0x00394c, 0x26427e, 0x001c26, 0x135858, 0x007fff, 0x7fbfff,
    0x0052a5, 0x527ca5, 0x003f7f, 0x3f5f7f, 0x00264c, 0x26397e, 0x001326, 0x131c58,
    0x003fff, 0x7f9fff, 0x0029a5, 0x5267a5, 0x001f7f, 0x3f4f7f, 0x00134c, 0x262f7e,
    0x000926, 0x131758, 0x0000ff, 0x7f7fff, 0x0000a5, 0x5252a5, 0x00007f, 0x3f3f7f,
    0x00004c, 0x26267e, 0x000026, 0x131358, 0x3f00ff, 0x9f7fff, 0x2900a5, 0x6752a5,
    0x1f007f, 0x4f3f7f, 0x13004c, 0x2f267e, 0x090026, 0x171358, 0x7f00ff, 0xbf7fff,
    0x5200a5, 0x7c52a5, 0x3f007f, 0x5f3f7f, 0x26004c, 0x39267e, 0x130026, 0x1c1358,
    0xbf00ff, 0xdf7fff, 0x7c00a5, 0x9152a5, 0x5f007f, 0x6f3f7f, 0x39004c, 0x42264c,
    0x1c0026, 0x581358, 0xff00ff, 0xff7fff, 0xa500a5, 0xa552a5, 0x7f007f, 0x7f3f7f,
    0x4c004c, 0x4c264c, 0x260026, 0x581358, 0xff00bf, 0xff7fdf, 0xa5007c, 0xa55291,
    0x7f005f, 0x7f3f6f, 0x4c0039, 0x4c2642, 0x26001c, 0x581358, 0xff007f, 0xff7fbf,
    0xa50052, 0xa5527c, 0x7f003f, 0x7f3f5f, 0x4c0026, 0x4c2639, 0x260013, 0x58131c,
    0xff003f, 0xff7f9f, 0xa50029, 0xa55267, 0x7f001f, 0x7f3f4f, 0x4c0013, 0x4c262f,
    0x260009, 0x581317, 0x000000, 0x656565, 0x666666, 0x999999, 0xcccccc, 0xffffff,
};

// x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // Block coordinates go to world coordinates; z is always 0.
  DrawingPoint Apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f, 0}; }
  double RotationRad() const { return std::atan2(b, a); }
  // The length of the transformed y axis: the factor that turns text heights and arc lengths into
  // world lengths.
  double ScaleY() const { return std::hypot(c, d); }
  // this ∘ inner
  Affine Then(const Affine& inner) const {
    Affine r;
    r.a = a * inner.a + c * inner.b;
    r.b = b * inner.a + d * inner.b;
    r.c = a * inner.c + c * inner.d;
    r.d = b * inner.c + d * inner.d;
    r.e = a * inner.e + c * inner.f + e;
    r.f = b * inner.e + d * inner.f + f;
    return r;
  }
};

// Scales by scaleX and scaleY, then rotates, then moves so that the block's base point lands on
// the insert position: Apply(base) gives position exactly.
Affine InsertTransform(const InsertShape& ins, const DrawingPoint& base) {
  const double cs = std::cos(ins.rotationRad), sn = std::sin(ins.rotationRad);
  Affine t;
  t.a = cs * ins.scaleX;
  t.b = sn * ins.scaleX;
  t.c = -sn * ins.scaleY;
  t.d = cs * ins.scaleY;
  t.e = ins.position.x - (t.a * base.x + t.c * base.y);
  t.f = ins.position.y - (t.b * base.x + t.d * base.y);
  return t;
}

struct FontInfo {
  QFont font;
  double capRatio = 0.7;  // cap height / pixel size
};

// Fallback families always come last and duplicates or empty names are skipped. A style whose face
// is empty, "txt" or ends in ".shx" adds no face of its own, so only the fallbacks remain. A
// missing style (null) also gets only the fallbacks.
QStringList FamiliesFor(const TextStyle* style) {
  QStringList families;
  auto add = [&](const QString& f) {
    if (!f.isEmpty() && !families.contains(f)) families << f;
  };
  if (style) {
    // The typeface wins; the font file name is used only when the typeface is empty.
    const std::string face = style->typeface.empty() ? style->fontFile : style->typeface;
    const bool shape = face.empty() || SameName(face, "txt") ||
                       (face.size() > 4 && SameName(face.substr(face.size() - 4), ".shx"));
    // Any of these three spellings adds a fixed list of serif families instead of the face itself.
    if (face == "宋体" || SameName(face, "SimSun") || SameName(face, "simsun.ttc")) {
      add(QStringLiteral("SimSun"));
      add(QStringLiteral("Noto Serif CJK SC"));
      add(QStringLiteral("AR PL UMing CN"));
    } else if (!shape) {
      add(ToQString(face));
    }
  }
  add(QStringLiteral("WenQuanYi Micro Hei"));
  add(QStringLiteral("Noto Sans CJK SC"));
  add(QStringLiteral("Droid Sans Fallback"));
  return families;
}

class Painter {
 public:
  // The cull rectangle is computed once here, so a Painter only serves one viewport.
  Painter(QPainter& p, const DrawingDocument& doc, const DrawingViewport& vp,
          const DrawingPaintOptions& options, DrawingPaintCache& cache)
      : p_(p), doc_(doc), vp_(vp), options_(options), cache_(cache) {
    lightBackground_ = options.background.lightness() > 128;
    // The painted area with a margin for line widths and point marks, in
    // drawing units: what meets it is painted, the rest is left out.
    const QRectF device = vp.deviceRect.adjusted(-50, -50, 50, 50);
    // The y axis flips between device and world, so the corners are sorted into min and max rather
    // than taken as they are.
    const DrawingPoint a = vp.ToWorld(device.topLeft()), b = vp.ToWorld(device.bottomRight());
    cullMinX_ = std::min(a.x, b.x);
    cullMaxX_ = std::max(a.x, b.x);
    cullMinY_ = std::min(a.y, b.y);
    cullMaxY_ = std::max(a.y, b.y);
  }

  // The boxes vector is read in step with ModelSpace; ModelBoxes guarantees it has one box per
  // model-space entity.
  void Run() {
    if (options_.fillBackground) p_.fillRect(vp_.deviceRect, options_.background);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    const std::vector<DrawingBox>& boxes = cache_.ModelBoxes(doc_);
    std::size_t index = 0;
    for (const auto& e : doc_.ModelSpace()) {
      DrawingBox box = boxes[index++];
      // An insert's box follows its block, which may have changed since.
      if (const auto* insert = e.As<InsertShape>()) box = InsertBox(*insert, Affine{});
      // An empty box is never culled, so entities without extents and inserts of missing blocks
      // still go to PaintEntity.
      if (!box.empty && !Meets(box)) continue;
      // Top-level entities use colour 7 and weight 25 when they say by-block.
      if (PaintEntity(e, Affine{}, 7, 25, 0) && options_.paintedEntities)
        options_.paintedEntities->push_back(e.id);
    }
  }

 private:
  // Boxes that only touch the cull rectangle count as meeting it.
  bool Meets(const DrawingBox& box) const {
    return box.maxX >= cullMinX_ && box.minX <= cullMaxX_ && box.maxY >= cullMinY_ &&
           box.minY <= cullMaxY_;
  }

  // The box of a box of block coordinates under the transform t.
  static DrawingBox Transformed(const DrawingBox& box, const Affine& t) {
    // Maps the four corners and boxes them; under rotation this is larger than the true extents,
    // which only makes culling keep more.
    DrawingBox out;
    if (box.empty) return out;
    for (double x : {box.minX, box.maxX})
      for (double y : {box.minY, box.maxY}) {
        const DrawingPoint w = t.Apply(x, y);
        out.Add(w.x, w.y);
      }
    return out;
  }

  DrawingBox InsertBox(const InsertShape& insert, const Affine& t) {
    const Block* block = doc_.FindBlock(insert.block);
    if (!block) return {};
    return Transformed(cache_.BoxesOf(doc_, *block).box,
                       t.Then(InsertTransform(insert, block->base)));
  }

  QColor ColorOf(int index) const {
    // Colour 7 turns black on backgrounds whose lightness exceeds 128, as with LightPaintOptions.
    if (index == 7 && lightBackground_) return Qt::black;
    return AciColor(index);
  }

  // Resolves colour and lineweight (by layer / by block) of an entity.
  void Resolve(const Entity& e, int blockColor, int blockWeight, int& color, int& weight,
               bool& visible) const {
    const Layer* layer = doc_.FindLayer(e.layer);
    // An entity on a layer the document lacks is visible and takes colour 7 and the default
    // lineweight.
    visible = !layer || layer->on;
    color = e.color;
    if (color == kColorByLayer) color = layer ? layer->color : 7;
    if (color == kColorByBlock) color = blockColor;
    // Any index still outside 1..255 after the substitutions becomes 7.
    if (color < 1 || color > 255) color = 7;
    weight = e.lineweight;
    if (weight == kLineweightByLayer) weight = layer ? layer->lineweight : kLineweightDefault;
    if (weight == kLineweightByBlock) weight = blockWeight;
    // Any weight still negative after the substitutions becomes 25.
    if (weight < 0) weight = 25;
  }

  QPen PenFor(int color, int weight) const {
    // Without lineweight display every line is one pixel wide.
    double width = 1;
    if (doc_.variables.lineweightDisplay)
      width = std::max(1.0, weight / 100.0 * options_.pixelsPerMillimetre);
    QPen pen(ColorOf(color), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }

  QPointF Dev(const Affine& t, double x, double y) const {
    const DrawingPoint w = t.Apply(x, y);
    return vp_.ToDevice(w.x, w.y);
  }

  // False when the entity's layer is off.
  bool PaintEntity(const Entity& e, const Affine& t, int blockColor, int blockWeight, int depth) {
    int color = 7, weight = 25;
    bool visible = true;
    Resolve(e, blockColor, blockWeight, color, weight, visible);
    if (!visible) return false;
    const QPen pen = PenFor(color, weight);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    std::visit(
        [&](const auto& s) {
          using T = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<T, PointShape>) {
            PaintPoint(Dev(t, s.position.x, s.position.y), pen);
          } else if constexpr (std::is_same_v<T, LineShape>) {
            p_.drawLine(Dev(t, s.start.x, s.start.y), Dev(t, s.end.x, s.end.y));
          } else if constexpr (std::is_same_v<T, CircleShape>) {
            PaintArc(t, s.centre, s.radius, 0, kTurn);
          } else if constexpr (std::is_same_v<T, ArcShape>) {
            // A sweep of zero or less gets a full turn added, so equal start and end angles draw a
            // whole circle. Example: start 3π/2, end π/2 gives fmod(−π, 2π) = −π, so the sweep is
            // π.
            double sweep = std::fmod(s.endAngleRad - s.startAngleRad, kTurn);
            if (sweep <= 0) sweep += kTurn;
            PaintArc(t, s.centre, s.radius, s.startAngleRad, sweep);
          } else if constexpr (std::is_same_v<T, PolylineShape>) {
            QPolygonF poly;
            for (const auto& q : PolylinePath(s)) poly << Dev(t, q.x, q.y);
            p_.drawPolyline(poly);
          } else if constexpr (std::is_same_v<T, TextShape>) {
            PaintText(e, s, t, ColorOf(color));
          } else if constexpr (std::is_same_v<T, InsertShape>) {
            const Block* block = doc_.FindBlock(s.block);
            // Inserts of unknown blocks and those deeper than kMaxBlockDepth draw nothing, though
            // the insert still counts as painted.
            if (!block || depth >= kMaxBlockDepth) return;
            // A block that inserts itself is not drawn again inside itself.
            if (std::find(open_.begin(), open_.end(), block) != open_.end()) return;
            const Affine inner = t.Then(InsertTransform(s, block->base));
            // Entity boxes are in block coordinates, so each is transformed by inner before the
            // cull test.
            const auto& boxes = cache_.BoxesOf(doc_, *block).entityBoxes;
            open_.push_back(block);
            std::size_t k = 0;
            for (const auto& be : block->entities) {
              const DrawingBox& box = boxes[k++];
              if (!box.empty && !Meets(Transformed(box, inner))) continue;
              // The insert's own resolved colour and weight become the by-block values of its
              // entities.
              PaintEntity(be, inner, color, weight, depth + 1);
            }
            // open_ must be popped on the way out, so that a block inserted twice side by side is
            // not mistaken for a self-insert.
            open_.pop_back();
          } else if constexpr (std::is_same_v<T, HatchShape>) {
            QPolygonF poly;
            for (const auto& q : s.outerLoop) poly << Dev(t, q.x, q.y);
            // Only the outer loop is filled, with no outline. Any pattern other than SOLID fills
            // with alpha 90 of 255.
            QColor fill = ColorOf(color);
            if (!SameName(s.pattern, "SOLID")) fill.setAlpha(90);
            p_.setPen(Qt::NoPen);
            p_.setBrush(fill);
            p_.drawPolygon(poly);
          }
        },
        e.shape);
    return true;
  }

  void PaintPoint(const QPointF& at, const QPen& pen) {
    const int mode = doc_.variables.pdmode;
    // A positive size is in drawing units, zero means 5 % of the device height, and a negative
    // size is a percentage of the height. At height 600 px, pdsize 0 and pdsize −5 both give 30
    // px, so h = 15.
    double size = doc_.variables.pdsize;
    if (size > 0)
      size *= vp_.scale;
    else if (size == 0)
      size = 0.05 * vp_.deviceRect.height();
    else
      size = -size / 100 * vp_.deviceRect.height();
    const double h = size / 2;
    // The low five bits pick the figure: 0 is a dot at least 2 px wide, 2 a plus, 3 a cross, 4 a
    // tick upward; 1 and other values draw no figure. Bits 32 and 64 add a circle and a square
    // around it.
    switch (mode % 32) {
      case 0: {
        QPen dot = pen;
        dot.setWidthF(std::max(2.0, pen.widthF()));
        p_.setPen(dot);
        p_.drawPoint(at);
        // The caller's pen goes back on, so the added circle and square keep the entity's width.
        p_.setPen(pen);
        break;
      }
      case 2:
        p_.drawLine(at + QPointF(-h, 0), at + QPointF(h, 0));
        p_.drawLine(at + QPointF(0, -h), at + QPointF(0, h));
        break;
      case 3:
        p_.drawLine(at + QPointF(-h, -h), at + QPointF(h, h));
        p_.drawLine(at + QPointF(-h, h), at + QPointF(h, -h));
        break;
      case 4:
        p_.drawLine(at, at + QPointF(0, -h));
        break;
      default:
        break;
    }
    if (mode & 32) p_.drawEllipse(at, h, h);
    if (mode & 64) p_.drawRect(QRectF(at.x() - h, at.y() - h, size, size));
  }

  void PaintArc(const Affine& t, const DrawingPoint& c, double r, double start, double sweep) {
    // This also rejects NaN radii.
    if (!(r > 0)) return;
    const double pixels = sweep * r * vp_.scale * t.ScaleY();
    // About one segment per 3 px of arc, from 12 to 4096 segments. Example: radius 10 units, scale
    // 5 px/unit, full turn gives 2π × 50 ≈ 314 px, so 104 steps.
    const int steps = std::clamp(static_cast<int>(pixels / 3), 12, 4096);
    QPolygonF poly;
    for (int k = 0; k <= steps; ++k) {
      const double a = start + sweep * k / steps;
      poly << Dev(t, c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    p_.drawPolyline(poly);
  }

  // Fonts are laid out once per style name at the reference pixel size. When the metrics report no
  // cap height, the cap ratio stays 0.7.
  const FontInfo& Font(const std::string& styleName) {
    auto it = fonts_.find(styleName);
    if (it != fonts_.end()) return it->second;
    FontInfo info;
    info.font = FontForStyle(doc_, styleName);
    info.font.setPixelSize(static_cast<int>(kReferencePixels));
    const QFontMetricsF m(info.font);
    if (m.capHeight() > 0) info.capRatio = m.capHeight() / kReferencePixels;
    return fonts_.emplace(styleName, info).first->second;
  }

  void PaintText(const Entity& entity, const TextShape& text, const Affine& t,
                 const QColor& color) {
    // capPixels is the on-screen cap height. Example: height 2.5 units at 4 px/unit gives 10 px.
    const double unitsToPixels = vp_.scale * t.ScaleY();
    const double capPixels = text.height * unitsToPixels;
    // Texts under one pixel and empty texts are not drawn; the negated test also rejects NaN.
    if (!(capPixels >= 1) || text.text.empty()) return;
    if (capPixels < kLegibleTextPixels) {
      // Too small to read: a line through the middle of its box.
      const TextFrame f =
          TextFrameFor(text, EstimatedTextWidth(text.text, text.height, text.widthFactor));
      auto mid = [&](const DrawingPoint& a, const DrawingPoint& b) {
        return Dev(t, (a.x + b.x) / 2, (a.y + b.y) / 2);
      };
      p_.setPen(QPen(color, std::max(1.0, capPixels / 2), Qt::SolidLine, Qt::FlatCap));
      // The line joins the midpoints of two pairs of corners of the text's estimated frame, and is
      // half the cap height thick.
      p_.drawLine(mid(f.corners[0], f.corners[3]), mid(f.corners[1], f.corners[2]));
      return;
    }
    const FontInfo& fi = Font(text.style);
    // Advance and outline are cached per entity address and survive between paints until the cache
    // is invalidated.
    DrawingPaintCache::TextGlyphs& glyphs = cache_.GlyphsOf(entity);
    if (!glyphs.measured) {
      glyphs.advance = QFontMetricsF(fi.font).horizontalAdvance(ToQString(text.text));
      glyphs.measured = true;
    }
    const double advance = glyphs.advance;  // at the reference size
    // Scales reference-size glyphs so that their cap height matches capPixels. Example: 10 px with
    // cap ratio 0.7 gives 10 / 70 ≈ 0.143.
    const double fontScale = capPixels / (fi.capRatio * kReferencePixels);
    double widthFactor = text.widthFactor > 0 ? text.widthFactor : 1;
    double rotation = text.rotationRad;
    // Aligned and fit texts take their angle from the two points and stretch horizontally to span
    // them. Example: distance 20 units at 4 px/unit is 80 px, and an advance of 350 × 0.143 = 50
    // px gives a width factor of 1.6.
    if (text.alignment == TextAlignment::kAligned || text.alignment == TextAlignment::kFit) {
      const double dx = text.secondPoint.x - text.position.x;
      const double dy = text.secondPoint.y - text.position.y;
      if ((dx != 0 || dy != 0) && advance > 0) {
        rotation = std::atan2(dy, dx);
        widthFactor = std::hypot(dx, dy) * unitsToPixels / (advance * fontScale);
      }
    }
    // The painted width converted back to drawing units, which is what the anchor needs.
    const double widthUnits = advance * fontScale * widthFactor / unitsToPixels;
    const TextOffset anchor = TextAnchorInFrame(text.alignment, widthUnits, text.height);
    if (!glyphs.outlined) {
      glyphs.outline = QPainterPath();
      glyphs.outline.addText(QPointF(0, 0), fi.font, ToQString(text.text));
      glyphs.outlined = true;
    }
    const QPointF at = Dev(t, text.position.x, text.position.y);
    p_.save();
    p_.translate(at);
    // Device y points down, so the angle is negated. The insert's rotation is added to the text's
    // own rotation.
    p_.rotate(-(rotation + t.RotationRad()) * kRadToDeg);
    // Moves the anchor point onto the insertion point. The y sign flips because device y points
    // down.
    p_.translate(-anchor.x * unitsToPixels, anchor.y * unitsToPixels);
    // Scaling is applied last, so only the outline, laid out at the reference size with its base
    // line at y = 0, is scaled.
    p_.scale(fontScale * widthFactor, fontScale);
    p_.setPen(Qt::NoPen);
    p_.setBrush(color);
    p_.drawPath(glyphs.outline);
    p_.restore();
  }

  QPainter& p_;
  const DrawingDocument& doc_;
  const DrawingViewport& vp_;
  const DrawingPaintOptions& options_;
  DrawingPaintCache& cache_;
  bool lightBackground_ = false;
  double cullMinX_ = 0, cullMaxX_ = 0, cullMinY_ = 0, cullMaxY_ = 0;
  std::map<std::string, FontInfo> fonts_;
  std::vector<const Block*> open_;  // the blocks being drawn, outermost first
};

}  // namespace

QColor AciColor(int index) {
  // Out-of-range indices fall back to 7.
  if (index < 1 || index > 255) index = 7;
  return QColor::fromRgb(kAciPalette[index]);
}

QPointF DrawingViewport::ToDevice(double x, double y) const {
  const QPointF c = deviceRect.center();
  // World y grows upward and device y downward, hence the minus sign.
  return {c.x() + (x - centreX) * scale, c.y() - (y - centreY) * scale};
}

DrawingPoint DrawingViewport::ToWorld(const QPointF& device) const {
  const QPointF c = deviceRect.center();
  return {centreX + (device.x() - c.x()) / scale, centreY - (device.y() - c.y()) / scale, 0};
}

// Takes the smaller of the width and height fits; a zero or negative width or height leaves that
// side out. Example: rect 1000×500 and view 200×50 give 950/200 = 4.75 and 475/50 = 9.5, so the
// scale is 4.75. With no usable side or a non-finite result the scale is 1.
DrawingViewport DrawingViewport::Fit(const DrawingView& view, const QRectF& rect) {
  DrawingViewport vp;
  vp.deviceRect = rect;
  vp.centreX = view.centre.x;
  vp.centreY = view.centre.y;
  // A small margin so that the outermost lines stay visible.
  const double usableW = rect.width() * 0.95, usableH = rect.height() * 0.95;
  double scale = 0;
  if (view.width > 0) scale = usableW / view.width;
  if (view.height > 0) {
    const double s = usableH / view.height;
    scale = scale > 0 ? std::min(scale, s) : s;
  }
  vp.scale = scale > 0 && std::isfinite(scale) ? scale : 1;
  return vp;
}

DrawingPaintOptions LightPaintOptions() {
  DrawingPaintOptions o;
  o.background = Qt::white;
  return o;
}

void PaintDrawing(QPainter& painter, const DrawingDocument& document,
                  const DrawingViewport& viewport, const DrawingPaintOptions& options) {
  DrawingPaintCache cache;
  PaintDrawing(painter, document, viewport, options, cache);
}

void PaintDrawing(QPainter& painter, const DrawingDocument& document,
                  const DrawingViewport& viewport, const DrawingPaintOptions& options,
                  DrawingPaintCache& cache) {
  // Save and restore keep the pen, brush, render hints and transforms set while painting from
  // leaking to the caller.
  painter.save();
  Painter(painter, document, viewport, options, cache).Run();
  painter.restore();
}

void DrawingPaintCache::Invalidate() {
  document_ = nullptr;
  firstId_ = 0;
  modelBoxes_.clear();
  blocks_.clear();
  texts_.clear();
}

const std::vector<DrawingBox>& DrawingPaintCache::ModelBoxes(const DrawingDocument& document) {
  const auto& model = document.ModelSpace();
  // Entities only ever get appended between invalidations: the cached boxes
  // stay valid while the first entity and the last one cached are the same.
  const std::size_t cached = modelBoxes_.size();
  // The cache is reused only for the same document object, when model space has not shrunk, and
  // when its first id and the id at the last cached index still match. Example: with 10 boxes
  // cached and 12 entities whose first and tenth ids match, only 2 boxes are computed.
  const bool same = document_ == &document && cached <= model.size() &&
                    (cached == 0 || (model.front().id == firstId_ &&
                                     model[cached - 1].id == lastId_));
  if (!same) {
    Invalidate();
    document_ = &document;
  }
  for (std::size_t i = modelBoxes_.size(); i < model.size(); ++i)
    modelBoxes_.push_back(model[i].As<InsertShape>() ? DrawingBox{}
                                                     : EntityExtents(document, model[i]));
  firstId_ = model.empty() ? 0 : model.front().id;
  lastId_ = model.empty() ? 0 : model.back().id;
  return modelBoxes_;
}

const DrawingPaintCache::BlockBoxes& DrawingPaintCache::BoxesOf(const DrawingDocument& document,
                                                                const Block& block) {
  // Entries are keyed by block address and created on first use. They are reused while the entity
  // count and the last entity's id match; otherwise the whole entry is rebuilt.
  BlockBoxes& boxes = blocks_[&block];
  const std::uint64_t lastId = block.entities.empty() ? 0 : block.entities.back().id;
  if (boxes.count == block.entities.size() && boxes.lastId == lastId &&
      boxes.entityBoxes.size() == block.entities.size())
    return boxes;
  boxes = BlockBoxes{};
  boxes.count = block.entities.size();
  boxes.lastId = lastId;
  for (const auto& e : block.entities) {
    boxes.entityBoxes.push_back(EntityExtents(document, e));
    boxes.box.Add(boxes.entityBoxes.back());
  }
  return boxes;
}

QFont FontForStyle(const DrawingDocument& document, const std::string& styleName) {
  QFont font;
  // A missing style yields only the fallback families, and the font is neither bold nor italic.
  font.setFamilies(FamiliesFor(document.FindTextStyle(styleName)));
  if (const TextStyle* s = document.FindTextStyle(styleName)) {
    font.setBold(s->bold);
    font.setItalic(s->italic);
  }
  return font;
}

double MeasuredTextWidth(const DrawingDocument& document, const TextShape& text) {
  QFont font = FontForStyle(document, text.style);
  font.setPixelSize(static_cast<int>(kReferencePixels));
  const QFontMetricsF m(font);
  const double capRatio = m.capHeight() > 0 ? m.capHeight() / kReferencePixels : 0.7;
  // Uses the same scaling as the painter: the advance at 100 px, times height over the reference
  // cap height, times the width factor. Example: advance 350, cap ratio 0.7, height 2.5 and factor
  // 1 give 350 × 2.5 / 70 = 12.5 drawing units.
  return m.horizontalAdvance(ToQString(text.text)) * text.height / (capRatio * kReferencePixels) *
         (text.widthFactor > 0 ? text.widthFactor : 1);
}

}  // namespace qelvix
