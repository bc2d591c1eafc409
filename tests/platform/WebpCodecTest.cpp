#include "platform/ImageCodecs.h"

#include "WebpTestFiles.h"
#include "support/AddressSpaceCap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nilt {
namespace {

using Kind = ImageCodecError::Kind;

// An index beyond a lossless file's palette is transparent black, whatever
// the header's hint that the file has no alpha says.
TEST(WebpCodec, IndicesBeyondThePaletteAreTransparentBlack)
{
    for (const bool alphaHint : {false, true}) {
        SCOPED_TRACE(alphaHint ? "alpha hinted" : "no alpha hinted");
        const int width = 20;
        const int height = 3;
        // Bits 3 and 7: every fourth pixel's index is 1, past the one colour.
        const auto decoded = ImageCodecs::decode(test::oneColourWebp(width, height, 0xffd02010, 0x88, alphaHint));
        ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
        ASSERT_EQ(decoded->size(), QSize(width, height));
        ASSERT_EQ(decoded->format(), QImage::Format_RGBA8888_Premultiplied);
        int transparent = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb expected = x % 4 == 3 ? qRgba(0, 0, 0, 0) : qRgba(0xd0, 0x20, 0x10, 0xff);
                ASSERT_EQ(decoded->pixel(x, y), expected) << "at " << x << ", " << y;
                transparent += qAlpha(decoded->pixel(x, y)) == 0;
            }
        }
        EXPECT_EQ(transparent, width * height / 4);
    }
}

// The largest lossless image a side may have needs a gigabyte for its
// pixels and another for libwebp's: with room for only the first, the
// decode says memory ran short, not that the file is damaged. Run in a
// child process, whose address space alone is limited.
TEST(WebpCodec, ALosslessDecodeShortOfMemorySaysSo)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the sanitizer's allocator stops the program when the cap refuses it";
    const auto small = ImageCodecs::decode(test::oneColourWebp(5, 4, 0xff00ff00));
    ASSERT_TRUE(small) << qPrintable(small.error().description);
    EXPECT_EQ(small->pixel(4, 3), qRgb(0, 0xff, 0));
    const QByteArray bytes = test::oneColourWebp(16383, 16383, 0xff00ff00);
    const rlim_t inUse = test::addressSpaceHeld();
    ASSERT_GT(inUse, 0u);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlim_t limit = inUse + (rlim_t(3) << 29); // 1.5 GiB more
        const rlimit bounds{limit, limit};
        if (setrlimit(RLIMIT_AS, &bounds) != 0)
            _exit(100);
        const auto decoded = ImageCodecs::decode(bytes);
        _exit(decoded ? 101 : int(decoded.error().kind));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), int(Kind::outOfMemory))
        << "kinds are numbered from 0 in their order; 100: no limit set, 101: the image decoded";
}

} // namespace
} // namespace nilt
