// The engine as one user action sees it: the parameter files of a project
// read once, then any number of evaluations. An action (one command-line run,
// one batch in a window) makes one ProjectEngine; the next action reads the
// files anew, so a table saved by an editor takes effect at the next action.
#pragma once

#include <filesystem>
#include <optional>

#include "alignment/cross_section_template.h"
#include "alignment/horizontal_alignment.h"
#include "alignment/inverse_projection.h"
#include "alignment/vertical_profile.h"

namespace qelvix {

class Dialogs;

class ProjectEngine {
 public:
  // Reads the parameter files in parameterFolder ("…/<project>/参数文件").
  // dialogs may be null (no messages).
  ProjectEngine(const std::filesystem::path& parameterFolder, TransitionModes modes,
                Dialogs* dialogs);
  // From tables already in memory (tests, tools).
  ProjectEngine(ElementTable table, Profile profile, TemplateTables tables, TransitionModes modes,
                Dialogs* dialogs);

  // Shows the missing-line-element message at most once per engine
  // (once per action), however many rows the action evaluates.
  AlignmentEvaluation EvaluateAlignment(double chainage, double offset, double angleDms);
  ProfileResult ProfileElevation(double chainage) const;
  TemplateEvaluation TemplateElevation(double chainage, double offset) const;
  // Uses and updates LastChainage of this engine when keepStart is set.
  InverseResult InverseProject(double x, double y, bool keepStart);

  const ElementTable& Elements() const { return table_; }
  const Profile& GetProfile() const { return profile_; }
  const TemplateTables& Templates() const { return tables_; }
  TransitionModes Modes() const { return modes_; }

  // LastChainage: the chainage of the last evaluation within the table.
  std::optional<double> lastChainage;

 private:
  ElementTable table_;
  Profile profile_;
  TemplateTables tables_;
  TransitionModes modes_;
  Dialogs* dialogs_;
  bool emptyTableShown_ = false;
};

}  // namespace qelvix
