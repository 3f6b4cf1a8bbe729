// Inverse projection: the chainage and offset of a surveyed point's foot on
// the centre line, with the design elevations there.
#pragma once

#include <optional>
#include <string>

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
};

InverseResult InverseProject(const ElementTable& table, const Profile& profile,
                             const TemplateTables& tables, TransitionModes modes, double x,
                             double y, const InverseOptions& options = {});

}  // namespace qelvix
