#pragma once

#include "document/ImageEditorRetainedBitmapWriting.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

// A stroke's coverage while dabs accumulate: doubles in 0...1 over a
// bitmap, stored in 32 × 32 tiles that exist only where a dab has reached.
// A long diagonal stroke across a large layer thus holds a band of tiles,
// not the whole layer (nor even its bounding rectangle).
class ImageEditorBrushCoverageGrid {
public:
    static constexpr int tileShift = 5;
    static constexpr int tileSize = 1 << tileShift;
    static constexpr int tileMask = tileSize - 1;

    ImageEditorBrushCoverageGrid(int width, int height);
    ~ImageEditorBrushCoverageGrid();
    ImageEditorBrushCoverageGrid(const ImageEditorBrushCoverageGrid&) = delete;
    ImageEditorBrushCoverageGrid& operator=(const ImageEditorBrushCoverageGrid&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int tileColumns() const { return columns_; }
    int tileRows() const { return rows_; }

    // The tile, made (zeroed) on first use. Its block runs on past its last
    // row (into the row spans), so four doubles from any column of any row
    // lie within it.
    double* tile(int tileX, int tileY)
    {
        Tile& slot = tiles_[std::size_t(tileY) * std::size_t(columns_) + std::size_t(tileX)];
        return slot ? slot.get() : madeTile(slot);
    }
    // The tile, or null while no dab has reached it.
    const double* existingTile(int tileX, int tileY) const
    {
        return tiles_[std::size_t(tileY) * std::size_t(columns_) + std::size_t(tileX)].get();
    }
    // 0 outside the bitmap and in tiles no dab reached.
    double value(int x, int y) const;

    // Each tile also keeps, per row, the columns [first, end) a writer may
    // have made nonzero (end 0: none), so the painting visits only those.
    // Writers widen it by every run of columns they write, from `first` to
    // `last` (tile columns, both included).
    static void widenRow(double* tile, int row, int first, int last)
    {
        std::uint8_t* span = spans(tile) + 2 * row;
        span[0] = std::uint8_t(span[1] == 0 ? first : std::min<int>(span[0], first));
        span[1] = std::uint8_t(std::max<int>(span[1], last + 1));
    }
    // The row's [first, end) in the tile.
    static const std::uint8_t* rowSpan(const double* tile, int row)
    {
        return reinterpret_cast<const std::uint8_t*>(tile + tileSize * tileSize) + 2 * row;
    }

    // The slots holding a tile (tileY × tileColumns + tileX), in the order
    // they were made.
    const std::vector<std::uint32_t>& madeSlots() const { return made_; }

    // The union of the dab boxes laid so far, inside the bitmap.
    const QRect& dirtyRect() const { return dirty_; }
    void addDirtyRect(const QRect& rect) { dirty_ = dirty_.united(rect); }

    // Wet edges over the tiles that exist (the others stay 0 either way).
    void erode();

    // Quantised bytes round(c × 255) over `rect` (inside the bitmap), row by row.
    std::vector<std::uint8_t> bytes(const QRect& rect) const;

private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    using Tile = std::unique_ptr<double[]>;
    // A tile's doubles, then its row spans (two bytes a row).
    static constexpr std::size_t tileDoubles = std::size_t(tileSize) * tileSize + (2 * tileSize + 7) / 8;
    // Writers load and store four doubles from any column of a row, so the
    // block runs at least three past the last row's end.
    static_assert(tileDoubles >= std::size_t(tileSize) * tileSize + 3);
    static std::uint8_t* spans(double* tile) { return reinterpret_cast<std::uint8_t*>(tile + tileSize * tileSize); }
    static Tile takeTile();
    double* madeTile(Tile& slot);
    static void recycle(std::vector<Tile>& tiles);

    // Every slot null until a dab reaches it; the slots of finished grids
    // are kept for the next grid on this thread, so a stroke does not clear
    // a slot per tile of the layer.
    std::vector<Tile> tiles_;
    // The slots that hold a tile, so a finished grid visits only those.
    std::vector<std::uint32_t> made_;
    QRect dirty_;
};

// A read-only image of `size` over `bytes`, which lie in `buffer`: it holds
// the buffer for as long as it lives.
QImage imageOverSharedBytes(const std::shared_ptr<uchar[]>& buffer, const uchar* bytes, QSize size,
                            qsizetype bytesPerLine, QImage::Format format);

// The pixels of a bitmap under a grid's tiles, copied as the tiles are made
// while a stroke is drawn, so that its release has only the tiles of its
// last dabs to copy. They are kept as the blocks a write in place gives
// back: a run of neighbouring tiles in a row of tiles, its rows in one
// buffer with room for the run to grow.
class ImageEditorBrushTileCopies {
public:
    // Copies the tiles made since the last call from `bitmap` (premultiplied
    // RGBA8 of the grid's size). A bitmap other than the one copied from
    // before, or that one changed since (its cache key), drops the copies
    // and ends copying.
    void copyNewTiles(const ImageEditorBrushCoverageGrid& grid, const QImage& bitmap);
    // The pixels under every tile of the grid, a block for each run of
    // tiles in the order of the rows and columns, the tiles not copied yet
    // copied now, when `bitmap` is still the one copied from; nothing
    // otherwise.
    [[nodiscard]] std::optional<std::vector<WrittenBlock>> blocks(const ImageEditorBrushCoverageGrid& grid,
                                                                  const QImage& bitmap);
    // The tiles copied so far.
    [[nodiscard]] std::int64_t copiedTiles() const { return copied_; }

private:
    // Tiles [first, end) of a row of tiles, in room for [roomFirst, roomEnd).
    struct Run {
        int first = 0;
        int end = 0;
        int roomFirst = 0;
        int roomEnd = 0;
        std::shared_ptr<uchar[]> bytes;
    };
    bool copyTile(const ImageEditorBrushCoverageGrid& grid, const QImage& bitmap, int tileX, int tileY);
    void abandon();

    std::optional<qint64> key_;
    bool abandoned_ = false;
    std::size_t seen_ = 0;
    // Each row of tiles' runs, left to right.
    std::vector<std::vector<Run>> rows_;
    std::int64_t copied_ = 0;
};

} // namespace nilt
