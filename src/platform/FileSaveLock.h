#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <unistd.h>

namespace nilt {

// Every save of a file, by any editor whoever runs it and wherever it keeps
// its records, holds a lock beside the file that is found from the file's
// name alone, so a second save of the file while one writes finds it held
// and is refused. It is an empty file of a short name that fits any folder,
// ".nilt-save-" and a hash of the name, readable by all (a lock needs no
// more), and is removed as the save ends. One that a killed save left,
// which nobody holds, is taken over and removed by the next save of the
// file, or removed by removeStale at start. flock holds between the
// processes of one machine on every file system; where FUSE does not lock,
// the kernel does.
class FileSaveLock {
public:
    // What take returns while another save holds the lock.
    static constexpr int heldElsewhere = -1;

    // `unlinkat` removes the lock as the save ends; tests put a kill there.
    explicit FileSaveLock(int (*unlinkat)(int folder, const char* name, int flags) = ::unlinkat) : unlinkat_(unlinkat)
    {}
    FileSaveLock(const FileSaveLock&) = delete;
    FileSaveLock& operator=(const FileSaveLock&) = delete;
    ~FileSaveLock();

    // Takes the lock of the file `target` in `folder` (a descriptor, which
    // need not outlive the lock): zero, heldElsewhere, or the error number
    // of a folder that makes no lock. Such a folder makes no temporary
    // either, so the save is refused with that error rather than go on
    // unguarded. Where the file system keeps no locks (an NFS server
    // without its lock service) the save goes on without one, as saves
    // there always did.
    int take(int folder, const QByteArray& target);

    // Removes the lock beside `target` in `folder` if nobody holds it.
    static void removeStale(int folder, const QByteArray& target);
    // Whether `name` is that of a lock, of whatever file; and removes the
    // lock of that name in `folder` if nobody holds it.
    static bool isLockName(const QByteArray& name);
    static void removeStaleNamed(int folder, const QByteArray& name);

private:
    int (*unlinkat_)(int, const char*, int);
    int folder_ = -1;
    int descriptor_ = -1;
    QByteArray name_;
    struct stat held_ {};
};

} // namespace nilt
