// The drawing buttons of 坐标反算 that draw the table: "展图到CAD" and the
// land-acquisition annotation "ZD". Geometry is checked on the entities and,
// for ZD, on the DXF as ezdxf (an independent reader) sees it.
#include "stakeout/inverse_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>

#include "cad/drawing_host.h"
#include "platform/recording_dialogs.h"
#include "stakeout/inverse_batch.h"
#include "../support/dxf_summary.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

using namespace inverse_col;
using testing_support::DxfSummaryLines;
using testing_support::HasDxfLine;
using testing_support::ScratchFolder;

struct Row {
  const char* id;
  const char* x;
  const char* y;
  const char* z;
  const char* chainage = "";
  const char* offset = "";
  const char* angle = "";
};

MemoryGridCells Table(std::initializer_list<Row> rows) {
  MemoryGridCells cells(16, kCount);
  int r = 1;
  for (const Row& row : rows) {
    cells.SetText(r, kId, row.id);
    cells.SetText(r, kX, row.x);
    cells.SetText(r, kY, row.y);
    cells.SetText(r, kZ, row.z);
    cells.SetText(r, kChainage, row.chainage);
    cells.SetText(r, kOffset, row.offset);
    cells.SetText(r, kElevation, row.angle);
    ++r;
  }
  return cells;
}

template <class T>
std::vector<const Entity*> OnLayer(const DrawingDocument& doc, const std::string& layer) {
  std::vector<const Entity*> out;
  for (const Entity& e : doc.ModelSpace())
    if (e.layer == layer && e.As<T>()) out.push_back(&e);
  return out;
}

TEST(InversePlotTest, OnePointAsksForTwoRows) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  const MemoryGridCells cells = Table({{"1", "100", "200", "10"}});
  EXPECT_FALSE(PlotInversePoints(cells, {&host, true, dialogs}, {}));
  EXPECT_FALSE(AnnotateLandAcquisition(cells, {&host, true, dialogs}, {}));
  ASSERT_EQ(dialogs.entries.size(), 2u);
  for (const auto& e : dialogs.entries) {
    EXPECT_EQ(e.text, "请输入至少2行数据，再展CAD图！");
    EXPECT_EQ(e.caption, "展点提示");
  }
  EXPECT_TRUE(host.document.ModelSpace().empty());
}

TEST(InversePlotTest, PolylineIdentifiersAndElevations) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  // The third row has no identifier, the fourth no Y (the scan stops there).
  const MemoryGridCells cells = Table({{"P1", "100", "200", "10.25"},
                                       {"P2", "110", "205", ""},
                                       {"", "120", "210", "12"},
                                       {"P4", "130", "", "13"}});
  InverseLabelOptions options;
  options.withId = true;
  options.withLabels = true;
  options.textHeight = 2;
  options.decimals = 1;
  ASSERT_TRUE(PlotInversePoints(cells, {&host, true, dialogs}, options));
  EXPECT_TRUE(dialogs.entries.empty());

  const auto lines = OnLayer<PolylineShape>(host.document, "多段线");
  ASSERT_EQ(lines.size(), 1u);
  const auto& v = lines[0]->As<PolylineShape>()->vertices;
  ASSERT_EQ(v.size(), 3u);
  const double expected[3][2] = {{200, 100}, {205, 110}, {210, 120}};  // (Y, X)
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v[i].x, expected[i][0]);
    EXPECT_EQ(v[i].y, expected[i][1]);
  }
  EXPECT_FALSE(lines[0]->As<PolylineShape>()->closed);

  const auto ids = OnLayer<TextShape>(host.document, "交点点");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0]->As<TextShape>()->text, "P1");
  EXPECT_EQ(ids[0]->As<TextShape>()->position.x, 200);
  EXPECT_EQ(ids[0]->As<TextShape>()->position.y, 100);
  EXPECT_EQ(ids[0]->As<TextShape>()->height, 2);
  EXPECT_EQ(ids[1]->As<TextShape>()->text, "P2");

  // Only P1 has an elevation: 10.25 at one decimal, even rounding → 10.2.
  const auto heights = OnLayer<TextShape>(host.document, "横断面边标高");
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(heights[0]->As<TextShape>()->text, "10.2");
  EXPECT_EQ(heights[0]->As<TextShape>()->alignment, TextAlignment::kTopLeft);
}

