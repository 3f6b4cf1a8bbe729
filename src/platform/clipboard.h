// The clipboard as plain text (TAB between cells, CR LF between rows).
#pragma once

#include <string>

namespace qelvix {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string Text() const = 0;  // UTF-8
  virtual void SetText(const std::string& utf8Text) = 0;
};

// In-memory clipboard for tests.
class MemoryClipboard : public Clipboard {
 public:
  std::string Text() const override { return text; }
  void SetText(const std::string& utf8Text) override { text = utf8Text; }
  std::string text;
};

}  // namespace qelvix
