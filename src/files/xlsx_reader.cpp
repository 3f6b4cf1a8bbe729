/*
 * Reads an .xlsx workbook (a zip of XML parts) into a Workbook: sheet names, cell texts and
 * numbers, number formats, column widths and merges. ReadXlsx finds the workbook part through the
 * root relationships, maps relationship ids to part paths, then loads the shared strings and the
 * cellXfs number formats once and passes them to ReadSheet for each worksheet. Every part is
 * parsed in place through XmlPart. The archive's limits are checked after each group of reads,
 * because a read past a limit just returns nothing and would otherwise look like a missing or
 * damaged part.
 */
#include "files/xlsx_reader.h"

#include <charconv>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace qelvix {
namespace {

// parse_ws_pcdata_single keeps a text made only of whitespace when it is an element's only child,
// so a <t> holding just spaces keeps them.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single;

// Element names compared without their namespace prefix ("x:row" is "row").
std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Gives a null node when nothing matches; Child and ForChildren on a null node find nothing, so
// lookups can be chained without checks.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) return c;
  return {};
}

template <typename F>
void ForChildren(const pugi::xml_node& node, std::string_view local, F&& f) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) f(c);
}

// The relationship id attribute ("r:id" with whatever prefix).
std::string RelationshipId(const pugi::xml_node& node) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    // The first attribute whose name ends in ":id" after at least one character wins; a bare "id"
    // has no colon and is not taken.
    if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return a.value();
  }
  return {};
}

// Only ASCII space, tab, CR and LF are trimmed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' ||
                        s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  // from_chars rejects a leading '+', so it is dropped first. The whole trimmed text must parse:
  // "+1.5" gives 1.5, while "1.5x" or "" give nullopt.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double x = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return x;
}

// Unlike ParseNumber, "+3" is rejected, and a value outside int also gives nullopt.
std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int x = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return x;
}

// A part parsed in place: the document points into the part's own bytes,
// so a large part is held once, not twice.
struct XmlPart {
  // Declared before doc, so it is destroyed after it; the in-place document points into these
  // bytes.
  std::string bytes;
  pugi::xml_document doc;
};

// False when the part could not be read or is not well-formed XML.
bool LoadXml(XmlPart& part, std::optional<std::string> data) {
  if (!data) return false;
  part.bytes = std::move(*data);
  return static_cast<bool>(
      part.doc.load_buffer_inplace(part.bytes.data(), part.bytes.size(), kParseOptions));
}

// Folder of a part path ("xl/workbook.xml" -> "xl/").
std::string FolderOf(const std::string& part) {
  // A part at the archive root has the folder "".
  auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Resolves a relationship target against the folder of its source part.
std::string ResolveTarget(const std::string& folder, std::string target) {
  // A target starting with '/' is taken from the archive root. Example: folder "xl/" and
  // "../customXml/item1.xml" give segments xl, .., customXml, item1.xml; ".." pops xl, leaving
  // "customXml/item1.xml". A ".." above the root is dropped, as are empty and "." segments.
  std::string path = target.starts_with('/') ? target.substr(1) : folder + target;
  // Remove "." and ".." segments.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return out;
}

// Relationship id -> resolved target path of a part's relationships.
std::map<std::string, std::string> ReadRelationships(ZipArchive& archive,
                                                     const std::string& part) {
  std::map<std::string, std::string> rels;
  std::string folder = FolderOf(part);
  // For "xl/workbook.xml" the relationships are read from "xl/_rels/workbook.xml.rels".
  std::string name = part.substr(folder.size());
  XmlPart xml;
  if (!LoadXml(xml, archive.Read(folder + "_rels/" + name + ".rels"))) return rels;
  ForChildren(Child(xml.doc, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
    // External targets are not parts of the archive.
    if (std::string_view(r.attribute("TargetMode").value()) == "External") return;
    // When an Id appears twice, the later relationship replaces the earlier.
    rels[r.attribute("Id").value()] = ResolveTarget(folder, r.attribute("Target").value());
  });
  return rels;
}

std::string WorkbookPart(ZipArchive& archive) {
  XmlPart xml;
  if (LoadXml(xml, archive.Read("_rels/.rels"))) {
    std::string found;
    ForChildren(Child(xml.doc, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
      std::string_view type = r.attribute("Type").value();
      // The first officeDocument relationship wins, resolved from the archive root.
      if (found.empty() && type.ends_with("/officeDocument"))
        found = ResolveTarget("", r.attribute("Target").value());
    });
    if (!found.empty()) return found;
  }
  // Used when the root relationships are missing, unparsable or name no officeDocument.
  return "xl/workbook.xml";
}

// Text of a string item: <t> directly, or the <t> of its rich-text runs;
// phonetic runs (<rPh>) are not part of the text.
std::string StringItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (LocalName(c) == "t") {
      text += c.text().get();
    } else if (LocalName(c) == "r") {
      // Only the first <t> of each run is taken.
      text += Child(c, "t").text().get();
    }
  }
  return text;
}

