// 结构单: the four body corners of both end-face options against hand
// calculations, the refused skew and the bytes of "结构物坐标.csv".
#include "structures/single_structure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/scratch_folder.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

using testing_support::ReadBytes;
using testing_support::ScratchFolder;

SingleStructureFields Box(const char* tangent, const char* skew, bool squareEnds) {
  SingleStructureFields f;
  f.x0 = "1000";
  f.y0 = "500";
  f.tangent = tangent;
  f.skew = skew;
  f.a = "6";
  f.b = "4";
  f.c = "3";
  f.d = "2";
  f.squareEnds = squareEnds;
  return f;
}

TEST(SingleStructure, CornersByHand) {
  const double s3 = std::sqrt(3.0);
  struct Case {
    const char* what;
    SingleStructureFields fields;
    std::array<PlanePoint, 4> corners;  // 左前, 左后, 右前, 右后
  };
  // Road north (τ = 0), α = 90: axis east; c = 3 ahead (north), d = 2 behind.
  const std::array<PlanePoint, 4> square = {
      PlanePoint{1003, 494}, PlanePoint{998, 494}, PlanePoint{1003, 504}, PlanePoint{998, 504}};
  // α = 60: axis azimuth 60, left end (997, 500 − 3√3), right end (1002, 500 + 2√3).
  const PlanePoint l{997, 500 - 3 * s3};
  const PlanePoint r{1002, 500 + 2 * s3};
  const Case cases[] = {
      {"XZ 90", Box("0", "90", false), square},
      {"ZZ 90", Box("0", "90", true), square},
      // Faces along the road: 3 / sin 60 = 2√3 ahead, 2 / sin 60 = 4/√3 behind.
      {"XZ 60",
       Box("0", "60", false),
       {PlanePoint{l.x + 2 * s3, l.y}, PlanePoint{l.x - 4 / s3, l.y},
        PlanePoint{r.x + 2 * s3, r.y}, PlanePoint{r.x - 4 / s3, r.y}}},
      // Faces square to the axis: along azimuth −30 (front) and 150 (rear).
      {"ZZ 60",
       Box("0", "60", true),
       {PlanePoint{l.x + 1.5 * s3, l.y - 1.5}, PlanePoint{l.x - s3, l.y + 1},
        PlanePoint{r.x + 1.5 * s3, r.y - 1.5}, PlanePoint{r.x - s3, r.y + 1}}},
      // Road east (τ = 90), α = 90: axis south; ahead is east.
      {"XZ road east",
       Box("90", "90", false),
       {PlanePoint{1006, 503}, PlanePoint{1006, 498}, PlanePoint{996, 503},
        PlanePoint{996, 498}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SingleStructureResult result = ComputeSingleStructure(c.fields);
    ASSERT_TRUE(result.Ok()) << result.message;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(result.corners[i].x, c.corners[i].x, 1e-9) << i;
      EXPECT_NEAR(result.corners[i].y, c.corners[i].y, 1e-9) << i;
    }
  }
  EXPECT_EQ(ComputeSingleStructure(Box("0", "90", false)).x[0], "1003.0000");
  EXPECT_EQ(ComputeSingleStructure(Box("0", "60", true)).y[3], "504.4641");  // 500 + 2√3 + 1
}

TEST(SingleStructure, MissingInputAndParallelSkew) {
  SingleStructureFields f = Box("0", "90", false);
  f.d = "";
  SingleStructureResult r = ComputeSingleStructure(f);
  EXPECT_EQ(r.status, StructureStatus::kMissingInput);
  EXPECT_EQ(r.message, "您输入的数据有空缺，检查数据的完整性！");
  // A skew of 0 or 180 makes the faces along the road infinitely long ...
  for (const char* skew : {"0", "180"}) {
    r = ComputeSingleStructure(Box("0", skew, false));
    EXPECT_EQ(r.status, StructureStatus::kBadAngle) << skew;
    EXPECT_TRUE(r.x[0].empty());
  }
  // ... while square faces have no such limit.
  EXPECT_TRUE(ComputeSingleStructure(Box("0", "0", true)).Ok());
}

TEST(SingleStructure, TableBytes) {
  ScratchFolder folder;
  RecordingDialogs dialogs;
  const SingleStructureResult r = ComputeSingleStructure(Box("0", "90", false));
  std::filesystem::path written;
  ASSERT_TRUE(SaveSingleStructureTable(folder.Path(), r.x, r.y, dialogs, &written));
  EXPECT_EQ(written, folder.Path() / "结构物坐标.csv");
  EXPECT_EQ(GbkToUtf8(ReadBytes(written)),
            "序号,点号,X坐标,Y坐标,\r\n"
            "1,左前,1003.0000,494.0000,\r\n"
            "2,左后,998.0000,494.0000,\r\n"
            "3,右前,1003.0000,504.0000,\r\n"
            "4,右后,998.0000,504.0000,\r\n");
  // A folder in the way: refused with a message, nothing claimed.
  ScratchFolder other;
  std::filesystem::create_directory(other.Path() / "结构物坐标.csv");
  EXPECT_FALSE(SaveSingleStructureTable(other.Path(), r.x, r.y, dialogs));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_NE(dialogs.Messages()[0].find("保存失败"), std::string::npos);
}

}  // namespace
}  // namespace qelvix
