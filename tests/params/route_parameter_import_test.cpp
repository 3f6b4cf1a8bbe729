// "Excel→txt": input workbooks made by openpyxl and xlwt (independent
// writers) read into the six parameter files; the chaining; the round trip
// through "txt→Excel".
#include "params/route_parameter_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "../support/workbook_dump.h"
#include "params/route_parameter_export.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "files/text_file.h"
#include "files/workbook_host.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::RunPython;
using testing_support::ScratchFolder;

const char* const kFiles[] = {"平曲线参数.txt", "竖曲线参数.txt", "左横.txt",
                              "右横.txt",       "左宽.txt",       "右宽.txt"};

// The six files of the good workbook below, as the conversion must write
// them (CR LF line ends).
const char* const kExpected[] = {
    "0.000,100.000,1000.0000,500.0000,045.301200,0,0\r\n"
    "100.000,250.500,1061.6789,573.4567,045.301200,0,-650\r\n",
    "0.000,100.0000,0\r\n500.000,105.2500,3000\r\n1000.000,101.0000,0\r\n",
    "0.000,-2,-2,-4\r\n300.000,-1.5,-2,-4\r\n",
    "0.000,-2,-2,-4\r\n",
    "0.000,3.75,0.75,0.5\r\n",
    "0.000,3.75,0.75,0.5\r\n200.000,4,0.75,0.5\r\n400.000,3.75,0.75,0.5\r\n"};

