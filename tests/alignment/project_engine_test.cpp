// The engine of one action: parameter files read once at construction, the
// missing-line-element message once per engine, and files of every kind of
// damage read without failing.
#include "alignment/project_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/recording_dialogs.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

using TempFolder = testing_support::ScratchFolder;

constexpr const char* kOut = "平曲线超限！";

// A project on disk: one straight due north from (1000, 1000), a level
// profile at 50, and a template of 3.5 m at -2 % on both sides.
void WriteProject(const fs::path& folder) {
  ASSERT_TRUE(WriteTextFile(folder / kAlignmentFileName,
                            "0.000,1000.000,1000.0000,1000.0000,0.000000,0,0\n"));
  ASSERT_TRUE(WriteTextFile(folder / kProfileFileName, "0.000,50.0000,0\n1000.000,50.0000,0\n"));
  for (const char* name : {kLeftWidthFileName, kRightWidthFileName})
    ASSERT_TRUE(WriteTextFile(folder / name, "0.000,3.500,0.000,0.000\n1000.000,3.500,0.000,0.000\n"));
  for (const char* name : {kLeftCrossfallFileName, kRightCrossfallFileName})
    ASSERT_TRUE(WriteTextFile(folder / name, "0.000,-2,0,0\n1000.000,-2,0,0\n"));
}

TEST(ProjectEngineTest, ReadsTheProjectFiles) {
  TempFolder dir;
  WriteProject(dir.Path());
  RecordingDialogs dialogs;
  ProjectEngine engine(dir.Path(), ParseTransitionModes("11"), &dialogs);
  const AlignmentEvaluation a = engine.EvaluateAlignment(250, -3, 90);
  EXPECT_EQ(a.alignmentText[0], "1250.0000");
  EXPECT_EQ(a.alignmentText[1], "997.0000");
  EXPECT_EQ(engine.ProfileElevation(250).text, "50.0000");
  EXPECT_EQ(engine.TemplateElevation(250, -3).text, "49.9400");  // 50 - 0.02·3
  const InverseResult r = engine.InverseProject(1250, 1002, false);
  EXPECT_FALSE(r.inverseFailed);
  EXPECT_EQ(r.chainageText, "250.000");
  EXPECT_EQ(r.offsetText, "2.000");
  EXPECT_EQ(r.elevationText, "49.9600");
  EXPECT_TRUE(dialogs.entries.empty());
}

// The files are read when the engine is made: a later change shows in the
// next engine only, never in one made before it.
TEST(ProjectEngineTest, EachEngineReadsTheFilesAnew) {
  TempFolder dir;
  WriteProject(dir.Path());
  ProjectEngine first(dir.Path(), {}, nullptr);
  ASSERT_TRUE(WriteTextFile(dir.Path() / kAlignmentFileName, "0,2000,0,0,90,0,0\n"));
  ASSERT_TRUE(WriteTextFile(dir.Path() / kProfileFileName, "0,10,0\n2000,30,0\n"));
  ProjectEngine second(dir.Path(), {}, nullptr);
  EXPECT_EQ(first.EvaluateAlignment(100, 0, 90).alignmentText[0], "1100.0000");
  EXPECT_EQ(second.EvaluateAlignment(100, 0, 90).alignmentText[1], "100.0000");
  EXPECT_EQ(first.EvaluateAlignment(1500, 0, 90).alignmentText[0], kOut);
  EXPECT_EQ(first.ProfileElevation(500).text, "50.0000");
  EXPECT_EQ(second.ProfileElevation(500).text, "15.0000");
}

// A batch over an empty line-element table shows the message once, with the
// caption "提示"; the next action (a new engine) shows it again.
TEST(ProjectEngineTest, EmptyTableMessageOncePerAction) {
  TempFolder dir;  // no "平曲线参数.txt" at all
  RecordingDialogs dialogs;
  {
    ProjectEngine engine(dir.Path(), {}, &dialogs);
    for (int i = 0; i < 25; ++i) {
      const AlignmentEvaluation r = engine.EvaluateAlignment(i * 10.0, 0, 90);
      EXPECT_TRUE(r.emptyTable);
      EXPECT_EQ(r.alignmentText[1], kOut);
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(engine.InverseProject(10, 20, false).inverseFailed);
    EXPECT_FALSE(engine.LastChainage().has_value());
  }
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].kind, "message");
  EXPECT_EQ(dialogs.entries[0].text,
            "错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");

  ProjectEngine next(dir.Path(), {}, &dialogs);
  next.InverseProject(1, 2, true);
  next.EvaluateAlignment(0, 0, 0);
  EXPECT_EQ(dialogs.Messages().size(), 2u);
  // The engine reads only: the missing file is not created.
  EXPECT_FALSE(fs::exists(dir.Path() / kAlignmentFileName));
}

