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
int CliPlan(const CliOptions& options, CliStreams streams);        // plan (cli_plan.cpp)
int CliCrossSections(const CliOptions& options, CliStreams streams);  // cli_cross_sections.cpp
int CliIpTable(const CliOptions& options, CliStreams streams);       // ip-table (cli_ip.cpp)
int CliIpToElements(const CliOptions& options, CliStreams streams);  // ip-to-elements (cli_ip.cpp)
int CliExportHintCad(const CliOptions& options, CliStreams streams);  // cli_hintcad.cpp
int CliExportXlsx(const CliOptions& options, CliStreams streams);  // export-xlsx (cli_xlsx.cpp)
int CliImportXlsx(const CliOptions& options, CliStreams streams);  // import-xlsx (cli_xlsx.cpp)
// subgrade, change-points, pavement-sections (cli_subgrade.cpp)
int CliSubgrade(const CliOptions& options, CliStreams streams);
int CliChangePoints(const CliOptions& options, CliStreams streams);
int CliPavementSections(const CliOptions& options, CliStreams streams);
int CliStakeTable(const CliOptions& options, CliStreams streams);  // stake-table (cli_stake_table.cpp)
int CliGroundLines(const CliOptions& options, CliStreams streams);  // cli_ground_lines.cpp
int CliStructure(const CliOptions& options, CliStreams streams);  // structure (cli_structure.cpp)
int CliStructureSingle(const CliOptions& options, CliStreams streams);  // cli_structure.cpp
int CliBridge(const CliOptions& options, CliStreams streams);    // bridge (cli_bridge.cpp)
int CliBearings(const CliOptions& options, CliStreams streams);  // bearings (cli_bridge.cpp)
int CliLevelIntersection(const CliOptions& options, CliStreams streams);  // cli_level_intersection.cpp
int CliImportLandXml(const CliOptions& options, CliStreams streams);  // import-landxml (cli_landxml.cpp)
int CliExportLandXml(const CliOptions& options, CliStreams streams);  // export-landxml (cli_landxml.cpp)

}  // namespace qelvix
