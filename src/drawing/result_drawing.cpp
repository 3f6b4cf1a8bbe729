#include "drawing/result_drawing.h"

#include <string>

#include "cad/drawing_host.h"
#include "platform/dialogs.h"

namespace qelvix {

bool SaveResultDrawing(DrawingHost& host, const std::filesystem::path& path, Dialogs& dialogs,
                       const ResultDrawingTexts& texts) {
  std::error_code ec;
  // A link counts as a file there: it is asked about, never silently replaced.
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  if (exists && !dialogs.ConfirmOkCancel(texts.overwriteQuestion, texts.overwriteCaption))
    return false;
  const DrawingFileResult saved = host.SaveAs(path);
  if (!saved.ok) {
    dialogs.ShowMessage(std::string(texts.saveFailed) + saved.error, kCaptionError);
    return false;
  }
  if (!exists) dialogs.ShowMessage(texts.saved, kCaptionNotice);
  return true;
}

}  // namespace qelvix
