#include "drawing/ground_lines.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <system_error>

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "cad/drawing_host.h"
#include "drawing/cad_helpers.h"
#include "files/text_file.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

namespace qelvix {

namespace fs = std::filesystem;

namespace {

// Layers of the drawing (numbers of the LayerTable).
constexpr int kLayerGroundLine = 15;   // "横断原地面线"
constexpr int kLayerCentreMark = 16;   // "横断原地面中线"
constexpr int kLayerDesignTick = 10;   // "横断面线"
constexpr int kLayerChainage = 9;      // "桥轴线"
constexpr int kLayerPointLabels = 19;  // "横断面数据"

// Point labels: a 2-unit line up from the point and two upward-reading texts.
constexpr double kLabelLineLength = 2;
constexpr double kLabelTextHeight = 0.3;
constexpr double kLabelWidthFactor = 0.7;
// Centre marks: half length of the centre line and of the design tick.
constexpr double kCentreHalfLength = 2;
constexpr double kTickHalfLength = 1;
constexpr double kChainageTextHeight = 1;

// An unread line is quoted in the error file up to this many bytes.
constexpr std::size_t kQuotedLineBytes = 200;

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// A chainage as a number of metres or as a chainage text (K1+234.5,
// DK0+080): letters, digits, "+", "-", "." and blanks only, with a "+" and
// digits that read as a number.
bool IsChainageField(std::string_view text) {
  if (IsNumeric(text)) return true;
  bool plus = false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    const bool digit = u >= '0' && u <= '9';
    if (c == '+') plus = true;
    if (!letter && !digit && c != '+' && c != '-' && c != '.' && c != ' ') return false;
  }
  return plus && IsNumeric(ChainageDigits(text));
}

bool IsOptionalNumber(const std::vector<std::string>& fields, std::size_t i) {
  return i >= fields.size() || fields[i].empty() || IsNumeric(fields[i]);
}

double FieldValue(const std::vector<std::string>& fields, std::size_t i) {
  return i < fields.size() ? Val(fields[i]) : 0;
}

// Reads the non-blank lines of a text; read(fields) stores a record and
// returns true, or returns false for a line that cannot be read.
template <class File, class Read>
File ParseLines(std::string_view text, Read read) {
  File file;
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsBlankLine(lines[i])) continue;
    file.lines.push_back(lines[i]);
    if (!read(file, SplitValues(lines[i])))
      file.unreadLines.push_back({static_cast<long>(i + 1), lines[i]});
  }
  return file;
}

std::string QuotedLine(const std::string& line) {
  if (line.size() <= kQuotedLineBytes) return line;
  std::size_t cut = kQuotedLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return line.substr(0, cut) + "…";
}

// The lines of the error file: the stakes without points, then the lines
// of the two files that could not be read.
std::string ErrorReport(const GroundLineJob& job, const std::vector<double>& stakesWithoutPoints) {
  std::string report = MissingSectionReport(stakesWithoutPoints);
  for (const UnreadLine& line : job.stakes.unreadLines)
    report += "中桩数据文件第" + std::to_string(line.lineNumber) + "行无法识别：" +
              QuotedLine(line.text) + '\n';
  for (const UnreadLine& line : job.points.unreadLines)
    report += "横断数据文件第" + std::to_string(line.lineNumber) + "行无法识别：" +
              QuotedLine(line.text) + '\n';
  return report;
}

std::string WriteFailedText(const fs::path& file) {
  return "无法写入文件【" + file.filename().string() + "】，请检查工作文件夹是否可写！";
}

// True when the file exists, is not empty and its last byte is not a line
// feed: text appended to it would continue its last line.
bool EndsInsideLine(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  in.seekg(size - 1);
  char last = '\n';
  in.get(last);
  return last != '\n';
}

