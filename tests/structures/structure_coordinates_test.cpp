// 结构物: body and wing-wall points against hand calculations on a straight,
// the three skew modes, refused angles, the structure list and the result
// table bytes.
#include "structures/structure_coordinates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/scratch_folder.h"
#include "alignment/project_engine.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

using testing_support::ReadBytes;
using testing_support::ScratchFolder;

constexpr double kMm = 5e-5;  // tolerance of a 4-decimal coordinate, metres
const double kTan30 = std::tan(M_PI / 6);

// A straight of azimuth `azimuthDms` through (900, 500) at chainage 0, 200 m long.
ProjectEngine StraightEngine(Dialogs* dialogs, double azimuthDms = 0) {
  ElementTable table;
  table.rows.push_back({0, 200, 900, 500, azimuthDms, 0, 0});
  return ProjectEngine(table, Profile{}, TemplateTables{}, TransitionModes{}, dialogs);
}

// The square culvert: chainage 100 (centre (1000, 500) on the straight of
// azimuth 0), a = b = 5, c = d = 2, e = 4, flares 30.
StructureFields SquareCulvert() {
  StructureFields f;
  f.chainage = "100";
  f.angles = {"90", "90", "90", "90", "90", "30", "30"};
  f.a = "5";
  f.b = "5";
  f.c = "2";
  f.d = "2";
  f.e = "4";
  f.mode = SkewMode::kParallel;
  return f;
}

