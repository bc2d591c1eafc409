#include "automation/NiltAutomationFilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace nilt {

QString automationExpandedPath(const QString& path)
{
    QString expanded = path;
    if (path == QLatin1String("~"))
        expanded = QDir::homePath();
    else if (path.startsWith(QLatin1String("~/")))
        expanded = QDir::homePath() + path.mid(1);
    return QFileInfo(expanded).absoluteFilePath();
}

QString automationPathExtension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

std::expected<NiltAutomationFileAttributes, QString> automationFileAttributes(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::unexpected(QString::fromLocal8Bit(std::strerror(errno)));
    NiltAutomationFileAttributes attributes;
    attributes.isRegularFile = S_ISREG(status.st_mode);
    if (attributes.isRegularFile)
        attributes.size = qint64(status.st_size);
    return attributes;
}

std::expected<QByteArray, NiltAutomationFileReadError> automationReadFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(NiltAutomationFileReadError{NiltAutomationFileReadFailure::unreadable, file.errorString()});
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(NiltAutomationFileReadError{NiltAutomationFileReadFailure::unreadable, file.errorString()});
    if (qint64(bytes.size()) > limit)
        return std::unexpected(NiltAutomationFileReadError{NiltAutomationFileReadFailure::tooLarge, QString()});
    return bytes;
}

} // namespace nilt
