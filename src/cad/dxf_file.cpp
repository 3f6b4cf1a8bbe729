/*
 * Reads and writes DXF drawings through dxflib. WriteDxf runs DxfWriter into a temporary sibling
 * file, using SafeWriter to write the groups, checks that the file ends with EOF and only then
 * puts it in place of the target. ReadDxf first rebuilds the file's groups with DxfGroupStream,
 * then feeds that stream to DxfReader under the classic locale; DxfReader turns dxflib's callbacks
 * into document entities and holds polylines and hatches pending until the next record flushes
 * them. Text is stored as GBK unless the file's version marks UTF-8, and characters GBK lacks
 * become \U+XXXX escapes; EncodeDxfText and DecodeDxfText handle both directions.
 */
#include "cad/dxf_file.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <system_error>
#include <vector>

#include "files/temporary_sibling.h"
#include "files/text_file.h"
#include "files/utf8.h"

namespace qelvix {

namespace {

// The model keeps angles in radians and the DXF groups in degrees: an arc read with 90 degrees
// gets π/2, and writing multiplies by this value again.
constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;

// Handles that dxflib gives to fixed records; the OBJECTS section below
// refers to them.
constexpr int kHandleStyleTable = 0x3;
constexpr int kHandleRootDictionary = 0xC;

// ---- Text encoding ----------------------------------------------------------

size_t CountQuestionMarks(std::string_view s) {
  // EncodeDxfText compares these counts before and after GBK conversion: any extra question marks
  // mean that characters were lost.
  size_t n = 0;
  for (char c : s) n += c == '?';
  return n;
}

// Control characters would break the group structure of the file.
std::string WithoutControlCharacters(std::string_view utf8) {
  // Works byte by byte; UTF-8 lead and continuation bytes are all 0x80 or higher, so multibyte
  // characters are untouched, while tab, CR and LF become spaces.
  std::string out(utf8);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return out;
}

// The -1 for a non-hex character makes DecodeDxfText leave the escape as literal text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- Fonts --------------------------------------------------------------------

bool IsShapeFont(const std::string& name) {
  // An empty name or txt counts as a shape font; otherwise the name must end in .shx and be longer
  // than that suffix, so a.shx qualifies and .shx alone does not.
  if (name.empty() || SameName(name, "txt")) return true;
  return name.size() > 4 && SameName(name.substr(name.size() - 4), ".shx");
}

// Font file of a TrueType typeface, for programs that look at the file name.
std::string TrueTypeFileFor(const std::string& typeface) {
  // The Chinese face name must match exactly and the romanised one goes through SameName; any
  // other face gets an empty file name, which is written as it is.
  if (typeface == "宋体" || SameName(typeface, "SimSun")) return "simsun.ttc";
  if (typeface == "黑体" || SameName(typeface, "SimHei")) return "simhei.ttf";
  if (typeface == "仿宋" || SameName(typeface, "FangSong")) return "simfang.ttf";
  if (typeface == "楷体" || SameName(typeface, "KaiTi")) return "simkai.ttf";
  return "";
}

// ---- Writing ------------------------------------------------------------------

struct TextJustification {
  // The horizontal and vertical justification values in the order DL_TextData takes them.
  int h = 0;
  int v = 0;
};

// Inverse of AlignmentOf for each enumerator: kMiddleRight gives h 2 and v 2, which AlignmentOf
// maps back to kMiddleRight, so alignment survives a write and a read.
TextJustification JustificationOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::kLeft: return {0, 0};
    case TextAlignment::kCenter: return {1, 0};
    case TextAlignment::kRight: return {2, 0};
    case TextAlignment::kAligned: return {3, 0};
    case TextAlignment::kMiddle: return {4, 0};
    case TextAlignment::kFit: return {5, 0};
    case TextAlignment::kTopLeft: return {0, 3};
    case TextAlignment::kTopCenter: return {1, 3};
    case TextAlignment::kTopRight: return {2, 3};
    case TextAlignment::kMiddleLeft: return {0, 2};
    case TextAlignment::kMiddleCenter: return {1, 2};
    case TextAlignment::kMiddleRight: return {2, 2};
    case TextAlignment::kBottomLeft: return {0, 1};
    case TextAlignment::kBottomCenter: return {1, 1};
    case TextAlignment::kBottomRight: return {2, 1};
  }
  // Reached only for a value outside the enumeration, which is then written as left-aligned.
  return {0, 0};
}

// A v of 0 picks a baseline alignment by h, with any unknown h read as left. Any other v picks a
// cell of the 3 × 3 grid, where an h other than 1 or 2 counts as left and a v other than 3 or 2
// counts as bottom: h 4 with v 1 reads as bottom-left.
TextAlignment AlignmentOf(int h, int v) {
  if (v == 0) {
    switch (h) {
      case 1: return TextAlignment::kCenter;
      case 2: return TextAlignment::kRight;
      case 3: return TextAlignment::kAligned;
      case 4: return TextAlignment::kMiddle;
      case 5: return TextAlignment::kFit;
      default: return TextAlignment::kLeft;
    }
  }
  const int col = (h == 1 || h == 2) ? h : 0;
  const int row = (v == 3) ? 0 : (v == 2) ? 1 : 2;  // top, middle, bottom
  static constexpr TextAlignment table[3][3] = {
      {TextAlignment::kTopLeft, TextAlignment::kTopCenter, TextAlignment::kTopRight},
      {TextAlignment::kMiddleLeft, TextAlignment::kMiddleCenter, TextAlignment::kMiddleRight},
      {TextAlignment::kBottomLeft, TextAlignment::kBottomCenter, TextAlignment::kBottomRight}};
  return table[row][col];
}

// dxflib's writer formats reals into a fixed buffer that a very large value
// overflows; this one writes the shortest exact decimal form instead, with
// "." whatever the locale.
class SafeWriter : public DL_WriterA {
 public:
  // Opens the file through the dxflib base class; WriteDxf checks openFailed() before using it.
  SafeWriter(const char* file, DL_Codes::version version) : DL_WriterA(file, version) {}
  void dxfReal(int gc, double value) const override {
    // Infinity and NaN are written as 0, so a real group never holds text a reader cannot parse.
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    // std::to_chars gives the shortest text that reads back to the same double and always uses a
    // point, whatever the locale; if it fails, the text is 0.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    // A value with no point and no exponent gets .0: 3 becomes 3.0, 0 becomes 0.0, while 1e+300
    // stays as it is.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    dxfString(gc, text);
  }
};

