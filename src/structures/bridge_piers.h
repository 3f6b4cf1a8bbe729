// Bridge piers (桥梁): the cap beams (盖梁), the column centres (墩柱) and the
// optional pile caps (承台) of every pier of a bridge on the project's centre
// line, the piers' chainages from the first to the last at equal spans, the
// bridge list of a project ("桥梁参数.txt") and the table of all piers
// ("【name】坐标.csv").
//
// Survey conventions: X northing, Y easting, azimuths in radians clockwise
// from north; angles arrive as D.MMSS texts and are radians inside. Each of
// the three groups of a pier lies along its own axis that crosses the road's
// forward tangent at its own skew angle.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "structures/list_records.h"
#include "structures/structure_coordinates.h"

namespace qelvix {

class Dialogs;
class ProjectEngine;

inline constexpr const char* kBridgeListFileName = "桥梁参数.txt";
inline constexpr const char* kBridgeMissingInputMessage = "您输入的数据有空缺，检查数据的完整性！";
inline constexpr const char* kBridgePileCapMissingMessage = "缺少数据，请检查承台数据的完整性！";
inline constexpr const char* kBridgeRecordMissingMessage =
    "缺少数据，请检查盖梁、墩柱数据的完整性！";
inline constexpr const char* kBridgeZeroSpanMessage = "桥梁跨径不能为0，请检查并重新输入！";
inline constexpr const char* kBridgeOutOfRangeMessage =
    "桥梁桩号不在平曲线范围内，计算停止在此桩号！";
inline constexpr const char* kBridgeNameMessage = "项目名称不能含有“/”或“\\”，请检查并重新输入！";

// The field texts of the window 桥梁, exactly as typed.
struct BridgeFields {
  std::string name;                                            // KM
  std::string first, last, span;                               // KQ, KZ, KJ
  std::string firstNumber;                                     // KX
  std::string capSkew = "90";                                  // J1 α1
  std::string capLeftFace = "90";                              // J2 β1
  std::string capRightFace = "90";                             // J3 γ1
  std::string capInner, capLength, capWidth;                   // A1 a1, B1 b1, c1 c1
  std::string columnSkew;                                      // J4 α2
  std::string columnInner, columnSpacing, columnDiameter;      // A2 a2, B2 b2, c2 d2
  std::string pileCapSkew, pileCapLeftFace, pileCapRightFace;  // J5 α3, J6 β3, J7 γ3
  std::string pileCapInner, pileCapLength, pileCapWidth;       // A3 a3, B3 b3, c3 c3
  bool pileCaps = false;                                       // Check1 "承台"
};

// The control names of the 21 text fields, in the order of a stored line.
inline constexpr std::array<const char*, 21> kBridgeFieldNames = {
    "KM", "KQ", "KZ", "KJ", "KX", "J1", "J2", "J3", "A1", "B1", "c1",
    "J4", "A2", "B2", "c2", "J5", "J6", "J7", "A3", "B3", "c3"};
// The texts of `fields` in that order.
std::array<std::string*, 21> BridgeFieldTexts(BridgeFields& fields);
inline std::array<const std::string*, 21> BridgeFieldTexts(const BridgeFields& fields) {
  const auto texts = BridgeFieldTexts(const_cast<BridgeFields&>(fields));
  std::array<const std::string*, 21> out;
  for (size_t i = 0; i < texts.size(); ++i) out[i] = texts[i];
  return out;
}

// ---- pier chainages ----------------------------------------------------

// The piers of a bridge: from `first` at equal spans (negative: downwards)
// while not beyond `last`.
struct PierLine {
  double first = 0;        // KQ
  double last = 0;         // KZ
  double span = 0;         // KJ, not 0
  double firstNumber = 0;  // KX
};

// The pier line of the typed KQ, KZ, KJ, KX.
PierLine PierLineOf(const std::string& first, const std::string& last, const std::string& span,
                    const std::string& firstNumber);
// N = ⌊(last − first) / span⌋ + 1 (0 when `last` lies behind `first`).
long PierCount(const PierLine& line);
// The chainage of the pier with index i (0 for the first).
double PierChainage(const PierLine& line, long index);
// The number of the pier at chainage S: KX + ⌊(S − KQ) / L⌋.
double PierNumber(const PierLine& line, double chainage);

enum class PierStep { kNext, kPrevious };
// 上一桩号 / 下一桩号 from the chainage shown: one span on in the direction
// of the span (next) or back against it (previous); a step that would pass
// the last pier (next) or the first pier (previous) stays where it is. This
// holds for negative spans too, where the last pier has the smaller chainage.
double StepPier(const PierLine& line, double current, PierStep step);

// ---- points of one pier ------------------------------------------------

struct BridgeGeometry {
  PierLine line;
  double capSkewRad = 0, capLeftFaceRad = 0, capRightFaceRad = 0;
  double capInner = 0, capLength = 0, capWidth = 0;
  double columnSkewRad = 0, columnInner = 0, columnSpacing = 0, columnDiameter = 0;
  bool pileCaps = false;
  double pileCapSkewRad = 0, pileCapLeftFaceRad = 0, pileCapRightFaceRad = 0;
  double pileCapInner = 0, pileCapLength = 0, pileCapWidth = 0;
};

// A cap beam pair or a pile cap pair: the 8 corners 1#..8# (left beam 1#–4#,
// right beam 5#–8#; odd points on the side of increasing chainage when the
// angles are 90) and the axis from its left outer end L2 to its right one R2.
struct BeamPair {
  std::array<PlanePoint, 8> corners;
  PlanePoint axisLeft, axisRight;
};

struct PierPoints {
  BeamPair capBeams;
  std::array<PlanePoint, 4> columns;  // 0#..3#
  std::optional<BeamPair> pileCaps;   // with Check1 only
};

// The two beams about the centre C along the axis ω = τ + skew: inner ends
// `inner` from C, `length` long, `width` wide, end faces at `leftFace` and
// `rightFace` to the axis (radians; their sines must not vanish).
BeamPair BeamPairOf(const PlanePoint& centre, double axisRad, double inner, double length,
                    double width, double leftFaceRad, double rightFaceRad);
PierPoints PierPointsOf(const BridgeGeometry& g, const PlanePoint& centre, double tangentRad);

// ---- checking and reading the fields -------------------------------------

// The problem with the fields as 上一桩号/下一桩号 and the full run see it,
// or nullopt: gaps ("提示"), missing pile-cap data, a span of 0, end-face
// angles of 0 or 180 ("错误提示"); for the table also a name that cannot be
// part of a file name.
struct FieldProblem {
  std::string message;
  std::string caption;
};
std::optional<FieldProblem> BridgeInputProblem(const BridgeFields& fields, bool forTable = false);
// The fields as numbers (not checked).
BridgeGeometry BridgeGeometryOf(const BridgeFields& fields);

// ---- one pier on the centre line ---------------------------------------

// The output fields of one pier.
struct PierResult {
  bool ok = false;             // false: the chainage lies outside the line elements
  double chainage = 0;         // S
  double number = 0;           // KX + ⌊(S − KQ) / L⌋
  std::string x0, y0, m0, z0;  // centre, azimuth text, design elevation
  PlanePoint centre;           // C as the fields show it
  double tangentRad = 0;       // τ
  PierPoints points;
  std::array<std::string, 8> capX, capY;          // X1..X8, Y1..Y8
  std::array<std::string, 4> columnX, columnY;    // X10..X13, Y10..Y13
  std::array<std::string, 8> pileCapX, pileCapY;  // X21..X28, Y21..Y28 ("" without pile caps)
  // Where the labels of the drawing go: the pier number left of the road,
  // the chainage right of it.
  PlanePoint numberLabel, chainageLabel;
};

PierResult ComputePier(ProjectEngine& engine, const BridgeGeometry& geometry, double chainage);

// Every pier in chainage order; stops at the first pier outside the line
// elements (that pier is the last of `piers`, not ok).
struct BridgeRun {
  std::vector<PierResult> piers;
  long count = 0;  // N, the number of piers of the bridge
  bool Complete() const {
    return piers.size() == static_cast<size_t>(count) && (piers.empty() || piers.back().ok);
  }
};
BridgeRun ComputeBridge(ProjectEngine& engine, const BridgeGeometry& geometry);

// ---- the bridge list -----------------------------------------------------

// The 22 comma-separated fields of a BridgeRecord, texts as typed; without
// pile caps fields 16–21 are empty and the flag is "0".
std::string BridgeRecordLine(const BridgeFields& fields);
// A stored line read back (missing fields read as ""); the flag "1" ticks Check1.
BridgeFields ParseBridgeRecord(const std::string& line);
// 记录: the problem (kBridgeRecordMissingMessage or kBridgePileCapMissingMessage,
// "错误提示") or nullopt.
std::optional<std::string> BridgeRecordProblem(const BridgeFields& fields);


// ---- the table of all piers --------------------------------------------

// "【name】坐标.csv" in the result folder.
std::filesystem::path BridgeTablePath(const std::filesystem::path& resultFolder,
                                      const std::string& name);
// The table text (UTF-8, "\n" line ends; written as GBK CR LF): title, column
// heads, then per pier the centre row and the rows of its points.
std::string BridgeTableText(const std::string& name, const BridgeRun& run,
                            const std::string& prefix);
// Writes the table (temp + rename). False and a message on failure.
bool SaveBridgeTable(const std::filesystem::path& resultFolder, const std::string& name,
                     const BridgeRun& run, const std::string& prefix, Dialogs& dialogs,
                     std::filesystem::path* written = nullptr);

}  // namespace qelvix
