// Points of the centre line every few metres, built once per element table,
// from which the inverse projection starts near the nearest foot of a point.
#pragma once

#include <cstddef>
#include <vector>

#include "alignment/horizontal_alignment.h"

namespace qelvix {

// One centre-line point with its unsnapped tangent heading and curvature.
struct AlignmentSample {
  double chainage = 0;    // metres
  double x = 0;           // northing, metres
  double y = 0;           // easting, metres
  double headingRad = 0;  // tangent azimuth, radians clockwise from north
  double curvature = 0;   // 1/m; > 0 turning right, < 0 left
};

// A chainage from which to iterate, with the offset the samples predict for
// the foot found there.
struct InverseSeed {
  double chainage = 0;        // metres, within the table's range
  double offsetEstimate = 0;  // metres, negative left
  // The predicted foot lies beyond an end of the alignment (the seed is
  // then that end): the point has no foot there.
  bool beyondEnd = false;
};

class AlignmentSamples {
 public:
  // Default spacing of the samples along each element, metres.
  static constexpr double kDefaultSpacingM = 2.0;
  // Upper bound of the samples of one table; a longer alignment is sampled
  // more sparsely (at least the two ends of every element are kept).
  static constexpr double kMaxSamples = 1'000'000;
  // Upper bound of the samples of one element (40 km at the default
  // spacing): a longer element is sampled more sparsely, so that a
  // nonsense length (1e7 m) costs no more than a long real element.
  static constexpr double kMaxSamplesPerElement = 20'000;

  AlignmentSamples() = default;
  // Samples every element of positive length at no more than spacingM
  // apart, on the table's rows directly: straights and arcs in closed form
  // (LineElementCentre, the centre point of EvaluateLineElement), clothoids
  // integrated from sample to sample along the same heading law, so that
  // building costs time in proportion to the alignment's length.
  explicit AlignmentSamples(const ElementTable& table, double spacingM = kDefaultSpacingM);

  bool Empty() const { return samples_.empty(); }
  const std::vector<AlignmentSample>& Samples() const { return samples_; }
  // Largest chainage step between neighbouring samples, metres.
  double MaxStep() const { return maxStep_; }

  // Start chainages for projecting (x, y): the feet predicted near the
  // local minima of the distance from the point to the samples, refined on
  // each sample's osculating circle. Returned are the predicted feet within
  // the alignment whose |offset| is within a few centimetres of the nearest
  // such foot, nearest first, at most maxSeeds; when no foot is predicted
  // within the alignment, the end nearest the point alone. The search visits
  // sample chunks nearest first and stops one sample step beyond the nearest
  // foot. Empty when there are no samples.
  std::vector<InverseSeed> Seeds(double x, double y, std::size_t maxSeeds = 3) const;

 private:
  struct Chunk {
    std::size_t begin = 0;
    std::size_t end = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
  };
  InverseSeed Refine(std::size_t index, double x, double y) const;

  std::vector<AlignmentSample> samples_;
  std::vector<Chunk> chunks_;
  double maxStep_ = 0;  // largest chainage step between neighbouring samples
  double start_ = 0;    // the table's range
  double end_ = 0;
};

}  // namespace qelvix