// LastChainage follows the evaluations that lie within the table; an
// out-of-range chainage leaves it and shows no message.
TEST(ProjectEngineTest, LastChainage) {
  TempFolder dir;
  WriteProject(dir.Path());
  RecordingDialogs dialogs;
  ProjectEngine engine(dir.Path(), {}, &dialogs);
  engine.EvaluateAlignment(123.4, 0, 90);
  ASSERT_TRUE(engine.LastChainage().has_value());
  EXPECT_EQ(*engine.LastChainage(), 123.4);
  engine.EvaluateAlignment(2000, 0, 90);
  EXPECT_EQ(*engine.LastChainage(), 123.4);
  EXPECT_TRUE(dialogs.entries.empty());
}

// Without "右横.txt" the template is not applied: every offset gives the
// profile elevation. An empty crossfall file is a table too short (status 3).
TEST(ProjectEngineTest, MissingOrEmptyCrossfallFile) {
  TempFolder dir;
  WriteProject(dir.Path());
  fs::remove(dir.Path() / kRightCrossfallFileName);
  ProjectEngine missing(dir.Path(), {}, nullptr);
  for (double q : {-3.0, 0.0, 3.0}) {
    const TemplateEvaluation r = missing.TemplateElevation(250, q);
    EXPECT_EQ(r.elevation, 50) << q;
    EXPECT_FALSE(r.templateResult.has_value());
  }
  ASSERT_TRUE(WriteTextFile(dir.Path() / kRightCrossfallFileName, ""));
  ProjectEngine empty(dir.Path(), {}, nullptr);
  EXPECT_EQ(empty.TemplateElevation(250, 3).templateStatus, 3);
  EXPECT_EQ(empty.TemplateElevation(250, -3).text, "49.9400");
}

// A number written with exactly four decimals, as the engine writes
// coordinates and elevations ("1250.0000", "-3.5000").
bool IsFourDecimalNumber(const std::string& text) {
  const auto point = text.find('.');
  return IsNumeric(text) && point != std::string::npos && text.size() - point - 1 == 4;
}

// Every operation on the engine gives either its out-of-range text or a
// number. (The check used to accept any text: Val reads every text as a
// finite number.)
void ExerciseEngine(ProjectEngine& engine) {
  for (double k = -50; k < 1200; k += 37.3) {
    for (double q : {-12.0, -kTemplateSideSentinel, 0.0, 3.0, kTemplateSideSentinel}) {
      const AlignmentEvaluation a = engine.EvaluateAlignment(k, q, 90);
      if (a.outOfRange) {
        for (const std::string& t : a.alignmentText) EXPECT_EQ(t, kOut) << k;
      } else {
        EXPECT_TRUE(IsFourDecimalNumber(a.alignmentText[0])) << k << " X " << a.alignmentText[0];
        EXPECT_TRUE(IsFourDecimalNumber(a.alignmentText[1])) << k << " Y " << a.alignmentText[1];
        EXPECT_FALSE(a.alignmentText[2].empty()) << k;  // the azimuth's degree text
        EXPECT_NE(a.alignmentText[2], kOut) << k;
      }
      const std::string z = engine.ProfileElevation(k).text;
      EXPECT_TRUE(z == "竖曲线超限！" || IsFourDecimalNumber(z)) << k << " Z " << z;
      const TemplateEvaluation t = engine.TemplateElevation(k, q);
      EXPECT_TRUE(std::isfinite(t.elevation));
    }
  }
  for (auto [x, y] : {std::pair{1000.0, 1000.0}, {1500.0, 990.0}, {-5.0, 3e6}}) {
    const InverseResult r = engine.InverseProject(x, y, true);
    EXPECT_TRUE(std::isfinite(r.chainage));
    EXPECT_TRUE(std::isfinite(r.offset));
  }
}

