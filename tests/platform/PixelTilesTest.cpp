// Rasters kept as shared tiles give back every byte they were made from,
// whatever mix of copied tiles and tiles left in a source they hold.

#include "platform/PixelTiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nilt {
namespace {

struct Bytes {
    std::ptrdiff_t rowBytes;
    std::ptrdiff_t rows;
    std::ptrdiff_t stride;
    std::shared_ptr<std::vector<std::uint8_t>> data;

    Bytes(std::ptrdiff_t rowBytes, std::ptrdiff_t rows, std::uint8_t seed)
        : rowBytes(rowBytes), rows(rows), stride(rowBytes + 12),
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
            const auto v2 = PixelTiles::make(second.source(owned), v1.get(), c.noted ? std::span<const PixelTiles::Span>(&span, 1) : std::span<const PixelTiles::Span>());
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

} // namespace
} // namespace nilt
