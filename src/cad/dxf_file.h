// Drawing documents as DXF files (AutoCAD R2000, code page ANSI_936), read
// and written with dxflib. Texts and names are GBK in the file; characters
// that GBK lacks are written as \U+XXXX, which every CAD program reads back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cad/drawing_document.h"

namespace qelvix {

struct DxfWriteResult {
  bool ok = false;
  std::string error;  // UTF-8, for the user; "" when ok
};

// Writes the whole document to a temporary file beside `path`, checks it and
// renames it over `path`; on any failure the old file is left untouched.
DxfWriteResult WriteDxf(const DrawingDocument& document, const std::filesystem::path& path);

struct DxfReadResult {
  bool ok = false;
  std::string error;  // UTF-8, for the user; "" when ok
  DrawingDocument document;
};

// Reads layers, text styles, blocks, the model-space entities the document
// knows and the variables PDMODE, PDSIZE, TEXTSIZE, $CLAYER, $TEXTSTYLE.
// Files of AutoCAD 2007 and later are read as UTF-8, older ones as GBK.
// Entities the document does not model (dimensions, splines, images, ...) and
// paper space are skipped; MTEXT becomes single-line TEXT.
DxfReadResult ReadDxf(const std::filesystem::path& path);

// The byte form of a UTF-8 text in a GBK DXF file (line breaks become blanks).
std::string EncodeDxfText(std::string_view utf8);
// UTF-8 of a text read from a DXF file: GBK (or UTF-8 when utf8File), with
// \U+XXXX sequences decoded.
std::string DecodeDxfText(std::string_view bytes, bool utf8File);

}  // namespace qelvix