// One CellText per shared string: the cells that use a string share it.
std::vector<CellText> ReadSharedStrings(ZipArchive& archive,
                                        const std::map<std::string, std::string>& rels,
                                        const std::string& workbookFolder) {
  std::vector<CellText> strings;
  std::string part;
  // The shared-strings part is named by its relationship type; the usual
  // name is the fallback.
  for (const auto& [id, target] : rels)
    if (target.ends_with("sharedStrings.xml")) part = target;
  if (part.empty()) part = workbookFolder + "sharedStrings.xml";
  XmlPart xml;
  if (!LoadXml(xml, archive.Read(part))) return strings;
  ForChildren(Child(xml.doc, "sst"), "si",
              [&](const pugi::xml_node& si) { strings.emplace_back(StringItemText(si)); });
  return strings;
}

// Number format code of each cell format index (cellXfs order).
std::vector<std::string> ReadCellFormats(ZipArchive& archive,
                                         const std::map<std::string, std::string>& rels,
                                         const std::string& workbookFolder) {
  std::vector<std::string> formats;
  std::string part;
  for (const auto& [id, target] : rels)
    if (target.ends_with("styles.xml")) part = target;
  if (part.empty()) part = workbookFolder + "styles.xml";
  XmlPart xml;
  if (!LoadXml(xml, archive.Read(part))) return formats;
  pugi::xml_node styleSheet = Child(xml.doc, "styleSheet");
  std::map<int, std::string> custom;
  ForChildren(Child(styleSheet, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
    if (auto id = ParseInt(f.attribute("numFmtId").value()))
      custom[*id] = f.attribute("formatCode").value();
  });
  ForChildren(Child(styleSheet, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
    // An xf without a parsable numFmtId takes id 0, which is General. The position in this vector
    // is the index a cell's "s" attribute refers to.
    int id = ParseInt(xf.attribute("numFmtId").value()).value_or(0);
    auto it = custom.find(id);
    // A custom format replaces the built-in one with the same id.
    formats.push_back(it != custom.end() ? it->second : BuiltInNumberFormat(id));
  });
  return formats;
}

// Row and column of an address like "B12"; false when it is not one.
bool ParseCellReference(std::string_view ref, int& row, int& column) {
  // A range like "A1:B2" or a whole-column reference is not a single cell and is refused.
  auto range = ParseRange(ref);
  if (!range || range->WholeColumns() || range->firstRow != range->lastRow ||
      range->firstColumn != range->lastColumn)
    return false;
  row = range->firstRow;
  column = range->firstColumn;
  return true;
}

void ReadSheet(const pugi::xml_node& worksheet, const std::vector<CellText>& strings,
               const std::vector<std::string>& cellFormats, Worksheet& sheet) {
  ForChildren(Child(worksheet, "cols"), "col", [&](const pugi::xml_node& col) {
    auto first = ParseInt(col.attribute("min").value());
    auto last = ParseInt(col.attribute("max").value());
    auto width = ParseNumber(col.attribute("width").value());
    // A <col> missing any of min, max or width is ignored.
    if (first && last && width) sheet.SetColumnWidth(*first, *last, *width);
  });

  int rowNumber = 0;
  ForChildren(Child(worksheet, "sheetData"), "row", [&](const pugi::xml_node& row) {
    // A row without a parsable "r" follows the one before it: rows r="3", then two without "r",
    // are 3, 4 and 5.
    rowNumber = ParseInt(row.attribute("r").value()).value_or(rowNumber + 1);
    int columnNumber = 0;
    ForChildren(row, "c", [&](const pugi::xml_node& c) {
      int r = rowNumber;
      int col = columnNumber + 1;
      std::string_view ref = c.attribute("r").value();
      // A cell with an unparsable "r" is skipped and does not advance the column count; a cell
      // without "r" takes the next column in the current row.
      if (!ref.empty() && !ParseCellReference(ref, r, col)) return;
      columnNumber = col;
      std::string_view type = c.attribute("t").value();
      pugi::xml_node v = Child(c, "v");
      CellValue value;
      // A missing, unparsable or out-of-range index leaves the value empty, so the cell is
      // skipped.
      if (type == "s") {
        auto index = ParseInt(v.text().get());
        if (index && *index >= 0 && static_cast<std::size_t>(*index) < strings.size())
          value = CellValue::Text(strings[static_cast<std::size_t>(*index)]);
      } else if (type == "inlineStr") {
        value = CellValue::Text(StringItemText(Child(c, "is")));
      } else if (type == "str" || type == "e" || type == "d") {
        if (v) value = CellValue::Text(v.text().get());
      } else if (type == "b") {
        // Any nonzero integer is 1; an unparsable value such as "true" is 0.
        if (v) value = CellValue::Number(ParseInt(v.text().get()).value_or(0) != 0 ? 1 : 0);
      } else if (v) {
        if (auto x = ParseNumber(v.text().get())) value = CellValue::Number(*x);
      }
      // An empty cell keeps no style either.
      if (value.IsEmpty()) return;
      sheet.Set(r, col, std::move(value));
      auto style = ParseInt(c.attribute("s").value());
      if (style && *style >= 0 && static_cast<std::size_t>(*style) < cellFormats.size()) {
        const std::string& code = cellFormats[static_cast<std::size_t>(*style)];
        // General is the default and is not stored. Example: s="2" with cellXfs[2] naming numFmtId
        // 10 stores "0.00%".
        if (code != "General") {
          CellStyle cs;
          cs.numberFormat = code;
          sheet.SetCellStyle(r, col, cs);
        }
      }
    });
  });

  ForChildren(Child(worksheet, "mergeCells"), "mergeCell", [&](const pugi::xml_node& m) {
    auto range = ParseRange(m.attribute("ref").value());
    // Whole-column merges are not kept.
    if (range && !range->WholeColumns()) sheet.Merge(*range);
  });
}

}  // namespace

