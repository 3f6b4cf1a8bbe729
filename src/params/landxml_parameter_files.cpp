/*
 * Writes a LandXML alignment into the project's parameter files as one FileSet. The line-element
 * text is produced by building grid cells and passing them through the same formatter the
 * line-element editor uses. The profile file is included only when there is a profile. On failure
 * the error names the file that failed, and no paths are reported.
 */
#include "params/landxml_parameter_files.h"

#include "alignment/horizontal_alignment.h"
#include "files/file_set.h"
#include "files/text_file.h"
#include "base/number_rules.h"
#include "params/line_element_editing.h"
#include "params/route_parameter_import.h"
#include "params/vertical_curve_editing.h"

namespace qelvix {
namespace {

// The file text exactly as the line-element editor saves its grid.
std::string ElementFileText(const std::vector<LineElement>& elements) {
  // Row 0 is the header, rows 1 to n hold the elements, and one blank row follows. The values
  // array follows the column order from kLeStartChainage to kLeEndRadius.
  MemoryGridCells cells(static_cast<int>(elements.size()) + 2, kLineElementGridCols);
  int row = 1;
  for (const LineElement& e : elements) {
    const double values[] = {e.startChainage, e.endChainage, e.startX,    e.startY,
                             e.startAzimuthDms, e.startRadius, e.endRadius};
    for (int col = kLeStartChainage; col <= kLeEndRadius; ++col)
      cells.SetText(row, col, ShortestText(values[col - kLeStartChainage]));
    ++row;
  }
  return LineElementGridFileText(cells).text;
}

}  // namespace

LandXmlFilesWritten WriteLandXmlParameterFiles(const LandXmlAlignment& alignment,
                                               const std::filesystem::path& parameterFolder) {
  LandXmlFilesWritten written;
  std::vector<std::pair<std::filesystem::path, std::string>> texts;
  texts.emplace_back(parameterFolder / kAlignmentFileName, ElementFileText(alignment.elements));
  if (!alignment.profile.empty())
    texts.emplace_back(parameterFolder / kProfileFileName, FormatVerticalCurveFile(alignment.profile));
  texts.emplace_back(parameterFolder / kChainBreakFileName, FormatChainBreaks(alignment.chainBreaks));
  FileSet files;
  // Adding stops at the first file that is refused; Commit is still called, and its result decides
  // between the error and the list of paths.
  for (const auto& [file, text] : texts)
    if (!files.Add(file, TextFileBytes(text))) break;
  if (!files.Commit()) {
    written.error = TextFileWriteFailedMessage(files.FailedFile().filename().string());
    return written;
  }
  // Paths are reported only after a successful commit, in the order they were added.
  for (const auto& entry : texts) written.files.push_back(entry.first);
  return written;
}

}  // namespace qelvix
