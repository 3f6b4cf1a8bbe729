// Text written into XML files (workbooks, LandXML): the characters XML
// reserves escaped, and the control characters XML 1.0 cannot hold (every
// one below U+0020 but tab, line feed and carriage return) dealt with.
#pragma once

#include <string>
#include <string_view>

namespace qelvix {

enum class XmlControls {
  kDrop,               // left out, line feed and carriage return too (one-line values)
  kSpreadsheetEscape,  // written as the spreadsheet's escape "_xHHHH_"; line ends kept
};

// Appends `text` to XML character data or an attribute value, with
// & < > " ' written as entities.
void AppendXmlEscaped(std::string& out, std::string_view text, XmlControls controls);

}  // namespace qelvix
