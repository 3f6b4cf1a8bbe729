// The sample input workbook "线路参数录入" that the hub offers to copy into a
// project that has none: the layout of the three sheets with chaining off
// (J1 = 0) and one example row per sheet and block.
#pragma once

#include "files/workbook.h"

namespace qelvix {

Workbook RouteParameterTemplateWorkbook();

}  // namespace qelvix
