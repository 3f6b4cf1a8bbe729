// The system clipboard as plain text (text/plain), through QClipboard.
#pragma once

#include "platform/clipboard.h"

namespace qelvix {

class QtClipboard : public Clipboard {
 public:
  std::string Text() const override;
  void SetText(const std::string& utf8Text) override;
};

}  // namespace qelvix