// Damaged parameter files: blank lines, text in numeric fields, missing
// fields, bytes that are not GBK, lone CR or LF line ends, no line end at
// all, a UTF-8 file with a byte-order mark.
TEST(ProjectEngineTest, DamagedFilesAreReadWithoutFailure) {
  TempFolder dir;
  dir.WriteBytes(kAlignmentFileName,
                 "\r\n\r\n0,500,1000,1000,0,0,0\r\n\r\n500,abc,1353.5534,1146.4466\n,,\r"
                 "\xff\xfe\x81,600,1,2,3,-300,\"1,2\"\r\n700,800");
  dir.WriteBytes(kProfileFileName, "0,50\r\n500,52,abc\n\n1000");
  dir.WriteBytes(kLeftWidthFileName, "0,3.5,,\r\n\xb0\xa1\xb0\xa1,1,1,1\r\n1000,3.5");
  dir.WriteBytes(kRightWidthFileName, "\xef\xbb\xbf" "0,3,0,0\n1000,3,0,0\n");
  dir.WriteBytes(kLeftCrossfallFileName, "0,-2,0,0,1000,-2,0,0");  // no line end at all
  dir.WriteBytes(kRightCrossfallFileName, "0;-2;0;0\r\n");

  ProjectEngine engine(dir.Path(), ParseTransitionModes("34"), nullptr);
  // What the damaged alignment file reads as: the first row whole, then the
  // stream of values with every non-number as 0 (the undecodable bytes are
  // one value, the quoted "1,2" another).
  const ElementTable& t = engine.Elements();
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].endChainage, 500);
  EXPECT_EQ(t.rows[1].endChainage, 0);       // "abc"
  EXPECT_EQ(t.rows[1].startAzimuthDms, 0);   // an empty field
  EXPECT_EQ(t.rows[1].endRadius, 0);         // the undecodable bytes
  EXPECT_EQ(t.rows[2].startChainage, 600);
  EXPECT_EQ(t.rows[2].endRadius, 700);
  EXPECT_EQ(t.rows[3].startChainage, 800);   // a short last row
  EXPECT_EQ(t.rows[3].endChainage, 0);
  EXPECT_EQ(engine.GetProfile().points.size(), 2u);  // six values
  EXPECT_EQ(engine.Templates().rightWidths.rows.size(), 2u);  // the BOM is dropped
  EXPECT_EQ(engine.Templates().rightWidths.rows[1].values[0], 3);
  ASSERT_TRUE(engine.Templates().leftCrossfalls.has_value());
  EXPECT_EQ(engine.Templates().leftCrossfalls->rows.size(), 2u);
  ExerciseEngine(engine);
}

// A 50 MB alignment file of element rows mixed with junk: read, evaluated
// and projected on without failing.
TEST(ProjectEngineTest, FiftyMegabyteFile) {
  TempFolder dir;
  {
    std::ofstream out(dir.Path() / kAlignmentFileName, std::ios::binary);
    std::string block;
    double k = 0;
    for (int i = 0; i < 1000; ++i) {
      block += std::to_string(k) + "," + std::to_string(k + 2.5) + ",1000.0000," +
               std::to_string(1000 + k) + ",90.000000," + (i % 7 == 0 ? "-300,-300" : "0,0") +
               "\r\n";
      // A row of junk (seven values that read as 0) and a blank line.
      if (i % 50 == 0) block += "\xb0\xa1\xff\xfe,text,,,x,,y\r\n\r\n";
      k += 2.5;
    }
    std::size_t written = 0;
    while (written < 50u * 1024 * 1024) {
      out << block;
      written += block.size();
    }
  }
  ASSERT_GE(fs::file_size(dir.Path() / kAlignmentFileName), 50u * 1024 * 1024);
  RecordingDialogs dialogs;
  ProjectEngine engine(dir.Path(), {}, &dialogs);
  EXPECT_GT(engine.Elements().rows.size(), 500000u);
  const AlignmentEvaluation a = engine.EvaluateAlignment(10, 0, 90);
  EXPECT_FALSE(a.outOfRange);
  const InverseResult r = engine.InverseProject(1003, 1010, false);
  EXPECT_TRUE(std::isfinite(r.chainage));
  EXPECT_TRUE(dialogs.entries.empty());
}

}  // namespace
}  // namespace qelvix
