// The circle through two points with a given radius, and any point on the
// arc between them by arc length from the start and offset. The radius is
// negative for an arc turning left (anticlockwise) and positive for one
// turning right; 0 stands for a practically straight arc of 10,000,000 m.
#pragma once

#include <string>

#include "alignment/line_element.h"

namespace qelvix {

class Dialogs;

inline constexpr const char* kArcMissingDataText = "缺少数据，请输入完整数据！";
inline constexpr const char* kArcChordOverDiameterText =
    "数据必须真是存在，且起终点距离≤圆直径！";
inline constexpr const char* kArcBatchMissingText =
    "缺少批量计算数据，请输入起点桩号、终点桩号、偏距、桩间距！";

// The fields as typed.
struct ArcPointsFields {
  std::string x1, y1;  // arc start P1
  std::string x2, y2;  // arc end P2
  std::string radius;  // R
  std::string length;  // L, arc length from P1 to the wanted point
  std::string offset;  // D, offset of the wanted point (right positive)
  bool majorArc = false;  // Option2 "多半圆"; else Option1 "少半圆"
};

// The results of one computation (the window's 圆计算), kept for the
// drawing and the batch.
struct ArcPoints {
  bool valid = false;  // a centre resulted
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double radius = 0;           // signed, after replacing 0
  double arcLength = 0;        // S
  double centralAngleRad = 0;  // θ
  double startAzimuthRad = 0;  // F1, tangent at P1
  CentrePoint centre;          // O
  CentrePoint tangentPoint;    // T, where the tangents at P1 and P2 meet
  AlignmentPoint point;        // the wanted point and the tangent azimuth there
  // A1 … A6 as shown: S, O and the point with 4 decimals, the azimuth text.
  std::string arcLengthText, centreXText, centreYText, pointXText, pointYText, azimuthText;
};

// Checks the fields (message "缺少数据，请输入完整数据！" or, for a chord
// longer than the diameter, "数据必须真是存在，且起终点距离≤圆直径！" with
// caption "错误提示") and computes. valid is false after a message.
ArcPoints ComputeArcPoints(const ArcPointsFields& fields, Dialogs& dialogs);

// The arc as one line element from startChainage to startChainage + S, for
// evaluating points along it by chainage.
LineElement ArcLineElement(const ArcPoints& arc, double startChainage);

}  // namespace qelvix
