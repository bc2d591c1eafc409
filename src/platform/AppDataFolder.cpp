/*
 * Finds the application's data folder and, on request, makes it and closes it to other users.
 * ensureExists builds the path one folder at a time, then checks what really stands there before
 * it changes the mode, since makePath accepts any name that already exists. Failures come back as
 * text, with the system's reason where a call failed.
 */
#include "platform/AppDataFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace nilt::AppDataFolder {
namespace {

QString failure(const QString& what, const QString& path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error)));
}

// mkdir -p with 0700 for every folder it makes; existing ones are left as
// they are.
std::expected<void, QString> makePath(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    // Starts past the root's slash, so "/a/b" is made as "/a", then "/a/b".
    qsizetype next = clean.startsWith(u'/') ? 1 : 0;
    while (next <= clean.size()) {
        qsizetype slash = clean.indexOf(u'/', next);
        if (slash < 0)
            slash = clean.size();
        const QString prefix = clean.left(slash);
        next = slash + 1;
        if (prefix.isEmpty())
            continue;
        // EEXIST also covers a plain file: in mid-path the next mkdir fails on it, and at the end
        // ensureExists refuses it.
        if (::mkdir(QFile::encodeName(prefix).constData(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(failure(QStringLiteral("Cannot create the folder"), prefix, errno));
    }
    return {};
}

} // namespace

QString location()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty base must stay empty, or the result would be "/Nilt" in the root folder.
    return base.isEmpty() ? QString() : base + QStringLiteral("/Nilt");
}

std::expected<QString, QString> ensureExists()
{
    const QString folder = location();
    if (folder.isEmpty())
        return std::unexpected(QStringLiteral("The user has no data folder"));
    if (auto made = makePath(folder); !made)
        return std::unexpected(made.error());
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    // Follows a symbolic link, as chmod below does, so both concern the same folder.
    if (::stat(native.constData(), &info) != 0)
        return std::unexpected(failure(QStringLiteral("Cannot read the folder"), folder, errno));
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(QStringLiteral("%1 is not a folder").arg(folder));
    if (info.st_uid != ::geteuid())
        return std::unexpected(QStringLiteral("%1 belongs to another user").arg(folder));
    // The umask may have narrowed a fresh folder, or an older one may be
    // open to others: either way the folder ends up exactly 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return std::unexpected(failure(QStringLiteral("Cannot restrict the folder"), folder, errno));
    return folder;
}

} // namespace nilt::AppDataFolder