// Python that builds the good input workbook with openpyxl; `extra` runs
// before saving to spoil or change it.
std::string GoodWorkbookScript(const std::string& extra = "") {
  return R"(
import sys, openpyxl
wb = openpyxl.Workbook()
h = wb.active
h.title = "平曲线 "
v = wb.create_sheet("竖曲线 ")
t = wb.create_sheet("超高加宽")
def put(ws, row, col, values):
    for i, x in enumerate(values):
        ws.cell(row, col + i, x)
def pct(ws, row, col, values):
    for i, x in enumerate(values):
        c = ws.cell(row, col + i, x)
        c.number_format = "0.00%"
h["A1"] = "平曲线参数数据"
h["J1"] = 0
# The same azimuth as a D.MMSS number and as degree text.
put(h, 3, 2, ["K0+000", 100, 1000, 500, 45.3012, 0, 0])
put(h, 4, 2, ["K0+100", "K0+250.5", 1061.6789, 573.4567, "045°30′12.00″", 0, -650])
put(v, 3, 2, ["K0+000", 100, 0])
put(v, 4, 2, [500, 105.25, 3000])
put(v, 5, 2, ["K1+000", 101, 0])
# Crossfalls: percent cells (showing -2.00%), and a percent typed as text.
t["B4"] = "K0+000"
pct(t, 4, 3, [-0.02, -0.02, -0.04])
t["B5"] = 300
t["C5"] = "-1.5%"
pct(t, 5, 4, [-0.02, -0.04])
t["H4"] = 0
pct(t, 4, 9, [-0.02, -0.02, -0.04])
put(t, 4, 14, [0, 3.75, 0.75, 0.5])
put(t, 4, 20, [0, 3.75, 0.75, 0.5])
put(t, 5, 20, [200, 4, 0.75, 0.5])
put(t, 6, 20, [400, 3.75, 0.75, 0.5])
)" + extra + R"(
wb.save(sys.argv[1])
)";
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Fixture {
  ScratchFolder dir;
  RecordingLauncher launcher;
  RecordingDialogs dialogs;
  FileWorkbookHost host{dir.Path(), launcher};

  std::filesystem::path Folder() const { return dir.Path(); }
  std::filesystem::path MakeWorkbook(const std::string& script,
                                     const std::string& name = "线路参数录入.xlsx") {
    auto file = dir.Path() / name;
    auto r = RunPython(dir.Path(), script, {file.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    return file;
  }
  void WriteOldFiles() {
    for (const char* f : kFiles) ASSERT_TRUE(WriteTextFile(dir.Path() / f, "old\n"));
  }
  RouteParameterImport Import(const std::filesystem::path& file) {
    return ImportRouteParameterWorkbook(file, dir.Path(), host, dialogs);
  }
};

TEST(RouteParameterImport, WritesTheSixFiles) {
  Fixture fx;
  fx.WriteOldFiles();
  auto result = fx.Import(fx.MakeWorkbook(GoodWorkbookScript()));
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.filesWritten.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadBytes(fx.Folder() / kFiles[i]), kExpected[i]) << kFiles[i];
  ASSERT_EQ(fx.dialogs.entries.size(), 1u);
  EXPECT_EQ(fx.dialogs.entries[0].text,
            "Excek表格【线路参数录入】数据转换成txt文本数据完毕，请自行查看！");
  EXPECT_EQ(fx.dialogs.entries[0].caption, "Qelvix提示");
  EXPECT_FALSE(result.workbookSaved);  // no chaining, nothing to save
}

TEST(RouteParameterImport, ReadsALegacyXlsWorkbookAlike) {
  Fixture fx;
  auto xls = fx.MakeWorkbook(R"(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
h = wb.add_sheet("平曲线 ")
v = wb.add_sheet("竖曲线 ")
t = wb.add_sheet("超高加宽")
pct = xlwt.easyxf(num_format_str="0.00%")
def put(ws, row, col, values, style=None):
    for i, x in enumerate(values):
        if style is None:
            ws.write(row - 1, col - 1 + i, x)
        else:
            ws.write(row - 1, col - 1 + i, x, style)
put(h, 1, 10, [0])
put(h, 3, 2, ["K0+000", 100, 1000, 500, 45.3012, 0, 0])
put(h, 4, 2, ["K0+100", "K0+250.5", 1061.6789, 573.4567, "045°30′12.00″", 0, -650])
put(v, 3, 2, ["K0+000", 100, 0])
put(v, 4, 2, [500, 105.25, 3000])
put(v, 5, 2, ["K1+000", 101, 0])
put(t, 4, 2, ["K0+000"])
put(t, 4, 3, [-0.02, -0.02, -0.04], pct)
put(t, 5, 2, [300])
put(t, 5, 3, [-0.015, -0.02, -0.04], pct)
put(t, 4, 8, [0])
put(t, 4, 9, [-0.02, -0.02, -0.04], pct)
put(t, 4, 14, [0, 3.75, 0.75, 0.5])
put(t, 4, 20, [0, 3.75, 0.75, 0.5])
put(t, 5, 20, [200, 4, 0.75, 0.5])
put(t, 6, 20, [400, 3.75, 0.75, 0.5])
wb.save(sys.argv[1])
)",
                             "线路参数录入.xls");
  auto result = fx.Import(xls);
  EXPECT_TRUE(result.completed) << result.errorMessage;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadBytes(fx.Folder() / kFiles[i]), kExpected[i]) << kFiles[i];
}

