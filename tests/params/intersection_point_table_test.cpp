// The alignment table of intersection points and its line elements.
//
// Reference values of the single curves come from
// tests/params/intersection_point_reference.py, which works apart from the
// program: the clothoid by its power series, the circle centre from the two
// offset-line conditions, tangent lengths and main points from that centre.
// The curves all start at P0 (3000000, 500000), K1+000, run north 1000 m to
// the IP (3001000, 500000) and turn there:
//   symmetric: R 800, Ls 120/120, to (3001866.0254, 500500.0000), 30° right;
//   left:      the same mirrored, to (3001866.0254, 499500.0000);
//   asymmetric: R 600, Ls 100/150, to (3001612.8356, 500514.2301), 40° right;
//   no spirals: R 500 at the same IP as the asymmetric curve.
// The line elements are checked by the engine itself: each element evaluated
// to its end (EvaluateLineElement) must meet the next element's start within
// 1 mm and 0.5″.
#include "params/intersection_point_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alignment/horizontal_alignment.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"
#include "../support/scratch_folder.h"
#include "../tools/degree_text_reading.h"

namespace qelvix {
namespace {

using testing_support::ScratchFolder;

constexpr double kLengthTolM = 1e-4;   // table quantities against the reference
constexpr double kJoinTolM = 0.001;    // line elements meeting each other
constexpr double kJoinTolSec = 0.5;    // tangent azimuths at a join
constexpr double kAzimuthTolSec = 0.05;

struct Point {
  const char* name;
  const char* x;
  const char* y;
  const char* r = "";
  const char* ls1 = "";
  const char* ls2 = "";
};

IntersectionPointData Data(const char* start, const std::vector<Point>& points) {
  IntersectionPointData data;
  data.startChainage = start;
  for (const Point& p : points) data.rows.push_back({p.name, p.x, p.y, p.r, p.ls1, p.ls2});
  return data;
}

IntersectionPointData OneCurve(const char* x2, const char* y2, const char* r, const char* ls1,
                               const char* ls2) {
  return Data("1000", {{"QD", "3000000", "500000"},
                       {"JD1", "3001000", "500000", r, ls1, ls2},
                       {"ZD", x2, y2}});
}

// Degrees of a D.MMSS number.
double DmsDegrees(double dms) {
  const double d = std::floor(dms + 1e-12);
  const double m = std::floor((dms - d) * 100 + 1e-9);
  return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

// Difference of two azimuths in seconds, folded into -648000 … 648000.
double AzimuthDiffSec(double aDeg, double bDeg) {
  return std::remainder(aDeg - bDeg, 360.0) * 3600;
}

struct CurveCase {
  const char* what;
  IntersectionPointData data;
  bool left;
  double t1, t2, length, external;
  double jd, zh, hy, yh, hz, end;
  double zhX, zhY, hyX, hyY, yhX, yhY, hzX, hzY;
  double hyAzimuthDeg, yhAzimuthDeg;
};

TEST(AlignmentTable, CurvesAgainstIndependentGeometry) {
  const CurveCase cases[] = {
      {"symmetric", OneCurve("3001866.0254", "500500", "800", "120", "120"), false,
       274.549028, 274.549028, 538.879022, 28.997246,  // E exact for a symmetric curve
       2000, 1725.450972, 1845.450972, 2144.329994, 2264.329994, 2989.780963,
       3000725.450972, 500000, 3000845.383490, 500002.998795, 3001132.402428, 500079.905288,
       3001237.766433, 500137.274514, 4.297183463, 25.702816645},
      {"left turn", OneCurve("3001866.0254", "499500", "800", "120", "120"), true,
       274.549028, 274.549028, 538.879022, 28.997246,
       2000, 1725.450972, 1845.450972, 2144.329994, 2264.329994, 2989.780963,
       3000725.450972, 500000, 3000845.383490, 499997.001205, 3001132.402428, 499920.094712,
       3001237.766433, 499862.725486, 355.702816537, 334.297183355},
      // E by its defining formula (R + (p1 + p2)/2)/cos(α/2) − R with the
      // exact p1 = 0.694272, p2 = 1.561628 (the reference script).
      {"asymmetric", OneCurve("3001612.8356", "500514.2301", "600", "100", "150"), false,
       269.972621, 292.562106, 543.879006, 39.707000,
       2000, 1730.027379, 1830.027379, 2123.906384, 2273.906384, 2781.344321,
       3000730.027379, 500000, 3000829.957957, 500002.776400, 3001105.375382, 500096.570134,
       3001224.115580, 500188.055291, 4.774648293, 32.838026138},
      // T = R·tan(α/2), L = R·α, E = R·(sec(α/2) − 1).
      {"no spirals", OneCurve("3001612.8356", "500514.2301", "500", "0", "0"), false,
       181.985110, 181.985110, 349.065838, 32.088884,
       2000, 1818.014890, 1818.014890, 2167.080728, 2167.080728, 2785.095661,
       3000818.014890, 500000, 3000818.014890, 500000, 3001139.408685, 500116.977770,
       3001139.408685, 500116.977770, 0, 39.999998577},
      // An angle point: no curve; the chainage runs on over the IP.
      {"angle point R = 0", OneCurve("3001612.8356", "500514.2301", "0", "", ""), false,
       0, 0, 0, 0,
       2000, 2000, 2000, 2000, 2000, 2800.000043,
       3001000, 500000, 3001000, 500000, 3001000, 500000,
       3001000, 500000, 0, 39.999998577},
  };
  for (const CurveCase& k : cases) {
    SCOPED_TRACE(k.what);
    const AlignmentTable table = ComputeAlignmentTable(k.data);
    ASSERT_EQ(table.curves.size(), 1u);
    const IntersectionCurve& c = table.curves[0];
    EXPECT_EQ(c.turnsLeft, k.left);
    EXPECT_EQ(c.deflectionText.front(), k.left ? '-' : '+');
    EXPECT_NEAR(c.t1, k.t1, kLengthTolM);
    EXPECT_NEAR(c.t2, k.t2, kLengthTolM);
    EXPECT_NEAR(c.length, k.length, kLengthTolM);
    EXPECT_NEAR(c.external, k.external, kLengthTolM);
    const double chainages[][2] = {{c.chainage, k.jd}, {c.zh.chainage, k.zh},
                                   {c.hy.chainage, k.hy}, {c.yh.chainage, k.yh},
                                   {c.hz.chainage, k.hz}, {table.endChainage, k.end}};
    for (const auto& [got, want] : chainages) EXPECT_NEAR(got, want, kLengthTolM);
    const double points[][4] = {{c.zh.x, c.zh.y, k.zhX, k.zhY}, {c.hy.x, c.hy.y, k.hyX, k.hyY},
                                {c.yh.x, c.yh.y, k.yhX, k.yhY}, {c.hz.x, c.hz.y, k.hzX, k.hzY}};
    for (const auto& p : points) {
      EXPECT_NEAR(p[0], p[2], kLengthTolM);
      EXPECT_NEAR(p[1], p[3], kLengthTolM);
    }
    EXPECT_NEAR(AzimuthDiffSec(DmsDegrees(c.hy.azimuthDms), k.hyAzimuthDeg), 0, kAzimuthTolSec);
    EXPECT_NEAR(AzimuthDiffSec(DmsDegrees(c.yh.azimuthDms), k.yhAzimuthDeg), 0, kAzimuthTolSec);
  }
}

// The cells of the symmetric curve as the window shows and copies them.
TEST(AlignmentTable, CellsOfASymmetricCurve) {
  const AlignmentTable table =
      ComputeAlignmentTable(OneCurve("3001866.0254", "500500", "800", "120", "120"));
  ASSERT_EQ(table.cells.size(), 5u);  // titles, column numbers, QD, JD1, ZD
  for (const auto& row : table.cells) EXPECT_EQ(row.size(), 31u);
  EXPECT_EQ(table.cells[0][15], "ZH桩号");
  EXPECT_EQ(table.cells[1][0], "0");
  EXPECT_EQ(table.cells[1][30], "30");
  const auto& start = table.cells[2];
  EXPECT_EQ(start[0], "1");
  EXPECT_EQ(start[1], "QD");
  EXPECT_EQ(start[2], "3000000.0000");
  EXPECT_EQ(start[4], "K1+000.000");
  const auto& ip = table.cells[3];
  const std::pair<int, const char*> ipCells[] = {
      {0, "2"},           {1, "JD1"},           {4, "K2+000.000"},
      {6, "800"},         {7, "120"},           {8, "120"},
      {9, "309.839"},     {10, "309.839"},  // A = √(800·120)
      {11, "274.549"},    {12, "274.549"},      {13, "538.879"},   {14, "28.997"},
      {15, "K1+725.451"}, {16, "3000725.4510"}, {17, "500000.0000"},
      {18, "K1+845.451"}, {19, "3000845.3835"}, {20, "500002.9988"},
      {21, "K2+144.330"}, {22, "3001132.4024"}, {23, "500079.9053"},
      {24, "K2+264.330"}, {25, "3001237.7664"}, {26, "500137.2745"},
      {27, "725.451"},    {28, "1000.000"},     {29, "000°00′00.00″"}, {30, ""}};
  for (const auto& [col, text] : ipCells) EXPECT_EQ(ip[col], text) << "column " << col;
  // The deflection 30.000000108° as signed degree text (seconds are not
  // carried into the minutes, so it may read 29°59′60.00″).
  EXPECT_EQ(ip[5].front(), '+');
  EXPECT_NEAR(testing::DegreeTextToDegrees(ip[5]), 30.000000108, 0.01 / 3600) << ip[5];
  const auto& end = table.cells[4];
  EXPECT_EQ(end[4], "K2+989.781");
  EXPECT_EQ(end[27], "725.451");
  EXPECT_EQ(end[28], "1000.000");
  EXPECT_EQ(end[29], "030°00′00.00″");
  EXPECT_EQ(end[11], "");

  // The clipboard text: TAB between the 31 cells, CR LF after every row.
  const std::string text = AlignmentTableText(table);
  EXPECT_EQ(text.rfind("序号\t交点编号\t交点X\t", 0), 0u);
  EXPECT_NE(text.find("\r\n0\t1\t2\t"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  std::size_t rows = 0, tabs = 0;
  for (char ch : text) {
    rows += ch == '\n';
    tabs += ch == '\t';
  }
  EXPECT_EQ(rows, 5u);
  EXPECT_EQ(tabs, 5u * 30);
}

// A curve without spirals shows ZY and YZ only; an angle point shows zeros.
TEST(AlignmentTable, CellsWithoutSpiralsAndAtAnAnglePoint) {
  const auto arc = ComputeAlignmentTable(OneCurve("3001612.8356", "500514.2301", "500", "0", "0"));
  const auto& ip = arc.cells[3];
  for (int col : {9, 10, 15, 16, 17, 24, 25, 26}) EXPECT_EQ(ip[col], "") << col;
  EXPECT_EQ(ip[18], "K1+818.015");  // ZY
  EXPECT_EQ(ip[21], "K2+167.081");  // YZ
  const auto angle = ComputeAlignmentTable(OneCurve("3001612.8356", "500514.2301", "0", "", ""));
  for (int col : {11, 12, 13, 14}) EXPECT_EQ(angle.cells[3][col], "0.000") << col;
  EXPECT_EQ(angle.cells[3][18], "K2+000.000");
}

// --- Line elements -----------------------------------------------------------

// The elements written to the file and read back as the engine reads them.
std::vector<LineElement> SavedElements(const IntersectionPointData& data) {
  const LineElementConversion conversion = AlignmentTableLineElements(ComputeAlignmentTable(data));
  EXPECT_TRUE(conversion.problems.empty()) << conversion.problems.front();
  return ParseElementTable(LineElementFileLines(conversion.elements)).rows;
}

// Every element's end meets the next element's start (chainage exactly,
// point within 1 mm, azimuth within 0.5″ except where an angle point turns
// by its deflection), and the whole runs from the start point to the end
// point with the table's chainages.
void ExpectJoined(const IntersectionPointData& data, const std::vector<double>& anglePointTurnsDeg) {
  const AlignmentTable table = ComputeAlignmentTable(data);
  const std::vector<LineElement> elements = SavedElements(data);
  ASSERT_FALSE(elements.empty());
  EXPECT_NEAR(elements.front().startX, Val(data.rows.front().x), kJoinTolM);
  EXPECT_NEAR(elements.front().startY, Val(data.rows.front().y), kJoinTolM);
  EXPECT_NEAR(elements.front().startChainage, Val(data.startChainage), 0.0005);
  std::size_t kinks = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const LineElement& e = elements[i];
    EXPECT_GE(e.endChainage, e.startChainage) << "element " << i;
    const AlignmentPoint end = EvaluateLineElement(e.endChainage, 0, 90, e).point;
    if (i + 1 == elements.size()) {
      EXPECT_NEAR(end.x, Val(data.rows.back().x), kJoinTolM);
      EXPECT_NEAR(end.y, Val(data.rows.back().y), kJoinTolM);
      EXPECT_NEAR(e.endChainage, table.endChainage, 0.0005);
      break;
    }
    const LineElement& next = elements[i + 1];
    EXPECT_EQ(e.endChainage, next.startChainage) << "element " << i;
    EXPECT_LE(std::hypot(end.x - next.startX, end.y - next.startY), kJoinTolM)
        << "element " << i << " ends " << end.x << ", " << end.y;
    const double turnSec = AzimuthDiffSec(DmsDegrees(next.startAzimuthDms), end.azimuthDeg);
    if (std::fabs(turnSec) <= kJoinTolSec) continue;
    ASSERT_LT(kinks, anglePointTurnsDeg.size()) << "element " << i << " turns " << turnSec << "″";
    EXPECT_NEAR(turnSec, anglePointTurnsDeg[kinks++] * 3600, 0.5);
  }
  EXPECT_EQ(kinks, anglePointTurnsDeg.size());
}

// Element kinds by their radii: S straight, C clothoid, A arc.
std::string Kinds(const std::vector<LineElement>& elements) {
  std::string kinds;
  for (const LineElement& e : elements)
    kinds += e.startRadius == 0 && e.endRadius == 0 ? 'S'
             : e.startRadius == e.endRadius         ? 'A'
                                                    : 'C';
  return kinds;
}

// A road of seven IPs in a real coordinate system: long and short tangents,
// large and small radii, symmetric, asymmetric and one-sided spirals, left
// and right turns, an angle point and a curve without spirals.
IntersectionPointData SevenIpRoad() {
  return Data("12345.678", {{"QD", "3412003.4520", "501217.8830"},
                            {"JD1", "3412651.2310", "501420.8870", "1200", "150", "150"},
                            {"JD2", "3413100.5120", "502310.4410", "650", "120", "180"},
                            {"JD3", "3413950.7740", "502580.1350", "0", "0", "0"},
                            {"JD4", "3414700.1180", "503390.6620", "2000", "0", "0"},
                            {"JD5", "3415120.9900", "504450.3030", "400", "100", "100"},
                            {"JD6", "3416210.4470", "504820.7780", "900", "160", "140"},
                            {"JD7", "3416720.8860", "505790.0510", "1500", "0", "120"},
                            {"ZD", "3417900.3330", "506100.9990"}});
}

TEST(AlignmentTableLineElements, JoinWithinAMillimetreAndHalfASecond) {
  struct JoinCase {
    const char* what;
    IntersectionPointData data;
    std::string kinds;
    std::vector<double> anglePointTurnsDeg;
  };
  const JoinCase cases[] = {
      {"symmetric spirals", OneCurve("3001866.0254", "500500", "800", "120", "120"), "SCACS", {}},
      {"asymmetric spirals", OneCurve("3001612.8356", "500514.2301", "600", "100", "150"), "SCACS",
       {}},
      {"left turn", OneCurve("3001866.0254", "499500", "800", "120", "120"), "SCACS", {}},
      // A zero-length element of radius 0 at the angle point; the road
      // turns there by the deflection, 39°59′59.99″.
      {"angle point R = 0", OneCurve("3001612.8356", "500514.2301", "0", "", ""), "SSS",
       {39.999998577}},
      {"no spirals", OneCurve("3001612.8356", "500514.2301", "500", "0", "0"), "SAS", {}},
      {"start and end point only", Data("0", {{"A", "100", "200"}, {"B", "400", "600"}}), "S", {}},
  };
  for (const JoinCase& k : cases) {
    SCOPED_TRACE(k.what);
    ExpectJoined(k.data, k.anglePointTurnsDeg);
    EXPECT_EQ(Kinds(SavedElements(k.data)), k.kinds);
  }
  // The left turn carries negative radii.
  for (const LineElement& e :
       SavedElements(OneCurve("3001866.0254", "499500", "800", "120", "120"))) {
    EXPECT_LE(e.startRadius, 0);
    EXPECT_LE(e.endRadius, 0);
  }
}

TEST(AlignmentTableLineElements, SevenIpRoadJoins) {
  const IntersectionPointData road = SevenIpRoad();
  const AlignmentTable table = ComputeAlignmentTable(road);
  ASSERT_EQ(table.curves.size(), 7u);
  // The angle point JD3 turns by its deflection.
  const double jd3Turn = table.curves[2].deflectionRad * 180 / 3.14159265358979 *
                         (table.curves[2].turnsLeft ? -1 : 1);
  ExpectJoined(road, {jd3Turn});
  EXPECT_EQ(Kinds(SavedElements(road)), "SCACS" "CACS" "SS" "AS" "CACS" "CACS" "ACS");
}

// --- Input that would not join --------------------------------------------

TEST(AlignmentTableLineElements, ReportsEachProblemNamingItsIp) {
  struct ProblemCase {
    const char* what;
    IntersectionPointData data;
    std::vector<std::string> problems;
  };
  const ProblemCase cases[] = {
      // T2 of JD1 (≈ 274.5 m) and T1 of JD2 (≈ 274.5 m) on a 400 m leg.
      {"overlapping tangents",
       Data("0", {{"QD", "0", "0"},
                  {"JD1", "1000", "0", "800", "120", "120"},
                  {"JD2", "1346.4102", "200", "800", "120", "120"},
                  {"ZD", "1346.4102", "1200"}}),
       {"交点JD1与交点JD2的切线重叠：T2+T1="}},
      // The start point lies inside the first curve's tangent.
      {"start point within the tangent",
       Data("0", {{"QD", "800", "0"}, {"JD1", "1000", "0", "800", "120", "120"},
                  {"ZD", "1866.0254", "500"}}),
       {"起点QD与交点JD1的切线重叠：T1="}},
      // Spirals of 2 × 200 m turn by 28.6°, more than the deflection of 10°.
      {"spirals longer than the curve",
       Data("0", {{"QD", "0", "0"}, {"JD1", "1000", "0", "400", "200", "200"},
                  {"ZD", "1984.8078", "173.6482"}}),
       {"交点JD1：缓和曲线Ls1+Ls2=400.000米大于曲线长L="}},
      // No deflection: no curve of radius R fits.
      {"three points on a line",
       Data("0", {{"QD", "0", "0"}, {"JD1", "1000", "0", "500", "0", "0"}, {"ZD", "2000", "0"}}),
       {"交点JD1：转角为0（前后交点共线），无法设置曲线！"}},
  };
  for (const ProblemCase& k : cases) {
    SCOPED_TRACE(k.what);
    const LineElementConversion c = AlignmentTableLineElements(ComputeAlignmentTable(k.data));
    EXPECT_TRUE(c.elements.empty());
    ASSERT_EQ(c.problems.size(), k.problems.size());
    for (std::size_t i = 0; i < k.problems.size(); ++i)
      EXPECT_EQ(c.problems[i].rfind(k.problems[i], 0), 0u) << c.problems[i];
  }
}

// --- Saving -----------------------------------------------------------------

TEST(SaveAsLineElements, AsksBeforeOverwritingAndWritesNothingOnBadInput) {
  ScratchFolder folder;
  const auto file = folder.Path() / kAlignmentFileName;
  const IntersectionPointData good = OneCurve("3001866.0254", "500500", "800", "120", "120");
  {
    RecordingDialogs dialogs;  // no file yet: no question
    EXPECT_EQ(SaveAsLineElements(good, folder.Path(), dialogs), LineElementSaveStatus::kSaved);
    EXPECT_TRUE(dialogs.entries.empty());
    // Straight, entry spiral, arc, exit spiral, straight: the reference
    // main points; azimuths 0, HY 4°17′49.86″, YH 25°42′10.14″, 30°.
    EXPECT_EQ(ReadTextFile(file),
              "1000.000,1725.451,3000000.0000,500000.0000,0,0,0\r\n"
              "1725.451,1845.451,3000725.4510,500000.0000,0,0,800\r\n"
              "1845.451,2144.330,3000845.3835,500002.9988,4.174986,800,800\r\n"
              "2144.330,2264.330,3001132.4024,500079.9053,25.421014,800,0\r\n"
              "2264.330,2989.781,3001237.7664,500137.2745,30,0,0\r\n");
  }
  folder.WriteBytes(kAlignmentFileName, "old\r\n");
  {
    RecordingDialogs dialogs;
    dialogs.answers = {false};
    EXPECT_EQ(SaveAsLineElements(good, folder.Path(), dialogs), LineElementSaveStatus::kKept);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "yesno");
    EXPECT_EQ(dialogs.entries[0].text, "是否覆盖已有的【平曲线数据】？");
    EXPECT_EQ(dialogs.entries[0].caption, "保存覆盖提示");
    EXPECT_EQ(ReadTextFile(file), "old\r\n");
  }
  {
    RecordingDialogs dialogs;  // Yes
    EXPECT_EQ(SaveAsLineElements(good, folder.Path(), dialogs), LineElementSaveStatus::kSaved);
    EXPECT_EQ(LoadElementTable(file).rows.size(), 5u);
  }
  folder.WriteBytes(kAlignmentFileName, "old\r\n");
  struct Bad {
    IntersectionPointData data;
    std::string message;
  };
  IntersectionPointData unreadable = good;
  unreadable.rows[1].radius = "8OO";
  IntersectionPointData overlapping = good;
  overlapping.rows[0].x = "3000900";
  const Bad bad[] = {
      {unreadable, "第2行第4列【交点半径R】的数据“8OO”不是数字，请改正后再保存！"},
      {overlapping, "起点QD与交点JD1的切线重叠：T1=274.549米大于交点间距100.000米！\n"
                    "平曲线参数未保存！"},
      {Data("0", {{"QD", "0", "0"}}), "交点数据至少需要起点和终点两个点！\n平曲线参数未保存！"},
  };
  for (const Bad& b : bad) {
    RecordingDialogs dialogs;
    EXPECT_EQ(SaveAsLineElements(b.data, folder.Path(), dialogs), LineElementSaveStatus::kRefused);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, b.message);
    EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
    EXPECT_EQ(ReadTextFile(file), "old\r\n");
  }
}

}  // namespace
}  // namespace qelvix
