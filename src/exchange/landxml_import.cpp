/*
 * Reads one alignment from LandXML bytes into the program's line elements, vertical profile and
 * chain breaks. ParseLandXml parses with pugixml, refuses files whose DOCTYPE declares entities,
 * and picks the alignment by name or as the only one. Reader.ReadUnits then sets the length factor
 * and angle units, which every later Metres and Degrees call depends on, so it must run first.
 * AlignmentReader.Read converts the CoordGeom elements, lays out chainages from staStart, checks
 * the joins, and reads the StaEquations and the first ProfAlign. Every refusal is thrown as a
 * Refusal naming the node's line and is caught once in ParseLandXml.
 */
#include "exchange/landxml_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>

#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

// A refusal of the file: its message, which names the element and line.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Tolerances of the join check between elements.
constexpr double kGapDistanceM = 0.001;
// The angle tolerance is in arc seconds, compared with AngleBetweenSec; the distance tolerance
// above is 1 mm.
constexpr double kGapAngleSec = 1.0;
// Longest element and longest alignment read (metres): beyond any road, and
// they bound the work of evaluating the clothoids (about one step a metre).
constexpr double kMaxElementLengthM = 1e5;
constexpr double kMaxAlignmentLengthM = 1e6;

// Element names compared without their namespace prefix ("lx:Line" is "Line").
std::string_view LocalName(const pugi::xml_node& node) {
  // Only the part after the first colon is compared. Example: "lx:Line" and "Line" both give
  // "Line".
  std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Only element nodes match, so comments and text are skipped. A null node, which tests false,
// means none was found.
pugi::xml_node FirstChild(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) return c;
  return {};
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& node, std::string_view local) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) out.push_back(c);
  return out;
}

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A finite decimal number, "." as the separator whatever the locale.
std::optional<double> Number(std::string_view text) {
  // std::from_chars does not accept a leading '+', so it is removed first. The whole trimmed text
  // must be consumed, so "1,5" or "12m" is refused. isfinite rejects the "inf" and "nan" that
  // from_chars reads.
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double x = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(x))
    return std::nullopt;
  return x;
}

// The comparison is ASCII-only; bytes outside A–Z are compared as they are.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

double Wrap360Deg(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg < 0) deg += 360.0;
  return deg;
}

// Azimuth (degrees, clockwise from north) from one survey point to another.
double AzimuthDeg(double x1, double y1, double x2, double y2) {
  // x is the northing and y the easting, so atan2(Δeasting, Δnorthing) measures clockwise from
  // north. Example: from (0,0) to (0,1) gives 90.
  return Wrap360Deg(std::atan2(y2 - y1, x2 - x1) * 180.0 / kPi);
}

// The result is the smaller of the two arcs between the azimuths. Example: 359.9° and 0.1° differ
// by 0.2° = 720″.
double AngleBetweenSec(double aDeg, double bDeg) {
  const double d = Wrap360Deg(aDeg - bDeg);
  return std::min(d, 360.0 - d) * 3600.0;
}

enum class AngleUnit { kRadians, kGrads, kDegrees, kDms };

