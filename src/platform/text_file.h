// The program's text files: code page 936 (GBK) with CR LF on disk, UTF-8 in
// memory. Reading also accepts UTF-8 that starts with a byte-order mark, so a
// file saved by a UTF-8 editor still loads.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

// Whole file as UTF-8 text, line ends as they are on disk. A missing or
// unreadable file (or a folder) reads as "". GBK bytes that do not decode
// become U+FFFD, one per byte; in a file with a UTF-8 byte-order mark each
// malformed sequence becomes U+FFFD. Reading never fails.
std::string ReadTextFile(const std::filesystem::path& path);

// True when the file exists (as a regular file).
bool TextFileExists(const std::filesystem::path& path);

// Rewrites the file whole: UTF-8 text is encoded as GBK (characters GBK lacks
// become '?'), line ends become CR LF, the bytes go to a temporary file in the
// same folder which is then renamed over the old file. False when it failed;
// the old file is then untouched.
bool WriteTextFile(const std::filesystem::path& path, std::string_view utf8Text);

// Appends text (GBK, CR LF) to the end of the file, creating it when missing.
bool AppendTextFile(const std::filesystem::path& path, std::string_view utf8Text);

// Encodings used by the functions above; exposed for the clipboard and tests.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// Lines of a text, split at CR LF, LF or a lone CR; no line ends kept.
// A final line end does not produce an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// A text read as a stream of values separated by commas or line ends (the way
// every parameter file is read). Blank lines are skipped; blanks around a
// value are trimmed; a value in double quotes keeps its commas and blanks
// (text after the closing quote up to the next comma is dropped; a quote
// left open ends at the line end). "1,,2" holds an empty value; a comma at
// the end of a line adds no empty value after it.
std::vector<std::string> SplitValues(std::string_view text);

// Numeric value of a text, read as the longest leading number:
// "12.5abc" -> 12.5, " -3" -> -3, "1e3" -> 1000, "K1" -> 0, "" -> 0.
// As the classic Val, blanks, tabs and line feeds anywhere in the text are
// skipped ("1 2.5" -> 12.5) and D is accepted for E in the exponent.
// Never throws; non-finite results (overflow, "inf", "nan") read as 0.
double Val(std::string_view text);

// True when the whole text (after trimming blanks) is a number.
bool IsNumeric(std::string_view text);

}  // namespace qelvix
