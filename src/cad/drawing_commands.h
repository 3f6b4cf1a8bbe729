// The native commands of the drawing host, which the program sends as typed
// at the command line ("MJ ", "XY "):
//   MJ  pick closed polylines one after another; each gets its area written
//       at its centroid ("面积=" + area with 3 decimals + "平方米").
//   XY  pick points one after another; each gets "X=" and "Y=" (survey
//       northing and easting, 3 decimals) written beside it.
// Both repeat until the pick is cancelled (Esc). Texts go onto the current
// layer in the current text style, with the height of the drawing variable
// TEXTSIZE.
#pragma once

#include <string>

namespace qelvix {

class DrawingHost;

// The command named by a command line ("MJ", "mj ", " XY"), or "" when it
// names none of the native commands.
std::string DrawingCommandName(const std::string& text);

// Runs the command named by the text; false when there is none.
bool RunDrawingCommand(DrawingHost& host, const std::string& text);

void RunAreaCommand(DrawingHost& host);        // MJ
void RunCoordinateCommand(DrawingHost& host);  // XY

// Texts the commands write (exposed for tests).
std::string AreaLabel(double areaSquareMetres);
std::string CoordinateLabelX(double northing);
std::string CoordinateLabelY(double easting);

}  // namespace qelvix
