// Rasters kept as shared tiles give back every byte they were made from,
// whatever mix of copied tiles and tiles left in a source they hold.

#include "platform/PixelTiles.h"

#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {
namespace {

struct Bytes {
    std::ptrdiff_t rowBytes;
    std::ptrdiff_t rows;
    std::ptrdiff_t stride;
    std::shared_ptr<std::vector<std::uint8_t>> data;

    Bytes(std::ptrdiff_t rowBytes, std::ptrdiff_t rows, std::uint8_t seed)
        : rowBytes(rowBytes),
          rows(rows),
          stride(rowBytes + 12),
          data(std::make_shared<std::vector<std::uint8_t>>(std::size_t(stride * rows)))
    {
        for (std::size_t i = 0; i < data->size(); ++i)
            (*data)[i] = std::uint8_t(i * 31 + seed);
    }
    // A new buffer with the same bytes but for one rectangle.
    Bytes changed(std::ptrdiff_t left, std::ptrdiff_t top, std::ptrdiff_t width, std::ptrdiff_t height) const
    {
        Bytes result = *this;
        result.data = std::make_shared<std::vector<std::uint8_t>>(*data);
        for (std::ptrdiff_t y = top; y < top + height; ++y) {
            for (std::ptrdiff_t x = left; x < left + width; ++x)
                (*result.data)[std::size_t(y * stride + x)] ^= 0x5a;
        }
        return result;
    }
    PixelTiles::Source source(bool owned) const
    {
        return {data->data(), stride, rowBytes, rows, owned ? std::shared_ptr<const void>(data) : nullptr};
    }
    std::vector<std::uint8_t> rowsOnly() const
    {
        std::vector<std::uint8_t> out;
        for (std::ptrdiff_t y = 0; y < rows; ++y)
            out.insert(out.end(), data->begin() + y * stride, data->begin() + y * stride + rowBytes);
        return out;
    }
};

std::vector<std::uint8_t> flattened(const PixelTiles& tiles)
{
    std::vector<std::uint8_t> out(std::size_t(tiles.rowBytes() * tiles.rows()));
    tiles.copyTo(out.data(), tiles.rowBytes());
    return out;
}

TEST(PixelTiles, EveryVersionGivesBackItsOwnBytes)
{
    struct Case {
        const char* name;
        std::ptrdiff_t rowBytes, rows;
        std::ptrdiff_t left, top, width, height; // what the next version changes
        bool noted;
    };
    const Case cases[] = {
        {"one tile inside", 1024, 256, 300, 70, 40, 20, true},
        {"across tile edges, uneven last tiles", 1000, 201, 250, 60, 20, 10, true},
        {"a whole row of tiles", 768, 192, 0, 64, 768, 64, false},
        {"most of the raster", 512, 128, 0, 0, 512, 100, false},
        {"a raster narrower than a tile", 100, 70, 10, 65, 5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes first(c.rowBytes, c.rows, 7);
        const Bytes second = first.changed(c.left, c.top, c.width, c.height);
        const Bytes third = second.changed(c.rowBytes - 1, c.rows - 1, 1, 1);
        for (const bool owned : {true, false}) {
            const auto v1 = PixelTiles::make(first.source(owned), nullptr);
            const PixelTiles::Span span{c.left, c.top, c.left + c.width, c.top + c.height};
            const auto v2 = PixelTiles::make(second.source(owned), v1.get(),
                                             c.noted ? std::span<const PixelTiles::Span>(&span, 1)
                                                     : std::span<const PixelTiles::Span>());
            const auto v3 = PixelTiles::make(third.source(owned), v2.get());
            ASSERT_TRUE(v1 && v2 && v3);
            EXPECT_EQ(flattened(*v1), first.rowsOnly());
            EXPECT_EQ(flattened(*v2), second.rowsOnly());
            EXPECT_EQ(flattened(*v3), third.rowsOnly());
        }
    }
}

// A copy wider than the raster's rows lands at its own stride, leaving the
// bytes past each row alone.
TEST(PixelTiles, CopiesRowsAtTheTargetsStride)
{
    const Bytes first(600, 130, 3);
    const Bytes second = first.changed(270, 70, 300, 30);
    const auto v1 = PixelTiles::make(first.source(true), nullptr);
    const auto v2 = PixelTiles::make(second.source(true), v1.get());
    constexpr std::ptrdiff_t stride = 640;
    std::vector<std::uint8_t> out(std::size_t(stride * 130), 0xee);
    v2->copyTo(out.data(), stride);
    const std::vector<std::uint8_t> expected = second.rowsOnly();
    for (std::ptrdiff_t y = 0; y < 130; ++y) {
        ASSERT_TRUE(std::equal(expected.begin() + y * 600, expected.begin() + (y + 1) * 600, out.begin() + y * stride))
            << "row " << y;
        EXPECT_EQ(out[std::size_t(y * stride + 600)], 0xee) << "row " << y;
    }
}

// A part read alone gives the bytes the whole copy has there, from a raster
// that is one source and from one of copied and shared tiles alike; what
// lies past the raster's edges is left as it was.
TEST(PixelTiles, APartHoldsTheWholeCopysBytesThere)
{
    const Bytes first(1000, 201, 5);
    const Bytes second = first.changed(250, 60, 300, 80);
    const auto v1 = PixelTiles::make(first.source(true), nullptr);
    const auto v2 = PixelTiles::make(second.source(true), v1.get());
    ASSERT_TRUE(v1 && v2);
    const PixelTiles::Span parts[] = {
        {260, 70, 300, 90}, // inside one tile
        {200, 30, 700, 150}, // across tile edges, copied and shared
        {990, 195, 1000, 201}, // the uneven last tiles
        {-8, -3, 40, 5}, // past the top left
        {960, 190, 1030, 230}, // past the bottom right
        {0, 0, 1000, 201}, // all of it
    };
    for (const PixelTiles* tiles : {v1.get(), v2.get()}) {
        const std::vector<std::uint8_t> whole = flattened(*tiles);
        for (const PixelTiles::Span& part : parts) {
            SCOPED_TRACE(testing::Message()
                         << part.left << ", " << part.top << " to " << part.right << ", " << part.bottom);
            const std::ptrdiff_t width = part.right - part.left;
            const std::ptrdiff_t stride = width + 3;
            std::vector<std::uint8_t> out(std::size_t(stride * (part.bottom - part.top)), 0xee);
            tiles->copyPartTo(part, out.data(), stride);
            for (std::ptrdiff_t y = part.top; y < part.bottom; ++y) {
                for (std::ptrdiff_t x = part.left; x < part.right; ++x) {
                    const bool inside = x >= 0 && y >= 0 && x < 1000 && y < 201;
                    const std::uint8_t expected = inside ? whole[std::size_t(y * 1000 + x)] : 0xee;
                    ASSERT_EQ(out[std::size_t((y - part.top) * stride + (x - part.left))], expected)
                        << "at " << x << ", " << y;
                }
            }
        }
    }
}

#ifdef __linux__
// A change over a large part of a raster, under half its tiles, is copied
// into one large buffer made present at once: a block a tile, its pages
// were faulted in one trap at a time, in the window's turn that recorded
// the edit after it. The bytes and the count of what is held are as ever,
// and go with the version.
TEST(PixelTiles, ALargeChangeIsCopiedIntoOneBuffer)
{
    const Bytes first(8192, 4096, 9);
    const Bytes second = first.changed(1024, 512, 4096, 2560);
    const auto v1 = PixelTiles::make(first.source(true), nullptr);
    const std::int64_t heldBefore = PixelTiles::copiedTileBytes();
    auto v2 = PixelTiles::make(second.source(true), v1.get());
    ASSERT_TRUE(v2);
    constexpr std::int64_t changedBytes = std::int64_t(4096) * 2560;
    EXPECT_GE(PixelTiles::copiedTileBytes() - heldBefore, changedBytes);
    EXPECT_EQ(flattened(*v2), second.rowsOnly());
    EXPECT_EQ(flattened(*v1), first.rowsOnly());
    const std::int64_t largeLetGo = largeBufferBytesLetGo();
    v2.reset();
    EXPECT_EQ(PixelTiles::copiedTileBytes(), heldBefore);
    LettingGo::drain();
    EXPECT_GE(largeBufferBytesLetGo() - largeLetGo, changedBytes);
}
// The same for a raster moving off the source it points into onto another
// that differs from it in a large part: the tiles given bytes of their own
// there come in one large buffer, as they were in the source it left.
TEST(PixelTiles, ALargeMoveOntoAnotherSourceCopiesIntoOneBuffer)
{
    const Bytes from(8192, 4096, 9);
    const Bytes to = from.changed(1024, 512, 4096, 2560);
    const auto version = PixelTiles::make(from.source(true), nullptr);
    ASSERT_TRUE(version && version->pointsInto(from.data.get()));
    const PixelTiles::Span changed{1024, 512, 1024 + 4096, 512 + 2560};
    const auto fill = [&](std::ptrdiff_t column, std::ptrdiff_t row, std::uint8_t* into, std::ptrdiff_t stride) {
        const std::ptrdiff_t top = row * PixelTiles::tileRows;
        const std::ptrdiff_t height = std::min(PixelTiles::tileRows, from.rows - top);
        for (std::ptrdiff_t y = 0; y < height; ++y)
            std::copy_n(from.data->data() + (top + y) * from.stride + column * PixelTiles::tileRowBytes, stride,
                        into + y * stride);
    };
    std::optional<PixelTiles::Detaching> moving;
    moving.emplace(from.data.get(), from.rowBytes, from.rows, std::span(&changed, 1), fill, to.source(true));
    const std::int64_t heldBefore = PixelTiles::copiedTileBytes();
    auto moved = version->detached(*moving);
    ASSERT_TRUE(moved);
    constexpr std::int64_t changedBytes = std::int64_t(4096) * 2560;
    EXPECT_FALSE(moved->pointsInto(from.data.get()));
    EXPECT_EQ(flattened(*moved), from.rowsOnly());
    EXPECT_GE(PixelTiles::copiedTileBytes() - heldBefore, changedBytes);
    // The tiles made are held by the move for other rasters until it goes.
    const std::int64_t largeLetGo = largeBufferBytesLetGo();
    moved.reset();
    moving.reset();
    EXPECT_EQ(PixelTiles::copiedTileBytes(), heldBefore);
    LettingGo::drain();
    EXPECT_GE(largeBufferBytesLetGo() - largeLetGo, changedBytes);
}

#endif

} // namespace
} // namespace nilt
