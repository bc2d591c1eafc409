#include "platform/AtomicFileWriting.h"

#include "platform/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace nilt {
namespace {

// Our temporaries of a file are ".<name>.nilt-<random>" beside it.
QString temporaryStem(const QFileInfo& info) { return u'.' + info.fileName() + QStringLiteral(".nilt-"); }

// The file being written. A save holds an exclusive lock on it from the
// start until it is in place (on a second descriptor, which outlives the
// checked close), so the next save can tell a temporary left by a killed
// save, which nobody locks, from one still being written. `name` is empty
// while the file has none.
struct TemporaryFile {
    int descriptor = -1;
    int lock = -1;
    QByteArray name;
};

bool lockTemporary(TemporaryFile& file)
{
    file.lock = ::fcntl(file.descriptor, F_DUPFD_CLOEXEC, 0);
    return file.lock >= 0 && ::flock(file.lock, LOCK_EX) == 0;
}

void discardTemporary(TemporaryFile& file)
{
    const int error = errno;
    if (file.descriptor >= 0)
        ::close(file.descriptor);
    if (!file.name.isEmpty())
        ::unlink(file.name.constData());
    if (file.lock >= 0)
        ::close(file.lock);
    file = {};
    errno = error;
}

// A temporary beside the destination; its mode is the destination's, or
// what the umask leaves of 0666 for a new file. Where the file system can,
// it has no name until it is written whole, so a kill leaves nothing.
std::optional<TemporaryFile> openTemporaryBeside(const QString& path, std::optional<mode_t> mode)
{
    const QFileInfo info(path);
    TemporaryFile file;
    // Naming an unnamed file goes through /proc. Where the folder makes no
    // unnamed file, whatever the reason, a named one is tried, whose error
    // is the one to tell.
    if (::access("/proc/self/fd", X_OK) == 0)
        file.descriptor =
            ::open(QFile::encodeName(info.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    const QString stem = info.dir().filePath(temporaryStem(info));
    for (int attempt = 0; file.descriptor < 0 && attempt < 64; ++attempt) {
        const QByteArray name = QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate64(), 36));
        file.descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.descriptor >= 0)
            file.name = name;
        else if (errno != EEXIST)
            return std::nullopt;
    }
    if (file.descriptor < 0)
        return std::nullopt;
    if (!lockTemporary(file) || (mode && ::fchmod(file.descriptor, *mode & 07777) != 0)) {
        discardTemporary(file);
        return std::nullopt;
    }
    return file;
}

// Gives an unnamed temporary the name `target` (failing if it is taken), or
// a fresh temporary name when `target` is empty. Zero or the error number.
int nameTemporary(TemporaryFile& file, const QString& stem, const QByteArray& target)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.lock);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QByteArray name =
            !target.isEmpty() ? target
                              : QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate64(), 36));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (target.isEmpty())
                file.name = name;
            return 0;
        }
        if (errno != EEXIST || !target.isEmpty())
            return errno;
    }
    return EEXIST;
}

// Temporaries of `path` no save holds, left by one that was killed.
void removeStaleTemporaries(const QString& path)
{
    const QFileInfo info(path);
    const QString stem = temporaryStem(info);
    const QDir dir = info.dir();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (!entry.startsWith(stem) || entry.size() == stem.size())
            continue;
        const QByteArray name = QFile::encodeName(dir.filePath(entry));
        const int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.constData());
        ::close(descriptor);
    }
}

// After a rename or link, so that the new name survives a power cut. A file
// system that cannot sync a folder says so with EINVAL; that is no failure.
int syncFolderOf(const QByteArray& target, const FileWriteCalls& calls)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    const int error = calls.fsync(descriptor) == 0 || errno == EINVAL ? 0 : errno;
    ::close(descriptor);
    return error;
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
    case ENOSPC:
        key = "noSpace";
        break;
    case EDQUOT:
        key = "quota";
        break;
    case EROFS:
        key = "readOnly";
        break;
    case EACCES:
    case EPERM:
        key = "accessDenied";
        break;
    case ENOENT:
        key = "noFolder";
        break;
    case ENOTDIR:
        key = "notFolder";
        break;
    case EISDIR:
        key = "isFolder";
        break;
    case EEXIST:
        key = "exists";
        break;
    case EFBIG:
        key = "fileTooLarge";
        break;
    case EIO:
        key = "inputOutput";
        break;
    case ENAMETOOLONG:
        key = "nameTooLong";
        break;
    case EINVAL:
        key = "notRegular";
        break;
    case EOPNOTSUPP:
        key = "noNewFiles";
        break;
    default:
        break;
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

    removeStaleTemporaries(path);
    std::optional<TemporaryFile> temporary =
        openTemporaryBeside(path, present ? std::optional<mode_t>(status.st_mode) : std::nullopt);
    if (!temporary) {
        // A folder that is there but makes nothing new (/proc, say) answers
        // as if it were missing.
        const int error = errno;
        return failure(error == ENOENT && QFileInfo(QFileInfo(path).absolutePath()).isDir() ? EOPNOTSUPP : error);
    }
    TemporaryFile& file = *temporary;
    int error = writeAll(data, file.descriptor, calls);
    // Some file systems only report a full disk when the file is closed.
    if (calls.close(file.descriptor) != 0 && error == 0)
        error = errno;
    file.descriptor = -1;
    const QByteArray target = QFile::encodeName(path);
    const bool unnamed = file.name.isEmpty();
    if (error == 0) {
        if (mode == FileWriteMode::replace) {
            if (unnamed) {
                const QFileInfo info(path);
                error = nameTemporary(file, info.dir().filePath(temporaryStem(info)), {});
            }
            if (error == 0 && ::rename(file.name.constData(), target.constData()) != 0)
                error = errno;
            if (error == 0)
                file.name.clear();
        } else if (unnamed) {
            error = nameTemporary(file, {}, target);
        } else if (::link(file.name.constData(), target.constData()) != 0) {
            // link() refuses an existing target: a file that appeared since
            // the test stays as it is.
            error = errno;
            if (error == EPERM || error == EOPNOTSUPP || error == EXDEV)
                error = createExclusively(data, target, calls);
        }
    }
    if (error == 0)
        error = syncFolderOf(target, calls);
    discardTemporary(file);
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