// Reader keeps a view of the raw bytes for line numbers, so the bytes must outlive it. It also
// holds the unit factors set by ReadUnits.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  int LineOf(const pugi::xml_node& node) const { return LineAt(node.offset_debug()); }
  int LineAt(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const auto end = bytes_.begin() + std::min<std::ptrdiff_t>(offset, bytes_.size());
    return 1 + static_cast<int>(std::count(bytes_.begin(), end, '\n'));
  }
  // "LandXML文件第12行的<Spiral>"
  std::string Where(const pugi::xml_node& node) const {
    return "LandXML文件第" + std::to_string(LineOf(node)) + "行的<" + std::string(LocalName(node)) +
           ">";
  }
  // Refuse always throws, so callers may go on as if the value were valid after calling it.
  [[noreturn]] void Refuse(const pugi::xml_node& node, const std::string& what) const {
    throw Refusal(Where(node) + what);
  }

  // An absent attribute gives nullopt, but a present non-numeric one is refused. A bad value is
  // never mistaken for a missing one.
  std::optional<double> OptionalNumber(const pugi::xml_node& node, const char* attribute) const {
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return std::nullopt;
    const std::optional<double> x = Number(a.value());
    if (!x)
      Refuse(node, std::string("的属性") + attribute + "=\"" + a.value() + "\"不是数字，未导入。");
    return x;
  }
  double RequiredNumber(const pugi::xml_node& node, const char* attribute) const {
    const std::optional<double> x = OptionalNumber(node, attribute);
    if (!x) Refuse(node, std::string("缺少属性") + attribute + "，未导入。");
    return *x;
  }
  std::string RequiredText(const pugi::xml_node& node, const char* attribute) const {
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) Refuse(node, std::string("缺少属性") + attribute + "，未导入。");
    return a.value();
  }

  // The numbers of an element's text ("northing easting [elevation]",
  // "station elevation"): at least `least`, at most `most`.
  std::vector<double> TextNumbers(const pugi::xml_node& node, std::size_t least,
                                  std::size_t most) const {
    std::vector<double> values;
    std::string_view text = node.child_value();
    while (true) {
      text = Trim(text);
      if (text.empty()) break;
      std::size_t cut = 0;
      while (cut < text.size() && text[cut] != ' ' && text[cut] != '\t' && text[cut] != '\r' &&
             text[cut] != '\n')
        ++cut;
      const std::optional<double> x = Number(text.substr(0, cut));
      if (!x || values.size() == most)
        Refuse(node, "的内容“" + std::string(Trim(node.child_value())).substr(0, 80) +
                         "”不是" + std::to_string(least) + "个数字，未导入。");
      values.push_back(*x);
      text.remove_prefix(cut);
    }
    if (values.size() < least)
      Refuse(node, "的内容“" + std::string(Trim(node.child_value())).substr(0, 80) + "”不是" +
                       std::to_string(least) + "个数字，未导入。");
    return values;
  }

  // Units: the linear factor to metres and the direction unit.
  void ReadUnits(const pugi::xml_node& root) {
    // <Metric> is preferred when both systems are present. The metric flag restricts the linear
    // units to those of the chosen system. Example: "foot" under Imperial gives 0.3048, while
    // "meter" under Imperial is refused.
    const pugi::xml_node units = FirstChild(root, "Units");
    if (!units) throw Refusal("LandXML文件缺少<Units>（长度和角度单位），未导入。");
    pugi::xml_node system = FirstChild(units, "Metric");
    const bool metric = bool(system);
    if (!system) system = FirstChild(units, "Imperial");
    if (!system) Refuse(units, "中没有<Metric>或<Imperial>，未导入。");
    const std::string linear = RequiredText(system, "linearUnit");
    struct LinearUnit {
      const char* name;
      double metres;
      bool metric;
    };
    static constexpr LinearUnit kLinear[] = {
        {"meter", 1.0, true},       {"kilometer", 1000.0, true},
        {"centimeter", 0.01, true}, {"millimeter", 0.001, true},
        {"foot", 0.3048, false},    {"USSurveyFoot", 1200.0 / 3937.0, false},
    };
    // 0 marks an unrecognised unit name, checked just below.
    metres_ = 0;
    for (const LinearUnit& u : kLinear)
      if (u.metric == metric && linear == u.name) metres_ = u.metres;
    if (metres_ == 0) Refuse(system, "的长度单位linearUnit=\"" + linear + "\"无法识别，未导入。");
    // The schema's default for both angle attributes is radians.
    angleUnit_ = AngleUnitOf(system, "angularUnit");
    directionUnit_ = AngleUnitOf(system, "directionUnit");
  }

  double Metres(double value) const { return value * metres_; }

  // An angle attribute (directionUnit for directions, angularUnit else) in
  // degrees; nullopt when absent.
  std::optional<double> Degrees(const pugi::xml_node& node, const char* attribute,
                                bool direction) const {
    const std::optional<double> v = OptionalNumber(node, attribute);
    if (!v) return std::nullopt;
    // Grads convert by 0.9 (400 to the circle). "decimal dd.mm.ss" values are taken as DMS numbers
    // and converted by DmsToDegrees.
    switch (direction ? directionUnit_ : angleUnit_) {
      case AngleUnit::kRadians: return *v * 180.0 / kPi;
      case AngleUnit::kGrads: return *v * 0.9;
      case AngleUnit::kDegrees: return *v;
      case AngleUnit::kDms: return DmsToDegrees(*v);
    }
    return *v;
  }

 private:
  // An absent attribute means radians. Any value other than the four recognised strings is
  // refused.
  AngleUnit AngleUnitOf(const pugi::xml_node& system, const char* attribute) const {
    const pugi::xml_attribute a = system.attribute(attribute);
    if (!a) return AngleUnit::kRadians;
    const std::string_view v = a.value();
    if (v == "radians") return AngleUnit::kRadians;
    if (v == "grads") return AngleUnit::kGrads;
    if (v == "decimal degrees") return AngleUnit::kDegrees;
    if (v == "decimal dd.mm.ss") return AngleUnit::kDms;
    Refuse(system, std::string("的角度单位") + attribute + "=\"" + std::string(v) +
                       "\"无法识别，未导入。");
  }

  std::string_view bytes_;
  double metres_ = 1;
  AngleUnit angleUnit_ = AngleUnit::kRadians;
  AngleUnit directionUnit_ = AngleUnit::kRadians;
};

