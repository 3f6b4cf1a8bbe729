/*
 * Turns the project's parameter text files into the four HintCAD exchange files. Source text is
 * split into comma records by CsvRecords and parsed into CentreStake and GroundPoint rows. Each
 * Hint*Text function builds one file's text in the chosen HintCadFormat. SectionPointIndex sorts
 * the ground points by chainage once, so each stake's section is found by a binary search.
 * ExportHintCad converts and writes .jdw, .ZDM, .dmx and .hdm in that order, stops at the first
 * failed write, and reports through Dialogs.
 */
#include "exchange/hintcad_export.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <system_error>

#include "alignment/vertical_profile.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/text_helpers.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/dialogs.h"

namespace qelvix {

namespace fs = std::filesystem;

namespace {

constexpr char kTab = '\t';

// Right-aligned with blanks to the width.
std::string Padded(std::string_view text, int width) { return PadText(text, width, " ", "前"); }

// A value written in the space-joined form: its shortest decimal form. The
// pairs are differences of file values, so they are rounded to 10 decimals
// first: 1234.567 - 1234.467 is written 0.1, not 0.0999999999999091.
std::string PlainNumber(double x) { return ShortestText(RoundHalfEven(x, 10)); }

// An index past the row's end gives an empty string, so a short row reads its missing fields as
// empty text instead of failing.
std::string Field(const std::vector<std::string>& fields, std::size_t i) {
  return i < fields.size() ? fields[i] : std::string();
}

// A stored text as it goes into a space-joined line; an empty field would
// shift every value after it, so it is written 0.
std::string StoredText(const std::vector<std::string>& fields, std::size_t i) {
  std::string text = Field(fields, i);
  return text.empty() ? "0" : text;
}

// The non-blank lines of a text, each split at commas.
std::vector<std::vector<std::string>> CsvRecords(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  for (const std::string& line : SplitLines(text)) {
    // Lines that are empty or hold only blanks and tabs make no record; a line of commas is kept
    // (see below).
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::vector<std::string> fields = SplitValues(line);
    if (fields.empty()) fields.emplace_back();  // a line of commas only
    records.push_back(std::move(fields));
  }
  return records;
}

// The pairs of one side, from the centre outward over points ordered from
// the centre outward.
std::vector<double> SidePairs(const std::vector<const GroundPoint*>& outward,
                              double centreElevation) {
  // Each point gives two values: its distance beyond the previous point and its rise over the
  // previous elevation. The first point is measured from the centre line and the centre ground
  // elevation. Example: centre elevation 100 with points at offsets 2 (elevation 101) and 5
  // (elevation 100.5) gives 2, 1, 3, -0.5. fabs makes left-side (negative) offsets count as
  // positive distances.
  std::vector<double> pairs;
  pairs.reserve(outward.size() * 2);
  double lastDistance = 0;
  double lastElevation = centreElevation;
  for (const GroundPoint* point : outward) {
    const double distance = std::fabs(point->offset);
    pairs.push_back(distance - lastDistance);
    pairs.push_back(point->elevation - lastElevation);
    lastDistance = distance;
    lastElevation = point->elevation;
  }
  return pairs;
}

std::string SideLine(const std::vector<double>& pairs, HintCadFormat format) {
  // SidePairs pushes two values per point, so half the size is the number of points on the side.
  const std::string count = std::to_string(pairs.size() / 2);
  // Both space-joined forms put the count and values behind single blanks. kGroundLine fixes every
  // value to 2 decimals; kSpaceJoined uses the rounded shortest form.
  if (format != HintCadFormat::kStandard) {
    std::string line = count;
    for (double v : pairs)
      line += ' ' + (format == HintCadFormat::kGroundLine ? FormatDecimals(v, 2) : PlainNumber(v));
    return line;
  }
  // In the standard form the count and each value are right-aligned to width 10, and the values
  // carry 4 decimals behind a TAB.
  std::string line = Padded(count, 10);
  for (double v : pairs) line += kTab + Padded(FormatDecimals(v, 4), 10);
  return line;
}

}  // namespace

std::vector<CentreStake> ParseCentreStakes(std::string_view csvText) {
  std::vector<CentreStake> stakes;
  for (const auto& fields : CsvRecords(csvText))
    stakes.push_back({ChainageValue(Field(fields, 0)), Val(Field(fields, 1))});
  return stakes;
}

std::vector<GroundPoint> ParseGroundPoints(std::string_view csvText) {
  std::vector<GroundPoint> points;
  for (const auto& fields : CsvRecords(csvText))
    points.push_back(
        {ChainageValue(Field(fields, 0)), Val(Field(fields, 1)), Val(Field(fields, 2))});
  return points;
}

// order_ holds the point indices sorted by chainage. The stable sort keeps file order among points
// of equal chainage. points_ is a reference, so the vector passed in must outlive the index.
SectionPointIndex::SectionPointIndex(const std::vector<GroundPoint>& points, double toleranceM)
    : points_(points), toleranceM_(toleranceM), order_(points.size()) {
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    return points_[a].chainage < points_[b].chainage;
  });
}

