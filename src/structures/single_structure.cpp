/*
 * Turns the typed fields of one crossing structure into four corner coordinates, and writes the
 * shown coordinate texts as a CSV table in the workspace folder. The table is built from the
 * window's texts, not from the numbers, so the file matches what is displayed.
 */
#include "structures/single_structure.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/dialogs.h"

namespace qelvix {

SingleStructureResult ComputeSingleStructure(const SingleStructureFields& f) {
  SingleStructureResult result;
  // Any blank field stops the computation before a number is read, and the status stays at its
  // default kMissingInput.
  for (const std::string* v : {&f.x0, &f.y0, &f.tangent, &f.skew, &f.a, &f.b, &f.c, &f.d}) {
    if (IsBlankField(*v)) {
      result.message = kStructureMissingInputMessage;
      return result;
    }
  }
  const double tau = DmsToRadians(Val(f.tangent));
  const double alpha = DmsToRadians(Val(f.skew));
  const double a = Val(f.a), b = Val(f.b), c = Val(f.c), d = Val(f.d);
  const double delta = tau + alpha;  // the axis towards the right side of the road
  const PlanePoint centre{Val(f.x0), Val(f.y0)};
  // The end points on the axis: a goes backwards from the centre to the left side, b forwards to
  // the right side.
  const PlanePoint left = StepAlong(centre, -a, delta);
  const PlanePoint right = StepAlong(centre, b, delta);
  auto& k = result.corners;
  // Square ends: each corner lies c or d off its end point at right angles to the axis, with the
  // front at delta − 90°.
  if (f.squareEnds) {
    k[0] = StepAlong(left, c, delta - kHalfPi);
    k[1] = StepAlong(left, d, delta + kHalfPi);
    k[2] = StepAlong(right, c, delta - kHalfPi);
    k[3] = StepAlong(right, d, delta + kHalfPi);
  } else {
    // End faces parallel to the road: the half-widths c, d measured square
    // to the axis become c / sin α along the road.
    const double sine = std::sin(alpha);
    if (std::fabs(sine) < 1e-9) {
      result.status = StructureStatus::kBadAngle;
      result.message = "斜交斜做时右夹角α不能为0或180，请检查并重新输入！";
      return result;
    }
    // For example, α = 30° and c = 4 give a step of 8 m along the tangent, while α = 90° gives c
    // itself, as in the square case.
    k[0] = StepAlong(left, c / sine, tau);
    k[1] = StepAlong(left, d / sine, tau + kPi);
    k[2] = StepAlong(right, c / sine, tau);
    k[3] = StepAlong(right, d / sine, tau + kPi);
  }
  // Four decimals, the precision that the window and the table show.
  for (size_t i = 0; i < 4; ++i) {
    result.x[i] = FormatDecimals(k[i].x, 4);
    result.y[i] = FormatDecimals(k[i].y, 4);
  }
  result.status = StructureStatus::kOk;
  return result;
}

std::string SingleStructureTableText(const std::array<std::string, 4>& x,
                                     const std::array<std::string, 4>& y) {
  static const char* const kNames[4] = {"左前", "左后", "右前", "右后"};
  std::string text = "序号,点号,X坐标,Y坐标,\n";
  for (size_t i = 0; i < 4; ++i)
    text += std::to_string(i + 1) + "," + kNames[i] + "," + x[i] + "," + y[i] + ",\n";
  return text;
}

bool SaveSingleStructureTable(const std::filesystem::path& workspaceRoot,
                              const std::array<std::string, 4>& x,
                              const std::array<std::string, 4>& y, Dialogs& dialogs,
                              std::filesystem::path* written) {
  // The file name is fixed, so each save writes the same file in the workspace root.
  const std::filesystem::path file = workspaceRoot / kSingleStructureFileName;
  if (!WriteTextFile(file, SingleStructureTableText(x, y))) {
    dialogs.ShowMessage("保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return false;
  }
  if (written) *written = file;
  return true;
}

}  // namespace qelvix
