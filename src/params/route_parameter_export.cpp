/*
 * Reads the six parameter files of a project folder into RouteParameters and writes them out as a
 * workbook. LoadRouteParameters splits the reading across two threads.
 * ExportRouteParameterWorkbook turns the result into a Workbook and saves it through WorkbookHost.
 * ConvertTxtToExcel fixes the target file in the parameter folder and reports the outcome.
 */
#include "params/route_parameter_export.h"

#include "alignment/horizontal_alignment.h"
#include "platform/dialogs.h"
#include "files/text_file.h"
#include "files/workbook_host.h"

#include <future>

namespace qelvix {

RouteParameters LoadRouteParameters(const std::filesystem::path& parameterFolder) {
  RouteParameters p;
  auto table = [&](const char* name) {
    return ParseTemplateTable(ReadTextFile(parameterFolder / name)).rows;
  };
  // Long files take a while to read: three of the six are read on a second
  // thread meanwhile.
  auto others = std::async(std::launch::async, [&] {
    p.rightCrossfalls = table(kRightCrossfallFileName);
    p.leftWidths = table(kLeftWidthFileName);
    p.rightWidths = table(kRightWidthFileName);
  });
  p.lineElements = ParseElementTable(ReadTextFile(parameterFolder / kAlignmentFileName)).rows;
  p.gradePoints = ParseProfile(ReadTextFile(parameterFolder / kProfileFileName)).points;
  p.leftCrossfalls = table(kLeftCrossfallFileName);
  // Waits for the second thread and passes on any exception it threw. This must happen before p is
  // returned, because three of its fields come from that thread.
  others.get();
  return p;
}

std::optional<std::filesystem::path> ExportRouteParameterWorkbook(
    const std::filesystem::path& parameterFolder, std::string_view chainagePrefix,
    const std::filesystem::path& file, WorkbookHost& workbooks) {
  Workbook workbook = RouteParameterWorkbook(LoadRouteParameters(parameterFolder), chainagePrefix);
  // The returned path is the one actually written, which may differ from `file`. A failed save
  // gives nullopt.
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
