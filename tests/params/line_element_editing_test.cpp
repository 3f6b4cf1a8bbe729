// The line-element editor's grid work: the file read into the
// grid and written back, and the derivations.
//
// Reference values (computed independently in Python, float64):
// - a clothoid from R = ∞ to R = 500 over 200 m, starting at (1000, 2100)
//   with azimuth 90°, ends at (986.704713, 2299.201480) with azimuth
//   101.4591559° = 101°27′32.96″ (Simpson's rule, 200000 steps);
// - θ0 = 30°15′20.25″ = 30.255625°: an arc R = 500 over 200 m from
//   (1000, 2000) ends at (1148.300009, 2132.199132) (closed form), end
//   azimuth θ0 + 0.4 rad = 53.1739368° = 53°10′26.17″;
// - clothoids from (1000, 2000) with start azimuth θ0 (Simpson, 200000
//   steps): R 0 → 300 over 60 m ends at (1050.768361, 2031.927648), azimuth
//   35.9852030°; R 0 → −300 over 60 m at (1052.782357, 2028.474971), azimuth
//   24.5260470°; R 600 → 300 over 80 m at (1065.142626, 2046.205801),
//   azimuth 41.7147809°, A = √48000 = 219.089023; R −300 → 0 over 60 m at
//   (1053.702177, 2026.699764), azimuth 24.5260470°;
// - A = √(300·60) = 134.164079 for the complete spirals;
// - the chord from (1000, 2000) to (1060, 2080) is 100 m at
//   atan2(80, 60) = 53.1301024° = 53°07′48.37″.
// Tolerances: coordinates 0.0001 m (the 4-decimal texts), azimuths 0.1″:
// seconds are written with 2 decimals, and BearingDistance shifts both
// coordinate differences by 1e-5 m, which turns a 60 m chord by up to
// 0.05″; "起点FWJ" takes two such bearings (the real and the local chord).
#include "params/line_element_editing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "cad/drawing_document.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

// A tolerance of 0.0001 m matches the fourth decimal that X and Y are written with. A 4-decimal
// text is at most half of this away from the value it rounds.
constexpr double kCoordTolM = 0.0001;
// A tenth of an arc second in decimal degrees: 0.1 / 3600 ≈ 2.78e-5°. This is the slack that every
// azimuth comparison below allows.
constexpr double kAzimuthTolDeg = 0.1 / 3600;
// 30 + 15/60 + 20.25/3600 = 30.255625. Every chord case starts at (1000, 2000) with this azimuth.
constexpr double kTheta0Deg = 30.255625;  // 30°15′20.25″

// A grid of the editor's shape with the given data rows (columns 1..7).
MemoryGridCells Grid(const std::vector<std::vector<std::string>>& rows, int extraRows = 1) {
  // Row 0 is the header, the data rows start at row 1, and extraRows empty rows follow. For
  // example, two data rows with the default give 2 + 1 + 1 = 4 rows. Data goes into columns 1..7,
  // so column 0 stays empty.
  MemoryGridCells cells(static_cast<int>(rows.size()) + 1 + extraRows, kLineElementGridCols);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      cells.SetText(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
  return cells;
}

// Decimal degrees of a D.MMSS text.
double AzimuthDeg(const std::string& dmsText) { return DmsToDegrees(Val(dmsText)); }

// std::remainder folds the difference into [-180, 180]. So 359.99° against 0.01° compares as
// -0.02°, not 359.98°, and azimuths near north still pass.
double AzimuthDiffDeg(double a, double b) { return std::remainder(a - b, 360.0); }

std::string SampleFile() {
  // The load must return the whole sample project file for the byte-for-byte test. That test
  // asserts the text is non-empty, so an unreadable file fails there instead of passing on empty
  // input.
  return ReadTextFile(std::string(QELVIX_SOURCE_DIR) + "/examples/示例公路/参数文件/平曲线参数.txt");
}

// --- The file ---------------------------------------------------------------

TEST(LineElementFile, LoadFormatsTheColumnsAndAddsAnEmptyRow) {
  // The grid starts with two rows. The load resizes it to fit the file: header, one row per line,
  // and one trailing empty row.
  MemoryGridCells cells(2, kLineElementGridCols);
  // The second line checks each format. 100.0625 is written with 3 decimals, 1000.12346 with 4,
  // 90.1 with 6, and the radius "-650.00" is kept exactly as it appears in the file.
  LoadLineElementGrid(cells, "0,100,1000,2000,90,0,0\r\n100.0625,300.5,1000.12346,2100,90.1,0,-650.00\r\n");
  ASSERT_EQ(cells.Rows(), 4);  // header, two elements, one empty row
  const std::vector<std::string> row1 = {"0.000", "100.000", "1000.0000", "2000.0000",
                                         "90.000000", "0", "0"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(cells.Text(1, c), row1[c - 1]) << c;
  // 0.0625 is exact in binary, so 100.0625 is a true tie between 100.062 and 100.063. The expected
  // text takes the even last digit.
  EXPECT_EQ(cells.Text(2, 1), "100.062");  // an exact half goes to the even neighbour
  EXPECT_EQ(cells.Text(2, 3), "1000.1235");
  EXPECT_EQ(cells.Text(2, 5), "90.100000");
  // Columns 6 and 7 keep their text when loaded, unlike columns 1–5. The save, however, reduces
  // "-650.0" to "-650", as the format test below shows.
  EXPECT_EQ(cells.Text(2, 7), "-650.00");  // radii as they stand
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(cells.Text(3, c), "");
}

TEST(LineElementFile, EmptyFileGivesOneEmptyRow) {
  // Five rows with stale text in them. The load must clear them all and leave only the header and
  // one empty row.
  MemoryGridCells cells(5, kLineElementGridCols);
  cells.SetText(1, 1, "stale");
  LoadLineElementGrid(cells, "");
  EXPECT_EQ(cells.Rows(), 2);
  EXPECT_EQ(cells.Text(1, 1), "");
}

TEST(LineElementFile, SampleProjectRoundTripsByteForByte) {
  const std::string text = SampleFile();
  ASSERT_FALSE(text.empty());
  MemoryGridCells cells(2, kLineElementGridCols);
  LoadLineElementGrid(cells, text);
  // 17 = header + 15 elements + 1 empty row.
  EXPECT_EQ(cells.Rows(), 17);  // 15 elements
  const LineElementFileText saved = LineElementGridFileText(cells);
  // When the save fails, the streamed text is the message the editor would show, naming the bad
  // cell.
  ASSERT_TRUE(saved.Ok()) << BadCellText(*saved.badCell);
  EXPECT_EQ(saved.text, text);
}

TEST(LineElementFile, SaveWritesTheAlignmentFileFormat) {
  // Chainages are written with 3 decimals, X and Y with 4, and the azimuth with 6. Radii are
  // written as plain numbers: "1e3" becomes 1000, "-650.0" becomes -650, and 1234.1234567 is cut
  // to six decimals.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "90", "0", "1234.1234567"},
                                {"100", "300.25", "1000.5", "2100.00001", "90.30", "1e3", "-650.0"},
                                {"300", "", "1", "2", "3", "4", "5"},  // incomplete: left out
                                {"300", "400", "1", "2", "3", " ", "5"}});
  const LineElementFileText saved = LineElementGridFileText(cells);
  ASSERT_TRUE(saved.Ok());
  EXPECT_EQ(saved.text,
            "0.000,100.000,1000.0000,2000.0000,90.000000,0,1234.123457\r\n"
            "100.000,300.250,1000.5000,2100.0000,90.300000,1000,-650\r\n");
}

