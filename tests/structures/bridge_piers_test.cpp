// 桥梁: cap beams, columns and pile caps of a pier against hand calculations
// on a straight, the piers' chainages and the stepping between them (also
// for a negative span), refused inputs, the bridge list, the table bytes and
// the drawing of every pier.
#include "structures/bridge_piers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "../support/scratch_folder.h"
#include "alignment/project_engine.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"
#include "structures/bridge_drawing.h"

namespace qelvix {
namespace {

using testing_support::ReadBytes;
using testing_support::ScratchFolder;

constexpr double kMm = 5e-5;  // tolerance of a 4-decimal coordinate, metres

// A straight of azimuth 0 through (900, 500) at chainage 0, 200 m long, on a
// grade of 1 % from 50 m: chainage S lies at (900 + S, 500), elevation 50 + S/100.
ProjectEngine StraightEngine(Dialogs* dialogs) {
  ElementTable table;
  table.rows.push_back({0, 200, 900, 500, 0, 0, 0});
  Profile profile;
  profile.points = {{0, 50, 0}, {200, 52, 0}};
  return ProjectEngine(table, profile, TemplateTables{}, TransitionModes{}, dialogs);
}

// Piers at 100 and 120; cap beams a1 = 2, b1 = 5, c1 = 1.6; columns a2 = 1.5,
// b2 = 4, d2 = 1.2; pile caps a3 = 1, b3 = 7, c3 = 3; every angle 90.
BridgeFields SquareBridge(bool pileCaps) {
  BridgeFields f;
  f.name = "测试桥";
  f.first = "100";
  f.last = "130";
  f.span = "20";
  f.firstNumber = "1";
  f.capInner = "2";
  f.capLength = "5";
  f.capWidth = "1.6";
  f.columnSkew = "90";
  f.columnInner = "1.5";
  f.columnSpacing = "4";
  f.columnDiameter = "1.2";
  f.pileCaps = pileCaps;
  if (pileCaps) {
    f.pileCapSkew = f.pileCapLeftFace = f.pileCapRightFace = "90";
    f.pileCapInner = "1";
    f.pileCapLength = "7";
    f.pileCapWidth = "3";
  }
  return f;
}

void ExpectPoint(const PlanePoint& p, double x, double y, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST(BridgePiers, SquarePierOnStraight) {
  RecordingDialogs dialogs;
  ProjectEngine engine = StraightEngine(&dialogs);
  const BridgeGeometry g = BridgeGeometryOf(SquareBridge(true));
  const PierResult p = ComputePier(engine, g, 100);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.x0, "1000.0000");
  EXPECT_EQ(p.y0, "500.0000");
  EXPECT_EQ(p.m0, "000°00′00.00″");
  EXPECT_EQ(p.z0, "51.0000");
  // The axes point east; 盖梁1# = C + (c1/2, −(a1 + b1)), odd corners ahead.
  const double capY[8] = {493, 493, 498, 498, 502, 502, 507, 507};
  for (int i = 0; i < 8; ++i)
    ExpectPoint(p.points.capBeams.corners[i], i % 2 == 0 ? 1000.8 : 999.2, capY[i],
                "盖梁" + std::to_string(i + 1) + "#");
  EXPECT_EQ(p.capX[0], "1000.8000");
  EXPECT_EQ(p.capY[0], "493.0000");
  const double columnY[4] = {494.5, 498.5, 501.5, 505.5};
  for (int i = 0; i < 4; ++i)
    ExpectPoint(p.points.columns[i], 1000, columnY[i], "墩柱" + std::to_string(i) + "#");
  ASSERT_TRUE(p.points.pileCaps);
  const double pileY[8] = {492, 492, 499, 499, 501, 501, 508, 508};
  for (int i = 0; i < 8; ++i)
    ExpectPoint(p.points.pileCaps->corners[i], i % 2 == 0 ? 1001.5 : 998.5, pileY[i],
                "承台" + std::to_string(i + 1) + "#");
  // Labels: the number 8 m beyond the left beam end, the chainage 6 m beyond the right.
  ExpectPoint(p.numberLabel, 1000, 485, "number label");
  ExpectPoint(p.chainageLabel, 1000, 513, "chainage label");
}

TEST(BridgePiers, SkewedBeamsWithFacesAlongTheRoad) {
  // α1 = β1 = γ1 = 60°30′: the axis runs at 60.5° from the road, the end faces
  // along the road. On the straight of azimuth 0 the corners lie on lines
  // parallel to the road through the axis points, (c1/2)/sin α from them.
  RecordingDialogs dialogs;
  ProjectEngine engine = StraightEngine(&dialogs);
  BridgeFields f = SquareBridge(false);
  f.capSkew = f.capLeftFace = f.capRightFace = "60.30";
  const PierResult p = ComputePier(engine, BridgeGeometryOf(f), 100);
  ASSERT_TRUE(p.ok);
  const double alpha = 60.5 * M_PI / 180;
  const double k = 0.8 / std::sin(alpha);
  const double along[4] = {-7, -2, 2, 7};  // L2, L1, R1, R2
  for (int i = 0; i < 8; ++i) {
    const double d = along[i / 2];
    const double side = i % 2 == 0 ? k : -k;
    EXPECT_NEAR(p.points.capBeams.corners[i].x, 1000 + d * std::cos(alpha) + side, 1e-9) << i;
    EXPECT_NEAR(p.points.capBeams.corners[i].y, 500 + d * std::sin(alpha), 1e-9) << i;
  }
  EXPECT_FALSE(p.points.pileCaps);
  EXPECT_EQ(p.pileCapX[0], "");
}

TEST(BridgePiers, PierChainagesAndNumbers) {
  struct Case {
    double first, last, span;
    std::vector<double> chainages;
  };
  const Case cases[] = {
      {100, 130, 20, {100, 120}},                  // KZ − KQ not a multiple of L
      {100, 140, 20, {100, 120, 140}},             // the last chainage is a pier
      {100, 100, 20, {100}},                       // one pier
      {500, 300, -50, {500, 450, 400, 350, 300}},  // negative span: downwards
      {0, 0.3, 0.1, {0, 0.1, 0.2, 0.3}},           // 0.3 is reached despite rounding
      {200, 100, 20, {}},                          // the last pier behind the first
  };
  for (const Case& c : cases) {
    const PierLine line{c.first, c.last, c.span, 5};
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.span));
    ASSERT_EQ(PierCount(line), static_cast<long>(c.chainages.size()));
    for (size_t i = 0; i < c.chainages.size(); ++i) {
      EXPECT_NEAR(PierChainage(line, i), c.chainages[i], 1e-9);
      EXPECT_EQ(PierNumber(line, c.chainages[i]), 5.0 + i);
    }
  }
}

