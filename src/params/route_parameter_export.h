// "txt→Excel": the six parameter files of a project written into the
// workbook "线路参数" (layout in route_parameter_workbook.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "params/route_parameter_workbook.h"

namespace qelvix {

class Dialogs;
class WorkbookHost;

inline constexpr const char* kTxtToExcelDoneText =
    "txt文本数据转换Excek表格数据完毕，请自行查看！";
// Shown when the workbook cannot be written (a message of this program).
inline constexpr const char* kWorkbookSaveFailedText = "表格文件保存失败，请检查文件夹是否可写！";

// The six files of the parameter folder; a missing file reads as empty.
RouteParameters LoadRouteParameters(const std::filesystem::path& parameterFolder);

// Writes the workbook of the parameter folder to `file` (a name ending
// ".xls" is written ending ".xlsx"). Returns the path written.
std::optional<std::filesystem::path> ExportRouteParameterWorkbook(
    const std::filesystem::path& parameterFolder, std::string_view chainagePrefix,
    const std::filesystem::path& file, WorkbookHost& workbooks);

// The hub's "txt→Excel" button: writes "线路参数.xlsx" into the parameter
// folder and shows "txt文本数据转换Excek表格数据完毕，请自行查看！" (caption
// "错误提示", as the program has always shown it). Returns the path written.
std::optional<std::filesystem::path> ConvertTxtToExcel(const std::filesystem::path& parameterFolder,
                                                       std::string_view chainagePrefix,
                                                       WorkbookHost& workbooks, Dialogs& dialogs);

}  // namespace qelvix