TEST(LineElementFile, ACellThatIsNotANumberRefusesTheWholeSave) {
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "90", "0", "0"},
                                {"100", "200", "1000", "2100", "90", "1;2", "0"}});
  // A single non-numeric cell makes Ok() false and leaves the text empty. Nothing partial can then
  // be written. badCell holds the grid row and column, and BadCellText names the column's header.
  const LineElementFileText saved = LineElementGridFileText(cells);
  ASSERT_FALSE(saved.Ok());
  EXPECT_EQ(saved.text, "");
  EXPECT_EQ(saved.badCell->row, 2);
  EXPECT_EQ(saved.badCell->col, 6);
  EXPECT_EQ(BadCellText(*saved.badCell),
            "第2行第6列【起点半径】的数据“1;2”不是数字，请改正后再保存！");
}

TEST(LineElementFile, EveryCellOfACompleteRowMustBeANumber) {
  // Each of these is refused. "12-3" and "K1+200" are not whole numbers, "." and "-" have no
  // digits, and "1e999" overflows a double.
  for (const char* bad : {"12-3", ".", "-", "K1+200", "1e999", "abc"}) {
    SCOPED_TRACE(bad);
    const LineElementFileText saved =
        LineElementGridFileText(Grid({{"0", "100", "1000", "2000", "90", "0", bad}}));
    ASSERT_FALSE(saved.Ok());
    EXPECT_EQ(saved.badCell->col, 7);
  }
  // Each of these is accepted: a leading sign, a point with no digits on one side, surrounding
  // spaces, and an exponent.
  for (const char* good : {"-650", "+5", "5.", ".5", " 12.5 ", "1e3"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(LineElementGridFileText(Grid({{"0", "100", "1000", "2000", "90", "0", good}})).Ok());
  }
}

TEST(LineElementFile, ANonNumericFieldInTheFileStaysVisibleAndIsRefused) {
  MemoryGridCells cells(2, kLineElementGridCols);
  // Column 3 is normally reformatted to four decimals. A field that is not a number is instead
  // loaded as its raw text, so the user can see it, and the save then points at row 1, column 3.
  LoadLineElementGrid(cells, "0,100,abc,2000,90,0,0\r\n");
  EXPECT_EQ(cells.Text(1, 3), "abc");
  const LineElementFileText saved = LineElementGridFileText(cells);
  ASSERT_FALSE(saved.Ok());
  EXPECT_EQ(saved.badCell->row, 1);
  EXPECT_EQ(saved.badCell->col, 3);
}

TEST(LineElementFile, ShortAndLongLinesAndBlankLines) {
  MemoryGridCells cells(2, kLineElementGridCols);
  // Three lines test the edge cases. A short line fills only its first three columns. The blank
  // line gives an empty row. The nine-field line keeps only its first seven fields. Rows are then
  // header, three lines and one empty row, 5 in all.
  LoadLineElementGrid(cells, "0,100,1000\r\n\r\n1,2,3,4,5,6,7,8,9\r\n");
  ASSERT_EQ(cells.Rows(), 5);
  EXPECT_EQ(cells.Text(1, 3), "1000.0000");
  EXPECT_EQ(cells.Text(1, 4), "");
  EXPECT_EQ(cells.Text(2, 1), "");
  EXPECT_EQ(cells.Text(3, 7), "7");
  const LineElementFileText saved = LineElementGridFileText(cells);
  ASSERT_TRUE(saved.Ok());
  // Only row 3 is complete. Rows 1 and 2 lack cells, so they are left out without a message.
  EXPECT_EQ(saved.text, "1.000,2.000,3.0000,4.0000,5.000000,6,7\r\n");
}

// Every file the editor writes loads and saves to the same bytes, whatever
// the magnitudes and signs of its numbers.
TEST(LineElementFile, FilesItWroteRoundTripByteForByte) {
  // A fixed seed makes every run draw the same 200 grids. The mantissa in (-1, 1) times
  // 10^-8..10^12 covers both signs and a wide range of magnitudes.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 12);
  auto value = [&] { return ShortestText(mantissa(random) * std::pow(10.0, exponent(random))); };
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<std::vector<std::string>> rows(5);
    for (auto& row : rows)
      for (int c = 0; c < 7; ++c) row.push_back(value());
    // The first save formats the raw random texts, so first.text may differ from them. What must
    // hold is the next step: loading that output and saving it again gives exactly the same bytes.
    const LineElementFileText first = LineElementGridFileText(Grid(rows));
    ASSERT_TRUE(first.Ok()) << BadCellText(*first.badCell);
    MemoryGridCells loaded(2, kLineElementGridCols);
    LoadLineElementGrid(loaded, first.text);
    const LineElementFileText second = LineElementGridFileText(loaded);
    ASSERT_TRUE(second.Ok()) << BadCellText(*second.badCell);
    ASSERT_EQ(second.text, first.text);
  }
}

