/*
 * Checks that the data folder under XDG_DATA_HOME is made private to its user, closed when it
 * exists too open, and refused when it cannot be a folder or belongs to someone else. The fixture
 * gives each test a fresh temporary directory and points the variable at a subfolder that does not
 * exist yet, so a test builds just the starting state it needs. It then calls ensureExists() and
 * compares the result, or the error text, with what is on disk.
 */
#include "platform/AppDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Points XDG_DATA_HOME into a temporary folder for one test; QStandardPaths
// reads the variable on every call.
class AppDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = qgetenv("XDG_DATA_HOME");
        setDataHome(dir_.filePath(u"data"_s));
    }
    void TearDown() override
    {
        // A null array means the variable was unset, which differs from set but empty, so it is
        // unset again instead of being written back as empty.
        if (previous_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previous_);
    }
    static void setDataHome(const QString& path) { qputenv("XDG_DATA_HOME", QFile::encodeName(path)); }
    static mode_t modeOf(const QString& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        // Drops the file type bits but keeps setuid, setgid and sticky, so a comparison with 0700
        // also fails on a stray special bit.
        return info.st_mode & 07777;
    }

    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST_F(AppDataFolderTest, IsMadePrivateWithItsMissingParents)
{
    const QString expected = dir_.filePath(u"data/Nilt"_s);
    EXPECT_EQ(AppDataFolder::location(), expected);
    EXPECT_FALSE(QFileInfo::exists(expected)) << "location() must not create anything";
    // Under this mask a folder asked for with 0777 would come out as 0755, so finding 0700 below
    // cannot be owed to a strict umask of the caller. The mask belongs to the whole process and is
    // put back before an assertion can leave the test.
    const mode_t oldMask = ::umask(0022);
    const auto made = AppDataFolder::ensureExists();
    ::umask(oldMask);
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(*made, expected);
    EXPECT_EQ(modeOf(expected), 0700u);
    EXPECT_EQ(modeOf(dir_.filePath(u"data"_s)), 0700u);
    EXPECT_TRUE(AppDataFolder::ensureExists()) << "a second call finds it";
}

TEST_F(AppDataFolderTest, AnExistingFolderOpenToOthersIsClosedButItsParentIsLeftAlone)
{
    const QString parent = dir_.filePath(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(parent + u"/Nilt"_s));
    ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(parent + u"/Nilt"_s).constData(), 0777), 0);
    ASSERT_TRUE(AppDataFolder::ensureExists());
    EXPECT_EQ(modeOf(parent + u"/Nilt"_s), 0700u);
    EXPECT_EQ(modeOf(parent), 0755u);
}

TEST_F(AppDataFolderTest, WhatCannotBeAFolderIsAnErrorNamingThePath)
{
    // A file where the folder belongs, and a file where a parent belongs:
    // both fail even for root, who may write anywhere.
    const QString data = dir_.filePath(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    QFile inTheWay(data + u"/Nilt"_s);
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    auto result = AppDataFolder::ensureExists();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().contains(data + u"/Nilt"_s)) << result.error().toStdString();

    setDataHome(data + u"/Nilt/deeper"_s);
    result = AppDataFolder::ensureExists();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().contains(u"Nilt/deeper"_s)) << result.error().toStdString();
}

TEST_F(AppDataFolderTest, AFolderOfAnotherUserIsRefusedNotTakenOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QString folder = dir_.filePath(u"data/Nilt"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    const auto result = AppDataFolder::ensureExists();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().contains(u"another user"_s)) << result.error().toStdString();
    // Root could have changed the mode, so an untouched 0755 shows the refusal came before any
    // attempt to close the folder.
    EXPECT_EQ(modeOf(folder), 0755u);
}

} // namespace
} // namespace nilt
