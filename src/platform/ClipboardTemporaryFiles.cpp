#include "platform/ClipboardTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nilt::ClipboardTemporaryFiles {
namespace {

// A folder this user alone can enter: made with 0700, or an existing real
// folder (not a link) of this user, narrowed to 0700.
bool ensurePrivateFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 0777) != 0700)
        return ::chmod(path.constData(), 0700) == 0;
    return true;
}

std::optional<QString> folderUnder(const QString& base, const QString& top)
{
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return std::nullopt;
    const QString first = QDir(base).filePath(top);
    const QString second = QDir(first).filePath(QStringLiteral("Clipboard"));
    if (!ensurePrivateFolder(QFile::encodeName(first)) || !ensurePrivateFolder(QFile::encodeName(second)))
        return std::nullopt;
    return second;
}

// Keeps the `kept` most recently modified entries: every copy adds a file,
// and nothing else would ever clear them. Only plain files and links are
// removed (unlink never follows a link); a stray folder is left alone.
void prune(const QString& path, qsizetype kept)
{
    QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
    for (qsizetype i = kept; i < entries.size(); ++i)
        ::unlink(QFile::encodeName(entries[i].absoluteFilePath()).constData());
}

} // namespace

std::optional<QString> folder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (std::optional<QString> path = folderUnder(runtime, QStringLiteral("nilt")))
        return path;
    return folderUnder(QDir::tempPath(), QStringLiteral("nilt-%1").arg(::geteuid()));
}

QString safeFileName(const QString& name, const QString& extension)
{
    // Only the last path component counts: a document named "../../x"
    // gives "x", never a way out of the folder.
    const qsizetype separator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString replaced;
    for (const char32_t c : name.mid(separator + 1).toUcs4()) {
        const bool kept = QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'-' || c == U'_' || c == U'.';
        replaced.append(kept ? QString::fromUcs4(&c, 1) : QStringLiteral("-"));
    }
    QString safe = replaced.split(u'-', Qt::SkipEmptyParts).join(u'-').left(200);
    if (safe.isEmpty())
        safe = QStringLiteral("corvaneClipboard");
    const QString suffix = u'.' + extension.toLower();
    return safe.toLower().endsWith(suffix) ? safe : safe + suffix;
}

std::optional<QString> write(const QString& fileName, const QString& extension, const QByteArray& data)
{
    const std::optional<QString> base = folder();
    if (!base)
        return std::nullopt;
    prune(*base, keptEntries);
    const QString path = QDir(*base).filePath(safeFileName(fileName, extension));
    const QByteArray encoded = QFile::encodeName(path);
    ::unlink(encoded.constData());
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, std::size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool ok = ::close(fd) == 0 && written == data.size();
    if (!ok) {
        ::unlink(encoded.constData());
        return std::nullopt;
    }
    return path;
}

} // namespace nilt::ClipboardTemporaryFiles
