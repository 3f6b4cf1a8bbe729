// Inverse projection: the chainage and offset of a surveyed point's foot on
// the centre line, with the design elevations there.
//
// The foot is found by the along-track iteration: evaluate the centre line at
// K, step K by the along-track distance of the point, until the step is at
// most 1 mm (100 rounds at most; K is kept 0.1 mm inside the alignment's
// ends). Iterated from one start only, that iteration may settle on a far
// foot (a far stretch of a winding road that happens to be square to the
// point) and still reproduce the point. So the iteration starts from the
// feet that centre-line samples predict near the point (each sharpened onto
// its foot by a few Newton steps on the element's osculating circle), and
// the foot with the smallest |offset| among those that reproduce the point
// is returned. A point with no foot within the alignment (beyond an end)
// is iterated from that end and fails, K held 0.1 mm inside it.
//
// The work of one point is bounded. A centre-line evaluation on a clothoid
// costs one Simpson double step per metre from the element's start (capped
// at 1,000,000), so on a degenerate element (a spiral of 1e7 m from a radius
// of 1e-9 m, say) every round is costly and the iteration does not settle.
// The search of a point stops once it has spent 1,000,000 such steps (one
// evaluation at the cap; a point on a road with clothoids of 1 km spends
// about 10,000), after at least one round of the iteration; the foot
// reached then is checked as usual and searchCut tells.
#pragma once

#include <optional>
#include <string>

#include "alignment/alignment_samples.h"
#include "alignment/cross_section_template.h"
#include "alignment/horizontal_alignment.h"
#include "alignment/vertical_profile.h"

namespace qelvix {

struct InverseOptions {
  // "K拟上": also iterate from the chainage found last, and keep that foot
  // when its |offset| is within 1 mm of the nearest one.
  bool keepStart = false;
  std::optional<double> lastChainage;  // LastChainage
};

struct InverseResult {
  double chainage = 0;        // metres
  double offset = 0;          // metres, negative left
  std::string chainageText;   // InverseResult 0: 3 decimals
  std::string offsetText;     // InverseResult 1: 3 decimals
  std::string profileText;    // InverseResult 2: ProfileElevation text
  std::string elevationText;  // InverseResult 3: TemplateElevation text
  bool inverseFailed = true;  // InverseFailed: the final check did not pass
  int rounds = 0;             // iteration rounds of the returned foot
  bool searchCut = false;     // the search stopped at the work bound
  // Numeric values of InverseResult 2 and 3 (0 for "竖曲线超限！").
  double profileElevation = 0;
  double elevation = 0;
  // The final check's evaluation at (chainage, offset, 90): the centre-line
  // point and the offset point with the tangent azimuth at the chainage.
  CentrePoint centre;
  AlignmentPoint point;
};

// Projects (x, y) (northing, easting) using samples built from the same
// table. Never throws; an empty table gives inverseFailed.
InverseResult InverseProject(const ElementTable& table, const AlignmentSamples& samples,
                             const Profile& profile, const TemplateTables& tables,
                             TransitionModes modes, double x, double y,
                             const InverseOptions& options = {});

// The same, building the samples of the table for this one call. A caller
// that projects many points builds AlignmentSamples once (ProjectEngine does).
InverseResult InverseProject(const ElementTable& table, const Profile& profile,
                             const TemplateTables& tables, TransitionModes modes, double x,
                             double y, const InverseOptions& options = {});

}  // namespace qelvix
