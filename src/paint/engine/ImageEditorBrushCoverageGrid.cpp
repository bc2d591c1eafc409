#include "paint/engine/ImageEditorBrushCoverageGrid.h"

#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "platform/MemoryHeadroom.h"
#include "platform/WorkerPriority.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

namespace nilt {
namespace {

// Tiles of finished strokes, kept for the next stroke on this thread. Fresh
// memory costs a page fault per page on first touch, which outweighs the
// dabs themselves for small brushes, and a large brush on a large layer
// touches thousands of tiles a stroke. The pool keeps up to an eighth of the
// layer's tiles (a sixteenth of its pixel bytes), at least 1024 tiles
// (8 MiB); a grid on a smaller layer trims it back.
std::size_t pooledTileLimit(std::size_t layerTiles) { return std::max<std::size_t>(1024, layerTiles / 8); }

std::vector<std::unique_ptr<double[]>>& tilePool()
{
    thread_local std::vector<std::unique_ptr<double[]>> pool;
    return pool;
}

// The slot table of the last finished grid on this thread, every slot null.
std::vector<std::unique_ptr<double[]>>& spareSlots()
{
    thread_local std::vector<std::unique_ptr<double[]>> table;
    return table;
}

// The pool grows as a stroke ends, when memory may have run short: a tile
// it has no room for is freed, as one past its limit is. A grid's
// destructor keeps its tiles so, and a refusal leaving it would end the
// program.
void keepInPool(std::vector<std::unique_ptr<double[]>>& pool, std::unique_ptr<double[]>& tile) noexcept
{
    try {
        pool.push_back(std::move(tile));
    } catch (const std::bad_alloc&) {
        tile.reset();
    }
}

} // namespace

ImageEditorBrushCoverageGrid::Tile ImageEditorBrushCoverageGrid::takeTile()
{
    constexpr std::size_t count = tileDoubles;
    std::vector<Tile>& pool = tilePool();
    if (pool.empty())
        return std::make_unique<double[]>(count);
    Tile tile = std::move(pool.back());
    pool.pop_back();
    std::fill_n(tile.get(), count, 0.0);
    return tile;
}

void ImageEditorBrushCoverageGrid::recycle(std::vector<Tile>& tiles)
{
    std::vector<Tile>& pool = tilePool();
    const std::size_t limit = pooledTileLimit(tiles.size());
    for (Tile& tile : tiles) {
        if (tile && pool.size() < limit)
            keepInPool(pool, tile);
    }
}

ImageEditorBrushCoverageGrid::~ImageEditorBrushCoverageGrid()
{
    std::vector<Tile>& pool = tilePool();
    const std::size_t limit = pooledTileLimit(tiles_.size());
    if (pool.size() > limit)
        pool.resize(limit);
    for (const std::uint32_t index : made_) {
        Tile& tile = tiles_[index];
        if (tile && pool.size() < limit)
            keepInPool(pool, tile);
        tile.reset();
    }
    std::vector<Tile>& spare = spareSlots();
    if (tiles_.capacity() > spare.capacity())
        spare = std::move(tiles_);
}

ImageEditorBrushCoverageGrid::ImageEditorBrushCoverageGrid(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + tileMask) >> tileShift),
      rows_((height_ + tileMask) >> tileShift)
{
    // The spare table is all null, and so are the slots a resize adds.
    tiles_ = std::move(spareSlots());
    spareSlots().clear();
    tiles_.resize(std::size_t(columns_) * std::size_t(rows_));
}

double* ImageEditorBrushCoverageGrid::madeTile(Tile& slot)
{
    // A stroke laid on a worker makes its thousands of tiles a little at a
    // time while the window paints: it is refused before it takes the
    // window's share, whose paints do not survive a refusal.
    if (WorkerPriority::isThisThreadLowered())
        MemoryHeadroom::requireRoomBesideTheWindowFor(made_.size(), tileDoubles * sizeof(double));
    slot = takeTile();
    made_.push_back(std::uint32_t(&slot - tiles_.data()));
    return slot.get();
}

double ImageEditorBrushCoverageGrid::value(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const double* t = existingTile(x >> tileShift, y >> tileShift);
    return t ? t[(y & tileMask) * tileSize + (x & tileMask)] : 0;
}

