/*
 * Places a culvert-like crossing structure on the project centre line. ComputeStructure checks for
 * blanks and converts the texts. It runs StructurePointsOf once with a zero centre to refuse bad
 * angles, then asks the ProjectEngine for the centre and tangent at the chainage, and runs
 * StructurePointsOf again from the rounded centre. Around this sit the project's structure list
 * (one 14-field comma line per record, written by StructureRecordLine and read by
 * ParseStructureRecord), the result table per chainage and the wing-wall slope length.
 */
#include "structures/structure_coordinates.h"

#include <cmath>

#include "alignment/project_engine.h"
#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/dialogs.h"
#include "structures/list_records.h"

namespace qelvix {

namespace {

// A sine this small belongs to an angle of 0 or 180 degrees (the program's
// π leaves about 3e-15); dividing by it would throw the point kilometres away.
constexpr double kVanishingSine = 1e-9;

bool Vanishes(double sine) { return std::fabs(sine) < kVanishingSine; }

// Strips spaces and tabs at both ends; an all-blank text gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Which angles refused the computation, named for the user.
constexpr const char* kLeftFaceMessage = "斜做角β不能为0或180，请检查并重新输入！";
constexpr const char* kRightFaceMessage = "斜做角γ不能为0或180，请检查并重新输入！";
constexpr const char* kLeftWingMessage = "八字墙左端夹角δ不能为0或180，请检查并重新输入！";
constexpr const char* kRightWingMessage = "八字墙右端夹角ε不能为0或180，请检查并重新输入！";
constexpr const char* kLeftFlareMessage =
    "八字墙左端夹角δ与八字墙转角θ、μ之和或差不能为0或180，请检查并重新输入！";
constexpr const char* kRightFlareMessage =
    "八字墙右端夹角ε与八字墙转角θ、μ之和或差不能为0或180，请检查并重新输入！";
constexpr const char* kSkewMessage = "斜交角α不能为0或180，请检查并重新输入！";

}  // namespace

// X is northing and the azimuth runs clockwise from north, so cos drives X and sin drives Y. For
// example, from (100, 200) a 10 m step at azimuth 0 gives (110, 200), and at π/2 it gives (100,
// 210).
PlanePoint StepAlong(const PlanePoint& from, double length, double azimuthRad) {
  return {from.x + length * std::cos(azimuthRad), from.y + length * std::sin(azimuthRad)};
}

// Like Trimmed, only spaces and tabs count as blanks, and an empty text is blank too.
bool IsBlankField(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// kFree returns four empty texts for the user to type PJ1..PJ4. kSquare keeps the wing angles PJ1
// and PJ4 on α and sets the end faces PJ2 and PJ3 to 90.
std::array<std::string, 4> SkewModeAngles(SkewMode mode, const std::string& angle0) {
  switch (mode) {
    case SkewMode::kParallel:
      return {angle0, angle0, angle0, angle0};
    case SkewMode::kSquare:
      return {angle0, "90", "90", angle0};
    case SkewMode::kFree:
      break;
  }
  return {};
}

StructurePointsResult StructurePointsOf(const StructureGeometry& g) {
  StructurePointsResult result;
  const auto& pj = g.anglesRad;  // pj[0] = α, pj[1..6] = PJ1..PJ6
  // Every divisor used below is computed once here, so each can be tested before any division.
  const double s1 = std::sin(pj[1]);
  const double s2 = std::sin(pj[2]);
  const double s3 = std::sin(pj[3]);
  const double s4 = std::sin(pj[4]);
  const double leftFront = std::sin(pj[1] + pj[6]);
  const double leftRear = std::sin(pj[1] - pj[5]);
  const double rightFront = std::sin(pj[4] - pj[5]);
  const double rightRear = std::sin(pj[4] + pj[6]);
  // The tests run end faces first, then wing angles, then the flare sums and differences with PJ5
  // and PJ6, so only the first failing angle is named.
  if (Vanishes(s2)) result.message = kLeftFaceMessage;
  else if (Vanishes(s3)) result.message = kRightFaceMessage;
  else if (Vanishes(s1)) result.message = kLeftWingMessage;
  else if (Vanishes(s4)) result.message = kRightWingMessage;
  else if (Vanishes(leftFront) || Vanishes(leftRear)) result.message = kLeftFlareMessage;
  else if (Vanishes(rightFront) || Vanishes(rightRear)) result.message = kRightFlareMessage;
  if (!result.message.empty()) return result;

  const PlanePoint& c = g.centre;
  const double omega = g.tangentRad + pj[0];  // structure axis, pointing to the right side
  // h is half of e, measured square to the axis. The end faces reach it at k = h / sin of their
  // angle: with e = 6, PJ2 = 90° gives k2 = 3 and PJ2 = 30° gives 6.
  const double h = g.e / 2;
  const PlanePoint left = StepAlong(c, -g.a, omega);
  const PlanePoint right = StepAlong(c, g.b, omega);
  // The wing axis points lie c beyond the left end and d beyond the right end.
  const PlanePoint wingLeft = StepAlong(c, -(g.a + g.c), omega);
  const PlanePoint wingRight = StepAlong(c, g.b + g.d, omega);

  auto& body = result.points.body;
  const double k2 = h / s2;
  const double k3 = h / s3;
  // Front corners step along ω − PJ and rear corners the opposite way (+π) by the same length, so
  // each end face is a straight line through its axis point.
  body[0] = StepAlong(left, k2, omega - pj[2]);          // 左前
  body[1] = StepAlong(left, k2, omega - pj[2] + kPi);    // 左后
  body[2] = StepAlong(right, k3, omega - pj[3]);         // 右前
  body[3] = StepAlong(right, k3, omega - pj[3] + kPi);   // 右后
  body[4] = left;                                   // 左中
  body[5] = right;                                  // 右中

  auto& wing = result.points.wing;
  const double k1 = h / s1;
  const double k4 = h / s4;
  // Each wing end lies on the line at wing angle PJ1 or PJ4 through its wing axis point. The
  // length adds to k1 or k4 a term built from c or d, the wing-to-face angle difference and a
  // flare angle (PJ6 for left front and right rear, PJ5 for the other two), divided by the flare
  // sine tested above.
  wing[0] = StepAlong(wingLeft,
                 k1 + (g.c + k1 * std::sin(pj[1] - pj[2]) / s2) * std::sin(pj[6]) / leftFront,
                 omega - pj[1]);
  wing[1] = wingLeft;
  wing[2] = StepAlong(wingLeft,
                 k1 + (g.c + k1 * std::sin(pj[2] - pj[1]) / s2) * std::sin(pj[5]) / leftRear,
                 omega - pj[1] + kPi);
  wing[3] = StepAlong(wingRight,
                 k4 + (g.d + k4 * std::sin(pj[3] - pj[4]) / s3) * std::sin(pj[5]) / rightFront,
                 omega - pj[4]);
  wing[4] = wingRight;
  wing[5] = StepAlong(wingRight,
                 k4 + (g.d + k4 * std::sin(pj[4] - pj[3]) / s3) * std::sin(pj[6]) / rightRear,
                 omega - pj[4] + kPi);
  result.ok = true;
  return result;
}

bool StructureInputMissing(const StructureFields& f) {
  for (const std::string* v : {&f.chainage, &f.a, &f.b, &f.c, &f.d, &f.e})
    if (IsBlankField(*v)) return true;
  for (const std::string& angle : f.angles)
    if (IsBlankField(angle)) return true;
  return false;
}

double StructureChainage(const std::string& chainageText) { return ChainageValue(chainageText); }

StructureResult ComputeStructure(ProjectEngine& engine, const StructureFields& fields) {
  StructureResult result;
  if (StructureInputMissing(fields)) {
    result.status = StructureStatus::kMissingInput;
    result.message = kStructureMissingInputMessage;
    return result;
  }
  StructureGeometry g;
  // All seven angles become radians, with PJ0 as α in slot 0.
  for (size_t i = 0; i < fields.angles.size(); ++i)
    g.anglesRad[i] = DmsToRadians(Val(fields.angles[i]));
  g.a = Val(fields.a);
  g.b = Val(fields.b);
  g.c = Val(fields.c);
  g.d = Val(fields.d);
  g.e = Val(fields.e);
  result.chainage = StructureChainage(fields.chainage);
  result.skewDms = Val(fields.angles[0]);

  // Refuse the angles before anything is evaluated, so no field changes.
  StructurePointsResult trial = StructurePointsOf(g);
  // The trial uses the default zero centre and tangent, as the angle tests depend only on the
  // angles.
  if (!trial.ok) {
    result.status = StructureStatus::kBadAngle;
    result.message = trial.message;
    // An end or wing angle that only follows α (XZ, ZZ) is α's fault.
    for (int i = 1; i <= 4; ++i)
      if (Vanishes(std::sin(g.anglesRad[i])) && fields.mode != SkewMode::kFree &&
          fields.angles[i] == fields.angles[0])
        result.message = kSkewMessage;
    return result;
  }

  // The centre texts are taken before the status checks, so X0, Y0, TX and Z0 are filled on
  // kEmptyTable and kOutOfRange too, as CentreShown expects.
  const AlignmentEvaluation centre = engine.EvaluateAlignment(result.chainage, 0, 90);
  result.x0 = centre.alignmentText[0];
  result.y0 = centre.alignmentText[1];
  result.tx = centre.alignmentText[2];
  result.z0 = engine.ProfileElevation(result.chainage).text;
  if (centre.emptyTable) {
    result.status = StructureStatus::kEmptyTable;
    return result;
  }
  if (centre.outOfRange) {
    result.status = StructureStatus::kOutOfRange;
    result.message = kStructureOutOfRangeMessage;
    return result;
  }
  // The centre as the fields show it (4 decimals), as the outline is staked from it.
  result.centre = {Val(result.x0), Val(result.y0)};
  result.tangentRad = centre.point.azimuthRad;
  g.centre = result.centre;
  g.tangentRad = result.tangentRad;
  // This second run cannot be refused, since the angles passed the trial and only the centre and
  // tangent changed.
  result.points = StructurePointsOf(g).points;
  for (size_t i = 0; i < 6; ++i) {
    result.bodyX[i] = FormatDecimals(result.points.body[i].x, 4);
    result.bodyY[i] = FormatDecimals(result.points.body[i].y, 4);
    result.wingX[i] = FormatDecimals(result.points.wing[i].x, 4);
    result.wingY[i] = FormatDecimals(result.points.wing[i].y, 4);
  }
  result.status = StructureStatus::kOk;
  return result;
}

// ---- the structure list ----------------------------------------------

std::vector<std::string> LoadStructureList(const std::filesystem::path& file) {
  std::vector<std::string> items;
  // Blank lines are dropped, so item indexes and StructureListPosition count only records.
  for (std::string& line : SplitLines(ReadTextFile(file)))
    if (!IsBlankField(line)) items.push_back(std::move(line));
  return items;
}

StructureFields ParseStructureRecord(const std::string& line) {
  // Indexes up to parts[13]; a shorter line leaves empty texts for the rest.
  const std::vector<std::string> parts = SplitRecordFields(line, 14);
  StructureFields f;
  f.chainage = parts[0];
  for (size_t i = 0; i < 7; ++i) f.angles[i] = parts[1 + i];
  f.a = parts[8];
  f.b = parts[9];
  f.c = parts[10];
  f.d = parts[11];
  f.e = parts[12];
  const std::string mode = Trimmed(parts[13]);
  // The stored digit is trimmed first, so " 1" still reads as XZ; 0, blank or any other text gives
  // kFree.
  f.mode = mode == "1" ? SkewMode::kParallel : mode == "2" ? SkewMode::kSquare : SkewMode::kFree;
  return f;
}

std::string StructureRecordLine(const StructureFields& f) {
  std::string line = f.chainage;
  for (const std::string& angle : f.angles) line += "," + angle;
  for (const std::string* v : {&f.a, &f.b, &f.c, &f.d, &f.e}) line += "," + *v;
  // The mode is written as its enum number 0, 1 or 2, the digits that ParseStructureRecord reads
  // back.
  line += "," + std::to_string(static_cast<int>(f.mode));
  return line;
}

bool AppendStructureRecord(const std::filesystem::path& file, const StructureFields& fields) {
  return AppendListLine(file, StructureRecordLine(fields));
}

std::string StructureListPosition(int selectedIndex, int count) {
  // An index of −1 (nothing selected) gives "0/5".
  return std::to_string(selectedIndex + 1) + "/" + std::to_string(count);
}

// ---- result tables ---------------------------------------------------

std::filesystem::path StructureTablePath(const std::filesystem::path& resultFolder,
                                         double chainage, const std::string& prefix) {
  // The name holds only the prefixed chainage, so two structures at the same chainage share one
  // file.
  return resultFolder / ("结构物坐标[" + ChainageTextFixed(chainage, prefix) + "].csv");
}

std::string StructureTableText(const StructureResult& r, const std::string& prefix) {
  struct Row {
    const char* name;
    const std::string& x;
    const std::string& y;
  };
  // The rows put each middle point between its front and rear corners, while the body array keeps
  // the corners first and the middles at 4 and 5.
  const Row rows[12] = {
      {"左前", r.bodyX[0], r.bodyY[0]},    {"左中", r.bodyX[4], r.bodyY[4]},
      {"左后", r.bodyX[1], r.bodyY[1]},    {"右前", r.bodyX[2], r.bodyY[2]},
      {"右中", r.bodyX[5], r.bodyY[5]},    {"右后", r.bodyX[3], r.bodyY[3]},
      {"八左前1", r.wingX[0], r.wingY[0]}, {"八左中2", r.wingX[1], r.wingY[1]},
      {"八左后3", r.wingX[2], r.wingY[2]}, {"八右前4", r.wingX[3], r.wingY[3]},
      {"八右中5", r.wingX[4], r.wingY[4]}, {"八右后6", r.wingX[5], r.wingY[5]},
  };
  std::string text = "结构物" + ChainageTextFixed(r.chainage, prefix) + ",\n";
  text += "序号,点号,X坐标,Y坐标,\n";
  int number = 0;
  for (const Row& row : rows)
    text += std::to_string(++number) + "," + row.name + "," + row.x + "," + row.y + ",\n";
  return text;
}

bool SaveStructureTable(const std::filesystem::path& resultFolder, const StructureResult& result,
                        const std::string& prefix, Dialogs& dialogs,
                        std::filesystem::path* written) {
  const std::filesystem::path file = StructureTablePath(resultFolder, result.chainage, prefix);
  if (!WriteTextFile(file, StructureTableText(result, prefix))) {
    dialogs.ShowMessage("保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return false;
  }
  if (written) *written = file;
  return true;
}

// ---- wing-wall slope plan length ---------------------------------------

SlopeLengthResult WingWallSlopeLength(const std::string& heightDifference,
                                      const std::string& slopeRatio, const std::string& angleDms) {
  SlopeLengthResult result;
  const double angle = Val(angleDms);
  // The raw D.MMSS value must lie strictly between 0 and 180 before conversion, as both limits
  // give a zero sine.
  if (!(angle > 0 && angle < 180)) {
    result.angleRefused = true;
    return result;
  }
  const double sine = std::sin(DmsToRadians(angle));
  // 179.5960 and the like read as 180 degrees: no finite length.
  if (Vanishes(sine)) {
    result.angleRefused = true;
    return result;
  }
  // Plan length = height difference × slope ratio / sin angle, to 3 decimals. For example, 2 × 1.5
  // gives 3.000 at 90° and 6.000 at 30°.
  result.length = FormatDecimals(Val(heightDifference) * Val(slopeRatio) / sine, 3);
  return result;
}

}  // namespace qelvix
