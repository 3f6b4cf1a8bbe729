/*
 * Turns the rows of the inverse grid into drawing entities. Both public routines first need at
 * least two rows with coordinates (EnoughRows), then connect to the drawing host and give up
 * quietly when it is unavailable. PlotInversePoints reads X and Y of each row into one
 * easting/northing list that serves both the polyline and the label positions.
 * AnnotateLandAcquisition reads the computed chainage, offset and azimuth columns, draws a leader
 * and two labels for each complete row, and collects the rounded points for a closing boundary
 * polyline. Both zoom to the extents at the end.
 */
#include "stakeout/inverse_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "drawing/cad_helpers.h"
#include "platform/dialogs.h"
#include "stakeout/inverse_batch.h"

namespace qelvix {
namespace {

// The message comes before any connection, so a table that is too short never reaches CadConnect.
bool EnoughRows(const GridCells& cells, const PlotTarget& target) {
  if (RowsWithCoordinates(cells) >= 2) return true;
  target.dialogs.ShowMessage(kInverseTwoRowsMessage, kCaptionPlot);
  return false;
}

}  // namespace

int RowsWithCoordinates(const GridCells& cells) { return InverseInputRows(cells); }

// Counts the bytes whose top two bits are not 10, so each UTF-8 character counts once whatever its
// length: "左宽=1.5" has 10 bytes but gives 6.
double LabelCharacters(const std::string& text) {
  return static_cast<double>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool PlotInversePoints(const GridCells& cells, const PlotTarget& target,
                       const InverseLabelOptions& options) {
  using namespace inverse_col;
  if (!EnoughRows(cells, target)) return false;
  CadConnection cad = CadConnect(target.host, target.maximize, target.dialogs);
  if (cad.unavailable) return false;

  const int m = RowsWithCoordinates(cells);
  const double h = options.textHeight;
  std::vector<double> vertices;
  vertices.reserve(2 * m);
  // Stored as easting then northing, the pair order CadPolyline takes; row r's pair sits at
  // indices 2r−2 and 2r−1, so row 3 reads vertices[4] (Y) and vertices[5] (X).
  for (int row = 1; row <= m; ++row) {
    vertices.push_back(InverseCellValue(cells.Text(row, kY)));
    vertices.push_back(InverseCellValue(cells.Text(row, kX)));
  }
  CadSetLayer(cad, 2);
  CadPolyline(cad, vertices);

  const auto labelled = [&](int row) { return !cells.Text(row, kId).empty(); };
  if (options.withId) {
    CadSetLayer(cad, 18);
    for (int row = 1; row <= m; ++row) {
      if (!labelled(row)) continue;
      // The text calls here take the northing first, hence index 2r−1 before 2r−2.
      CadText(cad, cells.Text(row, kId), vertices[2 * row - 1], vertices[2 * row - 2], 0, h, 1);
    }
  }
  if (options.withLabels) {
    CadSetLayer(cad, 22);
    for (int row = 1; row <= m; ++row) {
      const std::string z = cells.Text(row, kZ);
      if (!labelled(row) || z.empty()) continue;
      CadTextTopLeft(cad, FormatDecimals(InverseCellValue(z), options.decimals),
                     vertices[2 * row - 1], vertices[2 * row - 2], 0, h, 1);
    }
  }
  cad.app->ZoomExtents();
  return true;
}

bool AnnotateLandAcquisition(const GridCells& cells, const PlotTarget& target,
                             const InverseLabelOptions& options) {
  using namespace inverse_col;
  if (!EnoughRows(cells, target)) return false;
  CadConnection cad = CadConnect(target.host, target.maximize, target.dialogs);
  if (cad.unavailable) return false;
  CadSetLayer(cad, 23);
  CadSetTextStyle(cad, 0);
  cad.app->BringToFront();

  const int m = RowsWithCoordinates(cells);
  const int dec = options.decimals;
  const double h = options.textHeight;
  std::vector<double> boundary;
  for (int row = 1; row <= m; ++row) {
    const std::string chainageText = cells.Text(row, kChainage);
    const std::string offsetText = cells.Text(row, kOffset);
    const std::string angleText = cells.Text(row, kElevation);
    if (chainageText.empty() || offsetText.empty() || angleText.empty()) continue;

    // Rounded first, so the leader, the labels and the boundary all use the values the labels
    // print.
    const double x = RoundHalfEven(InverseCellValue(cells.Text(row, kX)), dec);
    const double y = RoundHalfEven(InverseCellValue(cells.Text(row, kY)), dec);
    boundary.push_back(y);
    boundary.push_back(x);
    const double chainage = ChainageValue(chainageText);
    const double offset = InverseCellValue(offsetText);
    const std::string a =
        ChainageTextFixed(chainage, "K") + "  X=" + FormatDecimals(x, dec);
    const std::string b = (offset >= 0 ? "右宽=" + FormatDecimals(offset, 3)
                                       : "左宽=" + FormatDecimals(-offset, 3)) +
                          "  Y=" + FormatDecimals(y, dec);
    // Example: a longer label of 25 characters with h = 2 gives a leader 35 drawing units long.
    const double length = std::max(LabelCharacters(a), LabelCharacters(b)) * h * 0.7;
    const double azimuth = DmsToRadians(InverseCellValue(angleText));
    // An offset >= 0 lies to the right of the road, so the leader turns a quarter turn from the
    // tangent one way; a left offset turns it the other way.
    const double outward = offset >= 0 ? azimuth + kHalfPi : azimuth - kHalfPi;
    CadLineAz(cad, x, y, outward, length);
    // The cosine goes to the northing and the sine to the easting, so azimuths count from north.
    const double midX = x + 0.5 * length * std::cos(outward);
    const double midY = y + 0.5 * length * std::sin(outward);
    const double ahead = 0.8 * h;
    CadTextMiddleCenter(cad, a, midX + ahead * std::cos(azimuth), midY + ahead * std::sin(azimuth),
                        azimuth, h, 0.7);
    CadTextMiddleCenter(cad, b, midX - ahead * std::cos(azimuth), midY - ahead * std::sin(azimuth),
                        azimuth, h, 0.7);
  }
  CadPolyline(cad, boundary);
  cad.app->ZoomExtents();
  return true;
}

}  // namespace qelvix