TEST(InversePlotTest, NoHostReportsOnce) {
  RecordingDialogs dialogs;
  const MemoryGridCells cells = Table({{"1", "100", "200", ""}, {"2", "110", "200", ""}});
  EXPECT_FALSE(PlotInversePoints(cells, {nullptr, true, dialogs}, {}));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0], "不能运行AutoCAD，请检查是否安装了AutoCAD！");
}

// ZD on straights, h = 1, 3 decimals. Texts A and B have 22 and 20
// characters ("K1+234.500  X=2234.500", "右宽=3.000  Y=5003.000"), so the
// annotation line is L = 22 · 1 · 0.7 = 15.4 m long; its middle M lies 7.7 m
// from the point, and the texts stand 0.8 m ahead and behind M.
TEST(InverseZdTest, AnnotationSquareToTheRoad) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  const MemoryGridCells cells = Table({
      // Road north (azimuth 0): right is east, left is west.
      {"1", "2234.5", "5003", "", "K1+234.500", "3.000", "0"},
      {"2", "2300", "4997", "", "*K1+300.000", "-3.000", "0"},
      // Road east (azimuth 90°): right is south; "X=997.000" makes A 21
      // characters long, L = 14.7 m.
      {"3", "997", "6234.5", "", "1234.5", "3", "90"},
      // No angle: not annotated, and not part of the boundary.
      {"4", "997", "6300", "", "1300", "3", ""},
  });
  InverseLabelOptions options;
  ASSERT_TRUE(AnnotateLandAcquisition(cells, {&host, true, dialogs}, options));
  EXPECT_GE(host.frontRequests, 1);

  ScratchFolder dir;
  ASSERT_TRUE(host.SaveAs(dir.Path() / "zd.dxf").ok);
  const std::vector<std::string> s = DxfSummaryLines(dir.Path() / "zd.dxf");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0], "AUDIT errors=0 fixes=0");
  // Lines from the point, away from the road (drawing x = Y, y = X).
  for (const char* line : {"start=(5003.0000,2234.5000) end=(5018.4000,2234.5000)",
                           "start=(4997.0000,2300.0000) end=(4981.6000,2300.0000)",
                           "start=(6234.5000,997.0000) end=(6234.5000,982.3000)"})
    EXPECT_TRUE(HasDxfLine(s, "MODEL LINE layer=征地界桩", line)) << line;
  // Texts along the line, A ahead of M and B behind it; on the road east the
  // line runs south and the texts turn with it (drawing rotation −90°).
  const struct {
    const char* text;
    const char* anchor;
    const char* rotation;
  } texts[] = {
      {"K1+234.500  X=2234.500", "(5010.7000,2235.3000)", "0.0000"},
      {"右宽=3.000  Y=5003.000", "(5010.7000,2233.7000)", "0.0000"},
      {"K1+300.000  X=2300.000", "(4989.3000,2300.8000)", "0.0000"},
      {"左宽=3.000  Y=4997.000", "(4989.3000,2299.2000)", "0.0000"},
      {"K1+234.500  X=997.000", "(6235.3000,989.6500)", "270.0000"},
      {"右宽=3.000  Y=6234.500", "(6233.7000,989.6500)", "270.0000"},
  };
  for (const auto& t : texts) {
    const std::string end = std::string("text=") + t.text + " anchor=" + t.anchor +
                            " halign=1 valign=2 height=1.0000 width=0.7000 rotation=" +
                            t.rotation + " style=Standard";
    EXPECT_TRUE(HasDxfLine(s, "MODEL TEXT layer=征地界桩", end)) << end;
  }
  EXPECT_EQ(std::count_if(s.begin(), s.end(),
                          [](const std::string& l) { return l.starts_with("MODEL TEXT"); }),
            6);
  EXPECT_TRUE(HasDxfLine(s, "MODEL LWPOLYLINE layer=征地界桩",
                         "points=(5003.0000,2234.5000);(4997.0000,2300.0000);(6234.5000,997.0000)"));
}

}  // namespace
}  // namespace qelvix
