// Small plane-survey helpers: bearing and distance, polar point, arcsine,
// the end radius of a clothoid, and the little numeric helpers.
#pragma once

#include <string>

namespace qelvix {

class Dialogs;

// Distance and azimuth from point 1 to point 2. Both coordinate differences
// are shifted by 1e-5 before use, also in the distance.
struct BearingResult {
  double distance = 0;      // metres
  double azimuthRad = 0;    // radians clockwise from north, not snapped
  double azimuthDeg = 0;    // decimal degrees, snapped to whole degrees
  double azimuthDms = 0;    // snapped degrees as D.MMSS
  std::string azimuthText;  // snapped degrees as degree text
};
BearingResult BearingDistance(double x1, double y1, double x2, double y2);

// X (selector 1) or Y (selector 2) of the point at distance d and azimuth
// (radians) from (x0, y0). Another selector shows its message and gives 0.
double PolarPoint(double x0, double y0, double distance, double azimuthRad, int selector,
                  Dialogs& dialogs);

// Arcsine in radians by the program's arctangent forms; 0 outside -1..1.
double ArcSin(double x);

// Radius at the other end of a clothoid with parameter A and length L that
// starts at radius R (0 = straight). selector 1: the small radius,
// selector 2: the large radius (0 for a straight). Another selector shows
// its message and gives 0.
double SpiralEndRadius(double radius, double a, double length, int selector, Dialogs& dialogs);

// The smaller (larger) of two values; the second when they are equal.
double MinOf(double a, double b);
double MaxOf(double a, double b);
// 1, -1 or 0.
int SignOf(double x);

}  // namespace qelvix
