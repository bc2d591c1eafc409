// Files written whole or not at all, and failures told in plain words with
// the file's name.
#include "platform/AtomicFileWriting.h"
#include "platform/FileSaveLock.h"
#include "platform/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
}

QString expectedMessage(const char* name, const char* reasonKey)
{
    return L10n::format(QStringLiteral("imageEditor.error.fileWriteFailed"), QString::fromLatin1(name),
                        L10n::string(QStringLiteral("imageEditor.error.writeReason.") + QLatin1String(reasonKey)));
}

// A disk that takes part of the data and then is full, the way write(2)
// reports it.
ssize_t fullAfterSomeBytes(int descriptor, const void* bytes, std::size_t count)
{
    if (count > 3)
        return ::write(descriptor, bytes, 3);
    errno = ENOSPC;
    return -1;
}
int quotaAtClose(int descriptor)
{
    ::close(descriptor);
    errno = EDQUOT;
    return -1;
}

TEST(AtomicFileWriting, AFailureLeavesTheOldFileWholeAndSaysWhatHappened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    const struct {
        const char* what;
        FileWriteCalls calls;
        const char* reason;
    } failures[] = {
        {"full disk while writing", {.write = fullAfterSomeBytes}, "noSpace"},
        {"quota reported at close", {.close = quotaAtClose}, "quota"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        const auto written = writeFileAtomically("new content", path, FileWriteMode::replace,
                                                 FileWriteLinks::writeThrough, failure.calls);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), expectedMessage("poster.niltproject", failure.reason));
        EXPECT_EQ(contents(path), "old");
        EXPECT_EQ(entries(dir), QStringList{QStringLiteral("poster.niltproject")}) << "no temporary file left";
    }

    // A replacement keeps the permissions of the file it replaces.
    ASSERT_TRUE(writeFileAtomically("new", path));
    EXPECT_EQ(contents(path), "new");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// What the folder shows while a save writes its data: what a kill then
// would leave behind.
QString folderBeingWritten;
QStringList seenWhileWriting;
ssize_t writeLookingAtTheFolder(int descriptor, const void* bytes, std::size_t count)
{
    seenWhileWriting = QDir(folderBeingWritten).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return ::write(descriptor, bytes, count);
}

// The folder is synced once the new file has its name, so a power cut after
// the save reported success cannot take the name back.
QString fileSyncedInFolder;
QByteArray contentWhenFolderSynced;
int syncRecordingFolders(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode))
        contentWhenFolderSynced = contents(fileSyncedInFolder);
    return ::fsync(descriptor);
}

TEST(AtomicFileWriting, TheFolderIsSyncedAfterTheNewNameIsInPlace)
{
    QTemporaryDir dir;
    fileSyncedInFolder = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", fileSyncedInFolder));
    for (const FileWriteMode mode : {FileWriteMode::replace, FileWriteMode::createNew}) {
        const QString path =
            mode == FileWriteMode::replace ? fileSyncedInFolder : dir.filePath(QStringLiteral("new.png"));
        fileSyncedInFolder = path;
        contentWhenFolderSynced.clear();
        ASSERT_TRUE(
            writeFileAtomically("new", path, mode, FileWriteLinks::writeThrough, {.fsync = syncRecordingFolders}));
        EXPECT_EQ(contentWhenFolderSynced, "new") << int(mode);
    }
}

