// The LandXML reader on arbitrary bytes: parsing, the summary of what it
// found, and the alignment written back as LandXML and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/landxml_export.h"
#include "exchange/landxml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qelvix;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LandXmlRead read = ParseLandXml(bytes, "");
  if (read.needsChoice && !read.alignmentNames.empty())
    read = ParseLandXml(bytes, read.alignmentNames.back());
  if (!read.Ok()) return 0;
  (void)LandXmlSummaryText(*read.alignment);
  ElementTable table;
  table.rows = read.alignment->elements;
  Profile profile;
  profile.points = read.alignment->profile;
  (void)ParseLandXml(LandXmlText(table, profile, read.alignment->chainBreaks, read.alignment->name), "");
  return 0;
}
