// Files written whole or not at all, and failures told in plain words with
// the file's name.
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
        {"full disk while writing", {fullAfterSomeBytes, ::fsync, ::close}, "noSpace"},
        {"quota reported at close", {::write, ::fsync, quotaAtClose}, "quota"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        const auto written = writeFileAtomically("new content", path, FileWriteMode::replace, failure.calls);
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
        ASSERT_TRUE(writeFileAtomically("new", path, mode, {::write, syncRecordingFolders, ::close}));
        EXPECT_EQ(contentWhenFolderSynced, "new") << int(mode);
    }
}

TEST(AtomicFileWriting, AKilledSaveLeavesNothingTheNextSaveCannotClear)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.niltproject"));
    ASSERT_TRUE(writeFileAtomically("old", path));

    // Where the file system allows it the data goes into a file with no
    // name until it is whole.
    const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (probe >= 0) {
        ::close(probe);
        folderBeingWritten = dir.path();
        ASSERT_TRUE(
            writeFileAtomically("new", path, FileWriteMode::replace, {writeLookingAtTheFolder, ::fsync, ::close}));
        EXPECT_EQ(seenWhileWriting, QStringList{QStringLiteral("poster.niltproject")});
    }

    // Named temporaries: two a killed save of this file left (one between
    // naming and renaming), one a running save holds, one of another file
    // and one that only looks like ours.
    const auto make = [&](const char* name) {
        const QByteArray file = QFile::encodeName(dir.filePath(QLatin1String(name)));
        const int descriptor = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_GE(descriptor, 0) << name;
        EXPECT_EQ(::write(descriptor, "partial", 7), 7);
        return descriptor;
    };
    ::close(make(".poster.niltproject.nilt-killed1"));
    ::close(make(".poster.niltproject.nilt-killed2"));
    const int running = make(".poster.niltproject.nilt-running");
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    ::close(make(".other.niltproject.nilt-killed"));
    ::close(make(".poster.niltproject.nilt-"));

    ASSERT_TRUE(writeFileAtomically("newer", path));
    EXPECT_EQ(contents(path), "newer");
    QStringList left = entries(dir);
    left.sort();
    EXPECT_EQ(left, (QStringList{
                        QStringLiteral(".other.niltproject.nilt-killed"), QStringLiteral(".poster.niltproject.nilt-"),
                        QStringLiteral(".poster.niltproject.nilt-running"), QStringLiteral("poster.niltproject")}));
    ::close(running);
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

TEST(AtomicFileWriting, ReasonsAreInPlainWords)
{
    const struct {
        int error;
        const char* key;
    } reasons[] = {{ENOSPC, "noSpace"},      {EDQUOT, "quota"},       {EROFS, "readOnly"},
                   {EACCES, "accessDenied"}, {EPERM, "accessDenied"}, {EIO, "inputOutput"}};
    for (const auto& reason : reasons)
        EXPECT_EQ(fileWriteFailureReason(reason.error),
                  L10n::string(QStringLiteral("imageEditor.error.writeReason.") + QLatin1String(reason.key)))
            << reason.key;
    EXPECT_EQ(L10n::string(QStringLiteral("imageEditor.error.writeReason.noSpace")),
              QStringLiteral("no space left on the disk"));
}

} // namespace
} // namespace nilt
