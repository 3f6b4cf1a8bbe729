/*
 * Reads, fills and writes the two cross-section grids, centre stakes and ground points. They share
 * four columns and differ in titles, file name and which field is optional. FillCrossSectionGrid
 * turns comma records into rows from row 1 on and leaves column 0 untouched. LoadCrossSectionGrid
 * fills the grid from the parameter folder's file, and ImportCrossSectionGrid fills it from a file
 * the user picks after a format notice. CrossSectionFileText turns rows back into records, which
 * SaveCrossSectionGrid writes to the parameter file.
 */
#include "drawing/cross_section_data.h"

#include <cmath>
#include <vector>

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "params/route_parameter_import.h"
#include "platform/dialogs.h"

namespace qelvix {

namespace {

constexpr const char* kCentreTitles[kCrossSectionGridCols] = {"序号", "横断中桩", "实测高程",
                                                              "设计高程"};
constexpr const char* kGroundTitles[kCrossSectionGridCols] = {"序号", "点桩号", "点偏距",
                                                              "点高程"};

bool IsCentre(CrossSectionGrid grid) { return grid == CrossSectionGrid::kCentreStakes; }

// Blanks and tabs trimmed from both ends.
std::string Trim(std::string_view text) {
  // Only blanks and tabs are trimmed, so a CR stays part of the text.
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// A field with 3 decimals when it is a number; any other text as written.
std::string ThreeDecimals(std::string_view field) {
  const std::string trimmed = Trim(field);
  // "20.5" becomes "20.500"; empty or non-numeric text is returned trimmed but otherwise as it
  // was.
  if (trimmed.empty() || !IsNumeric(trimmed)) return trimmed;
  return FormatDecimals(Val(trimmed), 3);
}

// The fields of one record, split at commas and trimmed.
std::vector<std::string> RecordFields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    // find gives npos on the last field and substr(0, npos) takes the rest, so "a,b," yields a, b
    // and an empty third field.
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return fields;
}

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    // Only the text is lowercased, so the suffix must be given in lowercase; "DATA.CSV" matches
    // "csv".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

const char* CrossSectionColumnTitle(CrossSectionGrid grid, int col) {
  // A column outside the grid gives an empty title.
  if (col < 0 || col >= kCrossSectionGridCols) return "";
  return IsCentre(grid) ? kCentreTitles[col] : kGroundTitles[col];
}

const char* CrossSectionFileName(CrossSectionGrid grid) {
  return IsCentre(grid) ? kCentreStakeFileName : kGroundPointFileName;
}

std::string ImportFormatNotice(CrossSectionGrid grid) {
  const char* heading = IsCentre(grid) ? "横断中桩csv表格、txt文本数据格式如下:"
                                       : "横断数据csv表格、txt文本数据格式如下:";
  const char* line = IsCentre(grid) ? "桩号K,实测h(,设计H)" : "桩号K,偏距D,实测h";
  std::string text = heading;
  // The sample line is repeated three times under the heading.
  for (int i = 0; i < 3; ++i) text += std::string("\n") + line;
  return text;
}

const char* ImportDialogTitle(CrossSectionGrid grid) {
  return IsCentre(grid) ? "选择横断中桩文件" : "选择断面点文件";
}

const char* UnsupportedFormatMessage(CrossSectionGrid grid) {
  return IsCentre(grid) ? "不支持的文件格式，只支持csv表格、txt文本格式数据！"
                        : "不支持的文件格式，只支持txt文本格式数据！";
}

void FillCrossSectionGrid(GridCells& cells, CrossSectionGrid grid, std::string_view fileText) {
  int row = 1;
  for (const std::string& line : SplitLines(fileText)) {
    // Blank lines are skipped and use no grid row.
    if (Trim(line).empty()) continue;
    const std::vector<std::string> fields = RecordFields(line);
    // The grid grows only when the current row would not fit.
    if (cells.Rows() < row + 1) cells.SetRowCount(row + 1);
    for (int col = 1; col < kCrossSectionGridCols; ++col) {
      const std::string field =
          col - 1 < static_cast<int>(fields.size()) ? fields[col - 1] : std::string();
      // The centre grid's third column (the optional design elevation) is copied as written rather
      // than reformatted to 3 decimals.
      const bool asWritten = IsCentre(grid) && col == 3;
      cells.SetText(row, col, asWritten ? field : ThreeDecimals(field));
    }
    ++row;
  }
  // One empty numbered row after the data.
  cells.SetRowCount(row + 1);
  for (int col = 1; col < kCrossSectionGridCols; ++col) cells.SetText(row, col, "");
}

bool LoadCrossSectionGrid(GridCells& cells, CrossSectionGrid grid,
                          const std::filesystem::path& parameterFolder) {
  const std::filesystem::path file = parameterFolder / CrossSectionFileName(grid);
  // A missing file leaves the grid as it was.
  if (!TextFileExists(file)) return false;
  FillCrossSectionGrid(cells, grid, ReadTextFile(file));
  return true;
}

bool ImportCrossSectionGrid(GridCells& cells, CrossSectionGrid grid,
                            const std::filesystem::path& projectFolder, Dialogs& dialogs) {
  dialogs.ShowMessage(ImportFormatNotice(grid), kFormatNoticeCaption);
  const std::string chosen = dialogs.OpenFileName(ImportDialogTitle(grid),
                                                  kCrossSectionImportFilter, projectFolder.string());
  // Only the last three letters are checked, case-insensitively. Any other ending shows the
  // message and leaves the grid as it was.
  if (!EndsWithNoCase(chosen, "csv") && !EndsWithNoCase(chosen, "txt")) {
    dialogs.ShowMessage(UnsupportedFormatMessage(grid), kUnsupportedFormatCaption);
    return false;
  }
  // The grid shrinks to the title row and grows back to kCrossSectionInitialRows before filling,
  // so the new data starts from row 1 on a grid of the initial size.
  cells.SetRowCount(1);
  cells.SetRowCount(kCrossSectionInitialRows);
  FillCrossSectionGrid(cells, grid, ReadTextFile(chosen));
  return true;
}

std::string CrossSectionFileText(const GridCells& cells, CrossSectionGrid grid) {
  std::string text;
  for (int row = 1; row < cells.Rows(); ++row) {
    const std::string chainage = cells.Text(row, 1);
    const std::string second = cells.Text(row, 2);
    const std::string third = cells.Text(row, 3);
    // Rows without a chainage or a second value are dropped. The ground grid also needs the third
    // value, while a centre row may leave it empty.
    if (chainage.empty() || second.empty()) continue;
    if (!IsCentre(grid) && third.empty()) continue;
    // The chainage goes through ChainageValue and the second column through Val, both written to 3
    // decimals. The third is written as its absolute value rounded half to even at 3 decimals in
    // shortest form, so "-4.5" becomes 4.5.
    text += FormatDecimals(ChainageValue(chainage), 3) + "," + FormatDecimals(Val(second), 3) +
            "," + ShortestText(RoundHalfEven(std::fabs(Val(third)), 3)) + "\n";
  }
  return text;
}

bool SaveCrossSectionGrid(const GridCells& cells, CrossSectionGrid grid,
                          const std::filesystem::path& parameterFolder, Dialogs& dialogs) {
  const char* fileName = CrossSectionFileName(grid);
  // A failed write names the file in an error message and returns false; a successful one shows
  // the saved message for that grid.
  if (!WriteTextFile(parameterFolder / fileName, CrossSectionFileText(cells, grid))) {
    dialogs.ShowMessage(TextFileWriteFailedMessage(fileName), kCaptionError);
    return false;
  }
  dialogs.ShowMessage(IsCentre(grid) ? kCentreStakesSavedMessage : kGroundPointsSavedMessage,
                      kCaptionSave);
  return true;
}

}  // namespace qelvix