struct Point2 {
  double x = 0;  // northing
  double y = 0;  // easting
};

// One element of CoordGeom as read, before the chainages are laid out.
struct ReadElement {
  pugi::xml_node node;
  Point2 start;
  std::optional<Point2> end;
  std::optional<double> endAzimuthDeg;
  double azimuthDeg = 0;
  double length = 0;
  double startRadius = 0;
  double endRadius = 0;
};

class AlignmentReader {
 public:
  explicit AlignmentReader(Reader& reader) : r_(reader) {}

  LandXmlAlignment Read(const pugi::xml_node& alignment) {
    LandXmlAlignment out;
    out.name = alignment.attribute("name").value();
    const pugi::xml_node geometry = FirstChild(alignment, "CoordGeom");
    if (!geometry) r_.Refuse(alignment, "没有平面线形<CoordGeom>，未导入。");
    std::vector<ReadElement> elements;
    // The order of Line, Curve and Spiral in the file becomes the order of the line elements.
    for (pugi::xml_node c = geometry.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const std::string_view name = LocalName(c);
      if (name == "Line") {
        elements.push_back(ReadLine(c));
        ++out.lineCount;
      } else if (name == "Curve") {
        elements.push_back(ReadCurve(c));
        ++out.curveCount;
      } else if (name == "Spiral") {
        elements.push_back(ReadSpiral(c));
        ++out.spiralCount;
      } else if (name == "Feature") {
        continue;  // descriptive data only
      } else if (name == "Chain" || name == "IrregularLine") {
        r_.Refuse(c, "（点串定义的线形）不能导入：只支持直线Line、圆曲线Curve和回旋线Spiral。");
      } else {
        r_.Refuse(c, "不能导入：只支持直线Line、圆曲线Curve和回旋线Spiral。");
      }
    }
    if (elements.empty()) r_.Refuse(geometry, "中没有线元，未导入。");

    // The Alignment's staStart wins; the first element's staStart is only a fallback. Later
    // elements' staStart values are not read, since chainages are laid end to end by length below.
    std::optional<double> start = r_.OptionalNumber(alignment, "staStart");
    if (!start) start = r_.OptionalNumber(elements.front().node, "staStart");
    if (!start) r_.Refuse(alignment, "缺少属性staStart（起点桩号），未导入。");
    double chainage = r_.Metres(*start);
    for (const ReadElement& e : elements) {
      // The total is checked as each element is added, so the refusal names the element where 1000
      // km is passed.
      if (chainage + e.length - r_.Metres(*start) > kMaxAlignmentLengthM)
        r_.Refuse(e.node, "处线路总长超过1000 km，未导入。");
      LineElement row;
      row.startChainage = chainage;
      row.endChainage = chainage + e.length;
      row.startX = e.start.x;
      row.startY = e.start.y;
      // The table stores the start azimuth in DMS form. CheckJoins converts it back for
      // comparison.
      row.startAzimuthDms = DegreesToDms(e.azimuthDeg);
      row.startRadius = e.startRadius;
      row.endRadius = e.endRadius;
      out.elements.push_back(row);
      chainage = row.endChainage;
    }
    // CheckJoins runs after all rows exist, since it evaluates the rows rather than the read
    // elements.
    CheckJoins(elements, out);

    // Both stations of every StaEquation are required and scaled to metres. They do not change the
    // chainages laid out above.
    for (const pugi::xml_node& eq : Children(alignment, "StaEquation")) {
      ChainBreak b;
      b.before = r_.Metres(r_.RequiredNumber(eq, "staBack"));
      b.after = r_.Metres(r_.RequiredNumber(eq, "staAhead"));
      out.chainBreaks.push_back(b);
    }
    ReadProfile(alignment, out);
    return out;
  }

