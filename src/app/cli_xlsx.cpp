#include <ostream>

#include "app/cli.h"

namespace qelvix {

// Placeholders until the workbook host lands.
int CliExportXlsx(const CliOptions&, CliStreams streams) {
  streams.err << "export-xlsx: not available in this build\n";
  return 2;
}
int CliImportXlsx(const CliOptions&, CliStreams streams) {
  streams.err << "import-xlsx: not available in this build\n";
  return 2;
}

}  // namespace qelvix
