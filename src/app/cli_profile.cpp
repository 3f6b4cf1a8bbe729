// qelvix-cli range, profile and template: the project's ranges, the
// profile elevation and the elevation and crossfall of the cross-section
// template at an offset.
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "alignment/project_engine.h"
#include "app/cli_common.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {

// Prints the alignment and profile ranges with 3 decimals each; the evaluations at chainage 0 are
// made only so their start and end fields can be read.
int CliRange(CliRun& run) {
  AlignmentEvaluation alignment = run.engine.EvaluateAlignment(0, 0, 0);
  ProfileResult profile = run.engine.ProfileElevation(0);
  run.streams.out << "kind,start,end\n"
                  << "alignment," << FormatDecimals(alignment.alignmentStart, 3) << ','
                  << FormatDecimals(alignment.alignmentEnd, 3) << '\n'
                  << "profile," << FormatDecimals(profile.profileStart, 3) << ','
                  << FormatDecimals(profile.profileEnd, 3) << '\n';
  return kCliExitOk;
}

int CliProfile(CliRun& run) {
  std::ostream& out = run.streams.out;
  out << "chainage,elevation\n";
  // Each line must hold exactly one field. The chainage may be a number or a chainage text. It is
  // printed back as its shortest numeric text, next to the profile's own elevation text.
  long bad = ForEachInputLine(run.in, run.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[2];
    if (SplitFields(line, f, 2) != 1) return "expected one chainage";
    std::optional<double> chainage = ParseCliChainage(f[0]);
    if (!chainage) return "chainage is not a number or a chainage text";
    ProfileResult p = run.engine.ProfileElevation(*chainage);
    out << ShortestText(*chainage) << ',' << p.text << '\n';
    return {};
  });
  return run.Status(bad);
}

int CliTemplate(CliRun& run) {
  std::ostream& out = run.streams.out;
  out << "chainage,offset,elevation,crossfall\n";
  // One or two fields are accepted. A missing or empty offset means the centre line, offset 0.
  long bad = ForEachInputLine(run.in, run.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[3];
    size_t n = SplitFields(line, f, 3);
    if (n > 2) return "expected chainage,offset";
    std::optional<double> chainage = ParseCliChainage(f[0]);
    if (!chainage) return "chainage is not a number or a chainage text";
    double offset = 0;
    if (n == 2 && !f[1].empty()) {
      auto v = ParseCliNumber(f[1]);
      if (!v) return "offset is not a number";
      offset = *v;
    }
    TemplateEvaluation t = run.engine.TemplateElevation(*chainage, offset);
    // The elevation column is left empty when the profile is not valid at this chainage. The
    // crossfall column is left empty when the template gives no crossfall for the offset.
    bool profileValid = run.engine.ProfileElevation(*chainage).Valid();
    out << ShortestText(*chainage) << ',' << ShortestText(offset) << ','
        << (profileValid ? FormatDecimals(t.elevation, 4) : std::string()) << ','
        << (t.offsetCrossfall ? FormatDecimals(*t.offsetCrossfall, 4) : std::string()) << '\n';
    return {};
  });
  return run.Status(bad);
}

}  // namespace qelvix