 private:
  // Only the first two numbers, northing and easting, are kept; an optional third, the elevation,
  // is dropped. A missing optional point returns (0, 0); OptionalPoint checks for the point before
  // calling here.
  Point2 PointOf(const pugi::xml_node& element, const char* child, bool required) {
    const pugi::xml_node p = FirstChild(element, child);
    if (!p) {
      if (required) r_.Refuse(element, std::string("缺少<") + child + ">点，未导入。");
      return {};
    }
    const std::vector<double> v = r_.TextNumbers(p, 2, 3);
    return {r_.Metres(v[0]), r_.Metres(v[1])};
  }
  std::optional<Point2> OptionalPoint(const pugi::xml_node& element, const char* child) {
    if (!FirstChild(element, child)) return std::nullopt;
    return PointOf(element, child, false);
  }
  // The negated test also refuses NaN, not only zero and negatives.
  double PositiveLength(const pugi::xml_node& node, double length) {
    if (!(length > 0)) r_.Refuse(node, "的长度不大于0，未导入。");
    if (length > kMaxElementLengthM) r_.Refuse(node, "的长度超过100 km，未导入。");
    return length;
  }
  // +1 for rot="cw" (turning right), -1 for "ccw".
  int Turn(const pugi::xml_node& node) {
    const std::string rot = r_.RequiredText(node, "rot");
    if (rot == "cw") return 1;
    if (rot == "ccw") return -1;
    r_.Refuse(node, "的转向rot=\"" + rot + "\"无法识别（应为cw或ccw），未导入。");
  }

  // The length attribute wins over the Start–End distance, and dir wins over the Start–End
  // direction. A straight's end azimuth equals its start azimuth.
  ReadElement ReadLine(const pugi::xml_node& node) {
    ReadElement e;
    e.node = node;
    e.start = PointOf(node, "Start", true);
    e.end = OptionalPoint(node, "End");
    const std::optional<double> length = r_.OptionalNumber(node, "length");
    if (length) {
      e.length = r_.Metres(*length);
    } else if (e.end) {
      e.length = std::hypot(e.end->x - e.start.x, e.end->y - e.start.y);
    } else {
      r_.Refuse(node, "缺少属性length，未导入。");
    }
    PositiveLength(node, e.length);
    if (const std::optional<double> dir = r_.Degrees(node, "dir", true)) {
      e.azimuthDeg = Wrap360Deg(*dir);
    } else if (e.end) {
      e.azimuthDeg = AzimuthDeg(e.start.x, e.start.y, e.end->x, e.end->y);
    } else {
      r_.Refuse(node, "缺少属性dir，未导入。");
    }
    e.endAzimuthDeg = e.azimuthDeg;
    return e;
  }

