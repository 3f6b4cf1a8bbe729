// The subgrade cross-section design drawing (window 横断面图, command
// `cross-sections`): for every centre stake of Grid1 the design section from
// the vertical profile and the width/crossfall template, elevation flags,
// the crossfall arrows of zone 2, the pavement trough, the surveyed ground
// line from the points of Grid2, the centre line and the data texts; ten
// sections to a framed sheet (block "横断面图框"), two columns of five from
// the bottom up. Also the reading of such a drawing back into the grids by
// picking.
//
// Drawing units are metres at 1:1, x to the right, y up. A section's centre
// point (x0, y0) stands for its design centre elevation H0; an elevation E
// is drawn at y0 + (E − H0) and an offset d at x0 + d.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drawing/cad_helpers.h"
#include "params/grid_operations.h"

namespace qelvix {

class Dialogs;
class Launcher;
class ProjectEngine;

// Layers of the LayerTable (cad_helpers.h) the drawing uses.
inline constexpr int kSectionPolylineLayer = 2;      // "多段线": frame lines and texts
inline constexpr int kSectionPickLayer = 4;          // "点": vertex numbers of an extraction
inline constexpr int kSectionLineLayer = 10;         // "横断面线": the design section
inline constexpr int kSectionBorderLayer = 11;       // "边框": frame border, frame inserts
inline constexpr int kSectionPageTextLayer = 13;     // "一览表表框": page range and numbers
inline constexpr int kSectionTitleValueLayer = 14;   // "一览表字体": title-block value cells
inline constexpr int kSectionGroundLayer = 15;       // "横断原地面线"
inline constexpr int kSectionGroundCentreLayer = 16; // "横断原地面中线"
inline constexpr int kSectionDataLayer = 19;         // "横断面数据"
inline constexpr int kSectionTroughLayer = 20;       // "横断面路槽"
inline constexpr int kSectionCentreFlagLayer = 21;   // "横断面中标高"
inline constexpr int kSectionEdgeFlagLayer = 22;     // "横断面边标高"

inline constexpr const char* kSectionFrameBlock = "横断面图框";
inline constexpr const char* kNoSectionPointsText = "无对应横断面点数据";
inline constexpr const char* kSectionSavedMessage = "横断图已保存，请自己查看！";
inline constexpr const char* kSectionOverwriteQuestion = "横断面图已经存在，是否覆盖保存？";
inline constexpr const char* kSectionOverwriteCaption = "覆盖提示";
inline constexpr const char* kSectionElapsedPrefix = "横断面批量绘图用时:";
// Shown (caption "错误提示") followed by the reason when the drawing cannot be written.
inline constexpr const char* kSectionSaveFailedMessage = "横断面图保存失败：";
// Shown (caption "错误提示") when a side's width or crossfall table has fewer
// than two rows: the batch stops there, without frame or save.
inline constexpr const char* kSectionTemplateTooShortMessage =
    "路宽横坡参数不足两行，横断面批量绘图已停止，请检查左宽、右宽、左横、右横参数！";
// Shown (caption "提示") when no centre stake lies within the vertical profile.
inline constexpr const char* kNoSectionToDrawMessage =
    "没有在竖曲线范围内的中桩数据，未绘制横断面图！";

// The window's fields Text3, PH, Combo1, Check0, Check1 and Check2.
struct CrossSectionSheetOptions {
  double chainageToleranceM = 0.1;  // Text3: ground points within this of a stake (exclusive)
  double troughDepthM = 0;          // PH: 0 = no trough
  int decimals = 2;                 // Combo1: elevation and width texts
  bool groundLines = true;          // Check0 "断面带原地面线"
  bool correctPointChainages = false;  // Check1 "修正横断点桩号"
  bool labelGroundPoints = false;      // Check2 "绘图带横偏高程"
  std::string chainagePrefix = "K";    // ChainagePrefix
};

// The options from the window's field texts (a field that is not a number reads as 0).
CrossSectionSheetOptions CrossSectionOptionsFromFields(const std::string& tolerance,
                                                       const std::string& troughDepth,
                                                       const std::string& decimals,
                                                       bool check0, bool check1, bool check2,
                                                       const std::string& chainagePrefix);

// The date in the title block: the year, ".", the month without a leading zero.
struct FrameDate {
  int year = 2000;
  int month = 1;
};
FrameDate TodayFrameDate();

// `横断图框块`: defines the block "横断面图框" (base point (0, 0, 0)): border,
// binding strip, title strip with its texts, page box. A block that already
// holds entities is left as it is, so repeated runs into one drawing do not
// stack the frame twice. Leaves layer 14 and text style 2 current.
void DefineCrossSectionFrame(CadConnection& cad, const FrameDate& date);

// Where section `slot` (1..5, from the bottom) of `column` (1 or 2) of the
// page at page offset c lies: x0 = c + 50 or c + 124, y0 = 20·slot.
DrawingPoint SectionCentre(double pageOffset, int column, int slot);

// The progress after each section: the grid row, the rows in all (data rows
// of Grid1) and the section's chainage.
using CrossSectionProgress = std::function<void(int row, int rows, double chainage)>;

enum class CrossSectionOutcome {
  kDrawn,             // every section within the profile was drawn
  kTemplateTooShort,  // stopped at a section: a width or crossfall table too short
  kNothingToDraw,     // no stake with a chainage within the profile
};

struct CrossSectionSheets {
  CrossSectionOutcome outcome = CrossSectionOutcome::kDrawn;
  int sectionsDrawn = 0;
  int pages = 0;  // sheets framed
  // "K0+120.500无对应横断面点数据" per stake drawn without a ground line.
  std::vector<std::string> errors;
};

// The batch drawing (`绘图`) into the connected drawing, from the grids'
// texts. Rows whose chainage is empty or lies outside the vertical profile
// are skipped and take no slot; the page count counts the drawn sections.
// With correctPointChainages the matched points' chainage cells of Grid2
// are overwritten with their stake's chainage cell. The messages above go
// to cad.dialogs.
CrossSectionSheets DrawCrossSectionSheets(CadConnection& cad, const ProjectEngine& engine,
                                          const GridCells& stakes, GridCells& points,
                                          const CrossSectionSheetOptions& options,
                                          const FrameDate& date,
                                          const CrossSectionProgress& progress = {});

// The error list as the file holds it: one line per entry.
std::string CrossSectionErrorText(const std::vector<std::string>& errors);

// Saves the drawing as the project's result drawing: written at once when
// missing ("横断图已保存，请自己查看！", caption "提示"); when it exists only
// after OK to "横断面图已经存在，是否覆盖保存？" (caption "覆盖提示"). A failed
// write shows kSectionSaveFailedMessage and the reason. True when saved.
bool SaveCrossSectionDrawing(DrawingHost& host, const std::filesystem::path& path,
                             Dialogs& dialogs);

// Writes a non-empty error list to the error file (replacing it) and opens it
// with the desktop's text editor. Nothing happens for an empty list.
void ReportCrossSectionErrors(const std::vector<std::string>& errors,
                              const std::filesystem::path& errorFile, Launcher& launcher,
                              Dialogs& dialogs);

// The extraction (`Command1`) from a drawing that shows for every section a
// chainage text, a design-elevation text and the ground line as a polyline.
// Per section: pick the chainage text, the elevation text, the point where
// the centre line meets the design level and the polyline; the vertices go to
// Grid2 (offset and elevation relative to that point), the vertex at offset
// 0.000 gives Grid1's measured elevation. Ends on a cancelled or wrong pick,
// an empty text, the same chainage text twice in a row, or at row 1000; a
// section left half-picked is cleared from Grid1. Returns the sections read.
int ExtractCrossSections(CadConnection& cad, GridCells& stakes, GridCells& points,
                         bool labelPoints);

}  // namespace qelvix