void ImageEditorBrushCoverageGrid::erode()
{
    // Every read comes from the coverage before the pass.
    std::vector<std::unique_ptr<double[]>> eroded(tiles_.size());
    for (int ty = 0; ty < rows_; ++ty) {
        for (int tx = 0; tx < columns_; ++tx) {
            const double* source = existingTile(tx, ty);
            if (!source)
                continue;
            Tile target = takeTile();
            for (int row = 0; row < tileSize; ++row) {
                for (int column = 0; column < tileSize; ++column) {
                    const int x = (tx << tileShift) + column;
                    const int y = (ty << tileShift) + row;
                    const double b = clampUpperFirst(source[row * tileSize + column], 0, 1);
                    if (b == 0 || x >= width_ || y >= height_) {
                        target[row * tileSize + column] = source[row * tileSize + column];
                        continue;
                    }
                    double least = 1;
                    for (int ny = -1; ny <= 1; ++ny)
                        for (int nx = -1; nx <= 1; ++nx)
                            if (nx != 0 || ny != 0)
                                least = std::min(least, clampUpperFirst(value(x + nx, y + ny), 0, 1));
                    target[row * tileSize + column] = 0.55 * std::max(b - least, 0.0) + 0.45 * b;
                }
            }
            // A pixel the pass leaves nonzero was nonzero before.
            std::copy_n(rowSpan(source, 0), 2 * tileSize, spans(target.get()));
            eroded[std::size_t(ty) * std::size_t(columns_) + std::size_t(tx)] = std::move(target);
        }
    }
    recycle(tiles_);
    tiles_ = std::move(eroded);
}

std::vector<std::uint8_t> ImageEditorBrushCoverageGrid::bytes(const QRect& rect) const
{
    std::vector<std::uint8_t> out(std::size_t(std::max(rect.width(), 0)) * std::size_t(std::max(rect.height(), 0)));
    if (out.empty())
        return out;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        std::uint8_t* line = out.data() + std::size_t(y - rect.top()) * std::size_t(rect.width()) - rect.left();
        for (int tx = rect.left() >> tileShift; tx <= rect.right() >> tileShift; ++tx) {
            const double* t = existingTile(tx, y >> tileShift);
            if (!t)
                continue;
            const double* row = t + (y & tileMask) * tileSize - (tx << tileShift);
            const int first = std::max(rect.left(), tx << tileShift);
            const int last = std::min(rect.right(), (tx << tileShift) + tileMask);
            for (int x = first; x <= last; ++x)
                line[x] = std::uint8_t(std::round(row[x] * 255));
        }
    }
    return out;
}

namespace {

constexpr qsizetype tileCopyRowBytes = qsizetype(ImageEditorBrushCoverageGrid::tileSize) * 4;

// The pixels of tiles [first, end) of row `tileY` in a bitmap of `bitmap` pixels.
QRect tileRunRect(int first, int end, int tileY, QSize bitmap)
{
    using Grid = ImageEditorBrushCoverageGrid;
    return QRect(first << Grid::tileShift, tileY << Grid::tileShift, (end - first) << Grid::tileShift, Grid::tileSize)
        .intersected(QRect(QPoint(0, 0), bitmap));
}

} // namespace

QImage imageOverSharedBytes(const std::shared_ptr<uchar[]>& buffer, const uchar* bytes, QSize size,
                            qsizetype bytesPerLine, QImage::Format format)
{
    return QImage(
        bytes, size.width(), size.height(), bytesPerLine, format,
        [](void* held) { delete static_cast<std::shared_ptr<uchar[]>*>(held); }, new std::shared_ptr<uchar[]>(buffer));
}

void ImageEditorBrushTileCopies::abandon()
{
    abandoned_ = true;
    rows_.clear();
}

void ImageEditorBrushTileCopies::copyNewTiles(const ImageEditorBrushCoverageGrid& grid, const QImage& bitmap)
{
    if (abandoned_)
        return;
    if (bitmap.format() != QImage::Format_RGBA8888_Premultiplied || bitmap.size() != QSize(grid.width(), grid.height())
        || (key_ && *key_ != bitmap.cacheKey())) {
        abandon();
        return;
    }
    key_ = bitmap.cacheKey();
    rows_.resize(std::size_t(grid.tileRows()));
    const std::vector<std::uint32_t>& made = grid.madeSlots();
    const auto columns = std::uint32_t(grid.tileColumns());
    for (; seen_ < made.size(); ++seen_) {
        if (!copyTile(grid, bitmap, int(made[seen_] % columns), int(made[seen_] / columns))) {
            abandon();
            return;
        }
    }
}