  // radius comes from the attribute, else the Start–Center distance. length comes from the
  // attribute, else delta in radians times the radius. Example: delta 30° and R = 200 give 104.72
  // m. A missing crvType is accepted as an arc.
  ReadElement ReadCurve(const pugi::xml_node& node) {
    ReadElement e;
    e.node = node;
    const int turn = Turn(node);
    const pugi::xml_attribute type = node.attribute("crvType");
    if (type && std::string_view(type.value()) != "arc")
      r_.Refuse(node, std::string("的crvType=\"") + type.value() +
                          "\"不能导入：只支持按弧长定义的圆曲线（arc）。");
    e.start = PointOf(node, "Start", true);
    e.end = OptionalPoint(node, "End");
    const std::optional<Point2> centre = OptionalPoint(node, "Center");
    double radius = 0;
    if (const std::optional<double> r = r_.OptionalNumber(node, "radius")) {
      radius = std::fabs(r_.Metres(*r));
    } else if (centre) {
      radius = std::hypot(centre->x - e.start.x, centre->y - e.start.y);
    } else {
      r_.Refuse(node, "缺少属性radius，未导入。");
    }
    if (!(radius > 0)) r_.Refuse(node, "的半径为0，未导入。");
    if (const std::optional<double> length = r_.OptionalNumber(node, "length")) {
      e.length = r_.Metres(*length);
    } else if (const std::optional<double> delta = r_.Degrees(node, "delta", false)) {
      e.length = std::fabs(*delta) * kPi / 180.0 * radius;
    } else {
      r_.Refuse(node, "缺少属性length，未导入。");
    }
    PositiveLength(node, e.length);
    if (const std::optional<double> dir = r_.Degrees(node, "dirStart", true)) {
      e.azimuthDeg = Wrap360Deg(*dir);
    } else if (centre) {
      // The centre lies square to the right of the tangent on a right-hand curve.
      e.azimuthDeg = Wrap360Deg(AzimuthDeg(e.start.x, e.start.y, centre->x, centre->y) - turn * 90.0);
    } else {
      r_.Refuse(node, "缺少属性dirStart，未导入。");
    }
    if (const std::optional<double> dir = r_.Degrees(node, "dirEnd", true))
      e.endAzimuthDeg = Wrap360Deg(*dir);
    // The radius is stored signed: positive for cw, negative for ccw.
    e.startRadius = e.endRadius = turn * radius;
    return e;
  }

  // A spiral radius: "INF" is a straight (0); otherwise a positive length.
  double SpiralRadius(const pugi::xml_node& node, const char* attribute) {
    const std::string text = r_.RequiredText(node, attribute);
    if (EqualsNoCase(Trim(text), "INF")) return 0;
    const std::optional<double> r = Number(text);
    if (!r) r_.Refuse(node, std::string("的属性") + attribute + "=\"" + text + "\"不是数字，未导入。");
    if (!(std::fabs(*r) > 0))
      r_.Refuse(node, std::string("的") + attribute + "为0（直线端应写INF），未导入。");
    return std::fabs(r_.Metres(*r));
  }

  // One INF end is allowed; two are refused. length is always required here. Without dirStart, the
  // start azimuth is the direction from Start toward the PI.
  ReadElement ReadSpiral(const pugi::xml_node& node) {
    ReadElement e;
    e.node = node;
    const std::string type = r_.RequiredText(node, "spiType");
    if (type != "clothoid")
      r_.Refuse(node, "的线型spiType=\"" + type + "\"不能导入：只支持回旋线（clothoid）。");
    const int turn = Turn(node);
    const double r0 = SpiralRadius(node, "radiusStart");
    const double r1 = SpiralRadius(node, "radiusEnd");
    if (r0 == 0 && r1 == 0) r_.Refuse(node, "的两端半径都是INF，未导入。");
    e.length = PositiveLength(node, r_.Metres(r_.RequiredNumber(node, "length")));
    e.start = PointOf(node, "Start", true);
    e.end = OptionalPoint(node, "End");
    const std::optional<Point2> pi = OptionalPoint(node, "PI");
    if (const std::optional<double> dir = r_.Degrees(node, "dirStart", true)) {
      e.azimuthDeg = Wrap360Deg(*dir);
    } else if (pi) {
      e.azimuthDeg = AzimuthDeg(e.start.x, e.start.y, pi->x, pi->y);
    } else {
      r_.Refuse(node, "缺少属性dirStart，未导入。");
    }
    if (const std::optional<double> dir = r_.Degrees(node, "dirEnd", true))
      e.endAzimuthDeg = Wrap360Deg(*dir);
    e.startRadius = turn * r0;
    e.endRadius = turn * r1;
    return e;
  }

