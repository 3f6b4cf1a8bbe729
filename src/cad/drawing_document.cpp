/*
 * Keeps a drawing's layers, text styles, blocks, model space, variables and view, and derives
 * geometry from its entities. Name lookups fold ASCII case, and adding a name that already exists
 * returns the existing record; because records live in deques, references returned by the Add
 * methods stay valid as more are added. Extents and picking dispatch on each shape kind and expand
 * block inserts recursively, with a chain of open blocks that stops self-insertion and deep
 * nesting. Bulged polylines and text frames come from shared helpers (PolylinePath, TextFrameFor),
 * so extents, picking, areas and hatch loops see the same outlines.
 */
#include "cad/drawing_document.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qelvix {

namespace {

constexpr double kFullCircle = 2 * 3.14159265358979323846;
constexpr int kMaxBlockDepth = 8;  // nested inserts deeper than this are ignored

// Only A–Z are folded; every other byte, including each byte of a UTF-8 sequence, must match
// exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

template <class Record>
Record* FindByName(std::deque<Record>& records, const std::string& name) {
  for (auto& r : records)
    if (SameName(r.name, name)) return &r;
  return nullptr;
}

template <class Record>
const Record* FindByName(const std::deque<Record>& records, const std::string& name) {
  for (const auto& r : records)
    if (SameName(r.name, name)) return &r;
  return nullptr;
}

// Rotation of (x, y) by angle.
DrawingPoint Rotate(double x, double y, double angleRad) {
  const double c = std::cos(angleRad), s = std::sin(angleRad);
  return {x * c - y * s, x * s + y * c, 0};
}

double SegmentDistance(double px, double py, const DrawingPoint& a, const DrawingPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = 0;
  // The projection parameter is clamped to [0, 1], so beyond either end the distance is to that
  // end, and a zero-length segment measures to a. For a = (0,0), b = (10,0) and p = (15,3), t =
  // 1.5 clamps to 1, giving hypot(5, 3) ≈ 5.83.
  if (len2 > 0) t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Even-odd test: j trails i so the closing edge from last to first is included, and each edge that
// straddles the horizontal through py and crosses it right of px flips the result. Horizontal
// edges never straddle, so the division never meets b.y == a.y. An empty polygon runs no iteration
// and is outside.
bool InsidePolygon(double px, double py, const std::vector<DrawingPoint>& poly) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto& a = poly[i];
    const auto& b = poly[j];
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return !poly.empty() && inside;
}

// Consecutive pairs only, so callers append the first point to close a loop; a single point is
// measured directly and an empty path gives infinity.
double PathDistance(double px, double py, const std::vector<DrawingPoint>& path) {
  double best = std::numeric_limits<double>::infinity();
  if (path.size() == 1) return std::hypot(px - path[0].x, py - path[0].y);
  for (size_t i = 0; i + 1 < path.size(); ++i)
    best = std::min(best, SegmentDistance(px, py, path[i], path[i + 1]));
  return best;
}

double NormalizeAngle(double a) {
  // fmod keeps the sign of a, so negative results are shifted into [0, 2π): -π/2 becomes 3π/2.
  a = std::fmod(a, kFullCircle);
  if (a < 0) a += kFullCircle;
  return a;
}

// True when angle a lies on the counter-clockwise sweep from start to end.
bool AngleOnArc(double a, double start, double end) {
  // Equal start and end mean a full circle, so every angle is on it. For start 3π/2 and end π/2
  // the sweep is π, and angle 0 lies π/2 into it, so it is on the arc.
  const double sweep = NormalizeAngle(end - start);
  return NormalizeAngle(a - start) <= (sweep == 0 ? kFullCircle : sweep);
}

// Besides both end points, an arc can only reach its extreme x or y at 0, π/2, π or 3π/2, so those
// it sweeps over are added as well.
void AddArcExtents(DrawingBox& box, const ArcShape& arc) {
  const double start = arc.startAngleRad, end = arc.endAngleRad;
  box.Add(arc.centre.x + arc.radius * std::cos(start), arc.centre.y + arc.radius * std::sin(start));
  box.Add(arc.centre.x + arc.radius * std::cos(end), arc.centre.y + arc.radius * std::sin(end));
  for (int k = 0; k < 4; ++k) {
    const double a = k * kFullCircle / 4;
    if (AngleOnArc(a, start, end))
      box.Add(arc.centre.x + arc.radius * std::cos(a), arc.centre.y + arc.radius * std::sin(a));
  }
}

// The bare frame, without the descent that AddTextExtents adds, serves as the polygon for picking
// a text.
std::vector<DrawingPoint> TextPolygon(const TextShape& text) {
  const TextFrame frame =
      TextFrameFor(text, EstimatedTextWidth(text.text, text.height, text.widthFactor));
  return {frame.corners[0], frame.corners[1], frame.corners[2], frame.corners[3]};
}

// The text's box with the descent below the base line, for the extents: a
// "bottom" alignment puts its point there, and descenders reach down to it.
void AddTextExtents(DrawingBox& box, const TextShape& text) {
  const TextFrame frame =
      TextFrameFor(text, EstimatedTextWidth(text.text, text.height, text.widthFactor));
  const DrawingPoint down = Rotate(0, -kTextDescentRatio * frame.height, frame.rotationRad);
  for (const auto& c : frame.corners) box.Add(c.x, c.y);
  // Corners 0 and 1 are the ends of the base line, so only they are pushed down by the descent,
  // rotated with the text.
  for (int k = 0; k < 2; ++k) box.Add(frame.corners[k].x + down.x, frame.corners[k].y + down.y);
}

// The blocks being expanded, outermost first. A block that inserts itself,
// directly or through other blocks, is not expanded again inside itself: a
// file with such a loop would otherwise keep the extents and picking busy
// for ever.
using BlockChain = std::vector<const Block*>;

// The block of an insert when it may be expanded inside the chain.
const Block* ExpandableBlock(const DrawingDocument& doc, const InsertShape& ins,
                             const BlockChain& chain) {
  const Block* block = doc.FindBlock(ins.block);
  // An unknown block, a block already open in the chain, or a chain already longer than
  // kMaxBlockDepth yields nullptr, so an insert found with up to eight blocks open is still
  // expanded.
  if (!block || chain.size() > static_cast<size_t>(kMaxBlockDepth) ||
      std::find(chain.begin(), chain.end(), block) != chain.end())
    return nullptr;
  return block;
}

DrawingBox ExtentsAt(const DrawingDocument& doc, const Entity& e, BlockChain& chain);

DrawingBox InsertExtents(const DrawingDocument& doc, const InsertShape& ins, BlockChain& chain) {
  DrawingBox box;
  const Block* block = ExpandableBlock(doc, ins, chain);
  if (!block) return box;
  DrawingBox inner;
  // Pushed before and popped after the recursion, so only ancestors are excluded and sibling
  // inserts may expand the same block again.
  chain.push_back(block);
  for (const auto& e : block->entities) inner.Add(ExtentsAt(doc, e, chain));
  chain.pop_back();
  if (inner.empty) return box;
  // Only the four corners of the block-space box are transformed (relative to the base, scaled,
  // rotated, placed at the insert point), so a rotated insert gets a box around the rotated box,
  // which can be larger than its contents.
  const double xs[2] = {inner.minX, inner.maxX};
  const double ys[2] = {inner.minY, inner.maxY};
  for (double x : xs)
    for (double y : ys) {
      const DrawingPoint r = Rotate((x - block->base.x) * ins.scaleX,
                                    (y - block->base.y) * ins.scaleY, ins.rotationRad);
      box.Add(ins.position.x + r.x, ins.position.y + r.y);
    }
  return box;
}

DrawingBox ExtentsAt(const DrawingDocument& doc, const Entity& e, BlockChain& chain) {
  DrawingBox box;
  // Each shape adds the points that bound it: a circle its centre ± radius, a polyline its
  // flattened path, a hatch only its outer loop.
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, PointShape>) {
          box.Add(s.position.x, s.position.y);
        } else if constexpr (std::is_same_v<T, LineShape>) {
          box.Add(s.start.x, s.start.y);
          box.Add(s.end.x, s.end.y);
        } else if constexpr (std::is_same_v<T, CircleShape>) {
          box.Add(s.centre.x - s.radius, s.centre.y - s.radius);
          box.Add(s.centre.x + s.radius, s.centre.y + s.radius);
        } else if constexpr (std::is_same_v<T, ArcShape>) {
          AddArcExtents(box, s);
        } else if constexpr (std::is_same_v<T, PolylineShape>) {
          for (const auto& p : PolylinePath(s)) box.Add(p.x, p.y);
        } else if constexpr (std::is_same_v<T, TextShape>) {
          AddTextExtents(box, s);
        } else if constexpr (std::is_same_v<T, InsertShape>) {
          box.Add(InsertExtents(doc, s, chain));
        } else if constexpr (std::is_same_v<T, HatchShape>) {
          for (const auto& p : s.outerLoop) box.Add(p.x, p.y);
        }
      },
      e.shape);
  return box;
}

