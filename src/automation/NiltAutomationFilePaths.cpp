/*
 * Turns paths given in tool arguments into absolute ones and looks at or reads the files behind
 * them. The functions share no state and report failures as values, with the system's or the
 * reader's own wording where there is some.
 */
#include "automation/NiltAutomationFilePaths.h"

#include "platform/RegularFileReading.h"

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
        // "~" and "~/a" leave the user empty. In "~user/x" the slash is at 5, so 4 characters are
        // taken and the rest is "/x".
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

QString automationPathExtension(const QString& path) { return QFileInfo(path).suffix().toLower(); }

std::expected<NiltAutomationFileAttributes, QString> automationFileAttributes(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::unexpected(QString::fromLocal8Bit(std::strerror(errno)));
    NiltAutomationFileAttributes attributes;
    // The size stays empty for folders and links, whose reported size is not a content length.
    attributes.isRegularFile = S_ISREG(status.st_mode);
    if (attributes.isRegularFile)
        attributes.size = qint64(status.st_size);
    return attributes;
}

std::expected<QByteArray, NiltAutomationFileReadError> automationReadFile(const QString& path, qint64 limit)
{
    auto bytes = readRegularFile(path, limit);
    if (bytes)
        return std::move(*bytes);
    // Too large carries no description because the kind says it all; the remaining kinds become
    // unreadable with their text.
    if (bytes.error().kind == RegularFileReadError::Kind::tooLarge)
        return std::unexpected(NiltAutomationFileReadError{NiltAutomationFileReadFailure::tooLarge, QString()});
    return std::unexpected(
        NiltAutomationFileReadError{NiltAutomationFileReadFailure::unreadable, describe(bytes.error())});
}

} // namespace nilt