// Runs a save in another process and kills it at `phase` (see the probe).
void killSaveOf(const QString& file, const char* phase)
{
    QProcess probe;
    probe.start(QStringLiteral(NILT_KILLED_SAVE_PROBE), {file, QString::fromLatin1(phase)});
    EXPECT_TRUE(probe.waitForFinished(60'000));
    EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit) << probe.readAllStandardError().toStdString();
}

TEST(AtomicFileWriting, AKilledSaveLeavesNothingTheNextSaveCannotClear)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", path));

    // Where the file system allows it the data goes into a file with no
    // name until it is whole; only the save's lock stands beside the file.
    const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (probe >= 0) {
        ::close(probe);
        folderBeingWritten = dir.path();
        ASSERT_TRUE(writeFileAtomically("new", path, FileWriteMode::replace, FileWriteLinks::writeThrough,
                                        {.write = writeLookingAtTheFolder}));
        EXPECT_EQ(seenWhileWriting.size(), 2);
        EXPECT_EQ(seenWhileWriting.filter(QStringLiteral("poster")), QStringList{QStringLiteral("poster.niltproject")});
    }

    // A running save holds its temporary locked; files of the user's that
    // only look like ours, and one of another file, are no leftovers.
    const auto make = [&](const char* name) {
        const QByteArray file = QFile::encodeName(dir.filePath(QLatin1String(name)));
        const int descriptor = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_GE(descriptor, 0) << name;
        EXPECT_EQ(::write(descriptor, "partial", 7), 7);
        return descriptor;
    };
    const QStringList kept{QStringLiteral(".other.niltproject.nilt-killed"),
                           QStringLiteral(".poster.niltproject.nilt-"),
                           QStringLiteral(".poster.niltproject.nilt-notes"),
                           // As long as ours, the check of its random part wrong.
                           QStringLiteral(".poster.niltproject.nilt-0123456789ab000000"),
                           QStringLiteral(".nilt-save-notes"), QStringLiteral("poster.niltproject")};
    for (const QString& name : kept.mid(0, 5))
        ::close(make(QFile::encodeName(name).constData()));

    // What killed saves left, each beside its lock: the new data whole under
    // a temporary name, and a half-written export to a new name where the
    // file system has no hard links, which must not have taken its name.
    const QString exported = dir.filePath(QStringLiteral("export.png"));
    const auto leftovers = [&] {
        QStringList left = entries(dir);
        for (const QString& name : kept)
            left.removeOne(name);
        return left;
    };
    killSaveOf(path, "beforeRename");
    EXPECT_EQ(contents(path), "new");
    ASSERT_EQ(leftovers().size(), 2) << leftovers().join(u' ').toStdString();
    // The next save in the folder, of whatever file, clears them.
    killSaveOf(exported, "newNameWithoutLinks");
    EXPECT_FALSE(QFileInfo::exists(exported)) << "a torn file under the final name";
    ASSERT_EQ(leftovers().size(), 2) << leftovers().join(u' ').toStdString();
    EXPECT_EQ(leftovers().filter(QStringLiteral("poster")), QStringList{});
    EXPECT_EQ(leftovers().filter(QStringLiteral("export.png")).size(), 1);

    const int running = make(".poster.niltproject.nilt-running");
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    ASSERT_TRUE(writeFileAtomically("newer", path));
    EXPECT_EQ(contents(path), "newer");
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral(".poster.niltproject.nilt-running")});
    // And the next start.
    killSaveOf(path, "beforeRename");
    ASSERT_EQ(leftovers().size(), 3) << leftovers().join(u' ').toStdString();
    clearLeftoversOfKilledSaves();
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral(".poster.niltproject.nilt-running")});
    ::close(running);
}

// A folder its user may write and enter but not list takes a save as it
// takes a file made any other way. The superuser reads any folder, so as
// root the save runs as another user, whose folder it is.
TEST(AtomicFileWriting, AFolderThatCannotBeListedTakesASave)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("drop box"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QByteArray encoded = QFile::encodeName(folder);
    const QString path = folder + QStringLiteral("/poster.psd");
    const bool asAnotherUser = ::geteuid() == 0;
    if (asAnotherUser) {
        ASSERT_EQ(::chown(encoded.constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(encoded.constData(), 0300), 0);
    for (const char* round : {"new name", "replaced"}) {
        SCOPED_TRACE(round);
        if (asAnotherUser) {
            QProcess probe;
            probe.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                    || ::setresuid(65534, 65534, 65534) != 0)
                    ::_exit(4);
            });
            probe.start(QStringLiteral(NILT_KILLED_SAVE_PROBE), {path, QStringLiteral("save")});
            ASSERT_TRUE(probe.waitForFinished(60'000));
            EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        } else {
            const auto written = writeFileAtomically(QByteArray(4096, 'n'), path);
            EXPECT_TRUE(written) << written.error().toStdString();
        }
    }
    ASSERT_EQ(::chmod(encoded.constData(), 0700), 0);
    EXPECT_EQ(contents(path), QByteArray(4096, 'n'));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("poster.psd")});
}

