/*
 * Reads the three sheets of the route-parameter workbook into the text of the six parameter files
 * and writes those files. ConvertRouteParameterWorkbook sends the alignment, profile and template
 * sheets, in that order, to their converters. Each converter scans rows from its first data row
 * until its key column is empty and turns each row into one comma-separated line, or it returns
 * the message for the first incomplete row. The first sheet that fails ends the run.
 * ImportRouteParameterWorkbook opens the workbook through WorkbookHost, writes every file
 * collected so far as one FileSet, then saves the chaining edits and reports through Dialogs.
 */
#include "params/route_parameter_import.h"

#include <cmath>
#include <system_error>

#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "alignment/cross_section_template.h"
#include "alignment/horizontal_alignment.h"
#include "alignment/line_element.h"
#include "base/number_rules.h"
#include "alignment/vertical_profile.h"
#include "params/route_parameter_template.h"
#include "params/route_parameter_workbook.h"
#include "platform/dialogs.h"
#include "base/value_text.h"
#include "files/file_set.h"
#include "files/temporary_sibling.h"
#include "files/text_file.h"
#include "files/workbook_host.h"

namespace qelvix {
namespace {

// Places the row number between the two fixed parts, so head + "7" + tail names sheet row 7.
std::string RowMessage(const char* head, int row, const char* tail) {
  return std::string(head) + std::to_string(row) + tail;
}

// A cell counts as filled when it holds a number or a text that is not blank.
bool Filled(const CellValue& v) {
  if (v.IsNumber()) return true;
  // A cell that is neither a number nor a text, such as an empty cell, is never filled.
  if (!v.IsText()) return false;
  return v.text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// Strips spaces, tabs and line breaks from both ends: "  2% " gives "2%", and an all-blank text
// gives an empty string.
std::string Trimmed(const std::string& s) {
  auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// The number of a cell: a number as it is, a text read through
// ChainageDigits (so "K1+234.5" is 1234.5).
double NumberOf(const CellValue& v) {
  if (v.IsNumber()) return v.number;
  return ChainageValue(v.text);
}

// A number written "as written": its plain form.
std::string AsWritten(const CellValue& v) { return CellNumberText(NumberOf(v)); }

// The fraction of a crossfall cell: a percent cell holds it; a text such as
// "-2%" (a percent the spreadsheet did not convert) means the same.
double FractionOf(const CellValue& v) {
  if (v.IsNumber()) return v.number;
  std::string t = Trimmed(v.text);
  // Only a trailing % before a numeric rest is divided by 100: " -2 % " trims to "-2 %", its rest
  // "-2" gives -0.02. Any other text goes to Val whole.
  if (!t.empty() && t.back() == '%') {
    std::string number = Trimmed(t.substr(0, t.size() - 1));
    if (IsNumeric(number)) return Val(number) / 100;
  }
  return Val(t);
}

// A cell holds an azimuth as a D.MMSS number when it is a number (or a text
// that is only a number); otherwise it is degree text.
bool AzimuthIsNumber(const CellValue& v) { return v.IsNumber() || IsNumeric(v.text); }

double AzimuthDmsOf(const CellValue& v) {
  // Number cells and numeric texts are taken as D.MMSS already. Any other text is first converted
  // from degree text to D.MMSS text and then read with Val.
  if (v.IsNumber()) return v.number;
  if (IsNumeric(v.text)) return Val(v.text);
  return Val(DegreeTextToDmsText(v.text));
}

// D.MMSS with 6 decimals and at least three integer digits ("045.301200").
std::string AzimuthField(double dms) {
  // 45.3012 formats to "45.301200", which has 2 integer digits, so one '0' is added: "045.301200".
  // For -5.5 the sign is set aside, "5.500000" becomes "005.500000", and the result is
  // "-005.500000".
  std::string text = FormatDecimals(dms, 6);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(text.begin());
  auto point = text.find('.');
  std::size_t integerDigits = point == std::string::npos ? text.size() : point;
  if (integerDigits < 3) text.insert(0, 3 - integerDigits, '0');
  return negative ? "-" + text : text;
}

// What one sheet converter returns: its files as (name, text) pairs, or a non-empty error that the
// caller treats as a stop.
struct SheetResult {
  std::vector<std::pair<std::string, std::string>> files;
  std::string error;
};

SheetResult ConvertAlignmentSheet(Worksheet& sheet, std::vector<CellEdit>& edits) {
  SheetResult result;
  auto value = [&](int r, int c) -> const CellValue& { return sheet.Value(r, c); };
  // Every cell of row 3 from B to H must be filled before any row is read. J1 equal to 1, as a
  // number or as numeric text, switches on chaining. The form of F3 decides whether computed
  // azimuths go back as numbers or as degree text.
  for (int c = 2; c <= 8; ++c)
    if (!Filled(value(kAlignmentFirstRow, c))) {
      result.error = kAlignmentFirstRowText;
      return result;
    }
  const CellValue& j1 = value(1, 10);
  bool chaining = (j1.IsNumber() && j1.number == 1) || (IsNumeric(j1.text) && Val(j1.text) == 1);
  bool azimuthAsNumber = AzimuthIsNumber(value(kAlignmentFirstRow, 6));

  std::string text;
  // Rows are read while column C, the end chainage, is filled, up to kMaxSheetRows. A row with any
  // of B–H empty, or with equal start and end chainage, stops the sheet with its row message and
  // no file.
  for (int r = kAlignmentFirstRow; r <= kMaxSheetRows && Filled(value(r, 3)); ++r) {
    bool complete = true;
    for (int c = 2; c <= 8; ++c) complete = complete && Filled(value(r, c));
    if (!complete || NumberOf(value(r, 2)) == NumberOf(value(r, 3))) {
      result.error = AlignmentRowMessage(r);
      return result;
    }
    LineElement e;
    e.startChainage = NumberOf(value(r, 2));
    e.endChainage = NumberOf(value(r, 3));
    e.startX = NumberOf(value(r, 4));
    e.startY = NumberOf(value(r, 5));
    e.startAzimuthDms = AzimuthDmsOf(value(r, 6));
    e.startRadius = NumberOf(value(r, 7));
    e.endRadius = NumberOf(value(r, 8));
    // Each line holds the start and end chainage to 3 decimals, X and Y to 4 decimals, the padded
    // azimuth field, and then both radii in their plain form.
    text += FormatDecimals(e.startChainage, 3) + "," + FormatDecimals(e.endChainage, 3) + "," +
            FormatDecimals(e.startX, 4) + "," + FormatDecimals(e.startY, 4) + "," +
            AzimuthField(e.startAzimuthDms) + "," + AsWritten(value(r, 7)) + "," +
            AsWritten(value(r, 8)) + "\n";

    // The end point of row r is written into D–F of row r+1, both in the sheet and in the edit
    // list. The next iteration therefore reads the computed start instead of what was typed, and
    // the edits are what gets saved back later. The row below the last element also receives a
    // point. Row kMaxSheetRows is not chained because r+1 would pass the limit.
    if (chaining && r < kMaxSheetRows) {
      // The end of this element is the start of the next one.
      AlignmentPoint end = EvaluateLineElement(e.endChainage, 0, 90, e).point;
      // X and Y are rounded half-even to 4 decimals and the D.MMSS azimuth to 6, the same
      // precision the text lines use.
      CellValue x = CellValue::Number(RoundHalfEven(end.x, 4));
      CellValue y = CellValue::Number(RoundHalfEven(end.y, 4));
      CellValue azimuth = azimuthAsNumber ? CellValue::Number(RoundHalfEven(end.azimuthDms, 6))
                                          : CellValue::Text(end.azimuthText);
      for (auto [column, v] : {std::pair{4, x}, std::pair{5, y}, std::pair{6, azimuth}}) {
        sheet.Set(r + 1, column, v);
        edits.push_back({r + 1, column, v});
      }
    }
  }
  result.files.emplace_back(kAlignmentFileName, std::move(text));
  return result;
}

// Rows are read from row 3 while column B, the chainage, is filled, and C and D must also be
// filled. Each line holds the chainage to 3 decimals, the elevation to 4, and the radius as
// written.
SheetResult ConvertProfileSheet(const Worksheet& sheet) {
  SheetResult result;
  auto value = [&](int r, int c) -> const CellValue& { return sheet.Value(r, c); };
  std::string text;
  for (int r = kProfileFirstRow; r <= kMaxSheetRows && Filled(value(r, 2)); ++r) {
    if (!Filled(value(r, 3)) || !Filled(value(r, 4))) {
      result.error = ProfileRowMessage(r);
      return result;
    }
    text += FormatDecimals(NumberOf(value(r, 2)), 3) + "," +
            FormatDecimals(NumberOf(value(r, 3)), 4) + "," + AsWritten(value(r, 4)) + "\n";
  }
  result.files.emplace_back(kProfileFileName, std::move(text));
  return result;
}

// Each of the four blocks is scanned on its own from row 4 while its chainage column (the block
// column + 1) is filled, so the blocks may differ in length. Crossfall values are written as
// percents, so a cell of -0.02 (shown as -2.00%) gives -2. Widths are written as they are.
SheetResult ConvertTemplateSheet(const Worksheet& sheet) {
  SheetResult result;
  struct Block {
    int chainageColumn;
    bool crossfall;
    const char* fileName;
    std::string (*message)(int);
  };
  const Block blocks[] = {
      {kLeftCrossfallColumn + 1, true, kLeftCrossfallFileName, LeftCrossfallRowMessage},
      {kRightCrossfallColumn + 1, true, kRightCrossfallFileName, RightCrossfallRowMessage},
      {kLeftWidthColumn + 1, false, kLeftWidthFileName, LeftWidthRowMessage},
      {kRightWidthColumn + 1, false, kRightWidthFileName, RightWidthRowMessage}};
  for (const Block& b : blocks) {
    std::string text;
    for (int r = kTemplateFirstRow; r <= kMaxSheetRows && Filled(sheet.Value(r, b.chainageColumn));
         ++r) {
      std::string line = FormatDecimals(NumberOf(sheet.Value(r, b.chainageColumn)), 3);
      for (int v = 1; v <= 3; ++v) {
        const CellValue& cell = sheet.Value(r, b.chainageColumn + v);
        // One empty value cell drops the files of the blocks already done, so the sheet yields all
        // four files or none.
        if (!Filled(cell)) {
          result.error = b.message(r);
          result.files.clear();
          return result;
        }
        line += "," + (b.crossfall ? CellNumberText(FractionOf(cell) * 100) : AsWritten(cell));
      }
      text += line + "\n";
    }
    result.files.emplace_back(b.fileName, std::move(text));
  }
  return result;
}

// A file counts as .xls when XlsxPathFor gives a different path for it; an .xlsx path maps to
// itself.
bool IsLegacyWorkbook(const std::filesystem::path& file) { return XlsxPathFor(file) != file; }

// Saves the workbook as "<name>.xlsx" beside `file`, or as "<name>(2).xlsx",
// "<name>(3).xlsx", … when that is taken. The name is taken before the
// workbook is written, so no file that appears meanwhile is replaced.
std::optional<std::filesystem::path> SaveAsFreeWorkbook(const Workbook& workbook,
                                                        const std::filesystem::path& file,
                                                        WorkbookHost& workbooks) {
  // CreateFreeSibling holds the chosen name by creating an empty file there. When no name can be
  // taken, nothing is saved.
  const auto target = CreateFreeSibling(XlsxPathFor(file));
  if (!target) return std::nullopt;
  auto saved = workbooks.Save(workbook, *target);
  // A failed save, or one that reports a path other than the reserved one, counts as a failure.
  // The reserved file is then removed so no empty workbook stays behind.
  if (!saved || *saved != *target) {
    std::error_code ec;
    std::filesystem::remove(*target, ec);  // the empty file that held the name
    return std::nullopt;
  }
  return saved;
}

}  // namespace

std::string AlignmentRowMessage(int row) {
  return RowMessage("缺少数据，请检查线路参数【平曲线 】第", row,
                    "行数据的完整性并且起终点桩号不能相同！");
}
std::string ProfileRowMessage(int row) {
  return RowMessage("缺少数据，请检查线路参数【竖曲线 】第", row, "行数据的完整性！");
}
std::string LeftCrossfallRowMessage(int row) {
  return RowMessage("缺少数据，请检查线路参数【超高加宽-左线横坡】第", row, "行数据的完整性！");
}
std::string RightCrossfallRowMessage(int row) {
  return RowMessage("缺少数据，请检查线路参数【超高加宽-右线横坡】第", row, "行数据的完整性！");
}
std::string LeftWidthRowMessage(int row) {
  return RowMessage("缺少数据，请检查线路参数【超高加宽-左线宽度】第", row, "行数据的完整性！");
}
std::string RightWidthRowMessage(int row) {
  return RowMessage("缺少数据，请检查线路参数【超高加宽-右线宽度】第", row, "行数据的完整性！");
}

std::string MissingSheetMessage(const std::string& sheetName) {
  return "表格【线路参数录入】中没有工作表【" + sheetName + "】，请检查工作表名称！";
}
std::string UnreadableWorkbookMessage(const std::string& fileName) {
  return "无法读取表格文件【" + fileName + "】，请检查文件是否为Excel表格（.xlsx或.xls）！";
}
std::string TextFileWriteFailedMessage(const std::string& fileName) {
  return "无法写入文件【" + fileName + "】，请检查参数文件夹是否可写！";
}
std::string ChainingSavedAsMessage(const std::string& fileName) {
  return "计算出的线元起点数据已另存为表格【" + fileName + "】（.xls表格不能直接写回）！";
}

// A missing sheet or a failing converter ends the loop, so sheets holds only the sheets converted
// before it. Chaining edits from the alignment sheet stay in the result even when a later sheet
// fails.
RouteParameterConversion ConvertRouteParameterWorkbook(Workbook& workbook) {
  RouteParameterConversion conversion;
  for (const char* name : {kAlignmentSheetName, kProfileSheetName, kTemplateSheetName}) {
    Worksheet* sheet = workbook.Find(name);
    if (sheet == nullptr) {
      conversion.errorMessage = MissingSheetMessage(name);
      return conversion;
    }
    SheetResult result;
    // The name is compared as text, not as a pointer, to choose the converter.
    if (std::string_view(name) == kAlignmentSheetName)
      result = ConvertAlignmentSheet(*sheet, conversion.chainingEdits);
    else if (std::string_view(name) == kProfileSheetName)
      result = ConvertProfileSheet(*sheet);
    else
      result = ConvertTemplateSheet(*sheet);
    if (!result.error.empty()) {
      conversion.errorMessage = result.error;
      return conversion;
    }
    conversion.sheets.push_back({name, std::move(result.files)});
  }
  return conversion;
}

RouteParameterImport ImportRouteParameterWorkbook(const std::filesystem::path& workbookFile,
                                                  const std::filesystem::path& parameterFolder,
                                                  WorkbookHost& workbooks, Dialogs& dialogs) {
  RouteParameterImport import;
  WorkbookReadResult read = workbooks.Open(workbookFile);
  // An unreadable workbook stops the import before any parameter file is touched.
  if (!read.workbook) {
    import.errorMessage = UnreadableWorkbookMessage(workbookFile.filename().string());
    dialogs.ShowMessage(import.errorMessage, kCaptionError);
    return import;
  }
  RouteParameterConversion conversion = ConvertRouteParameterWorkbook(*read.workbook);
  // The sheets converted before a stop keep their new files. All files are
  // written beside their old ones first and then put in place together, so
  // the set changes whole or not at all.
  FileSet files;
  // targets lists every path added, in order. It becomes filesWritten only after the commit
  // succeeds.
  std::vector<std::filesystem::path> targets;
  for (const auto& sheet : conversion.sheets) {
    for (const auto& [fileName, text] : sheet.files) {
      targets.push_back(parameterFolder / fileName);
      if (!files.Add(targets.back(), TextFileBytes(text))) break;
    }
  }
  // When the commit fails, the failed file's name is shown and the import stops before the
  // chaining edits are looked at.
  if (!files.Commit()) {
    import.errorMessage = TextFileWriteFailedMessage(files.FailedFile().filename().string());
    dialogs.ShowMessage(import.errorMessage, kCaptionError);
    return import;
  }
  import.filesWritten = std::move(targets);
  // An incomplete conversion is reported only after the files of the earlier sheets are committed.
  // Its chaining edits are then never saved.
  if (!conversion.Completed()) {
    import.errorMessage = conversion.errorMessage;
    dialogs.ShowMessage(import.errorMessage, kCaptionError);
    return import;
  }
  // With chaining off, or no row chained, the workbook file is left untouched.
  if (!conversion.chainingEdits.empty()) {
    if (IsLegacyWorkbook(workbookFile)) {
      // An .xls is not rewritten: the workbook read, which holds the
      // chaining results, goes to a new .xlsx beside it, never over a file
      // that is there already.
      import.workbookSaved = SaveAsFreeWorkbook(*read.workbook, workbookFile, workbooks);
      if (import.workbookSaved)
        dialogs.ShowMessage(ChainingSavedAsMessage(import.workbookSaved->filename().string()),
                            kCaptionQelvixNotice);
    } else {
      import.workbookSaved =
          workbooks.WriteCells(workbookFile, kAlignmentSheetName, conversion.chainingEdits);
    }
    // If neither branch gives a path, the chaining results were not stored, even though the
    // parameter files are already written.
    if (!import.workbookSaved) {
      import.errorMessage = kChainingNotSavedText;
      dialogs.ShowMessage(import.errorMessage, kCaptionError);
      return import;
    }
  }
  import.completed = true;
  dialogs.ShowMessage(kExcelToTxtDoneText, kCaptionQelvixNotice);
  return import;
}

// Both names come from one base: the .xls name and its .xlsx form. When both exist, the .xls wins
// only if both times can be read and it is strictly newer; equal times or a failed read favour the
// .xlsx. A failed is_regular_file check counts as absent.
std::optional<std::filesystem::path> FindInputWorkbook(const std::filesystem::path& parameterFolder) {
  std::filesystem::path legacy = parameterFolder / kInputWorkbookFileName;
  std::filesystem::path current = XlsxPathFor(legacy);
  std::error_code ec1, ec2;
  bool hasCurrent = std::filesystem::is_regular_file(current, ec1);
  bool hasLegacy = std::filesystem::is_regular_file(legacy, ec2);
  if (hasCurrent && hasLegacy) {
    std::error_code t1, t2;
    auto currentTime = std::filesystem::last_write_time(current, t1);
    auto legacyTime = std::filesystem::last_write_time(legacy, t2);
    if (!t1 && !t2 && legacyTime > currentTime) return legacy;
    return current;
  }
  if (hasCurrent) return current;
  if (hasLegacy) return legacy;
  return std::nullopt;
}

RouteParameterImport ConvertExcelToTxt(const std::filesystem::path& parameterFolder,
                                       WorkbookHost& workbooks, Dialogs& dialogs) {
  // With no input workbook, and after OK, the template is saved under the input name and shown for
  // editing. Every path here that does not import returns an import with completed false and no
  // files.
  auto file = FindInputWorkbook(parameterFolder);
  if (file) return ImportRouteParameterWorkbook(*file, parameterFolder, workbooks, dialogs);
  RouteParameterImport none;
  if (!dialogs.ConfirmOkCancel(kMissingInputWorkbookQuestion, kCaptionError)) return none;
  auto written =
      workbooks.Save(RouteParameterTemplateWorkbook(), parameterFolder / kInputWorkbookFileName);
  if (!written) {
    dialogs.ShowMessage(kTemplateMissingText, kCaptionError);
    return none;
  }
  workbooks.ShowFile(*written);
  return none;
}

}  // namespace qelvix