// Ids not listed here, including 0 and custom-range ids without a numFmt, give "General".
std::string BuiltInNumberFormat(int id) {
  switch (id) {
    case 1:
      return "0";
    case 2:
      return "0.00";
    case 3:
      return "#,##0";
    case 4:
      return "#,##0.00";
    case 9:
      return "0%";
    case 10:
      return "0.00%";
    case 11:
      return "0.00E+00";
    case 49:
      return "@";
    default:
      return "General";
  }
}

// Sheets come in workbook order; a sheet whose relationship id is unknown or points to an external
// or chart sheet is left out. An unreadable workbook part gives an empty list.
std::vector<XlsxSheetPart> XlsxSheetParts(ZipArchive& archive) {
  std::vector<XlsxSheetPart> parts;
  std::string workbookPart = WorkbookPart(archive);
  XmlPart xml;
  if (!LoadXml(xml, archive.Read(workbookPart))) return parts;
  auto rels = ReadRelationships(archive, workbookPart);
  ForChildren(Child(Child(xml.doc, "workbook"), "sheets"), "sheet", [&](const pugi::xml_node& s) {
    auto it = rels.find(RelationshipId(s));
    if (it == rels.end()) return;
    // Chart sheets are not worksheets.
    if (it->second.find("chartsheets/") != std::string::npos) return;
    parts.push_back({s.attribute("name").value(), it->second});
  });
  return parts;
}

WorkbookReadResult ReadXlsx(const std::filesystem::path& file) {
  WorkbookReadResult result;
  auto archive = ZipArchive::Open(file);
  if (!archive) {
    result.error = "not a readable xlsx file: " + file.string();
    return result;
  }
  // Reading stops at the archive's limits, with nothing of the workbook.
  auto tooLarge = [&] {
    result.error = "workbook too large: " + archive->LimitPassed() + " in " + file.string();
    return result;
  };
  std::string workbookPart = WorkbookPart(*archive);
  auto rels = ReadRelationships(*archive, workbookPart);
  auto parts = XlsxSheetParts(*archive);
  // Checked before the empty test, so a limit reached while listing sheets is reported as too
  // large rather than as no worksheet.
  if (!archive->LimitPassed().empty()) return tooLarge();
  if (parts.empty()) {
    result.error = "no worksheet found in " + file.string();
    return result;
  }
  std::string folder = FolderOf(workbookPart);
  // A missing strings or styles part gives an empty list, so shared-string cells are then skipped
  // and no formats are set.
  auto strings = ReadSharedStrings(*archive, rels, folder);
  auto cellFormats = ReadCellFormats(*archive, rels, folder);
  if (!archive->LimitPassed().empty()) return tooLarge();

  Workbook workbook;
  for (const auto& part : parts) {
    Worksheet& sheet = workbook.AddSheet(part.name);
    XmlPart xml;
    // One damaged sheet fails the whole read; nothing of the workbook is returned.
    if (!LoadXml(xml, archive->Read(part.partPath))) {
      if (!archive->LimitPassed().empty()) return tooLarge();
      result.error = "damaged worksheet " + part.name + " in " + file.string();
      return result;
    }
    // If the root element is not "worksheet", the null node leaves this sheet empty.
    ReadSheet(Child(xml.doc, "worksheet"), strings, cellFormats, sheet);
  }
  // Reached only after every sheet was loaded.
  result.workbook = std::move(workbook);
  return result;
}

}  // namespace qelvix
