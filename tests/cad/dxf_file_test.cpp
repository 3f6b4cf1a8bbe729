// DXF files: a drawing made by the helpers is written, checked by ezdxf (an
// independent reader, through tests/cad/dxf_summary.py) and read back by
// the program; reopening, adding and saving again loses nothing; a failed
// save leaves the old file alone.
#include "cad/dxf_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>

#include "drawing/cad_helpers.h"
#include "cad/drawing_host.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
constexpr double kPi = std::numbers::pi;

class DxfFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("qelvix_dxf_test_" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  fs::path dir;

  // What ezdxf sees in the file (see dxf_summary.py), one fact per line.
  std::string Summary(const fs::path& file) {
    const fs::path out = dir / "summary.txt";
    const std::string command = "/usr/bin/python3 '" QELVIX_SOURCE_DIR
                                "/tests/cad/dxf_summary.py' '" +
                                file.string() + "' > '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static bool HasLine(const std::string& summary, const std::string& line) {
    return ("\n" + summary).find("\n" + line + "\n") != std::string::npos;
  }

  // A small plan drawing through the helpers: every kind of entity.
  void DrawPlan(HeadlessDrawingHost& host, RecordingDialogs& dialogs) {
    CadConnection cad = CadConnect(&host, true, dialogs);
    CadSetLayer(cad, 1);
    CadPolyline(cad, {503200, 3401200, 503300, 3401250, 503350, 3401400});
    CadArcXY(cad, 3401300, 503300, 50, 0, kPi / 2);
    CadSetLayer(cad, 3);
    CadSetTextStyle(cad, 1);
    CadTextMiddleCenter(cad, "K1+234.500", 3401250, 503250, kPi / 6, 2.5, 0.8);
    CadTextTopLeft(cad, "交点JD1 한", 3401260, 503260, 0, 2, 1);
    CadSetLayer(cad, 4);
    CadPoint(cad, MakeDrawingPoint(3401210, 503210));
    CadSetLayer(cad, 7);
    CadCircleXY(cad, 3401220, 503220, 1.5);
    CadLineXY(cad, 3401200, 503200, 3401210, 503230);
    CadSetLayer(cad, 14);
    CadSetTextStyle(cad, 2);
    CadBlockText(cad, "线元要素一览表", 15, 155, 0, 10, "测试线元要素表");
    CadSetLayer(cad, 11);
    CadInsertBlock(cad, 3401500, 503100, 0, "测试线元要素表");
    CadSetLayer(cad, 23);
    HatchShape hatch;
    hatch.outerLoop = {{503400, 3401400, 0}, {503410, 3401400, 0}, {503410, 3401410, 0}};
    host.document.Add(hatch).color = 1;
    PolylineShape ground;
    ground.is3d = true;
    ground.vertices = {{0, 0, 101.5, 0}, {10, 0, 102.25, 0}, {20, 5, 100, 0}};
    host.document.Add(ground);
    host.document.SetVariable("PDMODE", 2);
    host.document.SetVariable("PDSIZE", 2);
    Layer& hidden = host.document.AddLayer("隐藏层");
    hidden.on = false;
    hidden.color = 5;
    CadSetLayer(cad, 3);
    CadSetTextStyle(cad, 0);
  }
};