// Appends a whole text in one write, starting on a line of its own. False
// (after the message) when it could not be written.
bool AppendLines(const GroundLineJob& job, GroundLineRun& run, const char* fileName,
                 const std::string& text) {
  if (text.empty()) return true;
  const fs::path file = job.workspaceRoot / fs::path(fileName);
  const std::string whole = EndsInsideLine(file) ? '\n' + text : text;
  if (!AppendTextFile(file, whole)) {
    run.writeError = WriteFailedText(file);
    job.dialogs.ShowMessage(run.writeError, kCaptionError);
    return false;
  }
  run.filesWritten.push_back(file);
  return true;
}

void Open(const GroundLineJob& job, const fs::path& file) {
  std::error_code ec;
  if (job.launcher && fs::is_regular_file(file, ec)) OpenOrReport(*job.launcher, job.dialogs, file);
}

class Stopwatch {
 public:
  long Seconds() const {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count());
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The common start of a run: the unread lines, and the message when there
// are no centre stakes (false then).
bool StartRun(const GroundLineJob& job, GroundLineRun& run) {
  run.unreadLines = job.stakes.unreadLines.size() + job.points.unreadLines.size();
  if (!job.stakes.stakes.empty()) return true;
  run.missingStakes = true;
  job.dialogs.ShowMessage(kMissingCentreStakesText, kCaptionError);
  return false;
}

void ReportProgress(const GroundLineJob& job, std::size_t done, double chainage) {
  if (job.progress) job.progress({done, job.stakes.stakes.size(), chainage});
}

// The common end of a run: the error file when anything was left out, then
// opened.
void FinishRun(const GroundLineJob& job, GroundLineRun& run, const Stopwatch& watch) {
  run.elapsedSeconds = watch.Seconds();
  if (run.stakesWithoutPoints.empty() && run.unreadLines == 0) return;
  const fs::path file = job.workspaceRoot / fs::path(kGroundLineErrorFileName);
  if (!WriteTextFile(file, ErrorReport(job, run.stakesWithoutPoints))) {
    if (run.writeError.empty()) run.writeError = WriteFailedText(file);
    job.dialogs.ShowMessage(WriteFailedText(file), kCaptionError);
    return;
  }
  run.errorFile = file;
  Open(job, file);
}

std::vector<CentreStake> CentreStakes(const std::vector<GroundLineStake>& stakes) {
  std::vector<CentreStake> centre;
  centre.reserve(stakes.size());
  for (const GroundLineStake& stake : stakes)
    centre.push_back({stake.chainage, stake.measuredElevation});
  return centre;
}

// The centre marks of a stake at (x0, y0) and its chainage text below them.
void DrawCentreMarks(CadConnection& cad, const GroundLineStake& stake, double x0, double y0,
                     double designShift, bool ownLayers) {
  const auto layer = [&](int n) {
    if (ownLayers) CadSetLayer(cad, n);
  };
  const double groundCentre = y0 - designShift;  // yg, the measured centre level
  double lower = y0 - kCentreHalfLength;
  layer(kLayerCentreMark);
  if (stake.designElevation == 0) {
    CadPolyline(cad, {x0, y0 + kCentreHalfLength, x0, y0 - kCentreHalfLength});
  } else {
    if (stake.designElevation >= stake.measuredElevation) {
      lower = groundCentre - kCentreHalfLength;
      CadPolyline(cad, {x0, lower, x0, y0 + kCentreHalfLength});
    } else {
      CadPolyline(cad, {x0, lower, x0, groundCentre + kCentreHalfLength});
    }
    layer(kLayerDesignTick);
    CadPolyline(cad, {x0 - kTickHalfLength, y0, x0 + kTickHalfLength, y0});
  }
  layer(kLayerChainage);
  // The text helpers take survey coordinates: X is the drawing's y.
  CadTextMiddleCenter(cad, ChainageTextFixed(stake.chainage, "K"), lower - 1, x0, 0,
                      kChainageTextHeight, 1);
}

// The text a conversion appends to one file.
struct AppendedText {
  const char* fileName;
  std::string text;
};

// A conversion run: build(run) makes the whole text of every file (and
// lists the stakes left out); each file then gets its text in one write.
// Then the progress, the error file, and finally the converted file opened,
// also after the message about missing stakes.
template <class Build>
GroundLineRun RunConversion(const GroundLineJob& job, const char* openedFileName, Build build) {
  GroundLineRun run;
  if (StartRun(job, run)) {
    const Stopwatch watch;
    for (const AppendedText& appended : build(run))
      if (!AppendLines(job, run, appended.fileName, appended.text)) return run;
    const std::vector<GroundLineStake>& stakes = job.stakes.stakes;
    for (std::size_t i = 0; i < stakes.size(); ++i) ReportProgress(job, i + 1, stakes[i].chainage);
    FinishRun(job, run, watch);
  }
  Open(job, job.workspaceRoot / fs::path(openedFileName));
  return run;
}

}  // namespace

