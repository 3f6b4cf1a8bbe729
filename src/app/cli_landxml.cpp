// qelvix-cli import-landxml / export-landxml: a project's alignment, profile
// and chain breaks from and to LandXML 1.2.
//
//   --project P import-landxml FILE [--alignment NAME] [--force]
//       reads the alignment of FILE (the one named NAME when the file holds
//       several) into P's "平曲线参数.txt", "竖曲线参数.txt" (when the file
//       has a design profile) and "断链参数.txt"; prints what it found and
//       the files written. Elements that do not join (above 1 mm or 1″) are
//       listed and nothing is written unless --force is given. Several
//       alignments and no --alignment: their names on standard output, exit 2.
//   --project P export-landxml FILE
//       writes P's alignment, profile and chain breaks to FILE ("-": standard
//       output) and prints the path.
#include <filesystem>
#include <ostream>
#include <string>

#include "app/cli.h"
#include "app/cli_common.h"
#include "exchange/landxml_export.h"
#include "exchange/landxml_import.h"
#include "files/temporary_sibling.h"
#include "params/landxml_parameter_files.h"

namespace qelvix {

namespace fs = std::filesystem;

int CliImportLandXml(const CliOptions& options, CliStreams streams) {
  constexpr const char* kUsageLine =
      "usage: qelvix-cli --project P import-landxml FILE [--alignment NAME] [--force]\n";
  std::string file;
  std::string alignment;
  bool force = false;
  for (std::size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& a = options.rest[i];
    if (a == "--force") {
      force = true;
    } else if (a == "--alignment" && i + 1 < options.rest.size()) {
      alignment = options.rest[++i];
    } else if (a.rfind("--alignment=", 0) == 0) {
      alignment = a.substr(12);
    } else if (file.empty() && !a.empty() && a[0] != '-') {
      file = a;
    } else {
      streams.err << "qelvix-cli: import-landxml: unexpected argument \"" << a << "\"\n" << kUsageLine;
      return kCliExitUsage;
    }
  }
  if (file.empty()) {
    streams.err << kUsageLine;
    return kCliExitUsage;
  }
  CliDialogs dialogs(streams.err);
  const auto folder = ParameterFolderOf(options, "import-landxml", streams, dialogs);
  if (!folder) return kCliExitUsage;
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(file), ec)) {
    streams.err << "qelvix-cli: import-landxml: no such file \"" << file << "\"\n";
    return kCliExitUsage;
  }
  const LandXmlRead read = ReadLandXmlFile(fs::path(file), alignment);
  if (read.needsChoice) {
    streams.err << "qelvix-cli: import-landxml: "
                << LandXmlChooseAlignmentText(read.alignmentNames)
                << "\n(name one with --alignment NAME)\n";
    for (const std::string& name : read.alignmentNames) streams.out << name << '\n';
    return kCliExitUsage;
  }
  if (!read.Ok()) {
    streams.err << "qelvix-cli: import-landxml: " << read.error << '\n';
    return kCliExitFailed;
  }
  streams.out << LandXmlSummaryText(*read.alignment) << '\n';
  if (!read.alignment->gaps.empty() && !force) {
    streams.err << "qelvix-cli: import-landxml: 线元不衔接，未写入任何文件；确认后加 --force 导入\n";
    return kCliExitFailed;
  }
  const LandXmlFilesWritten written = WriteLandXmlParameterFiles(*read.alignment, *folder);
  if (!written.Ok()) {
    streams.err << "qelvix-cli: import-landxml: " << written.error << '\n';
    return kCliExitFailed;
  }
  for (const fs::path& path : written.files) streams.out << path.string() << '\n';
  return kCliExitOk;
}

int CliExportLandXml(const CliOptions& options, CliStreams streams) {
  if (options.rest.size() != 1 || options.rest.front().empty()) {
    streams.err << "usage: qelvix-cli --project P export-landxml FILE\n";
    return kCliExitUsage;
  }
  CliDialogs dialogs(streams.err);
  const auto folder = ParameterFolderOf(options, "export-landxml", streams, dialogs);
  if (!folder) return kCliExitUsage;
  const std::string& file = options.rest.front();
  if (file == "-") {
    std::string error;
    const auto bytes = WriteThroughScratchFile(options.project + ".xml", [&](const fs::path& scratch) {
      const LandXmlExport result = ExportLandXml(*folder, options.project, scratch);
      error = result.error;
      return result.Ok();
    });
    if (!bytes) {
      streams.err << "qelvix-cli: export-landxml: " << error << '\n';
      return kCliExitFailed;
    }
    streams.out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return kCliExitOk;
  }
  const LandXmlExport result = ExportLandXml(*folder, options.project, fs::path(file));
  if (!result.Ok()) {
    streams.err << "qelvix-cli: export-landxml: " << result.error << '\n';
    return kCliExitFailed;
  }
  streams.out << file << '\n';
  return kCliExitOk;
}

}  // namespace qelvix