TEST_F(DxfFileTest, HelperDrawingPassesTheIndependentReader) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  DrawPlan(host, dialogs);
  const fs::path file = dir / "平面图.dxf";
  ASSERT_TRUE(host.SaveAs(file).ok);

  const std::string s = Summary(file);
  SCOPED_TRACE(s);
  EXPECT_TRUE(HasLine(s, "AUDIT errors=0 fixes=0"));
  EXPECT_TRUE(HasLine(s, "HEADER version=AC1015 codepage=ANSI_936 pdmode=2 pdsize=2.0000 "
                         "clayer=桩号标注 textstyle=Standard"));
  EXPECT_TRUE(HasLine(s, "LAYER 道路中心线 color=7 lineweight=25"));
  EXPECT_TRUE(HasLine(s, "LAYER 点 color=2 lineweight=-3"));
  EXPECT_TRUE(HasLine(s, "LAYER 征地界桩 color=1 lineweight=25"));
  EXPECT_TRUE(HasLine(s, "LAYER 隐藏层 color=-5 lineweight=-3"));  // off: negative colour
  EXPECT_TRUE(HasLine(s, "STYLE 宋体 font=simsun.ttc"));
  EXPECT_TRUE(HasLine(s, "STYLE 文本体 font=txt"));
  EXPECT_TRUE(HasLine(s, "MODEL LWPOLYLINE layer=道路中心线 color=256 lineweight=-1 closed=0 "
                         "points=(503200.0000,3401200.0000);(503300.0000,3401250.0000);"
                         "(503350.0000,3401400.0000)"));
  // Right turn from north to east about survey (3401300, 503300): 90° to 180°.
  EXPECT_TRUE(HasLine(s, "MODEL ARC layer=道路中心线 color=256 lineweight=-1 "
                         "center=(503300.0000,3401300.0000) radius=50.0000 start=90.0000 "
                         "end=180.0000"));
  // Text angle 30° clockwise is a rotation of 330°; the middle centre is the target.
  EXPECT_TRUE(HasLine(s, "MODEL TEXT layer=桩号标注 color=256 lineweight=-1 text=K1+234.500 "
                         "anchor=(503250.0000,3401250.0000) halign=1 valign=2 height=2.5000 "
                         "width=0.8000 rotation=330.0000 style=文本体"));
  // Chinese survives as GBK, Hangul (not in GBK) as \U+D55C.
  EXPECT_TRUE(HasLine(s, "MODEL TEXT layer=桩号标注 color=256 lineweight=-1 text=交点JD1 한 "
                         "anchor=(503260.0000,3401260.0000) halign=0 valign=3 height=2.0000 "
                         "width=1.0000 rotation=0.0000 style=文本体"));
  EXPECT_TRUE(HasLine(s, "MODEL POINT layer=点 color=256 lineweight=-1 at=(503210.0000,3401210.0000)"));
  EXPECT_TRUE(HasLine(s, "MODEL CIRCLE layer=桥盖梁垫石柱 color=256 lineweight=-1 "
                         "center=(503220.0000,3401220.0000) radius=1.5000"));
  EXPECT_TRUE(HasLine(s, "MODEL LINE layer=桥盖梁垫石柱 color=256 lineweight=-1 "
                         "start=(503200.0000,3401200.0000) end=(503230.0000,3401210.0000)"));
  EXPECT_TRUE(HasLine(s, "BLOCK 测试线元要素表 base=(0.0000,0.0000) entities=1"));
  EXPECT_TRUE(HasLine(s, "测试线元要素表 TEXT layer=一览表字体 color=256 lineweight=-1 "
                         "text=线元要素一览表 anchor=(155.0000,15.0000) halign=1 valign=2 "
                         "height=10.0000 width=1.0000 rotation=0.0000 style=宋体"));
  EXPECT_TRUE(HasLine(s, "MODEL INSERT layer=边框 color=256 lineweight=-1 block=测试线元要素表 "
                         "at=(503100.0000,3401500.0000) rotation=270.0000 scale=(1.0000,1.0000)"));
  EXPECT_TRUE(HasLine(s, "MODEL HATCH layer=征地界桩 color=1 lineweight=-1 solid=1 pattern=SOLID "
                         "loops=(503400.0000,3401400.0000);(503410.0000,3401400.0000);"
                         "(503410.0000,3401410.0000)"));
  EXPECT_TRUE(HasLine(s, "MODEL POLYLINE layer=征地界桩 color=256 lineweight=-1 3d=1 closed=0 "
                         "points=(0.0000,0.0000,101.5000);(10.0000,0.0000,102.2500);"
                         "(20.0000,5.0000,100.0000)"));
}

