// The drawing helpers every drawing window uses: connecting to the drawing
// host, the program's 23 layers and four text styles, choosing the current
// layer and text style, and adding points, lines, circles, arcs, polylines,
// texts and blocks to model space from survey coordinates.
//
// Survey points are (X, Y) with X the northing and Y the easting; a survey
// point is drawn at the DrawingPoint (Y, X, 0). Azimuths are radians
// clockwise from north. Text angles are radians clockwise from the drawing's
// x axis; block angles turn the block by −π/2 − angle in the drawing.
//
// A drawing action: CadConnect; stop when unavailable; CadSetLayer and
// CadSetTextStyle; add entities; ZoomExtents; batch drawings then SaveAs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cad/drawing_document.h"
#include "cad/drawing_host.h"

namespace qelvix {

class Dialogs;
struct AppContext;

// The messages of the helpers.
inline constexpr const char* kCadUnavailableMessage = "不能运行AutoCAD，请检查是否安装了AutoCAD！";
inline constexpr const char* kCadLayerMessage = "图层参数只能是1-23！";
inline constexpr const char* kCadTextStyleMessage =
    "参数只能是0，1，2，3！0-默认文字样式，1-桩号文字样式，2-线元表文字样式，3-标高文字样式";
inline constexpr const char* kCadOddArrayMessage = "数组元素个数必须为偶数！";
// Caption of a message box that names none of its own.
inline constexpr const char* kCadDefaultCaption = "Qelvix";

// One row of the LayerTable; lineweight kLineweightDefault = not set.
struct CadLayerSpec {
  const char* name;
  int color;
  int lineweight;
};
// The LayerTable, numbered 1..23 (index 0 is layer 1).
extern const std::array<CadLayerSpec, 23> kCadLayers;

// The four text styles, numbered 0..3.
struct CadTextStyleSpec {
  const char* name;
  const char* typeface;  // nullptr: the font is not changed
  int charset;
  int pitchAndFamily;
};
extern const std::array<CadTextStyleSpec, 4> kCadTextStyles;

// The helpers' state at the last CadConnect: CadApp, CadDocument (its model
// space is CadModelSpace) and CadUnavailable. Windows that open a drawing
// file set `document` to the host's new active document themselves.
struct CadConnection {
  DrawingHost* app = nullptr;
  DrawingDocument* document = nullptr;
  Dialogs* dialogs = nullptr;
  bool unavailable = false;
};

// Shows the drawing host (maximised when `maximize`, the CadMaximize setting),
// takes its active document, turns on the lineweight display, creates the 23
// layers and the four text styles. Without a host: the message
// kCadUnavailableMessage ("错误提示") and unavailable = true.
CadConnection CadConnect(DrawingHost* host, bool maximize, Dialogs& dialogs);
// The same with the context's drawing host, CadMaximize and dialogs.
CadConnection CadConnect(AppContext& context);

// Creates (or fetches) the 23 layers and sets their colours and lineweights
// (layer 4 keeps its lineweight). The current layer is not changed.
void CadCreateLayers(CadConnection& cad);

// Makes layer n (1..23) current; any other n shows kCadLayerMessage ("提示")
// and returns false with the current layer unchanged.
bool CadSetLayer(CadConnection& cad, double n);

// Creates the text styles "文本体", "宋体", "标高" (with their fonts) and
// fetches "Standard"; makes style n (0..3) current. Any other n shows
// kCadTextStyleMessage ("提示") and returns false, the current style unchanged.
bool CadSetTextStyle(CadConnection& cad, double n);

// The DrawingPoint of a survey point: (Y, X, 0).
DrawingPoint MakeDrawingPoint(double surveyX, double surveyY);

// Entity adders: the new entity (on the current layer, colour by layer), or
// nullptr when nothing was added (not connected, or a degenerate entity the
// CAD program refuses: a radius that is not positive, a text height that is
// not positive, fewer than two polyline vertices, a value that is not finite).
Entity* CadPoint(CadConnection& cad, const DrawingPoint& p);
Entity* CadCircleXY(CadConnection& cad, double x, double y, double radius);
// Arc of centre (Y, X, 0) and radius |R| between the tangent azimuths α1 at
// its start and α2 at its end in the direction of travel; R > 0 turns right:
// drawing angles π − α2 to π − α1; otherwise 2π − α1 to 2π − α2.
Entity* CadArcXY(CadConnection& cad, double x, double y, double radius, double azimuth1Rad,
                 double azimuth2Rad);
Entity* CadLine(CadConnection& cad, const DrawingPoint& p1, const DrawingPoint& p2);
Entity* CadLineXY(CadConnection& cad, double x1, double y1, double x2, double y2);
// Line from (X, Y) a length L along the azimuth α.
Entity* CadLineAz(CadConnection& cad, double x, double y, double azimuthRad, double length);
// Light-weight polyline through x1, y1, x2, y2, ... (drawing order: easting
// first). An odd number of values shows kCadOddArrayMessage and adds nothing.
Entity* CadPolyline(CadConnection& cad, const std::vector<double>& coordinates);
// Two-vertex polyline from the point d1 along α to the point d2 along α + π,
// both from (X, Y).
Entity* CadCrossLine(CadConnection& cad, double x, double y, double azimuthRad, double d1,
                     double d2);

// One line of text whose alignment point lands on the survey point (X, Y):
// angle clockwise from the x axis, height and width factor.
Entity* CadText(CadConnection& cad, const std::string& text, double x, double y, double angleRad,
                double height, double widthFactor);  // left end of the base line
Entity* CadTextTopLeft(CadConnection& cad, const std::string& text, double x, double y,
                       double angleRad, double height, double widthFactor);
Entity* CadTextTopCenter(CadConnection& cad, const std::string& text, double x, double y,
                         double angleRad, double height, double widthFactor);
Entity* CadTextMiddleLeft(CadConnection& cad, const std::string& text, double x, double y,
                          double angleRad, double height, double widthFactor);
Entity* CadTextMiddleCenter(CadConnection& cad, const std::string& text, double x, double y,
                            double angleRad, double height, double widthFactor);
Entity* CadTextMiddleRight(CadConnection& cad, const std::string& text, double x, double y,
                           double angleRad, double height, double widthFactor);
Entity* CadTextBottomCenter(CadConnection& cad, const std::string& text, double x, double y,
                            double angleRad, double height, double widthFactor);

// Inserts the named block at (Y, X, 0), scales 1, turned by −π/2 − angle.
// nullptr when no block of that name exists.
Entity* CadInsertBlock(CadConnection& cad, double x, double y, double angleRad,
                       const std::string& blockName);
// Creates (or fetches) the block definition with base point (0, 0, 0) and
// adds one middle-centred text at (Y, X) to it; returns that text.
Entity* CadBlockText(CadConnection& cad, const std::string& text, double x, double y,
                     double angleRad, double height, const std::string& blockName);

// An angle (radians) moved into 0..2π, as the CAD program stores rotations
// and arc angles; a value a hair below 2π becomes 0.
double NormalizedAngle(double radians);

}  // namespace qelvix