TEST(BridgePiers, SteppingStaysWithinTheBridge) {
  struct Case {
    const char* what;
    PierLine line;
    double current;
    PierStep step;
    double expected;
  };
  const Case cases[] = {
      {"next from the first", {100, 130, 20, 1}, 100, PierStep::kNext, 120},
      {"next at the last stays", {100, 130, 20, 1}, 120, PierStep::kNext, 120},
      {"previous at the first stays", {100, 130, 20, 1}, 100, PierStep::kPrevious, 100},
      {"previous from the second", {100, 130, 20, 1}, 120, PierStep::kPrevious, 100},
      // A negative span used to keep "next" on the first pier and let
      // "previous" walk beyond it.
      {"negative: next moves down", {500, 300, -50, 1}, 500, PierStep::kNext, 450},
      {"negative: next at the last stays", {500, 300, -50, 1}, 300, PierStep::kNext, 300},
      {"negative: previous at the first stays", {500, 300, -50, 1}, 500, PierStep::kPrevious, 500},
      {"negative: previous moves up", {500, 300, -50, 1}, 450, PierStep::kPrevious, 500},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(StepPier(c.line, c.current, c.step), c.expected) << c.what;
  EXPECT_EQ(PierNumber({500, 300, -50, 1}, 450), 2);
}

TEST(BridgePiers, RefusedInputs) {
  struct Case {
    const char* what;
    void (*change)(BridgeFields&);
    const char* message;  // nullptr: accepted
    const char* caption;
  };
  const Case cases[] = {
      {"complete", [](BridgeFields&) {}, nullptr, nullptr},
      {"KQ empty", [](BridgeFields& f) { f.first = ""; }, kBridgeMissingInputMessage, "提示"},
      {"c2 blank", [](BridgeFields& f) { f.columnDiameter = " "; }, kBridgeMissingInputMessage,
       "提示"},
      {"pile caps without data", [](BridgeFields& f) { f.pileCaps = true; },
       kBridgePileCapMissingMessage, "错误提示"},
      {"span 0", [](BridgeFields& f) { f.span = "0"; }, kBridgeZeroSpanMessage, "错误提示"},
      {"β1 = 0", [](BridgeFields& f) { f.capLeftFace = "0"; },
       "斜做β不能为0或180，请检查并重新输入！", "错误提示"},
      {"γ1 = 180", [](BridgeFields& f) { f.capRightFace = "180"; },
       "斜做γ不能为0或180，请检查并重新输入！", "错误提示"},
      {"γ3 = 180 with pile caps",
       [](BridgeFields& f) {
         f = SquareBridge(true);
         f.pileCapRightFace = "180";
       },
       "承台斜交γ不能为0或180，请检查并重新输入！", "错误提示"},
      {"β3 = 0 without pile caps is not used", [](BridgeFields& f) { f.pileCapLeftFace = "0"; },
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    BridgeFields f = SquareBridge(false);
    c.change(f);
    const auto problem = BridgeInputProblem(f);
    if (!c.message) {
      EXPECT_FALSE(problem) << c.what << ": " << problem->message;
      continue;
    }
    ASSERT_TRUE(problem) << c.what;
    EXPECT_EQ(problem->message, c.message) << c.what;
    EXPECT_EQ(problem->caption, c.caption) << c.what;
  }
  // The name goes into the table's file name.
  BridgeFields f = SquareBridge(false);
  f.name = "../桥";
  EXPECT_FALSE(BridgeInputProblem(f));
  ASSERT_TRUE(BridgeInputProblem(f, true));
  EXPECT_EQ(BridgeInputProblem(f, true)->message, kBridgeNameMessage);
}

TEST(BridgePiers, BridgeList) {
  const BridgeFields without = SquareBridge(false);
  EXPECT_EQ(BridgeRecordLine(without), "测试桥,100,130,20,1,90,90,90,2,5,1.6,90,1.5,4,1.2,,,,,,,0");
  BridgeFields stale = without;  // pile-cap texts left in the fields are not stored
  stale.pileCapInner = "9";
  EXPECT_EQ(BridgeRecordLine(stale), BridgeRecordLine(without));
  const BridgeFields with = SquareBridge(true);
  const std::string line = BridgeRecordLine(with);
  EXPECT_EQ(line, "测试桥,100,130,20,1,90,90,90,2,5,1.6,90,1.5,4,1.2,90,90,90,1,7,3,1");
  const BridgeFields back = ParseBridgeRecord(line);
  EXPECT_EQ(BridgeRecordLine(back), line);
  EXPECT_TRUE(back.pileCaps);
  EXPECT_FALSE(ParseBridgeRecord(BridgeRecordLine(without)).pileCaps);
  EXPECT_EQ(ParseBridgeRecord("甲桥,1").last, "");  // short lines read missing fields as ""

  BridgeFields noName = without;
  noName.name = "";
  EXPECT_EQ(BridgeRecordProblem(noName), kBridgeRecordMissingMessage);
  BridgeFields noCaps = without;
  noCaps.pileCaps = true;
  EXPECT_EQ(BridgeRecordProblem(noCaps), kBridgePileCapMissingMessage);
  EXPECT_FALSE(BridgeRecordProblem(with));

  ScratchFolder folder;
  const auto file = folder.Path() / kBridgeListFileName;
  folder.WriteBytes(kBridgeListFileName, "A,1");  // a last line without its line end
  ASSERT_TRUE(AppendListLine(file, BridgeRecordLine(without)));
  EXPECT_EQ(ReadBytes(file), "A,1\r\n" + TextFileBytes(BridgeRecordLine(without)) + "\r\n");
}

TEST(BridgePiers, TableOfAllPiersBytes) {
  RecordingDialogs dialogs;
  ProjectEngine engine = StraightEngine(&dialogs);
  const BridgeRun run = ComputeBridge(engine, BridgeGeometryOf(SquareBridge(true)));
  ASSERT_TRUE(run.Complete());
  ASSERT_EQ(run.piers.size(), 2u);
  ScratchFolder folder;
  std::filesystem::path written;
  ASSERT_TRUE(SaveBridgeTable(folder.Path(), "测试桥", run, "K", dialogs, &written));
  EXPECT_EQ(written, folder.Path() / "【测试桥】坐标.csv");
  std::string expected =
      "【测试桥】坐标,\n"
      "桥位序号,设计桩号,位置点号,X坐标X,Y坐标,设计高程,中桩切线方位角,\n";
  for (int pier = 1; pier <= 2; ++pier) {
    const double x = 980 + 20 * pier;  // 1000, 1020
    auto fmt = [](double v) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.4f", v);
      return std::string(buffer);
    };
    expected += " " + std::to_string(pier) + " ,K0+" + std::to_string(80 + 20 * pier) +
                ".000,设计中桩," + fmt(x) + ",500.0000," + (pier == 1 ? "51.0000" : "51.2000") +
                ",000°00′00.00″,\n";
    const double capY[8] = {493, 493, 498, 498, 502, 502, 507, 507};
    for (int i = 0; i < 8; ++i)
      expected += ",,盖梁" + std::to_string(i + 1) + "#," + fmt(x + (i % 2 ? -0.8 : 0.8)) + "," +
                  fmt(capY[i]) + ",\n";
    const double columnY[4] = {494.5, 498.5, 501.5, 505.5};
    for (int i = 0; i < 4; ++i)
      expected += ",,墩柱" + std::to_string(pier) + "-" + std::to_string(i) + "#," + fmt(x) + "," +
                  fmt(columnY[i]) + ",\n";
    const double pileY[8] = {492, 492, 499, 499, 501, 501, 508, 508};
    for (int i = 0; i < 8; ++i)
      expected += ",,承台" + std::to_string(i + 1) + "#," + fmt(x + (i % 2 ? -1.5 : 1.5)) + "," +
                  fmt(pileY[i]) + ",\n";
  }
  EXPECT_EQ(ReadBytes(written), TextFileBytes(expected));
}

TEST(BridgePiers, RunStopsAtAPierOutsideTheAlignment) {
  RecordingDialogs dialogs;
  ProjectEngine engine = StraightEngine(&dialogs);
  BridgeFields f = SquareBridge(false);
  f.first = "160";
  f.last = "260";  // piers at 160, 180, 200 on the straight; 220 lies beyond it
  const BridgeRun run = ComputeBridge(engine, BridgeGeometryOf(f));
  EXPECT_EQ(run.count, 6);
  ASSERT_EQ(run.piers.size(), 4u);
  EXPECT_FALSE(run.Complete());
  EXPECT_FALSE(run.piers.back().ok);
  EXPECT_EQ(run.piers.back().x0, "平曲线超限！");
  // The table keeps the piers before it.
  const std::string text = BridgeTableText("T", run, "K");
  EXPECT_NE(text.find(" 3 ,K0+200.000,"), std::string::npos);
  EXPECT_EQ(text.find("K0+220.000"), std::string::npos);
}

TEST(BridgeDrawing, EveryPierOnItsLayers) {
  RecordingDialogs dialogs;
  ProjectEngine engine = StraightEngine(&dialogs);
  const BridgeRun run = ComputeBridge(engine, BridgeGeometryOf(SquareBridge(true)));
  HeadlessDrawingHost host;
  CadConnection cad = CadConnect(&host, false, dialogs);
  DrawBridge(cad, run, 1.2, "K");
  std::map<std::string, int> perLayer;
  for (const Entity& e : host.document.ModelSpace()) ++perLayer[e.layer];
  // Per pier: 2 beam outlines + 4 columns; 3 axes; 2 pile-cap outlines; 2 labels + circle.
  EXPECT_EQ(perLayer["桥盖梁垫石柱"], 12);
  EXPECT_EQ(perLayer["桥轴线"], 6);
  EXPECT_EQ(perLayer["桥承台桩基"], 4);
  EXPECT_EQ(perLayer["桥桩序号"], 6);

  const Entity& left = host.document.ModelSpace().front();
  ASSERT_EQ(left.layer, "桥盖梁垫石柱");
  const auto& v = left.As<PolylineShape>()->vertices;
  // 1# → 2# → 4# → 3# → 1#, drawn at (Y, X).
  const double expected[5][2] = {
      {493, 1000.8}, {493, 999.2}, {498, 999.2}, {498, 1000.8}, {493, 1000.8}};
  ASSERT_EQ(v.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(v[i].x, expected[i][0], kMm);
    EXPECT_NEAR(v[i].y, expected[i][1], kMm);
  }
  std::vector<const TextShape*> texts;
  for (const Entity& e : host.document.ModelSpace())
    if (const auto* t = e.As<TextShape>()) texts.push_back(t);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0]->text, "1");
  EXPECT_EQ(texts[0]->alignment, TextAlignment::kMiddleCenter);
  EXPECT_EQ(texts[1]->alignment, TextAlignment::kMiddleLeft);
  EXPECT_DOUBLE_EQ(texts[0]->height, 1.3);
  EXPECT_NEAR(texts[0]->position.x, 485, kMm);
  EXPECT_NEAR(texts[0]->position.y, 1000, kMm);
  EXPECT_EQ(texts[1]->text, "K0+100");
  EXPECT_DOUBLE_EQ(texts[1]->height, 2);
  EXPECT_NEAR(texts[1]->position.x, 513, kMm);
  EXPECT_EQ(texts[3]->text, "K0+120");
}

}  // namespace
}  // namespace qelvix