TEST_F(DxfFileTest, ReadingBringsBackWhatWasWritten) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  DrawPlan(host, dialogs);
  const fs::path file = dir / "plan.dxf";
  ASSERT_TRUE(host.SaveAs(file).ok);

  DxfReadResult read = ReadDxf(file);
  ASSERT_TRUE(read.ok) << read.error;
  const DrawingDocument& a = host.document;
  const DrawingDocument& b = read.document;
  ASSERT_EQ(a.Layers().size(), b.Layers().size());
  for (size_t i = 0; i < a.Layers().size(); ++i) {
    EXPECT_EQ(a.Layers()[i].name, b.Layers()[i].name);
    EXPECT_EQ(a.Layers()[i].color, b.Layers()[i].color);
    EXPECT_EQ(a.Layers()[i].lineweight, b.Layers()[i].lineweight);
    EXPECT_EQ(a.Layers()[i].on, b.Layers()[i].on);  // an off layer used to come back on
  }
  EXPECT_FALSE(b.FindLayer("隐藏层")->on);
  EXPECT_EQ(b.ActiveLayer(), "桩号标注");
  EXPECT_EQ(b.ActiveTextStyle(), "Standard");
  EXPECT_EQ(b.variables.pdmode, 2);
  EXPECT_EQ(b.variables.pdsize, 2);
  ASSERT_NE(b.FindTextStyle("宋体"), nullptr);
  EXPECT_EQ(b.FindTextStyle("宋体")->typeface, "宋体");
  EXPECT_EQ(b.FindTextStyle("宋体")->charset, 1);
  EXPECT_EQ(b.FindTextStyle("宋体")->pitchAndFamily, 17);
  ASSERT_EQ(a.ModelSpace().size(), b.ModelSpace().size());
  for (size_t i = 0; i < a.ModelSpace().size(); ++i) {
    const Entity& x = a.ModelSpace()[i];
    const Entity& y = b.ModelSpace()[i];
    SCOPED_TRACE(ObjectName(x));
    EXPECT_EQ(ObjectName(x), ObjectName(y));
    EXPECT_EQ(x.layer, y.layer);
    EXPECT_EQ(x.color, y.color);
    const DrawingBox bx = EntityExtents(a, x), by = EntityExtents(b, y);
    EXPECT_NEAR(bx.minX, by.minX, 1e-6);
    EXPECT_NEAR(bx.maxY, by.maxY, 1e-6);
    if (const auto* t = x.As<TextShape>()) {
      const auto* u = y.As<TextShape>();
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(t->text, u->text);
      EXPECT_EQ(t->alignment, u->alignment);
      EXPECT_EQ(t->style, u->style);
      EXPECT_NEAR(t->position.x, u->position.x, 1e-9);
      EXPECT_NEAR(t->position.y, u->position.y, 1e-9);
      EXPECT_NEAR(t->rotationRad, u->rotationRad, 1e-9);
      EXPECT_NEAR(t->widthFactor, u->widthFactor, 1e-12);
    }
    if (const auto* p = x.As<PolylineShape>()) {
      EXPECT_EQ(Coordinates(x), Coordinates(y));
      EXPECT_EQ(p->is3d, y.As<PolylineShape>()->is3d);
    }
  }
  const Block* block = b.FindBlock("测试线元要素表");
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->entities.size(), 1u);
  EXPECT_EQ(block->entities[0].As<TextShape>()->text, "线元要素一览表");
}

TEST_F(DxfFileTest, ReopenAddAndSaveAgainKeepsEverything) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  DrawPlan(host, dialogs);
  const fs::path file = dir / "plan.dxf";
  ASSERT_TRUE(host.SaveAs(file).ok);
  const size_t before = host.document.ModelSpace().size();

  // A structure window: open the plan, add its outlines, save over it.
  HeadlessDrawingHost second;
  ASSERT_TRUE(second.Open(file).ok);
  EXPECT_FALSE(second.document.Modified());  // as it is on disk
  CadConnection cad = CadConnect(&second, false, dialogs);
  cad.document = &second.Document();
  CadSetLayer(cad, 5);
  EXPECT_FALSE(second.document.Modified());  // layers and styles are no drawing yet
  CadPolyline(cad, {503250, 3401250, 503260, 3401250, 503260, 3401260});
  EXPECT_TRUE(second.document.Modified());
  ASSERT_TRUE(second.SaveAs(file).ok);
  EXPECT_FALSE(second.document.Modified());

  DxfReadResult again = ReadDxf(file);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.document.ModelSpace().size(), before + 1);
  EXPECT_EQ(again.document.Layers().size(), host.document.Layers().size());
  EXPECT_EQ(again.document.ModelSpace().back().layer, "结构物");
  const std::string s = Summary(file);
  EXPECT_TRUE(HasLine(s, "AUDIT errors=0 fixes=0")) << s;
  EXPECT_TRUE(HasLine(s, "BLOCK 测试线元要素表 base=(0.0000,0.0000) entities=1")) << s;
}