  // Each element's end as the engine evaluates it against the start of the
  // next element (the last against its own End and dirEnd, when given).
  void CheckJoins(const std::vector<ReadElement>& elements, LandXmlAlignment& out) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const LineElement& row = out.elements[i];
      const AlignmentPoint end =
          LineElementEnd(row.startX, row.startY, row.startAzimuthDms,
                         row.endChainage - row.startChainage, row.startRadius, row.endRadius);
      LandXmlGap gap;
      gap.element = static_cast<int>(i) + 1;
      gap.endX = end.x;
      gap.endY = end.y;
      gap.endAzimuthDeg = Wrap360Deg(end.azimuthDeg);
      if (i + 1 < elements.size()) {
        const ReadElement& next = elements[i + 1];
        gap.line = r_.LineOf(next.node);
        gap.nextX = next.start.x;
        gap.nextY = next.start.y;
        gap.nextAzimuthDeg = DmsToDegrees(out.elements[i + 1].startAzimuthDms);
      } else {
        const ReadElement& last = elements[i];
        // The last element without an End is not compared at all.
        if (!last.end) continue;
        gap.line = r_.LineOf(last.node);
        gap.nextX = last.end->x;
        gap.nextY = last.end->y;
        // Without dirEnd the computed azimuth is used, so only the position is checked.
        gap.nextAzimuthDeg = last.endAzimuthDeg.value_or(gap.endAzimuthDeg);
      }
      gap.distanceM = std::hypot(gap.nextX - gap.endX, gap.nextY - gap.endY);
      gap.angleSec = AngleBetweenSec(gap.endAzimuthDeg, gap.nextAzimuthDeg);
      if (gap.distanceM > kGapDistanceM || gap.angleSec > kGapAngleSec) out.gaps.push_back(gap);
    }
  }

  // ProfAligns of every Profile are counted, but only the first is read. profileCount lets the
  // summary say that a choice was made.
  void ReadProfile(const pugi::xml_node& alignment, LandXmlAlignment& out) {
    std::vector<pugi::xml_node> profAligns;
    for (const pugi::xml_node& profile : Children(alignment, "Profile"))
      for (const pugi::xml_node& p : Children(profile, "ProfAlign")) profAligns.push_back(p);
    out.profileCount = static_cast<int>(profAligns.size());
    if (profAligns.empty()) return;
    const pugi::xml_node prof = profAligns.front();
    out.profileName = prof.attribute("name").value();
    struct Vertex {
      pugi::xml_node node;
      GradePoint point;
      enum { kPvi, kPara, kCirc } kind;
      double length = 0;     // ParaCurve/CircCurve length, metres
      double radius = 0;     // CircCurve radius, metres (0 when not given)
    };
    std::vector<Vertex> vertices;
    for (pugi::xml_node c = prof.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const std::string_view name = LocalName(c);
      if (name == "Feature") continue;
      // Vertices are PVIs unless named ParaCurve or CircCurve. Feature children are skipped.
      Vertex v{c, {}, Vertex::kPvi};
      if (name == "ParaCurve") {
        v.kind = Vertex::kPara;
        v.length = r_.Metres(r_.RequiredNumber(c, "length"));
      } else if (name == "CircCurve") {
        v.kind = Vertex::kCirc;
        // A CircCurve radius wins; its length is read only when no radius is given.
        if (const std::optional<double> r = r_.OptionalNumber(c, "radius"))
          v.radius = std::fabs(r_.Metres(*r));
        else
          v.length = r_.Metres(r_.RequiredNumber(c, "length"));
      } else if (name != "PVI") {
        r_.Refuse(c, "不能导入：纵断面只支持PVI、ParaCurve（对称抛物线）和CircCurve。");
      }
      const std::vector<double> se = r_.TextNumbers(c, 2, 2);
      v.point.chainage = r_.Metres(se[0]);
      v.point.elevation = r_.Metres(se[1]);
      // Chainages must strictly increase. This also keeps the grade divisions below from dividing
      // by zero.
      if (!vertices.empty() && !(v.point.chainage > vertices.back().point.chainage))
        r_.Refuse(c, "的桩号不大于前一变坡点的桩号，未导入。");
      vertices.push_back(v);
    }
    if (vertices.size() < 2) r_.Refuse(prof, "少于2个变坡点，未导入。");
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      Vertex& v = vertices[i];
      if (v.kind != Vertex::kPvi) {
        // Vertical curves at either end are refused before the neighbours i−1 and i+1 are indexed.
        if (i == 0 || i + 1 == vertices.size())
          r_.Refuse(v.node, "是纵断面的起点或终点，那里不能设竖曲线，未导入。");
        const GradePoint& a = vertices[i - 1].point;
        const GradePoint& b = vertices[i + 1].point;
        const double g1 = (v.point.elevation - a.elevation) / (v.point.chainage - a.chainage);
        const double g2 = (b.elevation - v.point.elevation) / (b.chainage - v.point.chainage);
        const double turn = std::fabs(g2 - g1);
        // A given radius is used as is. Otherwise R = L/|g2 − g1|; example: L = 300, g1 = 0.02, g2
        // = −0.01 give R = 10000. With no grade change, or no length, no radius is set.
        if (v.radius > 0)
          v.point.radius = v.radius;
        else if (turn > 0 && v.length > 0)
          v.point.radius = v.length / turn;  // L = R·|g2 − g1|
      }
      out.profile.push_back(v.point);
    }
  }

  Reader& r_;
};

}  // namespace

