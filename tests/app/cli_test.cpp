// qelvix-cli through RunCli on a workspace built here with geometry simple
// enough to compute by hand: one straight of 1000 m from (1000, 2000) with
// azimuth 45°, a crest vertical curve and a template of three zones.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qelvix {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qelvix-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;

    // Project "直线" (first in the list): the straight, the crest profile of
    // (0, 100), (100, 101, R 2000), (200, 100), and on both sides zones of
    // 3.75, 0.75, 0.5 m falling at 2, 2 and 4 %.
    fs::path p = root_ / "直线" / "参数文件";
    WriteBytes(p / "平曲线参数.txt", "0.000,1000.000,1000.0000,2000.0000,45.000000,0,0\r\n");
    WriteBytes(p / "竖曲线参数.txt", "0.000,100.0000,0\r\n100.000,101.0000,2000\r\n200.000,100.0000,0\r\n");
    for (const char* side : {"左", "右"}) {
      WriteBytes(p / (std::string(side) + "宽.txt"),
                 "0.000,3.750,0.750,0.500\r\n1000.000,3.750,0.750,0.500\r\n");
      WriteBytes(p / (std::string(side) + "横.txt"), "0.000,-2,-2,-4\r\n1000.000,-2,-2,-4\r\n");
    }
    fs::create_directories(root_ / "直线" / "计算结果");

    // Project "超高": the same straight, a level profile at 100 m and a right
    // crossfall that runs from -2 % at 100 to +4 % at 200.
    fs::path q = root_ / "超高" / "参数文件";
    WriteBytes(q / "平曲线参数.txt", "0.000,1000.000,1000.0000,2000.0000,45.000000,0,0\r\n");
    WriteBytes(q / "竖曲线参数.txt", "0.000,100.0000,0\r\n1000.000,100.0000,0\r\n");
    WriteBytes(q / "右宽.txt", "0.000,3.750,0.750,0.500\r\n1000.000,3.750,0.750,0.500\r\n");
    WriteBytes(q / "右横.txt", "100.000,-2,-2,-2\r\n200.000,4,4,4\r\n");
    WriteBytes(q / "左宽.txt", "");
    WriteBytes(q / "左横.txt", "");
    fs::create_directories(root_ / "超高" / "计算结果");

    // Project "空": folders but no line element.
    fs::create_directories(root_ / "空" / "参数文件");
    fs::create_directories(root_ / "空" / "计算结果");

    // 直线, 超高, 空 in GBK, CR LF.
    WriteBytes(root_ / "项目名称.txt",
               "\xD6\xB1\xCF\xDF\r\n\xB3\xAC\xB8\xDF\r\n\xBF\xD5\r\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  CliRun Run(std::vector<std::string> args, const std::string& input = "") {
    std::vector<std::string> all = {"--workspace", root_.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = RunCli(all, "/nonexistent", {in, out, err});
    return {status, out.str(), err.str()};
  }

  fs::path root_;
};

// Coordinates of a point on the straight: chainage c, offset o square to it.
std::string PointText(double c, double o) {
  const double k = std::cos(3.14159265358979 / 4);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7f,%.7f", 1000 + c * k - o * k, 2000 + c * k + o * k);
  return buf;
}

TEST_F(CliTest, RangeOfAlignmentAndProfile) {
  CliRun r = Run({"--project", "直线", "range"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "kind,start,end\nalignment,0.000,1000.000\nprofile,0.000,200.000\n");
  // Without --project the first project of the list is used.
  EXPECT_EQ(Run({"range"}).out, r.out);
}

TEST_F(CliTest, ForwardComputesCoordinatesElevationsAndAzimuth) {
  // Hand values: centre = (1000, 2000) + c·(cos 45°, sin 45°); the offset
  // point lies o metres along azimuth 45° + angle. Profile: crest of
  // R 2000 with T = 20 at K0+100 (100.9000), 100.8750 at 90, tangent 1 %
  // before 80. Template: -2 % over 3.75 m, -2 % over 0.75 m, -4 % over 0.5 m.
  CliRun r = Run({"--project", "直线", "forward"},
                 "100,5\n"        // zone 3: 100.9 - 0.075 - 0.015 - 0.02
                 "K0+090,-2\n"    // chainage text, left side: 100.875 - 0.04
                 "50,3,45\n"      // skewed: no design elevation at the point
                 "300\n"          // beyond the profile
                 "1000\n"         // the end of the alignment is evaluated
                 "1000.001,1\n"); // one millimetre beyond it is not
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected = {
      "chainage,station,offset,angle,x,y,elevation,profile,azimuth,status",
      "100,K0+100.000,5,90,1067.1751,2074.2462,100.7900,100.9000,45.000000,ok",
      "90,K0+090.000,-2,90,1065.0538,2062.2254,100.8350,100.8750,45.000000,ok",
      "50,K0+050.000,3,45,1035.3553,2038.3553,,100.5000,45.000000,ok",
      "300,K0+300.000,0,90,1212.1320,2212.1320,,,45.000000,ok",
      "1000,K1+000.000,0,90,1707.1068,2707.1068,,,45.000000,ok",
      "1000.001,K1+000.001,1,90,,,,,,out_of_range",
  };
  EXPECT_EQ(Lines(r.out), expected);
  EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, InverseFindsChainageAndOffset) {
  std::string input = "P1," + PointText(500, 5) + "\n" +       // 5 m right of K0+500
                      "P2," + PointText(100, -2) + ",100.5\n" +  // 2 m left of K0+100, with z
                      "P3," + PointText(1200, 0) + "\n";        // foot beyond the end
  CliRun r = Run({"--project", "直线", "inverse"}, input);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "id,x,y,z,chainage,station,offset,elevation,profile,status");
  auto fieldsAfterXyz = [](const std::string& line) {
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) pos = line.find(',', pos) + 1;
    return line.substr(pos);
  };
  // K0+500 lies beyond the profile: no elevations.
  EXPECT_EQ(fieldsAfterXyz(lines[1]), "500.000,K0+500.000,5.000,,,ok");
  EXPECT_EQ(lines[2].substr(0, 3), "P2,");
  EXPECT_NE(lines[2].find(",100.5,"), std::string::npos);
  // 100.9 on the centre line, 2 m at -2 %.
  EXPECT_EQ(fieldsAfterXyz(lines[2]), "100.000,K0+100.000,-2.000,100.8600,100.9000,ok");
  EXPECT_EQ(lines[3].substr(lines[3].rfind(',') + 1), "unverified");
}

