// The 纬地 (HintCAD) export of a project ("转纬地"): four files named after the
// project in "参数文件/转纬地文件":
//   .jdw  intersection points, from "交点数据.txt"
//   .ZDM  grade-change points, from "竖曲线参数.txt"
//   .dmx  ground elevation at the centre stakes, from "横断面中桩.csv"
//   .hdm  cross-section ground lines, from "横断面中桩.csv" and "横断面点.csv"
// Each is written in the standard form (fixed decimals, right-aligned columns
// joined by TAB) or in the space-joined form (values as stored or in their
// shortest decimal form, single blanks). The ground-line window (drawing/)
// writes its ".dmx" and ".hdm" with the same functions in a third form.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

class Dialogs;

enum class HintCadFormat {
  kStandard,     // "标准格式": column-aligned, TAB-joined
  kSpaceJoined,  // values joined by single blanks
  // The ground-line window's ".dmx" and ".hdm": as kSpaceJoined, but every
  // distance and height of the ".hdm" pairs with 2 decimals.
  kGroundLine,
};

inline constexpr const char* kHintCadFolderName = "转纬地文件";
// The sources besides "竖曲线参数.txt" (kProfileFileName).
inline constexpr const char* kHintCadIpSourceFileName = "交点数据.txt";
inline constexpr const char* kHintCadCentreStakeSourceFileName = "横断面中桩.csv";
inline constexpr const char* kHintCadGroundPointSourceFileName = "横断面点.csv";

inline constexpr const char* kZdmHeaderLine = "HINTCAD5.83_ZDM_SHUJU";
inline constexpr const char* kMissingCentreStakesText = "缺少中桩数据，请重新输入！";
inline constexpr const char* kNoSectionPointsSuffix = "无对应横断面点数据";
inline constexpr const char* kHintCadDoneText =
    "Qelvix转纬地平+竖+地面线+横断面数据完毕，请自行查看！";

// Ground points within this distance along the road (metres, exclusive) of a
// centre stake's chainage belong to its cross-section.
inline constexpr double kSectionChainageToleranceM = 0.1;

// A row of "横断面中桩.csv": chainage, measured ground elevation at the centre
// (the third field, the design elevation, is not exported).
struct CentreStake {
  double chainage = 0;         // metres
  double groundElevation = 0;  // metres
};

// A row of "横断面点.csv": chainage, offset (negative to the left), elevation.
struct GroundPoint {
  double chainage = 0;   // metres
  double offset = 0;     // metres, left negative
  double elevation = 0;  // metres
};

// One record per non-blank line, fields split at commas. A chainage is read
// as typed chainages are (K1+234.5 is 1234.5 m), every other field by its
// numeric value; a missing or non-numeric field reads as 0.
std::vector<CentreStake> ParseCentreStakes(std::string_view csvText);
std::vector<GroundPoint> ParseGroundPoints(std::string_view csvText);

// The ground points of a stake's section: those whose chainage differs from
// the stake's by less than toleranceM. Points are looked up by chainage
// through a sorted index, so a long road with many points is not searched
// once per stake.
class SectionPointIndex {
 public:
  SectionPointIndex(const std::vector<GroundPoint>& points, double toleranceM);
  // Indices into points, in file order.
  std::vector<std::size_t> Near(double chainage) const;

 private:
  const std::vector<GroundPoint>& points_;
  double toleranceM_;
  std::vector<std::size_t> order_;
};

// ".jdw" from the text of "交点数据.txt": the start chainage (first line) with
// 4 decimals, then one line per intersection point. "" when the file holds
// no start chainage.
std::string HintCadIntersectionPointText(std::string_view ipFileText, HintCadFormat format);

// ".ZDM" from the text of "竖曲线参数.txt" (three values per point): the
// header line, nine blanks and the number of points, one line per point.
// "" when the file holds no point.
std::string HintCadProfileText(std::string_view profileFileText, HintCadFormat format);

// ".dmx": one line per centre stake, chainage and ground elevation.
std::string HintCadCentreGroundText(const std::vector<CentreStake>& stakes, HintCadFormat format);

// ".hdm": per centre stake its chainage line, then the left side and the
// right side, each as the number of pairs and the pairs (distance, height)
// from the centre outward: the first pair is the nearest point's distance
// from the centre line and its elevation above the centre's ground
// elevation, each further pair the increments from the point before it.
// A stake without points on one side (or on both) is left out and listed in
// stakesWithoutSection (its chainage, in stake order). A point belongs to a
// stake's section when its chainage lies within toleranceM of the stake's.
struct HintCadSections {
  std::string text;
  std::vector<double> stakesWithoutSection;
};
HintCadSections HintCadSectionText(const std::vector<CentreStake>& stakes,
                                   const std::vector<GroundPoint>& points, HintCadFormat format,
                                   double toleranceM = kSectionChainageToleranceM);

// The report of the stakes left out: one line "K1+234.500无对应横断面点数据"
// per stake (the letter K whatever the chainage prefix).
std::string MissingSectionReport(const std::vector<double>& chainages);

// The file of one export beside the others: folder/转纬地文件/project + extension.
std::filesystem::path HintCadFile(const std::filesystem::path& parameterFolder,
                                  const std::string& projectName, std::string_view extension);

// Shown when a file of the export cannot be written (a message of this program).
std::string HintCadWriteFailedMessage(const std::filesystem::path& file);

struct HintCadExport {
  std::vector<std::filesystem::path> filesWritten;  // in the order written
  bool missingCentreStakes = false;  // no ".dmx" and ".hdm": "横断面中桩.csv" has no rows
  std::vector<double> stakesWithoutSection;
  std::string writeError;  // the message when a file could not be written; the export stopped
  // True when every file that had its source was written, with nothing left out.
  bool Complete() const {
    return writeError.empty() && !missingCentreStakes && stakesWithoutSection.empty();
  }
};

// The hub's "转纬地": creates the folder when missing and writes the files
// whose sources hold data (a missing source skips its file; an old file of
// that name is then left as it was). Every file is rewritten whole. Messages:
// "缺少中桩数据，请重新输入！" when there are no centre stakes, the report of
// the stakes left out, both with the caption "错误提示", and finally
// "Qelvix转纬地平+竖+地面线+横断面数据完毕，请自行查看！" (caption "提示").
// A file that cannot be written stops the export with HintCadWriteFailedMessage
// (caption "错误提示") instead of the final message.
HintCadExport ExportHintCad(const std::filesystem::path& parameterFolder,
                            const std::string& projectName, HintCadFormat format, Dialogs& dialogs);

}  // namespace qelvix
