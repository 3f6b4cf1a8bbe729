// Survey point files: the CASS coordinate file (".dat", one point a line:
// identifier, code, easting Y, northing X, elevation Z) and the plain point
// lists ".txt" / ".csv" in either that layout or identifier, X, Y, Z. Fields
// are separated by commas; files are code page 936 (or UTF-8 with a BOM).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

// Shown (caption kUnsupportedPointFileCaption, error icon) for a file whose
// extension is not dat, txt or csv in all lower or all upper case.
inline constexpr const char* kUnsupportedPointFileMessage =
    "不支持的文件格式，只支持后缀为.dat|.csv|.txt的文本格式数据！";
inline constexpr const char* kUnsupportedPointFileCaption = "警告";

// The layouts of the import selector (`Combo2`).
inline constexpr const char* kCassLayoutName = "编号,代码,Y,X,Z";
inline constexpr const char* kIdXyzLayoutName = "编号,X,Y,Z";
enum class SurveyPointLayout {
  kCass,   // 编号,代码,Y,X,Z
  kIdXyz,  // 编号,X,Y,Z
};
// kCass for "编号,代码,Y,X,Z", kIdXyz for any other selector text.
SurveyPointLayout SurveyPointLayoutOf(std::string_view selectorText);

struct SurveyPoint {
  std::string id;  // as written, blanks trimmed; may be empty
  double x = 0;    // northing, metres
  double y = 0;    // easting, metres
  double z = 0;    // elevation, metres; 0 when the field is empty or missing
};

// A line that gave no point: its number in the file (from 1) and its text.
struct RejectedPointLine {
  int lineNumber = 0;
  std::string text;
};

struct SurveyPointList {
  std::vector<SurveyPoint> points;
  std::vector<RejectedPointLine> rejected;
};

// True for the extensions dat, txt, csv written all in lower or all in
// upper case ("a.CSV" yes, "a.Csv" no).
bool IsSurveyPointFileName(const std::filesystem::path& file);

// Reads the points of a text. Blank lines are skipped. A line gives a point
// when X and Y are present and numeric; the elevation may be empty or
// missing (0) but, when written, must be numeric. Every other line is
// rejected and listed: a point with a coordinate of 0 read from a broken
// line would be projected somewhere far off the road.
SurveyPointList ParseSurveyPoints(std::string_view text, SurveyPointLayout layout);

// Reads a point file (GBK, or UTF-8 with a BOM); a missing file is empty.
SurveyPointList ReadSurveyPoints(const std::filesystem::path& file, SurveyPointLayout layout);

// The notice listing the rejected lines ("第3行：…"), at most `maxLines`
// of them followed by the count of the rest; "" when none was rejected.
std::string RejectedPointLinesText(const std::vector<RejectedPointLine>& rejected,
                                   size_t maxLines = 20);

}  // namespace qelvix