TEST(LineElementFile, ExtremeValuesRoundTrip) {
  // These values stress the formats: extreme exponents, an 18-digit integer beyond double
  // precision, negative zero, and values whose rounding carries through every digit, such as
  // 999999999.9999996 at 3 decimals. Every value is placed in all seven columns, so each column's
  // format meets each value.
  const std::vector<std::string> values = {"1e300", "-1e-300", "123456789012345678", "-0",
                                           "0.00000049", "999999999.9999996", "1e-7", "-1e15"};
  for (const std::string& v : values) {
    SCOPED_TRACE(v);
    const LineElementFileText first = LineElementGridFileText(Grid({{v, v, v, v, v, v, v}}));
    ASSERT_TRUE(first.Ok()) << BadCellText(*first.badCell);
    MemoryGridCells loaded(2, kLineElementGridCols);
    LoadLineElementGrid(loaded, first.text);
    const LineElementFileText second = LineElementGridFileText(loaded);
    ASSERT_TRUE(second.Ok()) << BadCellText(*second.badCell);
    EXPECT_EQ(second.text, first.text);
  }
}

// --- "计算" -------------------------------------------------------------------

TEST(ComputeFollowingElements, FillsTheNextRowFromTheEndPoint) {
  RecordingDialogs dialogs;
  // Row 1 is a 100 m straight at azimuth 90° from (1000, 2000). Because it ends at Y 2100,
  // azimuths are measured so that 90° moves along +Y. Row 2 is a 200 m clothoid from R 0 to R 500,
  // matching the reference in the header. The second argument is false, meaning not chained.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "90", "0", "0"},
                                {"", "300", "", "", "", "0", "500"}});
  ComputeFollowingElements(cells, false, dialogs);
  EXPECT_TRUE(dialogs.entries.empty());
  // Row 2's empty start cells take row 1's end: chainage 100, point (1000, 2100) and azimuth 90.
  // The azimuth is written as "90" in D.MMSS form, not with six decimals.
  EXPECT_EQ(cells.Text(2, 1), "100.000");
  EXPECT_EQ(cells.Text(2, 3), "1000.0000");
  EXPECT_EQ(cells.Text(2, 4), "2100.0000");
  EXPECT_EQ(cells.Text(2, 5), "90");
  EXPECT_EQ(cells.Text(2, 6), "0");
  // Row 2 is then complete and fills row 3 (appended) from the clothoid's end.
  ASSERT_EQ(cells.Rows(), 4);
  // Row 3 is the grid's spare empty row. It gets row 2's end: chainage 300 and the clothoid's end
  // point. Its azimuth is written as D.MMSS, 101.4591559° = 101°27′32.96″. Its start radius is
  // 500, row 2's end radius.
  EXPECT_EQ(cells.Text(3, 1), "300.000");
  EXPECT_NEAR(Val(cells.Text(3, 3)), 986.704713, kCoordTolM);
  EXPECT_NEAR(Val(cells.Text(3, 4)), 2299.201480, kCoordTolM);
  EXPECT_EQ(cells.Text(3, 5), "101.273296");
  EXPECT_EQ(cells.Text(3, 6), "500");
  // The end chainage needs a length that nothing supplies, so it stays empty.
  EXPECT_EQ(cells.Text(3, 2), "");
}

