#pragma once

#include "support/SourcePaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace nilt {

// The version the project file records, as a reader of CMakeLists.txt sees
// it: what the build must report as the application's version.
inline QString projectVersion()
{
    QFile file(test::sourcePath(QStringLiteral("CMakeLists.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral(R"(project\(\s*Nilt\s+VERSION\s+([0-9.]+))"));
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

} // namespace nilt
