// Test support: reading the program's .xlsx files back with openpyxl (an
// independent reader) and running small Python fixtures (openpyxl, xlwt).
// Header-only; included by the workbook tests.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace qelvix::testing_support {

inline constexpr const char* kPython = "/usr/bin/python3";

// Wraps the text in single quotes for the shell; each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

struct ProcessResult {
  int status = -1;
  std::string output;  // standard output
};

// Reads the command's standard output to the end; stderr is captured only when the command
// redirects it, as the callers' 2>&1 does. status stays −1 when popen fails and is otherwise
// pclose's wait status, which is 0 only for exit code 0.
inline ProcessResult RunCommand(const std::string& command) {
  ProcessResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  r.status = pclose(pipe);
  return r;
}

// Runs Python code with the given arguments (sys.argv[1:]).
inline ProcessResult RunPython(const std::filesystem::path& folder, const std::string& code,
                               const std::vector<std::string>& args = {}) {
  std::filesystem::path script = folder / "fixture.py";
  {
    // The inner scope closes the stream so the script is complete on disk before Python runs it;
    // each call overwrites fixture.py in the folder.
    std::ofstream out(script);
    out << code;
  }
  std::string command = std::string(kPython) + " " + ShellQuote(script.string());
  for (const auto& a : args) command += " " + ShellQuote(a);
  return RunCommand(command);
}

struct DumpedCell {
  std::string kind = "-";  // "n", "s" or "-" (also for a cell the file does not hold)
  std::string value;
  std::string numberFormat = "General";
  double fontSize = 0;
  std::string fontColor = "-";  // RRGGBB or "-"
  std::string border = "-/-/-/-";
  std::string horizontal = "-";
  std::string vertical = "-";
  // stod throws when a cell of kind "n" holds text that is not a number.
  double Number() const { return kind == "n" ? std::stod(value) : 0.0; }
  bool Thin() const { return border == "thin/thin/thin/thin"; }
  bool Centred() const { return horizontal == "center" && vertical == "center"; }
};

struct DumpedSheet {
  std::string name;
  std::vector<std::string> merges;
  std::map<std::string, double> widths;
  std::map<std::string, DumpedCell> cells;

  const DumpedCell& Cell(const std::string& address) const {
    // Addresses the file does not hold get one shared default cell of kind "-".
    static const DumpedCell empty;
    auto it = cells.find(address);
    return it == cells.end() ? empty : it->second;
  }
  bool HasMerge(const std::string& range) const {
    for (const auto& m : merges)
      if (m == range) return true;
    return false;
  }
  // Width as the file stores it (the spreadsheet's character width plus the
  // cell padding, about 0.71 for the default font); 0 when not set.
  double Width(const std::string& column) const {
    auto it = widths.find(column);
    return it == widths.end() ? 0.0 : it->second;
  }
};

struct WorkbookDump {
  bool ok = false;
  std::string raw;
  std::vector<DumpedSheet> sheets;
  const DumpedSheet* Sheet(const std::string& name) const {
    for (const auto& s : sheets)
      if (s.name == name) return &s;
    return nullptr;
  }
};

// Empty fields are kept: "a\t\tb" splits into {"a", "", "b"} and an empty line into {""}, so f[0]
// always exists for the parser.
inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

// On a non-zero exit ok stays false and raw keeps the reader's output, errors included, for the
// failure message.
inline WorkbookDump DumpWithOpenpyxl(const std::filesystem::path& file) {
  WorkbookDump dump;
  std::string script = std::string(QELVIX_SOURCE_DIR) + "/tests/support/workbook_dump.py";
  ProcessResult r = RunCommand(std::string(kPython) + " " + ShellQuote(script) + " " +
                               ShellQuote(file.string()) + " 2>&1");
  dump.raw = r.output;
  if (r.status != 0) return dump;
  std::istringstream in(r.output);
  std::string line;
  // Lines before the first SHEET are skipped; each MERGE, WIDTH or CELL line belongs to the latest
  // SHEET, lines with too few fields are ignored, and a repeated cell address keeps the last one.
  while (std::getline(in, line)) {
    auto f = SplitTabs(line);
    if (f[0] == "SHEET" && f.size() >= 2) {
      dump.sheets.push_back({});
      dump.sheets.back().name = f[1];
    } else if (dump.sheets.empty()) {
      continue;
    } else if (f[0] == "MERGE" && f.size() >= 2) {
      dump.sheets.back().merges.push_back(f[1]);
    } else if (f[0] == "WIDTH" && f.size() >= 3) {
      dump.sheets.back().widths[f[1]] = std::stod(f[2]);
    } else if (f[0] == "CELL" && f.size() >= 10) {
      // The fields after the address follow DumpedCell's member order: kind, value, number format,
      // font size, font colour, border, horizontal, vertical.
      DumpedCell c{f[2], f[3], f[4], std::stod(f[5]), f[6], f[7], f[8], f[9]};
      dump.sheets.back().cells[f[1]] = c;
    }
  }
  dump.ok = true;
  return dump;
}

}  // namespace qelvix::testing_support
