// DXF files: a drawing made by the helpers is written, checked by ezdxf (an
// independent reader, through tests/cad/dxf_summary.py) and read back by
// the program; reopening, adding and saving again loses nothing; a failed
// save leaves the old file alone.
#include "cad/dxf_file.h"

#include <gtest/gtest.h>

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
  CadConnection cad = CadConnect(&second, false, dialogs);
  cad.document = &second.Document();
  CadSetLayer(cad, 5);
  CadPolyline(cad, {503250, 3401250, 503260, 3401250, 503260, 3401260});
  ASSERT_TRUE(second.SaveAs(file).ok);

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