double DistanceAt(const DrawingDocument& doc, const Entity& e, double px, double py,
                  BlockChain& chain);

double InsertDistance(const DrawingDocument& doc, const InsertShape& ins, double px, double py,
                      BlockChain& chain) {
  const Block* block = ExpandableBlock(doc, ins, chain);
  const double inf = std::numeric_limits<double>::infinity();
  // A zero scale cannot be undone, so such an insert is never hit.
  if (!block || ins.scaleX == 0 || ins.scaleY == 0) return inf;
  // The pick point is brought into block space instead (offset, rotation and each scale undone,
  // base added). Distances there are multiplied by the smaller absolute scale, which is exact for
  // a uniform scale and never more than the true distance otherwise. Scale 2, no rotation, base
  // and insert at the origin, point (4,0): block point (2,0) lies 1 from a unit circle at the
  // origin, giving 2.
  const DrawingPoint r = Rotate(px - ins.position.x, py - ins.position.y, -ins.rotationRad);
  const double bx = block->base.x + r.x / ins.scaleX;
  const double by = block->base.y + r.y / ins.scaleY;
  const double scale = std::min(std::fabs(ins.scaleX), std::fabs(ins.scaleY));
  double best = inf;
  chain.push_back(block);
  for (const auto& inner : block->entities)
    best = std::min(best, DistanceAt(doc, inner, bx, by, chain) * scale);
  chain.pop_back();
  return best;
}

