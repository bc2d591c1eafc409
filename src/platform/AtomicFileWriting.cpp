#include "platform/AtomicFileWriting.h"

#include "platform/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace nilt {
namespace {

// A temporary name beside the destination, opened exclusively; its mode
// is the destination's, or what the umask leaves of 0666 for a new file.
std::optional<std::pair<int, QByteArray>> openTemporaryBeside(const QString& path, std::optional<mode_t> mode)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".nilt-"));
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QByteArray name =
            QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate64(), 36));
        const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            if (mode && ::fchmod(descriptor, *mode & 07777) != 0) {
                const int error = errno;
                ::close(descriptor);
                ::unlink(name.constData());
                errno = error;
                return std::nullopt;
            }
            return std::pair{descriptor, name};
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// Zero, or the error number of the first call that failed.
int writeAll(const QByteArray& data, int descriptor, const FileWriteCalls& calls)
{
    const char* bytes = data.constData();
    std::size_t left = std::size_t(data.size());
    while (left > 0) {
        const ssize_t written = calls.write(descriptor, bytes, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // A write that takes nothing and reports nothing would loop forever;
        // the system only does this when the disk is full.
        if (written == 0)
            return ENOSPC;
        bytes += written;
        left -= std::size_t(written);
    }
    return calls.fsync(descriptor) == 0 ? 0 : errno;
}

// Where the file system has no hard links: the file is made only if
// nothing is there, and taken away again if it cannot be written whole.
int createExclusively(const QByteArray& data, const QByteArray& target, const FileWriteCalls& calls)
{
    const int descriptor = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return errno;
    int error = writeAll(data, descriptor, calls);
    if (calls.close(descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(target.constData());
    return error;
}

} // namespace

const FileWriteCalls& FileWriteCalls::system()
{
    static const FileWriteCalls calls{::write, ::fsync, ::close};
    return calls;
}

QString fileWriteFailureReason(int error)
{
    const char* key = nullptr;
    switch (error) {
    case ENOSPC: key = "noSpace"; break;
    case EDQUOT: key = "quota"; break;
    case EROFS: key = "readOnly"; break;
    case EACCES:
    case EPERM: key = "accessDenied"; break;
    case ENOENT: key = "noFolder"; break;
    case ENOTDIR: key = "notFolder"; break;
    case EISDIR: key = "isFolder"; break;
    case EEXIST: key = "exists"; break;
    case EFBIG: key = "fileTooLarge"; break;
    case EIO: key = "inputOutput"; break;
    case ENAMETOOLONG: key = "nameTooLong"; break;
    case EINVAL: key = "notRegular"; break;
    default: break;
    }
    if (!key)
        return QString::fromLocal8Bit(std::strerror(error));
    return L10n::string(QStringLiteral("imageEditor.error.writeReason.") + QLatin1String(key));
}

QString fileWriteFailureMessage(const QString& path, int error)
{
    return L10n::format(QStringLiteral("imageEditor.error.fileWriteFailed"), QFileInfo(path).fileName(),
                        fileWriteFailureReason(error));
}

std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QString& requestedPath,
                                                 FileWriteMode mode, const FileWriteCalls& calls)
{
    const auto failure = [&](int error) { return std::unexpected(fileWriteFailureMessage(requestedPath, error)); };
    QString path = requestedPath;
    struct stat existing {};
    const bool exists = ::lstat(QFile::encodeName(path).constData(), &existing) == 0;
    if (exists && mode == FileWriteMode::createNew)
        return failure(EEXIST);
    if (exists && S_ISLNK(existing.st_mode)) {
        // Written through to what the link names, as an editor writes a file
        // it opened through a link; a link to nothing is replaced.
        const QString target = QFileInfo(path).canonicalFilePath();
        if (!target.isEmpty())
            path = target;
    }
    struct stat status {};
    const bool present = ::stat(QFile::encodeName(path).constData(), &status) == 0;
    if (present && S_ISDIR(status.st_mode))
        return failure(EISDIR);
    if (present && !S_ISREG(status.st_mode))
        return failure(EINVAL);

    const auto temporary = openTemporaryBeside(path, present ? std::optional<mode_t>(status.st_mode) : std::nullopt);
    if (!temporary)
        return failure(errno);
    const auto [descriptor, temporaryName] = *temporary;
    int error = writeAll(data, descriptor, calls);
    // Some file systems only report a full disk when the file is closed.
    if (calls.close(descriptor) != 0 && error == 0)
        error = errno;
    const QByteArray target = QFile::encodeName(path);
    if (error == 0) {
        if (mode == FileWriteMode::replace) {
            if (::rename(temporaryName.constData(), target.constData()) != 0)
                error = errno;
        } else if (::link(temporaryName.constData(), target.constData()) != 0) {
            // link() refuses an existing target: a file that appeared since
            // the test stays as it is.
            error = errno;
            if (error == EPERM || error == EOPNOTSUPP || error == EXDEV)
                error = createExclusively(data, target, calls);
        }
    }
    if (error != 0 || mode == FileWriteMode::createNew)
        ::unlink(temporaryName.constData());
    if (error != 0)
        return failure(error);
    return {};
}

std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QUrl& url)
{
    if (!url.isLocalFile())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.error.fileNotLocal")));
    return writeFileAtomically(data, url.toLocalFile());
}

} // namespace nilt
