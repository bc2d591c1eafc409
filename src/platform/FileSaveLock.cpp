#include "platform/FileSaveLock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace nilt {
namespace {

constexpr QByteArrayView lockNamePrefix(".nilt-save-");
constexpr qsizetype lockNameDigits = 13;

QByteArray lockNameOf(const QByteArray& target)
{
    // Folded, so that names a case-blind file system takes for one file
    // share a lock; elsewhere two saves of such names at once are rare, and
    // the refused one only has to be made again.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::decodeName(target).toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | quint8(digest[i]);
    return lockNamePrefix.toByteArray() + QByteArray::number(value, 36).rightJustified(lockNameDigits, '0');
}

// Ours to remove: an empty file, still at the name it was locked under. A
// file of the user's by that name is left alone.
void removeIfStillNamed(int folder, const QByteArray& name, const struct stat& held,
                        int (*unlinkat)(int, const char*, int) = ::unlinkat)
{
    struct stat named {};
    if (S_ISREG(held.st_mode) && held.st_size == 0
        && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev
        && named.st_ino == held.st_ino && named.st_size == 0)
        unlinkat(folder, name.constData(), 0);
}

} // namespace

FileSaveLock::~FileSaveLock()
{
    if (descriptor_ < 0)
        return;
    removeIfStillNamed(folder_, name_, held_, unlinkat_);
    ::close(descriptor_);
    ::close(folder_);
}

int FileSaveLock::take(int folder, const QByteArray& target)
{
    name_ = lockNameOf(target);
    const char* name = name_.constData();
    // A lock its save removed while this one opened it is not the one the
    // name now stands for: it is tried again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        int descriptor = ::openat(folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (descriptor < 0 && errno == EACCES) {
            // Another user's lock, which this one may only read.
            descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (descriptor < 0) {
                const int error = errno;
                // One not readable yet is being made by its save.
                struct stat there {};
                if (error == EACCES && ::fstatat(folder, name, &there, AT_SYMLINK_NOFOLLOW) == 0)
                    return heldElsewhere;
                // None there, and the folder makes none.
                return error == ENOENT ? EACCES : error;
            }
        }
        // The folder is open, so one that answers as if it were missing
        // (/proc, say) makes nothing new.
        if (descriptor < 0)
            return errno == ENOENT ? EOPNOTSUPP : errno;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            return error == EWOULDBLOCK ? heldElsewhere : 0;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(descriptor, &held) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            // The umask may have kept others from reading it.
            if (S_ISREG(held.st_mode) && held.st_size == 0 && held.st_uid == ::geteuid()
                && (held.st_mode & 0777) != 0644)
                (void)::fchmod(descriptor, 0644);
            folder_ = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
            if (folder_ < 0) {
                const int error = errno;
                ::close(descriptor);
                return error;
            }
            descriptor_ = descriptor;
            held_ = held;
            return 0;
        }
        ::close(descriptor);
    }
    return heldElsewhere;
}

void FileSaveLock::removeStale(int folder, const QByteArray& target) { removeStaleNamed(folder, lockNameOf(target)); }

bool FileSaveLock::isLockName(const QByteArray& name)
{
    if (name.size() != lockNamePrefix.size() + lockNameDigits || !name.startsWith(lockNamePrefix))
        return false;
    return std::ranges::all_of(QByteArrayView(name).sliced(lockNamePrefix.size()), [](char digit) {
        return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'z');
    });
}

void FileSaveLock::removeStaleNamed(int folder, const QByteArray& name)
{
    const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat held {};
    if (::fstat(descriptor, &held) == 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        removeIfStillNamed(folder, name, held);
    ::close(descriptor);
}

} // namespace nilt