TEST(AtomicFileWriting, WhatIsInTheWayIsNeverReplacedByTheWrongKindOfWrite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(writeFileAtomically("first", file, FileWriteMode::createNew));
    const auto again = writeFileAtomically("second", file, FileWriteMode::createNew);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), expectedMessage("a.png", "exists"));
    EXPECT_EQ(contents(file), "first");

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const auto folder = writeFileAtomically("x", dir.filePath(QStringLiteral("folder.png")));
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), expectedMessage("folder.png", "isFolder"));
    const auto noFolder = writeFileAtomically("x", dir.filePath(QStringLiteral("missing/b.png")));
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.error(), expectedMessage("b.png", "noFolder"));
    // A folder that is there but takes no files is not called missing.
    if (QFileInfo(QStringLiteral("/proc/self")).isDir()) {
        const auto inProc = writeFileAtomically("x", QStringLiteral("/proc/self/attr.psd"));
        ASSERT_FALSE(inProc);
        EXPECT_EQ(inProc.error().toStdString(), expectedMessage("attr.psd", "noNewFiles").toStdString());
    }

    // Through a link to an existing file: the target gets the bytes, the
    // link stays a link.
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(writeFileAtomically("through", link));
    EXPECT_EQ(contents(file), "through");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(entries(dir).size(), 3);
}

// What another program, or another save, does while a save writes its data.
std::function<void()> meanwhile;
ssize_t writeWhileSomethingHappens(int descriptor, const void* bytes, std::size_t count)
{
    if (meanwhile)
        std::exchange(meanwhile, nullptr)();
    return ::write(descriptor, bytes, count);
}

TEST(AtomicFileWriting, ALinkPutInPlaceOfTheFileIsNeverFollowed)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("script.sh"));
    const QString path = dir.filePath(QStringLiteral("x.psd"));
    ASSERT_TRUE(writeFileAtomically("#!/bin/sh", victim));
    const auto linkInPlace = [&] {
        QFile::remove(path);
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()), 0);
    };
    for (const FileWriteLinks links : {FileWriteLinks::writeThrough, FileWriteLinks::refuse}) {
        SCOPED_TRACE(int(links));
        QFile::remove(path);
        ASSERT_TRUE(writeFileAtomically("old", path));
        meanwhile = linkInPlace;
        const auto written =
            writeFileAtomically("new", path, FileWriteMode::replace, links, {.write = writeWhileSomethingHappens});
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), expectedMessage("x.psd", "isLink"));
        EXPECT_EQ(contents(victim), "#!/bin/sh");
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("script.sh"), QStringLiteral("x.psd")}));
    }
    // A caller that checked there was none has a link refused outright.
    const auto refused = writeFileAtomically("new", path, FileWriteMode::replace, FileWriteLinks::refuse);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), expectedMessage("x.psd", "isLink"));
    EXPECT_EQ(contents(victim), "#!/bin/sh");
}

TEST(AtomicFileWriting, ASecondSaveOfAFileBeingSavedIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.niltproject"));
    const QString other = dir.filePath(QStringLiteral("other.niltproject"));
    const QString link = dir.filePath(QStringLiteral("link.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", path));
    ASSERT_EQ(::symlink(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    std::vector<std::expected<void, QString>> meanwhileSaves;
    meanwhile = [&] {
        meanwhileSaves.push_back(writeFileAtomically("second", path));
        meanwhileSaves.push_back(writeFileAtomically("through the link", link));
        meanwhileSaves.push_back(writeFileAtomically("another file", other));
    };
    ASSERT_TRUE(writeFileAtomically("first", path, FileWriteMode::replace, FileWriteLinks::writeThrough,
                                    {.write = writeWhileSomethingHappens}));
    ASSERT_EQ(meanwhileSaves.size(), 3u);
    const char* refusedNames[] = {"poster.niltproject", "link.niltproject"};
    for (int i : {0, 1}) {
        ASSERT_FALSE(meanwhileSaves[i]) << i;
        EXPECT_EQ(meanwhileSaves[i].error(), expectedMessage(refusedNames[i], "beingSaved"));
    }
    EXPECT_TRUE(meanwhileSaves[2]);
    EXPECT_EQ(contents(path), "first");
    EXPECT_EQ(contents(other), "another file");
    // Once the first is done the file saves again.
    ASSERT_TRUE(writeFileAtomically("third", path));
    EXPECT_EQ(contents(path), "third");
}

TEST(AtomicFileWriting, AnotherEditorsSaveOfTheFileIsRefusedWhileItWrites)
{
    QTemporaryDir dir;
    // Another editor keeps its records elsewhere: another user, or another
    // session.
    QTemporaryDir otherData;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), otherData.path());
    const QString existing = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", existing));
    for (const char* name : {"poster.niltproject", "new.png"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(NILT_KILLED_SAVE_PROBE), {path, QStringLiteral("heldWhileWriting")});
        ASSERT_TRUE(first.waitForReadyRead(60'000)) << first.readAllStandardError().toStdString();
        ASSERT_EQ(first.readLine(), "writing\n");

        const auto second = writeFileAtomically("second", path);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error(), expectedMessage(name, "beingSaved"));

        first.closeWriteChannel();
        ASSERT_TRUE(first.waitForFinished(60'000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(contents(path), QByteArray(4096, 'n'));
        ASSERT_TRUE(writeFileAtomically("third", path));
        EXPECT_EQ(contents(path), "third");
    }
    EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("new.png"), QStringLiteral("poster.niltproject")}));
}

