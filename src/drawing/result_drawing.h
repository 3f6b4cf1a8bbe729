// Saving a batch drawing under the project's result folder, as every drawing
// window does it: a new file is saved and reported; an existing one is
// replaced only after the window's overwrite question. The texts are the
// window's own.
#pragma once

#include <filesystem>

namespace qelvix {

class Dialogs;
class DrawingHost;

struct ResultDrawingTexts {
  const char* saved;              // after a new file was saved ("提示")
  const char* overwriteQuestion;  // OK/Cancel before replacing a file
  const char* overwriteCaption;
  const char* saveFailed;         // followed by the reason ("错误提示")
};

// Saves the host's active drawing under path. True when it was saved.
bool SaveResultDrawing(DrawingHost& host, const std::filesystem::path& path, Dialogs& dialogs,
                       const ResultDrawingTexts& texts);

}  // namespace qelvix