double DistanceAt(const DrawingDocument& doc, const Entity& e, double px, double py,
                  BlockChain& chain) {
  // Circles and arcs are measured to their outline, so a circle's centre lies a radius away, while
  // texts and hatches count as filled and give 0 inside.
  return std::visit(
      [&](const auto& s) -> double {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, PointShape>) {
          return std::hypot(px - s.position.x, py - s.position.y);
        } else if constexpr (std::is_same_v<T, LineShape>) {
          return SegmentDistance(px, py, s.start, s.end);
        } else if constexpr (std::is_same_v<T, CircleShape>) {
          return std::fabs(std::hypot(px - s.centre.x, py - s.centre.y) - s.radius);
        } else if constexpr (std::is_same_v<T, ArcShape>) {
          const double a = std::atan2(py - s.centre.y, px - s.centre.x);
          // Within the sweep the distance is to the circle, outside it to the nearer end. Centre
          // (0,0), radius 5, from 0 to π/2, point (-3,0): angle π is off the arc, the ends are 8
          // and about 5.83 away, giving 5.83.
          if (AngleOnArc(a, s.startAngleRad, s.endAngleRad))
            return std::fabs(std::hypot(px - s.centre.x, py - s.centre.y) - s.radius);
          const double d1 = std::hypot(px - (s.centre.x + s.radius * std::cos(s.startAngleRad)),
                                       py - (s.centre.y + s.radius * std::sin(s.startAngleRad)));
          const double d2 = std::hypot(px - (s.centre.x + s.radius * std::cos(s.endAngleRad)),
                                       py - (s.centre.y + s.radius * std::sin(s.endAngleRad)));
          return std::min(d1, d2);
        } else if constexpr (std::is_same_v<T, PolylineShape>) {
          return PathDistance(px, py, PolylinePath(s));
        } else if constexpr (std::is_same_v<T, TextShape>) {
          auto poly = TextPolygon(s);
          if (InsidePolygon(px, py, poly)) return 0.0;
          // Repeating the first corner closes the outline for PathDistance.
          poly.push_back(poly.front());
          return PathDistance(px, py, poly);
        } else if constexpr (std::is_same_v<T, InsertShape>) {
          return InsertDistance(doc, s, px, py, chain);
        } else if constexpr (std::is_same_v<T, HatchShape>) {
          if (InsidePolygon(px, py, s.outerLoop)) return 0.0;
          auto loop = s.outerLoop;
          if (!loop.empty()) loop.push_back(loop.front());
          // An empty loop is neither inside nor near, so the hatch is never picked.
          return loop.empty() ? std::numeric_limits<double>::infinity() : PathDistance(px, py, loop);
        }
      },
      e.shape);
}

