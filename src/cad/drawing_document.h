// The drawing document of the built-in drawing host: layers, text styles,
// blocks and the entities of model space, in AutoCAD's terms so that the
// drawing helpers and the DXF files map onto it one to one.
//
// Coordinates are drawing (world) coordinates: x east, y north, z up.
// Angles are radians counter-clockwise from the x axis. Colours are AutoCAD
// colour indices (1..255, 0 = by block, 256 = by layer); lineweights are
// hundredths of a millimetre or one of the special values below.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qelvix {

// A point of the drawing: (x, y, z) = (easting, northing, 0) for survey points.
struct DrawingPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;
inline constexpr int kLineweightByLayer = -1;
inline constexpr int kLineweightByBlock = -2;
inline constexpr int kLineweightDefault = -3;  // the CAD program's default (0.25 mm)

struct Layer {
  std::string name;
  int color = 7;
  int lineweight = kLineweightDefault;
  bool on = true;
};

// A text style. SetFont mirrors the automation call (typeface, bold, italic,
// charset, pitch and family); the font file is what goes into a DXF file.
struct TextStyle {
  std::string name;
  std::string typeface;         // "" = the font file alone decides
  std::string fontFile = "txt";
  bool bold = false;
  bool italic = false;
  int charset = 0;
  int pitchAndFamily = 0;

  void SetFont(const std::string& face, bool isBold, bool isItalic, int charSet,
               int pitchFamily);
};

// AutoCAD's text alignments (AcAlignment), by their automation values.
enum class TextAlignment : int {
  kLeft = 0,
  kCenter = 1,
  kRight = 2,
  kAligned = 3,
  kMiddle = 4,
  kFit = 5,
  kTopLeft = 6,
  kTopCenter = 7,
  kTopRight = 8,
  kMiddleLeft = 9,
  kMiddleCenter = 10,
  kMiddleRight = 11,
  kBottomLeft = 12,
  kBottomCenter = 13,
  kBottomRight = 14,
};

struct PointShape {
  DrawingPoint position;
};
struct LineShape {
  DrawingPoint start;
  DrawingPoint end;
};
struct CircleShape {
  DrawingPoint centre;
  double radius = 0;
};
// Drawn counter-clockwise from the start angle to the end angle.
struct ArcShape {
  DrawingPoint centre;
  double radius = 0;
  double startAngleRad = 0;
  double endAngleRad = 0;
};
struct PolylineVertex {
  double x = 0;
  double y = 0;
  double z = 0;      // used by 3D polylines only
  double bulge = 0;  // tan(quarter of the included angle) of the segment that starts here
};
// A light-weight polyline ("AcDbPolyline"), or a 3D polyline ("AcDb3dPolyline").
struct PolylineShape {
  std::vector<PolylineVertex> vertices;
  bool closed = false;
  bool is3d = false;
};
// One line of text. position is the point the alignment puts on the text:
// the left end of the base line for kLeft (AutoCAD's InsertionPoint), the
// alignment point for every other alignment (TextAlignmentPoint). kAligned
// and kFit run the base line from position to secondPoint.
struct TextShape {
  std::string text;  // UTF-8
  DrawingPoint position;
  DrawingPoint secondPoint;
  double height = 2.5;
  double widthFactor = 1;  // ScaleFactor
  double rotationRad = 0;
  TextAlignment alignment = TextAlignment::kLeft;
  std::string style = "Standard";
};
struct InsertShape {
  std::string block;
  DrawingPoint position;
  double scaleX = 1;
  double scaleY = 1;
  double scaleZ = 1;
  double rotationRad = 0;
};
// A hatch with one outer loop (a closed polygon in the x-y plane).
struct HatchShape {
  std::string pattern = "SOLID";
  std::vector<DrawingPoint> outerLoop;
};

using Shape = std::variant<PointShape, LineShape, CircleShape, ArcShape, PolylineShape,
                           TextShape, InsertShape, HatchShape>;

struct Entity {
  std::uint64_t id = 0;  // unique within its document
  std::string layer = "0";
  int color = kColorByLayer;
  int lineweight = kLineweightByLayer;
  Shape shape;

  template <class T>
  T* As() {
    return std::get_if<T>(&shape);
  }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&shape);
  }
};

struct Block {
  std::string name;
  DrawingPoint base;
  std::deque<Entity> entities;
};

// Drawing variables the program sets (SetVariable) and the view.
struct DrawingVariables {
  int pdmode = 0;       // PDMODE: point style
  double pdsize = 0;    // PDSIZE: > 0 drawing units, 0 = 5 % of the view height, < 0 = % of it
  double textSize = 2.5;  // TEXTSIZE: height of the texts the native commands write
  bool lineweightDisplay = false;  // LWDISPLAY
};

// What the view shows: a box around centre that the window fits into itself.
// A zero width means "as wide as the window's shape allows".
struct DrawingView {
  DrawingPoint centre;
  double width = 0;
  double height = 0;  // 0: nothing chosen yet
};

struct DrawingBox {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  void Add(double x, double y);
  void Add(const DrawingBox& other);
  bool empty = true;
};

class DrawingDocument {
 public:
  DrawingDocument();  // layer "0" and text style "Standard", both current

  // Tables. Add returns the record of that name, creating it when missing
  // (names compare case-insensitively in ASCII letters, as in the CAD program).
  // References stay valid until the document is destroyed.
  Layer& AddLayer(const std::string& name);
  Layer* FindLayer(const std::string& name);
  const Layer* FindLayer(const std::string& name) const;
  const std::deque<Layer>& Layers() const { return layers_; }