TEST(ComputeFollowingElements, TypedValuesStayUnlessChained) {
  const std::vector<std::vector<std::string>> rows = {
      {"0", "100", "1000", "2000", "90", "0", "0"},
      {"", "200", "", "", "", "0", "0"},
      {"", "300", "5555", "", "", "0", "0"}};  // a typed start X in row 3
  {
    RecordingDialogs dialogs;
    MemoryGridCells cells = Grid(rows);
    // In this first case row 3 has a typed X but an empty Y.
    ComputeFollowingElements(cells, false, dialogs);
    // X and Y go in together only when either is empty: Y is, so both are filled.
    EXPECT_EQ(cells.Text(3, 3), "1000.0000");
    EXPECT_EQ(cells.Text(3, 4), "2200.0000");
  }
  {
    RecordingDialogs dialogs;
    // Here row 3 has X, Y and azimuth all typed. Not chained, they must survive, and row 4 is
    // computed from them instead of from row 2's end.
    MemoryGridCells cells = Grid({rows[0], rows[1], {"", "300", "5555", "7777", "45", "0", "0"}});
    ComputeFollowingElements(cells, false, dialogs);
    EXPECT_EQ(cells.Text(3, 3), "5555");  // typed values stay
    EXPECT_EQ(cells.Text(3, 4), "7777");
    EXPECT_EQ(cells.Text(3, 5), "45");
    // Row 3 starts at its own typed point: 100 m at 45° ends 70.7107 m north and east.
    EXPECT_EQ(cells.Text(4, 3), "5625.7107");
    EXPECT_EQ(cells.Text(4, 4), "7847.7107");
    EXPECT_EQ(cells.Text(4, 5), "45");
  }
  {
    RecordingDialogs dialogs;
    MemoryGridCells cells = Grid({rows[0], rows[1], {"", "300", "5555", "7777", "45", "0", "0"}});
    // With the second argument true (chained), the typed point and azimuth of row 3 are replaced
    // by row 2's computed end. Row 4 then follows from there: 2200 + 100 = 2300.
    ComputeFollowingElements(cells, true, dialogs);
    EXPECT_EQ(cells.Text(3, 3), "1000.0000");  // overwritten by the chained end point
    EXPECT_EQ(cells.Text(3, 4), "2200.0000");
    EXPECT_EQ(cells.Text(3, 5), "90");
    EXPECT_EQ(cells.Text(4, 4), "2300.0000");
  }
}

TEST(ComputeFollowingElements, ChainedElementsStartAtTheComputedEnd) {
  // Row 2's own start point is wrong; chained, row 2 is evaluated from row
  // 1's end, so row 3 starts 100 m further east of it.
  RecordingDialogs dialogs;
  // Row 2 types a start of (0, 0). Chained, this is ignored: row 2 is run from (1000, 2100), so
  // its end Y is 2100 + 100 = 2200.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "90", "0", "0"},
                                {"100", "200", "0", "0", "90", "0", "0"},
                                {"", "300", "", "", "", "0", "0"}});
  ComputeFollowingElements(cells, true, dialogs);
  EXPECT_EQ(cells.Text(3, 4), "2200.0000");
  EXPECT_EQ(cells.Text(4, 4), "2300.0000");
}

TEST(ComputeFollowingElements, IncompleteRowsAreReportedAndPassedOver) {
  RecordingDialogs dialogs;
  // Row 1 lacks its end radius, and row 2 has equal start and end chainages. Each gets its own
  // numbered message, in row order.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "90", "0", ""},
                                {"100", "100", "1000", "2100", "90", "0", "0"},
                                {"100", "200", "1000", "2100", "90", "0", "0"}});
  ComputeFollowingElements(cells, false, dialogs);
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text,
            "第1条线元缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！");
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
  EXPECT_EQ(dialogs.entries[1].text,
            "第2条线元缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！");
  // Row 3 is still computed into row 4.
  EXPECT_EQ(cells.Text(4, 1), "200.000");
  // Row 3 still runs from its own start (1000, 2100) over 100 m, giving Y 2200 and chainage 200
  // for row 4.
  EXPECT_EQ(cells.Text(4, 4), "2200.0000");
}

// --- Double-click -----------------------------------------------------------

TEST(DoubleClickDerivation, DerivesTheNextElementWhileAutoComputing) {
  RecordingDialogs dialogs;
  // Row 2 is filled with 9s. This shows that the derivation overwrites its start chainage, point,
  // azimuth and start radius, but leaves the typed end chainage alone.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "90", "0", "500"},
                                {"9", "300", "9", "9", "9", "9", "0"}});
  // Row 1 is a clothoid from a straight to R = 500 over 100 m.
  const DoubleClickDerivation d = DeriveElementOnDoubleClick(cells, 2, true, dialogs);
  // openEditBox means the editor may still open the cell for editing after the derivation. changed
  // reports that cells were written.
  EXPECT_TRUE(d.openEditBox);
  EXPECT_TRUE(d.changed);
  EXPECT_TRUE(dialogs.entries.empty());
  EXPECT_EQ(cells.Text(2, 1), "100.000");
  EXPECT_EQ(cells.Text(2, 2), "300");  // left for the user
  // Row 2's start radius is row 1's end radius, 500. The row is not rechecked against its own end
  // radius.
  EXPECT_EQ(cells.Text(2, 6), "500");
  EXPECT_EQ(cells.Text(2, 7), "0");
  // Heading change L/(2R) = 0.1 rad = 5.7295780°.
  EXPECT_NEAR(AzimuthDeg(cells.Text(2, 5)), 95.729578, kAzimuthTolDeg);
}

