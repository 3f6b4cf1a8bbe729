/*
 * Builds a LandXML 1.2 document as text from the element table, the vertical profile and the chain
 * breaks, then writes it to a file. Element splits a line element at a curvature sign change when
 * needed. Piece asks the alignment engine for the end points, headings and curvatures and picks a
 * Line, Curve or Spiral. ProfileText turns grade points into PVI or ParaCurve vertices.
 * ExportLandXml checks the element table and the target before loading the profile and breaks, and
 * commits the text through a FileSet.
 */
#include "exchange/landxml_export.h"

#include <cmath>
#include <ctime>

#include "alignment/line_element.h"
#include "base/number_rules.h"
#include "base/xml_text.h"
#include "files/file_set.h"
#include "files/temporary_sibling.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

// Curvature below this (1/m, a radius above 10^12 m) is a straight: "INF".
constexpr double kStraightCurvature = 1e-12;

// Project names go into attributes. Control characters are dropped rather than escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  AppendXmlEscaped(out, text, XmlControls::kDrop);
  return out;
}

// Every length, station and coordinate is written with 6 decimals.
std::string Len(double metres) { return FormatDecimals(metres, 6); }

// fmod keeps the sign of its argument, so negatives are shifted up. Example: -30 becomes 330.
double Wrap360Deg(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg < 0) deg += 360.0;
  return deg;
}
// Example: a heading of −π/2 rad is written 270.0000000000.
std::string Dir(double headingRad) { return FormatDecimals(Wrap360Deg(headingRad * 180.0 / kPi), 10); }

// The point element holds the two coordinates separated by one blank, indented eight spaces.
std::string PointText(const char* tag, double x, double y) {
  return std::string("        <") + tag + ">" + Len(x) + " " + Len(y) + "</" + tag + ">\n";
}

// Example: curvature 0.002 gives radius 500.000000.
std::string Radius(double curvature) {
  return std::fabs(curvature) < kStraightCurvature ? "INF" : Len(1.0 / std::fabs(curvature));
}

