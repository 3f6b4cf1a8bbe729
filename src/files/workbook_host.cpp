/*
 * Connects workbooks to files and to the platform: it picks a reader by sniffing a file's first
 * bytes, saves through the xlsx writer and opens results with the launcher. No function here
 * writes the .xls format. A target ending in .xls is redirected to the same name with .xlsx, so
 * Save and WriteCells return the path actually written. Show saves a new workbook in the workspace
 * folder under a free name taken from its first sheet, then launches it. When a Dialogs object was
 * given, launching goes through OpenOrReport; otherwise it goes straight to the launcher.
 */
#include "files/workbook_host.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/launcher.h"
#include "files/xls_reader.h"
#include "files/xlsx_reader.h"
#include "files/xlsx_writer.h"

namespace qelvix {
namespace {

std::string LowerExtension(const std::filesystem::path& file) {
  // The result keeps the dot and is lowered byte by byte, so "Book.XLS" gives ".xls".
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// A file name made of a sheet name: blanks at the ends dropped, path
// separators replaced.
std::string FileBaseOfSheet(const std::string& sheetName) {
  std::string base = sheetName;
  // Only '/' and '\\' are replaced, and only plain spaces are trimmed.
  for (char& c : base)
    if (c == '/' || c == '\\') c = '_';
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!base.empty() && base.front() == ' ') base.erase(base.begin());
  // An empty name, or one that would mean the folder itself or its parent, gets a fixed default
  // base instead.
  if (base.empty() || base == "." || base == "..") base = "工作簿";
  return base;
}

}  // namespace

std::filesystem::path XlsxPathFor(const std::filesystem::path& file) {
  // Only an .xls extension, in any case, changes: "a.XLS" becomes "a.xlsx", and other paths come
  // back unchanged.
  if (LowerExtension(file) != ".xls") return file;
  std::filesystem::path out = file;
  out.replace_extension(".xlsx");
  return out;
}

std::filesystem::path NextFreeWorkbookPath(const std::filesystem::path& folder,
                                           const std::string& baseName) {
  std::error_code ec;
  std::filesystem::path candidate = folder / (baseName + ".xlsx");
  // Tries "base.xlsx", then "base1.xlsx", "base2.xlsx" and so on; an error from exists makes it
  // return false, so that candidate is taken.
  for (int n = 1; std::filesystem::exists(candidate, ec); ++n)
    candidate = folder / (baseName + std::to_string(n) + ".xlsx");
  return candidate;
}

WorkbookReadResult ReadWorkbookFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    WorkbookReadResult missing;
    missing.error = "cannot open " + file.string();
    return missing;
  }
  // A file shorter than four bytes keeps the zeros, matches no signature and falls back to the
  // extension.
  unsigned char magic[4] = {0, 0, 0, 0};
  in.read(reinterpret_cast<char*>(magic), 4);
  in.close();
  // Content decides before the extension: a zip ("PK") goes to the xlsx reader and the
  // compound-document signature goes to the xls reader, whatever the file's name.
  if (magic[0] == 'P' && magic[1] == 'K') return ReadXlsx(file);
  if (magic[0] == 0xD0 && magic[1] == 0xCF && magic[2] == 0x11 && magic[3] == 0xE0)
    return ReadXls(file);
  if (LowerExtension(file) == ".xls") return ReadXls(file);
  return ReadXlsx(file);
}

FileWorkbookHost::FileWorkbookHost(std::filesystem::path workspaceRoot, Launcher& launcher,
                                   Dialogs* dialogs)
    : workspaceRoot_(std::move(workspaceRoot)), launcher_(launcher), dialogs_(dialogs) {}

bool FileWorkbookHost::Launch(const std::filesystem::path& file) {
  // Without dialogs, a failed open shows only in the return value.
  if (dialogs_ == nullptr) return launcher_.Open(file);
  return OpenOrReport(launcher_, *dialogs_, file);
}

WorkbookReadResult FileWorkbookHost::Open(const std::filesystem::path& file) {
  return ReadWorkbookFile(file);
}

std::optional<std::filesystem::path> FileWorkbookHost::Save(const Workbook& workbook,
                                                            const std::filesystem::path& file) {
  std::filesystem::path target = XlsxPathFor(file);
  if (!WriteXlsx(workbook, target).ok) return std::nullopt;
  return target;
}

std::optional<std::filesystem::path> FileWorkbookHost::Show(const Workbook& workbook) {
  if (workbook.Sheets().empty()) return std::nullopt;
  std::error_code ec;
  // An error here is ignored; only the result of the write decides whether Show returns a path.
  std::filesystem::create_directories(workspaceRoot_, ec);
  std::filesystem::path target =
      NextFreeWorkbookPath(workspaceRoot_, FileBaseOfSheet(workbook.Sheets().front().Name()));
  if (!WriteXlsx(workbook, target).ok) return std::nullopt;
  Launch(target);  // a workbook no program opens stays saved
  return target;
}

bool FileWorkbookHost::ShowFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Folders, missing files and status errors give false without launching anything.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  return Launch(file);
}

std::optional<std::filesystem::path> FileWorkbookHost::WriteCells(
    const std::filesystem::path& file, std::string_view sheetName,
    const std::vector<CellEdit>& edits) {
  if (LowerExtension(file) != ".xls") {
    // Any file not ending in .xls is patched in place and keeps its path.
    if (!PatchXlsxCells(file, sheetName, edits).ok) return std::nullopt;
    return file;
  }
  WorkbookReadResult read = ReadWorkbookFile(file);
  // An unreadable file or a missing sheet means nothing is written.
  if (!read.workbook) return std::nullopt;
  Worksheet* sheet = read.workbook->Find(sheetName);
  if (sheet == nullptr) return std::nullopt;
  // Edits go through Set, so out-of-sheet addresses are ignored and an empty value clears the
  // cell.
  for (const auto& edit : edits) sheet->Set(edit.row, edit.column, edit.value);
  // The edited workbook is written beside the source as .xlsx; the .xls file itself is not
  // rewritten here.
  std::filesystem::path target = XlsxPathFor(file);
  if (!WriteXlsx(*read.workbook, target).ok) return std::nullopt;
  return target;
}

}  // namespace qelvix
