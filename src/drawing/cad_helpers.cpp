/*
 * Turns survey-coordinate drawing requests into entities of the drawing host's document.
 * CadConnect shows the host, takes its active document and prepares the layer and text-style
 * tables; every later call works through the CadConnection it returned. Each adder first checks
 * that its inputs are finite and not degenerate. It then converts survey (X, Y) to drawing (Y, X,
 * 0) through MakeDrawingPoint and turns azimuths and text angles into drawing angles through
 * NormalizedAngle. The text helpers share PlaceText and differ only in alignment, and CadBlockText
 * reuses it to put text inside a block. Without a document every adder returns nullptr.
 */
#include "drawing/cad_helpers.h"

#include <cmath>

#include "base/number_rules.h"
#include "platform/app_context.h"
#include "platform/dialogs.h"
#include "workspace/session.h"

namespace qelvix {

// Index i holds layer i + 1, the number CadSetLayer takes, and CadCreateLayers walks this array in
// order. Only layer 4 (index 3) uses kLineweightDefault, and CadCreateLayers skips that index when
// it sets lineweights.
const std::array<CadLayerSpec, 23> kCadLayers = {{
    {"道路中心线", 7, 25},
    {"多段线", 7, 25},
    {"桩号标注", 3, 20},
    {"点", 2, kLineweightDefault},
    {"结构物", 6, 20},
    {"结构物轴线", 3, 20},
    {"桥盖梁垫石柱", 6, 20},
    {"桥承台桩基", 5, 20},
    {"桥轴线", 3, 20},
    {"横断面线", 1, 35},
    {"边框", 7, 50},
    {"桥桩序号", 3, 20},
    {"一览表表框", 3, 20},
    {"一览表字体", 1, 20},
    {"横断原地面线", 7, 20},
    {"横断原地面中线", 4, 20},
    {"逐桩点", 4, 20},
    {"交点点", 1, 25},
    {"横断面数据", 3, 25},
    {"横断面路槽", 5, 25},
    {"横断面中标高", 3, 25},
    {"横断面边标高", 3, 25},
    {"征地界桩", 1, 25},
}};

// The index is the style number CadSetTextStyle takes. Entry 0 has no typeface, so
// CreateTextStyles only fetches it and never sets a font on it.
const std::array<CadTextStyleSpec, 4> kCadTextStyles = {{
    {"Standard", nullptr, 0, 0},
    {"文本体", "txt", 128, 17},
    {"宋体", "宋体", 1, 17},
    {"标高", "txt", 128, 17},
}};

namespace {

bool Finite(double v) { return std::isfinite(v); }

// Creates the three program styles (with their fonts) and fetches "Standard".
void CreateTextStyles(DrawingDocument& doc) {
  // Starts at 1 because entry 0 has no font to set; styles 1..3 get their typeface, charset and
  // pitch-and-family.
  for (size_t i = 1; i < kCadTextStyles.size(); ++i) {
    const auto& entry = kCadTextStyles[i];
    doc.AddTextStyle(entry.name).SetFont(entry.typeface, false, false, entry.charset,
                                        entry.pitchAndFamily);
  }
  doc.AddTextStyle(kCadTextStyles[0].name);
}

// Text placement of all text helpers: the text is added at the origin with
// its height, given its alignment, width factor and rotation 2π − angle, and
// moved by the vector from the origin to the target (Y, X, 0), so that its
// alignment point lands exactly on the target.
Entity* PlaceText(CadConnection& cad, Block* block, const std::string& text, double x, double y,
                  double angleRad, double height, const double* widthFactor,
                  TextAlignment alignment) {
  // A non-finite coordinate, angle or height, or a height of zero or less, adds nothing. The
  // document is checked before any shape is built.
  if (!cad.document || !Finite(x) || !Finite(y) || !Finite(angleRad) || !Finite(height) ||
      height <= 0)
    return nullptr;
  TextShape shape;
  shape.text = text;
  shape.height = height;
  shape.style.clear();  // the current text style
  // With a block the text goes into that block definition, as CadBlockText asks; otherwise it goes
  // into model space.
  Entity& e = block ? cad.document->AddToBlock(*block, shape) : cad.document->Add(shape);
  auto* t = e.As<TextShape>();
  t->alignment = alignment;
  // A missing, non-finite or non-positive width factor leaves the shape's own width factor;
  // CadBlockText passes nullptr here.
  if (widthFactor && Finite(*widthFactor) && *widthFactor > 0) t->widthFactor = *widthFactor;
  // Negating turns the clockwise text angle into the drawing's rotation: π/6 gives −π/6, which is
  // normalised to 11π/6.
  t->rotationRad = NormalizedAngle(-angleRad);
  // For survey X = 3000, Y = 500 the move vector is (500, 3000, 0).
  MoveEntity(e, {0, 0, 0}, MakeDrawingPoint(x, y));
  return &e;
}

Entity* AddShape(CadConnection& cad, Shape shape) {
  if (!cad.document) return nullptr;
  return &cad.document->Add(std::move(shape));
}

bool Finite(const DrawingPoint& p) { return Finite(p.x) && Finite(p.y) && Finite(p.z); }

}  // namespace

// The order matters: the document must be set before layers and styles are made, because both
// return early without one.
CadConnection CadConnect(DrawingHost* host, bool maximize, Dialogs& dialogs) {
  CadConnection cad;
  cad.dialogs = &dialogs;
  // Without a host the returned connection keeps a null document, so later adders add nothing and
  // the layer and style setters change nothing. Callers check unavailable to stop.
  if (!host) {
    dialogs.ShowMessage(kCadUnavailableMessage, kCaptionError);
    cad.unavailable = true;
    return cad;
  }
  cad.app = host;
  host->Show(maximize);
  cad.document = &host->Document();
  cad.document->variables.lineweightDisplay = true;
  // The support file of the original CAD program is not needed: its two
  // commands (MJ, XY) are native commands of the drawing host.
  CadCreateLayers(cad);
  CreateTextStyles(*cad.document);
  return cad;
}

CadConnection CadConnect(AppContext& context) {
  return CadConnect(context.drawing, context.session.cadMaximize, context.dialogs);
}

void CadCreateLayers(CadConnection& cad) {
  if (!cad.document) return;
  std::array<Layer*, 23> table{};
  // AddLayer creates the layer or returns the existing one of that name, so the later passes can
  // index the same positions as kCadLayers.
  for (size_t i = 0; i < kCadLayers.size(); ++i) table[i] = &cad.document->AddLayer(kCadLayers[i].name);
  for (size_t i = 0; i < kCadLayers.size(); ++i) table[i]->color = kCadLayers[i].color;
  // Index 3 is layer 4, whose spec holds kLineweightDefault, so its lineweight is left as the
  // document has it.
  for (size_t i = 0; i < kCadLayers.size(); ++i)
    if (i != 3) table[i]->lineweight = kCadLayers[i].lineweight;
}

// n is compared with the whole numbers 1..23, so 4.0 selects layer 4 while 4.5 or 0 shows the
// message. The layer is added again before it is made current, so it exists even if it was not
// there. Without a document, a valid n still returns true.
bool CadSetLayer(CadConnection& cad, double n) {
  for (int k = 1; k <= 23; ++k) {
    if (n == k) {
      if (cad.document) {
        cad.document->AddLayer(kCadLayers[k - 1].name);
        cad.document->SetActiveLayer(kCadLayers[k - 1].name);
      }
      return true;
    }
  }
  if (cad.dialogs) cad.dialogs->ShowMessage(kCadLayerMessage, kCaptionNotice);
  return false;
}

bool CadSetTextStyle(CadConnection& cad, double n) {
  // The styles are recreated on every call, so all four exist before one is made current.
  if (cad.document) CreateTextStyles(*cad.document);
  // n must equal 0, 1, 2 or 3 exactly: 2.0 selects 宋体, while 2.5 shows the message.
  for (int k = 0; k <= 3; ++k) {
    if (n == k) {
      if (cad.document) cad.document->SetActiveTextStyle(kCadTextStyles[k].name);
      return true;
    }
  }
  if (cad.dialogs) cad.dialogs->ShowMessage(kCadTextStyleMessage, kCaptionNotice);
  return false;
}

DrawingPoint MakeDrawingPoint(double surveyX, double surveyY) { return {surveyY, surveyX, 0}; }

Entity* CadPoint(CadConnection& cad, const DrawingPoint& p) {
  if (!Finite(p)) return nullptr;
  return AddShape(cad, PointShape{p});
}

Entity* CadCircleXY(CadConnection& cad, double x, double y, double radius) {
  if (!Finite(x) || !Finite(y) || !Finite(radius) || radius <= 0) return nullptr;
  return AddShape(cad, CircleShape{MakeDrawingPoint(x, y), radius});
}

Entity* CadArcXY(CadConnection& cad, double x, double y, double radius, double azimuth1Rad,
                 double azimuth2Rad) {
  // A zero radius gives no arc. The sign only picks the direction of travel; |R| is the drawn
  // radius.
  if (!Finite(x) || !Finite(y) || !Finite(radius) || radius == 0 || !Finite(azimuth1Rad) ||
      !Finite(azimuth2Rad))
    return nullptr;
  double start, end;
  // Right turn with α1 = 0, α2 = π/2: start π/2, end π. A left turn (R < 0) with the same azimuths
  // starts at 2π, normalised to 0, and ends at 3π/2.
  if (radius > 0) {
    start = kPi - azimuth2Rad;
    end = kPi - azimuth1Rad;
  } else {
    start = kTwoPi - azimuth1Rad;
    end = kTwoPi - azimuth2Rad;
  }
  return AddShape(cad, ArcShape{MakeDrawingPoint(x, y), std::fabs(radius), NormalizedAngle(start),
                                NormalizedAngle(end)});
}

Entity* CadLine(CadConnection& cad, const DrawingPoint& p1, const DrawingPoint& p2) {
  if (!Finite(p1) || !Finite(p2)) return nullptr;
  return AddShape(cad, LineShape{p1, p2});
}

Entity* CadLineXY(CadConnection& cad, double x1, double y1, double x2, double y2) {
  return CadLine(cad, MakeDrawingPoint(x1, y1), MakeDrawingPoint(x2, y2));
}

Entity* CadLineAz(CadConnection& cad, double x, double y, double azimuthRad, double length) {
  // The azimuth is measured from north, so X (northing) grows by L·cos α and Y (easting) by L·sin
  // α. For α = π/2 and L = 10 from (0, 0), the line ends near (0, 10), which is drawn 10 units
  // along the drawing x axis.
  return CadLineXY(cad, x, y, x + length * std::cos(azimuthRad), y + length * std::sin(azimuthRad));
}

Entity* CadPolyline(CadConnection& cad, const std::vector<double>& coordinates) {
  // An odd count is reported. Fewer than four values (under two vertices) returns nullptr without
  // a message.
  if (coordinates.size() % 2 != 0) {
    if (cad.dialogs) cad.dialogs->ShowMessage(kCadOddArrayMessage, kCadDefaultCaption);
    return nullptr;
  }
  if (coordinates.size() < 4) return nullptr;
  PolylineShape p;
  // Pairs are used as drawing x, y without the survey swap. A non-finite value anywhere returns
  // before AddShape, so a partly built polyline is never added.
  for (size_t i = 0; i < coordinates.size(); i += 2) {
    if (!Finite(coordinates[i]) || !Finite(coordinates[i + 1])) return nullptr;
    p.vertices.push_back({coordinates[i], coordinates[i + 1], 0, 0});
  }
  return AddShape(cad, std::move(p));
}

Entity* CadCrossLine(CadConnection& cad, double x, double y, double azimuthRad, double d1,
                     double d2) {
  // PolarPoint: X + d·cos α, Y + d·sin α.
  const double x1 = x + d1 * std::cos(azimuthRad), y1 = y + d1 * std::sin(azimuthRad);
  // α + π points the opposite way, so the two ends lie on either side of (X, Y). For X 100, Y 200,
  // α 0, d1 5 and d2 3, the survey ends are (105, 200) and about (97, 200).
  const double x2 = x + d2 * std::cos(azimuthRad + kPi), y2 = y + d2 * std::sin(azimuthRad + kPi);
  // Each pair is reordered to easting first because CadPolyline takes drawing order; the example
  // becomes {200, 105, 200, 97}.
  return CadPolyline(cad, {y1, x1, y2, x2});
}

Entity* CadText(CadConnection& cad, const std::string& text, double x, double y, double angleRad,
                double height, double widthFactor) {
  return PlaceText(cad, nullptr, text, x, y, angleRad, height, &widthFactor, TextAlignment::kLeft);
}
Entity* CadTextTopLeft(CadConnection& cad, const std::string& text, double x, double y,
                       double angleRad, double height, double widthFactor) {
  return PlaceText(cad, nullptr, text, x, y, angleRad, height, &widthFactor,
                   TextAlignment::kTopLeft);
}
Entity* CadTextTopCenter(CadConnection& cad, const std::string& text, double x, double y,
                         double angleRad, double height, double widthFactor) {
  return PlaceText(cad, nullptr, text, x, y, angleRad, height, &widthFactor,
                   TextAlignment::kTopCenter);
}
Entity* CadTextMiddleLeft(CadConnection& cad, const std::string& text, double x, double y,
                          double angleRad, double height, double widthFactor) {
  return PlaceText(cad, nullptr, text, x, y, angleRad, height, &widthFactor,
                   TextAlignment::kMiddleLeft);
}
Entity* CadTextMiddleCenter(CadConnection& cad, const std::string& text, double x, double y,
                            double angleRad, double height, double widthFactor) {
  return PlaceText(cad, nullptr, text, x, y, angleRad, height, &widthFactor,
                   TextAlignment::kMiddleCenter);
}
Entity* CadTextMiddleRight(CadConnection& cad, const std::string& text, double x, double y,
                           double angleRad, double height, double widthFactor) {
  return PlaceText(cad, nullptr, text, x, y, angleRad, height, &widthFactor,
                   TextAlignment::kMiddleRight);
}
Entity* CadTextBottomCenter(CadConnection& cad, const std::string& text, double x, double y,
                            double angleRad, double height, double widthFactor) {
  return PlaceText(cad, nullptr, text, x, y, angleRad, height, &widthFactor,
                   TextAlignment::kBottomCenter);
}

Entity* CadInsertBlock(CadConnection& cad, double x, double y, double angleRad,
                       const std::string& blockName) {
  // Without a block definition of that name, nothing is inserted.
  if (!cad.document || !cad.document->FindBlock(blockName) || !Finite(x) || !Finite(y) ||
      !Finite(angleRad))
    return nullptr;
  InsertShape insert;
  // The stored name comes from the found definition, not from the argument.
  insert.block = cad.document->FindBlock(blockName)->name;
  insert.position = MakeDrawingPoint(x, y);
  // Angle 0 gives −π/2, normalised to 3π/2; angle π/2 gives −π, normalised to π.
  insert.rotationRad = NormalizedAngle(-kHalfPi - angleRad);
  Entity* e = AddShape(cad, insert);
  // The host is asked to update after each insert.
  if (cad.app) cad.app->Update();
  return e;
}

Entity* CadBlockText(CadConnection& cad, const std::string& text, double x, double y,
                     double angleRad, double height, const std::string& blockName) {
  if (!cad.document) return nullptr;
  // The block is created or fetched with base point (0, 0, 0), so the text's position inside it is
  // relative to that base.
  Block& block = cad.document->AddBlock(blockName, {0, 0, 0});
  // nullptr keeps the style's width factor; the text is middle-centred on (Y, X).
  return PlaceText(cad, &block, text, x, y, angleRad, height, nullptr,
                   TextAlignment::kMiddleCenter);
}

// fmod keeps the sign of its input, so negative results are shifted by one turn: −π/2 gives 3π/2.
// A result within 1e-12 of 2π, such as −1e-15 after the shift, becomes 0.
double NormalizedAngle(double radians) {
  constexpr double kFullTurn = 2 * 3.14159265358979323846;
  double r = std::fmod(radians, kFullTurn);
  if (r < 0) r += kFullTurn;
  if (kFullTurn - r < 1e-12) r = 0;
  return r;
}

}  // namespace qelvix
