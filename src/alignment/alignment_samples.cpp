// Centre-line samples for seeding the inverse projection, and the search of
// the nearest local minima of the sampled distance. Samples are grouped in
// chunks with bounding boxes, so a query looks only at the chunks that can
// hold a sample near the nearest one.
#include "alignment/alignment_samples.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "alignment/line_element.h"

namespace qelvix {
namespace {

constexpr std::size_t kChunkSize = 32;
// How much larger than the best a predicted |offset| may be for its seed
// still to be tried (metres): the osculating-circle prediction is good to a
// few millimetres even where the curvature jumps between two samples.
constexpr double kSeedToleranceM = 0.05;
// Seeds closer than this along the line are the same seed (metres).
constexpr double kSameSeedM = 0.01;

double Square(double v) { return v * v; }

}  // namespace

AlignmentSamples::AlignmentSamples(const ElementTable& table, double spacingM) {
  start_ = table.Start();
  end_ = table.End();
  if (!(spacingM > 0) || !std::isfinite(spacingM)) spacingM = kDefaultSpacingM;

  double total = 0;
  for (const LineElement& row : table.rows) {
    const double length = row.endChainage - row.startChainage;
    if (length > 0 && std::isfinite(length)) total += length;
  }
  double spacing = spacingM;
  if (std::isfinite(total) && total / kMaxSamples > spacing) spacing = total / kMaxSamples;
  if (!std::isfinite(total)) spacing = std::numeric_limits<double>::max();

  auto push = [&](const AlignmentSample& s) {
    // The end of one element is the start of the next: keep one sample.
    if (!samples_.empty()) {
      const AlignmentSample& last = samples_.back();
      if (last.chainage == s.chainage && std::abs(last.x - s.x) < 1e-6 &&
          std::abs(last.y - s.y) < 1e-6) {
        samples_.back() = s;
        return;
      }
    }
    samples_.push_back(s);
  };

  for (const LineElement& row : table.rows) {
    const double length = row.endChainage - row.startChainage;
    // Only elements that EvaluateAlignment can reach.
    if (!(length > 0) || !std::isfinite(length)) continue;
    double count = std::ceil(length / spacing);
    if (!(count >= 1)) count = 1;
    if (count > kMaxSamplesPerElement) count = kMaxSamplesPerElement;
    const auto m = static_cast<std::size_t>(count);
    const double step = length / static_cast<double>(m);
    maxStep_ = std::max(maxStep_, step);

    const HeadingLaw law = ElementHeadingLaw(row);
    const double theta0 = law.theta0Rad;
    const double k0 = law.k0;
    const double k1 = row.endRadius != 0 ? 1 / row.endRadius : 0;
    auto heading = [&](double s) { return law.HeadingRad(s); };
    auto distanceAt = [&](std::size_t j) {
      return j == m ? length : static_cast<double>(j) * step;
    };
    auto chainageAt = [&](std::size_t j) {
      return j == m ? row.endChainage : row.startChainage + static_cast<double>(j) * step;
    };

    const bool clothoid = !(k0 == 0 && k1 == 0) && row.startRadius != row.endRadius;
    if (!clothoid) {
      for (std::size_t j = 0; j <= m; ++j) {
        const double s = distanceAt(j);
        const CentrePoint p = LineElementCentre(chainageAt(j), row);
        push({chainageAt(j), p.x, p.y, heading(s), law.Curvature(s)});
      }
      continue;
    }
    // Clothoid: Simpson's rule from each sample to the next, so the cost
    // grows with the length and not with its square.
    double x = row.startX;
    double y = row.startY;
    push({row.startChainage, x, y, theta0, k0});
    for (std::size_t j = 1; j <= m; ++j) {
      const double s0 = distanceAt(j - 1);
      const double s1 = distanceAt(j);
      constexpr int kSteps = 8;  // even
      const double h = (s1 - s0) / kSteps;
      double sumCos = std::cos(heading(s0)) + std::cos(heading(s1));
      double sumSin = std::sin(heading(s0)) + std::sin(heading(s1));
      for (int i = 1; i < kSteps; ++i) {
        const double t = heading(s0 + i * h);
        const double w = (i % 2 == 1) ? 4.0 : 2.0;
        sumCos += w * std::cos(t);
        sumSin += w * std::sin(t);
      }
      x += h / 3 * sumCos;
      y += h / 3 * sumSin;
      push({chainageAt(j), x, y, heading(s1), law.Curvature(s1)});
    }
  }

  for (std::size_t begin = 0; begin < samples_.size(); begin += kChunkSize) {
    Chunk chunk;
    chunk.begin = begin;
    chunk.end = std::min(samples_.size(), begin + kChunkSize);
    chunk.minX = chunk.maxX = samples_[begin].x;
    chunk.minY = chunk.maxY = samples_[begin].y;
    for (std::size_t i = begin; i < chunk.end; ++i) {
      chunk.minX = std::min(chunk.minX, samples_[i].x);
      chunk.maxX = std::max(chunk.maxX, samples_[i].x);
      chunk.minY = std::min(chunk.minY, samples_[i].y);
      chunk.maxY = std::max(chunk.maxY, samples_[i].y);
    }
    chunks_.push_back(chunk);
  }
}

InverseSeed AlignmentSamples::Refine(std::size_t index, double x, double y) const {
  // Foot of the point on the osculating circle of a sample: returns the
  // distance along the circle from the sample to the foot.
  auto footOnCircle = [&](const AlignmentSample& s) {
    const double dx = x - s.x;
    const double dy = y - s.y;
    const double a = dx * std::cos(s.headingRad) + dy * std::sin(s.headingRad);
    const double c = -dx * std::sin(s.headingRad) + dy * std::cos(s.headingRad);
    const double k = s.curvature;
    if (std::abs(k) < 1e-12) return a;
    return std::atan2(a * k, 1 - c * k) / k;
  };

  const bool hasNext = index + 1 < samples_.size();
  const bool hasPrev = index > 0;
  const double nextStep = hasNext ? samples_[index + 1].chainage - samples_[index].chainage : 0;
  const double prevStep = hasPrev ? samples_[index].chainage - samples_[index - 1].chainage : 0;
  std::size_t b = index;
  double ds = footOnCircle(samples_[index]);
  // The foot lies nearer a neighbour: predict it from the neighbour's
  // circle, which holds the curvature of that stretch.
  if (hasNext && nextStep > 0 && ds > nextStep / 2) {
    b = index + 1;
    ds = footOnCircle(samples_[b]);
  } else if (hasPrev && prevStep > 0 && ds < -prevStep / 2) {
    b = index - 1;
    ds = footOnCircle(samples_[b]);
  }
  // A local minimum of the sampled distance has its foot within the two
  // neighbouring steps; beyond them the circle is no guide.
  double chainage = samples_[b].chainage + ds;
  if (hasNext && nextStep > 0) chainage = std::min(chainage, samples_[index + 1].chainage);
  if (hasPrev && prevStep > 0) chainage = std::max(chainage, samples_[index - 1].chainage);
  const AlignmentSample& base = samples_[b];
  ds = chainage - base.chainage;

  // The predicted foot on the base sample's circle and the offset there.
  const double k = base.curvature;
  const double phi = ds * k;
  double along = ds;
  double side = 0.5 * k * ds * ds;
  if (std::abs(k) >= 1e-9) {
    along = std::sin(phi) / k;
    side = (1 - std::cos(phi)) / k;
  }
  const double ct = std::cos(base.headingRad);
  const double st = std::sin(base.headingRad);
  const double px = base.x + along * ct - side * st;
  const double py = base.y + along * st + side * ct;
  const double heading = base.headingRad + phi;
  const double rx = x - px;
  const double ry = y - py;
  const double across = -rx * std::sin(heading) + ry * std::cos(heading);
  const double distance = std::hypot(rx, ry);

  InverseSeed seed;
  seed.beyondEnd = chainage < start_ || chainage > end_;
  seed.chainage = std::clamp(chainage, start_, std::max(start_, end_));
  seed.offsetEstimate = across < 0 ? -distance : distance;
  return seed;
}

std::vector<InverseSeed> AlignmentSamples::Seeds(double x, double y, std::size_t maxSeeds) const {
  std::vector<InverseSeed> seeds;
  if (samples_.empty() || maxSeeds == 0 || !std::isfinite(x) || !std::isfinite(y)) return seeds;

  auto distance2 = [&](std::size_t i) {
    return Square(samples_[i].x - x) + Square(samples_[i].y - y);
  };
  auto boxDistance2 = [&](const Chunk& c) {
    const double dx = x < c.minX ? c.minX - x : (x > c.maxX ? x - c.maxX : 0.0);
    const double dy = y < c.minY ? c.minY - y : (y > c.maxY ? y - c.maxY : 0.0);
    return dx * dx + dy * dy;
  };

  // Chunks nearest first (a heap, so only the chunks visited are ordered).
  std::vector<std::pair<double, std::size_t>> heap;
  heap.reserve(chunks_.size());
  for (std::size_t c = 0; c < chunks_.size(); ++c) heap.emplace_back(boxDistance2(chunks_[c]), c);
  const auto farther = [](const auto& a, const auto& b) { return a.first > b.first; };
  std::make_heap(heap.begin(), heap.end(), farther);

  struct Candidate {
    double distance2;
    InverseSeed seed;
  };
  std::vector<Candidate> candidates;
  // Local minima are gathered up to one sample step beyond the nearest one
  // whose foot lies within the alignment: a nearer foot cannot hide further
  // away than that.
  const double margin = maxStep_;
  const double inf = std::numeric_limits<double>::infinity();
  double limit2 = inf;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), farther);
    const auto [bound2, c] = heap.back();
    heap.pop_back();
    if (bound2 > limit2) break;
    for (std::size_t i = chunks_[c].begin; i < chunks_[c].end; ++i) {
      const double d2 = distance2(i);
      if (d2 > limit2 || std::isnan(d2)) continue;
      const double prev = i > 0 ? distance2(i - 1) : inf;
      const double next = i + 1 < samples_.size() ? distance2(i + 1) : inf;
      if (!(d2 <= prev && d2 <= next)) continue;
      const InverseSeed seed = Refine(i, x, y);
      candidates.push_back({d2, seed});
      // Never below d2 itself: far from the line (coordinates of 1e17 m)
      // the margin vanishes in the rounding, and the square of the root may
      // then fall an ulp short of d2 and shut out the nearest foot.
      if (!seed.beyondEnd)
        limit2 = std::min(limit2, std::max(d2, Square(std::sqrt(d2) + margin)));
    }
  }
  if (candidates.empty()) return seeds;  // only when the distances are not numbers

  std::vector<InverseSeed> within;
  const Candidate* nearestEnd = nullptr;
  for (const Candidate& c : candidates) {
    if (c.seed.beyondEnd) {
      if (!nearestEnd || c.distance2 < nearestEnd->distance2) nearestEnd = &c;
    } else if (c.distance2 <= limit2) {
      within.push_back(c.seed);
    }
  }
  if (within.empty()) {
    if (nearestEnd) seeds.push_back(nearestEnd->seed);
    return seeds;
  }
  std::stable_sort(within.begin(), within.end(), [](const InverseSeed& a, const InverseSeed& b) {
    return std::abs(a.offsetEstimate) < std::abs(b.offsetEstimate);
  });
  const double bestOffset = std::abs(within.front().offsetEstimate);
  for (const InverseSeed& s : within) {
    if (seeds.size() >= maxSeeds) break;
    if (std::abs(s.offsetEstimate) > bestOffset + kSeedToleranceM) break;
    const bool same = std::any_of(seeds.begin(), seeds.end(), [&](const InverseSeed& t) {
      return std::abs(t.chainage - s.chainage) < kSameSeedM;
    });
    if (!same) seeds.push_back(s);
  }
  return seeds;
}

}  // namespace qelvix
