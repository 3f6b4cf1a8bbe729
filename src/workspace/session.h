// The state that lives across user actions for the whole run: the workspace,
// the selected project and the main window's three settings. The app owns
// one Session and passes it to the windows and the command-line tool.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "alignment/cross_section_template.h"
#include "workspace/workspace.h"

namespace qelvix {

struct Session {
  explicit Session(std::filesystem::path workspaceRoot) : workspace(std::move(workspaceRoot)) {}

  Workspace workspace;
  std::string currentProject;          // CurrentProject; empty when none
  std::string chainagePrefix = "K";    // ChainagePrefix
  TransitionModes transitionModes;     // TransitionModes, "11"
  bool cadMaximize = true;             // CadMaximize
  std::optional<double> lastChainage;  // LastChainage

  bool HasProject() const { return !currentProject.empty(); }
  std::filesystem::path ParameterFolder() const {
    return workspace.ParameterFolder(currentProject);
  }
  std::filesystem::path ResultFolder() const { return workspace.ResultFolder(currentProject); }
  std::filesystem::path PlanDrawingPath() const { return workspace.PlanDrawingPath(currentProject); }
};

}  // namespace qelvix
