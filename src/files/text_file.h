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

// The bytes of a text file on disk: UTF-8 text encoded as GBK (characters
// GBK lacks become '?'), every line end CR LF.
std::string TextFileBytes(std::string_view utf8Text);

// Rewrites the file whole with TextFileBytes: the bytes go to a temporary
// file in the same folder which is then renamed over the old file (a FileSet
// of one file, so a FIFO or device is written directly and a folder is
// refused). False when it failed; the old file is then untouched.
bool WriteTextFile(const std::filesystem::path& path, std::string_view utf8Text);

// Appends text (GBK, CR LF) to the end of the file, creating it when missing.
bool AppendTextFile(const std::filesystem::path& path, std::string_view utf8Text);

// Encodings used by the functions above; exposed for the clipboard and tests.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace qelvix
