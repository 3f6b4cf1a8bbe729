// qelvix-cli plot: a point file to a DXF drawing, made through the same
// drawing helpers as the program's own "展图到CAD".
//
//   plot --output FILE.dxf [--close] [--labels] [--elevations] [--height H]
//
// Input lines "id,x,y[,z]" (x northing, y easting). The drawing holds the 23
// layers and four text styles of CadConnect, one polyline through the points
// on layer 2 "多段线" (closed with --close), with --labels each identifier as
// CadText on layer 18 "交点点", with --elevations each z (3 decimals) as
// CadTextTopLeft on layer 22 "横断面边标高"; text height H (default 1).
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/number_rules.h"
#include "app/cli.h"
#include "drawing/cad_helpers.h"
#include "platform/dialogs.h"
#include "cad/drawing_host.h"
#include "platform/stream_dialogs.h"
#include "files/text_file.h"

namespace qelvix {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

constexpr const char* kPlotUsage =
    "usage: qelvix-cli [--input FILE] plot --output FILE.dxf [--close] [--labels] "
    "[--elevations] [--height H]\n"
    "  input lines: id,x,y[,z]   (x northing, y easting)\n";

struct PlotOptions {
  std::string output;
  bool close = false;
  bool labels = false;
  bool elevations = false;
  double height = 1;
};

struct PlotPoint {
  std::string id;
  double x = 0;
  double y = 0;
  std::optional<double> z;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A plain decimal number; never a locale form.
std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The input as UTF-8: UTF-8 (with or without a byte-order mark) or GBK.
std::string AsUtf8(std::string bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  if (IsValidUtf8(bytes)) return bytes;
  return GbkToUtf8(bytes);
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, PlotOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      const std::string prefix = std::string(name) + "=";
      if (a == name) {
        if (i + 1 >= args.size()) return std::nullopt;
        return args[++i];
      }
      if (a.compare(0, prefix.size(), prefix) == 0) return a.substr(prefix.size());
      return std::nullopt;
    };
    if (a == "--close") {
      out.close = true;
    } else if (a == "--labels") {
      out.labels = true;
    } else if (a == "--elevations") {
      out.elevations = true;
    } else if (a == "--output" || a.rfind("--output=", 0) == 0) {
      auto v = value("--output");
      if (!v || v->empty()) return "--output needs a file name";
      out.output = *v;
    } else if (a == "--height" || a.rfind("--height=", 0) == 0) {
      auto v = value("--height");
      auto h = v ? ParseNumber(*v) : std::nullopt;
      if (!h || *h <= 0) return "--height needs a positive number";
      out.height = *h;
    } else {
      return "unexpected argument \"" + a + "\"";
    }
  }
  if (out.output.empty()) return "--output FILE.dxf is required";
  return std::nullopt;
}

// One input line: "" and the point, or the problem.
std::string ParsePoint(std::string_view line, PlotPoint& point) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (fields.size() < 3) return "expected id,x,y[,z]";
  if (fields.size() > 4) return "too many fields (expected id,x,y[,z])";
  point.id = std::string(fields[0]);
  auto x = ParseNumber(fields[1]);
  if (!x) return "x is not a number";
  auto y = ParseNumber(fields[2]);
  if (!y) return "y is not a number";
  point.x = *x;
  point.y = *y;
  point.z.reset();
  if (fields.size() == 4 && !fields[3].empty()) {
    auto z = ParseNumber(fields[3]);
    if (!z) return "z is not a number";
    point.z = *z;
  }
  return {};
}

}  // namespace

int CliPlot(const CliOptions& options, CliStreams streams) {
  PlotOptions plot;
  if (auto problem = ParseOptions(options.rest, plot)) {
    streams.err << "qelvix-cli: plot: " << *problem << '\n' << kPlotUsage;
    return kExitUsage;
  }

  std::string text;
  if (!options.input.empty()) {
    std::error_code ec;
    std::ifstream file(std::filesystem::path(options.input), std::ios::binary);
    if (std::filesystem::is_directory(options.input, ec) || !file) {
      streams.err << "qelvix-cli: cannot read " << options.input << '\n';
      return kExitUsage;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = AsUtf8(std::move(bytes).str());
  } else {
    std::ostringstream bytes;
    bytes << streams.in.rdbuf();
    text = AsUtf8(std::move(bytes).str());
  }

  std::vector<PlotPoint> points;
  long bad = 0;
  long lineNumber = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (Trim(line).empty()) continue;
    PlotPoint point;
    const std::string problem = ParsePoint(line, point);
    if (!problem.empty()) {
      ++bad;
      streams.err << "qelvix-cli: line " << lineNumber << ": " << problem
                  << " (skipped): " << Trim(line) << '\n';
      continue;
    }
    points.push_back(std::move(point));
  }
  if (points.size() < 2) {
    streams.err << "qelvix-cli: plot: 请输入至少2行数据，再展CAD图！\n";
    return kExitBadInput;
  }

  HeadlessDrawingHost host;
  StreamDialogs dialogs(streams.err, "qelvix-cli: ");
  CadConnection cad = CadConnect(&host, false, dialogs);

  CadSetLayer(cad, 2);
  std::vector<double> coordinates;
  for (const auto& p : points) {
    coordinates.push_back(p.y);
    coordinates.push_back(p.x);
  }
  if (Entity* polyline = CadPolyline(cad, coordinates); polyline && plot.close)
    polyline->As<PolylineShape>()->closed = true;

  if (plot.labels) {
    CadSetLayer(cad, 18);
    for (const auto& p : points)
      if (!p.id.empty()) CadText(cad, p.id, p.x, p.y, 0, plot.height, 1);
  }
  if (plot.elevations) {
    CadSetLayer(cad, 22);
    for (const auto& p : points)
      if (p.z) CadTextTopLeft(cad, FormatDecimals(*p.z, 3), p.x, p.y, 0, plot.height, 1);
  }
  host.ZoomExtents();

  const DrawingFileResult saved = host.SaveAs(plot.output);
  if (!saved.ok) {
    streams.err << "qelvix-cli: plot: " << saved.error << '\n';
    return kExitBadInput;
  }
  return bad > 0 ? kExitBadInput : kExitOk;
}

}  // namespace qelvix
