// Inverse projection by the along-track iteration, started from the feet
// that the centre-line samples predict, keeping the nearest foot.
#include "alignment/inverse_projection.h"

#include <algorithm>
#include <cmath>

#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

constexpr int kMaxRounds = 100;
constexpr double kStopStepM = 0.001;     // the iteration stops at a step of 1 mm
constexpr double kEndMarginM = 0.0001;   // K is kept this far inside the ends
constexpr double kCheckToleranceM = 0.003;
constexpr double kKeepStartToleranceM = 0.001;
constexpr std::size_t kMaxSeeds = 3;

// The work of the centre-line evaluations of one point, counted in the
// Simpson double steps LineElementCentre takes for them: on a clothoid one
// per metre from the element's start (at least 20, at most 1,000,000), on
// straights and arcs one. What a point may spend on its search (the final
// check of each foot is always made):
constexpr double kMaxSearchWork = 1'000'000;

class SearchWork {
 public:
  explicit SearchWork(const ElementTable& table) : table_(table) {}
  // Charges an evaluation at chainage k; false when nothing was left for it.
  bool Take(double k) {
    const bool left = left_ > 0;
    left_ -= Cost(k);
    return left;
  }
  bool Spent() const { return left_ <= 0; }

 private:
  double Cost(double k) const {
    const LineElement* row = ElementAt(table_, k);
    if (row == nullptr) return 1;
    const bool clothoid =
        !(row->startRadius == 0 && row->endRadius == 0) && row->startRadius != row->endRadius;
    if (!clothoid) return 1;
    const double d = std::abs(k - row->startChainage);
    return std::isfinite(d) ? std::clamp(d, 20.0, 1e6) : 1e6;
  }

  const ElementTable& table_;
  double left_ = kMaxSearchWork;
};

struct Foot {
  double chainage = 0;
  double offset = 0;
  int rounds = 0;
  bool passed = false;
  bool cut = false;  // the iteration stopped at the work bound
  AlignmentEvaluation check;
};

// The along-track iteration from one start chainage, and the check that the
// foot and offset found reproduce the point (on the 4-decimal texts).
// The first round is always made.
Foot IterateFrom(const ElementTable& table, double start, double x, double y, SearchWork& work) {
  const double first = table.Start();
  const double last = table.End();
  double k = start;
  double across = 0;
  double thetaRad = 0;
  int rounds = 0;
  bool cut = false;
  for (int round = 1; round <= kMaxRounds; ++round) {
    if (!work.Take(k) && round > 1) {
      cut = true;
      break;
    }
    rounds = round;
    const AlignmentEvaluation ev = EvaluateAlignment(table, k, 0, 90);
    if (!ev.outOfRange) thetaRad = ev.point.azimuthRad;
    const double xc = Val(ev.alignmentText[0]);
    const double yc = Val(ev.alignmentText[1]);
    const BearingResult b = BearingDistance(xc, yc, x, y);
    const double along = b.distance * std::cos(b.azimuthRad - thetaRad);
    across = b.distance * std::sin(b.azimuthRad - thetaRad);
    double next = k + along;
    if (next < first) next = first + kEndMarginM;
    if (next > last) next = last - kEndMarginM;
    // K held at an end by the clamp: every further round would repeat this
    // one exactly, so the result of the remaining rounds is already known.
    const bool repeats = next == k;
    k = next;
    if (std::abs(along) <= kStopStepM || repeats) break;
  }
  Foot foot;
  foot.chainage = k;
  foot.offset = across;
  foot.rounds = rounds;
  foot.cut = cut;
  work.Take(k);
  foot.check = EvaluateAlignment(table, k, across, 90);
  // The point is reproduced when the offset point lies within 3 mm of it in
  // both coordinates (compared as signed values, so that a project in
  // negative local coordinates is checked as well as one in positive).
  foot.passed = !foot.check.outOfRange &&
                std::abs(Val(foot.check.alignmentText[0]) - x) < kCheckToleranceM &&
                std::abs(Val(foot.check.alignmentText[1]) - y) < kCheckToleranceM;
  return foot;
}

