// The chain-break record: reading, amounts, writing with 3 decimals in GBK
// with CR LF, and that no computation depends on it.
#include "alignment/chain_breaks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "alignment/project_engine.h"
#include "files/text_file.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

using TempFolder = testing_support::ScratchFolder;

// Reads the file in binary mode so the CR LF line ends reach the comparison byte for byte.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ChainBreaksTest, LongAndShortChains) {
  // The expectations fix the amount as before minus after: 1100 − 1050 = 50 for a long chain, 1100
  // − 1150 = −50 for a short one.
  const std::vector<ChainBreak> b = ParseChainBreaks("1100.000,1050.000\r\n1100.000,1150.000\r\n");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_DOUBLE_EQ(b[0].Amount(), 50);   // long chain
  EXPECT_DOUBLE_EQ(b[1].Amount(), -50);  // short chain
}

TEST(ChainBreaksTest, MalformedLinesReadAsZero) {
  // Of the five lines, the empty one and the one with only blanks yield no break. A text before
  // the comma reads as 0, a line without a comma gets after 0, and "7,8,9" still gives after 8.
  const std::vector<ChainBreak> b = ParseChainBreaks("abc,1050\n\n1200.5\r\n  \r\n7,8,9");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].before, 0);
  EXPECT_EQ(b[0].after, 1050);
  EXPECT_EQ(b[1].before, 1200.5);
  EXPECT_EQ(b[1].after, 0);
  EXPECT_EQ(b[2].after, 8);
  EXPECT_TRUE(ParseChainBreaks("").empty());
}

TEST(ChainBreaksTest, SaveWritesThreeDecimalsCrLfAndReadsBack) {
  TempFolder dir;
  const fs::path file = dir.Path() / kChainBreakFileName;
  // The expected text writes 2345.6785 as 2345.678 and −0.0004 as 0.000, with no minus sign.
  const std::vector<ChainBreak> breaks{{1100, 1050}, {2345.6785, -0.0004}, {-12.5, 3}};
  EXPECT_EQ(FormatChainBreaks(breaks),
            "1100.000,1050.000\r\n2345.678,0.000\r\n-12.500,3.000\r\n");
  ASSERT_TRUE(SaveChainBreaks(file, breaks));
  EXPECT_EQ(Bytes(file), "1100.000,1050.000\r\n2345.678,0.000\r\n-12.500,3.000\r\n");
  // Reading back gives the written three-decimal values, not the originals. A missing file gives
  // an empty list.
  const std::vector<ChainBreak> back = LoadChainBreaks(file);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].before, 2345.678);
  EXPECT_EQ(back[2].before, -12.5);
  EXPECT_TRUE(LoadChainBreaks(dir.Path() / "missing.txt").empty());
}

// Chain breaks are recorded only: the same project computes the same
// coordinates and elevations with and without the file.
TEST(ChainBreaksTest, ComputationsIgnoreTheRecord) {
  TempFolder dir;
  // One straight element from chainage 0 to 1000, starting at (100, 200) with azimuth 30, over a
  // profile rising from 10 to 20.
  ASSERT_TRUE(WriteTextFile(dir.Path() / kAlignmentFileName, "0,1000,100,200,30,0,0\n"));
  ASSERT_TRUE(WriteTextFile(dir.Path() / kProfileFileName, "0,10,0\n1000,20,0\n"));
  // The first engine is built before the chain-break file exists and the second after it is saved,
  // so any difference in output could only come from the record.
  ProjectEngine before(dir.Path(), {}, nullptr);
  ASSERT_TRUE(SaveChainBreaks(dir.Path() / kChainBreakFileName, {{500, 450}, {800, 900}}));
  ProjectEngine after(dir.Path(), {}, nullptr);
  // The chainages lie at and between the breaks 500/450 and 800/900.
  for (double k : {0.0, 450.0, 500.0, 850.0, 1000.0}) {
    EXPECT_EQ(before.EvaluateAlignment(k, 3, 90).alignmentText,
              after.EvaluateAlignment(k, 3, 90).alignmentText);
    EXPECT_EQ(before.ProfileElevation(k).text, after.ProfileElevation(k).text);
  }
  const InverseResult a = before.InverseProject(400, 450, false);
  const InverseResult b = after.InverseProject(400, 450, false);
  EXPECT_EQ(a.chainageText, b.chainageText);
  EXPECT_EQ(a.offsetText, b.offsetText);
}

}  // namespace
}  // namespace qelvix
