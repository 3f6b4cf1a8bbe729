// qelvix-cli export-xlsx / import-xlsx: the route-parameter workbook of a
// project, the same conversions as the hub's "txt→Excel" and "Excel→txt".
//
//   --project P export-xlsx FILE   writes the workbook of P's six parameter
//                                  files to FILE (".xls" is written ".xlsx");
//                                  FILE "-" writes the xlsx bytes to standard
//                                  output; a folder is refused
//   --project P import-xlsx FILE   reads FILE (.xlsx or .xls) into P's six
//                                  parameter files; the program's messages go
//                                  to standard error; exit 1 when a sheet
//                                  stopped on missing data or the chaining
//                                  results could not be saved
#include <filesystem>
#include <ostream>
#include <string>

#include "app/cli.h"
#include "app/cli_common.h"
#include "params/route_parameter_export.h"
#include "params/route_parameter_import.h"
#include "platform/dialogs.h"
#include "platform/stream_dialogs.h"
#include "platform/launcher.h"
#include "files/temporary_sibling.h"
#include "files/workbook_host.h"
#include "workspace/workspace.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

bool OneFileArgument(const CliOptions& options, const char* command, CliStreams streams) {
  if (options.rest.size() == 1 && !options.rest.front().empty()) return true;
  streams.err << "usage: qelvix-cli --project P " << command << " FILE\n";
  return false;
}

}  // namespace

int CliExportXlsx(const CliOptions& options, CliStreams streams) {
  if (!OneFileArgument(options, "export-xlsx", streams)) return kCliExitUsage;
  CliDialogs dialogs(streams.err);
  auto folder = ParameterFolderOf(options, "export-xlsx", streams, dialogs);
  if (!folder) return kCliExitUsage;
  RecordingLauncher launcher;  // the command line opens nothing
  FileWorkbookHost workbooks(folder->parent_path().parent_path(), launcher);
  if (options.rest.front() == "-") {
    const auto bytes = WriteThroughScratchFile("线路参数.xlsx", [&](const fs::path& scratch) {
      return ExportRouteParameterWorkbook(*folder, options.prefix, scratch, workbooks).has_value();
    });
    if (!bytes) {
      streams.err << "qelvix-cli: export-xlsx: cannot write the workbook\n";
      return kCliExitFailed;
    }
    streams.out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return kCliExitOk;
  }
  const OutputTarget target = ResolveOutputTarget(XlsxPathFor(options.rest.front()));
  if (target.kind == OutputTargetKind::kRefused) {
    streams.err << "qelvix-cli: export-xlsx: cannot write \"" << options.rest.front()
                << "\": " << target.problem << '\n';
    return kCliExitFailed;
  }
  auto written =
      ExportRouteParameterWorkbook(*folder, options.prefix, fs::path(options.rest.front()), workbooks);
  if (!written) {
    streams.err << "qelvix-cli: export-xlsx: cannot write \"" << options.rest.front() << "\"\n";
    return kCliExitFailed;
  }
  streams.out << written->string() << '\n';
  return kCliExitOk;
}

int CliImportXlsx(const CliOptions& options, CliStreams streams) {
  if (!OneFileArgument(options, "import-xlsx", streams)) return kCliExitUsage;
  CliDialogs dialogs(streams.err);
  auto folder = ParameterFolderOf(options, "import-xlsx", streams, dialogs);
  if (!folder) return kCliExitUsage;
  fs::path file(options.rest.front());
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    streams.err << "qelvix-cli: import-xlsx: no such file \"" << file.string() << "\"\n";
    return kCliExitUsage;
  }
  RecordingLauncher launcher;
  FileWorkbookHost workbooks(folder->parent_path().parent_path(), launcher);
  RouteParameterImport result = ImportRouteParameterWorkbook(file, *folder, workbooks, dialogs);
  return result.completed ? kCliExitOk : kCliExitFailed;
}

}  // namespace qelvix
