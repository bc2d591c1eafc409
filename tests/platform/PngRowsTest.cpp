// The PNG rows undone on the direct road: every filter after every other,
// at every colour type and depth, and images decoded into memory another
// image let go, each against what Qt's reader read of the same file.

#include "platform/ImageCodecs.h"
#include "platform/LargeImageBuffer.h"
#include "platform/PngCodec.h"
#include "platform/WorkingFormat.h"
#include "PngTestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace nilt {
namespace {

using test::chunk;
using test::pngOfFilteredRows;
using test::qtRead;

// A file of each colour type and depth made by hand from filtered rows of
// any bytes: every filter after every other (filters 0 to 4 twice over,
// then every second one: 0, 2, 4, 1, 3, ...), then runs of Average and
// Paeth rows in every order and longer than those undone together, at
// widths where a row's end falls at many places in a 16-byte step and in
// each kernel's wider ones, and below the rows of a run.
// Palettes have an entry for every index; a transparency chunk, where the
// case has one, keys a grey that the random bytes hit.
TEST(PngCodec, UndoesEveryFilterAfterEveryOtherAtOddWidths)
{
    const struct {
        int colorType;
        int depth;
        bool transparency;
    } cases[] = {
        {PNG_COLOR_TYPE_RGB, 8, false},        {PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        {PNG_COLOR_TYPE_RGB, 16, false},       {PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {PNG_COLOR_TYPE_GRAY, 8, false},       {PNG_COLOR_TYPE_GRAY, 8, true},
        {PNG_COLOR_TYPE_GRAY, 16, false},      {PNG_COLOR_TYPE_GRAY, 2, true},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
        {PNG_COLOR_TYPE_PALETTE, 8, false},    {PNG_COLOR_TYPE_PALETTE, 8, true},
        {PNG_COLOR_TYPE_PALETTE, 4, false},    {PNG_COLOR_TYPE_PALETTE, 1, true},
    };
    std::mt19937 random(11);
    for (const auto& c : cases) {
        const int channels = c.colorType == PNG_COLOR_TYPE_RGB          ? 3
                             : c.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                             : c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
        QByteArray extra;
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
            QByteArray palette, alphas;
            for (int i = 0; i < 1 << c.depth; ++i) {
                palette += char(i * 37), palette += char(255 - i), palette += char(i * 11 + 5);
                alphas += char(i * 73 + 1);
            }
            extra = chunk("PLTE", palette);
            if (c.transparency)
                extra += chunk("tRNS", alphas.left(alphas.size() * 2 / 3 + 1));
        } else if (c.transparency) {
            extra = chunk("tRNS", QByteArray("\0\1", 2));
        }
        for (const int width : {1, 2, 3, 5, 7, 16, 33, 101}) {
            const int rowBytes = (width * channels * c.depth + 7) / 8;
            const int bpp = std::max(1, channels * c.depth / 8);
            static constexpr char runs[] = {3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 3, 4, 3, 4, 4, 3, 3, 4, 3, 2, 4, 4, 3, 1};
            const int height = 25 + int(std::size(runs));
            QByteArray filtered;
            for (int y = 0; y < height; ++y) {
                filtered += y < 10 ? char(y % 5) : y < 25 ? char((y * 2) % 5) : runs[y - 25];
                for (int i = 0; i < rowBytes; ++i)
                    filtered += char(random() % 256);
            }
            const QByteArray png = pngOfFilteredRows(width, height, c.depth, c.colorType, filtered, extra);
            SCOPED_TRACE(testing::Message()
                         << "colour type " << c.colorType << ", " << c.depth << " bits"
                         << (c.transparency ? ", tRNS" : "") << ", " << bpp << " bytes a pixel, width " << width);
            const auto decoded = ImageCodecs::decode(png);
            ASSERT_TRUE(decoded.has_value()) << qPrintable(decoded.error().description);
            const QImage expected = qtRead(png);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(*decoded, expected);
        }
    }
}

// A large image is decoded into the memory another of its size let go,
// whose bytes are that image's: each of the new one's must be written, the
// key colour's clear pixels among them.
TEST(PngCodec, ALargeImageDecodedWhereAnotherWasLetGoHoldsOnlyItsOwnPixels)
{
    const int width = 2048; // 9 MB of pixels: memory the process keeps for reuse
    const int height = 1100;
    const auto greyFile = [&](const std::function<char(int)>& sample) {
        QByteArray filtered;
        for (int y = 0; y < height; ++y) {
            filtered += char(0);
            for (int x = 0; x < width; ++x)
                filtered += sample(y * width + x);
        }
        return pngOfFilteredRows(width, height, 8, 0, filtered, chunk("tRNS", QByteArray("\0\1", 2)));
    };
    const std::int64_t keptBefore = largeBufferBytesKeptAsSpares();
    {
        const auto white = ImageCodecs::decode(greyFile([](int) { return char(255); }));
        ASSERT_TRUE(white.has_value());
    }
    ASSERT_GT(largeBufferBytesKeptAsSpares(), keptBefore) << "the image's memory was not kept for reuse";
    const QByteArray keyed = greyFile([](int i) { return char(i * 7 % 5); });
    const auto decoded = ImageCodecs::decode(keyed);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, qtRead(keyed));
}

// Older system headers lack the name of the advice that collapses a range
// into huge pages at once.
#ifdef MADV_COLLAPSE
constexpr int collapseAdvice = MADV_COLLAPSE;
#else
constexpr int collapseAdvice = 25;
#endif

// A 16-bit file is inflated into its image's own buffer, past the pixels;
// once the rows are laid out those pages hold nothing the image needs, and
// kept they would double its memory for as long as it lives.
TEST(PngCodec, ASixteenBitImageKeepsNoMemoryPastItsPixels)
{
    const int width = 2048; // 8 MB of pixels, 16 MB of 16-bit rows inflated
    const int height = 1024;
    QByteArray filtered;
    filtered.reserve(qsizetype(width * 8 + 1) * height);
    for (int y = 0; y < height; ++y) {
        filtered += char(0);
        for (int x = 0; x < width * 8; ++x)
            filtered += char((x * 7 + y * 13) & 0xff);
    }
    const QByteArray file = pngOfFilteredRows(width, height, 16, 6, filtered);
    const auto decoded = PngCodec::decode(file);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, qtRead(file));

