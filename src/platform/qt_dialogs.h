// Dialogs on Qt: modal message boxes with the program's exact texts and
// captions, and the file-open dialog.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/dialogs.h"

namespace qelvix {

class QtDialogs : public Dialogs {
 public:
  // Boxes are centred on the active window; when none is active (for instance
  // while the main window is hidden for the closing question) on fallbackParent.
  explicit QtDialogs(QWidget* fallbackParent = nullptr) : fallbackParent_(fallbackParent) {}
  void SetFallbackParent(QWidget* parent) { fallbackParent_ = parent; }

  void ShowMessage(const std::string& text, const std::string& caption) override;
  bool ConfirmOkCancel(const std::string& text, const std::string& caption) override;
  bool ConfirmYesNo(const std::string& text, const std::string& caption) override;
  SaveChoice AskSaveChanges(const std::string& text, const std::string& caption) override;
  std::string OpenFileName(const std::string& title, const std::string& filter,
                           const std::string& initialFolder) override;

 private:
  QWidget* Parent() const;
  QPointer<QWidget> fallbackParent_;
};

}  // namespace qelvix