// The part s0..s1 (metres from the element's start) of a line element, in
// which the curvature keeps its sign: a Line, a Curve or a Spiral.
std::string Piece(const LineElement& e, double s0, double s1) {
  // s0 and s1 are relative to the element's start. LineElementCentre is given absolute chainages,
  // hence the added startChainage.
  const HeadingLaw law = ElementHeadingLaw(e);
  const CentrePoint a = LineElementCentre(e.startChainage + s0, e);
  const CentrePoint b = LineElementCentre(e.startChainage + s1, e);
  const double h0 = law.HeadingRad(s0);
  const double h1 = law.HeadingRad(s1);
  const double k0 = law.Curvature(s0);
  const double k1 = law.Curvature(s1);
  const double length = s1 - s0;
  const std::string sta = Len(e.startChainage + s0);
  std::string out;
  // The piece is written as a Line only when both ends have effectively zero curvature.
  if (std::fabs(k0) < kStraightCurvature && std::fabs(k1) < kStraightCurvature) {
    out += "      <Line dir=\"" + Dir(h0) + "\" length=\"" + Len(length) + "\" staStart=\"" + sta +
           "\">\n";
    out += PointText("Start", a.x, a.y) + PointText("End", b.x, b.y);
    out += "      </Line>\n";
    return out;
  }
  // The sign is taken from the end with the larger curvature magnitude. A spiral piece that starts
  // or ends at zero curvature still gets its direction that way; positive means cw.
  const double turn = (std::fabs(k0) > std::fabs(k1) ? k0 : k1) > 0 ? 1.0 : -1.0;
  const char* rot = turn > 0 ? "cw" : "ccw";
  const double deltaRad = h1 - h0;
  if (law.c == 0) {
    const double r = 1.0 / k0;  // signed: > 0 to the right
    // The centre lies the signed radius away from the start point, along the direction 90° from
    // the start heading.
    const double cx = a.x + r * std::cos(h0 + kHalfPi);
    const double cy = a.y + r * std::sin(h0 + kHalfPi);
    out += "      <Curve rot=\"" + std::string(rot) + "\" crvType=\"arc\" radius=\"" +
           Len(std::fabs(r)) + "\" length=\"" + Len(length) + "\" delta=\"" +
           FormatDecimals(std::fabs(deltaRad) * 180.0 / kPi, 10) + "\" dirStart=\"" + Dir(h0) +
           "\" dirEnd=\"" + Dir(h1) + "\" chord=\"" + Len(std::hypot(b.x - a.x, b.y - a.y)) +
           "\" staStart=\"" + sta + "\">\n";
    out += PointText("Start", a.x, a.y) + PointText("Center", cx, cy) + PointText("End", b.x, b.y);
    // The PI is left out when the arc's turn comes within 0.01 rad of a half circle, where the
    // tangent length grows without bound. Example: R = 500 and Δ = 0.2 rad give a tangent length
    // of 500·tan(0.1) ≈ 50.17.
    if (std::fabs(deltaRad) < kPi - 0.01) {
      const double t = std::fabs(r) * std::tan(std::fabs(deltaRad) / 2);
      out += PointText("PI", a.x + t * std::cos(h0), a.y + t * std::sin(h0));
    }
    out += "      </Curve>\n";
    return out;
  }
  out += "      <Spiral spiType=\"clothoid\" rot=\"" + std::string(rot) + "\" length=\"" +
         Len(length) + "\" radiusStart=\"" + Radius(k0) + "\" radiusEnd=\"" + Radius(k1) +
         "\" theta=\"" + FormatDecimals(std::fabs(deltaRad) * 180.0 / kPi, 10) +
         "\" dirStart=\"" + Dir(h0) + "\" dirEnd=\"" + Dir(h1) + "\" staStart=\"" + sta + "\">\n";
  out += PointText("Start", a.x, a.y);
  // The PI: where the tangents at both ends meet.
  const double d0x = std::cos(h0), d0y = std::sin(h0), d1x = std::cos(h1), d1y = std::sin(h1);
  // The cross product of the two unit tangents is the sine of the angle between them. Near zero
  // the tangents are parallel and no PI is written.
  const double cross = d0x * d1y - d0y * d1x;
  if (std::fabs(cross) > 1e-9) {
    // Solves a + t0·d0 = b + t1·d1 for t0 with 2D cross products.
    const double t0 = ((b.x - a.x) * d1y - (b.y - a.y) * d1x) / cross;
    out += PointText("PI", a.x + t0 * d0x, a.y + t0 * d0y);
  }
  out += PointText("End", b.x, b.y);
  out += "      </Spiral>\n";
  return out;
}

std::string Element(const LineElement& e) {
  const double length = e.endChainage - e.startChainage;
  const HeadingLaw law = ElementHeadingLaw(e);
  const double k0 = law.Curvature(0);
  const double k1 = law.Curvature(length);
  // End curvatures of opposite sign mean the curvature crosses zero inside the element. The
  // element is split there into two pieces, each keeping one sign as Piece requires.
  if (k0 * k1 < 0) {
    const double inflection = -k0 / (2 * law.c);  // where the curvature is 0
    return Piece(e, 0, inflection) + Piece(e, inflection, length);
  }
  return Piece(e, 0, length);
}

