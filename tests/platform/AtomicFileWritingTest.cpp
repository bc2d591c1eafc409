// Files written whole or not at all, and failures told in plain words with
// the file's name.
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    } reasons[] = {{ENOSPC, "noSpace"}, {EDQUOT, "quota"},         {EROFS, "readOnly"},
                   {EACCES, "accessDenied"}, {EPERM, "accessDenied"}, {EIO, "inputOutput"}};
    for (const auto& reason : reasons)
        EXPECT_EQ(fileWriteFailureReason(reason.error),
                  L10n::string(QStringLiteral("imageEditor.error.writeReason.") + QLatin1String(reason.key)))
            << reason.key;
    EXPECT_EQ(L10n::string(QStringLiteral("imageEditor.error.writeReason.noSpace")), QStringLiteral("no space left on the disk"));
}

} // namespace
} // namespace nilt
