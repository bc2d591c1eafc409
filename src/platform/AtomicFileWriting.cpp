#include "platform/AtomicFileWriting.h"

#include "platform/AppDataFolder.h"
#include "platform/FileSaveLock.h"
#include "platform/L10n.h"
#include "platform/SaveTemporaries.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <dirent.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace nilt {
namespace {

// Reasons of our own beside the system's error numbers, all below zero.
constexpr int savedFileIsReadOnly = -1;
constexpr int savedFileHasOtherNames = -2;
constexpr int savedFileIsBeingSaved = -3;

// The folder of the last save, noted beside the records of saves under
// way, so that the next start looks there too.
QByteArray lastSaveFolderNote(const QByteArray& records) { return records + "/.last save folder"; }

std::optional<QByteArray> readSmallFile(const QByteArray& path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QByteArray content(PATH_MAX + 1, '\0');
    const ssize_t read = ::pread(descriptor, content.data(), std::size_t(content.size()), 0);
    ::close(descriptor);
    if (read <= 0 || read > PATH_MAX)
        return std::nullopt;
    content.truncate(read);
    return content;
}

void noteLastSaveFolder(const QByteArray& records, const QByteArray& folderPath)
{
    const QByteArray note = lastSaveFolderNote(records);
    if (records.isEmpty() || readSmallFile(note) == folderPath)
        return;
    // Whole or not at all, as saves of other threads note theirs.
    const QByteArray written = note + '.' + SaveTemporaries::base36(QRandomGenerator::global()->generate64() >> 2, 12);
    const int descriptor = ::open(written.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    const bool whole = ::write(descriptor, folderPath.constData(), std::size_t(folderPath.size())) == folderPath.size();
    ::close(descriptor);
    if (!whole || ::rename(written.constData(), note.constData()) != 0)
        ::unlink(written.constData());
}

// --- where a save writes -----------------------------------------------------

// The folder, opened once, and the name in it: everything a save does
// after it has decided happens by name relative to the folder.
struct SaveDestination {
    int folder = -1;
    QByteArray folderPath;
    QByteArray name;
    // A link to nothing stood at the path: it is replaced as a file would be.
    bool replacesLink = false;

    SaveDestination() = default;
    SaveDestination(const SaveDestination&) = delete;
    SaveDestination& operator=(const SaveDestination&) = delete;
    ~SaveDestination()
    {
        if (folder >= 0)
            ::close(folder);
    }
};

// Zero, or the error number to refuse the save with.
int openSaveDestination(const QString& requested, FileWriteMode mode, FileWriteLinks links,
                        SaveDestination& destination)
{
    QString path = requested;
    struct stat existing {};
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0) {
        if (mode == FileWriteMode::createNew)
            return EEXIST;
        if (S_ISLNK(existing.st_mode)) {
            if (links == FileWriteLinks::refuse)
                return ELOOP;
            const QString target = QFileInfo(path).canonicalFilePath();
            if (target.isEmpty())
                destination.replacesLink = true;
            else
                path = target;
        }
    }
    const QFileInfo info(path);
    destination.name = QFile::encodeName(info.fileName());
    if (destination.name.isEmpty() || destination.name == "." || destination.name == "..")
        return EISDIR;
    destination.folderPath = QFile::encodeName(info.absolutePath());
    // Only reached, not read: a folder the user may write and enter but not
    // list (mode 0300) takes a save as it takes any other new file.
    destination.folder = ::open(destination.folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return destination.folder >= 0 ? 0 : errno;
}

// What stands at the name: zero and its status for a regular file, ENOENT
// for nothing, else the error number to refuse the save with.
int lookAtSavedName(const SaveDestination& destination, struct stat& status)
{
    if (::fstatat(destination.folder, destination.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(status.st_mode))
        return destination.replacesLink ? ENOENT : ELOOP;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : EINVAL;
}

// A file nobody may write (the superuser may, but should not unasked), or
// one this user may not.
bool isReadOnlyFile(const SaveDestination& destination, const struct stat& status)
{
    if ((status.st_mode & 0222) == 0)
        return true;
    return ::faccessat(destination.folder, destination.name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0
           && errno == EACCES;
}

// --- the note of a save under way --------------------------------------------

// Each save notes its file in the application's data folder, in a record
// it holds locked until it ends: a record nobody holds is that of a save
// that was killed, whose temporaries and lock beside the file the next
// start removes. (Its lock refuses a second save in this program or
// another run of it with the same data folder too, as FileSaveLock does
// for every editor.) A save goes ahead without a record where the data
// folder cannot have one.
QByteArray savesUnderWayFolder()
{
    const auto folder = AppDataFolder::ensureExists();
    if (!folder)
        return {};
    const QByteArray path = QFile::encodeName(*folder + QStringLiteral("/Saves under way"));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return path;
}

class SaveUnderWayRecord {
public:
    SaveUnderWayRecord() = default;
    SaveUnderWayRecord(const SaveUnderWayRecord&) = delete;
    SaveUnderWayRecord& operator=(const SaveUnderWayRecord&) = delete;
    ~SaveUnderWayRecord()
    {
        if (descriptor_ < 0)
            return;
        ::unlink(path_.constData());
        ::close(descriptor_);
    }

    // Zero, or savedFileIsBeingSaved.
    int take(const SaveDestination& destination)
    {
        struct stat folder {};
        const QByteArray records = savesUnderWayFolder();
        if (records.isEmpty() || ::fstat(destination.folder, &folder) != 0)
            return 0;
        const QByteArray identity =
            QByteArray::number(quint64(folder.st_dev)) + ' ' + QByteArray::number(quint64(folder.st_ino)) + ' ';
        path_ = records + '/'
                + QCryptographicHash::hash(identity + destination.name, QCryptographicHash::Sha256).toHex().left(40);
        // A record that its save removed while this one opened it is not the
        // one the name now stands for: it is tried again.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const int descriptor = ::open(path_.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (descriptor < 0)
                return 0;
            if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
                const int error = errno;
                ::close(descriptor);
                return error == EWOULDBLOCK ? savedFileIsBeingSaved : 0;
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(descriptor, &held) == 0 && ::stat(path_.constData(), &named) == 0 && held.st_dev == named.st_dev
                && held.st_ino == named.st_ino) {
                const QByteArray content = "nilt save\n" + identity + '\n' + destination.folderPath.toHex() + '\n'
                                           + destination.name.toHex() + '\n';
                if (::ftruncate(descriptor, 0) == 0)
                    (void)::pwrite(descriptor, content.constData(), std::size_t(content.size()), 0);
                descriptor_ = descriptor;
                noteLastSaveFolder(records, destination.folderPath);
                return 0;
            }
            ::close(descriptor);
        }
        return 0;
    }

private:
    int descriptor_ = -1;
    QByteArray path_;
};

// The folder and name a record notes, once its content reads whole.
struct NotedSave {
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray folderPath;
    QByteArray name;
};

std::optional<NotedSave> readNotedSave(int descriptor)
{
    QByteArray content(4096, '\0');
    const ssize_t read = ::pread(descriptor, content.data(), std::size_t(content.size()), 0);
    if (read <= 0)
        return std::nullopt;
    content.truncate(read);
    const QList<QByteArray> lines = content.split('\n');
    if (lines.size() != 5 || lines[0] != "nilt save" || !lines[4].isEmpty())
        return std::nullopt;
    const QList<QByteArray> identity = lines[1].split(' ');
    bool deviceRead = false;
    bool inodeRead = false;
    NotedSave noted{dev_t(identity.value(0).toULongLong(&deviceRead)), ino_t(identity.value(1).toULongLong(&inodeRead)),
                    QByteArray::fromHex(lines[2]), QByteArray::fromHex(lines[3])};
    if (!deviceRead || !inodeRead || noted.folderPath.isEmpty() || noted.name.isEmpty() || noted.name.contains('/'))
        return std::nullopt;
    return noted;
}

// --- the temporary -----------------------------------------------------------

// The file being written. A save holds an exclusive lock on it from the
// start until it is in place (on a second descriptor, which outlives the
// checked close), so the next save can tell a temporary left by a killed
// save, which nobody locks, from one still being written. `name`, in the
// destination's folder, is empty while the file has none.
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

void discardTemporary(TemporaryFile& file, int folder, const FileWriteCalls& calls)
{
    const int error = errno;
    if (file.descriptor >= 0)
        ::close(file.descriptor);
    if (!file.name.isEmpty())
        calls.unlinkat(folder, file.name.constData(), 0);
    if (file.lock >= 0)
        ::close(file.lock);
    file = {};
    errno = error;
}

// Errors of a file system that has no hard links.
bool meansNoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EMLINK || error == ENOSYS;
}

// Gives the replaced file's owner, group and mode to the temporary where
// the system allows: where it cannot (a file system without them, a user
// who may not give files away), the save goes ahead. The temporary was
// made with no more permissions than the old file had.
void keepOwnerAndMode(int descriptor, const struct stat& old, const FileWriteCalls& calls)
{
    struct stat made {};
    if (::fstat(descriptor, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        && ::fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)::fchown(descriptor, uid_t(-1), old.st_gid);
    // After the owner: changing it clears the set-id bits.
    (void)calls.fchmod(descriptor, old.st_mode & 07777);
}

// A temporary beside the destination; its mode is the replaced file's, or
// what the umask leaves of 0666 for a new file. Where the file system can
// and `unnamed` allows, it has no name until it is written whole, so a kill
// leaves nothing.
std::optional<TemporaryFile> openTemporaryBeside(const SaveDestination& destination, const struct stat* replaced,
                                                 bool unnamed, const FileWriteCalls& calls)
{
    const mode_t mode = replaced ? (replaced->st_mode & 0777) : 0666;
    TemporaryFile file;
    // Naming an unnamed file goes through /proc. Where the folder makes no
    // unnamed file, whatever the reason, a named one is tried, whose error
    // is the one to tell.
    if (unnamed && ::access("/proc/self/fd", X_OK) == 0)
        file.descriptor = ::openat(destination.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    for (int attempt = 0; file.descriptor < 0 && attempt < 64; ++attempt) {
        const QByteArray name = SaveTemporaries::freshName(destination.folder, destination.name);
        file.descriptor =
            ::openat(destination.folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file.descriptor >= 0)
            file.name = name;
        else if (errno != EEXIST)
            return std::nullopt;
    }
    if (file.descriptor < 0)
        return std::nullopt;
    if (!lockTemporary(file)) {
        discardTemporary(file, destination.folder, calls);
        return std::nullopt;
    }
    if (replaced)
        keepOwnerAndMode(file.descriptor, *replaced, calls);
    return file;
}

// Gives an unnamed temporary the name `target` (failing if it is taken), or
// a fresh temporary name when `target` is empty. Zero or the error number.
int nameTemporary(TemporaryFile& file, const SaveDestination& destination, const QByteArray& target,
                  const FileWriteCalls& calls)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.lock);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QByteArray name =
            !target.isEmpty() ? target : SaveTemporaries::freshName(destination.folder, destination.name);
        if (calls.linkat(AT_FDCWD, self.constData(), destination.folder, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (target.isEmpty())
                file.name = name;
            return 0;
        }
        if (errno != EEXIST || !target.isEmpty())
            return errno;
    }
    return EEXIST;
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

// A named temporary takes a name nothing holds. Where the file system
// cannot rename without replacing, a link takes it; where it has no links
// either, the name is looked at just before the rename: only another
// program than ours could take it meanwhile, since our saves of the name
// wait on its record.
int moveToFreeName(TemporaryFile& file, const SaveDestination& destination, const FileWriteCalls& calls)
{
    const int folder = destination.folder;
    const char* from = file.name.constData();
    const char* to = destination.name.constData();
    if (calls.renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) {
        file.name.clear();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (calls.linkat(folder, from, folder, to, 0) == 0)
        return 0; // the temporary's own name goes with it
    if (!meansNoHardLinks(errno))
        return errno;
    struct stat status {};
    if (::fstatat(folder, to, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    if (calls.renameat2(folder, from, folder, to, 0) != 0)
        return errno;
    file.name.clear();
    return 0;
}

// The written temporary takes the destination's name.
int putInPlace(TemporaryFile& file, const SaveDestination& destination, FileWriteMode mode, const FileWriteCalls& calls)
{
    if (mode == FileWriteMode::createNew) {
        // Linking an unnamed file fails if the name is taken.
        if (file.name.isEmpty())
            return nameTemporary(file, destination, destination.name, calls);
        return moveToFreeName(file, destination, calls);
    }
    // A link found at the name now was put there since the save decided
    // where it writes: refused, not followed. One put there after this look
    // is replaced by the rename, which never follows it either.
    struct stat status {};
    if (const int standing = lookAtSavedName(destination, status); standing != 0 && standing != ENOENT)
        return standing;
    if (file.name.isEmpty()) {
        if (const int error = nameTemporary(file, destination, {}, calls); error != 0)
            return error;
    }
    if (calls.renameat2(destination.folder, file.name.constData(), destination.folder, destination.name.constData(), 0)
        != 0)
        return errno;
    file.name.clear();
    return 0;
}

// After a rename or link, so that the new name survives a power cut. A file
// system that cannot sync a folder says so with EINVAL; that is no failure.
// The folder is held only to be reached, which syncs nothing: it is opened
// to read for the sync. One the user may not read (mode 0300) goes unsynced
// rather than refuse a save whose file is already in place; its name is as
// safe as any other program's new file there.
int syncFolder(int folder, const FileWriteCalls& calls)
{
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0)
        return errno == EACCES ? 0 : errno;
    const int error = calls.fsync(readable) == 0 || errno == EINVAL ? 0 : errno;
    ::close(readable);
    return error;
}

} // namespace

const FileWriteCalls& FileWriteCalls::system()
{
    static const FileWriteCalls calls;
    return calls;
}

QString fileWriteFailureReason(int error)
{
    const char* key = nullptr;
    switch (error) {
    case savedFileIsReadOnly:
        key = "readOnlyFile";
        break;
    case savedFileHasOtherNames:
        key = "hardLinked";
        break;
    case savedFileIsBeingSaved:
        key = "beingSaved";
        break;
    case ELOOP:
        key = "isLink";
        break;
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
    // A disk pulled out, or the program that served it gone (FUSE).
    case ENOTCONN:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESHUTDOWN:
        key = "diskGone";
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

struct FileWriteDestination::Place {
    SaveDestination where;
    QString requested;
    FileWriteMode mode = FileWriteMode::replace;
};

FileWriteDestination::FileWriteDestination(std::unique_ptr<Place> place) : place_(std::move(place)) {}
FileWriteDestination::FileWriteDestination(FileWriteDestination&&) noexcept = default;
FileWriteDestination& FileWriteDestination::operator=(FileWriteDestination&&) noexcept = default;
FileWriteDestination::~FileWriteDestination() = default;

std::expected<FileWriteDestination, QString> decideFileWriteDestination(const QString& requestedPath,
                                                                        FileWriteMode mode, FileWriteLinks links)
{
    auto place = std::make_unique<FileWriteDestination::Place>();
    place->requested = requestedPath;
    place->mode = mode;
    if (const int error = openSaveDestination(requestedPath, mode, links, place->where); error != 0)
        return std::unexpected(fileWriteFailureMessage(requestedPath, error));
    return FileWriteDestination(std::move(place));
}

std::expected<FileWriteDestination, QString> decideFileWriteDestination(const QUrl& url, FileWriteMode mode,
                                                                        FileWriteLinks links)
{
    if (!url.isLocalFile())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.error.fileNotLocal")));
    return decideFileWriteDestination(url.toLocalFile(), mode, links);
}

DecidedFileWriter fileWriterDecidedNow(const std::vector<QUrl>& urls, FileWriteMode mode, FileWriteLinks links)
{
    using Decided = std::pair<QUrl, std::expected<FileWriteDestination, QString>>;
    // Shared, as a writer is copied into the work that calls it.
    auto decided = std::make_shared<std::vector<Decided>>();
    for (const QUrl& url : urls)
        decided->emplace_back(url, decideFileWriteDestination(url, mode, links));
    return [decided](const QByteArray& data, const QUrl& url) -> std::expected<void, QString> {
        const auto found = std::ranges::find(*decided, url, &Decided::first);
        if (found == decided->end())
            return std::unexpected(fileWriteFailureMessage(url.toLocalFile(), ENOENT));
        if (!found->second)
            return std::unexpected(found->second.error());
        return writeFileAtomically(data, *found->second);
    };
}

std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QString& requestedPath,
                                                 FileWriteMode mode, FileWriteLinks links, const FileWriteCalls& calls)
{
    const auto destination = decideFileWriteDestination(requestedPath, mode, links);
    if (!destination)
        return std::unexpected(destination.error());
    return writeFileAtomically(data, *destination, calls);
}

std::expected<void, QString> writeFileAtomically(const QByteArray& data, const FileWriteDestination& decided,
                                                 const FileWriteCalls& calls)
{
    if (!decided.place_)
        return std::unexpected(fileWriteFailureMessage(QString(), EBADF));
    const QString& requestedPath = decided.place_->requested;
    const FileWriteMode mode = decided.place_->mode;
    const SaveDestination& destination = decided.place_->where;
    const auto failure = [&](int error) { return std::unexpected(fileWriteFailureMessage(requestedPath, error)); };
    struct stat status {};
    const int standing = lookAtSavedName(destination, status);
    if (standing != 0 && standing != ENOENT)
        return failure(standing);
    const bool present = standing == 0;
    if (present && mode == FileWriteMode::createNew)
        return failure(EEXIST);
    if (present && isReadOnlyFile(destination, status))
        return failure(savedFileIsReadOnly);
    // A replacement would part the name from the file's other names.
    if (present && status.st_nlink > 1)
        return failure(savedFileHasOtherNames);

    // The record outlives the lock and the temporary: a save killed as it
    // takes them away leaves its record, which tells the next start where
    // to look.
    SaveUnderWayRecord record;
    FileSaveLock lock(calls.unlinkat);
    if (const int error = lock.take(destination.folder, destination.name); error != 0)
        return failure(error == FileSaveLock::heldElsewhere ? savedFileIsBeingSaved : error);
    if (const int error = record.take(destination); error != 0)
        return failure(error);
    SaveTemporaries::removeLeftoversIn(destination.folder, destination.name);

    // Where an unnamed temporary cannot be given a name, the file system has
    // no hard links: the data is written again into a named one.
    for (bool unnamed = true;; unnamed = false) {
        std::optional<TemporaryFile> temporary =
            openTemporaryBeside(destination, present ? &status : nullptr, unnamed, calls);
        if (!temporary) {
            // The folder is open, so a folder that answers as if it were
            // missing (/proc, say) makes nothing new.
            const int error = errno;
            return failure(error == ENOENT ? EOPNOTSUPP : error);
        }
        TemporaryFile& file = *temporary;
        const bool madeUnnamed = file.name.isEmpty();
        int error = writeAll(data, file.descriptor, calls);
        // Some file systems only report a full disk when the file is closed.
        if (calls.close(file.descriptor) != 0 && error == 0)
            error = errno;
        file.descriptor = -1;
        if (error == 0)
            error = putInPlace(file, destination, mode, calls);
        if (error == 0)
            error = syncFolder(destination.folder, calls);
        discardTemporary(file, destination.folder, calls);
        if (error != 0 && madeUnnamed && meansNoHardLinks(error))
            continue;
        if (error != 0)
            return failure(error);
        return {};
    }
}

std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QUrl& url, FileWriteLinks links)
{
    if (!url.isLocalFile())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.error.fileNotLocal")));
    return writeFileAtomically(data, url.toLocalFile(), FileWriteMode::replace, links);
}

namespace {

void clearLeftoversOfSavesNoted(const QByteArray& records)
{
    const int folder = ::open(records.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat held {};
        // A save still holds it, in this run or another.
        if (::fstat(descriptor, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            continue;
        }
        if (const std::optional<NotedSave> noted = readNotedSave(descriptor)) {
            const int saved = ::open(noted->folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            struct stat where {};
            // Only in the folder the save wrote in, not one put at its path since.
            if (saved >= 0 && ::fstat(saved, &where) == 0 && where.st_dev == noted->device
                && where.st_ino == noted->inode) {
                SaveTemporaries::removeStaleOf(saved, noted->name);
                FileSaveLock::removeStale(saved, noted->name);
            }
            if (saved >= 0)
                ::close(saved);
        }
        struct stat named {};
        if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev
            && named.st_ino == held.st_ino)
            ::unlinkat(folder, name.constData(), 0);
        ::close(descriptor);
    }
    ::closedir(entries);
    ::close(folder);
}

} // namespace

void clearLeftoversOfKilledSaves(const std::vector<QString>& folders)
{
    const QString base = AppDataFolder::location();
    const QByteArray records =
        base.isEmpty() ? QByteArray() : QFile::encodeName(base + QStringLiteral("/Saves under way"));
    if (!records.isEmpty())
        clearLeftoversOfSavesNoted(records);
    std::vector<QByteArray> known;
    if (const std::optional<QByteArray> last =
            records.isEmpty() ? std::nullopt : readSmallFile(lastSaveFolderNote(records)))
        known.push_back(*last);
    for (const QString& folder : folders)
        known.push_back(QFile::encodeName(folder));
    std::ranges::sort(known);
    const auto repeated = std::ranges::unique(known);
    known.erase(repeated.begin(), repeated.end());
    for (const QByteArray& path : known) {
        const int folder = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            continue;
        SaveTemporaries::removeLeftoversIn(folder);
        ::close(folder);
    }
}

} // namespace nilt
