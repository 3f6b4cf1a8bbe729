// Drawing from a grid selection onto a drawing host without a window:
// "展圆(Y)" radii, "展线段" vertices, closing and labels, "桩轴线" segments,
// and the messages for selections that cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "alignment/project_engine.h"
#include "cad/drawing_host.h"
#include "platform/recording_dialogs.h"
#include "stakeout/selection_plots.h"

namespace qelvix {
namespace {

// Fixture that each test, and each case in a loop, builds fresh. It holds an in-memory grid, a
// drawing host without a window and a dialog recorder, so no entities or messages carry over from
// one case to the next.
struct Bench {
  Bench() : cells(8, 9) {}
  // Draws on the fixture's own host, with the second field false, and sends every message to the
  // recorder so tests can read the text and caption afterwards.
  PlotTarget Target() { return {&host, false, dialogs}; }
  // Entities of one kind on one layer, in drawing order.
  template <class T>
  std::vector<const T*> Shapes(const char* layer) const {
    std::vector<const T*> out;
    // Filters model space by both entity type and exact layer name, keeping drawing order so tests
    // can index the results.
    for (const Entity& e : host.document.ModelSpace())
      if (const T* s = e.As<T>(); s && e.layer == layer) out.push_back(s);
    return out;
  }
  MemoryGridCells cells;
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
};

// Writes the texts into consecutive columns of one row, starting at firstCol (1 by default). Empty
// strings are still written, as empty cells.
void Fill(GridCells& cells, int row, std::vector<const char*> texts, int firstCol = 1) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    cells.SetText(row, firstCol + static_cast<int>(i), texts[i]);
}

TEST(SelectionPlots, CirclesTakeTheRadiusOfTheNextColumnOrTheLastOne) {
  struct Case {
    const char* name;
    std::vector<const char*> radii;  // column 6, beside X (4) and Y (5)
    std::vector<double> expected;
  } cases[] = {
      {"2, empty, 5", {"2", "", "5"}, {2, 2, 5}},
      {"no radius column", {"", "", ""}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    // X goes in column 4, Y in column 5 and the radius text in column 6. Row 4 is left empty.
    for (int r = 1; r <= 3; ++r) Fill(b.cells, r, {"100.12344", "200", c.radii[r - 1]}, 4);
    // A selection is {top row, left column, bottom row, right column}: here rows 1–4 of columns
    // 4–5. The radius column 6 lies outside the selection. An empty radius reuses the last one
    // read ("2", "", "5" gives 2, 2, 5), and with no radius at all every circle gets 1.
    ASSERT_TRUE(PlotSelectionCircles(b.cells, {1, 4, 4, 5}, {}, b.Target()));
    auto circles = b.Shapes<CircleShape>("桥盖梁垫石柱");
    ASSERT_EQ(circles.size(), 3u);  // row 4 is empty: the circles end there
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(circles[i]->radius, c.expected[i]);
      // Centre x comes from the Y column and centre y from the X column, so "200" becomes the
      // easting and "100.12344" becomes the northing 100.1234.
      EXPECT_DOUBLE_EQ(circles[i]->centre.x, 200);       // easting
      EXPECT_DOUBLE_EQ(circles[i]->centre.y, 100.1234);  // northing, rounded to 4 decimals
    }
  }
}

TEST(SelectionPlots, CircleIdentifiersOnThePointLayer) {
  Bench b;
  // Only row 1 has an identifier (P1, in column 1), so only one label is expected even though two
  // circles are drawn.
  Fill(b.cells, 1, {"P1", "", "", "10", "20"});
  Fill(b.cells, 2, {"", "", "", "30", "40"});
  CirclePlotOptions options;
  options.identifierLabels = true;
  ASSERT_TRUE(PlotSelectionCircles(b.cells, {1, 4, 2, 5}, options, b.Target()));
  auto labels = b.Shapes<TextShape>("点");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "P1");
  EXPECT_EQ(labels[0]->alignment, TextAlignment::kMiddleCenter);
  // The labels go on layer 点, but the active layer afterwards is the circle layer.
  EXPECT_EQ(b.host.document.ActiveLayer(), "桥盖梁垫石柱");
}

