// The road plan of a project (window 平面图, command `plan`): the centre line
// drawn element by element from "平曲线参数.txt" (straights as lines, arcs as
// arcs, clothoids as polylines through a vertex every whole metre), the
// carriageway edges at the half width, chainage labels at every element
// boundary and arc midpoint, kilometre posts (block "公里标"), hundred-metre
// digits and ten-metre ticks, the intersection-point polygon with its names
// and the block with the table of line elements. Saved as the project's plan
// drawing "计算结果/平面图【project】.dxf".
//
// The structure windows draw into the same plan drawing: they open it with
// OpenPlanDrawing, draw on the layers of the LayerTable, and save it with
// SavePlanDrawing, so that the file name, the messages and the layer use stay
// in this one place.
//
// Units: metres; survey X north, Y east; azimuths radians clockwise from north.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "alignment/horizontal_alignment.h"
#include "drawing/cad_helpers.h"

namespace qelvix {

class Dialogs;
class Workspace;

// Messages and captions.
inline constexpr const char* kPlanCheckAlignmentMessage = "请检查项目的平曲线参数！";
inline constexpr const char* kPlanDrawingMissingMessage = "平面图不存在，请点击<平面图绘制>！";
inline constexpr const char* kPlanSavedMessage = "平面图已保存，请自己查看！";
inline constexpr const char* kPlanOverwriteQuestion = "平面图已经存在，是否覆盖保存？";
inline constexpr const char* kPlanOverwriteCaption = "覆盖提示";
// Shown (caption "错误提示") when the drawing could not be written, followed by the reason.
inline constexpr const char* kPlanSaveFailedMessage = "平面图保存失败：";
inline constexpr const char* kPlanElapsedPrefix = "平面绘图用时:";

// Blocks the plan defines.
inline constexpr const char* kKilometrePostBlock = "公里标";
inline constexpr const char* kElementTableBlockSuffix = "线元要素表";  // after the project name

// Layers of the LayerTable (cad_helpers.h) the plan draws on.
inline constexpr int kPlanCentreLineLayer = 1;    // "道路中心线": centre line, edges, IP polygon
inline constexpr int kPlanLabelLayer = 3;         // "桩号标注": chainage labels
inline constexpr int kPlanPointLayer = 4;         // "点": start points of the first and last element
inline constexpr int kPlanTableFrameLayer = 13;   // "一览表表框"
inline constexpr int kPlanTableTextLayer = 14;    // "一览表字体"
inline constexpr int kPlanStakeLayer = 17;        // "逐桩点": kilometre posts, hundred and ten-metre marks
inline constexpr int kPlanIntersectionLayer = 18; // "交点点": IP names

// Colours of the centre line pieces (AutoCAD colour indices).
inline constexpr int kPlanArcColor = 1;     // red
inline constexpr int kPlanSpiralColor = 5;  // blue

// What to draw: the window's fields LK, ZT1–ZT4, Check1 and Check2.
struct PlanOptions {
  double halfWidthM = 0;        // LK: 0 = no edge lines
  double labelHeight = 0;       // ZT1 h1: chainage labels; 0 = none
  double kilometrePostSize = 0; // ZT2 H: kilometre posts and their text; 0 = none
  double hundredHeight = 0;     // ZT3: hundred-metre digits; 0 = none
  bool tenMetreTicks = false;   // ZT4
  bool intersectionPoints = false;  // Check1 "交点线"
  bool elementTable = false;        // Check2 "线元表"
  std::string chainagePrefix = "K";
};

// The options from the window's field texts (a field that is not a number reads as 0).
PlanOptions PlanOptionsFromFields(const std::string& halfWidth, const std::string& zt1,
                                  const std::string& zt2, const std::string& zt3,
                                  const std::string& zt4, bool check1, bool check2,
                                  const std::string& chainagePrefix);

// The project's intersection points, in its parameter folder.
inline constexpr const char* kPlanIntersectionPointFileName = "交点数据.txt";

// An intersection point of "交点数据.txt": name, X, Y.
struct PlanIntersectionPoint {
  std::string name;
  double x = 0;
  double y = 0;
};

// What the plan is drawn from.
struct PlanInput {
  std::string project;
  ElementTable elements;
  std::vector<PlanIntersectionPoint> intersectionPoints;  // empty when the file is missing
};

// Reads "平曲线参数.txt" and "交点数据.txt" from the parameter folder.
PlanInput LoadPlanInput(const std::filesystem::path& parameterFolder, const std::string& project);
// The points of the text of "交点数据.txt": the first line (the start chainage)
// is skipped, every further non-blank line gives name, X and Y.
std::vector<PlanIntersectionPoint> ParsePlanIntersectionPoints(const std::string& fileText);

// The alignment range the window shows ("【平:K0+000～K3+500】"), or "" when
// the table gives a range of 0 to 0 (then kPlanCheckAlignmentMessage is due).
std::string PlanRangeText(const ElementTable& elements, const std::string& chainagePrefix);

// Progress of a drawing run, after every element and every 10 m step.
struct PlanProgress {
  int step = 0;
  int count = 0;
  std::string percentText;  // "05.0%" … "100.0%" (Label2)
  std::string countText;    // "3/15" (Label3)
  std::string detailText;   // the row's seven values, or the chainage (Label4)
};
using PlanProgressFunction = std::function<void(const PlanProgress&)>;

struct PlanDrawingResult {
  bool drawn = false;  // false when the drawing host was unavailable
  double elapsedSeconds = 0;
  std::string elapsedText;  // "平面绘图用时:3秒" (Label4 at the end)
};

// Draws the plan into the connected document (steps after the connection):
// the points, labels, elements, stake marks, element table and IP polygon,
// then zooms to the extents. The blocks "公里标" and <project>"线元要素表" are
// defined afresh (an existing definition is emptied first, so a changed half
// width or table never leaves the old geometry inside the block).
PlanDrawingResult DrawPlan(CadConnection& cad, const PlanInput& input, const PlanOptions& options,
                           Dialogs& dialogs, const PlanProgressFunction& progress = {});

// Saves the active document as the plan drawing: a new file is saved and
// kPlanSavedMessage shown ("提示"); an existing file only after
// kPlanOverwriteQuestion (OK/Cancel, "覆盖提示"). A failed save shows
// kPlanSaveFailedMessage with the reason ("错误提示"). True when saved.
bool SavePlanDrawing(DrawingHost& host, const std::filesystem::path& planPath, Dialogs& dialogs);

// "查看平面图": a missing file shows kPlanDrawingMissingMessage ("提示");
// otherwise the host's active document (after the host's own question about
// unsaved changes) is replaced by the plan drawing. True when it is open.
bool OpenPlanDrawing(CadConnection& cad, const std::filesystem::path& planPath, Dialogs& dialogs);

// The whole "绘制平面图" action: CadConnect, draw, save as the plan drawing of
// the project. Stops after the connection message when no host is there.
PlanDrawingResult RunPlanDrawing(DrawingHost* host, bool maximize, const Workspace& workspace,
                                 const std::string& project, const PlanOptions& options,
                                 Dialogs& dialogs, const PlanProgressFunction& progress = {});

}  // namespace qelvix
