// "计算绘图" of the level intersection (平交口): reading the eleven fields,
// drawing the corner layout into the drawing host and saving the stake table.
// Drawn coordinates are survey X (northing), Y (easting) rounded to 4
// decimals; the entities go into the host's active document.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "drawing/level_intersection.h"

namespace qelvix {

class Dialogs;
class DrawingHost;
class WorkbookHost;
struct CadConnection;

inline constexpr const char* kLevelIntersectionMissingText = "请输入全部数据后再计算！";
inline constexpr const char* kLevelIntersectionDoneText = "计算绘图完毕，请自行查看！";
inline constexpr const char* kLevelIntersectionDoneCaption = "Qelvix提示";
// Messages of this program for input the construction cannot use.
inline constexpr const char* kLevelIntersectionNotNumberText = "不是有效的数字，请重新输入！";
inline constexpr const char* kLevelIntersectionWidthText = "主线全宽和副线全宽必须大于0，请重新输入！";
inline constexpr const char* kLevelIntersectionRadiusText = "路口半径不能为负数，请重新输入！";
inline constexpr const char* kLevelIntersectionAngleText =
    "副线右夹角必须大于0°且小于180°，请重新输入！";
inline constexpr const char* kLevelIntersectionSaveFailedText =
    "平交口逐桩坐标表格保存失败，请检查Qelvix目录是否可写！";

// The window's fields in order: Text1 … Text11.
enum LevelIntersectionField {
  kCrossingXField,      // Text1 "交 叉 点 X"
  kCrossingYField,      // Text2 "交 叉 点 Y"
  kMainAzimuthField,    // Text3 "主线方位角", D.MMSS
  kBranchAngleField,    // Text4 "副线右夹角", D.MMSS
  kRadius1Field,        // Text5 "左前R1"
  kRadius2Field,        // Text6 "右前R2"
  kRadius3Field,        // Text7 "右后R3"
  kRadius4Field,        // Text8 "左后R4"
  kIntervalField,       // Text9 "逐 桩 间 距"
  kMainWidthField,      // Text10 "主线全宽 L1"
  kBranchWidthField,    // Text11 "副线全宽 L2"
  kLevelIntersectionFieldCount
};

// The labels of the fields, in field order.
extern const std::array<const char*, kLevelIntersectionFieldCount> kLevelIntersectionLabels;

// The "举例" values (the interval is not part of the example: empty here).
extern const std::array<const char*, kLevelIntersectionFieldCount> kLevelIntersectionExample;

using LevelIntersectionTexts = std::array<std::string, kLevelIntersectionFieldCount>;

struct LevelIntersectionJob {
  LevelIntersectionInput input;
  double intervalM = 1;
};

// Reads the fields. std::nullopt after one message (caption "错误提示"):
// an empty field, a field that is not a number (its label named), a width
// not above 0, a negative radius, a branch angle not strictly between 0° and
// 180° (the construction divides by sin β, sin β/2 and cos β/2, and the arcs
// B and D turn by π − β), or — when the stake table is asked for — an
// interval not above 0.
std::optional<LevelIntersectionJob> ReadLevelIntersectionFields(const LevelIntersectionTexts& texts,
                                                                bool withTable, Dialogs& dialogs);

// Draws a computed intersection: layer 8 "桥承台桩基" the closed outline
// KA–KB–KC–KD–KA; layer 9 "桥轴线" the axes F–Bk and G–H and the arrowhead at
// F (two lines of 30 along α − 160° and α − 200°); layer 10 "横断面线" the
// road edges and the four corner arcs, corner by corner (edge, arc, edge);
// layer 11 "边框" the letters A … D at the arc centres, height 30; zoom to
// extents. Nothing is drawn for geometry that is not valid.
void DrawLevelIntersection(CadConnection& cad, const LevelIntersection& geometry);

struct LevelIntersectionResult {
  bool drawn = false;
  std::optional<std::filesystem::path> tableFile;  // the stake table written
};

// The whole action: reads the fields, builds the stake table (when asked)
// before anything is drawn so that a table that cannot be made stops the
// action with its message, connects to the drawing host (the connection
// message and nothing more without one), draws, saves the table at
// `tablePath` (".xls" written as ".xlsx"; a failure is reported), and ends
// with kLevelIntersectionDoneText.
LevelIntersectionResult RunLevelIntersection(const LevelIntersectionTexts& texts, bool withTable,
                                             DrawingHost* host, bool maximize,
                                             WorkbookHost* workbooks,
                                             const std::filesystem::path& tablePath,
                                             Dialogs& dialogs);

}  // namespace qelvix
