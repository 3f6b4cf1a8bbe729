// Test support for window tests: Chinese captions need a font with CJK
// glyphs in screenshots, as the program itself arranges at start. Header-only.
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace qelvix::testing_support {

inline void UseCjkFont() {
  const QStringList families = QFontDatabase::families();
  for (const char* candidate : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback"}) {
    if (families.contains(QString::fromUtf8(candidate))) {
      QFont::insertSubstitution(QApplication::font().family(), QString::fromUtf8(candidate));
      return;
    }
  }
}

}  // namespace qelvix::testing_support