LandXmlRead ParseLandXml(std::string_view bytes, std::string_view alignmentName) {
  LandXmlRead read;
  Reader reader(bytes);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
  if (!parsed) {
    // A syntax error is reported with the line of the byte offset pugixml gives.
    read.error = "LandXML文件不是完整的XML（第" + std::to_string(reader.LineAt(parsed.offset)) +
                 "行：" + parsed.description() + "），未导入。";
    return read;
  }
  try {
    // Entities are never expanded; a file that declares them is refused
    // rather than read with the references left as text.
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_doctype && std::string_view(c.value()).find("ENTITY") !=
                                                std::string_view::npos)
        throw Refusal("LandXML文件第" + std::to_string(reader.LineOf(c)) +
                      "行的DOCTYPE声明了实体（<!ENTITY>），这样的文件不予读取。");
    const pugi::xml_node root = doc.document_element();
    if (LocalName(root) != "LandXML")
      throw Refusal("文件不是LandXML文件（根元素是<" + std::string(LocalName(root)) + ">）。");
    std::vector<pugi::xml_node> alignments;
    for (const pugi::xml_node& group : Children(root, "Alignments"))
      for (const pugi::xml_node& a : Children(group, "Alignment")) alignments.push_back(a);
    // All names are gathered before the choice, so the caller can list them when needsChoice is
    // set or the requested name is missing.
    for (const pugi::xml_node& a : alignments) read.alignmentNames.push_back(a.attribute("name").value());
    if (alignments.empty()) throw Refusal("LandXML文件中没有线路（<Alignment>），未导入。");
    pugi::xml_node chosen;
    // With no name and several alignments, the result has needsChoice set and carries neither
    // alignment nor error.
    if (alignmentName.empty()) {
      if (alignments.size() > 1) {
        read.needsChoice = true;
        return read;
      }
      chosen = alignments.front();
    } else {
      for (const pugi::xml_node& a : alignments)
        if (!chosen && alignmentName == a.attribute("name").value()) chosen = a;
      if (!chosen)
        throw Refusal("LandXML文件中没有名为“" + std::string(alignmentName) + "”的线路。\n" +
                      LandXmlChooseAlignmentText(read.alignmentNames));
    }
    // Units are read only once an alignment is chosen, so a file whose alignment must be chosen is
    // not refused for its units first.
    reader.ReadUnits(root);
    AlignmentReader alignmentReader(reader);
    read.alignment = alignmentReader.Read(chosen);
  } catch (const Refusal& refusal) {
    read.error = refusal.what();
    // The alignment is cleared on any refusal, so a result never carries both an error and an
    // alignment.
    read.alignment.reset();
  }
  return read;
}

