// qelvix-cli export-hintcad: the project's 纬地 files, the same export as the
// hub's "转纬地".
//
//   --project P export-hintcad [--plain]
//
// Writes "参数文件/转纬地文件/P.jdw", ".ZDM", ".dmx" and ".hdm" (standard form,
// or the space-joined form with --plain) and prints each path written on
// standard output; the program's messages and the report of the stakes left
// out go to standard error. Exit 1 when something was left out or could not
// be written.
#include <ostream>
#include <string>

#include "app/cli.h"
#include "app/cli_common.h"
#include "exchange/hintcad_export.h"

namespace qelvix {

int CliExportHintCad(const CliOptions& options, CliStreams streams) {
  HintCadFormat format = HintCadFormat::kStandard;
  for (const std::string& a : options.rest) {
    if (a != "--plain") {
      streams.err << "qelvix-cli: export-hintcad: unexpected argument \"" << a << "\"\n"
                  << "usage: qelvix-cli --project P export-hintcad [--plain]\n";
      return kCliExitUsage;
    }
    format = HintCadFormat::kSpaceJoined;
  }
  CliDialogs dialogs(streams.err);
  auto folder = ParameterFolderOf(options, "export-hintcad", streams, dialogs);
  if (!folder) return kCliExitUsage;
  const HintCadExport result = ExportHintCad(*folder, options.project, format, dialogs);
  for (const auto& file : result.filesWritten) streams.out << file.string() << '\n';
  return result.Complete() ? kCliExitOk : kCliExitFailed;
}

}  // namespace qelvix