TEST(DoubleClickDerivation, NothingWithoutAutoComputeOrOnTheFirstRow) {
  RecordingDialogs dialogs;
  // The second row is empty. Each of the three calls below must leave it empty and produce no
  // dialog, while still letting the edit box open.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "90", "0", "0"}, {}});
  DoubleClickDerivation d = DeriveElementOnDoubleClick(cells, 2, false, dialogs);
  EXPECT_TRUE(d.openEditBox);
  EXPECT_FALSE(d.changed);
  EXPECT_EQ(cells.Text(2, 1), "");
  d = DeriveElementOnDoubleClick(cells, 1, true, dialogs);
  EXPECT_TRUE(d.openEditBox);
  EXPECT_FALSE(d.changed);
  // An incomplete previous row derives nothing either.
  cells.SetText(1, 7, "");
  d = DeriveElementOnDoubleClick(cells, 2, true, dialogs);
  EXPECT_TRUE(d.openEditBox);
  EXPECT_FALSE(d.changed);
  EXPECT_TRUE(dialogs.entries.empty());
}

TEST(DoubleClickDerivation, EqualChainagesStopTheEdit) {
  RecordingDialogs dialogs;
  // "100" and "100.000" are compared as numbers, so they count as equal.
  MemoryGridCells cells = Grid({{"100", "100.000", "1000", "2000", "90", "0", "0"}, {}});
  for (bool autoCompute : {true, false}) {
    // Whether or not auto-compute is on, equal chainages show a message and block the edit box.
    // That gives one dialog per call, two in all.
    const DoubleClickDerivation d = DeriveElementOnDoubleClick(cells, 2, autoCompute, dialogs);
    EXPECT_FALSE(d.openEditBox);
    EXPECT_FALSE(d.changed);
  }
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text, "终点桩号必须大于起点桩号！");
  EXPECT_EQ(dialogs.entries[0].caption, "Qelvix");
  EXPECT_EQ(cells.Text(2, 1), "");
}

// --- End chainage and radii -------------------------------------------------

TEST(ComputeEndChainage, FromTheStartOrThePreviousEnd) {
  RecordingDialogs dialogs;
  // Row 2 has no start chainage, so the length is added to row 1's end: 100 + 75.5 = 175.5. Row 3
  // has its own start: 250 + 0.1 = 250.1. Results are written in short form, not with three
  // decimals.
  MemoryGridCells cells = Grid({{"0", "100.000"}, {""}, {"250"}});
  EXPECT_TRUE(ComputeEndChainage(cells, 2, "75.5", dialogs));
  EXPECT_EQ(cells.Text(2, 2), "175.5");
  EXPECT_TRUE(ComputeEndChainage(cells, 3, "0.1", dialogs));
  EXPECT_EQ(cells.Text(3, 2), "250.1");
  EXPECT_TRUE(dialogs.entries.empty());
}

TEST(ComputeEndChainage, MissingDataIsReported) {
  RecordingDialogs dialogs;
  // Row 1 has neither a start chainage nor a previous row's end. Each of the three calls below
  // fails with the same message and writes nothing.
  MemoryGridCells cells = Grid({{"", ""}, {"100"}});
  EXPECT_FALSE(ComputeEndChainage(cells, 1, "50", dialogs));  // the header holds no chainage
  EXPECT_FALSE(ComputeEndChainage(cells, 2, "", dialogs));
  EXPECT_FALSE(ComputeEndChainage(cells, 0, "50", dialogs));
  ASSERT_EQ(dialogs.entries.size(), 3u);
  for (const auto& e : dialogs.entries) {
    EXPECT_EQ(e.text, "缺少线元起点桩号或者上条线元终点桩号或者本线元长度！");
    EXPECT_EQ(e.caption, "错误提示");
  }
  EXPECT_EQ(cells.Text(1, 2), "");
  EXPECT_EQ(cells.Text(2, 2), "");
}

TEST(ComputeMissingRadius, SmallAndLargeRadius) {
  RecordingDialogs dialogs;
  // 300·22500/(22500 + 22500) = 150.
  MemoryGridCells cells = Grid({{"0", "75", "", "", "", "", "300"}});
  EXPECT_TRUE(ComputeMissingRadius(cells, 1, "150", SpiralRadiusKind::kSmall, dialogs));
  EXPECT_EQ(cells.Text(1, 6), "150");
  // 500·62500/(62500 ± 25000): 357.142857… and 833.333333…, to 4 decimals.
  cells = Grid({{"100", "150", "", "", "", "500", ""}});
  EXPECT_TRUE(ComputeMissingRadius(cells, 1, "250", SpiralRadiusKind::kSmall, dialogs));
  EXPECT_EQ(cells.Text(1, 7), "357.1429");
  cells.SetText(1, 7, "");
  EXPECT_TRUE(ComputeMissingRadius(cells, 1, "250", SpiralRadiusKind::kLarge, dialogs));
  EXPECT_EQ(cells.Text(1, 7), "833.3333");
  // From a straight (R = 0 counts as 10^45): A²/L = 62500/50 = 1250.
  cells = Grid({{"0", "50", "", "", "", "0", ""}});
  EXPECT_TRUE(ComputeMissingRadius(cells, 1, "250", SpiralRadiusKind::kSmall, dialogs));
  EXPECT_EQ(cells.Text(1, 7), "1250");
  EXPECT_TRUE(dialogs.entries.empty());
}

