// The 纬地 export: the four files of a small project in both forms against
// lines worked out by hand, the messages, and the cases that write less.
#include "exchange/hintcad_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/scratch_folder.h"
#include "files/text_file.h"
#include "hintcad_test_project.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr const char* kProject = "测试道路";

struct FormatCase {
  const char* name;
  HintCadFormat format;
  const char* jdw;
  const char* zdm;
  const char* dmx;
  const char* hdm;
};

const FormatCase kFormatCases[] = {
    {"standard", HintCadFormat::kStandard, kHintCadJdwStandard, kHintCadZdmStandard,
     kHintCadDmxStandard, kHintCadHdmStandard},
    {"space-joined", HintCadFormat::kSpaceJoined, kHintCadJdwSpaced, kHintCadZdmSpaced,
     kHintCadDmxSpaced, kHintCadHdmSpaced},
};

TEST(HintCadExport, FourFilesOfAProjectInBothForms) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    ASSERT_TRUE(WriteHintCadSources(dir.Path()));
    RecordingDialogs dialogs;
    const HintCadExport result = ExportHintCad(dir.Path(), kProject, c.format, dialogs);

    const fs::path folder = dir.Path() / "转纬地文件";
    const std::vector<fs::path> expected = {folder / "测试道路.jdw", folder / "测试道路.ZDM",
                                            folder / "测试道路.dmx", folder / "测试道路.hdm"};
    EXPECT_EQ(result.filesWritten, expected);
    EXPECT_EQ(ReadTextFile(expected[0]), c.jdw);
    EXPECT_EQ(ReadTextFile(expected[1]), c.zdm);
    EXPECT_EQ(ReadTextFile(expected[2]), c.dmx);
    EXPECT_EQ(ReadTextFile(expected[3]), c.hdm);

    // Stake 120 has ground points on its left only: reported, then the final notice.
    EXPECT_EQ(result.stakesWithoutSection, std::vector<double>{120});
    EXPECT_FALSE(result.Complete());
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_EQ(dialogs.entries[0].text, kHintCadReport);
    EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
    EXPECT_EQ(dialogs.entries[1].text, "Qelvix转纬地平+竖+地面线+横断面数据完毕，请自行查看！");
    EXPECT_EQ(dialogs.entries[1].caption, "提示");
  }
}

// Written in code page 936 with CR LF, whole: no temporary file stays behind,
// and a second export replaces the first instead of appending to it.
TEST(HintCadExport, FilesAreGbkAndRewrittenWhole) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteHintCadSources(dir.Path()));
  RecordingDialogs dialogs;
  ExportHintCad(dir.Path(), kProject, HintCadFormat::kSpaceJoined, dialogs);
  ExportHintCad(dir.Path(), kProject, HintCadFormat::kSpaceJoined, dialogs);
  const fs::path jdw = dir.Path() / "转纬地文件" / "测试道路.jdw";
  std::ifstream in(jdw, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, Utf8ToGbk(kHintCadJdwSpaced));
  EXPECT_EQ(std::distance(fs::directory_iterator(jdw.parent_path()), fs::directory_iterator()), 4);
}

TEST(HintCadExport, WithoutCentreStakesNeitherGroundFileIsWritten) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteHintCadSources(dir.Path()));
  ASSERT_TRUE(WriteTextFile(dir.Path() / "横断面中桩.csv", "\n\n"));
  RecordingDialogs dialogs;
  const HintCadExport result =
      ExportHintCad(dir.Path(), kProject, HintCadFormat::kStandard, dialogs);
  const fs::path folder = dir.Path() / "转纬地文件";
  EXPECT_EQ(result.filesWritten,
            (std::vector<fs::path>{folder / "测试道路.jdw", folder / "测试道路.ZDM"}));
  EXPECT_TRUE(result.missingCentreStakes);
  EXPECT_FALSE(fs::exists(folder / "测试道路.dmx"));
  EXPECT_FALSE(fs::exists(folder / "测试道路.hdm"));
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<std::string>{"缺少中桩数据，请重新输入！",
                                      "Qelvix转纬地平+竖+地面线+横断面数据完毕，请自行查看！"}));
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
}

// A missing source skips its own file only; a project with no 纬地 data at
// all still says which data is missing.
TEST(HintCadExport, MissingSourcesSkipTheirFiles) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteTextFile(dir.Path() / "横断面中桩.csv", kHintCadCentreStakeFile));
  RecordingDialogs dialogs;
  const HintCadExport result =
      ExportHintCad(dir.Path(), kProject, HintCadFormat::kStandard, dialogs);
  const fs::path folder = dir.Path() / "转纬地文件";
  EXPECT_EQ(result.filesWritten,
            (std::vector<fs::path>{folder / "测试道路.dmx", folder / "测试道路.hdm"}));
  EXPECT_EQ(ReadTextFile(folder / "测试道路.dmx"), kHintCadDmxStandard);
  EXPECT_EQ(ReadTextFile(folder / "测试道路.hdm"), "");
  EXPECT_EQ(result.stakesWithoutSection, (std::vector<double>{100, 120, 140}));
  EXPECT_EQ(dialogs.Messages().front(),
            "K0+100.000无对应横断面点数据\nK0+120.000无对应横断面点数据\n"
            "K0+140.000无对应横断面点数据\n");
}

// A folder that cannot be made: the first file fails, the export stops with
// the message and never claims to be done.
TEST(HintCadExport, UnwritableFolderStopsWithoutTheFinalNotice) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteHintCadSources(dir.Path()));
  dir.WriteBytes("转纬地文件", "a file where the folder belongs");
  RecordingDialogs dialogs;
  const HintCadExport result =
      ExportHintCad(dir.Path(), kProject, HintCadFormat::kStandard, dialogs);
  EXPECT_TRUE(result.filesWritten.empty());
  EXPECT_EQ(dialogs.Messages(),
            std::vector<std::string>{
                "无法写入文件【测试道路.jdw】，请检查【转纬地文件】文件夹是否可写！"});
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
  EXPECT_FALSE(result.Complete());
}

}  // namespace
}  // namespace qelvix
