#include "params/route_parameter_export.h"

#include "alignment/horizontal_alignment.h"
#include "platform/dialogs.h"
#include "files/text_file.h"
#include "files/workbook_host.h"

namespace qelvix {

RouteParameters LoadRouteParameters(const std::filesystem::path& parameterFolder) {
  RouteParameters p;
  p.lineElements = ParseElementTable(ReadTextFile(parameterFolder / kAlignmentFileName)).rows;
  p.gradePoints = ParseProfile(ReadTextFile(parameterFolder / kProfileFileName)).points;
  p.leftCrossfalls =
      ParseTemplateTable(ReadTextFile(parameterFolder / kLeftCrossfallFileName)).rows;
  p.rightCrossfalls =
      ParseTemplateTable(ReadTextFile(parameterFolder / kRightCrossfallFileName)).rows;
  p.leftWidths = ParseTemplateTable(ReadTextFile(parameterFolder / kLeftWidthFileName)).rows;
  p.rightWidths = ParseTemplateTable(ReadTextFile(parameterFolder / kRightWidthFileName)).rows;
  return p;
}

std::optional<std::filesystem::path> ExportRouteParameterWorkbook(
    const std::filesystem::path& parameterFolder, std::string_view chainagePrefix,
    const std::filesystem::path& file, WorkbookHost& workbooks) {
  Workbook workbook = RouteParameterWorkbook(LoadRouteParameters(parameterFolder), chainagePrefix);
  return workbooks.Save(workbook, file);
}

std::optional<std::filesystem::path> ConvertTxtToExcel(const std::filesystem::path& parameterFolder,
                                                       std::string_view chainagePrefix,
                                                       WorkbookHost& workbooks, Dialogs& dialogs) {
  auto written = ExportRouteParameterWorkbook(parameterFolder, chainagePrefix,
                                              parameterFolder / kOutputWorkbookFileName, workbooks);
  if (!written) {
    dialogs.ShowMessage(kWorkbookSaveFailedText, kCaptionError);
    return std::nullopt;
  }
  dialogs.ShowMessage(kTxtToExcelDoneText, kCaptionError);
  return written;
}

}  // namespace qelvix