TEST(ComputeMissingRadius, MissingOrSurplusDataIsReported) {
  RecordingDialogs dialogs;
  // Row 1 has no radius at all, and row 2 has both. The three calls below give missing, missing
  // (empty A) and surplus, in that order.
  MemoryGridCells cells = Grid({{"0", "75", "", "", "", "", ""}, {"0", "75", "", "", "", "1", "2"}});
  EXPECT_FALSE(ComputeMissingRadius(cells, 1, "150", SpiralRadiusKind::kSmall, dialogs));
  cells.SetText(1, 7, "300");
  EXPECT_FALSE(ComputeMissingRadius(cells, 1, "", SpiralRadiusKind::kSmall, dialogs));
  EXPECT_FALSE(ComputeMissingRadius(cells, 2, "150", SpiralRadiusKind::kLarge, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 3u);
  EXPECT_EQ(dialogs.entries[0].text, "缺少起点桩号、终点桩号、半径、参数A其中某个数据！");
  EXPECT_EQ(dialogs.entries[1].text, "缺少起点桩号、终点桩号、半径、参数A其中某个数据！");
  EXPECT_EQ(dialogs.entries[2].text, "清空起点半径或者终点半径数据再重新计算！");
  for (const auto& e : dialogs.entries) EXPECT_EQ(e.caption, "错误提示");
  // The failed calls write nothing: row 1's start radius stays empty, and row 2's stays "1".
  EXPECT_EQ(cells.Text(1, 6), "");
  EXPECT_EQ(cells.Text(2, 6), "1");
}

// --- "计算起点角" ----------------------------------------------------------------

TEST(StartAzimuthToolFields, RowOneAndRowTwo) {
  // Row 2's start point stands for row 1's end point. X and Y come back with 4 decimals, the radii
  // as typed, and the length as 180.5 − 100 = 80.5.
  MemoryGridCells cells = Grid({{"100", "180.5", "1000", "2000", "", "0", "-500"},
                                {"", "", "1050.5", "2099.25", "", "", ""}});
  const ClothoidToolFields f = StartAzimuthToolFields(cells);
  EXPECT_EQ(f.x1, "1000.0000");
  EXPECT_EQ(f.y1, "2000.0000");
  EXPECT_EQ(f.r1, "0");
  EXPECT_EQ(f.x2, "1050.5000");
  EXPECT_EQ(f.y2, "2099.2500");
  EXPECT_EQ(f.r2, "-500");
  EXPECT_EQ(f.length, "80.5");
  // Empty cells give empty fields.
  const ClothoidToolFields empty = StartAzimuthToolFields(Grid({}));
  EXPECT_EQ(empty.x1, "");
  EXPECT_EQ(empty.r2, "");
  EXPECT_EQ(empty.length, "");
}

// --- "起点FWJ" -------------------------------------------------------------------

struct ChordCase {
  const char* name;
  const char* r0;
  const char* r1;
  const char* length;
  // The expected end point of the element, which the test writes into the next row's X and Y
  // cells.
  double endX, endY;  // the next row's start point
  double endAzimuthDeg;
  // Expected for spirals only, √(L / |1/R0 − 1/R1|). For the egg shape this is √(80 / (1/300 −
  // 1/600)) = √48000.
  const char* parameterA;  // Text3, or nullptr
};

TEST(StartAzimuthsFromChords, RecoverTheStartAndEndAzimuths) {
  const ChordCase cases[] = {
      {"arc right", "500", "500", "200", 1148.300009, 2132.199132, 53.1739368, nullptr},
      {"spiral to the right", "0", "300", "60", 1050.768361, 2031.927648, 35.9852030,
       "134.164079"},
      {"spiral to the left", "0", "-300", "60", 1052.782357, 2028.474971, 24.5260470,
       "134.164079"},
      {"spiral from a left arc", "-300", "0", "60", 1053.702177, 2026.699764, 24.5260470,
       "134.164079"},
      {"egg shape", "600", "300", "80", 1065.142626, 2046.205801, 41.7147809, "219.089023"},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialogs dialogs;
    MemoryGridCells cells = Grid({{"0", c.length, "1000", "2000", "", c.r0, c.r1},
                                  {"", "", FormatDecimals(c.endX, 6), FormatDecimals(c.endY, 6)}});
    // The second and third arguments give the first and last rows to handle. The end azimuth is
    // written into the row after the last one.
    const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 1, 1, dialogs);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(dialogs.entries.empty());
    EXPECT_NEAR(AzimuthDiffDeg(AzimuthDeg(cells.Text(1, 5)), kTheta0Deg), 0, kAzimuthTolDeg);
    EXPECT_NEAR(AzimuthDiffDeg(AzimuthDeg(cells.Text(2, 5)), c.endAzimuthDeg), 0,
                kAzimuthTolDeg);
    if (c.parameterA) {
      // A spiral reports its parameter A and no length. An arc reports its arc length and no A.
      EXPECT_EQ(r.parameterText, std::optional<std::string>(c.parameterA));
      EXPECT_EQ(r.lengthText, std::nullopt);
    } else {
      EXPECT_EQ(r.lengthText, std::optional<std::string>("200.0000"));
      EXPECT_EQ(r.parameterText, std::nullopt);
    }
  }
}

