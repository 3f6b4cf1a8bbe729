// The intersection-point data: "交点数据.txt" read into the grid and written
// back from it, byte for byte, and the values that keep it from being saved.
#include "params/intersection_point_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "files/text_file.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

using testing_support::ScratchFolder;

// A file as the editor writes it: start chainage, start point, three IPs
// (one left of its name a blank, one angle point), end point.
const char* const kFile =
    "12345.600\r\n"
    "QD,3412003.4520,501217.8830,0,0,0\r\n"
    "JD1,3412651.2310,501420.8870,1200,150,150\r\n"
    " 交点2,3413100.5120,502310.4410,650.5,120,180\r\n"
    "JD3,3413950.7740,502580.1350,0,0,0\r\n"
    "ZD,3417900.3330,506100.9990,0,0,0\r\n";

TEST(IntersectionPointFile, ReadsAsTheWindowLoadsIt) {
  const IntersectionPointData data = ParseIntersectionPointFile(GbkToUtf8(Utf8ToGbk(kFile)));
  EXPECT_EQ(data.startChainage, "12345.6");
  ASSERT_EQ(data.rows.size(), 5u);
  const IntersectionPointRow& ip = data.rows[2];
  EXPECT_EQ(ip.name, " 交点2");
  EXPECT_EQ(ip.x, "3413100.5120");
  EXPECT_EQ(ip.radius, "650.5");
  EXPECT_EQ(ip.exitSpiral, "180");
  // Start and end point carry no curve.
  for (const IntersectionPointRow* end : {&data.rows.front(), &data.rows.back()}) {
    EXPECT_EQ(end->radius, "");
    EXPECT_EQ(end->entrySpiral, "");
    EXPECT_EQ(end->exitSpiral, "");
  }
  EXPECT_EQ(UsedRowCount(data), 5u);
  // A value that is not a number stays as it is, so that saving names it.
  EXPECT_EQ(ParseIntersectionPointFile("0\r\nA,1O0,2\r\n").rows[0].x, "1O0");
}

// The editor refuses nothing it wrote and writes the same bytes again.
TEST(IntersectionPointFile, RoundTripsByteForByte) {
  ScratchFolder folder;
  const auto file = folder.Path() / kIntersectionPointFileName;
  ASSERT_TRUE(WriteTextFile(file, kFile));
  const std::string bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();

  MemoryGridCells grid(2, kIntersectionPointGridCols);
  const IntersectionPointData loaded = ParseIntersectionPointFile(ReadTextFile(file));
  FillIntersectionPointGrid(grid, loaded);
  EXPECT_EQ(grid.Rows(), 7);  // header, five rows, one empty row
  EXPECT_EQ(grid.Text(0, 4), "交点半径R");
  const IntersectionPointFileText saved =
      IntersectionPointFileTextOf(IntersectionPointDataOf(grid, loaded.startChainage));
  ASSERT_TRUE(saved.ok) << saved.message;
  ASSERT_TRUE(WriteTextFile(file, saved.text));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST(IntersectionPointFile, WritesTheTypedGrid) {
  IntersectionPointData data;
  data.startChainage = "K1+234.5";
  data.rows = {{"QD", "100", "200.12346", "", "", ""},
               {"JD1", " 1000.5 ", "300", "-800", "", "60"},  // empty Ls1 is 0, R unsigned
               {"", "5", "6", "", "", ""},                     // no name: left out
               {"ZD", "2000", "400", "", "", ""},
               {"", "", "", "", "", ""}};
  const IntersectionPointFileText t = IntersectionPointFileTextOf(data);
  ASSERT_TRUE(t.ok) << t.message;
  EXPECT_EQ(t.text,
            "1234.500\n"
            "QD,100.0000,200.1235,0,0,0\n"
            "JD1,1000.5000,300.0000,800,0,60\n"
            "ZD,2000.0000,400.0000,0,0,0\n");
  // The table uses the rows up to the first one lacking a name.
  EXPECT_EQ(UsedRowCount(data), 2u);
}

TEST(IntersectionPointFile, RefusesWhatDoesNotReadNamingRowAndColumn) {
  auto withCell = [](int row, int col, const char* text) {
    IntersectionPointData data;
    data.startChainage = "0";
    data.rows = {{"QD", "0", "0", "", "", ""}, {"JD1", "100", "0", "500", "", ""},
                 {"ZD", "200", "100", "", "", ""}};
    std::string* cells[] = {nullptr,
                            &data.rows[row].name,
                            &data.rows[row].x,
                            &data.rows[row].y,
                            &data.rows[row].radius,
                            &data.rows[row].entrySpiral,
                            &data.rows[row].exitSpiral};
    *cells[col] = text;
    return data;
  };
  IntersectionPointData noStart = withCell(0, 1, "QD");
  noStart.startChainage = " ";
  IntersectionPointData badStart = withCell(0, 1, "QD");
  badStart.startChainage = "1.2.3";
  struct Case {
    IntersectionPointData data;
    const char* message;
  };
  const Case cases[] = {
      {noStart, "缺少起点桩号"},
      {badStart, "起点桩号“1.2.3”不是数字，请改正后再保存！"},
      {withCell(1, 2, "1+2"), "第2行第2列【交点X坐标】的数据“1+2”不是数字，请改正后再保存！"},
      {withCell(2, 3, "3;4"), "第3行第3列【交点Y坐标】的数据“3;4”不是数字，请改正后再保存！"},
      {withCell(1, 5, "-"), "第2行第5列【第一缓和Ls1】的数据“-”不是数字，请改正后再保存！"},
      {withCell(1, 6, "1e999"), "第2行第6列【第二缓和Ls2】的数据“1e999”不是数字，请改正后再保存！"},
      {withCell(1, 1, "JD,1"), "第2行第1列【交点编号】的数据“JD,1”含有逗号，请删除逗号后再保存！"},
  };
  for (const Case& c : cases) {
    const IntersectionPointFileText t = IntersectionPointFileTextOf(c.data);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.message, c.message);
    EXPECT_EQ(t.text, "");
  }
  // Before line elements are made only the rows used count, and an empty
  // start chainage is allowed there.
  IntersectionPointData unused = withCell(2, 1, "");
  unused.rows.push_back({"X", "bad", "0", "", "", ""});
  unused.startChainage = "";
  EXPECT_EQ(UnreadableValueMessage(unused, UsedRowCount(unused)), "");
}

}  // namespace
}  // namespace qelvix
