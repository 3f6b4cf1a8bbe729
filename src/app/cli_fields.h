// Window fields on the command line: NAME=TEXT arguments named by the
// window's control names (PK=12610.5 PJ0=90 A1=2), option buttons and check
// boxes as NAME=1 (chosen / ticked) or NAME=0. Commands that stand for a
// window (structure, structure-single, …) read their input this way.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qelvix {

struct CliFieldArgs {
  std::map<std::string, std::string> fields;  // control name -> text, as typed
  std::vector<std::string> options;           // the other arguments ("--save", "--draw", "F.dxf")

  bool Has(const std::string& name) const { return fields.count(name) != 0; }
  // The typed text, else `fallback` (the window's default).
  std::string Text(const std::string& name, const std::string& fallback = "") const;
  // An option button or check box: true for "1", false for "0" or when not given.
  bool Chosen(const std::string& name) const;
};

// Splits the arguments. An argument that starts with "--", and the value
// after an option listed in `optionsWithValue`, go to options; every other
// argument must be NAME=TEXT with a NAME of `names` (case as the control is
// named). `switches` are the names that take only 0 or 1. Returns the
// problem (unknown name, a name given twice, a switch that is not 0 or 1,
// an argument without "=") or std::nullopt.
std::optional<std::string> ParseCliFieldArgs(const std::vector<std::string>& args,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::string>& switches,
                                             const std::vector<std::string>& optionsWithValue,
                                             CliFieldArgs& out);

// The options of a window command: --save (when `saveAllowed`) and --draw
// FILE or --draw=FILE (when `drawAllowed`); the problem or nullopt.
struct CliWindowOptions {
  bool save = false;
  std::optional<std::string> draw;
};
std::optional<std::string> ReadCliWindowOptions(const std::vector<std::string>& options,
                                                bool saveAllowed, bool drawAllowed,
                                                CliWindowOptions& out);

}  // namespace qelvix
