// qelvix-cli plot: a point file to a DXF drawing, made through the same
// drawing helpers as the program's own "展图到CAD".
//
//   plot --output FILE.dxf [--close] [--labels] [--elevations] [--height H]
//
// "--output -" writes the drawing to standard output. A FIFO or a device is
// written directly, a folder is refused before anything is read.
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
#include "app/cli_common.h"
#include "drawing/cad_helpers.h"
#include "platform/dialogs.h"
#include "cad/drawing_host.h"
#include "platform/stream_dialogs.h"
#include "files/text_file.h"

namespace qelvix {

namespace {

constexpr const char* kPlotUsage =
    "usage: qelvix-cli [--input FILE] plot --output FILE.dxf|- [--close] [--labels] "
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
      auto h = v ? ParseCliNumber(*v) : std::nullopt;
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
    fields.push_back(CliTrim(line.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (fields.size() < 3) return "expected id,x,y[,z]";
  if (fields.size() > 4) return "too many fields (expected id,x,y[,z])";
  point.id = std::string(fields[0]);
  auto x = ParseCliNumber(fields[1]);
  if (!x) return "x is not a number";
  auto y = ParseCliNumber(fields[2]);
  if (!y) return "y is not a number";
  point.x = *x;
  point.y = *y;
  point.z.reset();
  if (fields.size() == 4 && !fields[3].empty()) {
    auto z = ParseCliNumber(fields[3]);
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
    return kCliExitUsage;
  }
  if (!CliOutputAllowed("plot", plot.output, streams.err)) return kCliExitFailed;

  std::istringstream fileText;
  std::istream* in = OpenCliInput(options, streams.in, streams.err, fileText);
  if (!in) return kCliExitUsage;

  std::vector<PlotPoint> points;
  const long bad = ForEachInputLine(*in, streams.err, [&](std::string_view line) -> std::string {
    PlotPoint point;
    std::string problem = ParsePoint(line, point);
    if (problem.empty()) points.push_back(std::move(point));
    return problem;
  });
  if (points.size() < 2) {
    streams.err << "qelvix-cli: plot: 请输入至少2行数据，再展CAD图！\n";
    return kCliExitFailed;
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

  if (SaveCliDrawing(host, "plot", plot.output, streams) != kCliExitOk) return kCliExitFailed;
  return bad > 0 ? kCliExitFailed : kCliExitOk;
}

}  // namespace qelvix
