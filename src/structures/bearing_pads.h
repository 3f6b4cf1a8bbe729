// Bearing pads and pile groups (支座桩基): for every pier of a bridge the pad
// stones (支座垫石) on top of the pier and the piles of its pile group
// (群桩基础), each listed position mirrored left/right of the centre line and
// front/back of the pier axis; the list of a project ("支座桩基参数.txt") and
// the drawing into the plan drawing. Piers stand as in bridge_piers.h.
//
// Survey conventions: X northing, Y easting, azimuths in radians clockwise
// from north; angles arrive as D.MMSS texts and are radians inside.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "structures/bridge_drawing.h"
#include "structures/bridge_piers.h"

namespace qelvix {

inline constexpr const char* kBearingListFileName = "支座桩基参数.txt";
inline constexpr const char* kBearingNothingChosenMessage = "支座垫石和群桩基础必须至少选择一个！";
inline constexpr const char* kBearingPadMissingMessage =
    "您输入的【垫石】数据有空缺，检查数据的完整性！";
inline constexpr const char* kBearingPileMissingMessage =
    "您输入的【群桩】基础数据有空缺，检查数据的完整性！";
inline constexpr const char* kBearingRecordMissingMessage =
    "缺少数据，请检查盖梁、墩柱数据的完整性！";
inline constexpr const char* kBearingZeroSpanMessage = "墩间距不能为0，请检查并重新输入！";
inline constexpr const char* kBearingPlanSaveQuestion =
    "您确定把【垫石群桩】加载到平面图中并保存吗？";

// The field texts of the window 支座桩基, exactly as typed, in the order of
// a stored line (the 14 fields), and the two check boxes.
struct BearingFields {
  std::string name, first, last, span, firstNumber;  // KM KQ KZ KJ KX
  std::string padSkew = "90";                        // J1 α1
  std::string padOffsets, padDistances;              // A1, B1: lists separated by ";"
  std::string padWidth, padLength;                   // c1, D1
  std::string pileSkew = "90";                       // J2 α2
  std::string pileOffsets, pileDistances;            // A2, B2
  std::string pileDiameter;                          // D2
  bool pads = true;                                  // Check2 "支座垫石"
  bool piles = true;                                 // Check3 "群桩基础"
};

// The control names of the 14 text fields, in the order of a stored line.
inline constexpr std::array<const char*, 14> kBearingFieldNames = {
    "KM", "KQ", "KZ", "KJ", "KX", "J1", "A1", "B1", "c1", "D1", "J2", "A2", "B2", "D2"};
// The texts of `fields` in that order.
std::array<std::string*, 14> BearingFieldTexts(BearingFields& fields);

// The offsets a paired with the distances b: the i-th a with the i-th b; a
// shorter b list lends its last b to the remaining offsets, an empty one
// gives b = 0. Items are separated by ";"; an item that is not a number
// reads as 0, an empty item (a ";" at the end) is left out.
std::vector<std::pair<double, double>> PairOffsets(const std::string& offsets,
                                                   const std::string& distances);

// One pad: the corners K1..K4 (K1K2 and K3K4 along the road, K1K4 and K2K3
// along the pad axis) and its two centre lines.
struct Pad {
  std::array<PlanePoint, 4> corners;
  std::array<PlanePoint, 2> alongAxis;  // midpoint of K1K2 to midpoint of K3K4
  std::array<PlanePoint, 2> alongRoad;  // midpoint of K1K4 to midpoint of K2K3
};

// The pads of one list item at a pier: left front, left back, right front,
// right back (no back row when b = 0). ω = τ + α1; width c along ω, length
// d along the tangent τ.
std::vector<Pad> PadsOf(const PlanePoint& centre, double tangentRad, double skewRad, double offset,
                        double distance, double width, double length);
// The pile centres of one list item at a pier: four with b ≠ 0 (left ahead,
// left behind, right ahead, right behind of the pier axis), else two on it.
std::vector<PlanePoint> PilesOf(const PlanePoint& centre, double tangentRad, double skewRad,
                                double offset, double distance);

// The problem with the fields for 平面展图, or nullopt: nothing chosen, pad
// or pile gaps (only of what is chosen), a spacing of 0.
std::optional<FieldProblem> BearingInputProblem(const BearingFields& fields);
// 记录数据: all 14 fields are needed.
bool BearingRecordMissing(const BearingFields& fields);

// Every pier's pads and piles on the centre line (what is chosen). Stops at
// the first pier outside the line elements (outsideAt says where).
struct BearingPier {
  double chainage = 0;
  PlanePoint centre;
  double tangentRad = 0;
  std::vector<Pad> pads;
  std::vector<PlanePoint> piles;
};
struct BearingRun {
  std::vector<BearingPier> piers;
  long count = 0;                   // N
  std::optional<double> outsideAt;  // the pier outside the alignment
  double pileDiameter = 0;
};
BearingRun ComputeBearings(ProjectEngine& engine, const BearingFields& fields);

// Layer 7 the pad outlines K1→K2→K3→K4→K1, layer 9 their centre lines (all
// pads of all piers first), then layer 8 the pile circles (diameter D2);
// the view is centred on each pier in turn.
void DrawBearings(CadConnection& cad, const BearingRun& run);

// ---- the list --------------------------------------------------------------

std::string BearingRecordLine(const BearingFields& fields);
BearingFields ParseBearingRecord(const std::string& line);

}  // namespace qelvix
