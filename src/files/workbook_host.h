// The workbook host: where the program's spreadsheet tables go and where
// workbooks are read from. It stands in for the spreadsheet program the
// tables were once written into: a table made "visible" is saved as an .xlsx
// file in the workspace and opened with the desktop's spreadsheet program.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "files/workbook.h"
#include "files/xlsx_cell_patch.h"

namespace qelvix {

class Dialogs;
class Launcher;

class WorkbookHost {
 public:
  virtual ~WorkbookHost() = default;

  // Reads a workbook file: .xlsx, or a legacy .xls.
  virtual WorkbookReadResult Open(const std::filesystem::path& file) = 0;

  // Saves the workbook as .xlsx; a name ending ".xls" is written as the same
  // base name ending ".xlsx". Returns the path written, std::nullopt when it
  // failed (an existing file is then untouched).
  virtual std::optional<std::filesystem::path> Save(const Workbook& workbook,
                                                    const std::filesystem::path& file) = 0;

  // Makes a new workbook visible: saves it in the workspace folder under the
  // name of its first sheet ("圆弧批量计算.xlsx", or "圆弧批量计算1.xlsx",
  // "…2.xlsx" when that name is taken) and opens it with the desktop's
  // spreadsheet program. Returns the path saved, also when no program could
  // open it (the user is then told where it was saved).
  virtual std::optional<std::filesystem::path> Show(const Workbook& workbook) = 0;

  // Opens an existing workbook file with the desktop's spreadsheet program.
  // False when the file is missing or no program could open it (the user is
  // then told where it lies).
  virtual bool ShowFile(const std::filesystem::path& file) = 0;

  // Writes values into cells of one sheet of an existing workbook and keeps
  // the rest of the file. An .xls file cannot be rewritten in place: its
  // values with the edits are saved as the same base name ending ".xlsx".
  // Returns the path written.
  virtual std::optional<std::filesystem::path> WriteCells(const std::filesystem::path& file,
                                                          std::string_view sheetName,
                                                          const std::vector<CellEdit>& edits) = 0;
};

// The host on files: .xlsx written by files/xlsx_writer, read by the zip and XML
// readers, .xls read by libfreexl, opened through the Launcher. A workbook
// the launcher cannot open is reported through dialogs (NoProgramToOpenText,
// caption "提示"); without dialogs (the command-line tool) nothing is shown.
class FileWorkbookHost final : public WorkbookHost {
 public:
  FileWorkbookHost(std::filesystem::path workspaceRoot, Launcher& launcher,
                   Dialogs* dialogs = nullptr);

  WorkbookReadResult Open(const std::filesystem::path& file) override;
  std::optional<std::filesystem::path> Save(const Workbook& workbook,
                                            const std::filesystem::path& file) override;
  std::optional<std::filesystem::path> Show(const Workbook& workbook) override;
  bool ShowFile(const std::filesystem::path& file) override;
  std::optional<std::filesystem::path> WriteCells(const std::filesystem::path& file,
                                                  std::string_view sheetName,
                                                  const std::vector<CellEdit>& edits) override;

 private:
  // Opens a saved workbook; a failure is reported when there are dialogs.
  bool Launch(const std::filesystem::path& file);

  std::filesystem::path workspaceRoot_;
  Launcher& launcher_;
  Dialogs* dialogs_;
};

// The name a workbook is written under: ".xls" (any case) becomes ".xlsx",
// every other name is kept.
std::filesystem::path XlsxPathFor(const std::filesystem::path& file);

// folder/base + ".xlsx" when free, else the first free of base + "1", "2", …
std::filesystem::path NextFreeWorkbookPath(const std::filesystem::path& folder,
                                           const std::string& baseName);

// Reads .xlsx or .xls by the file's content (its extension decides only when
// the content is neither).
WorkbookReadResult ReadWorkbookFile(const std::filesystem::path& file);

}  // namespace qelvix
