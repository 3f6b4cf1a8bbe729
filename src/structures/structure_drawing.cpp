#include "structures/structure_drawing.h"

#include "structures/bridge_drawing.h"

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "platform/dialogs.h"

namespace qelvix {

namespace {

// Layers and the label geometry of the drawing.
constexpr int kStructureLayer = 5;
constexpr int kStructureAxisLayer = 6;
constexpr int kChainageTextStyle = 1;
constexpr double kLabelHeight = 0.8;
// The leader leaves the centre 162° (6 m) clockwise from the tangent for a
// skew up to 90°, else 18° (5 m), so it stays clear of the structure.
constexpr double kLeaderTurnSmallSkew = 2.827433388230811;
constexpr double kLeaderTurnLargeSkew = 0.314159265358979;

}  // namespace

void DrawStructure(CadConnection& cad, const StructureResult& r, const std::string& prefix) {
  const auto& b = r.points.body;
  const auto& w = r.points.wing;
  CadSetLayer(cad, kStructureLayer);
  CadPolylineThrough(cad, {b[0], b[1], b[3], b[2], b[0]});  // 左前 左后 右后 右前
  CadPolylineThrough(cad, {b[0], b[1], w[2], w[0], b[0]});  // left wing walls
  CadPolylineThrough(cad, {b[2], b[3], w[5], w[3], b[2]});  // right wing walls

  CadSetLayer(cad, kStructureAxisLayer);
  CadPolylineThrough(cad, {w[1], w[4]});

  CadSetTextStyle(cad, kChainageTextStyle);
  const std::string label = ChainageTextFixed(r.chainage, prefix);
  const double tau = r.tangentRad;
  const PlanePoint leaderCorner = r.skewDms <= 90
                                      ? StepAlong(r.centre, 6, tau + kLeaderTurnSmallSkew)
                                      : StepAlong(r.centre, 5, tau + kLeaderTurnLargeSkew);
  // The leader runs under the label: 0.8 per character after the first.
  double characters = 0;
  for (unsigned char ch : label)
    if ((ch & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes: one per character
  const PlanePoint leaderEnd =
      StepAlong(leaderCorner, kLabelHeight * (characters - 1), tau + kHalfPi);
  CadPolylineThrough(cad, {r.centre, leaderCorner, leaderEnd});
  const PlanePoint textAt = StepAlong(leaderCorner, 0.2, tau);
  CadText(cad, label, textAt.x, textAt.y, tau, kLabelHeight, 1);
}

StructurePlanOutcome DrawStructureIntoPlan(DrawingHost* host, Dialogs& dialogs,
                                           const StructureResult& result,
                                           const std::string& prefix,
                                           const StructurePlanRequest& request) {
  return DrawIntoPlanDrawing(host, dialogs, request, kPlanSaveQuestion, [&](CadConnection& cad) {
    DrawStructure(cad, result, prefix);
    return true;
  });
}

}  // namespace qelvix