TEST_F(DxfFileTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  DrawPlan(host, dialogs);
  // The target is a folder: the rename fails, the folder stays as it was.
  const fs::path folder = dir / "taken.dxf";
  fs::create_directories(folder / "inside");
  DrawingFileResult r = host.SaveAs(folder);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  // A folder that does not exist: nothing can be written.
  r = host.SaveAs(dir / "missing" / "x.dxf");
  EXPECT_FALSE(r.ok);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << entry.path();
  // An existing drawing is replaced whole.
  const fs::path file = dir / "ok.dxf";
  std::ofstream(file) << "old";
  ASSERT_TRUE(host.SaveAs(file).ok);
  EXPECT_TRUE(ReadDxf(file).ok);
}

TEST_F(DxfFileTest, ReadingBadFilesFailsCleanly) {
  EXPECT_FALSE(ReadDxf(dir / "none.dxf").ok);
  EXPECT_FALSE(ReadDxf(dir).ok);
  // Garbage, a truncated drawing and group codes with absurd counts: no crash.
  std::ofstream(dir / "garbage.dxf") << "this is not a drawing\n\x01\x02\xff\n";
  (void)ReadDxf(dir / "garbage.dxf");
  std::ofstream(dir / "counts.dxf")
      << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n-5\n70\n1\n10\n1\n20\n2\n0\n"
         "HATCH\n8\n0\n91\n99999\n92\n2\n93\n-1\n0\nTEXT\n8\n0\n1\n\\U+ZZZZ\n40\n1\n0\nENDSEC\n0\nEOF\n";
  DxfReadResult r = ReadDxf(dir / "counts.dxf");
  if (r.ok) {
    for (const auto& e : r.document.ModelSpace()) {
      if (const auto* t = e.As<TextShape>()) {
        EXPECT_EQ(t->text, "\\U+ZZZZ");
      }
    }
  }
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  DrawPlan(host, dialogs);
  ASSERT_TRUE(host.SaveAs(dir / "full.dxf").ok);
  std::ifstream in(dir / "full.dxf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "half.dxf", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  (void)ReadDxf(dir / "half.dxf");
}

// A drawing file around the groups of some entities.
std::string DrawingWith(const std::string& entities) {
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The x, y of the light-weight polylines of a drawing, one after the other.
std::vector<double> PolylineCoordinates(const DrawingDocument& d) {
  std::vector<double> out;
  for (const auto& e : d.ModelSpace())
    if (e.As<PolylineShape>()) {
      const std::vector<double> c = Coordinates(e);
      out.insert(out.end(), c.begin(), c.end());
    }
  return out;
}

// Reads the drawing in this (child) process with its address space limited
// to 512 MiB more than it uses, and exits with 0 when the one light-weight
// polyline of the file has its three vertices.
[[noreturn]] void ReadInLittleMemory(const fs::path& file) {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  const rlim_t bytes = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
  const DxfReadResult r = ReadDxf(file);
  const std::vector<double> expected{0, 0, 1, 2, 3, 4};
  std::exit(r.ok && PolylineCoordinates(r.document) == expected ? 0 : 1);
}

// dxflib allocated an entity's arrays from the counts it claims before
// reading the items: an LWPOLYLINE claiming 2^31−1 vertices failed to read,
// one claiming 300 million took 10 GB, and SPLINE and LEADER counts did the
// same.
TEST_F(DxfFileTest, ClaimedCountsAreBoundByTheItemsInTheFile) {
  const std::string lw = "0\nLWPOLYLINE\n8\n0\n90\n3\n10\n0\n20\n0\n10\n1\n20\n2\n10\n3\n20\n4\n";
  std::ofstream(dir / "spline.dxf")
      << DrawingWith("0\nSPLINE\n8\n0\n72\n300000000\n73\n300000000\n74\n300000000\n40\n0\n"
                     "10\n1\n20\n1\n11\n2\n21\n2\n" + lw);
  std::ofstream(dir / "leader.dxf")
      << DrawingWith("0\nLEADER\n8\n0\n76\n300000000\n10\n1\n20\n1\n" + lw);
  const fs::path data = fs::path(QELVIX_SOURCE_DIR) / "tests/cad/data";
  for (const fs::path& file : {data / "lw_huge.dxf", data / "lw_999m.dxf", dir / "spline.dxf",
                               dir / "leader.dxf"}) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_EXIT(ReadInLittleMemory(file), ::testing::ExitedWithCode(0), "");
  }
}

// A vertex count that disagrees with the vertices that follow, or none at
// all: dxflib kept only as many as claimed (or the previous polyline's
// count), and stored a bulge that came before the first vertex in front of
// its array.
TEST_F(DxfFileTest, PolylineVerticesAreThoseInTheFile) {
  const std::string vertices = "10\n1\n20\n2\n42\n0.5\n10\n3\n20\n4\n";
  const struct {
    const char* name;
    std::string groups;
  } cases[] = {
      {"claims fewer", "90\n1\n" + vertices},
      {"claims none", "90\n0\n" + vertices},
      {"claims a negative number", "90\n-7\n" + vertices},
      {"claims nothing", vertices},
      {"claims after the vertices", vertices + "90\n1\n"},
      {"bulge before the first vertex", "90\n0\n42\n9\n" + vertices},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "vertices.dxf";
    std::ofstream(file) << DrawingWith("0\nLWPOLYLINE\n8\n0\n" + c.groups);
    const DxfReadResult r = ReadDxf(file);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(PolylineCoordinates(r.document), (std::vector<double>{1, 2, 3, 4}));
    const auto& v = r.document.ModelSpace()[0].As<PolylineShape>()->vertices;
    EXPECT_EQ(v[0].bulge, 0.5);
    EXPECT_EQ(v[1].bulge, 0);
  }
}

// A hatch arc from 1e300° back to 0° hung the reader (it added 2π to the
// sweep until it was positive); a 72 after the vertices of a polyline
// boundary made them an arc of uninitialised centre, radius and direction;
// a layer colour of −2^31 overflowed its absolute value.
TEST_F(DxfFileTest, HostileAnglesEdgesAndColoursAreRead) {
  const fs::path file = dir / "hostile.dxf";
  std::ofstream(file) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nOFF\n70\n0\n62\n"
                         "-2147483648\n0\nENDTAB\n0\nENDSEC\n"
                      << DrawingWith(
                             "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n3\n"
                             "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n"
                             "72\n2\n10\n10\n20\n5\n40\n5\n50\n1e300\n51\n0\n73\n1\n"
                             "72\n1\n10\n10\n20\n10\n11\n0\n21\n0\n97\n0\n"
                             "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n2\n73\n1\n93\n3\n"
                             "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n72\n2\n97\n0\n");
  const DxfReadResult r = ReadDxf(file);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.document.ModelSpace().size(), 2u);
  EXPECT_TRUE(r.document.ModelSpace()[0].As<HatchShape>());
  ASSERT_TRUE(r.document.ModelSpace()[1].As<HatchShape>());
  const std::vector<DrawingPoint>& loop = r.document.ModelSpace()[1].As<HatchShape>()->outerLoop;
  ASSERT_EQ(loop.size(), 3u);
  EXPECT_EQ(loop[2].x, 4);
  EXPECT_EQ(loop[2].y, 3);
  ASSERT_NE(r.document.FindLayer("OFF"), nullptr);
  EXPECT_EQ(r.document.FindLayer("OFF")->color, 7);
  EXPECT_FALSE(r.document.FindLayer("OFF")->on);
}