TEST(StartAzimuthsFromChords, StraightWithAndWithoutCorrection) {
  RecordingDialogs dialogs;
  // Row 2 runs from (1060, 2080) to (1120, 2160): Δ = (60, 80), so the chord is 100 m, while its
  // chainages give 90 m.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "", "0", "0"},
                                {"100", "190", "1060", "2080", "", "0", "0"},
                                {"", "", "1120", "2160"}});
  const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 1, 2, dialogs);
  EXPECT_TRUE(r.changed);
  // Row 2 is 90 m long but its chord is 100 m: corrected.
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text,
            "您输入的起终点直线距离≠线元长度，已经帮您校正，请检查数据,重新计算！");
  EXPECT_EQ(dialogs.entries[0].caption, "Qelvix");
  EXPECT_EQ(r.lengthText, std::optional<std::string>("100.0000"));
  // All three chords point the same way, so each row's azimuth is atan2(80, 60). This includes row
  // 3, which only receives row 2's end azimuth.
  for (int row : {1, 2, 3})
    EXPECT_NEAR(AzimuthDeg(cells.Text(row, 5)), 53.1301024, kAzimuthTolDeg) << row;
  EXPECT_EQ(cells.Text(1, 2), "100");  // chainages are not changed
  EXPECT_EQ(cells.Text(2, 2), "190");
}

TEST(StartAzimuthsFromChords, ArcMessages) {
  {
    // A chord longer than the diameter ends the whole action.
    RecordingDialogs dialogs;
    // R = 40 gives a diameter of 80, shorter than the 100 m chord to (1100, 2000).
    MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "", "40", "40"},
                                  {"100", "200", "1100", "2000", "", "0", "0"},
                                  {"", "", "1200", "2000"}});
    const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 1, 2, dialogs);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text,
              "您输入的数据的玄长已超过圆直径长度，请检查您数据的真实存在性和正确性！");
    EXPECT_EQ(dialogs.entries[0].caption, "Qelvix");
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(cells.Text(2, 5), "");  // row 2 was not reached
  }
  {
    // An arc whose chainage length differs from its arc length.
    RecordingDialogs dialogs;
    // The chord is that of a 200 m arc of R 500, but the chainages give only 150 m. The start
    // azimuth is still recovered, and the length is reported as 200.
    MemoryGridCells cells = Grid({{"0", "150", "1000", "2000", "", "500", "500"},
                                  {"", "", "1148.300009", "2132.199132"}});
    const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 1, 1, dialogs);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, "您输入的曲线长≠圆弧长，已经帮您校正，请检查数据！");
    EXPECT_EQ(r.lengthText, std::optional<std::string>("200.0000"));
    EXPECT_NEAR(AzimuthDiffDeg(AzimuthDeg(cells.Text(1, 5)), kTheta0Deg), 0, kAzimuthTolDeg);
  }
}

TEST(StartAzimuthsFromChords, ClothoidMessages) {
  {
    RecordingDialogs dialogs;
    // The start and end chainages are both 50, so the length is zero.
    MemoryGridCells cells = Grid({{"50", "50", "1000", "2000", "", "0", "300"},
                                  {"", "", "1010", "2010"}});
    const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 1, 1, dialogs);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, "起终点桩号不能相等，否则线元长=0，无法计算！");
    EXPECT_EQ(dialogs.entries[0].caption, "Qelvix");
    EXPECT_EQ(r.lengthText, std::optional<std::string>("0"));
    EXPECT_FALSE(r.changed);
  }
  {
    RecordingDialogs dialogs;
    // The radii have opposite signs. The check ends the whole loop, so row 2 and row 3 are left
    // untouched.
    MemoryGridCells cells = Grid({{"0", "60", "1000", "2000", "", "-600", "600"},
                                  {"60", "120", "1010", "2010", "", "0", "0"},
                                  {"", "", "1020", "2020"}});
    const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 1, 2, dialogs);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, "输入的起终点半径，要不全为正，要不全为负！");
    EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(cells.Text(3, 5), "");  // the loop ended
  }
  {
    // Points farther apart than the length: reported, and the next row is handled.
    RecordingDialogs dialogs;
    // The spiral's chord to (1100, 2000) is 100 m against a 60 m length, so row 1 keeps an empty
    // azimuth. The loop goes on: row 2's straight chord runs 100 m along +X, which is azimuth 0.
    MemoryGridCells cells = Grid({{"0", "60", "1000", "2000", "", "0", "300"},
                                  {"60", "160", "1100", "2000", "", "0", "0"},
                                  {"", "", "1200", "2000"}});
    const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 1, 2, dialogs);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text,
              "您输入的数据的两点距离>线元长度，请检查您数据的真实性和存在性！");
    EXPECT_EQ(dialogs.entries[0].caption, "Qelvix");
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(cells.Text(1, 5), "");
    EXPECT_NEAR(AzimuthDeg(cells.Text(2, 5)), 0, kAzimuthTolDeg);
  }
}

