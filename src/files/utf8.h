// UTF-8 sequences: validation, decoding, encoding and repair, and name
// comparison. Shared by the text files, the drawing files and the workbooks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qelvix {

inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at the start of s, or 0 when the
// bytes there are not one (overlong forms, surrogates and values above
// U+10FFFF count as malformed). `malformed` receives the number of bytes to
// replace by one substitute then: the lead byte and the continuation bytes
// that still fitted it (the "maximal subpart" of Unicode).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t* malformed = nullptr);

// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Code point of a well-formed sequence of the given length at the start of s.
char32_t DecodeUtf8(std::string_view s, std::size_t len);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// UTF-8 text with every malformed sequence replaced by U+FFFD.
std::string RepairUtf8(std::string_view s);

// True when the texts are equal with A–Z and a–z taken as the same (other
// characters, Chinese included, compare byte for byte).
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace qelvix