// Any file used to read as an empty drawing, which then took the file's
// name; saving it would have overwritten the file.
TEST_F(DxfFileTest, FilesThatAreNoDrawingAreRefusedAndTheDrawingKept) {
  HeadlessDrawingHost host;
  host.document.Add(CircleShape{{30, 40, 0}, 5});
  const fs::path current = dir / "current.dxf";
  ASSERT_TRUE(host.SaveAs(current).ok);
  std::ifstream in(current, std::ios::binary);
  const std::string drawing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const fs::path book = dir / "book.xlsx";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c 'import openpyxl; openpyxl.Workbook().save(\"" +
                         book.string() + "\")'")
                            .c_str()),
            0);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"random bytes", noise},
      {"text", "桩号,X,Y\r\nK0+000,100,200\r\n"},
      {"numbers only", "0\n1\n2\n3\n"},
      {"no section", "0\nLINE\n10\n1\n0\nEOF\n"},
      {"cut short", drawing.substr(0, drawing.size() / 2)},
      {"group code not a number", DrawingWith("0\nLINE\nx\n1\n")},
  };
  std::vector<fs::path> files = {book};
  for (const auto& c : cases) {
    files.push_back(dir / (std::string(c.name) + ".dxf"));
    std::ofstream(files.back(), std::ios::binary) << c.bytes;
  }
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const DxfReadResult r = ReadDxf(file);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "不是有效的DXF文件");
    const DrawingFileResult opened = host.Open(file);
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.error, "不是有效的DXF文件");
    EXPECT_EQ(host.document.path, current);
    EXPECT_EQ(host.document.ModelSpace().size(), 1u);
  }
}