// Sharpens a seed onto the perpendicular foot near it: Newton steps on the
// osculating circle of the element at the current chainage (exact on arcs
// and straights), each step limited to maxStepM. The along-track iteration
// then starts on the foot and settles in its first round, also where it
// would not settle by itself (a point farther outside a tight curve than
// its radius). Returns the seed unchanged when the steps do not settle
// (or the work bound stops them).
double PolishSeed(const ElementTable& table, double seed, double x, double y, double maxStepM,
                  SearchWork& work) {
  const double first = table.Start();
  const double last = table.End();
  double k = seed;
  for (int step = 0; step < 8; ++step) {
    if (!work.Take(k)) return seed;
    const LineElement* row = ElementAt(table, k);
    if (!row) return seed;
    const double s = k - row->startChainage;
    const HeadingLaw law = ElementHeadingLaw(*row);
    const double heading = law.HeadingRad(s);
    const double curvature = law.Curvature(s);
    const CentrePoint centre = LineElementCentre(k, *row);
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    const double along = dx * std::cos(heading) + dy * std::sin(heading);
    const double across = -dx * std::sin(heading) + dy * std::cos(heading);
    double ds = along;
    if (std::abs(curvature) >= 1e-12)
      ds = std::atan2(along * curvature, 1 - across * curvature) / curvature;
    ds = std::clamp(ds, -maxStepM, maxStepM);
    const double next = std::clamp(k + ds, first, last);
    // Newton's steps shrink quadratically: after a step of under 1 cm the
    // next one would be far below a micrometre.
    if (!(std::abs(next - k) >= 0.01)) return next;  // settled (or not a number: stop)
    k = next;
  }
  return seed;
}

// A foot that reproduces the point beats one that does not; then the
// smaller |offset| wins.
bool Better(const Foot& a, const Foot& b) {
  if (a.passed != b.passed) return a.passed;
  return std::abs(a.offset) < std::abs(b.offset);
}

InverseResult Fill(const Foot& foot, const Profile& profile, const TemplateTables& tables,
                   TransitionModes modes) {
  InverseResult r;
  r.chainage = foot.chainage;
  r.offset = foot.offset;
  r.chainageText = FormatDecimals(foot.chainage, 3);
  r.offsetText = FormatDecimals(foot.offset, 3);
  const ProfileResult p = ProfileElevation(profile, foot.chainage);
  r.profileText = p.text;
  r.profileElevation = p.Elevation();
  const TemplateEvaluation t = TemplateElevation(tables, profile, modes, foot.chainage, foot.offset);
  r.elevationText = t.text;
  r.elevation = t.elevation;
  r.inverseFailed = !foot.passed;
  r.rounds = foot.rounds;
  r.searchCut = foot.cut;
  if (!foot.check.outOfRange) {
    r.centre = foot.check.centre;
    r.point = foot.check.point;
  }
  return r;
}

}  // namespace

InverseResult InverseProject(const ElementTable& table, const AlignmentSamples& samples,
                             const Profile& profile, const TemplateTables& tables,
                             TransitionModes modes, double x, double y,
                             const InverseOptions& options) {
  const double first = table.Start();
  const double last = table.End();
  const double middle = (first + last) * 0.5;
  if (table.Empty() || !std::isfinite(x) || !std::isfinite(y)) {
    Foot none;
    none.chainage = middle;
    return Fill(none, profile, tables, modes);
  }

  std::vector<InverseSeed> seeds = samples.Seeds(x, y, kMaxSeeds);
  if (seeds.empty()) seeds.push_back({middle, 0, false});
  const double maxStepM = 2 * samples.MaxStep() + 1;
  SearchWork work(table);
  auto fromSeed = [&](const InverseSeed& seed) {
    const double start =
        seed.beyondEnd ? seed.chainage : PolishSeed(table, seed.chainage, x, y, maxStepM, work);
    return IterateFrom(table, start, x, y, work);
  };
  Foot best = fromSeed(seeds.front());
  for (std::size_t i = 1; i < seeds.size(); ++i) {
    if (work.Spent()) {
      best.cut = true;
      break;
    }
    Foot foot = fromSeed(seeds[i]);
    if (Better(foot, best)) best = std::move(foot);
  }

  if (options.keepStart && options.lastChainage) {
    const double lastK = *options.lastChainage;
    if (work.Spent()) {
      best.cut = true;
    } else if (first <= lastK && lastK < last) {
      Foot foot = IterateFrom(table, lastK, x, y, work);
      if ((foot.passed || !best.passed) &&
          std::abs(foot.offset) <= std::abs(best.offset) + kKeepStartToleranceM)
        best = std::move(foot);
    }
  }
  return Fill(best, profile, tables, modes);
}

InverseResult InverseProject(const ElementTable& table, const Profile& profile,
                             const TemplateTables& tables, TransitionModes modes, double x,
                             double y, const InverseOptions& options) {
  const AlignmentSamples samples(table);
  return InverseProject(table, samples, profile, tables, modes, x, y, options);
}

}  // namespace qelvix