std::string ProfileText(const Profile& profile, std::string_view name) {
  const std::vector<GradePoint>& p = profile.points;
  std::string out = "    <Profile name=\"" + Escaped(name) + "\">\n";
  out += "      <ProfAlign name=\"" + Escaped(name) + "\">\n";
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::string se = Len(p[i].chainage) + " " + Len(p[i].elevation);
    double length = 0;
    // The first and last points and zero-radius points stay plain PVIs. Example: R = 10000, g1 =
    // 0.02 and g2 = −0.01 give a ParaCurve length of 300.
    if (i > 0 && i + 1 < p.size() && p[i].radius != 0) {
      const double g1 = (p[i].elevation - p[i - 1].elevation) / (p[i].chainage - p[i - 1].chainage);
      const double g2 = (p[i + 1].elevation - p[i].elevation) / (p[i + 1].chainage - p[i].chainage);
      length = std::fabs(p[i].radius) * std::fabs(g2 - g1);
    }
    // Equal chainages of neighbours make the grades infinite or NaN. The isfinite test then falls
    // back to a PVI.
    if (std::isfinite(length) && length > 0)
      out += "        <ParaCurve length=\"" + Len(length) + "\">" + se + "</ParaCurve>\n";
    else
      out += "        <PVI>" + se + "</PVI>\n";
  }
  out += "      </ProfAlign>\n    </Profile>\n";
  return out;
}

std::string NowAttributes() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r is the POSIX form; the date and time are written in UTC.
  gmtime_r(&now, &utc);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "date=\"%Y-%m-%d\" time=\"%H:%M:%S\"", &utc);
  return buffer;
}

}  // namespace

std::string LandXmlText(const ElementTable& table, const Profile& profile,
                        const std::vector<ChainBreak>& breaks, std::string_view name) {
  const std::string n = Escaped(name);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.2 "
         "http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd\" version=\"1.2\" " +
         NowAttributes() + ">\n";
  out += "  <Units>\n    <Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" "
         "volumeUnit=\"cubicMeter\" temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" "
         "angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\"/>\n  </Units>\n";
  out += "  <Project name=\"" + n + "\"/>\n";
  out += "  <Application name=\"Qelvix\" manufacturer=\"Qelvix\"/>\n";
  const double start = table.Start();
  out += "  <Alignments name=\"" + n + "\">\n";
  // The alignment length is the table's end chainage less its start.
  out += "    <Alignment name=\"" + n + "\" length=\"" + Len(table.End() - start) +
         "\" staStart=\"" + Len(start) + "\">\n";
  out += "    <CoordGeom>\n";
  for (const LineElement& e : table.rows) out += Element(e);
  out += "    </CoordGeom>\n";
  // Stations before each break run continuously from the alignment's start:
  // the internal station of a break is its "before" less the jumps so far.
  double jumps = 0;
  // Example: breaks 1000→1020 and 2000→1990 give internal stations 1000 and 2000 − 20 = 1980.
  for (const ChainBreak& b : breaks) {
    out += "    <StaEquation staBack=\"" + Len(b.before) + "\" staAhead=\"" + Len(b.after) +
           "\" staInternal=\"" + Len(b.before - jumps) + "\"/>\n";
    jumps += b.after - b.before;
  }
  if (!profile.points.empty()) out += ProfileText(profile, name);
  out += "    </Alignment>\n  </Alignments>\n</LandXML>\n";
  return out;
}

LandXmlExport ExportLandXml(const std::filesystem::path& parameterFolder, std::string_view name,
                            const std::filesystem::path& file) {
  LandXmlExport result;
  const ElementTable table = LoadElementTable(parameterFolder / kAlignmentFileName);
  // The empty-table refusal comes before the target is examined, so nothing is created for such a
  // project.
  if (table.Empty()) {
    result.error = "项目没有平曲线线元（平曲线参数.txt为空），未导出LandXML文件。";
    return result;
  }
  const OutputTarget target = ResolveOutputTarget(file);
  // A refused target ends the export before the profile and breaks are loaded.
  if (target.kind == OutputTargetKind::kRefused) {
    result.error = "无法写入“" + file.string() + "”：" + target.problem;
    return result;
  }
  const std::string text =
      LandXmlText(table, LoadProfile(parameterFolder / kProfileFileName),
                  LoadChainBreaks(parameterFolder / kChainBreakFileName), name);
  FileSet files;
  files.Add(file, text);
  // The FileSet writes the file only on Commit. A failure leaves only the error message in the
  // result.
  if (!files.Commit()) result.error = "无法写入“" + file.string() + "”。";
  return result;
}

}  // namespace qelvix