LandXmlRead ReadLandXmlFile(const std::filesystem::path& file, std::string_view alignmentName) {
  LandXmlRead read;
  std::error_code ec;
  // The file must be a regular file; its size is checked against kLandXmlMaxBytes before any byte
  // is read.
  if (!fs::is_regular_file(file, ec)) {
    read.error = "找不到LandXML文件：" + file.string();
    return read;
  }
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    read.error = "无法读取LandXML文件：" + file.string();
    return read;
  }
  if (size > kLandXmlMaxBytes) {
    // Integer division truncates the size shown. Example: 70.9 MB is reported as 70.
    read.error = "LandXML文件太大（" + std::to_string(size / (1024 * 1024)) +
                 " MB），超过64 MB的文件不予读取。";
    return read;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // The whole file is read in binary mode into one buffer, which ParseLandXml then parses.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    read.error = "无法读取LandXML文件：" + file.string();
    return read;
  }
  return ParseLandXml(bytes, alignmentName);
}

// The distance is shown in millimetres with 1 decimal and the angle in seconds with 1 decimal. The
// point is (x, y, azimuth in degree text).
std::string LandXmlGapText(const LandXmlGap& gap) {
  const auto point = [](double x, double y, double az) {
    return "(" + FormatDecimals(x, 4) + ", " + FormatDecimals(y, 4) + ", " +
           DegreesToDegreeText(az) + ")";
  };
  return "第" + std::to_string(gap.element) + "条线元的终点" +
         point(gap.endX, gap.endY, gap.endAzimuthDeg) + "与第" + std::to_string(gap.line) +
         "行给出的点" + point(gap.nextX, gap.nextY, gap.nextAzimuthDeg) +
         "相差" + FormatDecimals(gap.distanceM * 1000.0, 1) + " mm、" +
         FormatDecimals(gap.angleSec, 1) + "″";
}

std::string LandXmlSummaryText(const LandXmlAlignment& a) {
  std::string text = "线路：" + (a.name.empty() ? std::string("（未命名）") : a.name) + "\n";
  text += "平曲线：" + std::to_string(a.elements.size()) + "条线元（直线" +
          std::to_string(a.lineCount) + "、圆曲线" + std::to_string(a.curveCount) + "、缓和曲线" +
          std::to_string(a.spiralCount) + "）\n";
  // The chainage range runs from the first element's start to the last element's end, each with
  // the prefix K.
  if (!a.elements.empty())
    text += "桩号范围：" + ChainageTextFixed(a.elements.front().startChainage, "K") + "～" +
            ChainageTextFixed(a.elements.back().endChainage, "K") + "\n";
  if (a.profile.empty()) {
    text += "竖曲线：文件中没有设计纵断面，竖曲线参数不变\n";
  } else {
    text += "竖曲线：" + std::to_string(a.profile.size()) + "个变坡点（" +
            ChainageTextFixed(a.profile.front().chainage, "K") + "～" +
            ChainageTextFixed(a.profile.back().chainage, "K") + "）";
    // When the file has several design profiles, the summary names the first one, which was the
    // one read.
    if (a.profileCount > 1)
      text += "，文件中有" + std::to_string(a.profileCount) + "条设计纵断面，取第一条“" +
              a.profileName + "”";
    text += "\n";
  }
  text += "断链：" + std::to_string(a.chainBreaks.size()) + "处\n";
  if (a.gaps.empty()) {
    text += "线元衔接：全部衔接（误差不超过1 mm、1″）";
  } else {
    text += "线元衔接：" + std::to_string(a.gaps.size()) + "处不衔接（超过1 mm或1″）：";
    for (const LandXmlGap& gap : a.gaps) text += "\n" + LandXmlGapText(gap);
  }
  return text;
}

std::string LandXmlChooseAlignmentText(const std::vector<std::string>& names) {
  std::string text = "LandXML文件中有" + std::to_string(names.size()) + "条线路，请指定其中一条：";
  // Unnamed alignments are listed with a placeholder so the list still shows every alignment.
  for (const std::string& n : names) text += "\n" + (n.empty() ? std::string("（未命名）") : n);
  return text;
}

}  // namespace qelvix