TEST(SelectionPlots, SelectionsThatCannotBeDrawn) {
  struct Case {
    const char* name;
    GridRect selection;
    bool circles;
    const char* message;
  } cases[] = {
      {"circles over three columns", {1, 4, 2, 6}, true, kSelectionTwoColumnsMessage},
      {"circles over one column", {1, 4, 2, 4}, true, kSelectionTwoColumnsMessage},
      {"polyline over three columns", {1, 4, 2, 6}, false, kSelectionTwoColumnsMessage},
      {"polyline over one row", {1, 4, 1, 5}, false, kSelectionTwoRowsMessage},
      {"polyline with a gap in row 2", {1, 4, 3, 5}, false, kSelectionTwoRowsMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    // Rows 1 and 3 are filled and row 2 is left empty, so a selection over rows 1–3 has a gap.
    Fill(b.cells, 1, {"1", "2"}, 4);
    Fill(b.cells, 3, {"5", "6"}, 4);
    // Circles need exactly two columns; so does a polyline. In the gap case the rows end at empty
    // row 2, leaving one point, so the two-rows message appears.
    const bool drawn = c.circles ? PlotSelectionCircles(b.cells, c.selection, {}, b.Target())
                                 : PlotSelectionPolyline(b.cells, c.selection, {}, b.Target());
    EXPECT_FALSE(drawn);
    ASSERT_EQ(b.dialogs.entries.size(), 1u);
    EXPECT_EQ(b.dialogs.entries[0].text, c.message);
    EXPECT_EQ(b.dialogs.entries[0].caption, "展点提示");
    // A refused selection draws nothing at all.
    EXPECT_TRUE(b.host.document.ModelSpace().empty());
  }
}

TEST(SelectionPlots, PolylineClosedWithStationLabels) {
  Bench b;
  // Column 1 holds the chainage, column 2 the offset and columns 4–5 the X and Y. The label is
  // "chainage/offset".
  Fill(b.cells, 1, {"100", "-5", "90", "10", "20"});
  Fill(b.cells, 2, {"120", "", "90", "30", "40"});
  Fill(b.cells, 3, {"140", "5", "90", "50", "60"});
  PolylinePlotOptions options;
  options.close = true;
  options.stationLabels = true;
  options.textHeight = 2.5;
  ASSERT_TRUE(PlotSelectionPolyline(b.cells, {1, 4, 3, 5}, options, b.Target()));
  auto lines = b.Shapes<PolylineShape>("多段线");
  ASSERT_EQ(lines.size(), 1u);
  // Each vertex is (Y, X) from its row. Closing repeats the first vertex at the end, giving four
  // vertices from three rows.
  const std::vector<std::pair<double, double>> expected = {{20, 10}, {40, 30}, {60, 50}, {20, 10}};
  ASSERT_EQ(lines[0]->vertices.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[0]->vertices[i].x, expected[i].first);
    EXPECT_EQ(lines[0]->vertices[i].y, expected[i].second);
  }
  auto labels = b.Shapes<TextShape>("多段线");
  ASSERT_EQ(labels.size(), 2u);  // row 2 has no offset: no label
  EXPECT_EQ(labels[0]->text, "100/-5");
  EXPECT_EQ(labels[1]->text, "140/5");
  EXPECT_EQ(labels[1]->height, 2.5);
  // The label of row 3 sits at its vertex's x, 60.
  EXPECT_DOUBLE_EQ(labels[1]->position.x, 60);
}

TEST(SelectionPlots, StakeAxesAcrossAStraight) {
  Bench b;
  RecordingDialogs engineDialogs;
  // A straight heading north from (0, 0).
  ProjectEngine engine(ElementTable{{{0, 1000, 0, 0, 0, 0, 0}}}, Profile{}, TemplateTables{},
                       TransitionModes{}, &engineDialogs);
  // Column 1 holds the chainage; columns 2 and 3 hold a length and an angle. Row 1 leaves both
  // empty, so the defaults 50 and 90 are used and written back into the grid.
  Fill(b.cells, 1, {"100", "", ""});
  Fill(b.cells, 2, {"200", "10", "45"});
  Fill(b.cells, 3, {"5000", "", ""});  // beyond the alignment: no segment
  // The selection is rows 1–4 of column 1 only.
  ASSERT_TRUE(PlotStakeAxes(b.cells, {1, 1, 4, 1}, engine, b.Target()));
  EXPECT_EQ(b.cells.Text(1, 2), "50");
  EXPECT_EQ(b.cells.Text(1, 3), "90");
  // Row 4 has no chainage, so the rows stop there and nothing is written into it.
  EXPECT_EQ(b.cells.Text(4, 2), "");  // the rows end at the first empty chainage
  auto axes = b.Shapes<PolylineShape>("结构物轴线");
  // Row 3 (5000) lies beyond the 1000 m element, so only rows 1 and 2 give segments.
  ASSERT_EQ(axes.size(), 2u);
  // K0+100: 50 m square to the road, from 25 m left (easting −25) to 25 m right.
  EXPECT_NEAR(axes[0]->vertices[0].x, -25, 1e-9);
  EXPECT_NEAR(axes[0]->vertices[0].y, 100, 1e-9);
  EXPECT_NEAR(axes[0]->vertices[1].x, 25, 1e-9);
  // K0+200, 10 m at 45°: ends 5 m either side along azimuth 45°.
  const double h = 5 / std::sqrt(2.0);
  EXPECT_NEAR(axes[1]->vertices[0].x, -h, 1e-6);
  EXPECT_NEAR(axes[1]->vertices[0].y, 200 - h, 1e-6);
  EXPECT_NEAR(axes[1]->vertices[1].x, h, 1e-6);
  EXPECT_NEAR(axes[1]->vertices[1].y, 200 + h, 1e-6);
  // After drawing the axes, the active layer is 多段线, not the axis layer.
  EXPECT_EQ(b.host.document.ActiveLayer(), "多段线");

  // Clearing the recorder first means only the refusal below is counted.
  b.dialogs.entries.clear();
  // A selection over two columns is refused, whatever the columns hold.
  EXPECT_FALSE(PlotStakeAxes(b.cells, {1, 1, 2, 2}, engine, b.Target()));
  ASSERT_EQ(b.dialogs.entries.size(), 1u);
  EXPECT_EQ(b.dialogs.entries[0].text, "选区只能是桩号列！");
  EXPECT_EQ(b.dialogs.entries[0].caption, "桩轴线绘图提示");
}

TEST(SelectionPlots, NoDrawingHost) {
  Bench b;
  Fill(b.cells, 1, {"1", "2"}, 4);
  Fill(b.cells, 2, {"3", "4"}, 4);
  // A null host refuses the drawing and gives a single message before anything is read from the
  // grid.
  PlotTarget target{nullptr, false, b.dialogs};
  EXPECT_FALSE(PlotSelectionPolyline(b.cells, {1, 4, 2, 5}, {}, target));
  ASSERT_EQ(b.dialogs.entries.size(), 1u);
  EXPECT_EQ(b.dialogs.entries[0].text, "不能运行AutoCAD，请检查是否安装了AutoCAD！");
}

}  // namespace
}  // namespace qelvix
