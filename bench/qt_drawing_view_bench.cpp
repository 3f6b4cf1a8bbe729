// The drawing window on real plans, offscreen: opening a plan drawing (DXF
// read, zoom to the extents, first paint of the view) and repainting it after
// a zoom and a pan. Two plans drawn by the plan drawing core: the sample
// project examples/示例公路 (3.5 km) and a synthetic 10 km road of about 230
// elements (17 000 clothoid vertices with the edges, 2 200 texts, the
// kilometre-post and element-table blocks).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "alignment/line_element.h"
#include "cad/drawing_host.h"
#include "cad/drawing_view_widget.h"
#include "cad/dxf_file.h"
#include "drawing/plan_drawing.h"
#include "platform/recording_dialogs.h"
#include "qt_bench_main.h"

namespace {

using namespace qelvix;
namespace fs = std::filesystem;

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 1000;

PlanOptions FullOptions() {
  PlanOptions o;
  o.halfWidthM = 7.5;
  o.labelHeight = 4;
  o.kilometrePostSize = 5;
  o.hundredHeight = 3;
  o.tenMetreTicks = true;
  o.intersectionPoints = true;
  o.elementTable = true;
  return o;
}

// A 10 km road: straight 25 m, spiral 50 m, arc 50 m, spiral 50 m, turning
// alternately right and left, chained end to start.
ElementTable SyntheticRoad() {
  ElementTable table;
  double chainage = 0, x = 3400000, y = 500000, azimuthDms = 45;
  int turn = 1;
  auto add = [&](double length, double r1, double r2) {
    table.rows.push_back({chainage, chainage + length, x, y, azimuthDms, r1, r2});
    const AlignmentPoint end = LineElementEnd(x, y, azimuthDms, length, r1, r2);
    chainage += length;
    x = end.x;
    y = end.y;
    azimuthDms = end.azimuthDms;
  };
  while (chainage < 10000) {
    const double r = 400.0 * turn;
    add(25, 0, 0);
    add(50, 0, r);
    add(50, r, r);
    add(50, r, 0);
    turn = -turn;
  }
  return table;
}

fs::path WritePlan(const PlanInput& input, const std::string& name) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  DrawPlan(cad, input, FullOptions(), dialogs);
  const fs::path file = fs::temp_directory_path() / name;
  WriteDxf(host.document, file);
  return file;
}

const fs::path& SamplePlan() {
  static const fs::path file = [] {
    const fs::path folder = fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路" / "参数文件";
    return WritePlan(LoadPlanInput(folder, "示例公路"), "qelvix_bench_sample_plan.dxf");
  }();
  return file;
}

const fs::path& SyntheticPlan() {
  static const fs::path file = [] {
    PlanInput input;
    input.project = "十公里";
    input.elements = SyntheticRoad();
    return WritePlan(input, "qelvix_bench_10km_plan.dxf");
  }();
  return file;
}

// Opens the file as the drawing window does and paints the first frame.
void OpenAndPaint(benchmark::State& state, const fs::path& file) {
  QImage image(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    DxfReadResult read = ReadDxf(file);
    read.document.ZoomExtents();
    DrawingViewWidget view;
    view.resize(kViewWidth, kViewHeight);
    view.SetDocument(&read.document);
    view.ShowView(read.document.view);
    view.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_SamplePlanOpenAndFirstPaint(benchmark::State& state) { OpenAndPaint(state, SamplePlan()); }
BENCHMARK(BM_SamplePlanOpenAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_TenKmPlanOpenAndFirstPaint(benchmark::State& state) { OpenAndPaint(state, SyntheticPlan()); }
BENCHMARK(BM_TenKmPlanOpenAndFirstPaint)->Unit(benchmark::kMillisecond);

// Repaints after the view changed: 0 = the whole plan (its width changed
// by 1 % each frame, so that every frame is painted anew); 1 = a 300 m window,
// zoomed in and out; 2 = that window panned by 40 m each frame; 3 = a 2 km
// window over the element table (1 800 texts of 3 px), panned; 4 = that
// window unchanged, as the cursor moving over the view repaints it.
void BM_TenKmPlanRepaint(benchmark::State& state) {
  DxfReadResult read = ReadDxf(SyntheticPlan());
  read.document.ZoomExtents();
  DrawingViewWidget view;
  view.resize(kViewWidth, kViewHeight);
  view.SetDocument(&read.document);
  QImage image(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  const DrawingView whole = read.document.view;
  view.ShowView(whole);
  view.render(&image);
  const DrawingBox box = read.document.Extents();
  DrawingView zoomed;
  zoomed.centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, 0};
  zoomed.width = 300;
  zoomed.height = 300.0 * kViewHeight / kViewWidth;
  DrawingView table = zoomed;
  for (const Entity& e : read.document.ModelSpace())
    if (const auto* insert = e.As<InsertShape>(); insert && insert->block != "公里标")
      table.centre = {insert->position.x + 155, insert->position.y - 1700, 0};
  table.width = 2000;
  table.height = 2000.0 * kViewHeight / kViewWidth;
  const long mode = state.range(0);
  int frame = 0;
  for (auto _ : state) {
    DrawingView v = mode == 0 ? whole : mode <= 2 ? zoomed : table;
    if (mode == 0) v.width *= frame % 2 ? 1.01 : 1;
    if (mode == 1) v.width = frame % 2 ? 300 : 360;
    if (mode == 2 || mode == 3) v.centre.x += 40.0 * (frame % 50);
    ++frame;
    if (mode != 4 || frame == 1) view.ShowView(v);
    view.update();
    view.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_TenKmPlanRepaint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = qelvix::bench::RunQtBenchmarks(argc, argv);
  fs::remove(SamplePlan());
  fs::remove(SyntheticPlan());
  return status;
}
