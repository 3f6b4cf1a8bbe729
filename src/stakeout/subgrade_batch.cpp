/*
 * Builds the subgrade CSV tables and the schematic captions from a ProjectEngine.
 * ReadSubgradeRange turns the typed fields into a list of chainages. StakeBatchTable or
 * ChangePointBatchTable then walks that list: at each stake it evaluates the alignment and the
 * cross-section template, appends text lines and reports progress. WriteBatchFile stores the text
 * under a fresh numbered name. SectionTemplateAt is used by both the change-point table and
 * SchematicSection, so both judge a side's template the same way.
 */
#include "stakeout/subgrade_batch.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "alignment/project_engine.h"
#include "base/batch_steps.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/dialogs.h"
#include "base/batch_progress.h"

namespace qelvix {

namespace {

// Only spaces and tabs count as blank, and an empty string is blank too.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// X and Y of the point at offset d square to the tangent (a negative d
// lands on the left), each with 4 decimals.
struct OffsetPoint {
  std::string x;
  std::string y;
};
OffsetPoint PointAtOffset(const AlignmentEvaluation& centre, double offset) {
  // PolarPoint along α + π/2: X + d·cos, Y + d·sin.
  const double azimuth = centre.point.azimuthRad + kHalfPi;
  // Worked example: centre X 1000, Y 2000, azimuth 0 and d = 5. Turning by π/2 gives X 1000.0000,
  // Y 2005.0000.
  return {FormatDecimals(centre.point.x + offset * std::cos(azimuth), 4),
          FormatDecimals(centre.point.y + offset * std::sin(azimuth), 4)};
}

void Report(const SubgradeProgressFunction& progress, int index, int count, double chainage) {
  // An empty progress function is allowed; reporting is then skipped.
  if (progress) progress({index, count, chainage});
}

}  // namespace

std::optional<SubgradeRange> ReadSubgradeRange(const SubgradeBatchFields& fields,
                                               Dialogs& dialogs) {
  SubgradeRange range;
  // All four values are parsed before the checks. Apart from the blank tests, the checks work on
  // these numbers rather than on the texts.
  range.start = ChainageValue(fields.start);
  range.end = ChainageValue(fields.end);
  range.step = Val(fields.step);
  range.thicknessM = Val(fields.thickness);
  // A negative interval would never reach the end: refused as a missing one.
  if (Blank(fields.start) || Blank(fields.end) || !(range.step > 0) || !(range.end > range.start)) {
    dialogs.ShowMessage(kSubgradeMissingInputMessage, kCaptionError);
    return std::nullopt;
  }
  // Example: start 100, step 10, end 125 gives stakes 100, 110, 120. kMaxBatchRows caps the count.
  BatchSteps steps = StepsToEnd(range.start, range.step, range.end, kMaxBatchRows);
  if (steps.tooMany) {
    dialogs.ShowMessage(kBatchTooManyRowsText, kCaptionNotice);
    return std::nullopt;
  }
  range.chainages = std::move(steps.values);
  return range;
}

std::vector<double> ReadSubgradeOffsets(const std::vector<std::string>& fields) {
  std::vector<double> offsets;
  for (const std::string& field : fields) {
    // Blank fields are skipped without using up a place, so a blank, −5, a blank and 5 give {−5,
    // 5}. The size check comes after the blank test, so only a tenth non-blank field stops the
    // loop.
    if (Blank(field)) continue;
    if (static_cast<int>(offsets.size()) == kMaxSubgradeOffsets) break;
    offsets.push_back(Val(field));
  }
  return offsets;
}

SubgradeTable StakeBatchTable(ProjectEngine& engine, const SubgradeRange& range,
                           const std::vector<double>& offsets, bool rowPerOffset,
                           const std::string& prefix, const SubgradeProgressFunction& progress) {
  SubgradeTable table;
  std::string& out = table.text;
  if (rowPerOffset) {
    // Row-per-offset has one fixed header. The grouped layout writes each offset (3 decimals) over
    // its X, Y, Z group.
    out += "桩号,偏距,X,Y,Z\n";
  } else {
    out += "序号,桩号,";
    for (double d : offsets) out += FormatDecimals(d, 3) + ",X,Y,Z,";
    out += '\n';
  }
  const int count = static_cast<int>(range.chainages.size());
  for (int i = 1; i <= count; ++i) {
    const double k = range.chainages[i - 1];
    // The centre is evaluated once per stake, at offset 0. Every side stake is derived from it by
    // PointAtOffset rather than by another alignment evaluation.
    const AlignmentEvaluation centre = engine.EvaluateAlignment(k, 0, 90);
    if (centre.outOfRange) {
      table.end = SubgradeBatchEnd::kOutsideAlignment;
      table.stopChainage = k;
      // An early return keeps the lines written so far. For example, a third stake outside gives
      // stakes = 2, with stopChainage at that third stake.
      return table;
    }
    const std::string station = ChainageTextFixed(k, prefix);
    if (!rowPerOffset) out += PrintForm(i) + "," + station + ",";
    for (double d : offsets) {
      const OffsetPoint p = PointAtOffset(centre, d);
      // Z is the template elevation at this offset minus the structure thickness: a 0.3 m layer
      // under a 105.000 surface gives 104.7000.
      const std::string z =
          FormatDecimals(engine.TemplateElevation(k, d).elevation - range.thicknessM, 4);
      if (rowPerOffset)
        out += station + "," + PrintForm(d) + "," + p.x + "," + p.y + ", " + z + "\n";
      else
        out += "," + p.x + "," + p.y + ", " + z + ", ";
    }
    if (!rowPerOffset) out += '\n';
    // Updated only after a whole stake, so stakes counts complete lines.
    table.stakes = i;
    Report(progress, i, count, k);
  }
  return table;
}

SubgradeTable ChangePointBatchTable(ProjectEngine& engine, const SubgradeRange& range,
                                 const std::string& prefix, const SubgradeProgressFunction& progress) {
  SubgradeTable table;
  std::string& out = table.text;
  out += "序号,桩号,";
  // Seven groups, one per change point. Each carries its own offset value in the data rows.
  for (int g = 0; g < 7; ++g) out += "偏距,X,Y,Z,";
  out += '\n';
  const int count = static_cast<int>(range.chainages.size());
  for (int i = 1; i <= count; ++i) {
    const double k = range.chainages[i - 1];
    const SectionTemplate section = SectionTemplateAt(engine, k);
    // The template is checked before the alignment, so a stake that fails both reports
    // kTemplateMissing.
    if (!section.left || !section.right) {
      table.end = SubgradeBatchEnd::kTemplateMissing;
      table.stopChainage = k;
      return table;
    }
    const AlignmentEvaluation centre = engine.EvaluateAlignment(k, 0, 90);
    if (centre.outOfRange) {
      table.end = SubgradeBatchEnd::kOutsideAlignment;
      table.stopChainage = k;
      return table;
    }
    const TemplateResult& l = *section.left;
    const TemplateResult& r = *section.right;
    // Left offsets are negated so they lie left of the centre. Panel edges add up the widths (w1,
    // then w1 + w2), and the outer edge uses the side total. Each offset is paired with the edge
    // elevation, read from the same slots SchematicSection uses.
    const struct {
      double offset;
      double elevation;
    } points[7] = {
        {-l[10], l[9]},        {-(l[1] + l[2]), l[8]}, {-l[1], l[7]},
        {0, section.centreElevation},
        {r[1], r[7]},          {r[1] + r[2], r[8]},    {r[10], r[9]},
    };
    out += PrintForm(i) + "," + ChainageTextFixed(k, prefix) + ",";
    for (const auto& point : points) {
      const OffsetPoint p = PointAtOffset(centre, point.offset);
      out += FormatDecimals(point.offset, 3) + "," + p.x + "," + p.y + ", " +
             FormatDecimals(point.elevation - range.thicknessM, 4) + ", ";
    }
    out += '\n';
    table.stakes = i;
    Report(progress, i, count, k);
  }
  return table;
}

std::string BatchFileName(const std::string& baseName, int number, double start, double end) {
  // Example: base 路基批量, number 2, start 100 and end 500 give 路基批量2 [100--500].csv.
  return baseName + std::to_string(number) + " [" + ShortestText(start) + "--" +
         ShortestText(end) + "].csv";
}

std::optional<std::filesystem::path> WriteBatchFile(const std::filesystem::path& resultFolder,
                                                    const std::string& baseName,
                                                    const SubgradeRange& range,
                                                    const std::string& text) {
  std::error_code ec;
  // A missing folder, or one that cannot be checked, fails before any name is tried.
  if (!std::filesystem::is_directory(resultFolder, ec)) return std::nullopt;
  // Numbers are tried from 1 upward, and the first name that does not exist yet is used.
  for (int n = 1; n < 1000000; ++n) {
    const std::filesystem::path path =
        resultFolder / BatchFileName(baseName, n, range.start, range.end);
    // Taking the name by creating the file: a run beside another never
    // replaces the other's file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Only an existing name moves on to the next number; any other failure to create ends the
      // write.
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    ::close(fd);
    if (WriteTextFile(path, text)) return path;
    // A failed write removes the claimed file, so no half-written table is left under that number.
    std::filesystem::remove(path, ec);
    return std::nullopt;
  }
  return std::nullopt;
}

SectionTemplate SectionTemplateAt(const ProjectEngine& engine, double chainage) {
  SectionTemplate section;
  // Each side is evaluated once, at the negative and at the positive sentinel offset.
  const TemplateEvaluation left = engine.TemplateElevation(chainage, -kTemplateSideSentinel);
  const TemplateEvaluation right = engine.TemplateElevation(chainage, kTemplateSideSentinel);
  // The centre elevation comes from the right-side evaluation, whether or not that side is kept.
  section.centreElevation = right.elevation;
  // A side is kept when it has a result and its status is not 3. A missing status counts as 0 and
  // keeps the side.
  if (left.templateResult && left.templateStatus.value_or(0) != 3) section.left = left.templateResult;
  if (right.templateResult && right.templateStatus.value_or(0) != 3)
    section.right = right.templateResult;
  return section;
}

SchematicCaptions SchematicSection(const ProjectEngine& engine, double chainage,
                                   const std::string& prefix) {
  SchematicCaptions captions;
  captions.chainage = ChainageText(chainage, prefix);
  const SectionTemplate section = SectionTemplateAt(engine, chainage);
  captions.elevations[3] = FormatDecimals(section.centreElevation, 3);
  // Widths are rounded half-even to 3 decimals before formatting.
  auto width = [](double w) { return FormatDecimals(RoundHalfEven(w, 3), 3); };
  if (section.left) {
    const TemplateResult& l = *section.left;
    // The left side fills all eight widths, leaving the right four empty; the right side then
    // overwrites entries 4 to 7. Without a left template, all widths start empty.
    captions.widths = {width(l[3]), width(l[2]), width(l[1]), width(l[10]), "", "", "", ""};
    captions.crossfalls[0] = FormatDecimals(l[5], 2) + "%";
    captions.elevations[0] = FormatDecimals(l[9], 3);
    captions.elevations[1] = FormatDecimals(l[8], 3);
    captions.elevations[2] = FormatDecimals(l[7], 3);
  }
  if (section.right) {
    const TemplateResult& r = *section.right;
    captions.widths[4] = width(r[1]);
    captions.widths[5] = width(r[2]);
    captions.widths[6] = width(r[3]);
    captions.widths[7] = width(r[10]);
    captions.crossfalls[1] = FormatDecimals(r[5], 2) + "%";
    captions.elevations[4] = FormatDecimals(r[7], 3);
    captions.elevations[5] = FormatDecimals(r[8], 3);
    captions.elevations[6] = FormatDecimals(r[9], 3);
  }
  return captions;
}

SubgradeStretch ProjectStretch(const ProjectEngine& engine, const std::string& prefix) {
  SubgradeStretch stretch;
  // The table's own range: no evaluation, so the session's LastChainage
  // stays where the last action left it.
  const double alignmentStart = engine.Elements().Start();
  const double alignmentEnd = engine.Elements().End();
  // The profile is asked only for its own start and end.
  const ProfileResult profile = engine.ProfileElevation(0);
  stretch.start = MaxOf(alignmentStart, profile.profileStart);
  stretch.end = MinOf(alignmentEnd, profile.profileEnd);
  stretch.label = StakeRangeText(alignmentStart, alignmentEnd, profile.profileStart,
                                 profile.profileEnd, prefix);
  // Example: s = 123.4 and e = 987.6 give defaults 130 and 980. A start already on a multiple of
  // 10 stays as it is.
  stretch.defaultStart = std::ceil(stretch.start / 10) * 10;
  stretch.defaultEnd = std::floor(stretch.end / 10) * 10;
  return stretch;
}

}  // namespace qelvix
