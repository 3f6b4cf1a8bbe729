// "Excel→txt": the input workbook "线路参数录入" read into the six parameter
// files: "平曲线参数.txt" from "平曲线 ", "竖曲线参数.txt" from "竖曲线 ",
// "左横.txt", "右横.txt", "左宽.txt", "右宽.txt" from "超高加宽". With J1 = 1
// the start point of every line element after the first is computed from the
// element before it and written back into the workbook (chaining).
//
// A sheet with missing data stops the conversion with its message. The
// files of the sheets converted before it are written; the files of the
// stopping sheet and of the sheets after it stay as they were. The files
// written are written as one FileSet: all new or (when writing failed, or
// the process was killed) all as they were.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/workbook.h"
#include "files/xlsx_cell_patch.h"

namespace qelvix {

class Dialogs;
class WorkbookHost;

inline constexpr const char* kCaptionQelvixNotice = "Qelvix提示";
inline constexpr const char* kMissingInputWorkbookQuestion =
    "本项目参数文件内没有找到'线路参数录入'表格，是否复制样本Excel表格【线路参数录入】到项目参数"
    "文件内，并打开修改成新项目参数后保存--再次点击此按钮即可生成所有文本参数？";
inline constexpr const char* kTemplateMissingText =
    "目录内没有'线路参数录入'表格附件，请在官方云盘下载【线路参数录入】放到Qelvixexe同目录再次点击"
    "！";
inline constexpr const char* kAlignmentFirstRowText =
    "缺少数据，请检查线路参数【平曲线 】第3行数据的完整性,起始的7条数据必须完整！";
inline constexpr const char* kExcelToTxtDoneText =
    "Excek表格【线路参数录入】数据转换成txt文本数据完毕，请自行查看！";

// The messages of a row with missing data, r the sheet row.
std::string AlignmentRowMessage(int row);  // also for equal start and end chainage
std::string ProfileRowMessage(int row);
std::string LeftCrossfallRowMessage(int row);
std::string RightCrossfallRowMessage(int row);
std::string LeftWidthRowMessage(int row);
std::string RightWidthRowMessage(int row);

// Messages of this program for what the workbook itself lacks.
std::string MissingSheetMessage(const std::string& sheetName);
std::string UnreadableWorkbookMessage(const std::string& fileName);
std::string TextFileWriteFailedMessage(const std::string& fileName);
// Where the chaining results of an .xls workbook went ("线路参数录入(2).xlsx").
std::string ChainingSavedAsMessage(const std::string& fileName);
inline constexpr const char* kChainingNotSavedText =
    "计算出的线元起点数据未能写回表格【线路参数录入】，请检查表格文件是否可写！";

// The conversion of a workbook in memory, without files.
struct ConvertedSheet {
  std::string sheetName;
  std::vector<std::pair<std::string, std::string>> files;  // file name, UTF-8 text
};
struct RouteParameterConversion {
  std::vector<ConvertedSheet> sheets;  // the sheets converted, in order
  std::string errorMessage;            // the message that stopped it; empty when complete
  std::vector<CellEdit> chainingEdits;  // start points computed into "平曲线 "
  bool Completed() const { return errorMessage.empty(); }
};
// Converts sheet after sheet; the chaining results are also set in `workbook`.
RouteParameterConversion ConvertRouteParameterWorkbook(Workbook& workbook);

struct RouteParameterImport {
  bool completed = false;  // every sheet converted
  std::vector<std::filesystem::path> filesWritten;
  std::string errorMessage;  // the message shown when it stopped
  std::optional<std::filesystem::path> workbookSaved;  // where the chaining results went
};

// Reads the workbook file (.xlsx or .xls) and writes the parameter files,
// with the messages of the conversion: an error message (caption
// "错误提示") when a sheet stops it, else the chaining results are saved into
// the workbook and "Excek表格【线路参数录入】数据转换成txt文本数据完毕，请自行查看！"
// is shown (caption "Qelvix提示").
//
// The chaining results go into an .xlsx workbook itself. An .xls workbook is
// not rewritten: it is saved with the results as "<name>.xlsx" beside it, or
// "<name>(2).xlsx", "<name>(3).xlsx", … when that name is taken (a file the
// import did not open is never replaced), and ChainingSavedAsMessage tells
// where (caption "Qelvix提示"). When the results cannot be saved the import
// fails with kChainingNotSavedText (caption "错误提示") and without the
// completion message; the parameter files are written by then.
RouteParameterImport ImportRouteParameterWorkbook(const std::filesystem::path& workbookFile,
                                                  const std::filesystem::path& parameterFolder,
                                                  WorkbookHost& workbooks, Dialogs& dialogs);

// The input workbook of a parameter folder: "线路参数录入.xlsx" or
// "线路参数录入.xls"; the more recently modified one when both exist.
std::optional<std::filesystem::path> FindInputWorkbook(const std::filesystem::path& parameterFolder);

// The hub's "Excel→txt" button: imports the input workbook; when there is
// none, asks (OK/Cancel, caption "错误提示") whether to put the sample
// workbook into the parameter folder and opens it for editing.
RouteParameterImport ConvertExcelToTxt(const std::filesystem::path& parameterFolder,
                                       WorkbookHost& workbooks, Dialogs& dialogs);

}  // namespace qelvix