// Names up to the longest the folder holds, where the temporary's name is
// cut short: at 230 bytes it just fits whole.
TEST(AtomicFileWriting, EveryNameTheFolderHoldsSaves)
{
    QTemporaryDir dir;
    if (::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX) != 255)
        GTEST_SKIP() << "the lengths below are those of a folder that holds names of 255 bytes";
    const auto named = [](qsizetype bytes) { return QString(bytes - 4, u'p') + QStringLiteral(".psd"); };
    // Cut at 230 bytes, the euro sign (three bytes) would be split.
    const QString euros = QString(229, u'p') + QString(6, QChar(0x20ac)) + QStringLiteral("pppp.psd");
    const QStringList names{named(230), named(231), named(240), named(255), euros};
    ASSERT_EQ(QFile::encodeName(euros).size(), 255);

    const auto leftovers = [&] {
        QStringList left = entries(dir);
        for (const QString& name : names)
            left.removeOne(name);
        return left;
    };
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        const QString path = dir.filePath(name);
        const auto created = writeFileAtomically("new", path, FileWriteMode::createNew);
        ASSERT_TRUE(created) << created.error().toStdString();
        const auto replaced = writeFileAtomically("replaced", path);
        ASSERT_TRUE(replaced) << replaced.error().toStdString();
        EXPECT_EQ(contents(path), "replaced");
        EXPECT_EQ(leftovers(), QStringList{});
    }
    const auto tooLong = writeFileAtomically("x", dir.filePath(named(256)));
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error(), expectedMessage(named(256).toLatin1().constData(), "nameTooLong"));

    // What a killed save left goes with the next save in the folder, of any
    // name; the 240- and 255-byte names cut to the same temporary name.
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        const QString path = dir.filePath(name);
        const QByteArray before = contents(path);
        killSaveOf(path, "beforeRename");
        // Qt lists no name that is not whole UTF-8, so the folder is read
        // as the system gives it.
        DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData());
        ASSERT_NE(folder, nullptr);
        while (const dirent* entry = ::readdir(folder))
            EXPECT_TRUE(QUtf8StringView(entry->d_name).isValidUtf8()) << "a character cut in two";
        ::closedir(folder);
        const QStringList left = leftovers();
        ASSERT_FALSE(left.isEmpty());
        const QString& other = name == names.front() ? names.back() : names.front();
        ASSERT_TRUE(writeFileAtomically("other", dir.filePath(other)));
        EXPECT_EQ(leftovers(), QStringList{});
        EXPECT_EQ(contents(path), before);
        killSaveOf(path, "beforeRename");
        ASSERT_TRUE(writeFileAtomically("after the kill", path));
        EXPECT_EQ(leftovers(), QStringList{});

        killSaveOf(path, "beforeRename");
        clearLeftoversOfKilledSaves();
        EXPECT_EQ(leftovers(), QStringList{});
        EXPECT_EQ(contents(path), "after the kill");
    }
}

template <int error>
int fchmodFailingWith(int, mode_t)
{
    errno = error;
    return -1;
}
template <int error>
int linkatFailingWith(int, const char*, int, const char*, int)
{
    errno = error;
    return -1;
}