TEST_F(CliTest, ProfileAndTemplateQueries) {
  CliRun p = Run({"--project", "直线", "profile"}, "0\n75\n90\n110\nK0+100\n200\n200.001\n");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(Lines(p.out), (std::vector<std::string>{
                              "chainage,elevation", "0,100.0000", "75,100.7500", "90,100.8750",
                              "110,100.8750", "100,100.9000", "200,100.0000",
                              "200.001,竖曲线超限！"}));

  CliRun t = Run({"--project", "直线", "template"}, "100,2\n100,-4\n100,10\n100\n");
  EXPECT_EQ(t.status, 0) << t.err;
  EXPECT_EQ(Lines(t.out), (std::vector<std::string>{
                              "chainage,offset,elevation,crossfall",
                              "100,2,100.8600,-2.0000",     // 100.9 - 0.04
                              "100,-4,100.8200,-2.0000",    // 100.9 - 0.075 - 0.005
                              "100,10,100.7900,-4.0000",    // beyond the template: outer edge
                              "100,0,100.9000,-2.0000"}));  // offset 0: the right side
}

TEST_F(CliTest, TransitionModesGovernTheSuperelevationRun) {
  // Crossfall from -2 % at 100 to +4 % at 200; at 125 (t = 0.25):
  // linear -0.5, cubic -2 + 6(3t² - 2t³) = -1.0625, quartic -2 + 6(4t³ - 3t⁴) = -1.6953125.
  struct Case {
    const char* modes;
    const char* line;
  } cases[] = {
      {"11", "125,1,99.9950,-0.5000"},
      {"13", "125,1,99.9894,-1.0625"},
      {"14", "125,1,99.9830,-1.6953"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modes);
    CliRun r = Run({"--project", "超高", "--modes", c.modes, "template"}, "125,1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).at(1), c.line);
  }
}

TEST_F(CliTest, BadLinesAreReportedSkippedAndFailTheRun) {
  CliRun r = Run({"--project", "直线", "forward"},
                 "chainage,offset\n"  // a header line is not a chainage
                 "100\n"
                 "\n"                 // blank lines are skipped silently
                 "abc\n"
                 "200,x\n"
                 "K1+34.5\n"          // metres need three digits
                 "1,2,3,4\n"
                 "150,1,90\r\n");     // CR LF input
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 4), "100,");
  EXPECT_EQ(lines[2].substr(0, 20), "150,K0+150.000,1,90,");
  for (const char* n : {"line 1:", "line 4:", "line 5:", "line 6:", "line 7:"})
    EXPECT_NE(r.err.find(n), std::string::npos) << n << "\n" << r.err;
  EXPECT_EQ(r.err.find("line 2:"), std::string::npos);
  EXPECT_EQ(r.err.find("line 3:"), std::string::npos);

  CliRun inv = Run({"--project", "直线", "inverse"}, "P1,1000\nP2,a,b\nP3,1,2,zz\n");
  EXPECT_EQ(inv.status, 1);
  EXPECT_EQ(Lines(inv.out).size(), 1u);
  for (const char* n : {"line 1:", "line 2:", "line 3:"})
    EXPECT_NE(inv.err.find(n), std::string::npos) << n;
}