  TextStyle& AddTextStyle(const std::string& name);
  TextStyle* FindTextStyle(const std::string& name);
  const TextStyle* FindTextStyle(const std::string& name) const;
  const std::deque<TextStyle>& TextStyles() const { return styles_; }

  // A block definition; an existing one keeps its base point and entities.
  Block& AddBlock(const std::string& name, const DrawingPoint& base);
  Block* FindBlock(const std::string& name);
  const Block* FindBlock(const std::string& name) const;
  const std::deque<Block>& Blocks() const { return blocks_; }

  // Model space. New entities go onto the active layer with colour and
  // lineweight by layer; a text without a style gets the active text style.
  // Adding an entity (here, to a block, or a new block) marks the document modified.
  Entity& Add(Shape shape);
  Entity& AddToBlock(Block& block, Shape shape);
  std::deque<Entity>& ModelSpace() { return modelSpace_; }
  const std::deque<Entity>& ModelSpace() const { return modelSpace_; }
  Entity* FindEntity(std::uint64_t id);

  // Active layer / text style; false (and nothing changes) for an unknown name.
  bool SetActiveLayer(const std::string& name);
  const std::string& ActiveLayer() const { return activeLayer_; }
  bool SetActiveTextStyle(const std::string& name);
  const std::string& ActiveTextStyle() const { return activeStyle_; }

  // SetVariable for "PDMODE", "PDSIZE", "TEXTSIZE", "LWDISPLAY"; false for others.
  bool SetVariable(const std::string& name, double value);
  DrawingVariables variables;

  // Extents of model space; empty box for an empty drawing.
  DrawingBox Extents() const;
  void ZoomExtents();
  void ZoomCenter(const DrawingPoint& centre, double viewHeight);
  DrawingView view;

  std::filesystem::path path;  // file the document was opened from or saved to; "" for a new one

  // True when entities were added or changed since the document was created,
  // opened or saved (the CAD program's DBMOD). The adders set it; whoever
  // changes an entity in place through a reference calls SetModified(true);
  // saving and opening clear it.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

 private:
  std::uint64_t NextId() { return nextId_++; }

  std::deque<Layer> layers_;
  std::deque<TextStyle> styles_;
  std::deque<Block> blocks_;
  std::deque<Entity> modelSpace_;
  std::string activeLayer_ = "0";
  std::string activeStyle_ = "Standard";
  std::uint64_t nextId_ = 1;
  bool modified_ = false;
};

// ---- Entity helpers -------------------------------------------------------

// The CAD program's object name: "AcDbPoint", "AcDbLine", "AcDbCircle",
// "AcDbArc", "AcDbPolyline", "AcDb3dPolyline", "AcDbText", "AcDbBlockReference",
// "AcDbHatch".
std::string ObjectName(const Entity& entity);

// Coordinates of a polyline: x, y per vertex (light-weight) or x, y, z (3D);
// empty for other entities.
std::vector<double> Coordinates(const Entity& entity);

// Moves the entity by the vector from `from` to `to` (Move).
void MoveEntity(Entity& entity, const DrawingPoint& from, const DrawingPoint& to);

// Names are equal ignoring ASCII case.
bool SameName(const std::string& a, const std::string& b);

// ---- Geometry shared by the window, picking and the extents ------------------

// Width of a text line in drawing units, estimated without font metrics:
// CJK and other wide characters 1.4 × height, the others 0.8 × height, times
// the width factor (one when it is not positive, as the painter draws it).
// The window measures with the real font instead.
double EstimatedTextWidth(const std::string& utf8Text, double height, double widthFactor);

// Depth of the base line below it for the "bottom" alignments (descenders), as
// a fraction of the text height.
inline constexpr double kTextDescentRatio = 1.0 / 3.0;

// Where the alignment point lies in the text's own frame (origin at the left
// end of the base line, x along the text, y up), for a text of that width.
struct TextOffset {
  double x = 0;
  double y = 0;
};
TextOffset TextAnchorInFrame(TextAlignment alignment, double width, double height);

// The text's box in drawing coordinates, for a given text width: corners in
// the order base-left, base-right, top-right, top-left (base = base line; the
// descent is not part of the box).
struct TextFrame {
  DrawingPoint baseLeft;
  double width = 0;
  double height = 0;
  double rotationRad = 0;  // direction of the base line
  DrawingPoint corners[4];
};
TextFrame TextFrameFor(const TextShape& text, double width);

// The polyline's path with every bulged segment replaced by short chords
// (closing segment included for a closed polyline).
std::vector<DrawingPoint> PolylinePath(const PolylineShape& polyline);

// Area (always >= 0) and centroid of a closed polygon given by its vertices.
struct PolygonProperties {
  double area = 0;
  DrawingPoint centroid;
};
PolygonProperties PolygonAreaCentroid(const std::vector<DrawingPoint>& polygon);

// A solid hatch whose outer loop runs along the boundary entities (the
// automation's AppendOuterLoop): lines, arcs, circles and polylines, joined
// end to end in the order given; a piece is reversed when its far end is the
// one nearer to the loop so far. Arcs become short chords.
HatchShape SolidHatchFrom(const std::vector<const Entity*>& boundary);

// The model-space entity nearest to (x, y) within tolerance (drawing units),
// or nullptr. Texts and hatches are hit anywhere inside; among equal
// distances the later (upper) entity wins.
Entity* HitTest(DrawingDocument& document, double x, double y, double tolerance);

// Extents of one entity. A text counts with its estimated width, its height
// and the descent below its base line, placed by its alignment and rotation.
DrawingBox EntityExtents(const DrawingDocument& document, const Entity& entity);

}  // namespace qelvix