bool Finite(const DrawingPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Writes one document in a fixed order: header, tables, blocks, entities, objects, EOF. The record
// counts given to the tables include what CollectMissingRecords adds, and the writer hands out
// handles as records are written, so the steps in Write cannot be reordered freely.
class DxfWriter {
 public:
  DxfWriter(const DrawingDocument& doc, DL_Dxf& dxf, DL_WriterA& dw)
      : doc_(doc), dxf_(dxf), dw_(dw) {}

  void Write() {
    // Must come first: HandleBound in the header and the layer and style table counts read the
    // extra sets it fills.
    CollectMissingRecords();
    WriteHeader();
    dw_.sectionTables();
    dxf_.writeVPort(dw_);
    WriteLinetypes();
    WriteLayers();
    // Style handles exist only once the style records are written, and the dimension style written
    // after them refers to Standard's handle.
    const int standardHandle = WriteStyles();
    dxf_.writeView(dw_);
    dxf_.writeUcs(dw_);
    // Registers the ACAD application, whose name the text styles' extended data uses.
    dw_.tableAppid(1);
    dxf_.writeAppid(dw_, "ACAD");
    dw_.tableEnd();
    WriteDimStyle(standardHandle);
    // The block record table holds dxflib's default records and then one record per document
    // block, with the name encoded just as its BLOCK entry below encodes it.
    dxf_.writeBlockRecord(dw_);
    for (const auto& b : doc_.Blocks()) dxf_.writeBlockRecord(dw_, Encode(b.name));
    dw_.tableEnd();
    dw_.sectionEnd();

    dw_.sectionBlocks();
    // The layout blocks are written empty; model space entities go to the ENTITIES section
    // instead.
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
      dxf_.writeBlock(dw_, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
      dxf_.writeEndBlock(dw_, name);
    }
    for (const auto& b : doc_.Blocks()) {
      const std::string name = Encode(b.name);
      // Names beginning with * get block flag 1 (anonymous), all others 0.
      const int flags = (!b.name.empty() && b.name[0] == '*') ? 1 : 0;
      dxf_.writeBlock(dw_, DL_BlockData(name, flags, b.base.x, b.base.y, b.base.z));
      for (const auto& e : b.entities) WriteEntity(e);
      dxf_.writeEndBlock(dw_, name);
    }
    dw_.sectionEnd();

    dw_.sectionEntities();
    for (const auto& e : doc_.ModelSpace()) WriteEntity(e);
    dw_.sectionEnd();
    WriteObjects();
    dw_.dxfEOF();
  }

 private:
  std::string Encode(const std::string& utf8) { return EncodeDxfText(utf8); }

  // Layers and text styles that entities name but the tables lack are
  // written too, so the file stays consistent.
  void CollectMissingRecords() {
    // A name is only collected when the document lacks it; empty layer and style names are not
    // collected, since entities without a layer are written on 0 and text without a style as
    // Standard.
    auto visit = [&](const Entity& e) {
      if (!doc_.FindLayer(e.layer) && !e.layer.empty()) extraLayers_.insert(e.layer);
      if (const auto* t = e.As<TextShape>())
        if (!doc_.FindTextStyle(t->style) && !t->style.empty()) extraStyles_.insert(t->style);
    };
    for (const auto& e : doc_.ModelSpace()) visit(e);
    for (const auto& b : doc_.Blocks())
      for (const auto& e : b.entities) visit(e);
  }

  // $HANDSEED must exceed every handle in the file: count what gets one.
  unsigned long HandleBound() const {
    // Counts a base of 0x100, two for each layer and style, two for each entity, the vertex count
    // plus one more for each 3D polyline, and four for each block, then adds another 0x100. One
    // layer, one style and three 2D lines give 256 + 4 + 6 + 256 = 522.
    unsigned long count = 0x100;
    count += 2 * (doc_.Layers().size() + doc_.TextStyles().size() + extraLayers_.size() +
                  extraStyles_.size());
    auto entities = [&](const std::deque<Entity>& list) {
      for (const auto& e : list) {
        count += 2;
        if (const auto* p = e.As<PolylineShape>(); p && p->is3d) count += p->vertices.size() + 1;
      }
    };
    entities(doc_.ModelSpace());
    for (const auto& b : doc_.Blocks()) {
      count += 4;
      entities(b.entities);
    }
    return count + 0x100;
  }

  void WriteHeader() {
    dw_.sectionHeader();
    dw_.dxfString(9, "$ACADVER");
    dw_.dxfString(1, "AC1015");
    dw_.dxfString(9, "$DWGCODEPAGE");
    dw_.dxfString(3, "ANSI_936");
    dw_.dxfString(9, "$HANDSEED");
    // The bound is cast to int for dxfHex.
    dw_.dxfHex(5, static_cast<int>(HandleBound()));
    dw_.dxfString(9, "$INSBASE");
    dw_.coord(10, 0, 0, 0);
    const DrawingBox box = doc_.Extents();
    dw_.dxfString(9, "$EXTMIN");
    // An empty drawing gets both extents at the origin.
    dw_.coord(10, box.empty ? 0 : box.minX, box.empty ? 0 : box.minY, 0);
    dw_.dxfString(9, "$EXTMAX");
    dw_.coord(10, box.empty ? 0 : box.maxX, box.empty ? 0 : box.maxY, 0);
    dw_.dxfString(9, "$CLAYER");
    dw_.dxfString(8, Encode(doc_.ActiveLayer()));
    dw_.dxfString(9, "$TEXTSTYLE");
    dw_.dxfString(7, Encode(doc_.ActiveTextStyle()));
    dw_.dxfString(9, "$TEXTSIZE");
    dw_.dxfReal(40, doc_.variables.textSize);
    dw_.dxfString(9, "$PDMODE");
    dw_.dxfInt(70, doc_.variables.pdmode);
    dw_.dxfString(9, "$PDSIZE");
    dw_.dxfReal(40, doc_.variables.pdsize);
    dw_.dxfString(9, "$LWDISPLAY");
    dw_.dxfInt(290, doc_.variables.lineweightDisplay ? 1 : 0);
    dw_.dxfString(9, "$CELTYPE");
    dw_.dxfString(6, "BYLAYER");
    dw_.sectionEnd();
  }

  void WriteLinetypes() {
    dw_.tableLinetypes(3);
    dxf_.writeLinetype(dw_, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf_.writeLinetype(dw_, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf_.writeLinetype(dw_, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw_.tableEnd();
  }

  void WriteLayers() {
    // The count passed to the table is the document's layers plus the collected extra ones,
    // matching the records the two loops below write.
    dw_.tableLayers(static_cast<int>(doc_.Layers().size() + extraLayers_.size()));
    auto write = [&](const std::string& name, int color, int lineweight, bool on) {
      // A colour outside 1 to 255 becomes 7. A layer that is off is written with its colour
      // negated, which addLayer reads back as off.
      if (color < 1 || color > 255) color = 7;
      dxf_.writeLayer(dw_, DL_LayerData(Encode(name), 0, false),
                      DL_Attributes("", on ? color : -color, lineweight, "CONTINUOUS", 1.0));
    };
    for (const auto& l : doc_.Layers()) write(l.name, l.color, l.lineweight, l.on);
    // A layer that entities name but the document lacks gets colour 7, the default lineweight and
    // is on.
    for (const auto& name : extraLayers_) write(name, 7, kLineweightDefault, true);
    dw_.tableEnd();
  }

  // Returns the handle of "Standard", which the dimension style refers to.
  int WriteStyles() {
    // Style records are written by hand instead of through dxflib, so that the extended data for
    // TrueType faces can be added.
    dw_.tableStyle(static_cast<int>(doc_.TextStyles().size() + extraStyles_.size()));
    int standardHandle = 0;
    auto write = [&](const TextStyle& s) {
      dw_.dxfString(0, "STYLE");
      // dw_.handle() writes the record's handle group and returns it; if several styles match
      // Standard, the last one's handle is used.
      const int handle = static_cast<int>(dw_.handle());
      if (SameName(s.name, "Standard")) standardHandle = handle;
      dw_.dxfHex(330, kHandleStyleTable);
      dw_.dxfString(100, "AcDbSymbolTableRecord");
      dw_.dxfString(100, "AcDbTextStyleTableRecord");
      dw_.dxfString(2, Encode(s.name));
      dw_.dxfInt(70, 0);
      dw_.dxfReal(40, 0.0);
      dw_.dxfReal(41, 1.0);
      dw_.dxfReal(50, 0.0);
      dw_.dxfInt(71, 0);
      dw_.dxfReal(42, 2.5);
      // A typeface counts as TrueType only when it is set and is not a shape font name; a style
      // with no typeface takes the shape font branch.
      const bool trueType = !s.typeface.empty() && !IsShapeFont(s.typeface);
      if (trueType) {
        dw_.dxfString(3, TrueTypeFileFor(s.typeface));
        dw_.dxfString(4, "");
        dw_.dxfString(1001, "ACAD");
        dw_.dxfString(1000, Encode(s.typeface));
        // Italic goes to bit 24, bold to bit 25, the charset to bits 8 to 15 and pitch and family
        // to the low byte: bold with charset 134 and pitch 2 gives 0x2000000 | 0x8600 | 0x02 =
        // 0x2008602, which addTextStyle splits the same way.
        const long flags = (static_cast<long>(s.italic) << 24) | (static_cast<long>(s.bold) << 25) |
                           ((s.charset & 0xFF) << 8) | (s.pitchAndFamily & 0xFF);
        dw_.dxfInt(1071, static_cast<int>(flags));
      } else {
        // A shape font gets the Chinese big font so CJK text shows in CAD programs.
        const std::string file = s.typeface.empty() ? s.fontFile : s.typeface;
        dw_.dxfString(3, Encode(file.empty() ? "txt" : file));
        dw_.dxfString(4, IsShapeFont(file) ? "gbcbig.shx" : "");
      }
    };
    for (const auto& s : doc_.TextStyles()) write(s);
    for (const auto& name : extraStyles_) {
      // A missing style is written as a default TextStyle with only its name, so it takes the
      // shape font branch with txt.
      TextStyle s;
      s.name = name;
      write(s);
    }
    dw_.tableEnd();
    return standardHandle;
  }

  void WriteDimStyle(int standardStyleHandle) {
    // Writes one Standard dimension style with fixed values; the text style reference is left out
    // when no style named Standard was written.
    dw_.table("DIMSTYLE", 1, 0xA);
    dw_.dxfString(100, "AcDbDimStyleTable");
    dw_.dxfInt(71, 0);
    dw_.dxfString(0, "DIMSTYLE");
    dw_.dxfHex(105, 0x27);
    dw_.dxfHex(330, 0xA);
    dw_.dxfString(100, "AcDbSymbolTableRecord");
    dw_.dxfString(100, "AcDbDimStyleTableRecord");
    dw_.dxfString(2, "Standard");
    dw_.dxfInt(70, 0);
    dw_.dxfReal(41, 2.5);
    dw_.dxfReal(42, 0.625);
    dw_.dxfReal(43, 3.75);
    dw_.dxfReal(44, 0.625);
    dw_.dxfReal(140, 2.5);
    dw_.dxfReal(141, 2.5);
    dw_.dxfReal(147, 0.625);
    dw_.dxfInt(77, 1);
    dw_.dxfInt(78, 8);
    dw_.dxfInt(271, 2);
    dw_.dxfInt(272, 2);
    if (standardStyleHandle != 0) dw_.dxfHex(340, standardStyleHandle);
    dw_.tableEnd();
  }

  DL_Attributes AttributesOf(const Entity& e) {
    // A colour from 0 to 256 is kept, as is any lineweight from -3 up; everything else falls back
    // to by-layer, an empty layer becomes 0, and the linetype is always BYLAYER.
    const int color = (e.color >= 0 && e.color <= 256) ? e.color : kColorByLayer;
    const int lineweight = e.lineweight >= -3 ? e.lineweight : kLineweightByLayer;
    return DL_Attributes(Encode(e.layer.empty() ? "0" : e.layer), color, lineweight, "BYLAYER",
                         1.0);
  }

  void WriteEntity(const Entity& e) {
    const DL_Attributes a = AttributesOf(e);
    // Each shape type is checked before writing: non-finite coordinates, a radius that is not
    // positive (NaN included) or an insert of a block the document lacks drop the entity without a
    // word, and a shape type not named below writes nothing.
    std::visit(
        [&](const auto& s) {
          using T = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<T, PointShape>) {
            if (!Finite(s.position)) return;
            dxf_.writePoint(dw_, DL_PointData(s.position.x, s.position.y, s.position.z), a);
          } else if constexpr (std::is_same_v<T, LineShape>) {
            if (!Finite(s.start) || !Finite(s.end)) return;
            dxf_.writeLine(dw_, DL_LineData(s.start.x, s.start.y, s.start.z, s.end.x, s.end.y,
                                            s.end.z),
                           a);
          } else if constexpr (std::is_same_v<T, CircleShape>) {
            // !(radius > 0) also rejects NaN, which a plain radius <= 0 test would let through.
            if (!Finite(s.centre) || !(s.radius > 0) || !std::isfinite(s.radius)) return;
            dxf_.writeCircle(dw_, DL_CircleData(s.centre.x, s.centre.y, s.centre.z, s.radius), a);
          } else if constexpr (std::is_same_v<T, ArcShape>) {
            if (!Finite(s.centre) || !(s.radius > 0) || !std::isfinite(s.radius) ||
                !std::isfinite(s.startAngleRad) || !std::isfinite(s.endAngleRad))
              return;
            dxf_.writeArc(dw_, DL_ArcData(s.centre.x, s.centre.y, s.centre.z, s.radius,
                                          s.startAngleRad * kDegPerRad, s.endAngleRad * kDegPerRad),
                          a);
          } else if constexpr (std::is_same_v<T, PolylineShape>) {
            WritePolyline(s, a);
          } else if constexpr (std::is_same_v<T, TextShape>) {
            WriteText(s, a);
          } else if constexpr (std::is_same_v<T, InsertShape>) {
            // An INSERT is written only when its block is in the document, so the file never
            // refers to a block it lacks.
            if (!Finite(s.position) || !doc_.FindBlock(s.block)) return;
            dxf_.writeInsert(dw_, DL_InsertData(Encode(s.block), s.position.x, s.position.y,
                                                s.position.z, s.scaleX, s.scaleY, s.scaleZ,
                                                s.rotationRad * kDegPerRad, 1, 1, 0.0, 0.0),
                             a);
          } else if constexpr (std::is_same_v<T, HatchShape>) {
            WriteHatch(s, a);
          }
        },
        e.shape);
  }

  // A single non-finite vertex value drops the whole polyline, and so does having fewer than two
  // vertices.
  void WritePolyline(const PolylineShape& p, const DL_Attributes& a) {
    for (const auto& v : p.vertices)
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
          !std::isfinite(v.bulge))
        return;
    if (p.vertices.size() < 2) return;
    if (!p.is3d) {
      dxf_.writePolyline(dw_, DL_PolylineData(static_cast<int>(p.vertices.size()), 0, 0,
                                              p.closed ? 1 : 0),
                         a);
      // The 2D form writes each vertex with z 0 and with its bulge, so z values are not kept.
      for (const auto& v : p.vertices) dxf_.writeVertex(dw_, DL_VertexData(v.x, v.y, 0, v.bulge));
      dxf_.writePolylineEnd(dw_);
      return;
    }
    // dxflib writes light-weight polylines only; a 3D polyline is POLYLINE,
    // VERTEX..., SEQEND.
    dw_.entity("POLYLINE");
    dw_.dxfString(100, "AcDbEntity");
    dw_.entityAttributes(a);
    dw_.dxfString(100, "AcDb3dPolyline");
    dw_.dxfInt(66, 1);
    dw_.coord(10, 0, 0, 0);
    dw_.dxfInt(70, 8 | (p.closed ? 1 : 0));
    for (const auto& v : p.vertices) {
      dw_.entity("VERTEX");
      dw_.dxfString(100, "AcDbEntity");
      dw_.dxfString(8, a.getLayer());
      dw_.dxfString(100, "AcDbVertex");
      dw_.dxfString(100, "AcDb3dPolylineVertex");
      dw_.coord(10, v.x, v.y, v.z);
      dw_.dxfInt(70, 32);
    }
    dw_.entity("SEQEND");
    dw_.dxfString(100, "AcDbEntity");
    dw_.dxfString(8, a.getLayer());
  }

  // Any non-finite position, height, width factor or rotation drops the text.
  void WriteText(const TextShape& t, const DL_Attributes& a) {
    if (!Finite(t.position) || !std::isfinite(t.height) || !std::isfinite(t.widthFactor) ||
        !std::isfinite(t.rotationRad))
      return;
    const TextJustification j = JustificationOf(t.alignment);
    DrawingPoint insertion = t.position;
    DrawingPoint alignment = t.position;
    // Aligned and fit text keep both points. Left text uses the position for both. Any other
    // alignment writes the position as the alignment point, which addText reads back as the
    // position.
    if (t.alignment == TextAlignment::kAligned || t.alignment == TextAlignment::kFit) {
      alignment = t.secondPoint;
    } else if (t.alignment != TextAlignment::kLeft) {
      // The CAD program recomputes the insertion point from the alignment
      // point; give it a close estimate for readers that do not.
      insertion =
          TextFrameFor(t, EstimatedTextWidth(t.text, t.height, t.widthFactor)).baseLeft;
    }
    // An empty style is written as Standard, the same default Store gives text on reading.
    std::string style = t.style.empty() ? "Standard" : t.style;
    dxf_.writeText(dw_,
                   DL_TextData(insertion.x, insertion.y, insertion.z, alignment.x, alignment.y,
                               alignment.z, t.height, t.widthFactor, 0, j.h, j.v, Encode(t.text),
                               Encode(style), t.rotationRad),
                   a);
  }

  // Only the outer loop is written, as a solid hatch whatever pattern the shape names.
  void WriteHatch(const HatchShape& h, const DL_Attributes& a) {
    std::vector<DrawingPoint> loop;
    for (const auto& p : h.outerLoop) {
      if (!Finite(p)) return;
      loop.push_back(p);
    }
    // A loop closed by repeating its first point loses the repeat: a square given as five points
    // becomes four points and four edges, the last running from the fourth point back to the
    // first.
    if (loop.size() >= 2 && loop.front().x == loop.back().x && loop.front().y == loop.back().y)
      loop.pop_back();
    // Fewer than three distinct points enclose no area, and the hatch is dropped.
    if (loop.size() < 3) return;
    DL_HatchData data(1, true, 1.0, 0.0, "SOLID");
    dxf_.writeHatch1(dw_, data, a);
    DL_HatchLoopData loopData(static_cast<int>(loop.size()));
    dxf_.writeHatchLoop1(dw_, loopData);
    // Edge i joins point i to point i + 1, and the modulo closes the loop back to the first point.
    for (size_t i = 0; i < loop.size(); ++i) {
      const auto& p = loop[i];
      const auto& q = loop[(i + 1) % loop.size()];
      dxf_.writeHatchEdge(dw_, DL_HatchEdgeData(p.x, p.y, q.x, q.y));
    }
    dxf_.writeHatchLoop2(dw_, loopData);
    dxf_.writeHatch2(dw_, data, a);
  }

  // The objects every R2000 drawing carries (root dictionary, groups,
  // layouts, multiline and plot styles), as dxflib lays them out, with the
  // owner of each object named.
  void WriteObjects() {
    // Nothing after this point takes a handle from the writer.
    const int variables = static_cast<int>(dw_.getNextHandle());
    dw_.sectionObjects();
    auto dictionaryHead = [&](const char* type, int handle, int owner) {
      dw_.dxfString(0, type);
      dw_.dxfHex(5, handle);
      dw_.dxfHex(330, owner);
      dw_.dxfString(100, "AcDbDictionary");
    };
    // Each dictionary entry is a name (group 3) followed by the handle (group 350) of the object
    // it points to; every dictionary below names the root dictionary as owner.
    dictionaryHead("DICTIONARY", kHandleRootDictionary, 0);
    dw_.dxfInt(281, 1);
    const std::pair<const char*, int> entries[] = {
        {"ACAD_GROUP", 0xD},          {"ACAD_LAYOUT", 0x1A},       {"ACAD_MLINESTYLE", 0x17},
        {"ACAD_PLOTSETTINGS", 0x19},  {"ACAD_PLOTSTYLENAME", 0xE}, {"AcDbVariableDictionary", variables}};
    for (const auto& [name, handle] : entries) {
      dw_.dxfString(3, name);
      dw_.dxfHex(350, handle);
    }
    dictionaryHead("DICTIONARY", 0xD, kHandleRootDictionary);
    dw_.dxfInt(281, 1);
    dictionaryHead("ACDBDICTIONARYWDFLT", 0xE, kHandleRootDictionary);
    dw_.dxfInt(281, 1);
    dw_.dxfString(3, "Normal");
    dw_.dxfHex(350, 0xF);
    dw_.dxfString(100, "AcDbDictionaryWithDefault");
    dw_.dxfHex(340, 0xF);
    dw_.dxfString(0, "ACDBPLACEHOLDER");
    dw_.dxfHex(5, 0xF);
    dw_.dxfHex(330, 0xE);
    dictionaryHead("DICTIONARY", 0x17, kHandleRootDictionary);
    dw_.dxfInt(281, 1);
    dw_.dxfString(3, "Standard");
    dw_.dxfHex(350, 0x18);
    dw_.dxfString(0, "MLINESTYLE");
    dw_.dxfHex(5, 0x18);
    dw_.dxfHex(330, 0x17);
    dw_.dxfString(100, "AcDbMlineStyle");
    dw_.dxfString(2, "STANDARD");
    dw_.dxfInt(70, 0);
    dw_.dxfString(3, "");
    dw_.dxfInt(62, 256);
    dw_.dxfReal(51, 90.0);
    dw_.dxfReal(52, 90.0);
    dw_.dxfInt(71, 2);
    dw_.dxfReal(49, 0.5);
    dw_.dxfInt(62, 256);
    dw_.dxfString(6, "BYLAYER");
    dw_.dxfReal(49, -0.5);
    dw_.dxfInt(62, 256);
    dw_.dxfString(6, "BYLAYER");
    dictionaryHead("DICTIONARY", 0x19, kHandleRootDictionary);
    dw_.dxfInt(281, 1);
    dictionaryHead("DICTIONARY", 0x1A, kHandleRootDictionary);
    dw_.dxfInt(281, 1);
    dw_.dxfString(3, "Layout1");
    dw_.dxfHex(350, 0x1E);
    dw_.dxfString(3, "Layout2");
    dw_.dxfHex(350, 0x26);
    dw_.dxfString(3, "Model");
    dw_.dxfHex(350, 0x22);
    WriteLayout(0x1E, "Layout1", 1, 0x1B, true);
    WriteLayout(0x22, "Model", 0, 0x1F, false);
    WriteLayout(0x26, "Layout2", 2, 0x23, true);
    dictionaryHead("DICTIONARY", variables, kHandleRootDictionary);
    dw_.dxfInt(281, 1);
    dw_.dxfString(3, "DIMASSOC");
    // DIMASSOC points to variables + 2 and HIDETEXT to variables + 1; the loop below writes + 1
    // with the value 2 and + 2 with the value 1.
    dw_.dxfHex(350, variables + 2);
    dw_.dxfString(3, "HIDETEXT");
    dw_.dxfHex(350, variables + 1);
    for (int k = 1; k <= 2; ++k) {
      dw_.dxfString(0, "DICTIONARYVAR");
      dw_.dxfHex(5, variables + k);
      dw_.dxfHex(330, variables);
      dw_.dxfString(100, "DictionaryVariables");
      dw_.dxfInt(280, 0);
      dw_.dxfString(1, k == 1 ? "2" : "1");
    }
    dw_.sectionEnd();
  }

  // Every layout is owned by the layout dictionary; paper layouts take the first of each pair of
  // values, the model layout the second, and the final 330 names the layout's block record.
  void WriteLayout(int handle, const char* name, int order, int blockRecord, bool paper) {
    dw_.dxfString(0, "LAYOUT");
    dw_.dxfHex(5, handle);
    dw_.dxfHex(330, 0x1A);
    dw_.dxfString(100, "AcDbPlotSettings");
    dw_.dxfString(1, "");
    dw_.dxfString(2, "none_device");
    dw_.dxfString(4, "");
    dw_.dxfString(6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) dw_.dxfReal(code, 0.0);
    dw_.dxfReal(142, 1.0);
    dw_.dxfReal(143, 1.0);
    dw_.dxfInt(70, paper ? 688 : 1712);
    dw_.dxfInt(72, 0);
    dw_.dxfInt(73, 0);
    dw_.dxfInt(74, paper ? 5 : 0);
    dw_.dxfString(7, "");
    dw_.dxfInt(75, paper ? 16 : 0);
    dw_.dxfReal(147, 1.0);
    dw_.dxfReal(148, 0.0);
    dw_.dxfReal(149, 0.0);
    dw_.dxfString(100, "AcDbLayout");
    dw_.dxfString(1, name);
    dw_.dxfInt(70, 1);
    dw_.dxfInt(71, order);
    dw_.coord(10, 0, 0, 0);
    dw_.dxfReal(11, paper ? 420.0 : 12.0);
    dw_.dxfReal(21, paper ? 297.0 : 9.0);
    dw_.coord(12, 0, 0, 0);
    dw_.coord(14, 0, 0, 0);
    dw_.coord(15, 0, 0, 0);
    dw_.dxfReal(146, 0.0);
    dw_.coord(13, 0, 0, 0);
    dw_.coord(16, 1, 0, 0);
    dw_.coord(17, 0, 1, 0);
    dw_.dxfInt(76, 0);
    dw_.dxfHex(330, blockRecord);
  }

  const DrawingDocument& doc_;
  DL_Dxf& dxf_;
  DL_WriterA& dw_;
  // Sets keep each missing name once and in name order, so reruns write the same tables.
  std::set<std::string> extraLayers_;
  std::set<std::string> extraStyles_;
};

// True when the file holds a complete drawing: it ends with the EOF group.
bool EndsWithEof(const std::filesystem::path& file) {
  // Opens at the end to learn the size, then reads only the last 16 bytes; a file shorter than
  // that counts as incomplete.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 16) return false;
  in.seekg(size - 16);
  std::string tail(16, '\0');
  in.read(tail.data(), 16);
  // The EOF marker may lie anywhere in the tail, so trailing line ends after it are allowed.
  return in.good() && tail.find("\nEOF") != std::string::npos;
}

// ---- The group stream ------------------------------------------------------------
//
// dxflib trusts the counts an entity states: it allocates an LWPOLYLINE's
// vertices from code 90, a SPLINE's knots, control points and fit points from
// codes 72, 73 and 74 and a LEADER's vertices from code 76 before any of them
// is read, it keeps the previous entity's arrays when a count is missing, and
// it stores an LWPOLYLINE bulge (42) in front of its array when no vertex has
// come yet. Its HATCH edges start uninitialised: an arc edge keeps whatever
// the memory held for the fields the file leaves out, and the edge type is
// unset after each boundary path begins or is taken from a 72 that follows
// the vertices of a polyline boundary. So the file is split into its groups
// here first and handed to dxflib as a clean stream: each such count becomes
// the number of items that follow in the entity, a bulge before the first
// vertex is dropped, a hatch edge type is set wherever dxflib leaves it unset
// (0, no edge), an arc edge starts from zeros, and every line fits dxflib's
// line buffer.

constexpr char kNotADxfFile[] = "不是有效的DXF文件";

// A value longer than dxflib's line buffer is cut to it.
constexpr size_t kMaxValueBytes = DL_DXF_MAXLINE - 1;

// The value views the file's bytes and must not outlive them.
struct DxfGroup {
  int code = 0;
  std::string_view value;
};

// A count dxflib allocates from, and the code of the items it counts.
struct CountedItems {
  int countCode;
  int itemCode;
};

// dxflib starts a new object (entity, table record, variable) at code 0 and
// at code 9, and tells its kind by the exact value.
std::span<const CountedItems> CountsOf(std::string_view objectType) {
  // The type must match exactly; any other type gets an empty span and is passed on without
  // recounting.
  static constexpr CountedItems kLwPolyline[] = {{90, 10}};
  static constexpr CountedItems kSpline[] = {{72, 40}, {73, 10}, {74, 11}};
  static constexpr CountedItems kLeader[] = {{76, 10}};
  if (objectType == "LWPOLYLINE") return kLwPolyline;
  if (objectType == "SPLINE") return kSpline;
  if (objectType == "LEADER") return kLeader;
  return {};
}

std::string_view TrimBlanks(std::string_view s) {
  // An all-blank line gives an empty view, which GroupCode rejects.
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A group code line: an integer, blanks around it allowed.
std::optional<int> GroupCode(std::string_view line) {
  // " 10\r" gives 10, while "10x" and an empty line are rejected because the whole trimmed line
  // must be the number.
  line = TrimBlanks(line);
  int code = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), code);
  if (line.empty() || ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return code;
}

// A value line as dxflib keeps it: up to a NUL byte, without the line end,
// cut to the line buffer.
std::string_view GroupValue(std::string_view line) {
  // "abc\0def\r" gives "abc": the NUL ends the value, and only trailing CRs are removed, so CRLF
  // files read as LF files.
  line = line.substr(0, line.find('\0'));
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.substr(0, kMaxValueBytes);
}

// The output always uses bare LF line ends.
void AppendGroup(std::string& out, int code, std::string_view value) {
  out += std::to_string(code);
  out += '\n';
  out += value;
  out += '\n';
}

// An integer value as dxflib reads it.
int DxflibInt(std::string_view value) {
  // strtol takes the leading digits and ignores the rest: 12abc gives 12, and a value with no
  // digits gives 0.
  const std::string text(value);
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Appends a group of a HATCH; boundaryFlags is the last 92 so far (bit 2: a
// polyline boundary, whose 72 only says whether bulges follow).
void AppendHatchGroup(std::string& out, const DxfGroup& g, int& boundaryFlags) {
  // The flags of a 92 stay in force until the next 92, across any 93 paths between them.
  if (g.code == 92) boundaryFlags = DxflibInt(g.value);
  const bool polyline = (boundaryFlags & 2) != 0;
  // In a polyline boundary each 72 is sent as 0: 92 2 followed later by 72 1 goes out as 92 2, 72
  // 0, …, 72 0.
  AppendGroup(out, g.code, g.code == 72 && polyline ? "0" : g.value);
  // The 72 of 0 that follows each 92 or 93 sets the edge type that would otherwise be unset until
  // the file's own 72.
  if (g.code == 92 || g.code == 93) AppendGroup(out, 72, "0");  // a path begins
  const bool edgeType = g.code == 72 || g.code == 78 || g.code == 98;
  // An edge type of 2 outside a polyline boundary, given by a 72, 78 or 98, is followed by zeros
  // for the centre, radius and angles; any values the file gives afterwards replace them.
  if (edgeType && !polyline && DxflibInt(g.value) == 2)
    for (int code : {10, 20, 40, 50, 51}) AppendGroup(out, code, "0");  // an arc edge
}

// Appends one object's groups with its counts made true; false when a count
// is beyond what dxflib can hold.
bool AppendObject(std::string& out, std::span<const DxfGroup> groups) {
  // The first call of DxfGroupStream passes an empty list, which appends nothing.
  if (groups.empty()) return true;
  const DxfGroup& head = groups.front();
  const auto body = groups.subspan(1);
  AppendGroup(out, head.code, head.value);
  const std::span<const CountedItems> counts = CountsOf(head.value);
  // Each count is replaced by the number of matching item groups in the body and written right
  // after the head: an LWPOLYLINE stating 90 1000 but holding three 10 groups goes out with 90 3.
  for (const CountedItems& c : counts) {
    const auto n = std::count_if(body.begin(), body.end(),
                                 [&](const DxfGroup& g) { return g.code == c.itemCode; });
    // A count this large makes the whole read fail instead of reaching dxflib's int array sizes.
    if (n > std::numeric_limits<int>::max() / 4) return false;  // dxflib sizes arrays as int
    AppendGroup(out, c.countCode, std::to_string(n));
  }
  const bool lwPolyline = head.value == "LWPOLYLINE";
  const bool hatch = head.value == "HATCH";
  // A hatch gets a 72 of 0 before its own groups as well as after each path start.
  if (hatch) AppendGroup(out, 72, "0");
  bool vertexSeen = false;
  int boundaryFlags = 0;
  for (const DxfGroup& g : body) {
    const bool isCount = std::any_of(counts.begin(), counts.end(),
                                     [&](const CountedItems& c) { return c.countCode == g.code; });
    if (isCount) continue;
    // Bulges before the first vertex are dropped; once any 10 has passed, all bulges are kept.
    if (lwPolyline && g.code == 42 && !vertexSeen) continue;
    vertexSeen = vertexSeen || g.code == 10;
    if (hatch)
      AppendHatchGroup(out, g, boundaryFlags);
    else
      AppendGroup(out, g.code, g.value);
  }
  return true;
}

// The groups of a DXF file as dxflib is to read them, up to and with the EOF
// group; nullopt when the bytes are no DXF drawing: a line where a group code
// belongs that is no number, no SECTION first (after comments), or no EOF.
std::optional<std::string> DxfGroupStream(std::string_view bytes) {
  // A UTF-8 byte order mark is skipped; lines split at LF, and a final line without LF is still
  // read.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  size_t pos = 0;
  auto nextLine = [&](std::string_view& line) {
    if (pos >= bytes.size()) return false;
    const size_t end = std::min(bytes.find('\n', pos), bytes.size());
    line = bytes.substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  std::string out;
  out.reserve(bytes.size() + 64);
  std::vector<DxfGroup> object;  // groups from one code 0 or 9 to the next
  bool inSection = false;
  std::string_view codeLine, valueLine;
  // Reads a code line and a value line per pass; a code line with no value after it ends the loop
  // without EOF, so the file is rejected.
  while (nextLine(codeLine) && nextLine(valueLine)) {
    const std::optional<int> code = GroupCode(codeLine);
    if (!code) return std::nullopt;
    const DxfGroup group{*code, GroupValue(valueLine)};
    const std::string_view word = TrimBlanks(group.value);
    // Comments (999) may come before the first SECTION; any other group there must be 0 SECTION,
    // or the bytes are no DXF.
    if (!inSection && group.code != 999) {
      if (group.code != 0 || word != "SECTION") return std::nullopt;
      inSection = true;
    }
    // Codes 0 and 9 close the object gathered so far, so header variables are recounted one at a
    // time like entities.
    if (group.code == 0 || group.code == 9) {
      if (!AppendObject(out, object)) return std::nullopt;
      object.clear();
    }
    object.push_back(group);
    // Anything after the EOF group is ignored.
    if (group.code == 0 && word == "EOF") {
      if (!AppendObject(out, object)) return std::nullopt;
      return out;
    }
  }
  // Also reached for an empty file, which therefore counts as not a DXF drawing.
  return std::nullopt;  // no EOF group: not a whole drawing
}

// Reads the whole file into memory; bad() after the read means an I/O error, not just reaching the
// end.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// dxflib reads numbers through the global C++ locale; its own file reader
// sets "C" while it reads, and so does this.
class ClassicLocaleScope {
 public:
  // Installs the classic global locale for this object's lifetime, and the destructor puts back
  // the previous one, also when an exception leaves the scope.
  ClassicLocaleScope() : old_(std::locale::global(std::locale::classic())) {}
  ~ClassicLocaleScope() { std::locale::global(old_); }
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  std::locale old_;
};

// ---- Reading -------------------------------------------------------------------

// Strips the formatting of an MTEXT ("\P" paragraph, "{\fArial;x}" groups).
std::string PlainMText(const std::string& text) {
  // Traces as {\fArial;Hi}\PThere → Hi There: braces vanish, \f up to its semicolon is skipped and
  // \P becomes a space. \\, \{ and \} give the literal character, and an unknown code keeps its
  // backslash.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '}') continue;
    if (c == '\\' && i + 1 < text.size()) {
      const char code = text[i + 1];
      if (code == 'P' || code == 'N') {
        out.push_back(' ');
        ++i;
      } else if (code == '\\' || code == '{' || code == '}') {
        out.push_back(code);
        ++i;
      } else if (code == 'U' || code == 'u') {
        // Only the backslash is pushed here; U and the rest are copied by the following passes, so
        // DecodeDxfText still sees the whole escape.
        out.push_back(c);  // \U+XXXX stays for the decoder
      } else if (std::string("fFHhCcTtQqWwAapS").find(code) != std::string::npos) {
        const size_t end = text.find(';', i);
        // A formatting code without a closing semicolon drops the rest of the text.
        if (end == std::string::npos) break;
        i = end;
      } else if (std::string("LlOoKk").find(code) != std::string::npos) {
        ++i;
      } else {
        out.push_back(c);
      }
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Attachment 1 and any unknown value give top-left.
TextAlignment MTextAlignment(int attachment) {
  switch (attachment) {
    case 2: return TextAlignment::kTopCenter;
    case 3: return TextAlignment::kTopRight;
    case 4: return TextAlignment::kMiddleLeft;
    case 5: return TextAlignment::kMiddleCenter;
    case 6: return TextAlignment::kMiddleRight;
    case 7: return TextAlignment::kBottomLeft;
    case 8: return TextAlignment::kBottomCenter;
    case 9: return TextAlignment::kBottomRight;
    default: return TextAlignment::kTopLeft;
  }
}

// Turns dxflib's callbacks into document records. The inherited attributes hold the current
// entity's layer, colour and width. Polylines and hatches arrive in several callbacks, so they
// stay pending with the attributes taken when they began; the next record of any kind, or Finish,
// flushes them first, which keeps the entities in file order.
class DxfReader : public DL_CreationAdapter {
 public:
  explicit DxfReader(DrawingDocument& doc) : doc_(doc) {}

  // Must be called after dxflib's read: it stores the last pending shape and only then sets the
  // active layer and style, because the header naming them is read before the tables create them.
  void Finish() {
    Flush();
    if (!activeLayer_.empty()) doc_.SetActiveLayer(activeLayer_);
    if (!activeStyle_.empty()) doc_.SetActiveTextStyle(activeStyle_);
  }

  void setVariableString(const std::string& key, const std::string& value, int) override {
    // The version string is compared as text after its AC prefix: AC1024 is UTF-8, AC1015 is not.
    // The header comes before any table or entity, so the flag is set before any name is decoded.
    if (key == "$ACADVER") {
      // AC1021 (AutoCAD 2007) and later files are UTF-8.
      utf8_ = value.size() >= 6 && value.compare(0, 2, "AC") == 0 && value.substr(2) >= "1021";
    } else if (key == "$CLAYER") {
      activeLayer_ = Decode(value);
    } else if (key == "$TEXTSTYLE") {
      activeStyle_ = Decode(value);
    }
  }
  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$PDMODE") doc_.variables.pdmode = value;
    if (key == "$LWDISPLAY") doc_.variables.lineweightDisplay = value != 0;
  }
  void setVariableDouble(const std::string& key, double value, int) override {
    if (key == "$PDSIZE" && std::isfinite(value)) doc_.variables.pdsize = value;
    if (key == "$TEXTSIZE" && value > 0 && std::isfinite(value)) doc_.variables.textSize = value;
  }

  void addLayer(const DL_LayerData& data) override {
    Flush();
    const std::string name = Decode(data.name);
    if (name.empty()) return;
    Layer& layer = doc_.AddLayer(name);
    // A colour of -5 gives colour 5 and off, 300 gives 7 and on, and -300 gives 7 and off, since
    // any negative colour marks the layer off.
    const int color = attributes.getColor();
    // A layer that is off has a negative colour (any int in a hostile file).
    layer.color = color >= 1 && color <= 255 ? color : color <= -1 && color >= -255 ? -color : 7;
    // A layer is on only when its colour is not negative and the off flag is clear.
    layer.on = color >= 0 && !data.off;
    const int width = attributes.getWidth();
    // Lineweights outside -3 to 211 become the default lineweight.
    layer.lineweight = width >= -3 && width <= 211 ? width : kLineweightDefault;
  }

  void addXDataApp(const std::string& app) override { xdataApp_ = app; }
  void addXDataString(int code, const std::string& value) override {
    // Only the first ACAD 1000 string is kept as the typeface, so later strings in the same
    // extended data are ignored.
    if (xdataApp_ == "ACAD" && code == 1000 && xdataFace_.empty()) xdataFace_ = value;
  }
  void addXDataInt(int code, int value) override {
    if (xdataApp_ == "ACAD" && code == 1071) xdataFlags_ = value;
  }

  void addTextStyle(const DL_StyleData& data) override {
    Flush();
    const std::string name = Decode(data.name);
    if (!name.empty()) {
      TextStyle& style = doc_.AddTextStyle(name);
      style.fontFile = Decode(data.primaryFontFile);
      style.typeface = Decode(xdataFace_);
      // The bits are taken apart just as WriteStyles packs them.
      style.bold = (xdataFlags_ >> 25) & 1;
      style.italic = (xdataFlags_ >> 24) & 1;
      style.charset = (xdataFlags_ >> 8) & 0xFF;
      style.pitchAndFamily = xdataFlags_ & 0xFF;
    }
    // Cleared even when the style has no name, so the extended data of one record never reaches
    // the next style.
    xdataApp_.clear();
    xdataFace_.clear();
    xdataFlags_ = 0;
  }

  void addBlock(const DL_BlockData& data) override {
    Flush();
    const std::string name = Decode(data.name);
    block_ = nullptr;
    // Names are compared with SameName, and the prefix test also covers *Paper_Space0 and other
    // numbered paper layouts; their entities are then dropped by Store.
    inLayoutBlock_ = SameName(name, "*Model_Space") ||
                     (name.size() >= 12 && SameName(name.substr(0, 12), "*Paper_Space"));
    if (inLayoutBlock_ || name.empty()) return;
    block_ = &doc_.AddBlock(name, {data.bpx, data.bpy, data.bpz});
  }
  void endBlock() override {
    Flush();
    block_ = nullptr;
    inLayoutBlock_ = false;
  }

  void addPoint(const DL_PointData& d) override { Add(PointShape{{d.x, d.y, d.z}}); }
  void addLine(const DL_LineData& d) override {
    Add(LineShape{{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}});
  }
  void addCircle(const DL_CircleData& d) override {
    Add(CircleShape{{d.cx, d.cy, d.cz}, d.radius});
  }
  void addArc(const DL_ArcData& d) override {
    Add(ArcShape{{d.cx, d.cy, d.cz}, d.radius, d.angle1 / kDegPerRad, d.angle2 / kDegPerRad});
  }
  void addPolyline(const DL_PolylineData& d) override {
    Flush();
    // The vertices that follow are dropped too, since no polyline is pending.
    if (d.flags & (16 | 64)) return;  // polygon and polyface meshes are not modelled
    PolylineShape p;
    // Bits 1 (closed) and 8 (3D) are the same flags WritePolyline writes.
    p.closed = d.flags & 1;
    p.is3d = d.flags & 8;
    pendingPolyline_ = p;
    pendingAttributes_ = attributes;
  }
  void addVertex(const DL_VertexData& d) override {
    // Vertices with no pending polyline, such as those of a skipped mesh, are ignored.
    if (pendingPolyline_) pendingPolyline_->vertices.push_back({d.x, d.y, d.z, d.bulge});
  }
  void endSequence() override { Flush(); }

  void addText(const DL_TextData& d) override {
    TextShape t;
    t.text = Decode(d.text);
    t.height = d.height;
    // A width factor that is zero or negative becomes 1.
    t.widthFactor = d.xScaleFactor > 0 ? d.xScaleFactor : 1;
    // The rotation is stored unconverted, just as WriteText passes rotationRad to DL_TextData.
    t.rotationRad = d.angle;
    t.style = Decode(d.style);
    t.alignment = AlignmentOf(d.hJustification, d.vJustification);
    // Which point becomes the position mirrors WriteText, so left, aligned, fit and the other
    // alignments each keep their position when written and read again.
    if (t.alignment == TextAlignment::kLeft) {
      t.position = {d.ipx, d.ipy, d.ipz};
    } else if (t.alignment == TextAlignment::kAligned || t.alignment == TextAlignment::kFit) {
      t.position = {d.ipx, d.ipy, d.ipz};
      t.secondPoint = {d.apx, d.apy, d.apz};
    } else {
      t.position = {d.apx, d.apy, d.apz};
    }
    Add(t);
  }
  // Long MTEXT arrives in chunks before its last part; they are joined in front of it and cleared
  // after each MTEXT.
  void addMTextChunk(const std::string& text) override { mtextChunks_ += text; }
  void addMText(const DL_MTextData& d) override {
    TextShape t;
    t.text = Decode(PlainMText(mtextChunks_ + d.text));
    mtextChunks_.clear();
    t.height = d.height;
    t.position = {d.ipx, d.ipy, d.ipz};
    // The direction vector, when present, decides the rotation: a direction of (0, 1) gives π/2
    // whatever the angle says.
    t.rotationRad = (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) : d.angle;
    t.style = Decode(d.style);
    t.alignment = MTextAlignment(d.attachmentPoint);
    Add(t);
  }
  void addInsert(const DL_InsertData& d) override {
    InsertShape s;
    s.block = Decode(d.name);
    s.position = {d.ipx, d.ipy, d.ipz};
    s.scaleX = d.sx;
    s.scaleY = d.sy;
    s.scaleZ = d.sz;
    // Insert rotation converts from degrees; scales are taken as they stand.
    s.rotationRad = d.angle / kDegPerRad;
    Add(s);
  }

  void addHatch(const DL_HatchData& d) override {
    Flush();
    HatchShape h;
    // Solid hatches are named SOLID whatever pattern name the file gives.
    h.pattern = d.solid ? "SOLID" : Decode(d.pattern);
    pendingHatch_ = h;
    pendingAttributes_ = attributes;
    outerLoopDone_ = false;
  }
  // The outer loop is the first loop with edges (dxflib may report an empty
  // loop before a polyline boundary).
  void addHatchLoop(const DL_HatchLoopData&) override {
    // A new loop ends the outer loop only when edges have already been collected, so an empty loop
    // before the first one does not end it.
    if (pendingHatch_ && !pendingHatch_->outerLoop.empty()) outerLoopDone_ = true;
  }
  // Points that repeat the previous point are skipped, so joined line edges do not double their
  // shared ends.
  void addHatchEdge(const DL_HatchEdgeData& e) override {
    if (!pendingHatch_ || outerLoopDone_) return;
    auto& loop = pendingHatch_->outerLoop;
    auto add = [&](double x, double y) {
      if (loop.empty() || loop.back().x != x || loop.back().y != y) loop.push_back({x, y, 0});
    };
    // Edge type 1 is a line, 2 an arc with a positive radius, and 0 the entry for polyline
    // boundary vertices; other types add nothing.
    if (e.type == 1) {
      add(e.x1, e.y1);
      add(e.x2, e.y2);
    } else if (e.type == 2 && e.radius > 0) {
      // For a clockwise arc, the angles and the sine are negated, which walks the circle the other
      // way round.
      double a1 = e.angle1, a2 = e.angle2;
      if (!e.ccw) {
        a1 = -e.angle1;
        a2 = -e.angle2;
      }
      // A sweep that is not positive is taken once round (a loop adding 2π
      // never ended for a huge angle).
      constexpr double kFullTurn = 2 * 3.14159265358979323846;
      // A sweep of -π/2 becomes fmod(-π/2, 2π) + 2π = 3π/2, and a sweep of 0 becomes one full
      // turn.
      double sweep = a2 - a1;
      if (!std::isfinite(sweep)) return;
      if (sweep <= 0) sweep = std::fmod(sweep, kFullTurn) + kFullTurn;
      // Each arc edge adds up to 37 points, both ends included.
      const int steps = 36;
      for (int k = 0; k <= steps; ++k) {
        const double a = a1 + sweep * k / steps;
        add(e.cx + e.radius * std::cos(a), e.cy + e.radius * (e.ccw ? 1 : -1) * std::sin(a));
      }
    } else if (e.type == 0) {
      // Vertices with fewer than two values are skipped.
      for (const auto& v : e.vertices)
        if (v.size() >= 2) add(v[0], v[1]);
    }
  }

 private:
  std::string Decode(const std::string& bytes) const { return DecodeDxfText(bytes, utf8_); }

  // Clears each pending shape before storing it, so Store can never flush the same shape twice.
  void Flush() {
    if (pendingPolyline_) {
      PolylineShape p = std::move(*pendingPolyline_);
      pendingPolyline_.reset();
      // A polyline with at least one vertex is kept; one with a single vertex is later left out by
      // WritePolyline.
      if (!p.vertices.empty()) Store(std::move(p), pendingAttributes_);
    }
    if (pendingHatch_) {
      HatchShape h = std::move(*pendingHatch_);
      pendingHatch_.reset();
      // A hatch needs at least three outline points, as WriteHatch does.
      if (h.outerLoop.size() >= 3) Store(std::move(h), pendingAttributes_);
    }
  }

  // Flushing first makes a pending polyline or hatch come before this entity in the document.
  void Add(Shape shape) {
    Flush();
    Store(std::move(shape), attributes);
  }

  // Entities in layout blocks or marked as paper space are dropped; the rest go to the current
  // block or, with none, to model space.
  void Store(Shape shape, const DL_Attributes& a) {
    if (inLayoutBlock_ || a.isInPaperSpace()) return;
    Entity& e = block_ ? doc_.AddToBlock(*block_, std::move(shape)) : doc_.Add(std::move(shape));
    const std::string layer = Decode(a.getLayer());
    e.layer = layer.empty() ? "0" : layer;
    const int color = a.getColor();
    e.color = color >= 0 && color <= 256 ? color : kColorByLayer;
    const int width = a.getWidth();
    e.lineweight = width >= -3 && width <= 211 ? width : kLineweightByLayer;
    // Text without a style gets Standard, as WriteText writes it.
    if (auto* t = e.As<TextShape>(); t && t->style.empty()) t->style = "Standard";
  }

  DrawingDocument& doc_;
  bool utf8_ = false;
  std::string activeLayer_;
  std::string activeStyle_;
  std::string xdataApp_;
  std::string xdataFace_;
  int xdataFlags_ = 0;
  // The block entities go into while one is open; null between blocks and in the ENTITIES section.
  Block* block_ = nullptr;
  bool inLayoutBlock_ = false;
  std::optional<PolylineShape> pendingPolyline_;
  std::optional<HatchShape> pendingHatch_;
  DL_Attributes pendingAttributes_;
  // Set once the first loop with edges has ended; later edges belong to inner loops and are
  // ignored.
  bool outerLoopDone_ = false;
  std::string mtextChunks_;
};

}  // namespace

namespace {
bool IsPlainAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
}  // namespace

// Control characters become spaces and invalid UTF-8 is repaired first; plain ASCII then passes
// through, since GBK has the same bytes for it.
std::string EncodeDxfText(std::string_view utf8) {
  const std::string clean = RepairUtf8(WithoutControlCharacters(utf8));
  if (IsPlainAscii(clean)) return clean;  // the same bytes in GBK
  const std::string whole = Utf8ToGbk(clean);
  // The same number of question marks before and after means every character converted, and the
  // whole result is used.
  if (CountQuestionMarks(whole) == CountQuestionMarks(clean)) return whole;
  // Some character has no GBK form: convert one character at a time and
  // write the missing ones as \U+XXXX.
  std::string out;
  for (size_t i = 0; i < clean.size();) {
    // The length is at least 1, so the loop always advances even on a byte that starts no
    // sequence.
    const size_t len = std::max<size_t>(Utf8SequenceLength(std::string_view(clean).substr(i)), 1);
    const std::string_view one(clean.data() + i, len);
    const std::string gbk = len == 1 ? std::string(one) : Utf8ToGbk(one);
    // A character GBK lacks becomes \U+ and four hex digits: code point 0x1234 would be written
    // \U+1234. Code points above 0xFFFF do not fit four digits and stay as the question mark.
    if (len > 1 && gbk == "?" && DecodeUtf8(std::string_view(clean).substr(i), len) > 0xFFFF) {
      out += '?';  // \U+ holds four hex digits: characters beyond them cannot be written
    } else if (len > 1 && gbk == "?") {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\U+%04X",
                    static_cast<unsigned>(DecodeUtf8(std::string_view(clean).substr(i), len)));
      out += buffer;
    } else {
      out += gbk;
    }
    i += len;
  }
  return out;
}

std::string DecodeDxfText(std::string_view bytes, bool utf8File) {
  // GBK bytes are converted to UTF-8 unless the file is UTF-8 or the text is plain ASCII; text
  // with no backslash is returned right away.
  const std::string text = (utf8File || IsPlainAscii(bytes)) ? std::string(bytes) : GbkToUtf8(bytes);
  if (text.find('\\') == std::string::npos) return text;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 7 <= text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u') &&
        text[i + 2] == '+') {
      char32_t cp = 0;
      bool ok = true;
      for (size_t k = 3; k < 7; ++k) {
        const int h = HexValue(text[i + k]);
        ok = ok && h >= 0;
        cp = (cp << 4) | static_cast<char32_t>(h < 0 ? 0 : h);
      }
      // Escapes with a bad hex digit or a surrogate code point are left as literal text.
      if (ok && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        AppendUtf8(out, cp);
        i += 6;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

DxfWriteResult WriteDxf(const DrawingDocument& document, const std::filesystem::path& path) {
  DxfWriteResult result;
  // A path with no file name part, such as one ending in a separator, is refused before anything
  // is created.
  if (path.filename().empty()) {
    result.error = "文件名为空";
    return result;
  }
  // Everything is written to a sibling temporary file, so the target stays untouched unless the
  // whole write succeeds.
  const std::filesystem::path temp = TemporarySiblingPath(path);
  bool written = false;
  try {
    DL_Dxf dxf;
    // out() also sets the version the DL_Dxf writes; its own writer is
    // replaced by the safe one on the same (still empty) file.
    std::unique_ptr<DL_WriterA> probe(dxf.out(temp.c_str(), DL_Codes::AC1015));
    // The probe from dxf.out is closed at once, and SafeWriter reopens the same path; if either
    // open fails, nothing is written.
    std::unique_ptr<SafeWriter> dw;
    if (probe) {
      probe->close();
      probe.reset();
      dw = std::make_unique<SafeWriter>(temp.c_str(), DL_Codes::AC1015);
      // A writer that failed to open is discarded, so written stays false.
      if (dw->openFailed()) dw.reset();
    }
    if (dw) {
      DxfWriter(document, dxf, *dw).Write();
      dw->close();
      written = true;
    }
  } catch (const std::exception&) {
    written = false;
  }
  std::error_code ec;
  // A write without the EOF tail counts as failed, and the temporary file is removed.
  if (!written || !EndsWithEof(temp)) {
    std::filesystem::remove(temp, ec);
    result.error = "无法写入文件：" + path.string();
    return result;
  }
  // Keep the rights of the file being replaced.
  const auto status = std::filesystem::status(path, ec);
  // The temporary file gets the permissions of an existing regular target; if there is none, or
  // its status cannot be read, it keeps the ones it was created with.
  if (!ec && std::filesystem::is_regular_file(status))
    std::filesystem::permissions(temp, status.permissions(), ec);
  // The temporary file takes the target's place only here, after every check has passed.
  if (!ReplaceWithTemporary(temp, path)) {
    result.error = "无法写入文件：" + path.string();
    return result;
  }
  result.ok = true;
  return result;
}

DxfReadResult ReadDxf(const std::filesystem::path& path) {
  DxfReadResult result;
  std::error_code ec;
  // A missing path or one that is not a regular file, such as a folder, is reported as not found.
  if (!std::filesystem::is_regular_file(path, ec)) {
    result.error = "找不到文件：" + path.string();
    return result;
  }
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) {
    result.error = "无法读取文件：" + path.string();
    return result;
  }
  try {
    // Bytes that are no DXF drawing fail here, before dxflib reads anything.
    std::optional<std::string> groups = DxfGroupStream(*bytes);
    if (!groups) {
      result.error = kNotADxfFile;
      return result;
    }
    std::istringstream stream(std::move(*groups));
    DxfReader reader(result.document);
    DL_Dxf dxf;
    // The classic locale holds only while dxflib reads and Finish runs, and the previous one
    // returns when the scope ends.
    const ClassicLocaleScope classic;
    dxf.in(stream, &reader);
    reader.Finish();
  } catch (const std::exception&) {
    // Any exception while reading resets the document, so a half-read drawing is never returned.
    result.error = kNotADxfFile;
    result.document = DrawingDocument();
    return result;
  }
  // The path is set only after a successful read.
  result.document.path = path;
  result.document.SetModified(false);  // as it is on disk
  result.ok = true;
  return result;
}

}  // namespace qelvix
