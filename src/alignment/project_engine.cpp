// One action's view of a project's parameters: the files are read once when
// the engine is made, and every evaluation of the action uses that copy.
#include "alignment/project_engine.h"

#include "platform/dialogs.h"

namespace qelvix {

ProjectEngine::ProjectEngine(const std::filesystem::path& parameterFolder, TransitionModes modes,
                             Dialogs* dialogs)
    : table_(LoadElementTable(parameterFolder / kAlignmentFileName)),
      profile_(LoadProfile(parameterFolder / kProfileFileName)),
      tables_(LoadTemplateTables(parameterFolder)),
      modes_(modes),
      dialogs_(dialogs) {}

ProjectEngine::ProjectEngine(ElementTable table, Profile profile, TemplateTables tables,
                             TransitionModes modes, Dialogs* dialogs)
    : table_(std::move(table)),
      profile_(std::move(profile)),
      tables_(std::move(tables)),
      modes_(modes),
      dialogs_(dialogs) {}

void ProjectEngine::NoteEmptyTable() {
  if (emptyTableShown_) return;
  emptyTableShown_ = true;
  if (dialogs_) dialogs_->ShowMessage(kNoLineElementMessage, kCaptionNotice);
}

AlignmentEvaluation ProjectEngine::EvaluateAlignment(double chainage, double offset,
                                                     double angleDms) {
  AlignmentEvaluation result = qelvix::EvaluateAlignment(table_, chainage, offset, angleDms);
  if (result.emptyTable) NoteEmptyTable();
  if (!result.outOfRange) Slot() = chainage;
  return result;
}

ProfileResult ProjectEngine::ProfileElevation(double chainage) const {
  return qelvix::ProfileElevation(profile_, chainage);
}

TemplateEvaluation ProjectEngine::TemplateElevation(double chainage, double offset) const {
  return qelvix::TemplateElevation(tables_, profile_, modes_, chainage, offset);
}

const AlignmentSamples& ProjectEngine::Samples() const {
  if (!samples_) samples_ = std::make_shared<const AlignmentSamples>(table_);
  return *samples_;
}

InverseResult ProjectEngine::InverseProject(double x, double y, bool keepStart) {
  if (table_.Empty()) NoteEmptyTable();
  InverseOptions options;
  options.keepStart = keepStart;
  options.lastChainage = Slot();
  InverseResult result =
      qelvix::InverseProject(table_, Samples(), profile_, tables_, modes_, x, y, options);
  // The final check evaluates the centre line at the foot found, held
  // within the table; a failed projection still leaves its chainage.
  if (!table_.Empty()) Slot() = result.chainage;
  return result;
}

}  // namespace qelvix
