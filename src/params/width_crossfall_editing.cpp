/*
 * Moves the four width and crossfall tables between their files and the shared grid. Each group
 * uses the same column offsets everywhere: a chainage column and the three columns after it.
 * Loading fills each group separately, but only when at least one file exists. Saving reads and
 * checks every group before anything is written, then writes all four files in one call.
 */
#include "params/width_crossfall_editing.h"

#include "base/number_rules.h"
#include "files/text_file.h"

namespace qelvix {
namespace {

// Widths get fixed decimals and crossfalls their shortest rounded form: 1.5 is written "1.500" as
// a width but "1.5" as a crossfall. The chainage is fixed to 3 decimals in both cases.
std::string FormatTable(const std::vector<TemplateRow>& rows, bool crossfalls) {
  std::string text;
  for (const TemplateRow& row : rows) {
    text += FormatDecimals(row.chainage, 3);
    for (double value : row.values) {
      text += ',';
      text += crossfalls ? ShortestText(RoundHalfEven(value, 3)) : FormatDecimals(value, 3);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

void FillWidthCrossfallGrid(GridCells& cells, const std::array<std::string, 4>& fileTexts) {
  for (std::size_t g = 0; g < kWidthCrossfallGroups.size(); ++g) {
    const int first = kWidthCrossfallGroups[g].chainageCol;
    // index counts from the group's chainage column, so only the chainage is reformatted.
    FillGridRows(cells, ParameterFileRows(fileTexts[g]), first, first + 3,
                 [](int index, const std::string& text) {
                   return index == 0 ? FormatFileValue(text, 3) : text;
                 });
  }
}

void LoadWidthCrossfallGrid(GridCells& cells, const std::filesystem::path& parameterFolder) {
  // The || stops checking once one file is found.
  bool any = false;
  for (const WidthCrossfallGroup& group : kWidthCrossfallGroups)
    any = any || TextFileExists(parameterFolder / group.fileName);
  // Returns without creating any file, so a project without these tables gets none made by opening
  // the editor.
  if (!any) return;
  std::array<std::string, 4> texts;
  for (std::size_t g = 0; g < kWidthCrossfallGroups.size(); ++g)
    texts[g] = ReadOrCreateParameterFile(parameterFolder / kWidthCrossfallGroups[g].fileName);
  FillWidthCrossfallGrid(cells, texts);
}

WidthCrossfallGroupRows WidthCrossfallSaveRows(const GridCells& cells,
                                               const WidthCrossfallGroup& group) {
  const int c = group.chainageCol;
  // A gap in a group ends that group's saved rows; rows below the gap are dropped from its file.
  return ReadGridRows<TemplateRow>(cells, {c, c + 1, c + 2, c + 3}, GridRowRun::kUpToFirstIncomplete,
                                   [](const std::vector<double>& n) {
                                     return TemplateRow{n[0], {n[1], n[2], n[3]}};
                                   });
}

std::string FormatWidthTable(const std::vector<TemplateRow>& rows) {
  return FormatTable(rows, false);
}

std::string FormatCrossfallTable(const std::vector<TemplateRow>& rows) {
  return FormatTable(rows, true);
}

bool SaveWidthCrossfallGrid(const GridCells& cells, const std::filesystem::path& parameterFolder,
                            Dialogs& dialogs) {
  std::vector<ParameterFileText> files;
  for (const WidthCrossfallGroup& group : kWidthCrossfallGroups) {
    const WidthCrossfallGroupRows rows = WidthCrossfallSaveRows(cells, group);
    // Files are only gathered inside the loop, so a refusal in a later group still leaves every
    // file unwritten.
    if (RefuseBadCell(rows.badCell, dialogs)) return false;
    files.emplace_back(parameterFolder / group.fileName,
                       group.crossfalls ? FormatCrossfallTable(rows.rows) : FormatWidthTable(rows.rows));
  }
  // All four files are written only after every group has passed.
  return WriteParameterFiles(files, dialogs);
}

}  // namespace qelvix