// The smallest drawings of this program and of ezdxf, one line each, and
// a text longer than dxflib's line buffer (it is cut to the buffer).
TEST_F(DxfFileTest, SmallDrawingsAreRead) {
  DrawingDocument ours;
  ours.Add(LineShape{{0, 0, 0}, {1, 2, 0}});
  ASSERT_TRUE(WriteDxf(ours, dir / "ours.dxf").ok);
  for (const char* version : {"R12", "R2000", "R2018"}) {
    const std::string command = "/usr/bin/python3 -c 'import ezdxf; d = ezdxf.new(\"" +
                                std::string(version) +
                                "\"); d.modelspace().add_line((0, 0), (1, 2)); d.saveas(\"" +
                                (dir / (std::string(version) + ".dxf")).string() + "\")'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::ofstream(dir / "bare.dxf") << DrawingWith("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n2\n");
  for (const char* name : {"ours.dxf", "R12.dxf", "R2000.dxf", "R2018.dxf", "bare.dxf"}) {
    SCOPED_TRACE(name);
    const DxfReadResult r = ReadDxf(dir / name);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.document.ModelSpace().size(), 1u);
    const LineShape* line = r.document.ModelSpace()[0].As<LineShape>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->end.y, 2);
    EXPECT_EQ(r.document.path, dir / name);
  }
  std::ofstream(dir / "long.dxf")
      << DrawingWith("0\nTEXT\n8\n0\n1\n" + std::string(3000, 'x') + "\n40\n2.5\n0\nPOINT\n8\n0\n");
  const DxfReadResult r = ReadDxf(dir / "long.dxf");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.document.ModelSpace().size(), 2u);
  ASSERT_TRUE(r.document.ModelSpace()[0].As<TextShape>());
  EXPECT_EQ(r.document.ModelSpace()[0].As<TextShape>()->text, std::string(1023, 'x'));
}

