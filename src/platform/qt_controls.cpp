/*
 * Builds the named controls of the tool windows; each Make function creates a widget under its
 * parent and names it through NameControl. A field's key filter drops refused key presses before
 * the field sees them, while CharacterFilter strips refused characters from the whole text however
 * they arrived. HelpNotes pairs a check box with a hidden block of note labels and resizes the
 * window on each toggle.
 */
#include "platform/qt_controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>

#include "platform/captions.h"

namespace qelvix {
namespace {

// Drops the typed characters that the field's filter refuses.
class KeyFilterObject : public QObject {
 public:
  KeyFilterObject(KeyFilterFunction filter, QObject* parent) : QObject(parent), filter_(filter) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (Drops(key)) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool Drops(const QKeyEvent* key) const {
    // Shortcuts with Ctrl or Meta are never dropped, so copy, paste and select all keep working;
    // pasted text is not checked here.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    int code = 0;
    // Backspace and Enter type no printable text, so they get codes 8 and 13 for the filter to
    // judge; other keys go by the first UTF-16 unit they type, for example 'a' as 97.
    switch (key->key()) {
      case Qt::Key_Backspace:
        code = 8;
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        code = 13;
        break;
      default: {
        const QString text = key->text();
        if (text.isEmpty()) return false;  // types nothing
        const char16_t c = text.at(0).unicode();
        if (c < 32 || c == 127) return false;  // Tab, Esc and the like
        code = c;
      }
    }
    // A filter that returns 0 refuses the key, and eventFilter then consumes the press so the
    // field never types it.
    return filter_(code) == 0;
  }

  KeyFilterFunction filter_;
};

}  // namespace

void InstallKeyFilter(QLineEdit* field, KeyFilterFunction filter) {
  if (!filter) return;
  // The filter object is the field's child and is deleted with it. Input methods are off because
  // composed text arrives as input-method events, which this filter never checks.
  field->installEventFilter(new KeyFilterObject(filter, field));
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QValidator::State CharacterFilter::validate(QString& input, int& pos) const {
  QString kept;
  int keptPos = 0;
  for (int i = 0; i < input.size(); ++i) {
    // Refused characters are dropped, and the cursor counts only the kept characters before it:
    // "1a2" with the cursor at 3 and only digits accepted becomes "12" with the cursor at 2.
    if (!accepts_(input[i])) continue;
    kept += input[i];
    if (i < pos) ++keptPos;
  }
  input = kept;
  pos = keptPos;
  return Acceptable;
}

void NameControl(QWidget* control, const QString& name, const QString& label) {
  control->setObjectName(name);
  control->setAccessibleName(label);
  control->setAccessibleDescription(name);
}

void SetToolCaption(QWidget* window, const QString& title) {
  window->setWindowTitle(QString::fromUtf8(kWindowCaptionPrefix) + title);
}

QLineEdit* MakeField(const QString& name, const QString& label, KeyFilterFunction filter,
                     QWidget* parent, bool readOnly) {
  auto* field = new QLineEdit(parent);
  NameControl(field, name, label);
  InstallKeyFilter(field, filter);
  field->setMinimumWidth(110);
  if (readOnly) SetFieldLocked(field, true);
  return field;
}

void SetFieldLocked(QLineEdit* field, bool locked) {
  field->setReadOnly(locked);
  // Click focus keeps a locked field out of the Tab order; an empty style sheet restores the
  // default look.
  field->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
  field->setStyleSheet(locked ? QStringLiteral("QLineEdit { background: #eef1f5; color: #0b3d91; }")
                              : QString());
}

QLabel* MakeLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  if (buddy) label->setBuddy(buddy);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QString VisibleCaption(const QString& caption) {
  QString visible;
  for (int i = 0; i < caption.size(); ++i) {
    // The "&" is dropped and the character after it is kept, while a lone "&" at the end stays:
    // "&Open" gives "Open" and "A&&B" gives "A&B".
    if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
      visible += caption.at(++i);  // "&&" is a literal "&"
      continue;
    }
    visible += caption.at(i);
  }
  return visible;
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  NameControl(button, name, VisibleCaption(caption));
  // Not auto-default, so focusing the button does not make Enter press it.
  button->setAutoDefault(false);
  return button;
}

QRadioButton* MakeOption(const QString& name, const QString& caption, QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  NameControl(option, name, VisibleCaption(caption));
  return option;
}

QLabel* MakeHeading(const QString& text, QWidget* parent) {
  auto* heading = new QLabel(text, parent);
  QFont font = heading->font();
  font.setPointSizeF(font.pointSizeF() * 1.35);
  font.setBold(true);
  heading->setFont(font);
  heading->setAlignment(Qt::AlignCenter);
  heading->setStyleSheet(QStringLiteral("color: #0b3d91; padding: 4px;"));
  return heading;
}

HelpNotes::HelpNotes(const QStringList& notes, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  check_ = new QCheckBox(QStringLiteral("说明："), this);
  NameControl(check_, QStringLiteral("说明"), QStringLiteral("说明："));
  layout->addWidget(check_);
  notes_ = new QWidget(this);
  auto* notesLayout = new QVBoxLayout(notes_);
  notesLayout->setContentsMargins(18, 0, 0, 0);
  int number = 0;
  for (const QString& note : notes) {
    auto* label = new QLabel(note, notes_);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    NameControl(label, QStringLiteral("Note%1").arg(++number), note);
    notesLayout->addWidget(label);
  }
  layout->addWidget(notes_);
  notes_->setVisible(false);
  connect(check_, &QCheckBox::toggled, this, [this](bool on) {
    notes_->setVisible(on);
    // Reactivating the window's layout before adjustSize lets the window grow or shrink to fit the
    // shown or hidden notes.
    if (QWidget* w = window()) {
      if (w->layout()) w->layout()->activate();
      w->adjustSize();
    }
  });
}

std::string FieldText(const QLineEdit* field) { return field->text().toStdString(); }

void SetFieldText(QLineEdit* field, const std::string& utf8) {
  field->setText(QString::fromStdString(utf8));
}

}  // namespace qelvix
