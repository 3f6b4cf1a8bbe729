// Messages, confirmations and the file-open dialog, as the core sees them.
// The desktop program implements this with Qt message boxes; the command-line
// tool prints to standard error; tests use RecordingDialogs.
#pragma once

#include <string>

namespace qelvix {

// Captions used throughout the program.
inline constexpr const char* kCaptionNotice = "提示";
inline constexpr const char* kCaptionError = "错误提示";
inline constexpr const char* kCaptionWarning = "警告";
inline constexpr const char* kCaptionSave = "保存提示";
inline constexpr const char* kCaptionPlot = "展点提示";

// The answer to a question about unsaved changes.
enum class SaveChoice { kSave, kDiscard, kCancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A modal message with one OK button. Texts are UTF-8.
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;

  // OK/Cancel question (question icon); true when the user chose OK.
  virtual bool ConfirmOkCancel(const std::string& text, const std::string& caption) = 0;

  // Yes/No question; true when the user chose Yes.
  virtual bool ConfirmYesNo(const std::string& text, const std::string& caption) = 0;

  // Save/Discard/Cancel question about unsaved changes (warning icon).
  virtual SaveChoice AskSaveChanges(const std::string& text, const std::string& caption) = 0;

  // File-open dialog with a title, a filter (Qt form, e.g. "文本文件 (*.txt)")
  // and an initial folder. Returns the chosen path, or "" when cancelled.
  virtual std::string OpenFileName(const std::string& title, const std::string& filter,
                                   const std::string& initialFolder) = 0;
};

}  // namespace qelvix
