/*
 * Implements the line-element grid. It loads "平曲线参数.txt" into cells and turns the cells back into
 * file text. It also provides the derivations that fill cells from neighbouring rows: element end
 * points, end chainages, a missing spiral radius, start azimuths from chords, and straights from a
 * polyline. Reads and writes go through ElementRows and ElementGrid, which ignore the header row
 * and grow the grid when a write falls below it. End points come from EvaluateLineElement.
 * Problems are shown through Dialogs, and then either the row is skipped or the call returns.
 */
#include "params/line_element_editing.h"

#include <cmath>

#include "alignment/line_element.h"
#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "base/value_text.h"
#include "cad/drawing_document.h"
#include "platform/dialogs.h"
#include "workspace/about.h"

namespace qelvix {

const char* const kLineElementColumnTitles[kLineElementGridCols] = {
    "序号", "起点桩号", "终点桩号", "起点坐标X", "起点坐标Y", "起点方位角", "起点半径", "终点半径"};

namespace {

// Messages that name no caption of their own carry the program's.
constexpr const char* kDefaultCaption = kProgramName;

constexpr double kRadToDeg = 180 / kPi;

// Strips spaces and tabs at both ends, so "  12 " becomes "12"; an all-blank text gives an empty
// view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The grid as the derivations read it: the header row holds no values,
// blanks alone count as empty, a cell reads by its numeric value.
class ElementRows {
 public:
  explicit ElementRows(const GridCells& cells) : cells_(cells) {}

  std::string Text(int row, int col) const {
    // Row 0 holds titles, so it always reads as blank and never yields a value.
    if (row < 1) return {};
    return cells_.Text(row, col);
  }
  bool Empty(int row, int col) const { return CellIsEmpty(Text(row, col)); }
  double Value(int row, int col) const { return Val(Text(row, col)); }
  // Columns 1–7 all hold something.
  bool Complete(int row) const {
    // A single blank cell among the seven element columns makes the row incomplete.
    for (int c = kLeStartChainage; c <= kLeEndRadius; ++c)
      if (Empty(row, c)) return false;
    return true;
  }
  LineElement Element(int row) const {
    return {Value(row, kLeStartChainage), Value(row, kLeEndChainage), Value(row, kLeStartX),
            Value(row, kLeStartY),        Value(row, kLeStartAzimuth), Value(row, kLeStartRadius),
            Value(row, kLeEndRadius)};
  }
  int Rows() const { return cells_.Rows(); }

 private:
  const GridCells& cells_;
};

// The grid as the derivations write it: writes below the grid append rows.
class ElementGrid : public ElementRows {
 public:
  explicit ElementGrid(GridCells& cells) : ElementRows(cells), cells_(cells) {}

  void Set(int row, int col, const std::string& text) {
    // Writes to the header row are ignored. A write below the grid grows it first: for example,
    // writing row 7 of a 5-row grid makes it 8 rows.
    if (row < 1) return;
    EnsureRow(row);
    cells_.SetText(row, col, text);
  }
  void EnsureRow(int row) {
    if (row >= cells_.Rows()) cells_.SetRowCount(row + 1);
  }

