/*
 * Assembles image resource sections byte by byte and checks what PSDImageResources and PSDReader
 * take from them: saved paths, the colour profile and alpha channel names. The path helpers make
 * single records, which are joined into the data of a resource block. The profile cases go through
 * a whole built file, while paths and names are read straight from the section. Each kind of data
 * is also given damaged or unusable, to fix whether the reader drops the data or refuses the file.
 */
#include "PSDTestFiles.h"

#include "formats/psd/PSDImageResources.h"
#include "formats/psd/PSDReader.h"

#include <QColorSpace>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace test::psd;
using namespace PSDByteWriting;

// A path record is 26 bytes: two 16-bit fields and 22 of filler. The selector is 0 for a closed
// subpath and 3 for an open one, and `count` must match the knots that follow.
QByteArray pathLength(std::uint16_t selector, std::uint16_t count)
{
    QByteArray out;
    appendUInt16(out, selector);
    appendUInt16(out, count);
    return out + QByteArray(22, '\0');
}

// Also 26 bytes: the selector and three points, y before x, in fixed point with 24 fraction bits,
// so 0.5 becomes 8388608. Repeating one point as both handles and anchor gives straight sides.
QByteArray pathKnot(std::uint16_t selector, double x, double y)
{
    QByteArray out;
    appendUInt16(out, selector);
    for (int i = 0; i < 3; ++i) {
        appendInt32(out, std::int32_t(y * 16777216.0));
        appendInt32(out, std::int32_t(x * 16777216.0));
    }
    return out;
}

const QByteArray triangle = pathLength(0, 3) + pathKnot(1, 0.5, 0) + pathKnot(2, 1, 1) + pathKnot(2, 0, 1);

TEST(PSDImageResources, SavedPaths)
{
    const QByteArray openLine = pathLength(3, 2) + pathKnot(4, 0, 0) + pathKnot(5, 1, 1);
    // The last block has another signature and a single byte of data, so the reader must step over
    // a foreign block and its pad byte.
    const QByteArray section = resource(2000, triangle, QStringLiteral("Outline"))
                               + resource(2001, triangle + openLine) // closed and open mixed: no path
                               + resource(2002, openLine) // unnamed: named by its ordinal
                               + resource(1, QByteArray("x"), {}, QStringLiteral("PHUT"));
    const auto paths = PSDImageResources::readSavedPaths(section, 200, 100);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].name, QStringLiteral("Outline"));
    EXPECT_TRUE(paths[0].isClosed);
    // Knots are fractions of the size passed in: (1, 1) on 200 by 100 is (200, 100).
    EXPECT_EQ(paths[0].subpaths[0][1].point, QPointF(200, 100));
    // The ordinal counts the paths kept, not the blocks: the dropped 2001 uses up no number, so
    // 2002 is the second.
    EXPECT_EQ(paths[1].name, QStringLiteral("路径 2"));
    EXPECT_FALSE(paths[1].isClosed);

    // A block that runs past the section discards every path found.
    QByteArray broken = section + resource(2003, triangle);
    // The triangle is four records, 104 bytes; its block still claims 104 but only 94 are left.
    broken.chop(10);
    EXPECT_TRUE(PSDImageResources::readSavedPaths(broken, 200, 100).empty());
}

TEST(PSDImageResources, ProfilesAndChannelNames)
{
    File file;
    file.resources = resource(1039, QColorSpace(QColorSpace::DisplayP3).iccProfile());
    auto parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(parsed->colorSpace);
    EXPECT_EQ(*parsed->colorSpace, QColorSpace(QColorSpace::DisplayP3));
    EXPECT_FALSE(parsed->ignoredColorProfile);

    // Unlike a block cut short, a whole block with unusable contents leaves the file readable and
    // only sets the flag.
    file.resources = resource(1039, QByteArray("not a profile"));
    parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->colorSpace);
    EXPECT_TRUE(parsed->ignoredColorProfile);

    // A truncated block met while looking for the profile fails the read.
    file.resources = resource(1039, QByteArray("abcdef")).left(16);
    // The block header takes 12 bytes, so 4 of the 6 data bytes remain. The file states the
    // shortened section's length correctly, which leaves the block itself as the only thing wrong.
    const auto truncated = PSDReader::parse(build(file));
    ASSERT_FALSE(truncated);
    EXPECT_EQ(truncated.error(), ImageEditorPSDCodecError::invalidFile);

    // Each name is a length byte and its text, padded to an even size: "abc" fills 4 bytes, "de"
    // needs a zero after its 3. The literals are split because a hex escape would swallow the
    // letters a to f that follow it.
    EXPECT_EQ(PSDImageResources::alphaChannelNames(resource(1006, QByteArray("\x03"
                                                                             "abc"
                                                                             "\x02"
                                                                             "de\0",
                                                                             8))),
              (std::vector<QString>{"abc", "de"}));
    // The last name has an even length and no pad byte: no names at all.
    EXPECT_TRUE(PSDImageResources::alphaChannelNames(resource(1006, QByteArray("\x02"
                                                                               "de",
                                                                               3)))
                    .empty());
}

} // namespace
} // namespace nilt