TEST(StartAzimuthsFromChords, RowsLackingDataArePassedOver) {
  RecordingDialogs dialogs;
  // Starting from row 0, no row has what it needs. Row 1 lacks its end radius, and row 2 has no
  // end point because row 3's X is empty. Nothing is written and nothing is shown.
  MemoryGridCells cells = Grid({{"0", "100", "1000", "2000", "", "0", ""},
                                {"100", "200", "1000", "2100", "", "0", "0"},
                                {"", "", "", "2200"}});
  const ChordAzimuthResult r = ComputeStartAzimuthsFromChords(cells, 0, 3, dialogs);
  EXPECT_FALSE(r.changed);
  EXPECT_TRUE(dialogs.entries.empty());
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(cells.Text(row, 5), "");
}

// --- "提取PL平曲线" --------------------------------------------------------------

TEST(PolylineImport, VerticesOfPolylinesOnly) {
  Entity polyline;
  // The vertices are given as drawing (x, y). The survey X takes the drawing y, so (2030, 1040)
  // becomes X 1040, Y 2030.
  polyline.shape = PolylineShape{{{2000, 1000}, {2030, 1040}}, false, false};
  const std::vector<SurveyPoint> v = PolylineSurveyVertices(polyline);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].x, 1040);  // the drawing's y is the northing
  EXPECT_EQ(v[1].y, 2030);
  Entity polyline3d;
  // This polyline has 3D points, and all three vertices still come through.
  polyline3d.shape = PolylineShape{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, false, true};
  EXPECT_EQ(PolylineSurveyVertices(polyline3d).size(), 3u);
  Entity circle;
  circle.shape = CircleShape{{2000, 1000, 0}, 5};
  EXPECT_TRUE(PolylineSurveyVertices(circle).empty());
  Entity line;
  line.shape = LineShape{{0, 0, 0}, {1, 1, 0}};
  EXPECT_TRUE(PolylineSurveyVertices(line).empty());
}

TEST(PolylineImport, AChainOfStraightsFromText2) {
  // Three vertices, Text2 = 1000, an empty grid.
  MemoryGridCells cells(2, kLineElementGridCols);
  // The vertices are in survey (X, Y). From (1000, 2000) to (1040, 2030), Δ = (40, 30), which is
  // 50 m at atan2(30, 40). From there to (1100, 2030), Δ = (60, 0), which is 60 m at 0°. The
  // returned rows are those the vertices went into.
  const std::vector<int> rows = ImportPolylineAsStraights(
      cells, {{1000, 2000}, {1040, 2030}, {1100, 2030}}, "1000");
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(cells.Rows(), 5);  // an empty row follows
  // Chords 50 m at 36.8698976° and 60 m at 0° (BearingDistance shifts by 1e-5 m).
  EXPECT_EQ(cells.Text(1, 1), "1000");
  EXPECT_EQ(cells.Text(1, 2), "1050");
  EXPECT_EQ(cells.Text(1, 3), "1000.0000");
  EXPECT_EQ(cells.Text(1, 4), "2000.0000");
  EXPECT_NEAR(AzimuthDeg(cells.Text(1, 5)), 36.8698976, kAzimuthTolDeg);
  // The imported rows are straights, so both radii are written as 0.
  EXPECT_EQ(cells.Text(1, 6), "0");
  EXPECT_EQ(cells.Text(1, 7), "0");
  EXPECT_EQ(cells.Text(2, 1), "1050");
  EXPECT_EQ(cells.Text(2, 2), "1110");
  EXPECT_NEAR(AzimuthDeg(cells.Text(2, 5)), 0, kAzimuthTolDeg);
  // The last vertex only opens a row: start chainage 1110 and its point, with no end chainage and
  // no azimuth.
  EXPECT_EQ(cells.Text(3, 1), "1110");
  EXPECT_EQ(cells.Text(3, 2), "");
  EXPECT_EQ(cells.Text(3, 3), "1100.0000");
  EXPECT_EQ(cells.Text(3, 4), "2030.0000");
  EXPECT_EQ(cells.Text(3, 5), "");
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(cells.Text(4, c), "");
}

TEST(PolylineImport, AppendsAfterTheRowsThatHaveAStartChainage) {
  // The grid holds one complete row, so the single vertex must land in row 2. The grid grows from
  // 3 rows to 4, with an empty row after it.
  MemoryGridCells cells = Grid({{"0", "100", "900", "2000", "0", "0", "0"}});
  const std::vector<int> rows = ImportPolylineAsStraights(cells, {{1000, 2000}}, "100");
  EXPECT_EQ(rows, (std::vector<int>{2}));
  // Row 1 is the row before the first vertex: it gets the chainage and azimuth of the chord.
  EXPECT_EQ(cells.Text(1, 2), "200");
  EXPECT_NEAR(AzimuthDeg(cells.Text(1, 5)), 0, kAzimuthTolDeg);
  EXPECT_EQ(cells.Text(2, 1), "200");
  EXPECT_EQ(cells.Rows(), 4);
}

}  // namespace
}  // namespace qelvix
