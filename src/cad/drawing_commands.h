// The native commands of the drawing host, which the program sends as typed
// at the command line ("MJ ", "XY "):
//   MJ  pick closed polylines one after another; each gets its area written
//       at its centroid ("面积=" + area with 3 decimals + "平方米"), in a
//       height that follows the polygon's size (AreaTextHeight).
//   XY  pick points one after another; each gets "X=" and "Y=" (survey
//       northing and easting, 3 decimals) written beside it, in the height
//       of the drawing variable TEXTSIZE.
// Both repeat until the pick is cancelled (Esc). Texts go onto the current
// layer in the current text style.
#pragma once

#include <string>
#include <vector>

#include "cad/drawing_document.h"

namespace qelvix {

class DrawingHost;

// The command named by a command line ("MJ", "mj ", " XY"), or "" when it
// names none of the native commands.
std::string DrawingCommandName(const std::string& text);

// Runs the command named by the text; false when there is none.
bool RunDrawingCommand(DrawingHost& host, const std::string& text);

void RunAreaCommand(DrawingHost& host);        // MJ
void RunCoordinateCommand(DrawingHost& host);  // XY

// Height of MJ's area text for a polygon (drawing units): 1/20 of the
// smaller side of its bounding box, at least kMinAreaTextHeight, so that
// the text fits inside the polygon of a small plot and stays readable on a
// large one.
inline constexpr double kAreaTextHeightRatio = 1.0 / 20;
inline constexpr double kMinAreaTextHeight = 0.1;
double AreaTextHeight(const std::vector<DrawingPoint>& polygon);

// Texts the commands write (exposed for tests).
std::string AreaLabel(double areaSquareMetres);
std::string CoordinateLabelX(double northing);
std::string CoordinateLabelY(double easting);

}  // namespace qelvix