// Decodes one UTF-8 sequence at text[i]; returns the code point and advances i.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  // The lead byte sets how many continuation bytes follow and which of its bits carry the value;
  // each following 10xxxxxx byte adds six bits. Decoding stops at the end of the text or at a byte
  // that is not a continuation, leaving it for the next call, so i never runs past the end. C3 A9
  // gives (0x03 << 6) | 0x29 = 0xE9; a lone continuation byte is returned as itself.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
  ++i;
  while (extra-- > 0 && i < text.size() &&
         (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

void TextStyle::SetFont(const std::string& face, bool isBold, bool isItalic, int charSet,
                        int pitchFamily) {
  typeface = face;
  bold = isBold;
  italic = isItalic;
  charset = charSet;
  pitchAndFamily = pitchFamily;
}

void DrawingBox::Add(double x, double y) {
  // Non-finite coordinates are ignored, so a NaN or infinity never reaches the box.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The first finite point sets both corners.
  if (empty) {
    minX = maxX = x;
    minY = maxY = y;
    empty = false;
    return;
  }
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minY = std::min(minY, y);
  maxY = std::max(maxY, y);
}

void DrawingBox::Add(const DrawingBox& other) {
  if (other.empty) return;
  Add(other.minX, other.minY);
  Add(other.maxX, other.maxY);
}

// Case is folded only for ASCII letters, so "layer1" matches "LAYER1" but non-ASCII names must
// match byte for byte.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

DrawingDocument::DrawingDocument() {
  // Every new document starts with layer "0" and style "Standard"; AddLayer gives new layers the
  // same 7, default lineweight and true values.
  layers_.push_back(Layer{"0", 7, kLineweightDefault, true});
  TextStyle standard;
  standard.name = "Standard";
  styles_.push_back(standard);
}

Layer& DrawingDocument::AddLayer(const std::string& name) {
  // A name that already exists in any ASCII case returns that layer unchanged, keeping its stored
  // spelling.
  if (Layer* l = FindByName(layers_, name)) return *l;
  layers_.push_back(Layer{name, 7, kLineweightDefault, true});
  return layers_.back();
}
Layer* DrawingDocument::FindLayer(const std::string& name) { return FindByName(layers_, name); }
const Layer* DrawingDocument::FindLayer(const std::string& name) const {
  return FindByName(layers_, name);
}

TextStyle& DrawingDocument::AddTextStyle(const std::string& name) {
  if (TextStyle* s = FindByName(styles_, name)) return *s;
  TextStyle style;
  style.name = name;
  styles_.push_back(style);
  return styles_.back();
}
TextStyle* DrawingDocument::FindTextStyle(const std::string& name) {
  return FindByName(styles_, name);
}
const TextStyle* DrawingDocument::FindTextStyle(const std::string& name) const {
  return FindByName(styles_, name);
}

Block& DrawingDocument::AddBlock(const std::string& name, const DrawingPoint& base) {
  // An existing block keeps its original base point; the base passed here is then ignored.
  if (Block* b = FindByName(blocks_, name)) return *b;
  modified_ = true;
  blocks_.push_back(Block{name, base, {}});
  return blocks_.back();
}
Block* DrawingDocument::FindBlock(const std::string& name) { return FindByName(blocks_, name); }
const Block* DrawingDocument::FindBlock(const std::string& name) const {
  return FindByName(blocks_, name);
}

// Each entity takes the next id and the active layer; a text with an empty style takes the active
// style, while a named style is kept.
Entity& DrawingDocument::Add(Shape shape) {
  Entity e;
  e.id = NextId();
  e.layer = activeLayer_;
  e.shape = std::move(shape);
  if (auto* t = e.As<TextShape>(); t && t->style.empty()) t->style = activeStyle_;
  modified_ = true;
  modelSpace_.push_back(std::move(e));
  return modelSpace_.back();
}

Entity& DrawingDocument::AddToBlock(Block& block, Shape shape) {
  Entity e;
  e.id = NextId();
  e.layer = activeLayer_;
  e.shape = std::move(shape);
  if (auto* t = e.As<TextShape>(); t && t->style.empty()) t->style = activeStyle_;
  modified_ = true;
  block.entities.push_back(std::move(e));
  return block.entities.back();
}

// Model space is searched first, then each block in order, and the first matching id wins.
Entity* DrawingDocument::FindEntity(std::uint64_t id) {
  for (auto& e : modelSpace_)
    if (e.id == id) return &e;
  for (auto& b : blocks_)
    for (auto& e : b.entities)
      if (e.id == id) return &e;
  return nullptr;
}

bool DrawingDocument::SetActiveLayer(const std::string& name) {
  const Layer* l = FindLayer(name);
  if (!l) return false;
  // The stored spelling is kept, so "LAYER1" activates a layer named "Layer1" as "Layer1"; an
  // unknown name returns false and changes nothing.
  activeLayer_ = l->name;
  return true;
}

bool DrawingDocument::SetActiveTextStyle(const std::string& name) {
  const TextStyle* s = FindTextStyle(name);
  if (!s) return false;
  activeStyle_ = s->name;
  return true;
}

bool DrawingDocument::SetVariable(const std::string& name, double value) {
  // Non-finite values are refused for every name, and TEXTSIZE must also be positive because XY
  // uses it as a text height. PDMODE truncates toward zero, so 3.7 becomes 3; names other than
  // these four return false.
  if (!std::isfinite(value)) return false;
  if (SameName(name, "PDMODE")) {
    variables.pdmode = static_cast<int>(value);
  } else if (SameName(name, "PDSIZE")) {
    variables.pdsize = value;
  } else if (SameName(name, "TEXTSIZE")) {
    if (value <= 0) return false;
    variables.textSize = value;
  } else if (SameName(name, "LWDISPLAY")) {
    variables.lineweightDisplay = value != 0;
  } else {
    return false;
  }
  return true;
}

DrawingBox DrawingDocument::Extents() const {
  DrawingBox box;
  BlockChain chain;
  // Only model space is measured; block contents count only through inserts. One chain is shared
  // because every expansion pops what it pushes.
  for (const auto& e : modelSpace_) box.Add(ExtentsAt(*this, e, chain));
  return box;
}

// An empty drawing resets the view to its defaults. A single point gives zero width and height,
// both set to 1; a horizontal line keeps width and height 0.
void DrawingDocument::ZoomExtents() {
  const DrawingBox box = Extents();
  if (box.empty) {
    view = DrawingView{};
    return;
  }
  view.centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, 0};
  view.width = box.maxX - box.minX;
  view.height = box.maxY - box.minY;
  if (view.width <= 0 && view.height <= 0) view.width = view.height = 1;
}

void DrawingDocument::ZoomCenter(const DrawingPoint& centre, double viewHeight) {
  view.centre = centre;
  view.width = 0;
  // A non-positive height keeps the current height.
  view.height = viewHeight > 0 ? viewHeight : view.height;
}

// A class name for each shape kind; for a polyline, the name depends on its 3D flag.
std::string ObjectName(const Entity& entity) {
  return std::visit(
      [](const auto& s) -> std::string {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, PointShape>) return "AcDbPoint";
        if constexpr (std::is_same_v<T, LineShape>) return "AcDbLine";
        if constexpr (std::is_same_v<T, CircleShape>) return "AcDbCircle";
        if constexpr (std::is_same_v<T, ArcShape>) return "AcDbArc";
        if constexpr (std::is_same_v<T, PolylineShape>)
          return s.is3d ? "AcDb3dPolyline" : "AcDbPolyline";
        if constexpr (std::is_same_v<T, TextShape>) return "AcDbText";
        if constexpr (std::is_same_v<T, InsertShape>) return "AcDbBlockReference";
        if constexpr (std::is_same_v<T, HatchShape>) return "AcDbHatch";
      },
      entity.shape);
}

