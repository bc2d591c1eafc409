#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <expected>

class QUrl;

namespace nilt {

// The system calls a file write makes once its temporary file is open (the
// folder's sync included); the tests put failures in their place.
struct FileWriteCalls {
    ssize_t (*write)(int descriptor, const void* bytes, std::size_t count);
    int (*fsync)(int descriptor);
    int (*close)(int descriptor);

    static const FileWriteCalls& system();
};

enum class FileWriteMode {
    replace, // an existing file is replaced whole
    createNew, // an existing file (or anything else at the path) is left alone and the write fails
};

// Writes `data` into a temporary file beside `path`, syncs it and moves it
// into place, then syncs the folder, so that `path` holds either its old
// content or all of `data` and nothing is left behind on a failure. The
// temporary has no name until it is whole where the file system allows it;
// a named one that a killed write left is removed by the next write of the
// same file. A link at `path` is written through to its target; a replaced
// file keeps its permissions. The error names the file and says in plain
// words what went wrong.
std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QString& path,
                                                 FileWriteMode mode = FileWriteMode::replace,
                                                 const FileWriteCalls& calls = FileWriteCalls::system());
// The same for a URL; one that is not a local file is refused.
std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QUrl& url);

// A system error number as the reason a file could not be written, in the
// words the user reads ("no space left on the disk").
QString fileWriteFailureReason(int error);
// The message for a file that could not be written: its name and the reason.
QString fileWriteFailureMessage(const QString& path, int error);

} // namespace nilt
