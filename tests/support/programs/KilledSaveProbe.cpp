// Saves a file and is killed part way, as the system or the user ends a
// save: what it leaves behind is what the tests look at. It exits only when
// the save got nowhere near the kill.
//   <path> beforeRename: the new data is whole under a temporary name,
//          the file not replaced yet.
//   <path> atLockRemoval: the file replaced, its lock being taken away.
//   <path> newNameWithoutLinks: an export to a new name on a file system
//          that has no hard links, half written.
// Or it is another editor saving the same file, held part way:
//   <path> heldWhileWriting: prints "writing" as the data starts to go
//          into the temporary and waits for its input to end before it
//          writes; exits 0 once the file is saved.
// Or it only saves, as whoever started it (a user other than the test's):
//   <path> save: exits 0 once the file is saved, else prints why.
#include "platform/AtomicFileWriting.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    const bool beforeRename = std::strcmp(argv[2], "beforeRename") == 0;
    const bool held = std::strcmp(argv[2], "heldWhileWriting") == 0;
    // Saves that end by themselves, without a kill.
    const bool ends = held || std::strcmp(argv[2], "save") == 0;
    nilt::FileWriteCalls calls;
    if (held) {
        calls.write = [](int descriptor, const void* bytes, std::size_t count) -> ssize_t {
            static bool told = false;
            if (!std::exchange(told, true)) {
                std::fputs("writing\n", stdout);
                std::fflush(stdout);
                char ignored = 0;
                while (::read(STDIN_FILENO, &ignored, 1) > 0) {}
            }
            return ::write(descriptor, bytes, count);
        };
    } else if (beforeRename) {
        calls.renameat2 = [](int, const char*, int, const char*, unsigned) -> int {
            std::raise(SIGKILL);
            return -1;
        };
    } else if (std::strcmp(argv[2], "atLockRemoval") == 0) {
        calls.unlinkat = [](int folder, const char* name, int flags) -> int {
            if (std::strncmp(name, ".nilt-save-", 11) == 0)
                std::raise(SIGKILL);
            return ::unlinkat(folder, name, flags);
        };
    } else if (!ends) {
        calls.linkat = [](int, const char*, int, const char*, int) -> int {
            errno = EPERM;
            return -1;
        };
        // Only once the data goes into a file that has a name: a file with
        // none leaves nothing when the process goes.
        calls.write = [](int descriptor, const void* bytes, std::size_t count) -> ssize_t {
            struct stat status {};
            if (::fstat(descriptor, &status) == 0 && status.st_nlink > 0) {
                (void)::write(descriptor, bytes, count / 2);
                std::raise(SIGKILL);
            }
            return ::write(descriptor, bytes, count);
        };
    }
    const auto written =
        nilt::writeFileAtomically(QByteArray(4096, 'n'), path,
                                  std::strcmp(argv[2], "newNameWithoutLinks") != 0 ? nilt::FileWriteMode::replace
                                                                                   : nilt::FileWriteMode::createNew,
                                  nilt::FileWriteLinks::writeThrough, calls);
    if (ends) {
        if (!written)
            std::fprintf(stderr, "%s\n", written.error().toLocal8Bit().constData());
        return written ? 0 : 1;
    }
    std::fprintf(stderr, "the save ended without the kill: %s\n",
                 written ? "written" : written.error().toLocal8Bit().constData());
    return 3;
}
