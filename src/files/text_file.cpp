// Text files in code page 936 (GBK) with CR LF line ends, and the readers of
// the values they hold. Code page 936 comes from the C library's iconv.
#include "files/text_file.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "files/file_set.h"
#include "files/temporary_sibling.h"
#include "files/utf8.h"

namespace qelvix {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// An iconv descriptor that is closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts one short byte sequence whole; false when it does not convert.
  bool Convert(const char* in, std::size_t inSize, char* out, std::size_t outCapacity,
               std::size_t& outSize) const {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    std::size_t inLeft = inSize;
    std::size_t outLeft = outCapacity;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    if (inLeft != 0) return false;
    // Flush a shift state, should the converter keep one.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    outSize = static_cast<std::size_t>(outPtr - out);
    return true;
  }

 private:
  iconv_t cd_;
};

// Code page 936 as two lookup tables, filled once from the C library's GBK
// converter and constant afterwards. Converting through the tables keeps
// the cost of a malformed byte as low as that of a good one, which iconv's
// own error recovery does not (it re-converts its buffer on every error).
struct GbkTables {
  // Code point of a GBK byte pair (lead << 8 | trail), or of a single byte
  // 0x80..0xFF at its own index; 0 when it does not decode.
  std::vector<char32_t> decode = std::vector<char32_t>(0x10000, 0);
  // GBK code of a BMP code point: a single byte (< 0x100) or a byte pair
  // (lead << 8 | trail); 0 when GBK lacks the character.
  std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000, 0);
};

GbkTables BuildGbkTables() {
  GbkTables t;
  Converter toUnicode("WCHAR_T", "GBK");
  Converter fromUnicode("GBK", "WCHAR_T");
  if (!toUnicode.ok() || !fromUnicode.ok()) return t;  // ASCII only
  static_assert(sizeof(wchar_t) == 4, "wchar_t holds a code point");
  auto decodeOne = [&](const char* bytes, std::size_t n) -> char32_t {
    wchar_t out[4];
    std::size_t outSize = 0;
    if (!toUnicode.Convert(bytes, n, reinterpret_cast<char*>(out), sizeof out, outSize)) return 0;
    if (outSize != sizeof(wchar_t)) return 0;
    auto cp = static_cast<char32_t>(out[0]);
    return cp < 0x10000 ? cp : 0;
  };
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char one = static_cast<char>(b);
    t.decode[static_cast<std::size_t>(b)] = decodeOne(&one, 1);
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      t.decode[static_cast<std::size_t>(lead << 8 | trail)] = decodeOne(pair, 2);
    }
  }
  for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const wchar_t in = static_cast<wchar_t>(cp);
    char out[8];
    std::size_t n = 0;
    if (!fromUnicode.Convert(reinterpret_cast<const char*>(&in), sizeof in, out, sizeof out, n))
      continue;
    auto u = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(out[i])); };
    if (n == 1 && u(0) >= 0x80) t.encode[cp] = static_cast<std::uint16_t>(u(0));
    if (n == 2) t.encode[cp] = static_cast<std::uint16_t>(u(0) << 8 | u(1));
  }
  return t;
}

const GbkTables& Gbk() {
  static const GbkTables tables = BuildGbkTables();
  return tables;
}

// Copies of the text with every line end (CR LF, LF or a lone CR) written as
// CR LF.
std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out.append("\r\n");
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out.append("\r\n");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  const GbkTables& t = Gbk();
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      // A run of ASCII (most of a parameter file) is copied whole.
      std::size_t end = i + 1;
      while (end < gbk.size() && static_cast<unsigned char>(gbk[end]) < 0x80) ++end;
      out.append(gbk.substr(i, end - i));
      i = end;
      continue;
    }
    if (i + 1 < gbk.size()) {
      const auto trail = static_cast<unsigned char>(gbk[i + 1]);
      const char32_t cp = t.decode[static_cast<std::size_t>(b << 8 | trail)];
      if (cp != 0) {
        AppendUtf8(out, cp);
        i += 2;
        continue;
      }
    }
    const char32_t single = t.decode[b];
    if (single != 0) {
      AppendUtf8(out, single);
    } else {
      // Not GBK: this byte alone becomes U+FFFD, so an ASCII byte after a
      // stray lead byte is still read.
      out.append(kReplacementUtf8);
    }
    ++i;
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  const GbkTables& t = Gbk();
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t bad = 1;
    const std::size_t len = Utf8SequenceLength(utf8.substr(i), &bad);
    if (len == 0) {
      out.push_back('?');  // malformed UTF-8
      i += bad;
      continue;
    }
    const char32_t cp = DecodeUtf8(utf8.substr(i), len);
    const std::uint16_t code = cp < 0x10000 ? t.encode[cp] : 0;
    if (code == 0) {
      out.push_back('?');  // a character GBK lacks
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
    i += len;
  }
  return out;
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes;
  auto size = std::filesystem::file_size(path, ec);
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  std::string_view view(bytes);
  if (view.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    // A byte-order mark marks a file saved by a UTF-8 editor; the rare
    // malformed byte in it is shown as U+FFFD rather than read as GBK.
    return RepairUtf8(view.substr(kUtf8Bom.size()));
  }
  return GbkToUtf8(view);
}

bool TextFileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string TextFileBytes(std::string_view utf8Text) { return Utf8ToGbk(ToCrLf(utf8Text)); }

bool WriteTextFile(const std::filesystem::path& path, std::string_view utf8Text) {
  FileSet file;
  return file.Add(path, TextFileBytes(utf8Text)) && file.Commit();
}

bool AppendTextFile(const std::filesystem::path& path, std::string_view utf8Text) {
  const std::string bytes = TextFileBytes(utf8Text);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAllBytes(fd, bytes);
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace qelvix
