// Where each row of an image holds pixels, and the longest opaque run in it:
// the compositor reads only within the one and does not read under the
// other, so both must be exact at every edge.

#include "platform/PlatformImage.h"
#include "pixels/ImageRowSpans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace nilt {
namespace {

// A row written as one character a pixel: '.' clear, 's' semi-transparent,
// 'o' opaque.
std::vector<uint8_t> rowOf(const std::string& pixels)
{
    std::vector<uint8_t> row;
    for (const char c : pixels) {
        const uint8_t alpha = c == '.' ? 0 : c == 's' ? 128 : 255;
        row.insert(row.end(), {uint8_t(alpha / 2), uint8_t(alpha / 3), 0, alpha});
    }
    return row;
}

TEST(ImageRowSpans, FindsTheVisibleColumnsAndTheLongestOpaqueRun)
{
    struct Case {
        std::string pixels;
        int first, end, opaqueFirst, opaqueEnd;
    };
    const std::vector<Case> cases{
        {"..........", 10, 10, 10, 10},
        {"s", 0, 1, 0, 0},
        {"o", 0, 1, 0, 1},
        {".........s", 9, 10, 9, 9},
        {"s.........", 0, 1, 0, 0},
        {"...ss.o.ss.......", 3, 10, 6, 7},
        {"..sooosoooooos..s", 2, 17, 7, 13},
        {"oooosssooooo.", 0, 12, 7, 12},
        {"oooooooooooooooooooooo", 0, 22, 0, 22},
        {"sssssssssssssssssssss.", 0, 21, 0, 0},
        {".......oooooooooooooo.......", 7, 21, 7, 21},
    };
    for (const Case& c : cases) {
        for (const auto ofRow : {ImageRowSpans::ofRow, ImageRowSpans::ofRowFourAtATime}) {
            SCOPED_TRACE(c.pixels);
            const std::vector<uint8_t> row = rowOf(c.pixels);
            const ImageRowSpans::Span span = ofRow(row.data(), int(c.pixels.size()), true);
            EXPECT_EQ(span.first, c.first);
            EXPECT_EQ(span.end, c.end);
            EXPECT_EQ(span.opaqueEnd - span.opaqueFirst, c.opaqueEnd - c.opaqueFirst);
            if (c.opaqueEnd > c.opaqueFirst) {
                EXPECT_EQ(span.opaqueFirst, c.opaqueFirst);
                EXPECT_EQ(span.opaqueEnd, c.opaqueEnd);
            }
        }
    }
}

// Rows of runs of every length about the widths the search takes at once
// (four and eight pixels), each found by both searches as a plain walk
// over the pixels finds it: the first of equally long opaque runs.
TEST(ImageRowSpans, FindsTheSpansOfRowsOfEveryRunLength)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> runLength(1, 19);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string pixels;
        const int runs = trial % 9;
        for (int r = 0; r < runs; ++r)
            pixels.append(std::size_t(runLength(random)), ".so"[kind(random)]);
        if (pixels.empty())
            pixels = ".";
        const int width = int(pixels.size());
        const int first = int(std::min(pixels.find_first_not_of('.'), pixels.size()));
        const int end = first == width ? width : int(pixels.find_last_not_of('.')) + 1;
        int opaqueFirst = first;
        int opaqueEnd = first;
        for (int x = first; x < end;) {
            const int runFirst = x;
            while (x < end && pixels[std::size_t(x)] == 'o')
                ++x;
            if (x - runFirst > opaqueEnd - opaqueFirst) {
                opaqueFirst = runFirst;
                opaqueEnd = x;
            }
            x = std::max(x, runFirst + 1);
        }
        const std::vector<uint8_t> row = rowOf(pixels);
        for (const auto ofRow : {ImageRowSpans::ofRow, ImageRowSpans::ofRowFourAtATime}) {
            SCOPED_TRACE(pixels);
            const ImageRowSpans::Span span = ofRow(row.data(), width, true);
            ASSERT_EQ(span.first, first);
            ASSERT_EQ(span.end, end);
            if (first < width) {
                ASSERT_EQ(span.opaqueFirst, opaqueFirst);
                ASSERT_EQ(span.opaqueEnd, opaqueEnd);
            }
            const ImageRowSpans::Span unsearched = ofRow(row.data(), width, false);
            ASSERT_EQ(unsearched.first, first);
            ASSERT_EQ(unsearched.end, end);
        }
    }
}

TEST(ImageRowSpans, KeptSpansAreLetGoWhenTheImageIsWritten)
{
    QImage image(8, 3, workingFormat);
    image.fill(Qt::transparent);
    auto spans = std::make_shared<ImageRowSpans::Spans>(3);
    ImageRowSpans::store(image, spans, false);
    EXPECT_EQ(ImageRowSpans::cached(image, false), spans);
    // Spans found without opaque runs do not answer for them.
    EXPECT_EQ(ImageRowSpans::cached(image, true), nullptr);
    ImageRowSpans::store(image, spans, true);
    EXPECT_EQ(ImageRowSpans::cached(image, true), spans);
    ImageRowSpans::store(image, std::make_shared<ImageRowSpans::Spans>(3), false);
    EXPECT_EQ(ImageRowSpans::cached(image, true), spans);
    const QImage shared = image;
    EXPECT_EQ(ImageRowSpans::cached(shared, false), spans);

    std::memset(image.scanLine(1), 255, 4);
    EXPECT_EQ(ImageRowSpans::cached(image, false), nullptr);
    EXPECT_EQ(ImageRowSpans::cached(shared, false), spans);
    // Spans that do not cover every row are not kept.
    ImageRowSpans::store(image, std::make_shared<ImageRowSpans::Spans>(2), false);
    EXPECT_EQ(ImageRowSpans::cached(image, false), nullptr);
}

// Many looked up at once find what each looked up alone finds, in more
// than one taking of the lock.
TEST(ImageRowSpans, ManyLookedUpAtOnceFindWhatEachFindsAlone)
{
    std::vector<QImage> images;
    for (int i = 0; i < 600; ++i) {
        images.emplace_back(4, 2, workingFormat);
        images.back().fill(Qt::transparent);
        if (i % 3 != 0)
            ImageRowSpans::store(images.back(), std::make_shared<ImageRowSpans::Spans>(2), i % 3 == 2);
    }
    std::vector<const QImage*> asked;
    std::vector<char> withOpaqueRuns;
    for (std::size_t i = 0; i < images.size(); ++i) {
        asked.push_back(i % 7 == 4 ? nullptr : &images[i]);
        withOpaqueRuns.push_back(char(i % 2));
    }
    std::vector<std::shared_ptr<const ImageRowSpans::Spans>> found(images.size());
    ImageRowSpans::cachedEach(asked, withOpaqueRuns, found);
    int kept = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const auto alone = asked[i] ? ImageRowSpans::cached(images[i], withOpaqueRuns[i] != 0) : nullptr;
        EXPECT_EQ(found[i], alone);
        kept += alone != nullptr;
    }
    EXPECT_GT(kept, 200);
}

} // namespace
} // namespace nilt
