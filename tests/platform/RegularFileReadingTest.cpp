/*
 * Checks which paths readRegularFile reads and with which error kind it refuses the others, on
 * files made in a temporary folder. A table pairs each path and limit with the expected refusal,
 * and the image decoder is then given the same FIFO.
 */
#include "platform/ImageCodecs.h"
#include "platform/RegularFileReading.h"
#include "support/FifoFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace nilt {
namespace {

using ReadErrorKind = RegularFileReadError::Kind;

TEST(RegularFileReading, ReadsRegularFilesUpToTheLimitAndRefusesEverythingElseUnopened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString regular = dir.filePath(QStringLiteral("ten"));
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ten bytes, so that limit 10 is just enough and limit 9 is one too few.
    file.write(QByteArray(10, 'x'));
    file.close();
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(regular, link));
    // Opening a FIFO to read can block until a writer comes, so a reader that opened it first
    // could hang here.
    test::FifoFile fifo(dir.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(fifo.isValid());

    struct Case {
        QString path;
        qint64 limit;
        // Empty when the file must be read.
        std::optional<ReadErrorKind> refusal;
    };
    const std::vector<Case> cases{
        {regular, 10, std::nullopt},
        {link, 10, std::nullopt},
        {regular, 9, ReadErrorKind::tooLarge},
        {dir.path(), 10, ReadErrorKind::folder},
        {fifo.path(), 10, ReadErrorKind::notRegularFile},
        {QStringLiteral("/dev/zero"), 10, ReadErrorKind::notRegularFile},
        {dir.filePath(QStringLiteral("missing")), 10, ReadErrorKind::unreadable},
    };
    for (const Case& c : cases) {
        const auto read = readRegularFile(c.path, c.limit);
        if (!c.refusal) {
            // A failed read becomes an empty array, which shows up as a mismatch.
            EXPECT_EQ(read.value_or(QByteArray()), QByteArray(10, 'x')) << qPrintable(c.path);
            continue;
        }
        ASSERT_FALSE(read) << qPrintable(c.path);
        EXPECT_EQ(read.error().kind, *c.refusal) << qPrintable(c.path);
        EXPECT_FALSE(describe(read.error()).isEmpty()) << qPrintable(c.path);
    }

    // Image files named by a path take the same road.
    const auto image = ImageCodecs::decodeFile(fifo.path());
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().kind, ImageCodecError::Kind::unreadableFile);
}

} // namespace
} // namespace nilt
