// Culverts and wing walls (结构物): the six body points and the six wing-wall
// ends of a small crossing structure placed by its chainage on the project's
// centre line, the structure list of a project ("结构物参数.txt"), the result
// table per structure and the wing-wall slope panel.
//
// Survey conventions: X northing, Y easting, azimuths in radians clockwise
// from north; angles arrive as D.MMSS texts and are radians inside. "Front"
// is the side of increasing chainage, "left" the left side of the road.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace qelvix {

class Dialogs;
class ProjectEngine;

inline constexpr const char* kStructureListFileName = "结构物参数.txt";
inline constexpr const char* kStructureMissingInputMessage = "您输入的数据有空缺，检查数据的完整性！";
inline constexpr const char* kStructureRecordMissingMessage = "缺少数据，请检查数据的完整性！";
inline constexpr const char* kStructureOutOfRangeMessage =
    "结构桩号不在平曲线范围内，未计算结构物坐标！";
inline constexpr const char* kSlopeAngleMessage =
    "轴线右夹角范围:0<夹角>180，请检查并重新输入！";

// How the end faces and wing walls follow the skew (option group "斜交方式").
// The numbers are the SkewMode stored as field 14 of a structure record.
enum class SkewMode {
  kFree = 0,      // XX "斜交斜斜做": PJ1..PJ4 typed by the user
  kParallel = 1,  // XZ "斜交斜做": PJ1..PJ4 = PJ0
  kSquare = 2,    // ZZ "斜交正做": PJ1, PJ4 = PJ0; PJ2, PJ3 = 90
};

// The field texts of the window 结构物, exactly as typed.
struct StructureFields {
  std::string chainage;               // PK
  std::array<std::string, 7> angles;  // PJ0 (α) .. PJ6, D.MMSS
  std::string a, b, c, d, e;          // A1, B1, c1, D1, E1
  SkewMode mode = SkewMode::kParallel;
};

// PJ1..PJ4 as the mode sets them from PJ0 ("" for kFree: cleared).
std::array<std::string, 4> SkewModeAngles(SkewMode mode, const std::string& angle0);

// A plane survey point.
struct PlanePoint {
  double x = 0;  // northing
  double y = 0;  // easting
};

// The point `length` metres from `from` along the azimuth (radians).
PlanePoint StepAlong(const PlanePoint& from, double length, double azimuthRad);
// An input field counts as empty when it holds nothing but blanks.
bool IsBlankField(const std::string& text);

// Where the structure sits and its dimensions, as numbers.
struct StructureGeometry {
  PlanePoint centre;                 // C on the centre line
  double tangentRad = 0;             // τ, direction of increasing chainage
  std::array<double, 7> anglesRad{};  // α, PJ1..PJ6
  double a = 0, b = 0, c = 0, d = 0, e = 0;
};

// The points in the order of the output fields: body X1..X6 = 左前, 左后,
// 右前, 右后, 左中, 右中; wing BX1..BX6 = left front, left on the axis, left
// rear, right front, right on the axis, right rear.
struct StructurePoints {
  std::array<PlanePoint, 6> body;
  std::array<PlanePoint, 6> wing;
};

// The points, or the message that refuses angles that would make an end
// line parallel to the axis or a wing wall parallel to its end line.
struct StructurePointsResult {
  bool ok = false;
  std::string message;  // "" when ok
  StructurePoints points;
};
StructurePointsResult StructurePointsOf(const StructureGeometry& geometry);

enum class StructureStatus {
  kOk,
  kMissingInput,  // an input field is empty: kStructureMissingInputMessage
  kBadAngle,      // refused angles: message
  kEmptyTable,    // no line element (the engine has shown its message)
  kOutOfRange,    // the chainage lies outside the line elements
};

// 结构坐标计算: the texts of every output field and the numbers behind them.
struct StructureResult {
  StructureStatus status = StructureStatus::kMissingInput;
  std::string message;  // the message for the user; "" when ok or kEmptyTable

  double chainage = 0;        // S in metres
  double skewDms = 0;         // raw value of PJ0 (the label leader side depends on it)
  std::string x0, y0, z0, tx;  // centre fields (filled unless the input was refused)
  PlanePoint centre;           // C as read back from X0, Y0
  double tangentRad = 0;       // τ
  StructurePoints points;      // valid when ok
  std::array<std::string, 6> bodyX, bodyY, wingX, wingY;  // X1.., Y1.., BX1.., BY1.. texts

  bool Ok() const { return status == StructureStatus::kOk; }
  // The centre fields were evaluated (they hold values or "平曲线超限！").
  bool CentreShown() const {
    return status == StructureStatus::kOk || status == StructureStatus::kOutOfRange ||
           status == StructureStatus::kEmptyTable;
  }
};

// True when one of the inputs of 结构坐标计算 is empty (blanks only count as empty).
bool StructureInputMissing(const StructureFields& fields);
// The chainage of the PK text in metres.
double StructureChainage(const std::string& chainageText);

StructureResult ComputeStructure(ProjectEngine& engine, const StructureFields& fields);

// ---- the structure list ----------------------------------------------

// The lines of the list file as items (blank lines skipped); missing file: none.
std::vector<std::string> LoadStructureList(const std::filesystem::path& file);
// A stored line read back: fields 1..13 into the texts, field 14 into the mode
// ("1" XZ, "2" ZZ, anything else XX). Missing fields read as "".
StructureFields ParseStructureRecord(const std::string& line);
// The 14 comma-separated fields of a StructureRecord, texts as typed.
std::string StructureRecordLine(const StructureFields& fields);
// Appends the record as one line (CR LF), creating the file when missing; a
// last line that lacks its line end gets one first, so records never merge.
bool AppendStructureRecord(const std::filesystem::path& file, const StructureFields& fields);
// "2/5": position of the selected item counted from 1, "/", count.
std::string StructureListPosition(int selectedIndex, int count);

// ---- result tables ---------------------------------------------------

// "结构物坐标[K12+610.500].csv" in the result folder.
std::filesystem::path StructureTablePath(const std::filesystem::path& resultFolder,
                                         double chainage, const std::string& prefix);
// The table text (UTF-8, "\n" line ends; written as GBK CR LF).
std::string StructureTableText(const StructureResult& result, const std::string& prefix);
// Writes the table (temp + rename). False and a message on failure.
bool SaveStructureTable(const std::filesystem::path& resultFolder, const StructureResult& result,
                        const std::string& prefix, Dialogs& dialogs,
                        std::filesystem::path* written = nullptr);

// ---- wing-wall slope plan length (side panel) -------------------------

struct SlopeLengthResult {
  bool angleRefused = false;  // show kSlopeAngleMessage and reset the angle to "90"
  std::string length;         // Text4, 3 decimals
};
SlopeLengthResult WingWallSlopeLength(const std::string& heightDifference,
                                      const std::string& slopeRatio, const std::string& angleDms);

}  // namespace qelvix