// x y pairs, or x y z triples for a 3D polyline; bulges are left out, and every other shape gives
// an empty list.
std::vector<double> Coordinates(const Entity& entity) {
  std::vector<double> out;
  if (const auto* p = entity.As<PolylineShape>()) {
    for (const auto& v : p->vertices) {
      out.push_back(v.x);
      out.push_back(v.y);
      if (p->is3d) out.push_back(v.z);
    }
  }
  return out;
}

// The shift is to − from. A 2D polyline's vertices move only in x and y, whereas every other
// shape's points also move in z.
void MoveEntity(Entity& entity, const DrawingPoint& from, const DrawingPoint& to) {
  const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  auto move = [&](DrawingPoint& p) {
    p.x += dx;
    p.y += dy;
    p.z += dz;
  };
  std::visit(
      [&](auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, PointShape>) {
          move(s.position);
        } else if constexpr (std::is_same_v<T, LineShape>) {
          move(s.start);
          move(s.end);
        } else if constexpr (std::is_same_v<T, CircleShape> || std::is_same_v<T, ArcShape>) {
          move(s.centre);
        } else if constexpr (std::is_same_v<T, PolylineShape>) {
          for (auto& v : s.vertices) {
            v.x += dx;
            v.y += dy;
            if (s.is3d) v.z += dz;
          }
        } else if constexpr (std::is_same_v<T, TextShape>) {
          move(s.position);
          move(s.secondPoint);
        } else if constexpr (std::is_same_v<T, InsertShape>) {
          move(s.position);
        } else if constexpr (std::is_same_v<T, HatchShape>) {
          for (auto& p : s.outerLoop) move(p);
        }
      },
      entity.shape);
}