TEST_F(DxfFileTest, ReadsADrawingOfAnotherProgram) {
  // AutoCAD 2018 format (UTF-8) written by ezdxf: texts, an MTEXT, a hatch
  // with a polyline boundary, a block insert and a 3D polyline.
  const fs::path file = dir / "other.dxf";
  const std::string script =
      "import ezdxf\n"
      "doc = ezdxf.new('R2018')\n"
      "doc.layers.add('地面线', color=4)\n"
      "m = doc.modelspace()\n"
      "m.add_lwpolyline([(0, 0), (10, 0), (10, 5)], close=True, dxfattribs={'layer': '地面线'})\n"
      "m.add_text('桩号K1+200', dxfattribs={'height': 2, 'rotation': 90}).set_placement("
      "(5, 6), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)\n"
      "m.add_mtext('{\\\\fArial;多行}\\\\P文字', dxfattribs={'char_height': 1.5, 'insert': (1, 2)})\n"
      "h = m.add_hatch(color=1)\n"
      "h.paths.add_polyline_path([(0, 0), (5, 0), (5, 5)])\n"
      "b = doc.blocks.new('标志')\n"
      "b.add_circle((0, 0), 1)\n"
      "m.add_blockref('标志', (20, 30), dxfattribs={'rotation': 45})\n"
      "m.add_polyline3d([(0, 0, 100), (1, 2, 101.5)])\n"
      "doc.saveas(r'" + file.string() + "')\n";
  std::ofstream(dir / "make.py") << script;
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + (dir / "make.py").string() + "'").c_str()), 0);

  DxfReadResult r = ReadDxf(file);
  ASSERT_TRUE(r.ok) << r.error;
  const DrawingDocument& d = r.document;
  ASSERT_NE(d.FindLayer("地面线"), nullptr);
  EXPECT_EQ(d.FindLayer("地面线")->color, 4);
  std::map<std::string, int> kinds;
  for (const auto& e : d.ModelSpace()) ++kinds[ObjectName(e)];
  EXPECT_EQ(kinds["AcDbPolyline"], 1);
  EXPECT_EQ(kinds["AcDbText"], 2);
  EXPECT_EQ(kinds["AcDbHatch"], 1);
  EXPECT_EQ(kinds["AcDbBlockReference"], 1);
  EXPECT_EQ(kinds["AcDb3dPolyline"], 1);
  for (const auto& e : d.ModelSpace()) {
    if (const auto* t = e.As<TextShape>()) {
      if (t->alignment == TextAlignment::kMiddleCenter) {
        EXPECT_EQ(t->text, "桩号K1+200");
        EXPECT_NEAR(t->position.x, 5, 1e-9);
        EXPECT_NEAR(t->position.y, 6, 1e-9);
        EXPECT_NEAR(t->rotationRad, kPi / 2, 1e-9);
      } else {
        EXPECT_EQ(t->text, "多行 文字");  // the MTEXT, without its formatting
        EXPECT_EQ(t->alignment, TextAlignment::kTopLeft);
      }
    }
    if (const auto* i = e.As<InsertShape>()) {
      EXPECT_NEAR(i->rotationRad, kPi / 4, 1e-9);
    }
    if (e.As<PolylineShape>() && e.As<PolylineShape>()->is3d) {
      EXPECT_EQ(Coordinates(e), (std::vector<double>{0, 0, 100, 1, 2, 101.5}));
    }
    if (e.As<PolylineShape>() && !e.As<PolylineShape>()->is3d) {
      EXPECT_TRUE(e.As<PolylineShape>()->closed);
      EXPECT_EQ(e.layer, "地面线");
    }
  }
  ASSERT_NE(d.FindBlock("标志"), nullptr);
  EXPECT_EQ(d.FindBlock("标志")->entities.size(), 1u);
}

TEST_F(DxfFileTest, HugeValuesAreWrittenWhole) {
  // Used to overflow the writer's number buffer and crash.
  DrawingDocument doc;
  doc.Add(LineShape{{1e300, -1e300, 0}, {0, 0, 0}});
  doc.Add(CircleShape{{0, 0, 0}, 1e-300});
  ASSERT_TRUE(WriteDxf(doc, dir / "huge.dxf").ok);
  DxfReadResult r = ReadDxf(dir / "huge.dxf");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.document.ModelSpace().size(), 2u);
  EXPECT_EQ(r.document.ModelSpace()[0].As<LineShape>()->start.x, 1e300);
  EXPECT_EQ(r.document.ModelSpace()[1].As<CircleShape>()->radius, 1e-300);
}

TEST(DxfTextTest, EncodingRoundTrip) {
  EXPECT_EQ(EncodeDxfText("abc"), "abc");
  EXPECT_EQ(EncodeDxfText("道"), "\xB5\xC0");
  EXPECT_EQ(EncodeDxfText("a한b"), "a\\U+D55Cb");
  EXPECT_EQ(EncodeDxfText("two\r\nlines"), "two  lines");  // a line end would break the file
  EXPECT_EQ(DecodeDxfText("\xB5\xC0\\U+D55C", false), "道한");
  EXPECT_EQ(DecodeDxfText("道", true), "道");
  EXPECT_EQ(DecodeDxfText("\\U+12", false), "\\U+12");
}

}  // namespace
}  // namespace qelvix