GroundLineStakeFile ParseGroundLineStakes(std::string_view text) {
  return ParseLines<GroundLineStakeFile>(
      text, [](GroundLineStakeFile& file, const std::vector<std::string>& f) {
        if (f.size() < 2 || !IsChainageField(f[0]) || !IsNumeric(f[1])) return false;
        for (std::size_t i = 2; i < 5; ++i)
          if (!IsOptionalNumber(f, i)) return false;
        file.stakes.push_back({ChainageValue(f[0]), Val(f[1]), FieldValue(f, 2),
                               FieldValue(f, 3), FieldValue(f, 4)});
        return true;
      });
}

GroundLinePointFile ParseGroundLinePoints(std::string_view text) {
  return ParseLines<GroundLinePointFile>(
      text, [](GroundLinePointFile& file, const std::vector<std::string>& f) {
        if (f.size() < 3 || !IsChainageField(f[0]) || !IsNumeric(f[1]) || !IsNumeric(f[2]))
          return false;
        file.points.push_back({ChainageValue(f[0]), Val(f[1]), Val(f[2])});
        return true;
      });
}

bool IsGroundLineFileName(std::string_view name) {
  if (name.size() < 3) return false;
  std::string end(name.substr(name.size() - 3));
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return end == "csv" || end == "txt";
}

GroundLineProgressTexts ProgressTexts(const GroundLineProgress& progress) {
  const double percent =
      progress.total > 0 ? 100.0 * static_cast<double>(progress.done) / progress.total : 0;
  std::string text = FormatDecimals(percent, 1);
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');  // "5.0" -> "05.0"
  return {text + "%", std::to_string(progress.done) + "/" + std::to_string(progress.total),
          ChainageTextFixed(progress.chainage, "K")};
}

std::string GroundLineDoneText(const char* kindText, long seconds) {
  return std::string(kindText) + std::to_string(seconds) + "秒";
}

std::string DaoceLine(double chainage, double centreElevation,
                      const std::vector<const GroundPoint*>& section) {
  std::string left;
  std::string right;
  const auto add = [](std::string& list, const GroundPoint& p) {
    if (!list.empty()) list += '|';
    list += ShortestText(std::fabs(p.offset)) + ';' + ShortestText(std::fabs(p.elevation));
  };
  // The left side from the centre outward: the file holds it outermost first.
  for (auto it = section.rbegin(); it != section.rend(); ++it)
    if ((*it)->offset < 0) add(left, **it);
  for (const GroundPoint* p : section)
    if (p->offset > 0) add(right, *p);
  if (left.empty() && right.empty()) return {};
  return ShortestText(chainage) + ',' + ShortestText(centreElevation) + ',' + left + ',' + right;
}

