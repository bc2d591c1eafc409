// The private folder behind the file URLs of copies: it must not grow
// without bound, one file per copy, for as long as the user works.
#include "platform/ClipboardTemporaryFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(ClipboardFolder, KeepsOnlyTheMostRecentEntriesBeforeEachNewFile)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    const std::optional<QString> folder = ClipboardTemporaryFiles::folder();
    ASSERT_TRUE(folder);
    ASSERT_TRUE(folder->startsWith(runtime.path()));
    // 40 older copies, the lower numbers the older, and a stray sub-folder.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < 40; ++i) {
        QFile file(QDir(*folder).filePath(QStringLiteral("old-%1.png").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // A byte still buffered would be written at close and stamp the
        // file with the current time, undoing the one set here.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(base.addSecs(i), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(*folder).mkdir(QStringLiteral("keep-me")));

    const std::optional<QString> written =
        ClipboardTemporaryFiles::write(QStringLiteral("new.png"), QStringLiteral("png"), "png");
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(written);

    const QStringList files = QDir(*folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), ClipboardTemporaryFiles::keptEntries + 1);
    EXPECT_TRUE(files.contains(QStringLiteral("new.png")));
    EXPECT_TRUE(files.contains(QStringLiteral("old-39.png")));
    EXPECT_TRUE(files.contains(QStringLiteral("old-10.png")));
    EXPECT_FALSE(files.contains(QStringLiteral("old-9.png"))) << "the oldest go first";
    EXPECT_TRUE(QDir(*folder).exists(QStringLiteral("keep-me")));
}

} // namespace
} // namespace nilt
