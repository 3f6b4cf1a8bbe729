// Reads a legacy Excel 97-2003 workbook (.xls, BIFF) into a Workbook with
// libfreexl: sheet names, texts and numbers. Formats, merges and widths of
// .xls files are not read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "files/workbook.h"

namespace qelvix {

// libfreexl reads the file in a child process (see xls_reader.cpp): a file
// that crashes or hangs it gives an error result, never a crash of the
// program.
WorkbookReadResult ReadXls(const std::filesystem::path& file);

// The parts of ReadXls, open for the tests.
namespace xls_detail {

// What a child process sent through its pipe, or why nothing usable came.
struct ChildOutput {
  std::string bytes;
  std::string failure;  // empty when the child exited with status 0 in time
};

// Runs `produce` in a child process given the write end of a pipe, and reads
// what it writes: at most `maxBytes`, for at most `timeoutMs` milliseconds,
// after which the child is killed. The child leaves with _exit: status 0
// when `produce` returns true, 1 when it returns false or throws.
ChildOutput RunInChild(const std::function<bool(int fd)>& produce, std::size_t maxBytes,
                       int timeoutMs);

// The message a reading child sends for a workbook it read.
std::string EncodeWorkbook(const Workbook& workbook);
// The result of ReadXls from a child's message about `file`; a malformed
// message gives an error result.
WorkbookReadResult DecodeMessage(std::string_view message, const std::filesystem::path& file);

// ReadXls without the compound-file checks: libfreexl reads whatever the
// file holds, in a child process.
WorkbookReadResult ReadInChild(const std::filesystem::path& file);

}  // namespace xls_detail
}  // namespace qelvix
