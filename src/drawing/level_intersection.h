// The geometry of a four-leg level intersection of a main road and a branch
// road: the two axes, the road edges, the four corner arcs with their centres
// and tangent points, and the corner points where the edges would meet.
// Survey coordinates (X north, Y east), azimuths clockwise from north.
#pragma once

#include <array>
#include <string>

namespace qelvix {

struct LevelIntersectionInput {
  double x0 = 0;                // crossing point O, northing
  double y0 = 0;                // crossing point O, easting
  double mainAzimuthDms = 0;    // α, forward direction of the main road, D.MMSS
  double branchAngleDms = 0;    // β, clockwise from the main road's forward
                                // direction to the branch's forward direction, D.MMSS
  double radiusFrontLeft = 0;   // R1, corner A
  double radiusFrontRight = 0;  // R2, corner B
  double radiusRearRight = 0;   // R3, corner C
  double radiusRearLeft = 0;    // R4, corner D
  double mainWidthM = 0;        // L1, full width of the main road
  double branchWidthM = 0;      // L2, full width of the branch road
};

struct PlanPoint {
  double x = 0;
  double y = 0;
};

// One corner arc, turning right, as a line element from chainage 0 to its
// length.
struct CornerArc {
  std::string stakePrefix;  // "AK", "BK", "CK", "DK"
  PlanPoint centre;
  double radius = 0;
  PlanPoint start;
  double startAzimuthRad = 0;
  double centralAngleRad = 0;
  double length = 0;  // radius · central angle
  // The tangent point where the arc ends.
  PlanPoint end;
};

struct LevelIntersection {
  // False when β is 0 or 180 degrees (or an input is not finite): the
  // construction divides by zero and the points are not usable.
  bool valid = false;
  double mainAzimuthRad = 0;    // α
  double branchAngleRad = 0;    // β
  double branchAzimuthRad = 0;  // γ = α + β
  PlanPoint crossing;           // O
  PlanPoint mainForwardEnd, mainBackEnd;        // F, Bk: O ± 200 along α
  PlanPoint branchRearEnd, branchFrontEnd;      // G, H: O ∓ 200 along γ
  PlanPoint shift1, shift2;                     // S1, S2
  // Edge ends: F ∓ W1·n, Bk ∓ W1·n, G ∓ W2·m, H ∓ W2·m (n, m the right-hand
  // normals of the main and the branch road).
  PlanPoint mainForwardLeft, mainForwardRight, mainBackLeft, mainBackRight;
  PlanPoint branchRearLeft, branchRearRight, branchFrontLeft, branchFrontRight;
  // Tangent points: TA1, TA2, TB1, TB2, TC1, TC2, TD1, TD2.
  std::array<PlanPoint, 2> tangentA{}, tangentB{}, tangentC{}, tangentD{};
  // Corner points KA … KD.
  std::array<PlanPoint, 4> cornerPoints{};
  // Arcs A (front left), B (front right), C (rear right), D (rear left).
  std::array<CornerArc, 4> arcs{};
};

LevelIntersection ComputeLevelIntersection(const LevelIntersectionInput& input);

}  // namespace qelvix
