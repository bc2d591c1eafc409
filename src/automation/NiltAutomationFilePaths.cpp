#include "automation/NiltAutomationFilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace nilt {

QString automationExpandedPath(const QString& path)
{
    QString expanded = path;
    if (path.startsWith(u'~')) {
        const qsizetype slash = path.indexOf(u'/');
        const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
        const QString rest = slash < 0 ? QString() : path.mid(slash);
        if (user.isEmpty()) {
            expanded = QDir::homePath() + rest;
        } else if (const passwd* account = ::getpwnam(QFile::encodeName(user).constData())) {
            // "~name": that user's home; an unknown name stays as written.
            expanded = QFile::decodeName(account->pw_dir) + rest;
        }
    }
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
    // The size of what was opened, which a link's own size does not tell.
    if (file.size() > limit)
        return std::unexpected(NiltAutomationFileReadError{NiltAutomationFileReadFailure::tooLarge, QString()});
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(NiltAutomationFileReadError{NiltAutomationFileReadFailure::unreadable, file.errorString()});
    if (qint64(bytes.size()) > limit)
        return std::unexpected(NiltAutomationFileReadError{NiltAutomationFileReadFailure::tooLarge, QString()});
    return bytes;
}

} // namespace nilt
