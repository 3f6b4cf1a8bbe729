// The subgrade batch (路基): the centre and side stakes of every section
// from a start to an end chainage at a fixed interval ("路基批量…csv"), the
// seven template change points of every section ("断面变化点批量…csv"), the
// schematic section at one chainage and the range of the project.
//
// The CSV files go into the project's result folder under the next free
// number n: "路基批量<n> [<start>--<end>].csv". Numbers written without a
// format use the print form (PrintForm: " 1 ", "-2.5 ").
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alignment/cross_section_template.h"

namespace qelvix {

class Dialogs;
class ProjectEngine;

inline constexpr const char* kSubgradeMissingInputMessage =
    "缺少起终点桩号和桩间距数据，请重新输入！";
inline constexpr const char* kStakeBatchDoneMessage = "路基批量计算完毕，请自行查看表格！";
inline constexpr const char* kChangePointBatchDoneMessage =
    "断面变化点批量计算完毕，请自行查看表格！";
// Shown when a batch file cannot be written (caption "错误提示").
inline constexpr const char* kBatchFileFailedMessage = "计算结果文件无法写入，请检查计算结果文件夹：";

inline constexpr const char* kStakeBatchBaseName = "路基批量";
inline constexpr const char* kChangePointBatchBaseName = "断面变化点批量";

// At most nine offsets (偏距1 … 偏距9).
inline constexpr int kMaxSubgradeOffsets = 9;

// The batch fields as typed: 起点桩号 PQ, 终点桩号 PZ, 桩号间距 PJJ, 结构层厚 PH.
struct SubgradeBatchFields {
  std::string start;
  std::string end;
  std::string step = "10";
  std::string thickness = "0";
};

// The stretch of a batch: its values and its stakes start, start + step, …
// up to the end (the end itself only when it falls on the interval).
struct SubgradeRange {
  double start = 0;         // metres
  double end = 0;           // metres
  double step = 0;          // metres, > 0
  double thicknessM = 0;    // structure thickness, subtracted from every elevation
  std::vector<double> chainages;
};

// Reads the fields: chainages by their digits (K0+100 and 100 alike), the
// interval and the thickness as numbers. An empty start or end, an interval
// that is not positive or an end not after the start shows
// kSubgradeMissingInputMessage ("错误提示"); a stretch of more stakes than a
// batch takes shows kBatchTooManyRowsText ("提示"). std::nullopt then.
std::optional<SubgradeRange> ReadSubgradeRange(const SubgradeBatchFields& fields,
                                               Dialogs& dialogs);

// The offsets of the non-empty offset fields, in field order (at most nine).
std::vector<double> ReadSubgradeOffsets(const std::vector<std::string>& fields);

// After each stake: stake i (from 1) of n and its chainage.
struct SubgradeProgress {
  int index = 0;
  int count = 0;
  double chainage = 0;
};
using SubgradeProgressFunction = std::function<void(const SubgradeProgress&)>;

// How a batch ended.
enum class SubgradeBatchEnd {
  kCompleted,
  kOutsideAlignment,  // a stake lies outside the line-element table
  kTemplateMissing,   // the width or crossfall table does not reach a stake (or is too short)
};

// A batch table: the file text (UTF-8, lines ended by "\n"), the stakes
// written and how it ended.
struct SubgradeTable {
  std::string text;
  int stakes = 0;
  SubgradeBatchEnd end = SubgradeBatchEnd::kCompleted;
  double stopChainage = 0;  // the stake where it stopped
};

// The centre and side stake table. rowPerOffset (偏距行 ticked): one line
// "桩号,偏距,X,Y,Z" per offset; else one line per stake with four columns per
// offset. Stops at the first stake outside the line-element table.
SubgradeTable StakeBatchTable(ProjectEngine& engine, const SubgradeRange& range,
                           const std::vector<double>& offsets, bool rowPerOffset,
                           const std::string& prefix, const SubgradeProgressFunction& progress);

// The change-point table: per stake the left outer edge, the left panel-2 and
// panel-1 edges, the centre and the right edges. Stops at the first stake
// where a side's template is not available or outside the line-element table.
SubgradeTable ChangePointBatchTable(ProjectEngine& engine, const SubgradeRange& range,
                                 const std::string& prefix, const SubgradeProgressFunction& progress);

// "<base><n> [<start>--<end>].csv", start and end in their shortest form.
std::string BatchFileName(const std::string& baseName, int number, double start, double end);

// Writes the table into resultFolder under the first free number (the name
// is taken by creating the file, so no file is ever replaced). The path
// written, or std::nullopt when it could not be written.
std::optional<std::filesystem::path> WriteBatchFile(const std::filesystem::path& resultFolder,
                                                    const std::string& baseName,
                                                    const SubgradeRange& range,
                                                    const std::string& text);

// The template of one side at a chainage: TemplateResult when the template
// applies there, else std::nullopt.
struct SectionTemplate {
  double centreElevation = 0;
  std::optional<TemplateResult> left;
  std::optional<TemplateResult> right;
};
SectionTemplate SectionTemplateAt(const ProjectEngine& engine, double chainage);

// The captions of the schematic section: PK; BL1 … BL8 (left w3, w2, w1,
// left total, right w1, w2, w3, right total, 3 decimals); BI1, BI2 (panel-2
// crossfalls, 2 decimals and "%"); BZ1 … BZ7 (left edges of panels 3, 2, 1,
// centre, right edges of panels 1, 2, 3; 3 decimals). A side whose template
// does not apply at the chainage gets empty captions.
struct SchematicCaptions {
  std::string chainage;
  std::array<std::string, 8> widths;
  std::array<std::string, 2> crossfalls;
  std::array<std::string, 7> elevations;
};
SchematicCaptions SchematicSection(const ProjectEngine& engine, double chainage,
                                   const std::string& prefix);

// The project's range for the window: s = the later of the alignment and
// profile starts, e = the earlier of their ends, the range label
// (StakeRangeText), and the default fields: start s raised to a multiple of 10, end e lowered to one.
struct SubgradeStretch {
  double start = 0;
  double end = 0;
  std::string label;
  double defaultStart = 0;
  double defaultEnd = 0;
};
SubgradeStretch ProjectStretch(const ProjectEngine& engine, const std::string& prefix);

}  // namespace qelvix
