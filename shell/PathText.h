#pragma once

#include <string>

#include <QFile>
#include <QString>

namespace miragedots::shell {

// File names travel as the file system's bytes; these convert them for
// showing and back, as the system's locale says.
inline QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
inline std::string PathBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace miragedots::shell
