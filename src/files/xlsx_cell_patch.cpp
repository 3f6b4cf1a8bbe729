#include "files/xlsx_cell_patch.h"

#include <array>
#include <charconv>
#include <pugixml.hpp>
#include <sstream>

#include "files/xlsx_reader.h"
#include "files/zip_archive.h"

namespace qelvix {
namespace {

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace prefix of an element with its colon ("x:"), or "".
std::string PrefixOf(const pugi::xml_node& node) {
  std::string_view name = node.name();
  auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) return c;
  return {};
}

int ParseIntOr(std::string_view text, int fallback) {
  int x = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
  return ec == std::errc() && ptr == text.data() + text.size() ? x : fallback;
}

std::string NumberText(double x) {
  std::array<char, 64> buffer{};
  auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
  return std::string(buffer.data(), r.ptr);
}

// Finds or makes the <row> element of a row number, keeping rows in order.
pugi::xml_node RowElement(pugi::xml_node sheetData, int rowNumber, const std::string& prefix) {
  int implied = 0;
  for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element || LocalName(r) != "row") continue;
    implied = ParseIntOr(r.attribute("r").value(), implied + 1);
    if (implied == rowNumber) {
      if (!r.attribute("r")) r.append_attribute("r") = rowNumber;
      r.remove_attribute("spans");  // a hint that may no longer hold
      return r;
    }
    if (implied > rowNumber) {
      pugi::xml_node row = sheetData.insert_child_before((prefix + "row").c_str(), r);
      row.append_attribute("r") = rowNumber;
      return row;
    }
  }
  pugi::xml_node row = sheetData.append_child((prefix + "row").c_str());
  row.append_attribute("r") = rowNumber;
  return row;
}

// Finds or makes the <c> element of a cell, keeping cells in column order.
pugi::xml_node CellElement(pugi::xml_node row, int rowNumber, int column,
                           const std::string& prefix) {
  int implied = 0;
  std::string address = CellAddress(rowNumber, column);
  for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || LocalName(c) != "c") continue;
    int col = implied + 1;
    if (auto range = ParseRange(c.attribute("r").value());
        range && !range->WholeColumns())
      col = range->firstColumn;
    implied = col;
    if (col == column) {
      if (!c.attribute("r")) c.append_attribute("r") = address.c_str();
      return c;
    }
    if (col > column) {
      pugi::xml_node cell = row.insert_child_before((prefix + "c").c_str(), c);
      cell.append_attribute("r") = address.c_str();
      return cell;
    }
  }
  pugi::xml_node cell = row.append_child((prefix + "c").c_str());
  cell.append_attribute("r") = address.c_str();
  return cell;
}

// Sets one cell; returns true when a formula was removed from it.
bool SetCell(pugi::xml_node cell, const CellValue& value, const std::string& prefix) {
  bool hadFormula = static_cast<bool>(Child(cell, "f"));
  while (pugi::xml_node child = cell.first_child()) cell.remove_child(child);
  cell.remove_attribute("t");
  if (value.kind == CellValue::Kind::Number) {
    cell.append_child((prefix + "v").c_str())
        .append_child(pugi::node_pcdata)
        .set_value(NumberText(value.number).c_str());
  } else if (value.kind == CellValue::Kind::Text && !value.text.empty()) {
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
    t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(value.text.c_str());
  }
  return hadFormula;
}

std::string Serialize(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// Removes the calculation chain, which must not list a cell that lost its
// formula: its part, its relationship and its content-type entry.
void DropCalcChain(std::vector<ZipEntry>& entries) {
  std::vector<ZipEntry> kept;
  for (auto& entry : entries) {
    if (entry.name.ends_with("calcChain.xml")) continue;
    if (entry.name.ends_with(".rels") || entry.name == "[Content_Types].xml") {
      pugi::xml_document doc;
      if (doc.load_buffer(entry.data.data(), entry.data.size(), kParseOptions)) {
        bool changed = false;
        for (pugi::xml_node root = doc.first_child(); root; root = root.next_sibling()) {
          for (pugi::xml_node n = root.first_child(); n;) {
            pugi::xml_node next = n.next_sibling();
            std::string_view target = n.attribute("Target").value();
            std::string_view part = n.attribute("PartName").value();
            if (target.ends_with("calcChain.xml") || part.ends_with("calcChain.xml")) {
              root.remove_child(n);
              changed = true;
            }
            n = next;
          }
        }
        if (changed) entry.data = Serialize(doc);
      }
    }
    kept.push_back(std::move(entry));
  }
  entries = std::move(kept);
}

}  // namespace

XlsxPatchResult PatchXlsxCells(const std::filesystem::path& file, std::string_view sheetName,
                               const std::vector<CellEdit>& edits) {
  XlsxPatchResult result;
  auto archive = ZipArchive::Open(file);
  if (!archive) {
    result.error = "not a readable xlsx file: " + file.string();
    return result;
  }
  std::string partPath;
  for (const auto& part : XlsxSheetParts(*archive))
    if (SameSheetName(part.name, sheetName)) {
      partPath = part.partPath;
      break;
    }
  if (partPath.empty()) {
    result.error = "no sheet named " + std::string(sheetName);
    return result;
  }

  std::vector<ZipEntry> entries;
  for (const auto& name : archive->Names()) {
    auto data = archive->Read(name);
    if (!data) {
      result.error = "damaged entry " + name + " in " + file.string();
      return result;
    }
    entries.push_back({name, std::move(*data)});
  }

  bool formulaRemoved = false;
  bool found = false;
  for (auto& entry : entries) {
    if (entry.name != partPath) continue;
    found = true;
    pugi::xml_document doc;
    if (!doc.load_buffer(entry.data.data(), entry.data.size(), kParseOptions)) {
      result.error = "damaged worksheet " + std::string(sheetName);
      return result;
    }
    pugi::xml_node worksheet = doc.document_element();
    std::string prefix = PrefixOf(worksheet);
    pugi::xml_node sheetData = Child(worksheet, "sheetData");
    if (!sheetData) {
      result.error = "worksheet without cell data: " + std::string(sheetName);
      return result;
    }
    for (const auto& edit : edits) {
      if (edit.row < 1 || edit.row > kMaxSheetRows || edit.column < 1 ||
          edit.column > kMaxSheetColumns)
        continue;
      pugi::xml_node row = RowElement(sheetData, edit.row, prefix);
      pugi::xml_node cell = CellElement(row, edit.row, edit.column, prefix);
      if (SetCell(cell, edit.value, prefix)) formulaRemoved = true;
    }
    entry.data = Serialize(doc);
  }
  if (!found) {
    result.error = "worksheet part missing: " + partPath;
    return result;
  }
  if (formulaRemoved) DropCalcChain(entries);
  if (!WriteZipArchive(file, entries)) {
    result.error = "cannot write " + file.string();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qelvix
