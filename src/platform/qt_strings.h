// Conversions between the core's UTF-8 strings and paths and Qt's QString.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <string>

namespace qelvix {

inline QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }

inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

// File names on disk keep their bytes; QFile's codec maps them the way every
// other Qt file function does.
inline QString PathToQString(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

inline std::filesystem::path QStringToPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace qelvix