GroundLineRun DrawGroundLines(const GroundLineJob& job, const GroundLineDrawOptions& options) {
  GroundLineRun run;
  if (!StartRun(job, run)) return run;
  CadConnection cad = CadConnect(options.host, options.maximize, job.dialogs);
  if (cad.unavailable) {
    run.cadUnavailable = true;
    return run;
  }
  const Stopwatch watch;
  CadSetLayer(cad, kLayerGroundLine);
  const std::vector<GroundPoint>& points = job.points.points;
  const SectionPointIndex index(points, job.toleranceM);
  const std::vector<GroundLineStake>& stakes = job.stakes.stakes;
  for (std::size_t i = 0; i < stakes.size(); ++i) {
    const GroundLineStake& stake = stakes[i];
    // The reference point: the stake's place in the design drawing, or the
    // next place of the stack.
    const bool placed = stake.drawingX != 0 || stake.drawingY != 0;
    const double x0 = placed ? stake.drawingX : 0;
    const double y0 = placed ? stake.drawingY : static_cast<double>(i + 1) * options.spacingM;
    // y0 stands for the design level when there is one.
    const double designShift =
        stake.designElevation != 0 ? stake.designElevation - stake.measuredElevation : 0;

    std::vector<double> vertices;
    for (std::size_t k : index.Near(stake.chainage)) {
      const GroundPoint& p = points[k];
      const double x = x0 + p.offset;
      const double y = y0 + p.elevation - stake.measuredElevation - designShift;
      vertices.push_back(x);
      vertices.push_back(y);
      if (!options.labelPoints) continue;
      if (options.ownLayers) CadSetLayer(cad, kLayerPointLabels);
      CadLine(cad, {x, y, 0}, {x, y + kLabelLineLength, 0});
      CadTextTopCenter(cad, ShortestText(p.offset), y + 1, x - 0.4, -kHalfPi, kLabelTextHeight,
                       kLabelWidthFactor);
      CadTextTopCenter(cad, ShortestText(p.elevation), y + 1, x + 0.1, -kHalfPi,
                       kLabelTextHeight, kLabelWidthFactor);
    }
    if (vertices.size() < 4) {
      run.stakesWithoutPoints.push_back(stake.chainage);
    } else {
      if (options.ownLayers) CadSetLayer(cad, kLayerGroundLine);
      CadPolyline(cad, vertices);
    }
    if (!options.groundOnly) DrawCentreMarks(cad, stake, x0, y0, designShift, options.ownLayers);
    ReportProgress(job, i + 1, stake.chainage);
  }
  // Zoomed once at the end: zooming after every stake would measure the
  // whole drawing again for each of them.
  if (cad.app) cad.app->ZoomExtents();
  FinishRun(job, run, watch);
  return run;
}

GroundLineRun ConvertGroundLinesToHintCad(const GroundLineJob& job) {
  return RunConversion(job, kGroundLineHdmFileName, [&](GroundLineRun& run) {
    const std::vector<CentreStake> stakes = CentreStakes(job.stakes.stakes);
    HintCadSections sections =
        HintCadSectionText(stakes, job.points.points, HintCadFormat::kGroundLine, job.toleranceM);
    run.stakesWithoutPoints = std::move(sections.stakesWithoutSection);
    return std::vector<AppendedText>{
        {kGroundLineDmxFileName, HintCadCentreGroundText(stakes, HintCadFormat::kGroundLine)},
        {kGroundLineHdmFileName, std::move(sections.text)}};
  });
}

GroundLineRun ConvertGroundLinesToDaoce(const GroundLineJob& job) {
  return RunConversion(job, kGroundLineDaoceFileName, [&](GroundLineRun& run) {
    const std::vector<GroundPoint>& points = job.points.points;
    const SectionPointIndex index(points, job.toleranceM);
    std::string text;
    for (const GroundLineStake& stake : job.stakes.stakes) {
      std::vector<const GroundPoint*> section;
      for (std::size_t k : index.Near(stake.chainage)) section.push_back(&points[k]);
      const std::string line = DaoceLine(stake.chainage, stake.measuredElevation, section);
      if (line.empty())
        run.stakesWithoutPoints.push_back(stake.chainage);
      else
        text += line + '\n';
    }
    return std::vector<AppendedText>{{kGroundLineDaoceFileName, std::move(text)}};
  });
}

void RemoveGroundLineErrorFile(const fs::path& workspaceRoot) {
  std::error_code ec;
  fs::remove(workspaceRoot / fs::path(kGroundLineErrorFileName), ec);
}

}  // namespace qelvix
