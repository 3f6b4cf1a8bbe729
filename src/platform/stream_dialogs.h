// Dialogs for programs without windows: messages are written to a stream
// (standard error) with a prefix, questions are answered "no" (Cancel) and no
// file is chosen, so nothing is ever deleted or overwritten on an unasked question.
#pragma once

#include <ostream>
#include <string>

#include "platform/dialogs.h"

namespace qelvix {

class StreamDialogs : public Dialogs {
 public:
  StreamDialogs(std::ostream& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}
  void ShowMessage(const std::string& text, const std::string&) override {
    out_ << prefix_ << text << '\n';
  }
  bool ConfirmOkCancel(const std::string&, const std::string&) override { return false; }
  bool ConfirmYesNo(const std::string&, const std::string&) override { return false; }
  SaveChoice AskSaveChanges(const std::string&, const std::string&) override {
    return SaveChoice::kCancel;
  }
  std::string OpenFileName(const std::string&, const std::string&, const std::string&) override {
    return {};
  }

 private:
  std::ostream& out_;
  std::string prefix_;
};

}  // namespace qelvix
