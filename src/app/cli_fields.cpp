/*
 * Lookups over CliFieldArgs, the splitting of window-field arguments, and the reading of a window
 * command's options. ParseCliFieldArgs fills both fields and options in one pass; the collected
 * options are later handed to ReadCliWindowOptions, which accepts only --save and --draw.
 */
#include "app/cli_fields.h"

#include <algorithm>


namespace qelvix {

namespace {

// A linear search over the name list.
bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string CliFieldArgs::Text(const std::string& name, const std::string& fallback) const {
  const auto it = fields.find(name);
  return it == fields.end() ? fallback : it->second;
}

// A field that was not given gives the empty fallback, so it counts as not chosen, the same as
// "0".
bool CliFieldArgs::Chosen(const std::string& name) const { return Text(name) == "1"; }

std::optional<std::string> ParseCliFieldArgs(const std::vector<std::string>& args,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::string>& switches,
                                             const std::vector<std::string>& optionsWithValue,
                                             CliFieldArgs& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Any "--" argument goes to options unchecked; a listed option at the very end keeps no value,
    // so ReadCliWindowOptions reports it.
    if (a.rfind("--", 0) == 0) {
      out.options.push_back(a);
      if (Contains(optionsWithValue, a) && i + 1 < args.size()) out.options.push_back(args[++i]);
      continue;
    }
    const size_t equals = a.find('=');
    // "=5" is refused for its empty name, while "PK=" is kept with empty text unless PK is a
    // switch.
    if (equals == std::string::npos || equals == 0)
      return "expected NAME=TEXT, got \"" + a + "\"";
    const std::string name = a.substr(0, equals);
    const std::string text = a.substr(equals + 1);
    if (!Contains(names, name) && !Contains(switches, name))
      return "unknown field \"" + name + "\"";
    // PK=1 PK=2 fails here, so the first value is never overwritten.
    if (out.fields.count(name)) return "field \"" + name + "\" given twice";
    if (Contains(switches, name) && text != "0" && text != "1")
      return name + " takes 1 (chosen) or 0, got \"" + text + "\"";
    out.fields[name] = text;
  }
  return std::nullopt;
}

std::optional<std::string> ReadCliWindowOptions(const std::vector<std::string>& options,
                                                bool saveAllowed, bool drawAllowed,
                                                CliWindowOptions& out) {
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string& a = options[i];
    if (saveAllowed && a == "--save") {
      out.save = true;
    } else if (drawAllowed && a == "--draw") {
      if (i + 1 >= options.size() || options[i + 1].empty()) return "--draw needs a file name";
      out.draw = options[++i];
    } else if (drawAllowed && a.rfind("--draw=", 0) == 0 && a.size() > 7) {
      out.draw = a.substr(7);
    } else {
      return "unexpected argument \"" + a + "\"";
    }
  }
  return std::nullopt;
}

}  // namespace qelvix
