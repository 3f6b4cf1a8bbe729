#include "files/xlsx_cell_patch.h"

#include <array>
#include <charconv>
#include <map>
#include <set>
#include <pugixml.hpp>

#include "files/utf8.h"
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

// The <row> elements of a sheet's cell data by row number, and the <c>
// elements of a row by column, each indexed once, so that an edit finds its
// cell without scanning the sheet. Rows and cells made for edits are put in
// order among the others. A row without "r" is the one after the row before
// it, a cell without "r" the one after the cell before it; where a damaged
// file holds a number twice, the first element counts.
class CellIndex {
 public:
  CellIndex(pugi::xml_node sheetData, std::string prefix)
      : sheetData_(sheetData), prefix_(std::move(prefix)) {
    int implied = 0;
    for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
      if (r.type() != pugi::node_element || LocalName(r) != "row") continue;
      implied = ParseIntOr(r.attribute("r").value(), implied + 1);
      rows_.try_emplace(implied, Row{r, {}, false});
    }
  }

  // Finds or makes the <c> element of a cell.
  pugi::xml_node Cell(int rowNumber, int column) {
    Row& row = RowOf(rowNumber);
    if (!row.cellsIndexed) IndexCells(row);
    if (auto it = row.cells.find(column); it != row.cells.end()) {
      if (!it->second.attribute("r"))
        it->second.append_attribute("r") = CellAddress(rowNumber, column).c_str();
      return it->second;
    }
    auto next = row.cells.upper_bound(column);
    pugi::xml_node cell =
        next == row.cells.end()
            ? row.element.append_child((prefix_ + "c").c_str())
            : row.element.insert_child_before((prefix_ + "c").c_str(), next->second);
    cell.append_attribute("r") = CellAddress(rowNumber, column).c_str();
    row.cells.emplace(column, cell);
    return cell;
  }

 private:
  struct Row {
    pugi::xml_node element;
    std::map<int, pugi::xml_node> cells;
    bool cellsIndexed = false;
  };

  Row& RowOf(int rowNumber) {
    if (auto it = rows_.find(rowNumber); it != rows_.end()) {
      pugi::xml_node r = it->second.element;
      if (!r.attribute("r")) r.append_attribute("r") = rowNumber;
      r.remove_attribute("spans");  // a hint that may no longer hold
      return it->second;
    }
    auto next = rows_.upper_bound(rowNumber);
    pugi::xml_node r =
        next == rows_.end()
            ? sheetData_.append_child((prefix_ + "row").c_str())
            : sheetData_.insert_child_before((prefix_ + "row").c_str(), next->second.element);
    r.append_attribute("r") = rowNumber;
    return rows_.emplace(rowNumber, Row{r, {}, true}).first->second;
  }

  static void IndexCells(Row& row) {
    int implied = 0;
    for (pugi::xml_node c = row.element.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || LocalName(c) != "c") continue;
      int col = implied + 1;
      if (auto range = ParseRange(c.attribute("r").value()); range && !range->WholeColumns())
        col = range->firstColumn;
      implied = col;
      row.cells.try_emplace(col, c);
    }
    row.cellsIndexed = true;
  }

  pugi::xml_node sheetData_;
  std::string prefix_;
  std::map<int, Row> rows_;
};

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
  struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
      text.append(static_cast<const char*>(data), size);
    }
  } writer;
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return std::move(writer.text);
}

// The name an entry has in the archive: `name` itself, else the entry
// matched without regard to ASCII case (as ZipArchive::Read matches it).
std::string EntryName(const ZipArchive& archive, const std::string& name) {
  for (const auto& n : archive.Names())
    if (n == name) return n;
  for (const auto& n : archive.Names())
    if (EqualIgnoringAsciiCase(n, name)) return n;
  return name;
}

// Removes the calculation chain, which must not list a cell that lost its
// formula: its part, its relationship and its content-type entry. Reads only
// the relationship parts and the content types.
void DropCalcChain(ZipArchive& archive, std::map<std::string, std::string>& replaced,
                   std::set<std::string>& dropped) {
  for (const auto& name : archive.Names()) {
    if (name.ends_with("calcChain.xml")) {
      dropped.insert(name);
      continue;
    }
    if (!name.ends_with(".rels") && name != "[Content_Types].xml") continue;
    auto data = archive.Read(name);
    if (!data) continue;
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(data->data(), data->size(), kParseOptions)) continue;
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
    if (changed) replaced[name] = Serialize(doc);
  }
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
  // Only the parts the edits need are unpacked: the workbook and its
  // relationships, the sheet, and the calculation chain's references when a
  // formula goes. Every other part is copied as it is stored.
  auto tooLarge = [&] {
    result.error = "workbook too large: " + archive->LimitPassed() + " in " + file.string();
    return result;
  };
  std::string partPath;
  for (const auto& part : XlsxSheetParts(*archive))
    if (SameSheetName(part.name, sheetName)) {
      partPath = EntryName(*archive, part.partPath);
      break;
    }
  if (!archive->LimitPassed().empty()) return tooLarge();
  if (partPath.empty()) {
    result.error = "no sheet named " + std::string(sheetName);
    return result;
  }
  auto sheetXml = archive->Read(partPath);
  if (!sheetXml) {
    if (!archive->LimitPassed().empty()) return tooLarge();
    result.error = "worksheet part missing or damaged: " + partPath;
    return result;
  }

  pugi::xml_document doc;
  if (!doc.load_buffer_inplace(sheetXml->data(), sheetXml->size(), kParseOptions)) {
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
  CellIndex cells(sheetData, prefix);
  bool formulaRemoved = false;
  for (const auto& edit : edits) {
    if (edit.row < 1 || edit.row > kMaxSheetRows || edit.column < 1 ||
        edit.column > kMaxSheetColumns)
      continue;
    if (SetCell(cells.Cell(edit.row, edit.column), edit.value, prefix)) formulaRemoved = true;
  }
  std::map<std::string, std::string> replaced;
  std::set<std::string> dropped;
  replaced[partPath] = Serialize(doc);
  if (formulaRemoved) DropCalcChain(*archive, replaced, dropped);
  if (!archive->LimitPassed().empty()) return tooLarge();
  if (!RewriteZipArchive(*archive, file, replaced, dropped)) {
    result.error = "cannot write " + file.string();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qelvix