// Each wide East Asian code point counts 1.4 heights and any other 0.8, scaled by the width
// factor, which falls back to 1 when not positive. Two Latin letters and one CJK ideograph at
// height 2.5 give (0.8 + 0.8 + 1.4) × 2.5 = 7.5.
double EstimatedTextWidth(const std::string& utf8Text, double height, double widthFactor) {
  double units = 0;
  for (size_t i = 0; i < utf8Text.size();) {
    const char32_t cp = NextCodePoint(utf8Text, i);
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
    units += wide ? 1.4 : 0.8;
  }
  return units * height * (widthFactor > 0 ? widthFactor : 1);
}

// The insertion point measured from the frame's base-left corner in unrotated text units; bottom
// alignments sit one descent below the base line, and kMiddle equals kMiddleCenter. Width 10,
// height 2 and kMiddleCenter give (5, 1).
TextOffset TextAnchorInFrame(TextAlignment alignment, double width, double height) {
  const double bottom = -kTextDescentRatio * height;
  switch (alignment) {
    case TextAlignment::kLeft:
    case TextAlignment::kAligned:
    case TextAlignment::kFit:
      return {0, 0};
    case TextAlignment::kCenter: return {width / 2, 0};
    case TextAlignment::kRight: return {width, 0};
    case TextAlignment::kMiddle: return {width / 2, height / 2};
    case TextAlignment::kTopLeft: return {0, height};
    case TextAlignment::kTopCenter: return {width / 2, height};
    case TextAlignment::kTopRight: return {width, height};
    case TextAlignment::kMiddleLeft: return {0, height / 2};
    case TextAlignment::kMiddleCenter: return {width / 2, height / 2};
    case TextAlignment::kMiddleRight: return {width, height / 2};
    case TextAlignment::kBottomLeft: return {0, bottom};
    case TextAlignment::kBottomCenter: return {width / 2, bottom};
    case TextAlignment::kBottomRight: return {width, bottom};
  }
  return {0, 0};
}