void ExpectPoint(const PlanePoint& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST(StructureCoordinates, SquareCulvertOnStraight) {
  RecordingDialogs dialogs;
  ProjectEngine engine = StraightEngine(&dialogs);
  const StructureResult r = ComputeStructure(engine, SquareCulvert());
  ASSERT_TRUE(r.Ok()) << r.message;
  EXPECT_EQ(r.x0, "1000.0000");
  EXPECT_EQ(r.y0, "500.0000");
  EXPECT_EQ(r.tx, "000°00′00.00″");
  // Axis to the right (east); body half-width 2; wings 2 further out along
  // the axis, each end h + c·tan30 from the axis.
  const double w = 2 + 2 * kTan30;
  const auto& b = r.points.body;
  const auto& g = r.points.wing;
  ExpectPoint(b[0], 1002, 495, "左前");
  ExpectPoint(b[1], 998, 495, "左后");
  ExpectPoint(b[2], 1002, 505, "右前");
  ExpectPoint(b[3], 998, 505, "右后");
  ExpectPoint(b[4], 1000, 495, "左中");
  ExpectPoint(b[5], 1000, 505, "右中");
  ExpectPoint(g[0], 1000 + w, 493, "wing 1");
  ExpectPoint(g[1], 1000, 493, "wing 2");
  ExpectPoint(g[2], 1000 - w, 493, "wing 3");
  ExpectPoint(g[3], 1000 + w, 507, "wing 4");
  ExpectPoint(g[4], 1000, 507, "wing 5");
  ExpectPoint(g[5], 1000 - w, 507, "wing 6");
  EXPECT_EQ(r.bodyX[0], "1002.0000");
  EXPECT_EQ(r.bodyY[0], "495.0000");
  EXPECT_EQ(r.wingX[0], "1003.1547");  // 1002 + 2·tan30 = 1003.15470
  EXPECT_EQ(r.wingY[5], "507.0000");
  EXPECT_TRUE(dialogs.entries.empty());
}

// α = 60 on the straight of azimuth 0: axis azimuth 60, u = (0.5, √3/2).
// Hand values: L = C − 5u = (997.5, 495.669873), WL = C − 7u = (996.5, 493.937822).
TEST(StructureCoordinates, SkewModesByHand) {
  const double s3 = std::sqrt(3.0);
  struct Case {
    const char* name;
    SkewMode mode;
    PlanePoint leftFront, leftRear, wing1, wing3;
  };
  const PlanePoint l{997.5, 500 - 2.5 * s3};
  const PlanePoint wl{996.5, 500 - 3.5 * s3};
  const double k = 4 / s3;  // h / sin 60
  const Case cases[] = {
      // End faces along the road: k along ±τ; wing 1 = WL + (k + 2·sin30/sin90)·u(0),
      // wing 3 = WL − (k + 2·sin30/sin30)·u(0).
      {"XZ", SkewMode::kParallel, {l.x + k, l.y}, {l.x - k, l.y}, {wl.x + k + 1, wl.y},
       {wl.x - k - 2, wl.y}},
      // End faces square to the axis: 2 along ω ∓ 90; wing 1 =
      // WL + (k + (2 − k·sin30)·sin30)·u(0), wing 3 = WL − (k + (2 + k/2)·sin30/sin30)·u(0).
      {"ZZ", SkewMode::kSquare, {l.x + s3, l.y - 1}, {l.x - s3, l.y + 1},
       {wl.x + k + (2 - k / 2) / 2, wl.y}, {wl.x - k - (2 + k / 2), wl.y}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StructureFields f = SquareCulvert();
    f.mode = c.mode;
    f.angles[0] = "60";
    const auto ruled = SkewModeAngles(c.mode, "60");
    for (int i = 0; i < 4; ++i) f.angles[i + 1] = ruled[i];
    ProjectEngine engine = StraightEngine(nullptr);
    const StructureResult r = ComputeStructure(engine, f);
    ASSERT_TRUE(r.Ok()) << r.message;
    ExpectPoint(r.points.body[4], l.x, l.y, "左中");
    ExpectPoint(r.points.body[0], c.leftFront.x, c.leftFront.y, "左前");
    ExpectPoint(r.points.body[1], c.leftRear.x, c.leftRear.y, "左后");
    ExpectPoint(r.points.wing[1], wl.x, wl.y, "wing 2");
    ExpectPoint(r.points.wing[0], c.wing1.x, c.wing1.y, "wing 1");
    ExpectPoint(r.points.wing[2], c.wing3.x, c.wing3.y, "wing 3");
  }
}

TEST(StructureCoordinates, SkewModeRules) {
  using A = std::array<std::string, 4>;
  EXPECT_EQ(SkewModeAngles(SkewMode::kParallel, "75.3"), (A{"75.3", "75.3", "75.3", "75.3"}));
  EXPECT_EQ(SkewModeAngles(SkewMode::kSquare, "75.3"), (A{"75.3", "90", "90", "75.3"}));
  EXPECT_EQ(SkewModeAngles(SkewMode::kFree, "75.3"), (A{"", "", "", ""}));
}

TEST(StructureCoordinates, ParallelAndSquareAgreeAtRightAngle) {
  StructureFields xz = SquareCulvert();
  xz.chainage = "37.25";
  xz.a = "6.5";
  xz.b = "4.25";
  StructureFields zz = xz;
  zz.mode = SkewMode::kSquare;
  ProjectEngine engine = StraightEngine(nullptr, 30.1520);
  const StructureResult a = ComputeStructure(engine, xz);
  const StructureResult b = ComputeStructure(engine, zz);
  ASSERT_TRUE(a.Ok() && b.Ok());
  EXPECT_EQ(a.bodyX, b.bodyX);
  EXPECT_EQ(a.bodyY, b.bodyY);
  EXPECT_EQ(a.wingX, b.wingX);
  EXPECT_EQ(a.wingY, b.wingY);
}

// Free angles on an inclined straight: the geometry the points must have,
// whatever the formulas: body corners h from the axis on their end lines;
// each wing wall leaves its corner at its flare angle from the axis.
TEST(StructureCoordinates, FreeAnglesKeepTheirGeometry) {
  StructureFields f;
  f.chainage = "80";
  f.angles = {"72.3", "65", "80.1530", "101.45", "110", "25", "35"};
  f.a = "7";
  f.b = "6";
  f.c = "3";
  f.d = "2.5";
  f.e = "3.2";
  f.mode = SkewMode::kFree;
  ProjectEngine engine = StraightEngine(nullptr, 37.3015);
  const StructureResult r = ComputeStructure(engine, f);
  ASSERT_TRUE(r.Ok()) << r.message;
  auto deg = [](double d, double m, double s) { return (d + m / 60 + s / 3600) * M_PI / 180; };
  const double tau = deg(37, 30, 15);
  const double omega = tau + deg(72, 30, 0);
  const double theta = deg(25, 0, 0), mu = deg(35, 0, 0);
  const PlanePoint c = r.centre;
  // Signed distance of p from the axis, positive ahead (towards τ).
  auto fromAxis = [&](const PlanePoint& p) {
    return (p.x - c.x) * std::sin(omega) - (p.y - c.y) * std::cos(omega);
  };
  auto azimuth = [](const PlanePoint& from, const PlanePoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
  };
  auto sameAngle = [](double a, double b) { return std::fabs(std::remainder(a - b, 2 * M_PI)); };
  const auto& b = r.points.body;
  const auto& w = r.points.wing;
  EXPECT_NEAR(fromAxis(b[0]), 1.6, 1e-9);
  EXPECT_NEAR(fromAxis(b[1]), -1.6, 1e-9);
  EXPECT_NEAR(fromAxis(b[2]), 1.6, 1e-9);
  EXPECT_NEAR(fromAxis(b[3]), -1.6, 1e-9);
  // End faces at β = 80°15′30″ and γ = 101°45′ to the axis.
  EXPECT_NEAR(sameAngle(azimuth(b[4], b[0]), omega - deg(80, 15, 30)), 0, 1e-12);
  EXPECT_NEAR(sameAngle(azimuth(b[5], b[2]), omega - deg(101, 45, 0)), 0, 1e-12);
  // Wing ends on their end lines through the axis ends (δ, ε).
  EXPECT_NEAR(sameAngle(azimuth(w[1], w[0]), omega - deg(65, 0, 0)), 0, 1e-12);
  EXPECT_NEAR(sameAngle(azimuth(w[4], w[3]), omega - deg(110, 0, 0)), 0, 1e-12);
  // Flares: left front μ, left rear θ, right front θ, right rear μ.
  EXPECT_NEAR(sameAngle(azimuth(b[0], w[0]), omega + M_PI + mu), 0, 1e-9);
  EXPECT_NEAR(sameAngle(azimuth(b[1], w[2]), omega + M_PI - theta), 0, 1e-9);
  EXPECT_NEAR(sameAngle(azimuth(b[2], w[3]), omega - theta), 0, 1e-9);
  EXPECT_NEAR(sameAngle(azimuth(b[3], w[5]), omega + mu), 0, 1e-9);
}

TEST(StructureCoordinates, AnglesThatWouldDivideByZeroAreRefused) {
  struct Case {
    const char* what;
    SkewMode mode;
    std::array<std::string, 7> angles;
    const char* messagePart;
  };
  const Case cases[] = {
      {"β = 180", SkewMode::kFree, {"90", "90", "180", "90", "90", "30", "30"}, "β"},
      {"γ = 0", SkewMode::kFree, {"90", "90", "90", "0", "90", "30", "30"}, "γ"},
      {"δ = 0", SkewMode::kFree, {"90", "0", "90", "90", "90", "30", "30"}, "δ"},
      {"ε = 180", SkewMode::kFree, {"90", "90", "90", "90", "180", "30", "30"}, "ε"},
      {"δ + μ = 180", SkewMode::kFree, {"90", "150", "90", "90", "90", "30", "30"}, "δ"},
      {"δ − θ = 0", SkewMode::kFree, {"90", "40", "90", "90", "90", "40", "30"}, "δ"},
      {"ε − θ = 0", SkewMode::kFree, {"90", "90", "90", "90", "30", "30", "30"}, "ε"},
      {"ε + μ = 180", SkewMode::kFree, {"90", "90", "90", "90", "120", "30", "60"}, "ε"},
      {"XZ α = 0", SkewMode::kParallel, {"0", "0", "0", "0", "0", "30", "30"}, "α"},
      {"ZZ α = 180", SkewMode::kSquare, {"180", "180", "90", "90", "180", "30", "30"}, "α"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StructureFields f = SquareCulvert();
    f.mode = c.mode;
    f.angles = c.angles;
    RecordingDialogs dialogs;
    ProjectEngine engine = StraightEngine(&dialogs);
    const StructureResult r = ComputeStructure(engine, f);
    EXPECT_EQ(r.status, StructureStatus::kBadAngle);
    EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("不能为0或180"), std::string::npos) << r.message;
    EXPECT_TRUE(r.x0.empty() && r.bodyX[0].empty());  // nothing evaluated
  }
}

TEST(StructureCoordinates, MissingInputAndChainageOutsideTheAlignment) {
  StructureFields f = SquareCulvert();
  f.e = " ";
  ProjectEngine engine = StraightEngine(nullptr);
  StructureResult r = ComputeStructure(engine, f);
  EXPECT_EQ(r.status, StructureStatus::kMissingInput);
  EXPECT_EQ(r.message, "您输入的数据有空缺，检查数据的完整性！");

  f = SquareCulvert();
  f.chainage = "250";
  r = ComputeStructure(engine, f);
  EXPECT_EQ(r.status, StructureStatus::kOutOfRange);
  EXPECT_EQ(r.x0, "平曲线超限！");
  EXPECT_EQ(r.tx, "平曲线超限！");
  EXPECT_TRUE(r.bodyX[0].empty() && r.wingY[5].empty());

  RecordingDialogs dialogs;
  ProjectEngine empty(ElementTable{}, Profile{}, TemplateTables{}, TransitionModes{}, &dialogs);
  r = ComputeStructure(empty, SquareCulvert());
  EXPECT_EQ(r.status, StructureStatus::kEmptyTable);
  EXPECT_EQ(dialogs.Messages().size(), 1u);  // the engine's missing-element message
}

TEST(StructureList, RecordsRoundTripAndAppendKeepsLinesApart) {
  StructureFields f = SquareCulvert();
  f.chainage = "12610.5";
  f.angles = {"75.3", "75.3", "90", "90", "75.3", "30", "30"};
  f.mode = SkewMode::kSquare;
  EXPECT_EQ(StructureRecordLine(f), "12610.5,75.3,75.3,90,90,75.3,30,30,5,5,2,2,4,2");
  const StructureFields back = ParseStructureRecord(StructureRecordLine(f));
  EXPECT_EQ(back.chainage, f.chainage);
  EXPECT_EQ(back.angles, f.angles);
  EXPECT_EQ(back.e, "4");
  EXPECT_EQ(back.mode, SkewMode::kSquare);
  EXPECT_EQ(ParseStructureRecord("1,2,3,4,5,6,7,8,9,10,11,12,13,1").mode, SkewMode::kParallel);
  EXPECT_EQ(ParseStructureRecord("1,2,3,4,5,6,7,8,9,10,11,12,13,7").mode, SkewMode::kFree);
  EXPECT_EQ(ParseStructureRecord("100,90").mode, SkewMode::kFree);  // short line: no mode

  ScratchFolder folder;
  const auto file = folder.Path() / kStructureListFileName;
  EXPECT_TRUE(LoadStructureList(file).empty());
  // A list edited by hand whose last line lacks its line end.
  folder.WriteBytes(kStructureListFileName, "100,90,90,90,90,90,30,30,5,5,2,2,4,1");
  ASSERT_TRUE(AppendStructureRecord(file, f));
  EXPECT_EQ(ReadBytes(file),
            "100,90,90,90,90,90,30,30,5,5,2,2,4,1\r\n"
            "12610.5,75.3,75.3,90,90,75.3,30,30,5,5,2,2,4,2\r\n");
  const auto items = LoadStructureList(file);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], "12610.5,75.3,75.3,90,90,75.3,30,30,5,5,2,2,4,2");
  EXPECT_EQ(StructureListPosition(1, 5), "2/5");
}

