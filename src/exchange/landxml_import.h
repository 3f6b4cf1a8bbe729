// Reading a LandXML 1.2 file: one alignment's horizontal geometry
// (Alignments/Alignment/CoordGeom: Line, Curve, clothoid Spiral), its design
// profile (Profile/ProfAlign: PVI, ParaCurve, CircCurve) and its station
// equations (StaEquation), turned into the rows of "平曲线参数.txt",
// "竖曲线参数.txt" and "断链参数.txt".
//
// Conventions of the file: coordinates are "northing easting [elevation]"
// (our X and Y), directions are azimuths from north, clockwise, in the
// Units element's directionUnit (radians, grads, decimal degrees or
// "decimal dd.mm.ss"); rot="cw" turns right (our positive radius); a spiral
// radius of "INF" is a straight (our 0). Stations of the geometry and of
// the profile are the alignment's internal (continuous) stations, which is
// what a chainage of this program is.
//
// Each element's start point and start direction are taken from the file,
// and its length from its length attribute; the element's end as our
// engine evaluates it is then compared with the start of the next element
// (the last with its own End): a step above 1 mm or 1″ is a gap, reported
// with both values. Anything the program cannot represent (a spiral other
// than a clothoid, a Chain of points, an unsymmetrical parabola, a unit it
// does not know, a missing attribute) refuses the whole file with a message
// naming the element and its line; nothing is ever read as something else.
// Malformed XML, a DOCTYPE that declares entities and a file above
// kLandXmlMaxBytes are refused likewise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/chain_breaks.h"
#include "alignment/line_element.h"
#include "alignment/vertical_profile.h"

namespace qelvix {

// Files larger than this are not read (64 MiB: a road's alignment takes a
// few hundred kilobytes, a file with surfaces some megabytes).
inline constexpr std::uintmax_t kLandXmlMaxBytes = 64u * 1024u * 1024u;

// Where an element's computed end and the next element's start differ.
struct LandXmlGap {
  int element = 0;  // 1-based number of the element whose end is checked
  int line = 0;     // line in the file of the element it is checked against
  double endX = 0, endY = 0, endAzimuthDeg = 0;    // computed end of the element
  double nextX = 0, nextY = 0, nextAzimuthDeg = 0;  // start of the next element (or its own End)
  double distanceM = 0;   // between the two points, metres
  double angleSec = 0;    // between the two azimuths, seconds of arc (0..648000)
};

struct LandXmlAlignment {
  std::string name;
  std::vector<LineElement> elements;  // rows of "平曲线参数.txt"
  int lineCount = 0;
  int curveCount = 0;
  int spiralCount = 0;
  std::vector<GradePoint> profile;  // rows of "竖曲线参数.txt"; empty when the file has none
  std::string profileName;
  int profileCount = 0;                 // ProfAlign elements; the first is taken
  std::vector<ChainBreak> chainBreaks;  // one per StaEquation, in file order
  std::vector<LandXmlGap> gaps;
};

struct LandXmlRead {
  // Set when the file cannot be imported; nothing is to be written.
  std::string error;
  // Names of every alignment in the file, in file order.
  std::vector<std::string> alignmentNames;
  // Several alignments and none named: the caller lets the user pick one.
  bool needsChoice = false;
  std::optional<LandXmlAlignment> alignment;
  bool Ok() const { return error.empty() && alignment.has_value(); }
};

// Reads the alignment named alignmentName ("" for the only one) from the
// bytes of a LandXML file.
LandXmlRead ParseLandXml(std::string_view bytes, std::string_view alignmentName);
// The same from a file (at most kLandXmlMaxBytes; a folder or a missing
// file is refused with a message).
LandXmlRead ReadLandXmlFile(const std::filesystem::path& file, std::string_view alignmentName);

// "第3条线元终点(X,Y,方位角)与第31行下一线元起点(X,Y,方位角)相差…": one gap.
std::string LandXmlGapText(const LandXmlGap& gap);
// What the import found: element counts, chainage range, profile points,
// chain breaks and every gap, one item per line ("\n").
std::string LandXmlSummaryText(const LandXmlAlignment& alignment);
// The message for several alignments and none chosen, listing their names.
std::string LandXmlChooseAlignmentText(const std::vector<std::string>& names);

}  // namespace qelvix
