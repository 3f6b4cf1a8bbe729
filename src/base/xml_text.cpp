/*
 * Appends text to XML output: the five reserved characters become entities, and each control byte
 * below 0x20 other than tab is dropped or, for spreadsheets, kept as a line end or hex-escaped.
 */
#include "base/xml_text.h"

#include <cstdio>

namespace qelvix {

void AppendXmlEscaped(std::string& out, std::string_view text, XmlControls controls) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c >= 0x20 || c == '\t') {
          out.push_back(ch);
        } else if (controls == XmlControls::kSpreadsheetEscape) {
          if (c == '\n' || c == '\r') {
            out.push_back(ch);
          } else {
            char escape[8];
            // Byte 0x01 gives "_x0001_"; its seven characters plus the terminator exactly fill
            // escape.
            std::snprintf(escape, sizeof escape, "_x%04X_", c);
            out += escape;
          }
        }
    }
  }
}

}  // namespace qelvix
