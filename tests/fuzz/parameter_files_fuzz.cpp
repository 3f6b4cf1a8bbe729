// The parameter-file readers on arbitrary text, and the engine on what they
// read: line elements, profile, template tables and chain breaks, then a few
// evaluations across the parsed range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alignment/chain_breaks.h"
#include "alignment/cross_section_template.h"
#include "alignment/horizontal_alignment.h"
#include "alignment/inverse_projection.h"
#include "alignment/vertical_profile.h"
#include "files/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qelvix;
  const std::string text = GbkToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const ElementTable elements = ParseElementTable(text);
  const Profile profile = ParseProfile(text);
  TemplateTables tables;
  tables.leftWidths = ParseTemplateTable(text);
  tables.rightWidths = tables.leftWidths;
  tables.rightCrossfalls = tables.leftWidths;
  (void)ParseChainBreaks(text);
  for (double k : {0.0, 12.5, 100.0, 1000.0, -5.0}) {
    const AlignmentEvaluation e = EvaluateAlignment(elements, k, 3.5, 90);
    (void)ProfileElevation(profile, k);
    (void)TemplateElevation(tables, profile, TransitionModes{}, k, -2.5);
    if (!e.outOfRange)
      (void)InverseProject(elements, profile, tables, TransitionModes{}, e.point.x + 1,
                           e.point.y - 1);
  }
  return 0;
}
