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

    static const FileWriteCalls& system();
};

enum class FileWriteMode {
    replace, // an existing file is replaced whole
    createNew, // an existing file (or anything else at the path) is left alone and the write fails
};

// Writes `data` into a temporary file beside `path`, syncs it and moves it
// into place, then syncs the folder, so that `path` holds either its old
// content or all of `data` and nothing is left behind on a failure.
//
// Where it writes is decided once, when the call starts: the folder is
// opened then and everything after happens by name in that folder, so a
// link put at the name later is never followed (the save is refused when
// it sees one, and otherwise replaces the name itself). The new name
// appears only once the file is whole, on every file system. A replaced
// file keeps its permissions, and its owner and group where the system
// allows; a read-only file, and one with other names (hard links), which a
// replacement would part from it, are refused. So is a second save of a
// file while one is under way, in this program or another run of it.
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

// Removes the temporaries that saves killed before they ended left beside
// their files (each save notes its file in the application's data folder
// while it runs), leaving those of saves still running. Run at start.
void clearLeftoversOfKilledSaves();

// A system error number as the reason a file could not be written, in the
// words the user reads ("no space left on the disk").
QString fileWriteFailureReason(int error);
// The message for a file that could not be written: its name and the reason.
QString fileWriteFailureMessage(const QString& path, int error);

} // namespace nilt