bool ImageEditorBrushTileCopies::copyTile(const ImageEditorBrushCoverageGrid& grid, const QImage& bitmap, int tileX,
                                          int tileY)
{
    std::vector<Run>& runs = rows_[std::size_t(tileY)];
    const auto next = std::ranges::find_if(runs, [&](const Run& run) { return run.first > tileX; });
    const auto left = next != runs.begin() && std::prev(next)->end == tileX ? std::prev(next) : runs.end();
    const auto right = next != runs.end() && next->first == tileX + 1 ? next : runs.end();
    const int rows = tileRunRect(tileX, tileX + 1, tileY, bitmap.size()).height();
    auto into = runs.end();
    if (left != runs.end() && right == runs.end() && tileX < left->roomEnd) {
        into = left;
        into->end = tileX + 1;
    } else if (right != runs.end() && left == runs.end() && tileX >= right->roomFirst) {
        into = right;
        into->first = tileX;
    } else {
        // A run grown past its room gets as much again in the way it grows.
        Run run{left != runs.end() ? left->first : tileX, right != runs.end() ? right->end : tileX + 1, 0, 0, {}};
        const int width = run.end - run.first;
        run.roomFirst = std::max(0, run.first - (right != runs.end() && left == runs.end() ? width : 0));
        run.roomEnd = std::min(grid.tileColumns(), run.end + (left != runs.end() && right == runs.end() ? width : 0));
        const qsizetype stride = (run.roomEnd - run.roomFirst) * tileCopyRowBytes;
        run.bytes.reset(new (std::nothrow) uchar[std::size_t(stride * rows)]);
        if (!run.bytes)
            return false;
        for (const auto old : {left, right}) {
            if (old == runs.end())
                continue;
            const qsizetype oldStride = (old->roomEnd - old->roomFirst) * tileCopyRowBytes;
            const std::size_t bytes = std::size_t(tileRunRect(old->first, old->end, tileY, bitmap.size()).width()) * 4;
            for (int y = 0; y < rows; ++y)
                std::memcpy(run.bytes.get() + y * stride + (old->first - run.roomFirst) * tileCopyRowBytes,
                            old->bytes.get() + y * oldStride + (old->first - old->roomFirst) * tileCopyRowBytes, bytes);
        }
        // The runs it joins go; it takes the place of the first.
        const auto at = runs.erase(left != runs.end() ? left : next, right != runs.end() ? std::next(right) : next);
        into = runs.insert(at, std::move(run));
    }
    const QRect tile = tileRunRect(tileX, tileX + 1, tileY, bitmap.size());
    const qsizetype stride = (into->roomEnd - into->roomFirst) * tileCopyRowBytes;
    for (int y = 0; y < tile.height(); ++y)
        std::memcpy(into->bytes.get() + y * stride + (tileX - into->roomFirst) * tileCopyRowBytes,
                    bitmap.constScanLine(tile.top() + y) + qsizetype(tile.left()) * 4, std::size_t(tile.width()) * 4);
    ++copied_;
    return true;
}

std::optional<std::vector<WrittenBlock>> ImageEditorBrushTileCopies::blocks(const ImageEditorBrushCoverageGrid& grid,
                                                                            const QImage& bitmap)
{
    if (!key_)
        return std::nullopt;
    copyNewTiles(grid, bitmap);
    if (abandoned_)
        return std::nullopt;
    std::vector<WrittenBlock> blocks;
    for (std::size_t tileY = 0; tileY < rows_.size(); ++tileY) {
        for (const Run& run : rows_[tileY]) {
            const QRect rect = tileRunRect(run.first, run.end, int(tileY), bitmap.size());
            blocks.push_back(
                {rect,
                 imageOverSharedBytes(run.bytes, run.bytes.get() + (run.first - run.roomFirst) * tileCopyRowBytes,
                                      rect.size(), (run.roomEnd - run.roomFirst) * tileCopyRowBytes, bitmap.format())});
        }
    }
    return blocks;
}

} // namespace nilt
