// qelvix-cli ip-table / ip-to-elements: the project's intersection points
// ("交点数据.txt") as the alignment table and as line elements, the same
// computations as the windows 直曲表 and 交点数据.
//
//   --project P ip-table                  prints the table as "复制直曲表数据"
//                                         puts it on the clipboard (TAB
//                                         between cells, CR LF after rows)
//   --project P ip-to-elements [--force]  writes "平曲线参数.txt" as
//                                         "保存为【平曲线参数】" does; an
//                                         existing file is kept unless --force
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/cli.h"
#include "app/cli_common.h"
#include "alignment/horizontal_alignment.h"
#include "files/text_file.h"
#include "params/intersection_point_data.h"
#include "params/intersection_point_table.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

// The messages on standard error; the overwrite question answered by --force.
class IpCliDialogs : public CliDialogs {
 public:
  IpCliDialogs(std::ostream& err, bool force) : CliDialogs(err), force_(force) {}
  bool ConfirmYesNo(const std::string&, const std::string&) override { return force_; }

 private:
  bool force_;
};

struct ProjectPoints {
  fs::path parameterFolder;
  IntersectionPointData data;
};

// The project's intersection points, or nullopt after a message.
std::optional<ProjectPoints> ReadIntersectionPoints(const CliOptions& options, const char* command,
                                                    CliStreams streams, Dialogs& dialogs) {
  const auto folder = ParameterFolderOf(options, command, streams, dialogs);
  if (!folder) return std::nullopt;
  const fs::path file = *folder / kIntersectionPointFileName;
  if (!TextFileExists(file)) {
    streams.err << "qelvix-cli: " << command << ": no " << kIntersectionPointFileName
                << " in project \"" << options.project << "\"\n";
    return std::nullopt;
  }
  return ProjectPoints{*folder, ParseIntersectionPointFile(ReadTextFile(file))};
}

}  // namespace

int CliIpTable(const CliOptions& options, CliStreams streams) {
  if (!options.rest.empty()) {
    streams.err << "qelvix-cli: ip-table: unexpected argument \"" << options.rest.front()
                << "\"\nusage: qelvix-cli --project P ip-table\n";
    return kCliExitUsage;
  }
  CliDialogs dialogs(streams.err);
  const auto points = ReadIntersectionPoints(options, "ip-table", streams, dialogs);
  if (!points) return kCliExitUsage;
  streams.out << AlignmentTableText(ComputeAlignmentTable(points->data));
  return kCliExitOk;
}

int CliIpToElements(const CliOptions& options, CliStreams streams) {
  bool force = false;
  for (const std::string& a : options.rest) {
    if (a == "--force") {
      force = true;
      continue;
    }
    streams.err << "qelvix-cli: ip-to-elements: unexpected argument \"" << a
                << "\"\nusage: qelvix-cli --project P ip-to-elements [--force]\n";
    return kCliExitUsage;
  }
  IpCliDialogs dialogs(streams.err, force);
  const auto points = ReadIntersectionPoints(options, "ip-to-elements", streams, dialogs);
  if (!points) return kCliExitUsage;
  switch (SaveAsLineElements(points->data, points->parameterFolder, dialogs)) {
    case LineElementSaveStatus::kSaved:
      return kCliExitOk;
    case LineElementSaveStatus::kKept:
      streams.err << "qelvix-cli: ip-to-elements: " << kAlignmentFileName
                  << " exists and is kept; add --force to replace it\n";
      return kCliExitFailed;
    case LineElementSaveStatus::kRefused:
    case LineElementSaveStatus::kWriteFailed:
      break;
  }
  return kCliExitFailed;
}

}  // namespace qelvix
