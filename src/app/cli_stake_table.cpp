// qelvix-cli stake-table: the forward computation table of the window 正算,
// computed by the same code. Input lines hold the grid's columns 1–3 as they
// would be typed: "chainage,offset,angle", empty cells repeating the row
// above (row 1: offset 0, angle 90), "3;2" cells for a second point. The
// output is the grid after "计算": one CSV line per row, columns 0–8.
//
//   stake-table [--interval D --end E] [--decimals N] [--column8 ITEM]
//               [--panel ITEM] [--thickness T] [--perpendicular]
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/project_engine.h"
#include "app/cli.h"
#include "app/cli_common.h"
#include "base/batch_steps.h"
#include "base/number_rules.h"
#include "stakeout/forward_batch.h"

namespace qelvix {
namespace {

constexpr const char* kStakeTableUsage =
    "usage: qelvix-cli [--project NAME] [--input FILE] stake-table [--interval D [--end E]]\n"
    "         [--decimals 0-4] [--column8 度分秒|D.MMSS|横坡值%|横坡值]\n"
    "         [--panel 左宽3|左宽2|左宽1|右宽1|右宽2|右宽3] [--thickness T] [--perpendicular]\n"
    "  input lines: chainage,offset,angle  (empty cells repeat the row above; \"3;2\" two values)\n";

// Interval, end and thickness are checked to be numbers but are kept as the typed text. endGiven
// records an explicit --end, so that without it the alignment's end can be filled in later.
std::optional<std::string> ParseStakeOptions(const std::vector<std::string>& args,
                                             ForwardSettings& settings, bool& endGiven) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--perpendicular") {
      settings.perpendicular = true;
      continue;
    }
    // "--name VALUE" or "--name=VALUE".
    const std::size_t equals = a.find('=');
    const std::string name = a.substr(0, equals);
    std::string value;
    if (equals != std::string::npos) {
      value = a.substr(equals + 1);
    } else if (name == "--interval" || name == "--end" || name == "--decimals" ||
               name == "--column8" || name == "--panel" || name == "--thickness") {
      if (i + 1 >= args.size()) return name + " needs a value";
      value = args[++i];
    } else {
      return "unexpected argument \"" + a + "\"";
    }
    if (name == "--interval" || name == "--end" || name == "--thickness") {
      if (!ParseCliNumber(value)) return name + " needs a number";
      if (name == "--interval") settings.interval = value;
      if (name == "--end") {
        settings.end = value;
        endGiven = true;
      }
      if (name == "--thickness") settings.thickness = value;
    } else if (name == "--decimals") {
      // The value must be exactly one digit from 0 to 4: "2" gives 2 decimals, while "02" or "5"
      // is refused.
      if (value.size() != 1 || value[0] < '0' || value[0] > '4')
        return "--decimals takes 0, 1, 2, 3 or 4";
      settings.decimals = value[0] - '0';
    } else if (name == "--column8") {
      std::optional<Column8Mode> mode = Column8ModeOf(value);
      if (!mode) return "--column8 takes 度分秒, D.MMSS, 横坡值% or 横坡值";
      settings.column8 = *mode;
    } else if (name == "--panel") {
      std::optional<PanelEdge> panel = PanelEdgeOf(value);
      if (!panel) return "--panel takes 左宽3, 左宽2, 左宽1, 右宽1, 右宽2 or 右宽3";
      settings.panel = *panel;
    } else {
      return "unexpected argument \"" + a + "\"";
    }
  }
  return std::nullopt;
}

// A cell only needs some digit here, not a full number. So a "3;2" pair or other text holding a
// digit passes, and is read later by the batch.
bool HasDigit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

// One input line as grid row cells 1–3; "" when good, else the problem.
std::string ReadStakeLine(std::string_view line, ForwardRow& row) {
  // Up to four fields are split so that a fourth can be caught. Only the first n cells are
  // written, starting at the chainage column.
  std::string_view f[4];
  const std::size_t n = SplitFields(line, f, 4);
  if (n > 3) return "expected chainage,offset,angle";
  static constexpr const char* kNames[] = {"chainage", "offset", "angle"};
  for (std::size_t c = 0; c < n; ++c) {
    if (!f[c].empty() && !HasDigit(f[c])) return std::string(kNames[c]) + " holds no number";
    row[kForwardChainageCol + c] = std::string(f[c]);
  }
  return {};
}

