// "平面展图" of the window 结构物: the structure's outline, axis and chainage
// label added to a drawing, and the whole action on the project's plan
// drawing (open it, draw, zoom, ask, save).
#pragma once

#include <filesystem>
#include <string>

#include "drawing/cad_helpers.h"
#include "structures/structure_coordinates.h"

namespace qelvix {

inline constexpr const char* kStructureNotComputedMessage = "请先点【计算】，再点【平面展图】！";
inline constexpr const char* kPlanMissingMessage = "平面图不存在，请点击【平面图绘制】！";
inline constexpr const char* kPlanSaveQuestion = "您确定把结构物加载到平面图中并保存吗？";

// Layer 5 "结构物": the body and the two wing-wall outlines, each closed by
// repeating its first vertex. Layer 6 "结构物轴线": the axis from wing end to
// wing end, the label leader and the chainage label (text style 1, height
// 0.8, along the tangent). Vertices are rounded to 4 decimals.
// `result` must be Ok().
void DrawStructure(CadConnection& cad, const StructureResult& result, const std::string& prefix);

// How the plan-drawing action treats its file.
struct StructurePlanRequest {
  std::filesystem::path file;  // the drawing to add to and save
  bool maximize = true;        // CadMaximize
  // Asks as the window does: a missing file offers to go on in the drawing
  // that is open (OK stops), and saving needs an OK. Without asking, a
  // missing file starts a new drawing and the result is always saved.
  bool ask = true;
};

enum class StructurePlanOutcome {
  kSaved,      // drawn and saved to the file
  kNotSaved,   // drawn, the user declined to save
  kStopped,    // nothing drawn: no drawing host, the user stopped, or unsaved work kept
  kFailed,     // the file could not be opened or saved (message shown)
};

StructurePlanOutcome DrawStructureIntoPlan(DrawingHost* host, Dialogs& dialogs,
                                           const StructureResult& result,
                                           const std::string& prefix,
                                           const StructurePlanRequest& request);

}  // namespace qelvix