TEST(StructureTable, BytesOfTheSquareCulvert) {
  ProjectEngine engine = StraightEngine(nullptr);
  StructureFields f = SquareCulvert();
  f.chainage = "100.25";
  StructureResult r = ComputeStructure(engine, f);
  ASSERT_TRUE(r.Ok());
  ScratchFolder folder;
  RecordingDialogs dialogs;
  std::filesystem::path written;
  ASSERT_TRUE(SaveStructureTable(folder.Path(), r, "K", dialogs, &written));
  EXPECT_EQ(written.filename().string(), "结构物坐标[K0+100.250].csv");
  // Centre (1000.25, 500); wings 2 + 2·tan30 = 3.1547 ahead and behind.
  const std::string expected =
      "结构物K0+100.250,\r\n"
      "序号,点号,X坐标,Y坐标,\r\n"
      "1,左前,1002.2500,495.0000,\r\n"
      "2,左中,1000.2500,495.0000,\r\n"
      "3,左后,998.2500,495.0000,\r\n"
      "4,右前,1002.2500,505.0000,\r\n"
      "5,右中,1000.2500,505.0000,\r\n"
      "6,右后,998.2500,505.0000,\r\n"
      "7,八左前1,1003.4047,493.0000,\r\n"
      "8,八左中2,1000.2500,493.0000,\r\n"
      "9,八左后3,997.0953,493.0000,\r\n"
      "10,八右前4,1003.4047,507.0000,\r\n"
      "11,八右中5,1000.2500,507.0000,\r\n"
      "12,八右后6,997.0953,507.0000,\r\n";
  const std::string bytes = ReadBytes(written);
  EXPECT_EQ(GbkToUtf8(bytes), expected);
  EXPECT_EQ(bytes.substr(0, 6), "\xBD\xE1\xB9\xB9\xCE\xEF");  // 结构物 in code page 936
  // Saving the same chainage again replaces the file.
  r.bodyX[0] = "1";
  ASSERT_TRUE(SaveStructureTable(folder.Path(), r, "K", dialogs));
  EXPECT_NE(GbkToUtf8(ReadBytes(written)).find("1,左前,1,495.0000,"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(WingWallSlope, PlanLengthAndRefusedAngles) {
  // 1 × 1.5 / sin 120° = 1.7320508
  EXPECT_EQ(WingWallSlopeLength("1", "1.5", "120").length, "1.732");
  EXPECT_EQ(WingWallSlopeLength("2", "1.5", "90").length, "3.000");
  // 2 × 1 / sin 30°30′ = 2 / 0.5075384 = 3.9406
  EXPECT_EQ(WingWallSlopeLength("2", "1", "30.30").length, "3.941");
  for (const char* angle : {"0", "180", "", "-5", "200"})
    EXPECT_TRUE(WingWallSlopeLength("1", "1.5", angle).angleRefused) << angle;
}

}  // namespace
}  // namespace qelvix
