// Survey point files: the two layouts, the file-name check, lines that give
// no point, and reading a GBK file from disk.
#include "exchange/survey_points.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

// In the CASS layout the fields are id, code, Y, X, Z, so the third field lands in y and the
// fourth in x, the reverse of the IdXyz order; the empty code field is accepted, and the trailing
// CR LF yields neither a second point nor a rejection.
TEST(SurveyPointsTest, CassLineInTheDefaultLayout) {
  // 编号, 代码 (empty), Y, X, Z.
  const SurveyPointList list =
      ParseSurveyPoints("12,,503210.123,3401234.567,402.5\r\n", SurveyPointLayout::kCass);
  ASSERT_EQ(list.points.size(), 1u);
  EXPECT_TRUE(list.rejected.empty());
  EXPECT_EQ(list.points[0].id, "12");
  EXPECT_DOUBLE_EQ(list.points[0].x, 3401234.567);
  EXPECT_DOUBLE_EQ(list.points[0].y, 503210.123);
  EXPECT_DOUBLE_EQ(list.points[0].z, 402.5);
}

// IdXyz reads id, X, Y, Z in that order; the second line has only three fields and still gives a
// point.
TEST(SurveyPointsTest, IdXyzLayout) {
  const SurveyPointList list =
      ParseSurveyPoints("A1,3401234.567,503210.123,402.5\nA2, 10 ,20\n", SurveyPointLayout::kIdXyz);
  ASSERT_EQ(list.points.size(), 2u);
  EXPECT_EQ(list.points[0].id, "A1");
  EXPECT_DOUBLE_EQ(list.points[0].x, 3401234.567);
  EXPECT_DOUBLE_EQ(list.points[0].y, 503210.123);
  EXPECT_DOUBLE_EQ(list.points[0].z, 402.5);
  // Blanks around a field are dropped; a missing elevation reads as 0.
  EXPECT_DOUBLE_EQ(list.points[1].x, 10);
  EXPECT_DOUBLE_EQ(list.points[1].y, 20);
  EXPECT_DOUBLE_EQ(list.points[1].z, 0);
}

// The two CASS-style headings select their layouts; empty selector text falls back to kIdXyz.
TEST(SurveyPointsTest, LayoutOfTheSelectorText) {
  EXPECT_EQ(SurveyPointLayoutOf("编号,代码,Y,X,Z"), SurveyPointLayout::kCass);
  EXPECT_EQ(SurveyPointLayoutOf("编号,X,Y,Z"), SurveyPointLayout::kIdXyz);
  EXPECT_EQ(SurveyPointLayoutOf(""), SurveyPointLayout::kIdXyz);
}

// Line numbers are 1-based and count every line, the skipped blank one included; the heading is
// rejected like any other line whose Y is not a number, and a line with code "T" and an empty Z
// still gives a point.
TEST(SurveyPointsTest, LinesWithoutAPointAreListedAndSkipped) {
  const std::string text =
      "编号,代码,Y,X,Z\r\n"            // 1: a heading
      "1,,503210.1,3401234.5,402.5\r\n"  // 2
      "\r\n"                             // 3: blank, skipped silently
      "2,,503211.1\r\n"                  // 4: no X
      "3,,abc,3401236.5,402\r\n"         // 5: Y not a number
      "4,,503213.1,,401\r\n"             // 6: X empty
      "5,,503214.1,3401238.5,4o2\r\n"    // 7: Z not a number
      "6,T,503215.1,3401239.5,\r\n";     // 8: empty Z reads as 0
  const SurveyPointList list = ParseSurveyPoints(text, SurveyPointLayout::kCass);
  ASSERT_EQ(list.points.size(), 2u);
  EXPECT_EQ(list.points[0].id, "1");
  EXPECT_EQ(list.points[1].id, "6");
  EXPECT_DOUBLE_EQ(list.points[1].z, 0);
  ASSERT_EQ(list.rejected.size(), 5u);
  const int lines[] = {1, 4, 5, 6, 7};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list.rejected[i].lineNumber, lines[i]);
  // The stored text of a rejected line is the line without its CR LF.
  EXPECT_EQ(list.rejected[1].text, "2,,503211.1");

  // With a limit of 2 the notice gives the total of 5, quotes only the first two rejected lines as
  // "第n行：text" and counts the other 3 in one sentence; an empty list gives an empty notice.
  const std::string notice = RejectedPointLinesText(list.rejected, 2);
  EXPECT_NE(notice.find("以下5行"), std::string::npos) << notice;
  EXPECT_NE(notice.find("\n第1行：编号,代码,Y,X,Z"), std::string::npos) << notice;
  EXPECT_NE(notice.find("\n第4行：2,,503211.1"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("第5行"), std::string::npos) << notice;
  EXPECT_NE(notice.find("另有3行"), std::string::npos) << notice;
  EXPECT_EQ(RejectedPointLinesText({}), "");
}

// Only an all-lower or all-upper dat, txt or csv as the last extension is accepted: mixed case, a
// bare "csv" with no dot and a further ".bak" are refused.
TEST(SurveyPointsTest, FileNameExtensions) {
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {
      {"points.dat", true}, {"points.DAT", true}, {"points.txt", true}, {"points.TXT", true},
      {"points.csv", true}, {"points.CSV", true}, {"points.Csv", false}, {"points.cSV", false},
      {"points.xls", false}, {"points", false},   {"csv", false},       {"a.dat.bak", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSurveyPointFileName(c.name), c.accepted) << c.name;
}

// WriteTextFile stores the first file as GBK and ReadSurveyPoints decodes it back to the UTF-8 id;
// the second file is written raw with a UTF-8 byte order mark, which must not end up in the id; a
// missing file gives an empty list rather than an error.
TEST(SurveyPointsTest, ReadsGbkAndUtf8WithBom) {
  testing_support::ScratchFolder folder;
  const auto gbk = folder.Path() / "点.dat";
  ASSERT_TRUE(WriteTextFile(gbk, "桩1,,500.5,300.25,10\r\n"));
  SurveyPointList list = ReadSurveyPoints(gbk, SurveyPointLayout::kCass);
  ASSERT_EQ(list.points.size(), 1u);
  EXPECT_EQ(list.points[0].id, "桩1");
  EXPECT_DOUBLE_EQ(list.points[0].x, 300.25);

  const auto utf8 = folder.Path() / "点.csv";
  folder.WriteBytes("点.csv", "\xEF\xBB\xBF桩2,300.25,500.5,10\r\n");
  list = ReadSurveyPoints(utf8, SurveyPointLayout::kIdXyz);
  ASSERT_EQ(list.points.size(), 1u);
  EXPECT_EQ(list.points[0].id, "桩2");
  EXPECT_DOUBLE_EQ(list.points[0].y, 500.5);

  EXPECT_TRUE(ReadSurveyPoints(folder.Path() / "missing.dat", SurveyPointLayout::kCass)
                  .points.empty());
}

}  // namespace
}  // namespace qelvix