// The rotated anchor offset steps back from the insertion point to the base-left corner, and the
// corners run base-left, base-right, top-right, top-left. Aligned and fit texts take direction and
// width from position to secondPoint unless the two coincide. Position (100,50), width 10, height
// 2, kMiddleCenter, no rotation: base-left (95,49), corners up to (105,51).
TextFrame TextFrameFor(const TextShape& text, double width) {
  TextFrame f;
  f.height = text.height;
  f.rotationRad = text.rotationRad;
  f.width = width;
  if (text.alignment == TextAlignment::kAligned || text.alignment == TextAlignment::kFit) {
    const double dx = text.secondPoint.x - text.position.x;
    const double dy = text.secondPoint.y - text.position.y;
    if (dx != 0 || dy != 0) {
      f.rotationRad = std::atan2(dy, dx);
      f.width = std::hypot(dx, dy);
    }
  }
  const TextOffset a = TextAnchorInFrame(text.alignment, f.width, f.height);
  const DrawingPoint r = Rotate(-a.x, -a.y, f.rotationRad);
  f.baseLeft = {text.position.x + r.x, text.position.y + r.y, text.position.z};
  const double local[4][2] = {{0, 0}, {f.width, 0}, {f.width, f.height}, {0, f.height}};
  for (int k = 0; k < 4; ++k) {
    const DrawingPoint c = Rotate(local[k][0], local[k][1], f.rotationRad);
    f.corners[k] = {f.baseLeft.x + c.x, f.baseLeft.y + c.y, f.baseLeft.z};
  }
  return f;
}

// Starts at vertex 0 and adds, for each segment, its arc points and then its end vertex; a closed
// polyline has one more segment, back to vertex 0, so its path repeats the first point at the end.
// Arc points get z = 0, and 3D polylines ignore bulges.
std::vector<DrawingPoint> PolylinePath(const PolylineShape& polyline) {
  std::vector<DrawingPoint> out;
  const auto& v = polyline.vertices;
  const size_t n = v.size();
  if (n == 0) return out;
  const size_t segments = polyline.closed ? n : n - 1;
  out.push_back({v[0].x, v[0].y, v[0].z});
  for (size_t i = 0; i < segments; ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % n];
    if (a.bulge != 0 && std::isfinite(a.bulge) && !polyline.is3d) {
      // Arc through a and b with included angle 4·atan(bulge), positive = counter-clockwise.
      const double theta = 4 * std::atan(a.bulge);
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      if (chord > 0) {
        // For a = (0,0), b = (2,0) and bulge 1: theta = π, radius 1, toCentre 0, centre (1,0),
        // start angle π, so the points run counter-clockwise through (1,-1). A zero chord adds no
        // arc.
        const double radius = chord / (2 * std::sin(std::fabs(theta) / 2));
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        const double toCentre = radius * std::cos(std::fabs(theta) / 2);
        const double ux = -(b.y - a.y) / chord, uy = (b.x - a.x) / chord;  // left normal
        const double side = theta > 0 ? 1 : -1;
        const double cx = mx + side * ux * toCentre, cy = my + side * uy * toCentre;
        const double start = std::atan2(a.y - cy, a.x - cx);
        // One step per 5 degrees of sweep and at least 2, so even a tiny bulge adds one middle
        // point.
        const int steps = std::max(2, static_cast<int>(std::fabs(theta) / (kFullCircle / 72)) + 1);
        for (int k = 1; k < steps; ++k) {
          const double ang = start + theta * k / steps;
          out.push_back({cx + radius * std::cos(ang), cy + radius * std::sin(ang), 0});
        }
      }
    }
    out.push_back({b.x, b.y, b.z});
  }
  return out;
}

