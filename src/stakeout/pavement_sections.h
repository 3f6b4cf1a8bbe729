// The pavement cross-section drawing (路面横断面CAD图): every section of a
// batch stretch drawn at true scale (heights relative to the centre
// elevation) in columns of ten, with elevation marks, panel-2 crossfall
// arrows and the section data, then A3 sheets of twenty sections each with
// the frame block "图框" and the page texts. Saved under the project's
// result folder as "横断路面图【<project>】.dxf".
#pragma once

#include <filesystem>
#include <string>

#include "drawing/cad_helpers.h"
#include "stakeout/subgrade_batch.h"

namespace qelvix {

class Dialogs;
class DrawingHost;
class ProjectEngine;

inline constexpr const char* kPavementFrameBlock = "图框";
inline constexpr const char* kPavementDrawingKind = "横断路面图";
inline constexpr const char* kPavementSavedMessage = "横断路面图已保存，请自己查看！";
inline constexpr const char* kPavementOverwriteQuestion = "横断路面图已经存在，是否覆盖保存？";
inline constexpr const char* kPavementOverwriteCaption = "覆盖提示";
// Shown with the reason when the drawing cannot be saved (caption "错误提示").
inline constexpr const char* kPavementSaveFailedMessage = "横断路面图保存失败：";

// Section spacing and sheet size in drawing units (metres at true scale).
inline constexpr double kPavementColumnSpacing = 59.4;
inline constexpr double kPavementRowSpacing = 15;
inline constexpr int kPavementRowsPerColumn = 10;
inline constexpr double kPavementPageWidth = 118.8;

// The texts of the frame block's title strip.
struct PavementFrameTexts {
  std::string organisation;  // organisation cell; empty: left blank
  std::string project;       // project cell
  std::string date;          // date cell, "<year>.<month>" (FrameDateText)
};

struct PavementDrawing {
  int sections = 0;  // sections drawn
  int pages = 0;     // sheets placed (0 when it stopped)
  SubgradeBatchEnd end = SubgradeBatchEnd::kCompleted;
  double stopChainage = 0;
};

// Draws the sections of the stretch into the connection's document, then the
// frame block and the sheets. Stops at once (no sheets) at the first stake
// where a side's template does not apply. progress runs after each section.
PavementDrawing DrawPavementSections(CadConnection& cad, const ProjectEngine& engine,
                                     const SubgradeRange& range, const std::string& prefix,
                                     const PavementFrameTexts& frame,
                                     const SubgradeProgressFunction& progress);

// Defines (or redefines) the frame block "图框" in the connection's document.
void DefinePavementFrameBlock(CadConnection& cad, const PavementFrameTexts& frame);

// Saves the host's drawing under path: without a file there it is saved and
// kPavementSavedMessage ("提示") shown; over an existing file only after
// kPavementOverwriteQuestion (OK/Cancel, "覆盖提示"). A failed save shows
// kPavementSaveFailedMessage with the reason ("错误提示"). True when saved.
bool SavePavementDrawing(DrawingHost& host, const std::filesystem::path& path, Dialogs& dialogs);

}  // namespace qelvix