 private:
  GridCells& cells_;
};

// The end point and end azimuth of a row's element (step 3 of "计算"):
// EvaluateLineElement(end, 0, 90, start, end, X, Y, azimuth, R0, R1).
AlignmentPoint ElementEnd(const LineElement& element) {
  return EvaluateLineElement(element.endChainage, 0, 90, element).point;
}

// Converts degrees to D.MMSS, then writes the number in its shortest form.
std::string AzimuthDmsText(double degrees) { return ShortestText(DegreesToDms(degrees)); }

// Degrees of an angle in radians, with the program's pi.
double Degrees(double radians) { return radians * kRadToDeg; }

}  // namespace

std::string IncompleteElementMessage(int row) {
  return "第" + std::to_string(row) +
         "条线元缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！";
}

// --- The file ---------------------------------------------------------------

void LoadLineElementGrid(GridCells& cells, std::string_view fileText) {
  const std::vector<std::vector<std::string>> rows = ParameterFileRows(fileText);
  // One row for the header, one per file row and one blank row at the end. Every cell except row 0
  // and column 0 is then cleared, so nothing from earlier content remains.
  cells.SetRowCount(static_cast<int>(rows.size()) + 2);
  for (int r = 1; r < cells.Rows(); ++r)
    for (int c = 1; c < cells.Cols(); ++c) cells.SetText(r, c, "");
  // Decimals per column from start chainage to end radius: 3 for chainages, 4 for X and Y, 6 for
  // the azimuth; -1 keeps a radius's text as it was read.
  static constexpr int kDecimals[7] = {3, 3, 4, 4, 6, -1, -1};
  FillGridRows(cells, rows, kLeStartChainage, kLeEndRadius,
               [](int index, const std::string& text) {
                 const int decimals = kDecimals[index];
                 return decimals < 0 ? text : FormatFileValue(text, decimals);
               });
}

LineElementFileText LineElementGridFileText(const GridCells& cells) {
  const GridNumbers numbers =
      ReadGridNumbers(cells,
                      {kLeStartChainage, kLeEndChainage, kLeStartX, kLeStartY, kLeStartAzimuth,
                       kLeStartRadius, kLeEndRadius},
                      GridRowRun::kEveryCompleteRow);
  LineElementFileText result;
  // A cell that does not read as a number stops the conversion: its position comes back with its
  // column title, and the text stays empty.
  if (numbers.badCell) {
    result.badCell = numbers.badCell;
    result.badCell->title = kLineElementColumnTitles[result.badCell->col];
    return result;
  }
  for (const std::vector<double>& v : numbers.rows) {
    // Radii are rounded half-even to 6 decimals and then shortened, so 1200.0000004 is written as
    // 1200. Each row ends with CR LF.
    result.text += FormatDecimals(v[0], 3) + ',' + FormatDecimals(v[1], 3) + ',' +
                   FormatDecimals(v[2], 4) + ',' + FormatDecimals(v[3], 4) + ',' +
                   FormatDecimals(v[4], 6) + ',' + ShortestText(RoundHalfEven(v[5], 6)) + ',' +
                   ShortestText(RoundHalfEven(v[6], 6)) + "\r\n";
  }
  return result;
}

// --- Derivations ------------------------------------------------------------

void ComputeFollowingElements(GridCells& cells, bool chainFromComputedEnd, Dialogs& dialogs) {
  ElementGrid grid(cells);
  // The end point of the last element computed in this run (AlignmentPoint).
  std::optional<AlignmentPoint> previousEnd;
  // The run stops at the first row with a blank end chainage. An incomplete or zero-length row
  // gets a message and is skipped, and previousEnd still holds the last element that was computed.
  for (int i = 1; i < grid.Rows() && !grid.Empty(i, kLeEndChainage); ++i) {
    LineElement element = grid.Element(i);
    if (!grid.Complete(i) || element.startChainage == element.endChainage) {
      dialogs.ShowMessage(IncompleteElementMessage(i), kCaptionError);
      continue;
    }
    // From the second row on, the element starts at the previous computed end instead of at its
    // typed coordinates.
    if (chainFromComputedEnd && i > 1 && previousEnd) {
      element.startX = previousEnd->x;
      element.startY = previousEnd->y;
    }
    const AlignmentPoint end = ElementEnd(element);
    previousEnd = end;

    const int next = i + 1;
    grid.EnsureRow(next);
    const bool overwrite = chainFromComputedEnd;
    if (grid.Empty(next, kLeStartChainage))
      grid.Set(next, kLeStartChainage, FormatDecimals(element.endChainage, 3));
    // X and Y are written together when either is blank. In overwrite mode they and the azimuth
    // are always replaced, but the start chainage and start radius are only ever filled when
    // blank.
    if (overwrite || grid.Empty(next, kLeStartX) || grid.Empty(next, kLeStartY)) {
      grid.Set(next, kLeStartX, FormatDecimals(end.x, 4));
      grid.Set(next, kLeStartY, FormatDecimals(end.y, 4));
    }
    if (overwrite || grid.Empty(next, kLeStartAzimuth))
      grid.Set(next, kLeStartAzimuth, ShortestText(end.azimuthDms));
    if (grid.Empty(next, kLeStartRadius))
      grid.Set(next, kLeStartRadius, grid.Text(i, kLeEndRadius));
  }
}

DoubleClickDerivation DeriveElementOnDoubleClick(GridCells& cells, int row, bool autoCompute,
                                                 Dialogs& dialogs) {
  DoubleClickDerivation result;
  ElementGrid grid(cells);
  const int previous = row - 1;
  // Row 1 has no previous row, and an incomplete previous row leaves the default result.
  if (row <= 1 || !grid.Complete(previous)) return result;
  const LineElement element = grid.Element(previous);
  if (element.startChainage == element.endChainage) {
    dialogs.ShowMessage(kEndBeforeStartMessage, kDefaultCaption);
    result.openEditBox = false;
    return result;
  }
  // Without autoCompute, only the zero-length check runs.
  if (!autoCompute) return result;
  const AlignmentPoint end = ElementEnd(element);
  grid.Set(row, kLeStartChainage, FormatDecimals(element.endChainage, 3));
  grid.Set(row, kLeStartX, FormatDecimals(end.x, 4));
  grid.Set(row, kLeStartY, FormatDecimals(end.y, 4));
  grid.Set(row, kLeStartAzimuth, ShortestText(end.azimuthDms));
  grid.Set(row, kLeStartRadius, grid.Text(previous, kLeEndRadius));
  result.changed = true;
  return result;
}

bool ComputeEndChainage(GridCells& cells, int row, std::string_view lengthText, Dialogs& dialogs) {
  ElementGrid grid(cells);
  // A start must exist, either in this row or as the previous row's end chainage; on row 1 the
  // previous row is the header, which always reads blank.
  if (row < 1 || CellIsEmpty(lengthText) ||
      (grid.Empty(row, kLeStartChainage) && grid.Empty(row - 1, kLeEndChainage))) {
    dialogs.ShowMessage(kEndChainageInputMessage, kCaptionError);
    return false;
  }
  const double start = !grid.Empty(row, kLeStartChainage) ? grid.Value(row, kLeStartChainage)
                                                          : grid.Value(row - 1, kLeEndChainage);
  // For example, a start of 100 and a length text of "25.5" give an end chainage of "125.5".
  grid.Set(row, kLeEndChainage, ShortestText(start + Val(lengthText)));
  return true;
}

bool ComputeMissingRadius(GridCells& cells, int row, std::string_view parameterAText,
                          SpiralRadiusKind kind, Dialogs& dialogs) {
  ElementGrid grid(cells);
  const bool startEmpty = grid.Empty(row, kLeStartRadius);
  const bool endEmpty = grid.Empty(row, kLeEndRadius);
  if (row < 1 || grid.Empty(row, kLeStartChainage) || grid.Empty(row, kLeEndChainage) ||
      CellIsEmpty(parameterAText) || (startEmpty && endEmpty)) {
    dialogs.ShowMessage(kRadiusInputMessage, kCaptionError);
    return false;
  }
  // Exactly one radius must be blank: the known one is passed in, and the result goes into the
  // blank one.
  if (!startEmpty && !endEmpty) {
    dialogs.ShowMessage(kRadiusBothPresentMessage, kCaptionError);
    return false;
  }
  const double a = Val(parameterAText);
  // The absolute difference keeps the length positive when the chainages are reversed.
  const double length =
      std::abs(grid.Value(row, kLeEndChainage) - grid.Value(row, kLeStartChainage));
  const int selector = static_cast<int>(kind);
  const int known = startEmpty ? kLeEndRadius : kLeStartRadius;
  const int wanted = startEmpty ? kLeStartRadius : kLeEndRadius;
  const double radius = SpiralEndRadius(grid.Value(row, known), a, length, selector, dialogs);
  // The computed radius is rounded half-even to 4 decimals.
  grid.Set(row, wanted, ShortestText(RoundHalfEven(radius, 4)));
  return true;
}

ClothoidToolFields StartAzimuthToolFields(const GridCells& cells) {
  const ElementRows grid(cells);
  // Coordinates are re-read and fixed to 4 decimals, and a blank cell stays blank; radii are
  // passed as typed, only trimmed.
  auto fixed = [&](int row, int col) {
    return grid.Empty(row, col) ? std::string() : FormatDecimals(grid.Value(row, col), 4);
  };
  auto asItStands = [&](int row, int col) { return std::string(Trimmed(grid.Text(row, col))); };
  ClothoidToolFields f;
  f.x1 = fixed(1, kLeStartX);
  f.y1 = fixed(1, kLeStartY);
  f.r1 = asItStands(1, kLeStartRadius);
  // The second point is the start of row 2, which is where element 1 ends; r2 is element 1's end
  // radius.
  f.x2 = fixed(2, kLeStartX);
  f.y2 = fixed(2, kLeStartY);
  f.r2 = asItStands(1, kLeEndRadius);
  // The length is end minus start, so it can be negative; it is left blank only when both
  // chainages are blank.
  if (!grid.Empty(1, kLeStartChainage) || !grid.Empty(1, kLeEndChainage))
    f.length = ShortestText(grid.Value(1, kLeEndChainage) - grid.Value(1, kLeStartChainage));
  return f;
}

ChordAzimuthResult ComputeStartAzimuthsFromChords(GridCells& cells, int firstRow, int lastRow,
                                                  Dialogs& dialogs) {
  ChordAzimuthResult result;
  ElementGrid grid(cells);
  // The range can be given either way round, and row 0 is skipped.
  if (firstRow > lastRow) std::swap(firstRow, lastRow);
  for (int i = std::max(firstRow, 1); i <= lastRow; ++i) {
    const int e = i + 1;
    // Element i needs its chainages, start point and both radii, and row i+1 needs its start
    // point, which is the chord's end; the azimuth cells are not required because they are the
    // output.
    bool usable = !grid.Empty(e, kLeStartX) && !grid.Empty(e, kLeStartY);
    for (int col : {kLeStartChainage, kLeEndChainage, kLeStartX, kLeStartY, kLeStartRadius,
                    kLeEndRadius})
      usable = usable && !grid.Empty(i, col);
    if (!usable) continue;

    const LineElement element = grid.Element(i);
    const BearingResult chord = BearingDistance(element.startX, element.startY,
                                                grid.Value(e, kLeStartX), grid.Value(e, kLeStartY));
    const double c = chord.distance;
    const double alpha = chord.azimuthDeg;
    const double length = std::abs(element.endChainage - element.startChainage);
    const double r0 = element.startRadius;
    const double r1 = element.endRadius;
    double f1 = alpha;
    double f2 = alpha;

    // Arc: central angle = 2·asin(c/2R). For c = 100 and R = 100 this gives 60°, so f1 = α − 30°
    // and f2 = f1 + 60° for a positive R, and the arc length 104.7198 replaces the typed length. A
    // chord longer than the diameter ends the whole run.
    if (r0 == r1 && r0 != 0) {
      // Arc: the central angle from the chord.
      const double centralRad = 2 * ArcSin(std::abs(c / (2 * r0)));
      const double centralDeg = Degrees(centralRad);
      if (c > 2 * std::abs(r0)) {
        dialogs.ShowMessage(kChordOverDiameterMessage, kDefaultCaption);
        return result;
      }
      f1 = Wrap360(alpha - SignOf(r0) * centralDeg / 2);
      f2 = Wrap360(f1 + SignOf(r0) * centralDeg);
      const double arcLength = centralRad * std::abs(r0);
      // A mismatch of more than 1 mm gives a message; the computed length is returned either way.
      if (std::abs(arcLength - length) > 0.001)
        dialogs.ShowMessage(kArcLengthCorrectedMessage, kDefaultCaption);
      result.lengthText = FormatDecimals(arcLength, 4);
    } else if (r0 != r1) {
      // Clothoid: the local chord angle of the element turned onto the real chord.
      if (length == 0) {
        // A zero length ends the whole run, with "0" as the length.
        dialogs.ShowMessage(kZeroLengthMessage, kDefaultCaption);
        result.lengthText = "0";
        return result;
      }
      double a = 0;
      double turnDeg = 0;
      // With one end straight, A = √|R·L| and the turn is L/(2|R|). For R = 200 and L = 50, A =
      // 100 and the turn is 0.125 rad, about 7.162°. Radii of opposite sign end the run.
      if (r0 == 0 || r1 == 0) {
        const double r = r0 == 0 ? r1 : r0;
        a = std::sqrt(std::abs(r * length));
        turnDeg = Degrees(length / (2 * std::abs(r)));
      } else {
        if (SignOf(r0) != SignOf(r1)) {
          dialogs.ShowMessage(kOppositeRadiiMessage, kCaptionError);
          return result;
        }
        a = std::sqrt(std::abs(r0 * r1 * length / (r0 - r1)));
        turnDeg = Degrees(std::abs(length / (2 * r0)) + std::abs(length / (2 * r1)));
      }
      // A chord longer than the element skips only this row; the loop goes on with the next one.
      if (c > length) {
        dialogs.ShowMessage(kChordOverLengthMessage, kDefaultCaption);
        continue;
      }
      // The element is evaluated with start azimuth 0 and positive radii, so the bearing to its
      // end is the angle between its tangent and its chord. That angle is then turned onto the
      // real chord bearing, and a negative radius reverses the direction.
      const LineElement local{0, length, element.startX, element.startY, 0, std::abs(r0),
                              std::abs(r1)};
      const AlignmentPoint localEnd = EvaluateLineElement(length, 0, 90, local).point;
      const double localChordDeg =
          BearingDistance(element.startX, element.startY, localEnd.x, localEnd.y).azimuthDeg;
      const int s = (r0 >= 0 && r1 >= 0) ? 1 : -1;
      f1 = Wrap360(alpha - s * localChordDeg);
      f2 = Wrap360(f1 + s * turnDeg);
      // When several rows are handled, the length and parameter texts hold the values from the
      // last row that set them.
      result.parameterText = FormatDecimals(a, 6);
    } else {
      // Straight.
      if (std::abs(c - length) > 0.001)
        dialogs.ShowMessage(kStraightLengthCorrectedMessage, kDefaultCaption);
      result.lengthText = FormatDecimals(c, 4);
    }
    // The end azimuth becomes the next row's start azimuth.
    grid.Set(i, kLeStartAzimuth, AzimuthDmsText(f1));
    grid.Set(e, kLeStartAzimuth, AzimuthDmsText(f2));
    result.changed = true;
  }
  return result;
}

std::vector<SurveyPoint> PolylineSurveyVertices(const Entity& entity) {
  std::vector<SurveyPoint> points;
  // Entities that are not polylines give an empty list. Each vertex's y goes into the first field
  // and x into the second.
  if (const auto* polyline = entity.As<PolylineShape>()) {
    points.reserve(polyline->vertices.size());
    for (const PolylineVertex& v : polyline->vertices) points.push_back({v.y, v.x});
  }
  return points;
}

std::vector<int> ImportPolylineAsStraights(GridCells& cells, const std::vector<SurveyPoint>& vertices,
                                           std::string_view startChainageText) {
  std::vector<int> rows;
  if (vertices.empty()) return rows;
  ElementGrid grid(cells);
  // Imported rows begin at the first row with a blank start chainage, so existing elements are
  // kept.
  int first = 1;
  while (first < grid.Rows() && !grid.Empty(first, kLeStartChainage)) ++first;
  double s = Val(startChainageText);
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    const int d = first + static_cast<int>(v);
    grid.EnsureRow(d);
    grid.Set(d, kLeStartX, FormatDecimals(vertices[v].x, 4));
    grid.Set(d, kLeStartY, FormatDecimals(vertices[v].y, 4));
    // When appending below existing rows, the first vertex is joined to the start point of the row
    // above it, and the chainage continues from the typed start value.
    if (d == 1) {
      grid.Set(d, kLeStartChainage, ShortestText(s));
      grid.Set(d, kLeEndChainage, "");
      grid.Set(d, kLeStartAzimuth, "");
    } else {
      const BearingResult c = BearingDistance(grid.Value(d - 1, kLeStartX),
                                              grid.Value(d - 1, kLeStartY), grid.Value(d, kLeStartX),
                                              grid.Value(d, kLeStartY));
      // The chainage is rounded half-even to 4 decimals at each step: a start of 1000 and vertices
      // (0,0) and (30,40) give 1050.
      s = RoundHalfEven(s + c.distance, 4);
      grid.Set(d - 1, kLeEndChainage, ShortestText(s));
      grid.Set(d - 1, kLeStartAzimuth, ShortestText(c.azimuthDms));
      grid.Set(d, kLeStartChainage, ShortestText(s));
    }
    // Every imported row is a straight, and a blank row is always left below the last one.
    grid.Set(d, kLeStartRadius, "0");
    grid.Set(d, kLeEndRadius, "0");
    grid.EnsureRow(d + 1);
    rows.push_back(d);
  }
  return rows;
}

}  // namespace qelvix