TEST(RouteParameterImport, EqualChainagesInRowFiveStopAndLeaveTheFiles) {
  Fixture fx;
  fx.WriteOldFiles();
  auto file = fx.MakeWorkbook(GoodWorkbookScript(R"(
put(h, 5, 2, ["K0+250.5", 250.5, 1100, 600, 45, 0, 0])
)"));
  auto result = fx.Import(file);
  EXPECT_FALSE(result.completed);
  ASSERT_EQ(fx.dialogs.entries.size(), 1u);
  EXPECT_EQ(fx.dialogs.entries[0].text,
            "缺少数据，请检查线路参数【平曲线 】第5行数据的完整性并且起终点桩号不能相同！");
  EXPECT_EQ(fx.dialogs.entries[0].caption, "错误提示");
  // Used to leave "平曲线参数.txt" cut down to rows 3–4; now no file changes.
  for (const char* f : kFiles) EXPECT_EQ(ReadBytes(fx.Folder() / f), "old\r\n") << f;
}

TEST(RouteParameterImport, AStopKeepsTheFilesOfTheSheetsBeforeIt) {
  struct Case {
    const char* spoil;
    const char* message;
    int newFiles;  // files written before the stop, in kFiles order
  } cases[] = {
      {"h[\"H3\"] = None",
       "缺少数据，请检查线路参数【平曲线 】第3行数据的完整性,起始的7条数据必须完整！", 0},
      {"h[\"E4\"] = None",
       "缺少数据，请检查线路参数【平曲线 】第4行数据的完整性并且起终点桩号不能相同！", 0},
      {"v[\"D4\"] = None", "缺少数据，请检查线路参数【竖曲线 】第4行数据的完整性！", 1},
      {"t[\"E5\"] = None", "缺少数据，请检查线路参数【超高加宽-左线横坡】第5行数据的完整性！", 2},
      {"t[\"J4\"] = None", "缺少数据，请检查线路参数【超高加宽-右线横坡】第4行数据的完整性！", 2},
      {"t[\"Q4\"] = None", "缺少数据，请检查线路参数【超高加宽-左线宽度】第4行数据的完整性！", 2},
      {"t[\"V6\"] = None", "缺少数据，请检查线路参数【超高加宽-右线宽度】第6行数据的完整性！", 2},
      {"v.title = \"竖曲线\"", "表格【线路参数录入】中没有工作表【竖曲线 】，请检查工作表名称！", 1},
  };
  for (const auto& c : cases) {
    Fixture fx;
    fx.WriteOldFiles();
    auto result = fx.Import(fx.MakeWorkbook(GoodWorkbookScript(std::string(c.spoil) + "\n")));
    EXPECT_FALSE(result.completed) << c.spoil;
    ASSERT_EQ(fx.dialogs.entries.size(), 1u) << c.spoil;
    EXPECT_EQ(fx.dialogs.entries[0].text, c.message);
    EXPECT_EQ(fx.dialogs.entries[0].caption, "错误提示");
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(ReadBytes(fx.Folder() / kFiles[i]), i < c.newFiles ? kExpected[i] : "old\r\n")
          << c.spoil << " " << kFiles[i];
  }
}

TEST(RouteParameterImport, AnUnreadableWorkbookChangesNothing) {
  Fixture fx;
  fx.WriteOldFiles();
  std::ofstream(fx.Folder() / "线路参数录入.xlsx") << "not a workbook";
  auto result = fx.Import(fx.Folder() / "线路参数录入.xlsx");
  EXPECT_FALSE(result.completed);
  ASSERT_EQ(fx.dialogs.Messages().size(), 1u);
  EXPECT_EQ(fx.dialogs.Messages()[0],
            "无法读取表格文件【线路参数录入.xlsx】，请检查文件是否为Excel表格（.xlsx或.xls）！");
  for (const char* f : kFiles) EXPECT_EQ(ReadBytes(fx.Folder() / f), "old\r\n") << f;
}

// The six files change together: one that cannot be replaced (a folder
// in its place) keeps all six as they were, with no temporary left. The
// files before it used to be replaced one by one.
TEST(RouteParameterImport, AFileThatCannotBeWrittenKeepsAllSix) {
  Fixture fx;
  fx.WriteOldFiles();
  std::filesystem::remove(fx.Folder() / "左宽.txt");
  std::filesystem::create_directory(fx.Folder() / "左宽.txt");
  auto result = fx.Import(fx.MakeWorkbook(GoodWorkbookScript()));
  EXPECT_FALSE(result.completed);
  EXPECT_TRUE(result.filesWritten.empty());
  EXPECT_EQ(fx.dialogs.Messages(),
            std::vector<std::string>{"无法写入文件【左宽.txt】，请检查参数文件夹是否可写！"});
  for (const char* f : kFiles) {
    if (std::string(f) == "左宽.txt") continue;
    EXPECT_EQ(ReadBytes(fx.Folder() / f), "old\r\n") << f;
  }
  for (const auto& e : std::filesystem::directory_iterator(fx.Folder()))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// Chaining (J1 = 1): a straight east from (1000, 500) over 100 m, an arc
// of R = 100 to the right over 100 m, a straight of 50 m. By hand: the arc
// starts at (1000, 600) heading 90°; its centre is (900, 600); after
// 1 rad it ends at (900 + 100·cos 1, 600 + 100·sin 1) = (954.0302, 684.1471)
// heading 90° + 57.2958° = 147°17′44.81″.
std::string ChainingScript(const char* firstAzimuth) {
  return GoodWorkbookScript(std::string(R"(
h["J1"] = 1
for r in range(3, 7):
    for c in range(2, 9):
        h.cell(r, c).value = None
put(h, 3, 2, [0, 100, 1000, 500, )") + firstAzimuth + R"(, 0, 0])
put(h, 4, 2, [100, 200])
put(h, 4, 7, [100, 100])
put(h, 5, 2, [200, 250])
put(h, 5, 7, [0, 0])
h["D5"] = 1
)");
}

TEST(RouteParameterImport, ChainingFillsTheStartPointsAndSavesThem) {
  Fixture fx;
  auto file = fx.MakeWorkbook(ChainingScript("90"));
  auto result = fx.Import(file);
  ASSERT_TRUE(result.completed) << result.errorMessage;
  ASSERT_TRUE(result.workbookSaved);
  EXPECT_EQ(*result.workbookSaved, file);
  std::string lines = ReadBytes(fx.Folder() / "平曲线参数.txt");
  EXPECT_EQ(lines,
            "0.000,100.000,1000.0000,500.0000,090.000000,0,0\r\n"
            "100.000,200.000,1000.0000,600.0000,090.000000,100,100\r\n"
            "200.000,250.000,954.0302,684.1471,147.174481,0,0\r\n");

  // The workbook keeps the computed values (read by openpyxl).
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* h = dump.Sheet("平曲线 ");
  ASSERT_NE(h, nullptr);
  EXPECT_NEAR(h->Cell("D4").Number(), 1000, 1e-9);
  EXPECT_NEAR(h->Cell("E4").Number(), 600, 1e-9);
  EXPECT_NEAR(h->Cell("F4").Number(), 90, 1e-9);
  EXPECT_NEAR(h->Cell("D5").Number(), 900 + 100 * std::cos(1.0), 0.00005);
  EXPECT_NEAR(h->Cell("E5").Number(), 600 + 100 * std::sin(1.0), 0.00005);
  EXPECT_NEAR(h->Cell("F5").Number(), 147.174481, 1e-6);
  // The end of the last element goes into the row below it.
  EXPECT_EQ(h->Cell("D6").kind, "n");
  EXPECT_EQ(h->Cell("C6").kind, "-");
  EXPECT_EQ(dump.Sheet("竖曲线 ")->Cell("B3").value, "K0+000");  // the rest stays
}

TEST(RouteParameterImport, ChainingWritesDegreeTextWhenTheFirstAzimuthIsText) {
  Fixture fx;
  auto file = fx.MakeWorkbook(ChainingScript("\"090°00′00.00″\""));
  auto result = fx.Import(file);
  ASSERT_TRUE(result.completed) << result.errorMessage;
  EXPECT_EQ(ReadBytes(fx.Folder() / "平曲线参数.txt"),
            "0.000,100.000,1000.0000,500.0000,090.000000,0,0\r\n"
            "100.000,200.000,1000.0000,600.0000,090.000000,100,100\r\n"
            "200.000,250.000,954.0302,684.1471,147.174481,0,0\r\n");
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  EXPECT_EQ(dump.Sheet("平曲线 ")->Cell("F4").value, "090°00′00.00″");
  EXPECT_EQ(dump.Sheet("平曲线 ")->Cell("F5").value, "147°17′44.81″");
}

// A legacy .xls workbook (written by xlwt) with chaining: a straight east
// from (1000, 500) over 100 m, then an arc of R 100 starting at (1000, 600).
const char* const kChainingXlsScript = R"(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
h = wb.add_sheet("平曲线 ")
v = wb.add_sheet("竖曲线 ")
t = wb.add_sheet("超高加宽")
h.write(0, 9, 1)
for c, x in enumerate([0, 100, 1000, 500, 90, 0, 0]):
    h.write(2, 1 + c, x)
for c, x in enumerate([100, 200, 0, 0, 0, 100, 100]):
    h.write(3, 1 + c, x)
wb.save(sys.argv[1])
)";

TEST(RouteParameterImport, ChainingFromAnXlsSavesAnXlsxBesideIt) {
  Fixture fx;
  auto xls = fx.MakeWorkbook(kChainingXlsScript, "线路参数录入.xls");
  auto result = fx.Import(xls);
  ASSERT_TRUE(result.completed) << result.errorMessage;
  ASSERT_TRUE(result.workbookSaved);
  EXPECT_EQ(*result.workbookSaved, fx.Folder() / "线路参数录入.xlsx");
  // The saved copy is the newer one, so the hub reads it next time.
  EXPECT_EQ(FindInputWorkbook(fx.Folder()), fx.Folder() / "线路参数录入.xlsx");
  auto read = fx.host.Open(*result.workbookSaved);
  ASSERT_TRUE(read.workbook);
  EXPECT_EQ(read.workbook->Find("平曲线 ")->Value("E4"), CellValue::Number(600));
}

// The .xlsx beside an .xls are the user's: they used to be replaced by the
// chaining results without a word.
TEST(RouteParameterImport, ChainingFromAnXlsNeverReplacesAWorkbookBesideIt) {
  Fixture fx;
  auto xls = fx.MakeWorkbook(kChainingXlsScript, "线路参数录入.xls");
  fx.dir.WriteBytes("线路参数录入.xlsx", "the user's own");
  fx.dir.WriteBytes("线路参数录入(2).xlsx", "and another");
  auto result = fx.Import(xls);
  ASSERT_TRUE(result.completed) << result.errorMessage;
  const auto saved = fx.Folder() / "线路参数录入(3).xlsx";
  EXPECT_EQ(result.workbookSaved, saved);
  EXPECT_EQ(ReadBytes(fx.Folder() / "线路参数录入.xlsx"), "the user's own");
  EXPECT_EQ(ReadBytes(fx.Folder() / "线路参数录入(2).xlsx"), "and another");
  auto read = fx.host.Open(saved);
  ASSERT_TRUE(read.workbook) << read.error;
  EXPECT_EQ(read.workbook->Find("平曲线 ")->Value("E4"), CellValue::Number(600));
  // Where it went, then the completion.
  ASSERT_EQ(fx.dialogs.entries.size(), 2u);
  EXPECT_EQ(fx.dialogs.entries[0].text,
            "计算出的线元起点数据已另存为表格【线路参数录入(3).xlsx】（.xls表格不能直接写回）！");
  EXPECT_EQ(fx.dialogs.entries[0].caption, "Qelvix提示");
  EXPECT_EQ(fx.dialogs.entries[1].text, kExcelToTxtDoneText);
}

// Chaining results that cannot be written back make the import fail, with
// no completion message; it used to report both and succeed. A name so long
// that no temporary file fits beside it makes the write-back fail (also for
// root, whom file rights do not stop).
TEST(RouteParameterImport, AFailedWriteBackFailsTheImport) {
  Fixture fx;
  auto file = fx.MakeWorkbook(ChainingScript("90"), "线路参数录入" + std::string(225, 'a') + ".xlsx");
  const std::string before = ReadBytes(file);
  auto result = fx.Import(file);
  EXPECT_FALSE(result.completed);
  EXPECT_FALSE(result.workbookSaved);
  EXPECT_EQ(result.errorMessage, kChainingNotSavedText);
  EXPECT_EQ(fx.dialogs.Messages(), std::vector<std::string>{kChainingNotSavedText});
  EXPECT_EQ(fx.dialogs.entries[0].caption, "错误提示");
  EXPECT_EQ(ReadBytes(file), before);
  // The parameter files are written by then.
  EXPECT_EQ(ReadBytes(fx.Folder() / "平曲线参数.txt"),
            "0.000,100.000,1000.0000,500.0000,090.000000,0,0\r\n"
            "100.000,200.000,1000.0000,600.0000,090.000000,100,100\r\n"
            "200.000,250.000,954.0302,684.1471,147.174481,0,0\r\n");
}

TEST(RouteParameterImport, RoundTripThroughTxtToExcel) {
  Fixture fx;
  fx.Import(fx.MakeWorkbook(GoodWorkbookScript()));
  for (int i = 0; i < 6; ++i) ASSERT_EQ(ReadBytes(fx.Folder() / kFiles[i]), kExpected[i]);
  // txt→Excel, the workbook saved under the input workbook's name, Excel→txt.
  auto exported = ConvertTxtToExcel(fx.Folder(), "K", fx.host, fx.dialogs);
  ASSERT_TRUE(exported);
  std::filesystem::remove(fx.Folder() / "线路参数录入.xlsx");
  std::filesystem::copy_file(*exported, fx.Folder() / "线路参数录入.xlsx");
  for (const char* f : kFiles) std::filesystem::remove(fx.Folder() / f);
  auto result = ConvertExcelToTxt(fx.Folder(), fx.host, fx.dialogs);
  EXPECT_TRUE(result.completed) << result.errorMessage;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadBytes(fx.Folder() / kFiles[i]), kExpected[i]) << kFiles[i];
}

TEST(RouteParameterImport, WithoutAnInputWorkbookTheSampleIsOffered) {
  Fixture fx;
  fx.dialogs.answers = {false};
  auto none = ConvertExcelToTxt(fx.Folder(), fx.host, fx.dialogs);
  EXPECT_FALSE(none.completed);
  ASSERT_EQ(fx.dialogs.entries.size(), 1u);
  EXPECT_EQ(fx.dialogs.entries[0].kind, "okcancel");
  EXPECT_EQ(fx.dialogs.entries[0].text,
            "本项目参数文件内没有找到'线路参数录入'表格，是否复制样本Excel表格【线路参数录入】到项目"
            "参数文件内，并打开修改成新项目参数后保存--再次点击此按钮即可生成所有文本参数？");
  EXPECT_EQ(fx.dialogs.entries[0].caption, "错误提示");
  EXPECT_FALSE(FindInputWorkbook(fx.Folder()));

  // OK: the sample is put into the folder and opened for editing.
  ConvertExcelToTxt(fx.Folder(), fx.host, fx.dialogs);
  auto sample = fx.Folder() / "线路参数录入.xlsx";
  ASSERT_TRUE(std::filesystem::exists(sample));
  ASSERT_EQ(fx.launcher.opened.size(), 1u);
  EXPECT_EQ(fx.launcher.opened[0], sample);
  EXPECT_FALSE(std::filesystem::exists(fx.Folder() / "平曲线参数.txt"));
  // The next click converts the sample.
  auto result = ConvertExcelToTxt(fx.Folder(), fx.host, fx.dialogs);
  EXPECT_TRUE(result.completed) << result.errorMessage;
  EXPECT_EQ(ReadBytes(fx.Folder() / "平曲线参数.txt"),
            "0.000,100.000,1000.0000,500.0000,045.000000,0,0\r\n");
  EXPECT_EQ(ReadBytes(fx.Folder() / "左横.txt"), "0.000,-2,-2,-4\r\n");
}

TEST(RouteParameterImport, TheNewerOfXlsxAndXlsIsRead) {
  Fixture fx;
  auto xlsx = fx.MakeWorkbook(GoodWorkbookScript(), "线路参数录入.xlsx");
  auto xls = fx.Folder() / "线路参数录入.xls";
  std::filesystem::copy_file(xlsx, xls);
  auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(xlsx, now - std::chrono::hours(1));
  std::filesystem::last_write_time(xls, now);
  EXPECT_EQ(FindInputWorkbook(fx.Folder()), xls);
  std::filesystem::last_write_time(xlsx, now + std::chrono::seconds(1));
  EXPECT_EQ(FindInputWorkbook(fx.Folder()), xlsx);
  std::filesystem::remove(xlsx);
  EXPECT_EQ(FindInputWorkbook(fx.Folder()), xls);
}

}  // namespace
}  // namespace qelvix