// Shoelace over the vertices taken as a closed ring, with the area made positive; the centroid is
// right for either winding because its sign cancels. The square (0,0), (2,0), (2,2), (0,2) gives
// twiceArea 8, area 4 and centroid (1,1). An exactly zero sum, as for collinear points, falls back
// to the vertex mean without setting the area.
PolygonProperties PolygonAreaCentroid(const std::vector<DrawingPoint>& polygon) {
  PolygonProperties out;
  const size_t n = polygon.size();
  if (n == 0) return out;
  // Relative to the first vertex, so large survey coordinates keep their digits.
  const double ox = polygon[0].x, oy = polygon[0].y;
  double twiceArea = 0, cx = 0, cy = 0;
  for (size_t i = 0; i < n; ++i) {
    const double x1 = polygon[i].x - ox, y1 = polygon[i].y - oy;
    const double x2 = polygon[(i + 1) % n].x - ox, y2 = polygon[(i + 1) % n].y - oy;
    const double cross = x1 * y2 - x2 * y1;
    twiceArea += cross;
    cx += (x1 + x2) * cross;
    cy += (y1 + y2) * cross;
  }
  if (twiceArea == 0) {
    double sx = 0, sy = 0;
    for (const auto& p : polygon) {
      sx += p.x;
      sy += p.y;
    }
    out.centroid = {sx / n, sy / n, 0};
    return out;
  }
  out.area = std::fabs(twiceArea) / 2;
  out.centroid = {ox + cx / (3 * twiceArea), oy + cy / (3 * twiceArea), 0};
  return out;
}

// Chains the boundary pieces in the given order into one open loop. Each piece is reversed when
// its far end lies nearer the loop's current end, points within 1e-12 of the previous point are
// skipped, and a last point on the first is removed. Null entries and shapes that are not lines,
// arcs, circles or polylines are skipped.
HatchShape SolidHatchFrom(const std::vector<const Entity*>& boundary) {
  HatchShape hatch;
  auto& loop = hatch.outerLoop;
  auto arcPoints = [](const DrawingPoint& c, double r, double start, double sweep) {
    std::vector<DrawingPoint> pts;
    // One step per 2.5 degrees of sweep, at least 8, with both ends included.
    const int steps = std::max(8, static_cast<int>(sweep / (kFullCircle / 144)) + 1);
    for (int k = 0; k <= steps; ++k) {
      const double a = start + sweep * k / steps;
      pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), 0});
    }
    return pts;
  };
  for (const Entity* e : boundary) {
    if (!e) continue;
    std::vector<DrawingPoint> piece;
    if (const auto* l = e->As<LineShape>()) {
      piece = {l->start, l->end};
    } else if (const auto* a = e->As<ArcShape>()) {
      double sweep = NormalizeAngle(a->endAngleRad - a->startAngleRad);
      if (sweep == 0) sweep = kFullCircle;
      piece = arcPoints(a->centre, a->radius, a->startAngleRad, sweep);
    } else if (const auto* c = e->As<CircleShape>()) {
      piece = arcPoints(c->centre, c->radius, 0, kFullCircle);
    } else if (const auto* p = e->As<PolylineShape>()) {
      piece = PolylinePath(*p);
    }
    if (piece.empty()) continue;
    if (!loop.empty()) {
      const auto& end = loop.back();
      const double toFront = std::hypot(piece.front().x - end.x, piece.front().y - end.y);
      const double toBack = std::hypot(piece.back().x - end.x, piece.back().y - end.y);
      if (toBack < toFront) std::reverse(piece.begin(), piece.end());
    }
    for (const auto& q : piece)
      if (loop.empty() || std::hypot(q.x - loop.back().x, q.y - loop.back().y) > 1e-12)
        loop.push_back({q.x, q.y, 0});
  }
  if (loop.size() > 1 && std::hypot(loop.front().x - loop.back().x,
                                    loop.front().y - loop.back().y) <= 1e-12)
    loop.pop_back();
  return hatch;
}

// Layers that are off are skipped, while an entity whose layer is not found still counts. Because
// ties use <=, the later of two equally near entities wins.
Entity* HitTest(DrawingDocument& document, double x, double y, double tolerance) {
  Entity* best = nullptr;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (auto& e : document.ModelSpace()) {
    const Layer* layer = document.FindLayer(e.layer);
    if (layer && !layer->on) continue;
    BlockChain chain;
    const double d = DistanceAt(document, e, x, y, chain);
    if (d <= tolerance && d <= bestDistance) {
      best = &e;
      bestDistance = d;
    }
  }
  return best;
}

// One entity's box with its inserts expanded, computed the same way as its share of Extents().
DrawingBox EntityExtents(const DrawingDocument& document, const Entity& entity) {
  BlockChain chain;
  return ExtentsAt(document, entity, chain);
}

}  // namespace qelvix
