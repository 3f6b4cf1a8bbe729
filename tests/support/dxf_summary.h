// Test support: what ezdxf (an independent DXF reader) sees in a DXF file,
// through tests/cad/dxf_summary.py, one fact per line ("AUDIT errors=0
// fixes=0", "MODEL ARC layer=… center=(…) radius=…"). Header-only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "workbook_dump.h"

namespace qelvix::testing_support {

// The summary lines of a DXF file; a failure of the reader fails the test.
inline std::vector<std::string> DxfSummaryLines(const std::filesystem::path& file) {
  const ProcessResult r = RunCommand("/usr/bin/python3 " +
                                     ShellQuote(QELVIX_SOURCE_DIR "/tests/cad/dxf_summary.py") +
                                     " " + ShellQuote(file.string()) + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<std::string> lines;
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when a line starts with `start` and ends with `end` (the parts
// between, such as colour and lineweight, are not compared).
inline bool HasDxfLine(const std::vector<std::string>& lines, const std::string& start,
                       const std::string& end) {
  for (const auto& l : lines)
    if (l.rfind(start, 0) == 0 && l.size() >= start.size() + end.size() &&
        l.compare(l.size() - end.size(), end.size(), end) == 0)
      return true;
  return false;
}

}  // namespace qelvix::testing_support
