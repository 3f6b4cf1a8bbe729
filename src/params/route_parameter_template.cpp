#include "params/route_parameter_template.h"

#include "params/route_parameter_workbook.h"

namespace qelvix {

Workbook RouteParameterTemplateWorkbook() {
  RouteParameters example;
  // A straight of 100 m heading north-east from (1000, 500).
  example.lineElements.push_back({0, 100, 1000, 500, 45, 0, 0});
  // The first grade-change point of a profile.
  example.gradePoints.push_back({0, 100, 0});
  // A 2 % camber falling outward, and 3.75 m + 0.75 m + 0.5 m each side.
  example.leftCrossfalls.push_back({0, {-2, -2, -4}});
  example.rightCrossfalls.push_back({0, {-2, -2, -4}});
  example.leftWidths.push_back({0, {3.75, 0.75, 0.5}});
  example.rightWidths.push_back({0, {3.75, 0.75, 0.5}});
  return RouteParameterWorkbook(example, "K");
}

}  // namespace qelvix
