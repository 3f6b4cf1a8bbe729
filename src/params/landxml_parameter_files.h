// A LandXML alignment read by the exchange reader (exchange/landxml_import.h)
// written into a project's parameter files with the editors' own formats:
// "平曲线参数.txt" (as the line-element editor saves it),
// "竖曲线参数.txt" (as the vertical-curve editor saves it; left as it is when
// the LandXML file holds no design profile) and "断链参数.txt" (as the
// chain-break editor saves it). The files change together or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/landxml_import.h"

namespace qelvix {

struct LandXmlFilesWritten {
  std::vector<std::filesystem::path> files;  // the files written, in order
  std::string error;                         // set: none was changed
  bool Ok() const { return error.empty(); }
};

LandXmlFilesWritten WriteLandXmlParameterFiles(const LandXmlAlignment& alignment,
                                               const std::filesystem::path& parameterFolder);

}  // namespace qelvix
