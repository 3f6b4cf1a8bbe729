/*
 * Implements the headless host's picks, commands and file calls. Each pick records its prompt and
 * then consumes the next answer from its own queue, so tests line answers up in call order. Open
 * and SaveAs use the DXF reader and writer and change the document only when that step succeeds.
 */
#include "cad/drawing_host.h"

#include "cad/drawing_commands.h"
#include "cad/dxf_file.h"

namespace qelvix {

std::optional<DrawingPoint> HeadlessDrawingHost::GetPoint(const std::string& prompt) {
  prompts.push_back(prompt);
  if (pointAnswers.empty()) return std::nullopt;
  auto answer = pointAnswers.front();
  pointAnswers.pop_front();
  return answer;
}

std::optional<EntityPick> HeadlessDrawingHost::GetEntity(const std::string& prompt) {
  prompts.push_back(prompt);
  if (entityAnswers.empty()) return std::nullopt;
  auto answer = entityAnswers.front();
  entityAnswers.pop_front();
  // A queued std::nullopt stands for a cancelled pick; it is consumed like any other answer.
  if (!answer) return std::nullopt;
  Entity* hit = HitTest(document, answer->x, answer->y, pickTolerance);
  if (!hit) return std::nullopt;
  return EntityPick{hit, *answer};
}

bool HeadlessDrawingHost::SendCommand(const std::string& text) {
  commands.push_back(text);
  return RunDrawingCommand(*this, text);
}

DrawingFileResult HeadlessDrawingHost::Open(const std::filesystem::path& path) {
  DxfReadResult read = ReadDxf(path);
  if (!read.ok) return {false, read.error};
  document = std::move(read.document);
  return {true, {}};
}

DrawingFileResult HeadlessDrawingHost::SaveAs(const std::filesystem::path& path) {
  const DxfWriteResult written = WriteDxf(document, path);
  if (!written.ok) return {false, written.error};
  // The path and the modified flag change only after the write succeeded; a failed save leaves
  // both as they were.
  document.path = path;
  document.SetModified(false);
  return {true, {}};
}

}  // namespace qelvix