std::vector<std::size_t> SectionPointIndex::Near(double chainage) const {
  std::vector<std::size_t> near;
  // A tolerance that is zero, negative or NaN selects no point.
  if (!(toleranceM_ > 0)) return near;
  // A window wider than the tolerance, then the exact test on each point.
  const double margin = 2 * toleranceM_;
  auto first = std::lower_bound(order_.begin(), order_.end(), chainage - margin,
                                [&](std::size_t i, double c) { return points_[i].chainage < c; });
  for (auto it = first; it != order_.end() && points_[*it].chainage <= chainage + margin; ++it)
    if (std::fabs(points_[*it].chainage - chainage) < toleranceM_) near.push_back(*it);
  // The scan yields chainage order; sorting the indices restores file order, which
  // HintCadSectionText relies on for each side's sequence.
  std::sort(near.begin(), near.end());
  return near;
}

std::string HintCadIntersectionPointText(std::string_view ipFileText, HintCadFormat format) {
  const auto records = CsvRecords(ipFileText);
  // An empty result tells ExportHintCad to skip the .jdw file.
  if (records.empty()) return {};
  // The first record carries only the start chainage. Every later record is one intersection
  // point.
  std::string text = FormatDecimals(ChainageValue(Field(records.front(), 0)), 4) + '\n';
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& fields = records[r];
    if (format != HintCadFormat::kStandard) {
      // Space-joined rows copy the first six fields as typed, with empty ones written 0, then add
      // a constant 0 column. The standard rows below end with the same 0 column.
      for (std::size_t i = 0; i < 6; ++i) text += StoredText(fields, i) + ' ';
      text += "0\n";
      continue;
    }
    // The first field is copied as text. Fields 1 and 2 get 4 decimals at width 12, and fields 3
    // to 5 get 4 decimals at width 10.
    text += Padded(Field(fields, 0), 10);
    text += kTab + Padded(FormatDecimals(Val(Field(fields, 1)), 4), 12);
    text += kTab + Padded(FormatDecimals(Val(Field(fields, 2)), 4), 12);
    for (std::size_t i = 3; i < 6; ++i)
      text += kTab + Padded(FormatDecimals(Val(Field(fields, i)), 4), 10);
    text += kTab + Padded("0", 10) + '\n';
  }
  return text;
}

std::string HintCadProfileText(std::string_view profileFileText, HintCadFormat format) {
  // The stream of values that the profile is read from, three to a point.
  const std::vector<std::string> values = SplitValues(profileFileText);
  // The count rounds up. Example: 7 values give (7+2)/3 = 3 points, the last holding one value;
  // its missing fields read as empty.
  const std::size_t count = (values.size() + 2) / 3;
  if (count == 0) return {};
  // The header line is followed by a line of nine blanks and the point count.
  std::string text =
      std::string(kZdmHeaderLine) + '\n' + std::string(9, ' ') + std::to_string(count) + '\n';
  for (std::size_t p = 0; p < count; ++p) {
    // The slice [3p, 3p+3) is clamped to the vector's end, so the last point may have fewer than
    // three values.
    const std::vector<std::string> point(
        values.begin() + static_cast<std::ptrdiff_t>(3 * p),
        values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), 3 * p + 3)));
    if (format != HintCadFormat::kStandard) {
      text +=
          StoredText(point, 0) + ' ' + StoredText(point, 1) + ' ' + StoredText(point, 2) + " 0 0\n";
      continue;
    }
    // The standard form writes the chainage with 3 decimals, the next two values with 8, then two
    // constant zero columns.
    text += FormatDecimals(ChainageValue(Field(point, 0)), 3) + kTab +
            FormatDecimals(Val(Field(point, 1)), 8) + kTab +
            FormatDecimals(Val(Field(point, 2)), 8) + kTab + "     0.000" + kTab + "0.00000000\n";
  }
  return text;
}

std::string HintCadCentreGroundText(const std::vector<CentreStake>& stakes, HintCadFormat format) {
  std::string text;
  for (const CentreStake& stake : stakes) {
    if (format != HintCadFormat::kStandard)
      text += PlainNumber(stake.chainage) + ' ' + PlainNumber(stake.groundElevation) + '\n';
    else
      text += FormatDecimals(stake.chainage, 3) + kTab + FormatDecimals(stake.groundElevation, 6) +
              '\n';
  }
  return text;
}

