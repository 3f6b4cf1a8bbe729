// Writing a project's alignment, profile and chain breaks as LandXML 1.2:
// one <Alignment> named after the project, Units metric with directions and
// angles in decimal degrees (azimuths from north, clockwise), every line
// element as a Line, Curve or clothoid Spiral with Start, End, Center and PI
// points ("northing easting"), dirStart, dirEnd, length and staStart, the
// chain breaks as StaEquation elements and the grade-change points as a
// ProfAlign of PVI, ParaCurve (length = R·|g2 − g1|) elements. The points
// are evaluated by the alignment engine; the file is UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/chain_breaks.h"
#include "alignment/horizontal_alignment.h"
#include "alignment/vertical_profile.h"

namespace qelvix {

// The LandXML text. A clothoid whose radii have opposite signs (an
// inflection within one element) becomes two spirals meeting at the point
// of zero curvature. An empty profile writes no <Profile>.
std::string LandXmlText(const ElementTable& table, const Profile& profile,
                        const std::vector<ChainBreak>& breaks, std::string_view name);

struct LandXmlExport {
  std::string error;  // set: nothing was written; the message says why
  bool Ok() const { return error.empty(); }
};

// Reads the three parameter files of the project in parameterFolder and
// writes them to `file` through a temporary sibling and a rename (a FIFO or
// a device is written directly, a folder refused). A project without line
// elements is refused.
LandXmlExport ExportLandXml(const std::filesystem::path& parameterFolder, std::string_view name,
                            const std::filesystem::path& file);

}  // namespace qelvix
