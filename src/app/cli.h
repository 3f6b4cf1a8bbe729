// qelvix-cli: the command-line face of the core. Parses its arguments, reads
// CSV lines, calls the core and prints CSV. Kept thin and testable: every
// stream is passed in.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qelvix {

// Options shared by every subcommand.
struct CliOptions {
  std::string workspace;   // --workspace DIR (else QELVIX_WORKSPACE, else beside the executable)
  std::string project;     // --project NAME
  std::string prefix = "K";  // --prefix TEXT
  std::string modes = "11";  // --modes DD
  std::string input;       // --input FILE (else standard input)
  std::string executableFolder;
  std::vector<std::string> rest;  // the subcommand's own arguments and options
};

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Runs the tool with argv[1..]; returns the exit status
// (0 ok, 1 some input lines were bad or a step failed, 2 usage or missing project).
int RunCli(const std::vector<std::string>& args, const std::string& executableFolder,
           CliStreams streams);

// Subcommands that live in their own files.
int CliPlot(const CliOptions& options, CliStreams streams);        // plot (cli_plot.cpp)
int CliIpTable(const CliOptions& options, CliStreams streams);       // ip-table (cli_ip.cpp)
int CliIpToElements(const CliOptions& options, CliStreams streams);  // ip-to-elements (cli_ip.cpp)
int CliExportHintCad(const CliOptions& options, CliStreams streams);  // cli_hintcad.cpp
int CliExportXlsx(const CliOptions& options, CliStreams streams);  // export-xlsx (cli_xlsx.cpp)
int CliImportXlsx(const CliOptions& options, CliStreams streams);  // import-xlsx (cli_xlsx.cpp)

}  // namespace qelvix