    // The whole pages from the pixels' end over the rows inflated past them.
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(decoded->constBits()) + decoded->sizeInBytes();
    const std::uintptr_t first = (end + page - 1) / page * page;
    const std::uintptr_t last = (end + std::uintptr_t(filtered.size() - decoded->sizeInBytes())) / page * page;
    ASSERT_GT(last, first);
    // The kernel may collapse the huge pages across those pages whenever it
    // scans, which would make them present again: asked to at once (where
    // it can be asked, from Linux 6.1 on).
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    for (std::uintptr_t block = first / hugePage * hugePage; block < last; block += hugePage)
        (void)madvise(reinterpret_cast<void*>(block), hugePage, collapseAdvice);
    std::vector<unsigned char> resident((last - first) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(first), last - first, resident.data()), 0);
    EXPECT_EQ(std::ranges::count_if(resident, [](unsigned char flags) { return (flags & 1) != 0; }), 0);
}

// A 16-bit RGBA file inflates to twice its image's pixels. Its image let
// go, the memory kept is the pixels' size, which the next image of that
// size takes (a layer's copy, another decode); the next decode there holds
// only its own pixels.
TEST(PngCodec, ASixteenBitImageLetGoLeavesMemoryOfItsPixelsSize)
{
    const int side = 2560; // 25 MB of pixels, a size no other case here takes
    const auto file = [&](int seed) {
        QByteArray filtered;
        filtered.reserve(qsizetype(side * 8 + 1) * side);
        for (int y = 0; y < side; ++y) {
            filtered += char(y % 5); // every filter in turn
            for (int x = 0; x < side * 8; ++x)
                filtered += char((x * 7 + y * seed) & 0xff);
        }
        return pngOfFilteredRows(side, side, 16, 6, filtered, {}, 1);
    };
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::uintptr_t firstPage = 0;
    qsizetype pixelBytes = 0;
    const std::int64_t keptBefore = largeBufferBytesKeptAsSpares();
    {
        const QByteArray first = file(13);
        const auto decoded = PngCodec::decode(first);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, qtRead(first));
        firstPage = reinterpret_cast<std::uintptr_t>(decoded->constBits()) / page * page;
        pixelBytes = decoded->sizeInBytes();
    }
    const std::int64_t kept = largeBufferBytesKeptAsSpares() - keptBefore;
    ASSERT_GE(kept, pixelBytes) << "the image's memory was not kept for reuse";
    EXPECT_LT(kept, pixelBytes + (qsizetype(2) << 20)) << "kept with the bytes inflated past the pixels";
    {
        QImage layer(side, side, workingFormat);
        layer.fill(0);
        const QImage next = largeImageCopy(layer);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next.constBits()) / page * page, firstPage);
    }
    const QByteArray second = file(29);
    const auto decoded = PngCodec::decode(second);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, qtRead(second));
}

} // namespace
} // namespace nilt
