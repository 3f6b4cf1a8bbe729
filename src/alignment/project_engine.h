// The engine as one user action sees it: the parameter files of a project
// read once, then any number of evaluations. An action (one command-line run,
// one batch in a window) makes one ProjectEngine; the next action reads the
// files anew, so a table saved by an editor takes effect at the next action.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "alignment/alignment_samples.h"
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
  // (once per action), however many rows the action evaluates. Sets
  // LastChainage when the chainage lies within the table.
  AlignmentEvaluation EvaluateAlignment(double chainage, double offset, double angleDms);
  ProfileResult ProfileElevation(double chainage) const;
  TemplateEvaluation TemplateElevation(double chainage, double offset) const;
  // Starts also from LastChainage when keepStart is set ("K拟上"); sets
  // LastChainage to the chainage of the final check, whether or not the
  // point is reproduced (that check is an evaluation within the table). With
  // an empty table it shows the missing-line-element message (at most once
  // per engine, as EvaluateAlignment).
  InverseResult InverseProject(double x, double y, bool keepStart);
  // The centre-line samples of the element table, built at the first
  // inverse projection and kept for the engine's life (copies share them).
  const AlignmentSamples& Samples() const;

  const ElementTable& Elements() const { return table_; }
  const Profile& GetProfile() const { return profile_; }
  const TemplateTables& Templates() const { return tables_; }
  TransitionModes Modes() const { return modes_; }

  // LastChainage: the chainage of the last evaluation within the table.
  // An engine keeps its own until ShareLastChainage points it at a slot
  // that outlives it (the session's), so that "K拟上" in one action starts
  // from where the previous action of any window ended. Copies of an engine
  // share the slot they were given.
  std::optional<double> LastChainage() const { return Slot(); }
  void SetLastChainage(std::optional<double> chainage) { Slot() = chainage; }
  void ShareLastChainage(std::optional<double>* slot) { shared_ = slot; }

 private:
  ElementTable table_;
  Profile profile_;
  TemplateTables tables_;
  TransitionModes modes_;
  Dialogs* dialogs_;
  bool emptyTableShown_ = false;
  mutable std::shared_ptr<const AlignmentSamples> samples_;
  std::optional<double> own_;                // LastChainage while nothing is shared
  std::optional<double>* shared_ = nullptr;  // the slot given to ShareLastChainage

  std::optional<double>& Slot() { return shared_ ? *shared_ : own_; }
  const std::optional<double>& Slot() const { return shared_ ? *shared_ : own_; }

  void NoteEmptyTable();
};

}  // namespace qelvix
