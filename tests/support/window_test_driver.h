// Test support for window tests: finds a window's controls by their control
// names, types into fields as a user does, clicks buttons and saves
// screenshots under the build folder. Header-only; use from a Qt Test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>

namespace qelvix::testing_support {

class WindowDriver {
 public:
  // Takes the window, shows it and drives it from now on.
  QWidget* Show(QWidget* window) {
    window_.reset(window);
    if (window_) window_->show();
    return window_.get();
  }
  void Close() { window_.reset(); }
  QWidget* Window() const { return window_.get(); }

  QLineEdit* Field(const char* name) const {
    return window_->findChild<QLineEdit*>(QString::fromUtf8(name));
  }
  QAbstractButton* Button(const char* name) const {
    return window_->findChild<QAbstractButton*>(QString::fromUtf8(name));
  }
  QString Text(const char* name) const {
    QLineEdit* f = Field(name);
    return f ? f->text() : QStringLiteral("<missing %1>").arg(QString::fromUtf8(name));
  }
  bool Checked(const char* name) const {
    QAbstractButton* b = Button(name);
    return b && b->isChecked();
  }
  // Clears the field and types the text key by key (the key filters apply).
  void Type(const char* name, const QString& text) {
    QLineEdit* f = Field(name);
    QVERIFY2(f, name);
    f->clear();
    QTest::keyClicks(f, text);
  }
  void Click(const char* name) {
    QAbstractButton* b = Button(name);
    QVERIFY2(b, name);
    QVERIFY2(b->isVisible() && b->isEnabled(), name);
    b->click();
  }
  // Every field, button and combo box is found by its control name and
  // named for screen readers: objectName = accessible description = control
  // name, and an accessible name (its label).
  void ExpectNamedControls() const {
    for (QWidget* c : window_->findChildren<QWidget*>()) {
      if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QAbstractButton*>(c) &&
          !qobject_cast<QComboBox*>(c))
        continue;
      QVERIFY2(!c->objectName().isEmpty(), qPrintable(window_->windowTitle()));
      QCOMPARE(c->accessibleDescription(), c->objectName());
      QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }
  }
  // Saves widget (the window by default) as <build folder>/screenshots/<folder>/<fileName>.
  void Screenshot(const char* folder, const char* fileName, QWidget* widget = nullptr) {
    QApplication::processEvents();
    const QString path = QStringLiteral(QELVIX_BINARY_DIR "/screenshots/") + QString::fromUtf8(folder);
    QDir().mkpath(path);
    QWidget* shot = widget ? widget : window_.get();
    QVERIFY(shot->grab().save(path + QLatin1Char('/') + QString::fromUtf8(fileName), "PNG"));
  }

 private:
  std::unique_ptr<QWidget> window_;
};

}  // namespace qelvix::testing_support