// A row is empty when every cell from the chainage column to the last column is empty. Columns
// before the chainage column are not checked.
bool RowIsEmpty(const ForwardRow& row) {
  for (int c = kForwardChainageCol; c < kForwardColumnCount; ++c)
    if (!row[c].empty()) return false;
  return true;
}

}  // namespace

int CliStakeTable(const CliOptions& options, CliStreams streams) {
  ForwardSettings settings;
  bool endGiven = false;
  if (auto problem = ParseStakeOptions(options.rest, settings, endGiven)) {
    streams.err << "qelvix-cli: stake-table: " << *problem << '\n' << kStakeTableUsage;
    return kCliExitUsage;
  }
  CliDialogs dialogs(streams.err);
  const auto folder = ParameterFolderOf(options, "stake-table", streams, dialogs);
  if (!folder) return kCliExitUsage;

  std::istringstream fileText;
  std::istream* in = OpenCliInput(options, streams.in, streams.err, fileText);
  if (!in) return kCliExitUsage;

  ForwardTable table;
  // Each line passed to the callback adds a row, even a bad one. Any bad line then stops the run
  // before anything is computed.
  const long bad = ForEachInputLine(*in, streams.err, [&](std::string_view line) {
    ForwardRow row;
    std::string problem = ReadStakeLine(line, row);
    table.push_back(std::move(row));
    return problem;
  });
  if (bad > 0) {
    streams.err << "qelvix-cli: stake-table: nothing computed (" << bad << " bad line"
                << (bad == 1 ? "" : "s") << ")\n";
    return kCliExitFailed;
  }
  table.emplace_back();  // the grid's empty last row

  ProjectEngine engine(*folder, ParseTransitionModes(options.modes), &dialogs);
  if (!endGiven) settings.end = ShortestText(engine.Elements().End());  // `Text3` at load
  // The table and settings are checked before any computing. A table with no chainage, or one with
  // too many rows, is refused with the window's own messages.
  const ForwardPlan plan = PrepareForwardBatch(table, settings);
  if (plan.status == ForwardStatus::kNoRows) {
    streams.err << "qelvix-cli: stake-table: " << kForwardNoChainageMessage << '\n';
    return kCliExitFailed;
  }
  if (plan.status == ForwardStatus::kTooManyRows) {
    streams.err << "qelvix-cli: stake-table: " << kBatchTooManyRowsText << '\n';
    return kCliExitFailed;
  }
  // The rows are computed in place in the table's cells. The result is the number of rows
  // computed, and the two null arguments pass nothing.
  const long computed = ComputeForwardRows(table, plan, settings, engine, nullptr, nullptr);

  // Trailing rows with no cells, including the empty last row added above, are not printed. Empty
  // rows between filled ones still are.
  std::size_t shown = table.size();
  while (shown > 0 && RowIsEmpty(table[shown - 1])) --shown;
  std::string line;
  for (std::size_t r = 0; r < shown; ++r) {
    line.clear();
    for (int c = 0; c < kForwardColumnCount; ++c) {
      if (c > 0) line += ',';
      // Every column from 0 on is printed, the typed cells as well as the computed ones.
      AppendCsvField(line, table[r][c]);
    }
    line += '\n';
    streams.out << line;
  }
  // As in the window, the rows after an empty chainage are not computed.
  if (static_cast<std::size_t>(computed) < shown) {
    streams.err << "qelvix-cli: stake-table: rows from " << computed + 1
                << " on were not computed (the table ends at the first empty chainage)\n";
    return kCliExitFailed;
  }
  // Any message shown through the dialogs while computing also makes the run fail, even though
  // every row was printed.
  return dialogs.messages > 0 ? kCliExitFailed : kCliExitOk;
}

}  // namespace qelvix
