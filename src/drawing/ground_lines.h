// Surveyed cross-section ground lines that belong to no project: a file of
// centre stakes (chainage, measured centre elevation, optional design
// elevation and drawing coordinates) and a file of ground points (chainage,
// offset, elevation). They are drawn stacked or overlaid on a design
// drawing, and converted to the ground-line files of 纬地 (".dmx", ".hdm")
// and 道测 (a CSV file), which are appended to in the workspace folder.
// Stakes whose points are missing and file lines that cannot be read are
// listed in "横断地面线错误提示.txt" in the workspace folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/cross_section_data.h"
#include "exchange/hintcad_export.h"

namespace qelvix {

class Dialogs;
class DrawingHost;
class Launcher;

inline constexpr const char* kGroundLineDmxFileName = "纬地纵断面地面线.dmx";
inline constexpr const char* kGroundLineHdmFileName = "纬地横断面地面线.hdm";
inline constexpr const char* kGroundLineDaoceFileName = "道测横断面地面线.csv";
inline constexpr const char* kGroundLineErrorFileName = kCrossSectionErrorFileName;

// Shown before a file is chosen (caption kGroundLineFormatCaption).
inline constexpr const char* kGroundLineFormatCaption = "数据格式提示";
inline constexpr const char* kGroundLineStakeFormatText =
    "横断中桩csv表格、txt文本数据格式如下:\nK,实测h,设计H\nK,实测h,设计H\nK,实测h,设计H";
inline constexpr const char* kGroundLinePointFormatText =
    "横断数据csv表格、txt文本数据格式如下:\nK,偏距D,实测h\nK,偏距D,实测h\nK,偏距D,实测h";
// A chosen file that is neither ".csv" nor ".txt" (caption kWrongFileCaption).
inline constexpr const char* kWrongFileCaption = "警告";
inline constexpr const char* kGroundLineWrongFileText = "不支持的文件格式，只支持txt文本格式数据！";
inline constexpr const char* kColumnSplitWrongFileText =
    "不支持的文件格式，只支持csv表格、txt文本格式数据！";

// The closing texts of the three runs, followed by whole seconds and "秒".
inline constexpr const char* kGroundLineDrawDoneText = "横断原地面线批量绘图用时:";
inline constexpr const char* kGroundLineHintCadDoneText = "生成纬地横断面地面线用时:";
inline constexpr const char* kGroundLineDaoceDoneText = "生成道测横断面地面线用时:";

// The fields' defaults: spacing of stacked sections and chainage tolerance.
inline constexpr double kGroundLineDefaultSpacingM = 10;
inline constexpr double kGroundLineDefaultToleranceM = 0.1;

// One line of the centre-stake file.
struct GroundLineStake {
  double chainage = 0;           // K, metres
  double measuredElevation = 0;  // h, the surveyed ground at the centre
  double designElevation = 0;    // H, 0 = none
  double drawingX = 0;           // where the centre line meets the design level in an
  double drawingY = 0;           // existing drawing; both 0 = none
};

// A line of an input file that could not be read (numbered from 1).
struct UnreadLine {
  long lineNumber = 0;
  std::string text;
};

// The lines of a loaded file: every non-blank line as read (what the window
// lists), the records of the lines that could be read, and the others.
// Fields are separated by commas; a chainage may be written as a chainage
// text (K1+234.5). A stake line needs K and h as numbers, and H, x and y
// (when present) as numbers; a point line needs three numbers. Further
// fields are ignored.
struct GroundLineStakeFile {
  std::vector<std::string> lines;
  std::vector<GroundLineStake> stakes;
  std::vector<UnreadLine> unreadLines;
};
struct GroundLinePointFile {
  std::vector<std::string> lines;
  std::vector<GroundPoint> points;
  std::vector<UnreadLine> unreadLines;
};
GroundLineStakeFile ParseGroundLineStakes(std::string_view text);
GroundLinePointFile ParseGroundLinePoints(std::string_view text);

// True for a chosen file name ending in "csv" or "txt" (in any case).
bool IsGroundLineFileName(std::string_view name);

// The progress of a run after each stake (i of n, from 1).
struct GroundLineProgress {
  std::size_t done = 0;
  std::size_t total = 0;
  double chainage = 0;
};
// The texts of the progress labels: "45.0%" (at least two integer digits,
// one decimal), "9/20" and the stake's chainage text (K0+120.000).
struct GroundLineProgressTexts {
  std::string percent;
  std::string count;
  std::string chainage;
};
GroundLineProgressTexts ProgressTexts(const GroundLineProgress& progress);

// What a run works on and whom it tells.
struct GroundLineJob {
  const GroundLineStakeFile& stakes;
  const GroundLinePointFile& points;
  double toleranceM = kGroundLineDefaultToleranceM;  // t: chainage difference, exclusive
  std::filesystem::path workspaceRoot;               // where the files are appended
  Dialogs& dialogs;
  // Opens the error file and the converted file with the desktop's program
  // (Notepad, the spreadsheet program); none in the command-line tool.
  Launcher* launcher = nullptr;
  std::function<void(const GroundLineProgress&)> progress;
};

struct GroundLineRun {
  bool missingStakes = false;    // no centre stakes: the message was shown, nothing done
  bool cadUnavailable = false;   // the drawing host could not be reached
  std::vector<double> stakesWithoutPoints;  // chainages, in stake order
  std::vector<std::filesystem::path> filesWritten;  // appended, in the order written
  std::size_t unreadLines = 0;      // lines of the two files that could not be read
  std::filesystem::path errorFile;  // written when stakes lacked points or lines were unread
  std::string writeError;           // the message when a file could not be written
  long elapsedSeconds = 0;
  // Every stake was drawn or converted, every line read, every file written.
  bool Complete() const {
    return !missingStakes && !cadUnavailable && stakesWithoutPoints.empty() && unreadLines == 0 &&
           writeError.empty();
  }
};

// The fields of a drawing run besides the job.
struct GroundLineDrawOptions {
  DrawingHost* host = nullptr;
  bool maximize = true;        // CadMaximize
  double spacingM = kGroundLineDefaultSpacingM;  // s: stacked sections i·s apart
  bool labelPoints = false;    // "偏距高程": offset and elevation at every ground point
  bool groundOnly = false;     // "原地面线": no centre marks or chainage texts
  bool ownLayers = false;      // "线条颜色": the parts on their own layers
};

// "绘图": each stake's ground points within t as one polyline at the stake's
// reference point (its drawing x, y, or (0, i·s) stacked), the centre marks
// and the chainage text; stakes with fewer than two points are listed in
// the error file, which is then opened. The drawing is not saved.
GroundLineRun DrawGroundLines(const GroundLineJob& job, const GroundLineDrawOptions& options);

// "纬地": appends one ".dmx" line per stake and three ".hdm" lines per stake
// with points on both sides; the other stakes go to the error file. Finally
// opens the ".hdm" file. Points within t of the stake belong to its section
// on both sides.
GroundLineRun ConvertGroundLinesToHintCad(const GroundLineJob& job);

// "道测": appends one line per stake with points on at least one side:
// K,h,left,right with each side's points from the centre outward as
// distance;elevation joined by "|". Finally opens the CSV file.
GroundLineRun ConvertGroundLinesToDaoce(const GroundLineJob& job);

// The 道测 line of one stake from its section's points (file order); ""
// when it has no point on either side.
std::string DaoceLine(double chainage, double centreElevation,
                      const std::vector<const GroundPoint*>& section);

// The closing text of a run: kind text + whole seconds + "秒".
std::string GroundLineDoneText(const char* kindText, long seconds);

// Deletes the error file from the workspace folder (the window closes).
void RemoveGroundLineErrorFile(const std::filesystem::path& workspaceRoot);

}  // namespace qelvix
