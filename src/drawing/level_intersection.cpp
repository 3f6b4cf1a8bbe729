/*
 * Builds the plan geometry of a four-leg level intersection in one pass from the crossing point,
 * the D.MMSS angles, the road widths and the four corner radii. The angles are converted to
 * radians first. Unit vectors and right-hand normals then place the axis ends, the shift points,
 * the arc centres and the tangent, corner and arc data, each step using the earlier ones. Validity
 * is judged last, after every point has been filled in.
 */
#include "drawing/level_intersection.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/number_rules.h"

namespace qelvix {
namespace {

// With X north and Y east, cos gives the northing and sin the easting, so the vector points along
// a clockwise-from-north azimuth.
PlanPoint Dir(double azimuthRad) { return {std::cos(azimuthRad), std::sin(azimuthRad)}; }
PlanPoint operator+(PlanPoint a, PlanPoint b) { return {a.x + b.x, a.y + b.y}; }
PlanPoint operator-(PlanPoint a, PlanPoint b) { return {a.x - b.x, a.y - b.y}; }
PlanPoint operator*(double k, PlanPoint a) { return {k * a.x, k * a.y}; }

bool Finite(PlanPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

LevelIntersection ComputeLevelIntersection(const LevelIntersectionInput& in) {
  LevelIntersection r;
  const double alpha = DmsToRadians(in.mainAzimuthDms);
  const double beta = DmsToRadians(in.branchAngleDms);
  const double gamma = alpha + beta;
  r.mainAzimuthRad = alpha;
  r.branchAngleRad = beta;
  r.branchAzimuthRad = gamma;

  const PlanPoint o{in.x0, in.y0};
  // Adding a quarter turn gives the right-hand normals n and m. The edges lie at ±half width along
  // them.
  const PlanPoint n = Dir(alpha + kHalfPi);
  const PlanPoint m = Dir(gamma + kHalfPi);
  const double w1 = in.mainWidthM / 2;
  const double w2 = in.branchWidthM / 2;
  const double r1 = in.radiusFrontLeft, r2 = in.radiusFrontRight;
  const double r3 = in.radiusRearRight, r4 = in.radiusRearLeft;

  r.crossing = o;
  // The axes are drawn 200 units each way from O, whatever the road widths.
  r.mainForwardEnd = o + 200 * Dir(alpha);
  r.mainBackEnd = o - 200 * Dir(alpha);
  r.branchRearEnd = o - 200 * Dir(gamma);
  r.branchFrontEnd = o + 200 * Dir(gamma);

  // The shift points move the corners of the narrower road's edges onto the
  // wider road's; w is the half width of the narrower road.
  double w = 0;
  // The wider road decides the shift. For example, L1 = 20 and L2 = 12 at β = 90° give d = (10 −
  // 6) / 1 = 4, so S1 and S2 lie 4 from O along the branch axis and w = 6.
  if (in.mainWidthM >= in.branchWidthM) {
    double d = (w1 - w2) / std::sin(beta);
    r.shift1 = o - d * Dir(gamma);
    r.shift2 = o + d * Dir(gamma);
    w = w2;
  } else {
    double d = (w2 - w1) / std::sin(beta);
    r.shift1 = o + d * Dir(alpha);
    r.shift2 = o - d * Dir(alpha);
    w = w1;
  }
  // Each centre lies on a bisector of its corner, offset by radius plus w. A and C use cos of β/2,
  // and B and D use sin of β/2.
  const double half = beta / 2;
  const PlanPoint ca = r.shift1 + (r1 + w) / std::cos(half) * Dir(alpha + half - kHalfPi);
  const PlanPoint cb = (in.mainWidthM >= in.branchWidthM ? r.shift2 : r.shift1) +
                       (r2 + w) / std::sin(half) * Dir(alpha + half);
  const PlanPoint cc = r.shift2 + (r3 + w) / std::cos(half) * Dir(alpha + half + kHalfPi);
  const PlanPoint cd = (in.mainWidthM >= in.branchWidthM ? r.shift1 : r.shift2) +
                       (r4 + w) / std::sin(half) * Dir(alpha + half + kPi);

  r.tangentA = {ca + r1 * n, ca + r1 * m};
  r.tangentB = {cb - r2 * n, cb + r2 * m};
  r.tangentC = {cc - r3 * m, cc - r3 * n};
  r.tangentD = {cd - r4 * m, cd + r4 * n};

  r.mainForwardLeft = r.mainForwardEnd - w1 * n;
  r.mainForwardRight = r.mainForwardEnd + w1 * n;
  r.mainBackLeft = r.mainBackEnd - w1 * n;
  r.mainBackRight = r.mainBackEnd + w1 * n;
  r.branchRearLeft = r.branchRearEnd - w2 * m;
  r.branchRearRight = r.branchRearEnd + w2 * m;
  r.branchFrontLeft = r.branchFrontEnd - w2 * m;
  r.branchFrontRight = r.branchFrontEnd + w2 * m;

  r.cornerPoints = {ca + r1 / std::cos(half) * Dir(alpha + kHalfPi + half),
                    cb + r2 / std::sin(half) * Dir(alpha - kPi + half),
                    cc + r3 / std::cos(half) * Dir(alpha - kHalfPi + half),
                    cd + r4 / std::sin(half) * Dir(alpha + half)};

  // A and C turn through β and B and D through π − β. At β = 90° all four are quarter arcs of
  // length R·π/2.
  r.arcs[0] = {"AK", ca, r1, r.tangentA[0], alpha + kPi, beta, r1 * beta, r.tangentA[1]};
  r.arcs[1] = {"BK", cb, r2, r.tangentB[1], gamma + kPi, kPi - beta, r2 * (kPi - beta),
               r.tangentB[0]};
  r.arcs[2] = {"CK", cc, r3, r.tangentC[1], alpha, beta, r3 * beta, r.tangentC[0]};
  r.arcs[3] = {"DK", cd, r4, r.tangentD[0], gamma, kPi - beta, r4 * (kPi - beta),
               r.tangentD[1]};

  // The sin β test catches β = 0 and β = 180°, where the divisions above have no finite result.
  r.valid = std::isfinite(alpha) && std::isfinite(beta) &&
            std::fabs(std::sin(beta)) > 1e-12;
  for (const auto& arc : r.arcs)
    if (!Finite(arc.centre) || !Finite(arc.start) || !Finite(arc.end) ||
        !std::isfinite(arc.length))
      r.valid = false;
  return r;
}

}  // namespace qelvix