// A disk pulled out under a save: the data goes into a named temporary (no
// hard links, as on vfat), whose writes then fail as FUSE's do once its
// server is gone, and nothing can be taken away.
ssize_t namedWritesFailDiskGone(int descriptor, const void* bytes, std::size_t count)
{
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_nlink > 0) {
        (void)::write(descriptor, bytes, count / 2);
        errno = ENOTCONN;
        return -1;
    }
    return ::write(descriptor, bytes, count);
}
int unlinkatDiskGone(int, const char*, int)
{
    errno = ENOTCONN;
    return -1;
}
const FileWriteCalls diskPulledOut{
    .write = namedWritesFailDiskGone, .linkat = linkatFailingWith<EPERM>, .unlinkat = unlinkatDiskGone};

TEST(AtomicFileWriting, WhatASaveCouldNotTakeAwayGoesWithTheNextSaveOrStart)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.filePath(QStringLiteral("poster.psd"));
    ASSERT_TRUE(writeFileAtomically("old", path));
    const auto leftovers = [&] {
        QStringList left = entries(dir);
        left.removeOne(QStringLiteral("poster.psd"));
        left.removeOne(QStringLiteral("other.png"));
        return left;
    };
    const auto pullTheDiskOut = [&](const QString& file) {
        const auto written = writeFileAtomically(QByteArray(4096, 'n'), file, FileWriteMode::replace,
                                                 FileWriteLinks::writeThrough, diskPulledOut);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), expectedMessage(QFileInfo(file).fileName().toUtf8().constData(), "diskGone"));
        // The half-written temporary and the lock.
        ASSERT_EQ(leftovers().size(), 2) << leftovers().join(u' ').toStdString();
    };
    const auto saveElsewhere = [&] {
        ASSERT_TRUE(writeFileAtomically("x", elsewhere.filePath(QStringLiteral("a.png"))));
    };

    // A save of another file in the folder; a start that knows the folder as
    // the last save's, or as a recent document's.
    const struct {
        const char* what;
        std::function<void()> clear;
    } clears[] = {
        {"a save of another name",
         [&] { ASSERT_TRUE(writeFileAtomically("other", dir.filePath(QStringLiteral("other.png")))); }},
        {"a start after the save", [] { clearLeftoversOfKilledSaves(); }},
        {"a start that knows the folder from a recent document",
         [&] {
             saveElsewhere();
             clearLeftoversOfKilledSaves();
             ASSERT_EQ(leftovers().size(), 2) << "a folder the start did not know of";
             clearLeftoversOfKilledSaves({elsewhere.path(), dir.path()});
         }},
    };
    for (const auto& clear : clears) {
        SCOPED_TRACE(clear.what);
        pullTheDiskOut(path);
        clear.clear();
        EXPECT_EQ(leftovers(), QStringList{});
        EXPECT_EQ(contents(path), "old");
    }

    // What a save of another file that is under way holds is kept: its
    // lock, and a temporary it may not have locked yet.
    pullTheDiskOut(dir.filePath(QStringLiteral("busy.png")));
    const QStringList busy = leftovers();
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        FileSaveLock underWay;
        ASSERT_EQ(underWay.take(folder, "busy.png"), 0);
        ASSERT_TRUE(writeFileAtomically("newer", path));
        clearLeftoversOfKilledSaves({dir.path()});
        EXPECT_EQ(leftovers(), busy);
    }
    ::close(folder);
    ASSERT_TRUE(writeFileAtomically("newest", path));
    EXPECT_EQ(leftovers(), QStringList{});
}

// A save killed as it takes its lock away, the file already replaced.
TEST(AtomicFileWriting, AKillAsTheLockGoesLeavesALockTheNextStartClears)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", path));
    killSaveOf(path, "atLockRemoval");
    EXPECT_EQ(contents(path), QByteArray(4096, 'n'));
    ASSERT_EQ(entries(dir).size(), 2) << entries(dir).join(u' ').toStdString();
    clearLeftoversOfKilledSaves();
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("poster.niltproject")});
}

// Whether the name being saved was there while the data was written.
QString nameBeingWritten;
bool nameSeenWhileWriting = false;
ssize_t writeLookingForTheName(int descriptor, const void* bytes, std::size_t count)
{
    nameSeenWhileWriting = nameSeenWhileWriting || QFileInfo::exists(nameBeingWritten);
    return ::write(descriptor, bytes, count);
}

