// The single structure (结构单): the four body corners of a crossing
// structure from its centre point and the road's tangent azimuth typed
// directly, without a project, and the table "结构物坐标.csv" kept in the
// workspace folder for all projects.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "structures/structure_coordinates.h"

namespace qelvix {

inline constexpr const char* kSingleStructureFileName = "结构物坐标.csv";

// The field texts of 结构单, exactly as typed.
struct SingleStructureFields {
  std::string x0, y0;  // X0, Y0: centre point
  std::string tangent;  // TX: tangent azimuth of the road, D.MMSS
  std::string skew;     // PJ: right angle α between road and axis, D.MMSS
  std::string a, b;     // A1, B1: axis lengths to the left and right ends
  std::string c, d;     // c1, D1: perpendicular half-widths to the front and the rear
  bool squareEnds = false;  // ZZ "斜交正做"; else XZ "斜交斜做"
};

// Corners in the order of the output fields: 左前, 左后, 右前, 右后.
struct SingleStructureResult {
  StructureStatus status = StructureStatus::kMissingInput;  // kOk, kMissingInput or kBadAngle
  std::string message;
  std::array<PlanePoint, 4> corners;
  std::array<std::string, 4> x, y;  // X1..X4, Y1..Y4 texts, "0.0000"
  bool Ok() const { return status == StructureStatus::kOk; }
};

SingleStructureResult ComputeSingleStructure(const SingleStructureFields& fields);

// The table text (column heads, four point lines) from the shown texts.
std::string SingleStructureTableText(const std::array<std::string, 4>& x,
                                     const std::array<std::string, 4>& y);
// Writes WorkspaceRoot/结构物坐标.csv (temp + rename). False and a message on failure.
bool SaveSingleStructureTable(const std::filesystem::path& workspaceRoot,
                              const std::array<std::string, 4>& x,
                              const std::array<std::string, 4>& y, Dialogs& dialogs,
                              std::filesystem::path* written = nullptr);

}  // namespace qelvix