HintCadSections HintCadSectionText(const std::vector<CentreStake>& stakes,
                                   const std::vector<GroundPoint>& points, HintCadFormat format,
                                   double toleranceM) {
  HintCadSections sections;
  // The index is built once per call and queried once per stake.
  const SectionPointIndex index(points, toleranceM);
  for (const CentreStake& stake : stakes) {
    std::vector<const GroundPoint*> left;   // file order: outermost first when sorted by offset
    std::vector<const GroundPoint*> right;  // file order: from the centre outward
    // A point with offset exactly 0 joins neither side.
    for (std::size_t i : index.Near(stake.chainage)) {
      if (points[i].offset < 0) left.push_back(&points[i]);
      if (points[i].offset > 0) right.push_back(&points[i]);
    }
    // A section needs points on both sides. Otherwise the stake writes nothing and is recorded for
    // the report.
    if (left.empty() || right.empty()) {
      sections.stakesWithoutSection.push_back(stake.chainage);
      continue;
    }
    // Near returns file order. Reversing the left side makes it run from the centre outward, which
    // is what SidePairs needs when the file lists the left points from the outermost inward.
    std::reverse(left.begin(), left.end());
    const std::string chainage = format != HintCadFormat::kStandard
                                     ? PlainNumber(stake.chainage)
                                     : Padded(FormatDecimals(stake.chainage, 3), 10);
    sections.text += chainage + '\n';
    sections.text += SideLine(SidePairs(left, stake.groundElevation), format) + '\n';
    sections.text += SideLine(SidePairs(right, stake.groundElevation), format) + '\n';
    // Only the standard form separates sections with a blank line.
    if (format == HintCadFormat::kStandard) sections.text += '\n';
  }
  return sections;
}

std::string MissingSectionReport(const std::vector<double>& chainages) {
  std::string report;
  for (double chainage : chainages)
    report += ChainageTextFixed(chainage, "K") + kNoSectionPointsSuffix + '\n';
  return report;
}

fs::path HintCadFile(const fs::path& parameterFolder, const std::string& projectName,
                     std::string_view extension) {
  // Example: projectName "P" and extension ".jdw" give parameterFolder/转纬地文件/P.jdw.
  return parameterFolder / kHintCadFolderName / fs::path(projectName + std::string(extension));
}

std::string HintCadWriteFailedMessage(const fs::path& file) {
  return "无法写入文件【" + file.filename().string() + "】，请检查【" + kHintCadFolderName +
         "】文件夹是否可写！";
}

HintCadExport ExportHintCad(const fs::path& parameterFolder, const std::string& projectName,
                            HintCadFormat format, Dialogs& dialogs) {
  HintCadExport result;
  std::error_code ec;
  fs::create_directories(parameterFolder / kHintCadFolderName,
                         ec);  // a failure shows at the first write

  // Writes one file; false (after the message) when it could not be written.
  const auto write = [&](std::string_view extension, const std::string& text) {
    const fs::path file = HintCadFile(parameterFolder, projectName, extension);
    if (!WriteTextFile(file, text)) {
      result.writeError = HintCadWriteFailedMessage(file);
      dialogs.ShowMessage(result.writeError, kCaptionError);
      return false;
    }
    result.filesWritten.push_back(file);
    return true;
  };

  const std::string ipText = HintCadIntersectionPointText(
      ReadTextFile(parameterFolder / kHintCadIpSourceFileName), format);
  // An empty converted text leaves that file unwritten. A failed write returns at once, without
  // the final notice.
  if (!ipText.empty() && !write(".jdw", ipText)) return result;
  const std::string profileText =
      HintCadProfileText(ReadTextFile(parameterFolder / kProfileFileName), format);
  if (!profileText.empty() && !write(".ZDM", profileText)) return result;

  const std::vector<CentreStake> stakes =
      ParseCentreStakes(ReadTextFile(parameterFolder / kHintCadCentreStakeSourceFileName));
  // Without centre stakes neither .dmx nor .hdm is written. The export still goes on to the final
  // notice.
  if (stakes.empty()) {
    result.missingCentreStakes = true;
    dialogs.ShowMessage(kMissingCentreStakesText, kCaptionError);
  } else {
    // .dmx is written before the sections are built. .hdm is written even when its text is empty
    // because every stake was left out.
    if (!write(".dmx", HintCadCentreGroundText(stakes, format))) return result;
    const HintCadSections sections = HintCadSectionText(
        stakes,
        ParseGroundPoints(ReadTextFile(parameterFolder / kHintCadGroundPointSourceFileName)),
        format);
    if (!write(".hdm", sections.text)) return result;
    result.stakesWithoutSection = sections.stakesWithoutSection;
    if (!sections.stakesWithoutSection.empty())
      dialogs.ShowMessage(MissingSectionReport(sections.stakesWithoutSection), kCaptionError);
  }
  // Shown after missing stakes or left-out stakes too, but never after a failed write, since every
  // such failure returned above.
  dialogs.ShowMessage(kHintCadDoneText, kCaptionNotice);
  return result;
}

}  // namespace qelvix
