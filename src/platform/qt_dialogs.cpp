/*
 * Implements the Dialogs interface with modal Qt message boxes and the open-file dialog. Every box
 * goes through Ask, which builds a QMessageBox, replaces the standard button texts with fixed
 * Chinese texts and runs it modally. The public methods map the clicked button to their result.
 * Boxes take the active window as parent, or the fallback parent when no window is active.
 */
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt_strings.h"

namespace qelvix {

namespace {

// Button texts as a Chinese desktop shows them, whatever translation is loaded.
void SetButtonText(QMessageBox& box, QMessageBox::StandardButton button, const char* text) {
  // A button the box lacks comes back null and is skipped, so Ask can set all six texts whatever
  // buttons were requested.
  if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(text));
}

int Ask(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
        const std::string& caption, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, ToQString(caption), ToQString(text), buttons, parent);
  box.setDefaultButton(defaultButton);
  SetButtonText(box, QMessageBox::Ok, "确定");
  SetButtonText(box, QMessageBox::Cancel, "取消");
  SetButtonText(box, QMessageBox::Yes, "是(&Y)");
  SetButtonText(box, QMessageBox::No, "否(&N)");
  SetButtonText(box, QMessageBox::Save, "保存(&S)");
  SetButtonText(box, QMessageBox::Discard, "不保存(&N)");
  return box.exec();
}

}  // namespace

QWidget* QtDialogs::Parent() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  // The QPointer becomes null once the fallback widget is destroyed, so Parent can return null and
  // the box then has no parent.
  return fallbackParent_.data();
}

void QtDialogs::ShowMessage(const std::string& text, const std::string& caption) {
  // "错误提示" and "警告" carry the warning icon, every other caption the
  // information icon.
  const QMessageBox::Icon icon = caption == kCaptionError || caption == kCaptionWarning
                                     ? QMessageBox::Warning
                                     : QMessageBox::Information;
  Ask(Parent(), icon, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::ConfirmOkCancel(const std::string& text, const std::string& caption) {
  // Esc or closing the box gives a value other than Ok, which reads as false.
  return Ask(Parent(), QMessageBox::Question, text, caption,
             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtDialogs::ConfirmYesNo(const std::string& text, const std::string& caption) {
  return Ask(Parent(), QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::Yes) == QMessageBox::Yes;
}

SaveChoice QtDialogs::AskSaveChanges(const std::string& text, const std::string& caption) {
  switch (Ask(Parent(), QMessageBox::Warning, text, caption,
              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save: return SaveChoice::kSave;
    case QMessageBox::Discard: return SaveChoice::kDiscard;
    default: return SaveChoice::kCancel;  // Cancel, Esc, the title bar's close button
  }
}

std::string QtDialogs::OpenFileName(const std::string& title, const std::string& filter,
                                    const std::string& initialFolder) {
  const QString path = QFileDialog::getOpenFileName(Parent(), ToQString(title),
                                                    ToQString(initialFolder), ToQString(filter));
  // A cancelled dialog returns an empty QString, so the result is an empty string.
  return ToUtf8(path);
}

}  // namespace qelvix
