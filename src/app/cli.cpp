#include "app/cli.h"

#include <ostream>

namespace qelvix {

// Skeleton; the subcommands are filled in by the command-line work.
int RunCli(const std::vector<std::string>& args, const std::string& executableFolder,
           CliStreams streams) {
  (void)args;
  (void)executableFolder;
  streams.err << "usage: qelvix-cli [options] range|forward|inverse|profile|template|plot|export-xlsx|import-xlsx\n";
  return 2;
}

}  // namespace qelvix
