/*
 * Reads and writes the system clipboard's text as UTF-8 through QString. Without a clipboard
 * object, reading gives an empty string and writing does nothing.
 */
#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qelvix {

std::string QtClipboard::Text() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text(QClipboard::Clipboard).toStdString() : std::string();
}

void QtClipboard::SetText(const std::string& utf8Text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(utf8Text), QClipboard::Clipboard);
}

}  // namespace qelvix
