// qelvix-cli forward and inverse: stake-out lines in, coordinates or
// chainage and offset out, each with the chainage as a station text in the
// chosen prefix.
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

// Per line, a chainage is required, the offset defaults to 0 and the angle to 90 (D.MMSS). A point
// out of range leaves x, y and azimuth blank and is marked out_of_range. It is not counted as a
// bad line.
int CliForward(CliRun& run) {
  std::ostream& out = run.streams.out;
  out << "chainage,station,offset,angle,x,y,elevation,profile,azimuth,status\n";
  // The row buffer is reused across lines and cleared before each one.
  std::string row;
  long bad = ForEachInputLine(run.in, run.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[4];
    size_t n = SplitFields(line, f, 4);
    if (n > 3) return "expected chainage[,offset[,angle]]";
    std::optional<double> chainage = ParseCliChainage(f[0]);
    if (!chainage) return "chainage is not a number or a chainage text";
    double offset = 0;
    double angle = 90;
    if (n >= 2 && !f[1].empty()) {
      auto v = ParseCliNumber(f[1]);
      if (!v) return "offset is not a number";
      offset = *v;
    }
    if (n >= 3 && !f[2].empty()) {
      auto v = ParseCliNumber(f[2]);
      if (!v) return "angle is not a D.MMSS number";
      angle = *v;
    }

    AlignmentEvaluation ev = run.engine.EvaluateAlignment(*chainage, offset, angle);
    ProfileResult profile = run.engine.ProfileElevation(*chainage);

    row.clear();
    row += ShortestText(*chainage);
    row += ',';
    AppendCsvField(row, ChainageTextFixed(*chainage, run.options.prefix));
    row += ',';
    row += ShortestText(offset);
    row += ',';
    row += ShortestText(angle);
    row += ',';
    // The else branch writes a single comma so that x and y stay two empty fields.
    if (!ev.outOfRange) {
      row += ev.alignmentText[0];
      row += ',';
      row += ev.alignmentText[1];
    } else {
      row += ',';
    }
    row += ',';
    // The design elevation belongs to a point square to the centre line (or
    // on it): for a skewed offset the point has another offset and chainage.
    if (profile.Valid() && (angle == 90 || offset == 0)) {
      TemplateEvaluation t = run.engine.TemplateElevation(*chainage, offset);
      row += FormatDecimals(t.elevation, 4);
    }
    row += ',';
    if (profile.Valid()) row += profile.text;
    row += ',';
    // The azimuth is printed with 6 decimals, as a D.MMSS value.
    if (!ev.outOfRange) row += FormatDecimals(ev.point.azimuthDms, 6);
    row += ev.outOfRange ? ",out_of_range\n" : ",ok\n";
    out << row;
    return {};
  });
  return run.Status(bad);
}

// Each point is projected onto the alignment, with keepStart passed through to InverseProject. A
// wrong field count or a non-number x, y or z makes the line bad. A point the engine cannot verify
// is still printed, marked unverified.
int CliInverse(CliRun& run, bool keepStart) {
  std::ostream& out = run.streams.out;
  out << "id,x,y,z,chainage,station,offset,elevation,profile,status\n";
  std::string row;
  long bad = ForEachInputLine(run.in, run.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[5];
    // Five fields are split so that a fifth one is caught by the n > 4 test.
    size_t n = SplitFields(line, f, 5);
    if (n < 3 || n > 4) return "expected id,x,y[,z]";
    auto x = ParseCliNumber(f[1]);
    auto y = ParseCliNumber(f[2]);
    if (!x || !y) return "x or y is not a number";
    std::optional<double> z;
    if (n == 4 && !f[3].empty()) {
      z = ParseCliNumber(f[3]);
      if (!z) return "z is not a number";
    }

    InverseResult r = run.engine.InverseProject(*x, *y, keepStart);

    row.clear();
    AppendCsvField(row, f[0]);
    row += ',';
    row += ShortestText(*x);
    row += ',';
    row += ShortestText(*y);
    row += ',';
    if (z) row += ShortestText(*z);
    row += ',';
    row += r.chainageText;
    row += ',';
    // The station text is written only when the engine gave a chainage text.
    if (!r.chainageText.empty()) AppendCsvField(row, ChainageTextFixed(r.chainage, run.options.prefix));
    row += ',';
    row += r.offsetText;
    row += ',';
    // When the profile is out of range, the elevation and profile fields both stay empty.
    // Otherwise the elevation text is parsed with Val and printed again with 4 decimals.
    if (r.profileText != kProfileOutOfRangeText) {
      row += FormatDecimals(Val(r.elevationText), 4);
      row += ',';
      row += r.profileText;
    } else {
      row += ',';
    }
    row += r.inverseFailed ? ",unverified\n" : ",ok\n";
    out << row;
    return {};
  });
  return run.Status(bad);
}

}  // namespace qelvix
