// A Dialogs implementation that records every message and answers questions
// from a preset queue. Used by tests and by batch code that collects messages.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace qelvix {

class RecordingDialogs : public Dialogs {
 public:
  struct Entry {
    std::string kind;  // "message", "okcancel", "yesno", "savechanges", "open"
    std::string text;
    std::string caption;
  };

  void ShowMessage(const std::string& text, const std::string& caption) override {
    entries.push_back({"message", text, caption});
  }
  bool ConfirmOkCancel(const std::string& text, const std::string& caption) override {
    entries.push_back({"okcancel", text, caption});
    return NextAnswer();
  }
  bool ConfirmYesNo(const std::string& text, const std::string& caption) override {
    entries.push_back({"yesno", text, caption});
    return NextAnswer();
  }
  SaveChoice AskSaveChanges(const std::string& text, const std::string& caption) override {
    entries.push_back({"savechanges", text, caption});
    if (saveChoices.empty()) return SaveChoice::kDiscard;
    const SaveChoice c = saveChoices.front();
    saveChoices.pop_front();
    return c;
  }
  std::string OpenFileName(const std::string& title, const std::string& filter,
                           const std::string& initialFolder) override {
    entries.push_back({"open", title, filter + "|" + initialFolder});
    if (openAnswers.empty()) return {};
    std::string path = openAnswers.front();
    openAnswers.pop_front();
    return path;
  }

  // Texts of the plain messages, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (e.kind == "message") out.push_back(e.text);
    return out;
  }

  std::vector<Entry> entries;
  std::deque<bool> answers;            // answers to questions; default true when empty
  std::deque<SaveChoice> saveChoices;  // answers to AskSaveChanges; default kDiscard when empty
  std::deque<std::string> openAnswers;  // paths returned by OpenFileName

 private:
  bool NextAnswer() {
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace qelvix