TEST(AtomicFileWriting, FileSystemsWithoutModesOrHardLinksSaveEveryTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", path));
    const struct {
        const char* what;
        int (*fchmod)(int, mode_t);
    } modeless[] = {{"ENOSYS", fchmodFailingWith<ENOSYS>},
                    {"EPERM", fchmodFailingWith<EPERM>},
                    {"EOPNOTSUPP", fchmodFailingWith<EOPNOTSUPP>}};
    for (const auto& system : modeless) {
        SCOPED_TRACE(system.what);
        for (const char* content : {"once", "twice"}) {
            const auto written = writeFileAtomically(content, path, FileWriteMode::replace,
                                                     FileWriteLinks::writeThrough, {.fchmod = system.fchmod});
            ASSERT_TRUE(written) << written.error().toStdString();
            EXPECT_EQ(contents(path), content);
        }
    }

    const struct {
        const char* what;
        int (*linkat)(int, const char*, int, const char*, int);
    } linkless[] = {{"EPERM", linkatFailingWith<EPERM>},
                    {"EOPNOTSUPP", linkatFailingWith<EOPNOTSUPP>},
                    {"EXDEV", linkatFailingWith<EXDEV>}};
    for (const auto& system : linkless) {
        SCOPED_TRACE(system.what);
        const FileWriteCalls calls{.write = writeLookingForTheName, .linkat = system.linkat};
        nameBeingWritten = dir.filePath(QStringLiteral("new.png"));
        nameSeenWhileWriting = false;
        const auto exported = writeFileAtomically("export", nameBeingWritten, FileWriteMode::createNew,
                                                  FileWriteLinks::writeThrough, calls);
        ASSERT_TRUE(exported) << exported.error().toStdString();
        EXPECT_FALSE(nameSeenWhileWriting) << "the final name showed a file not yet whole";
        EXPECT_EQ(contents(nameBeingWritten), "export");
        const auto again = writeFileAtomically("again", nameBeingWritten, FileWriteMode::createNew,
                                               FileWriteLinks::writeThrough, calls);
        ASSERT_FALSE(again);
        EXPECT_EQ(again.error(), expectedMessage("new.png", "exists"));
        const auto replaced =
            writeFileAtomically("replaced", path, FileWriteMode::replace, FileWriteLinks::writeThrough, calls);
        ASSERT_TRUE(replaced) << replaced.error().toStdString();
        EXPECT_EQ(contents(path), "replaced");
        EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("new.png"), QStringLiteral("poster.niltproject")}));
        QFile::remove(nameBeingWritten);
    }
}

TEST(AtomicFileWriting, AReadOnlyOrHardLinkedFileIsRefusedAndTheOwnerKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const auto readOnly = writeFileAtomically("new", path);
    ASSERT_FALSE(readOnly);
    EXPECT_EQ(readOnly.error(), expectedMessage("poster.niltproject", "readOnlyFile"));
    EXPECT_EQ(contents(path), "old");

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString second = dir.filePath(QStringLiteral("second name.niltproject"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    const auto linked = writeFileAtomically("new", path);
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error(), expectedMessage("poster.niltproject", "hardLinked"));
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(contents(second), "old");
    ASSERT_TRUE(QFile::remove(second));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("poster.niltproject")});

    // Only the superuser may give a file to another user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4242, 4343), 0);
        ASSERT_TRUE(writeFileAtomically("new", path));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_uid, 4242u);
        EXPECT_EQ(status.st_gid, 4343u);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_EQ(contents(path), "new");
    }
}

TEST(AtomicFileWriting, ReasonsAreInPlainWords)
{
    const struct {
        int error;
        const char* key;
    } reasons[] = {{ENOSPC, "noSpace"},      {EDQUOT, "quota"},       {EROFS, "readOnly"},
                   {EACCES, "accessDenied"}, {EPERM, "accessDenied"}, {EIO, "inputOutput"},
                   {ELOOP, "isLink"},        {ENOTCONN, "diskGone"},  {ENODEV, "diskGone"}};
    for (const auto& reason : reasons)
        EXPECT_EQ(fileWriteFailureReason(reason.error),
                  L10n::string(QStringLiteral("imageEditor.error.writeReason.") + QLatin1String(reason.key)))
            << reason.key;
    EXPECT_EQ(L10n::string(QStringLiteral("imageEditor.error.writeReason.noSpace")),
              QStringLiteral("no space left on the disk"));
}

} // namespace
} // namespace nilt
