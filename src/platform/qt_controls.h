// Building blocks of the tool windows: named controls (objectName =
// control name, accessible name = visible label, accessible description =
// control name), the key filters of the numeric fields, the window caption,
// and the help notes behind a "说明：" check box.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <functional>
#include <string>

namespace qelvix {

// A key filter of text_helpers.h: the key code when it passes, else 0.
using KeyFilterFunction = int (*)(int);

// Typed characters of the field must pass the filter (NumericKeyFilter or
// ListKeyFilter). Keys that type nothing (arrows, Delete, Home, Tab) and
// shortcuts with Ctrl (copy, paste, select all) are left alone; input
// methods are switched off for the field.
void InstallKeyFilter(QLineEdit* field, KeyFilterFunction filter);

// Keeps a field to the characters `accepts` lets through, whatever way they
// arrive (typed, pasted from the context menu, the middle mouse button, a
// drop). A text set by the program passes the same way.
class CharacterFilter final : public QValidator {
 public:
  CharacterFilter(std::function<bool(QChar)> accepts, QObject* parent)
      : QValidator(parent), accepts_(std::move(accepts)) {}
  State validate(QString& input, int& pos) const override;

 private:
  std::function<bool(QChar)> accepts_;
};

// Sets objectName, accessibleName and accessibleDescription.
void NameControl(QWidget* control, const QString& name, const QString& label);

// "【Qelvix】--" + title.
void SetToolCaption(QWidget* window, const QString& title);

// A named text field; filter may be null. A read-only field is the locked
// result field of the window (shown on a grey ground).
QLineEdit* MakeField(const QString& name, const QString& label, KeyFilterFunction filter,
                     QWidget* parent, bool readOnly = false);
// Locks a field as a result field (read-only, reached by click only, on the
// result fields' ground) or unlocks it as an input.
void SetFieldLocked(QLineEdit* field, bool locked);
// A label for a field (buddy set, so its accessible relation is known).
QLabel* MakeLabel(const QString& text, QWidget* buddy, QWidget* parent);
QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent);
QRadioButton* MakeOption(const QString& name, const QString& caption, QWidget* parent);

// The caption of a button without its "&" marks, for the accessible name.
QString VisibleCaption(const QString& caption);

// The heading line at the top of a window.
QLabel* MakeHeading(const QString& text, QWidget* parent);

// Help notes: labels numbered "1.", "2.", … hidden below a "说明：" check box;
// ticking it shows them and makes the window taller.
class HelpNotes : public QWidget {
 public:
  HelpNotes(const QStringList& notes, QWidget* parent);
  QCheckBox* CheckBox() const { return check_; }

 private:
  QCheckBox* check_;
  QWidget* notes_;
};

// UTF-8 of a field's text, and back.
std::string FieldText(const QLineEdit* field);
void SetFieldText(QLineEdit* field, const std::string& utf8);

}  // namespace qelvix