TEST_F(CliTest, MissingProjectOrWorkspaceIsAUsageError) {
  CliRun r = Run({"--project", "没有", "forward"}, "100\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("您选择的【没有】项目文件夹不存在，请检查！"), std::string::npos) << r.err;

  std::istringstream in("100\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunCli({"--workspace", (root_ / "nowhere").string(), "range"}, "/nonexistent",
                   {in, out, err}),
            2);
  EXPECT_FALSE(err.str().empty());
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));  // nothing is created

  // A name that reaches outside the workspace is refused.
  EXPECT_EQ(Run({"--project", "../" + root_.filename().string() + "/直线", "range"}).status, 2);

  EXPECT_EQ(Run({"--project", "直线", "--input", (root_ / "none.csv").string(), "forward"}).status,
            2);
  EXPECT_EQ(Run({"nonsense"}).status, 2);
  EXPECT_EQ(Run({"--modes", "2", "range"}).status, 2);
  EXPECT_EQ(Run({"forward", "--keep-start"}).status, 2);
  EXPECT_EQ(Run({}).status, 2);
  EXPECT_EQ(Run({"--help"}).status, 0);
}

TEST_F(CliTest, EngineMessageIsShownOncePerRunAndFailsIt) {
  CliRun r = Run({"--project", "空", "forward"}, "100\n200\n300\n");
  EXPECT_EQ(r.status, 1);
  std::string message = "错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！";
  size_t first = r.err.find(message);
  ASSERT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(message, first + 1), std::string::npos);
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].substr(lines[i].rfind(',') + 1), "out_of_range");
}

TEST_F(CliTest, InputFileInCodePage936) {
  // "桩号1" in GBK (D7 AE BA C5 31), CR LF line ends, as a survey program
  // on a Chinese Windows system saves it.
  fs::path file = root_ / "points.csv";
  WriteBytes(file, "\xD7\xAE\xBA\xC5" "1," + PointText(100, -2) + "\r\n");
  CliRun r = Run({"--project", "直线", "--input", file.string(), "inverse"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 8), "桩号1,");

  // The same file in UTF-8 with a byte-order mark.
  WriteBytes(file, "\xEF\xBB\xBF桩号1," + PointText(100, -2) + "\r\n");
  r = Run({"--project", "直线", "--input", file.string(), "inverse"});
  EXPECT_EQ(Lines(r.out).at(1).substr(0, 8), "桩号1,");
  EXPECT_NE(lines[1].find(",100.000,K0+100.000,-2.000,"), std::string::npos) << lines[1];
}

TEST_F(CliTest, StationColumnUsesThePrefix) {
  // The chainage text of the prefix, always three decimals; a negative
  // chainage puts the minus before the prefix.
  CliRun f = Run({"--project", "直线", "--prefix", "AK", "forward"}, "1234.5\n-5.5\n");
  std::vector<std::string> lines = Lines(f.out);
  ASSERT_EQ(lines.size(), 3u) << f.err;
  EXPECT_EQ(lines[1].substr(0, 19), "1234.5,AK1+234.500,");
  EXPECT_EQ(lines[2].substr(0, 18), "-5.5,-AK0+005.500,");

  CliRun i = Run({"--project", "直线", "--prefix", "ZK", "inverse"}, "P," + PointText(345.6, 1) + "\n");
  EXPECT_NE(Lines(i.out).at(1).find(",345.600,ZK0+345.600,1.000,"), std::string::npos) << i.out;
}

TEST_F(CliTest, EmptyProjectNameIsRefused) {
  // An empty name would otherwise silently mean the first project.
  for (auto args : {std::vector<std::string>{"--project", "", "range"},
                    std::vector<std::string>{"--project=", "range"}}) {
    CliRun r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--project needs a project name"), std::string::npos) << r.err;
  }
}

TEST_F(CliTest, OutputThatCannotBeWrittenFailsTheRun) {
  // A stream buffer that refuses every byte, as a full disk does.
  struct FullBuffer : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  } full;
  std::ostream out(&full);
  std::ostringstream err;
  for (const char* command : {"range", "forward", "inverse", "profile"}) {
    SCOPED_TRACE(command);
    std::istringstream in(std::string(command) == "inverse" ? "P,1000,2000\n" : "100\n");
    out.clear();
    err.str("");
    EXPECT_EQ(RunCli({"--workspace", root_.string(), "--project", "直线", command}, "/nonexistent",
                     {in, out, err}),
              1);
    EXPECT_NE(err.str().find("writing the output failed"), std::string::npos) << err.str();
  }
}

TEST_F(CliTest, ByteOrderMarkOnStandardInputAndLongBadLines) {
  // A byte-order mark before the first line (a file saved by a UTF-8 editor
  // and piped in) belongs to no field.
  CliRun r = Run({"--project", "直线", "profile"}, "\xEF\xBB\xBF" "75\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).at(1), "75,100.7500");

  // A malformed line is quoted with at most 200 characters.
  const std::string longLine = std::string(300000, 'x');
  CliRun bad = Run({"--project", "直线", "profile"}, "75\n" + longLine + "\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_LT(bad.err.size(), 400u);
  EXPECT_NE(bad.err.find("line 2:"), std::string::npos);
  EXPECT_NE(bad.err.find(std::string(200, 'x') + "…"), std::string::npos);
  EXPECT_EQ(bad.err.find(std::string(201, 'x')), std::string::npos);
}

}  // namespace
}  // namespace qelvix
