#pragma once

#include "platform/FileWriteLinks.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <expected>
#include <functional>
#include <memory>
#include <vector>

class QUrl;

namespace nilt {

// The system calls a file write makes once it knows where it writes (the
// folder's sync included); the tests put failures, or what another program
// does meanwhile, in their place.
struct FileWriteCalls {
    ssize_t (*write)(int descriptor, const void* bytes, std::size_t count) = ::write;
    int (*fsync)(int descriptor) = ::fsync;
    int (*close)(int descriptor) = ::close;
    int (*fchmod)(int descriptor, mode_t mode) = ::fchmod;
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags) = ::linkat;
    int (*renameat2)(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) = ::renameat2;
    // Takes away a failed write's temporary and, as the save ends, its lock.
    int (*unlinkat)(int folder, const char* name, int flags) = ::unlinkat;

    static const FileWriteCalls& system();
};

enum class FileWriteMode {
    replace, // an existing file is replaced whole
    createNew, // an existing file (or anything else at the path) is left alone and the write fails
};

// Where a write goes, decided once: the folder opened (a link at the path
// written through to its file, or refused, as `links` says) and the name in
// it. A write through it goes by name in that folder, whatever the path
// names by then, so a save whose bytes are made on a worker writes where the
// user or the call named, and refuses a link put at the name since. It holds
// the folder open; a moved-from one writes nowhere.
class FileWriteDestination {
public:
    FileWriteDestination(FileWriteDestination&&) noexcept;
    FileWriteDestination& operator=(FileWriteDestination&&) noexcept;
    ~FileWriteDestination();

    struct Place;

private:
    explicit FileWriteDestination(std::unique_ptr<Place> place);
    std::unique_ptr<Place> place_;

    friend std::expected<FileWriteDestination, QString> decideFileWriteDestination(const QString&, FileWriteMode,
                                                                                   FileWriteLinks);
    friend std::expected<void, QString> writeFileAtomically(const QByteArray&, const FileWriteDestination&,
                                                            const FileWriteCalls&);
};

// Decides where a write of `path` goes, on the thread where the user or the
// call named it; the error, in writeFileAtomically's words, when there is no
// such place (no folder, a link refused, an existing file for createNew).
std::expected<FileWriteDestination, QString>
decideFileWriteDestination(const QString& path, FileWriteMode mode = FileWriteMode::replace,
                           FileWriteLinks links = FileWriteLinks::writeThrough);
// The same for a URL; one that is not a local file is refused.
std::expected<FileWriteDestination, QString>
decideFileWriteDestination(const QUrl& url, FileWriteMode mode = FileWriteMode::replace,
                           FileWriteLinks links = FileWriteLinks::writeThrough);

// Writes as the path form below does, where `destination` was decided: the
// checks of what stands at the name, and everything after, happen now.
std::expected<void, QString> writeFileAtomically(const QByteArray& data, const FileWriteDestination& destination,
                                                 const FileWriteCalls& calls = FileWriteCalls::system());

// A writer of the form the window's savers are handed, for work that writes
// later on another thread: each of `urls` is decided now, and a call writes
// the URL it is given through its destination, or answers why it had none.
// A URL not among them is refused.
using DecidedFileWriter = std::function<std::expected<void, QString>(const QByteArray&, const QUrl&)>;
DecidedFileWriter fileWriterDecidedNow(const std::vector<QUrl>& urls, FileWriteMode mode = FileWriteMode::replace,
                                       FileWriteLinks links = FileWriteLinks::writeThrough);

// Writes `data` into a temporary file beside `path`, syncs it and moves it
// into place, then syncs the folder, so that `path` holds either its old
// content or all of `data` and nothing is left behind on a failure.
//
// Where it writes is decided once, when the call starts
// (decideFileWriteDestination): the folder is opened then and everything
// after happens by name in that folder, so a link put at the name later is
// never followed (the save is refused when it sees one, and otherwise
// replaces the name itself). For callers that write at once; one that
// writes on a worker decides first, where the path was named. The new name
// appears only once the file is whole, on every file system. A replaced
// file keeps its permissions, and its owner and group where the system
// allows; a read-only file, and one with other names (hard links), which a
// replacement would part from it, are refused. So is a second save of a
// file while one is under way, by any editor whatever its data folder: the
// save holds a lock beside the file (FileSaveLock.h).
//
// The temporary has no name until it is whole where the file system allows
// it; a named one that a killed write left is removed by the next write of
// the same file, or by clearLeftoversOfKilledSaves. Only names this code
// made are removed: their random part carries a check. The error names the
// file and says in plain words what went wrong.
std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QString& path,
                                                 FileWriteMode mode = FileWriteMode::replace,
                                                 FileWriteLinks links = FileWriteLinks::writeThrough,
                                                 const FileWriteCalls& calls = FileWriteCalls::system());
// The same for a URL; one that is not a local file is refused.
std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QUrl& url,
                                                 FileWriteLinks links = FileWriteLinks::writeThrough);

// Removes the temporaries and locks that saves killed before they ended left
// beside their files (each save notes its file in the application's data
// folder while it runs), leaving those of saves still running. Run at start.
// What a save could not take away itself (its disk was pulled out under it)
// is found in `folders` (those of the recent documents) and in the folder
// of the last save, whatever file it was of; every save clears its own
// folder so too.
void clearLeftoversOfKilledSaves(const std::vector<QString>& folders = {});

// A system error number as the reason a file could not be written, in the
// words the user reads ("no space left on the disk").
QString fileWriteFailureReason(int error);
// The message for a file that could not be written: its name and the reason.
QString fileWriteFailureMessage(const QString& path, int error);

} // namespace nilt
