/*
 * Keeps a raster as a grid of tiles so that successive versions can share what did not change. A
 * version either points whole into its source or holds rows of tiles, each one shared with the
 * earlier version, pointing into a source, or copied. make compares a source with the previous
 * version, chooses between these forms, then lists the sources still pointed into. detached later
 * replaces tiles that point into a buffer about to be written, reusing its results across rasters
 * through a Detaching. The remaining methods compare rasters or copy them out.
 */
#include "platform/PixelTiles.h"

#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace nilt {
namespace {

// Both process-wide counts are plain tallies: no other data is published through them, so relaxed
// ordering is enough on any thread.
std::atomic<std::int64_t> copiedBytes{0};
std::atomic<std::int64_t> comparedTiles{0};
// One count per thread, so it needs no atomic, and a reader sees just the comparing done on its
// own thread.
thread_local std::int64_t comparedBytesHere = 0;

// Copied bytes, counted while they live.
struct CopiedBytesCounted {
    explicit CopiedBytesCounted(std::size_t size) : size(size)
    {
        // Runs before a derived type allocates or fills its bytes. If that allocation throws, the
        // base destructor takes the size off again, so the count stays right.
        copiedBytes.fetch_add(std::int64_t(size), std::memory_order_relaxed);
    }
    ~CopiedBytesCounted() { copiedBytes.fetch_sub(std::int64_t(size), std::memory_order_relaxed); }
    // A copy would subtract the same size a second time when it dies.
    CopiedBytesCounted(const CopiedBytesCounted&) = delete;
    CopiedBytesCounted& operator=(const CopiedBytesCounted&) = delete;

    std::size_t size;
};

// A tile's own bytes.
struct CopiedTile : CopiedBytesCounted {
    // new without an initialiser leaves the bytes unset, so whoever takes the tile must write all
    // of it.
    explicit CopiedTile(std::size_t size) : CopiedBytesCounted(size), bytes(new std::uint8_t[size]) {}

    std::unique_ptr<std::uint8_t[]> bytes;
};

// The bytes of many tiles copied at once, in one large block counted while
// it lives: each tile taken from it holds the whole block.
class CopiedBlock {
public:
    CopiedBlock() = default;
    explicit CopiedBlock(std::size_t bytes)
    {
        // When largeByteBlock gives nothing, counted_ stays null and each take falls back to an
        // allocation of its own, so the copy still goes ahead without the shared block.
        if (std::shared_ptr<std::uint8_t[]> block = largeByteBlock(bytes))
            counted_ = std::make_shared<Counted>(std::move(block), bytes);
    }

    // The next `bytes` of the block, `owner` holding it; past its end, or
    // without one, a tile's own bytes.
    std::uint8_t* take(std::size_t bytes, std::shared_ptr<const void>& owner)
    {
        // A request that does not fit leaves used_ alone, so a later, smaller one may still come
        // from the block. With a size of 100 and 80 used, 30 gets its own allocation, while 20
        // then fills the block exactly.
        if (!counted_ || used_ + bytes > counted_->size) {
            auto copied = std::make_shared<CopiedTile>(bytes);
            std::uint8_t* at = copied->bytes.get();
            owner = std::move(copied);
            return at;
        }
        std::uint8_t* at = counted_->bytes.get() + used_;
        used_ += bytes;
        // The aliasing constructor shares the count of references with the whole block while
        // pointing at this tile's bytes. The block is therefore freed, and copiedBytes lowered,
        // once the last tile and this CopiedBlock are gone.
        owner = std::shared_ptr<const void>(counted_, at);
        return at;
    }

private:
    struct Counted : CopiedBytesCounted {
        Counted(std::shared_ptr<std::uint8_t[]> block, std::size_t size)
            : CopiedBytesCounted(size),
              bytes(std::move(block))
        {}

        std::shared_ptr<std::uint8_t[]> bytes;
    };
    std::shared_ptr<Counted> counted_;
    std::size_t used_ = 0;
};

// Which tiles of a raster some span reaches, row after row.
std::vector<char> reachedTiles(std::ptrdiff_t rowBytes, std::ptrdiff_t rows, std::span<const PixelTiles::Span> spans)
{
    // Both divisions round up, so a cut-off tile at the right or bottom edge still has a flag.
    const std::ptrdiff_t columns = (rowBytes + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes;
    const std::ptrdiff_t tileRowCount = (rows + PixelTiles::tileRows - 1) / PixelTiles::tileRows;
    std::vector<char> reached(std::size_t(columns * tileRowCount), 0);
    for (const PixelTiles::Span& span : spans) {
        // The first index rounds down and the end rounds up, so a tile touched in part counts as
        // reached. With tiles 100 bytes wide, bytes 150 to 200 mark column 1, and 150 to 201 mark
        // columns 1 and 2. Parts of a span outside the raster are clamped away, which keeps the
        // index below inside the grid.
        const std::ptrdiff_t firstColumn = std::max<std::ptrdiff_t>(span.left, 0) / PixelTiles::tileRowBytes;
        const std::ptrdiff_t endColumn = std::min(
            columns, (std::min(span.right, rowBytes) + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes);
        const std::ptrdiff_t firstRow = std::max<std::ptrdiff_t>(span.top, 0) / PixelTiles::tileRows;
        const std::ptrdiff_t endRow =
            std::min(tileRowCount, (std::min(span.bottom, rows) + PixelTiles::tileRows - 1) / PixelTiles::tileRows);
        for (std::ptrdiff_t row = firstRow; row < endRow; ++row)
            for (std::ptrdiff_t column = firstColumn; column < endColumn; ++column)
                reached[std::size_t(row * columns + column)] = 1;
    }
    return reached;
}

// Whether `rows` rows of `width` bytes are the same in two places.
bool sameBytes(const std::uint8_t* a, std::ptrdiff_t strideA, const std::uint8_t* b, std::ptrdiff_t strideB,
               std::ptrdiff_t width, std::ptrdiff_t rows)
{
    // Goes row by row because the strides may differ and the bytes between width and stride are
    // not part of the raster.
    for (std::ptrdiff_t y = 0; y < rows; ++y) {
        if (std::memcmp(a + y * strideA, b + y * strideB, std::size_t(width)) != 0)
            return false;
    }
    return true;
}

// Tiles found to differ, as spans joining neighbours in a row of tiles,
// until more than `atMost` have; the count of tiles compared goes to the
// process's count at the end.
class DifferingSpans {
public:
    explicit DifferingSpans(std::ptrdiff_t atMost) : atMost_(atMost) {}
    DifferingSpans(const DifferingSpans&) = delete;
    DifferingSpans& operator=(const DifferingSpans&) = delete;
    // Added once for the whole comparison instead of once a tile, which spares the shared atomic.
    // A comparison given up early is counted too, as the destructor runs on every return.
    ~DifferingSpans() { comparedTiles.fetch_add(compared_, std::memory_order_relaxed); }

    void compared(std::ptrdiff_t width, std::ptrdiff_t rows)
    {
        // Counts the tile's full size even though sameBytes may stop at its first differing row.
        ++compared_;
        comparedBytesHere += std::int64_t(width) * rows;
    }
    // An equal tile, or a new row of tiles: the next differing tile starts a span.
    void breakRun() { runOpen_ = false; }
    // False once more than `atMost` differ.
    bool differs(const PixelTiles::Span& tile)
    {
        // The limit is on tiles, not on joined spans: with an atMost of 2, three neighbours fail
        // although they would make one span. An atMost of 0 fails at the first difference.
        if (++count_ > atMost_)
            return false;
        // Extending just the right edge is correct because an open run stays within one row of
        // tiles, whose top and bottom are the same. Callers must therefore call breakRun at the
        // start of each row of tiles.
        if (runOpen_)
            spans_.back().right = tile.right;
        else
            spans_.push_back(tile);
        runOpen_ = true;
        return true;
    }
    // Moves the spans out, so it is for the end of a comparison. No differences give an empty
    // list.
    std::vector<PixelTiles::Span> take() { return std::move(spans_); }

private:
    std::ptrdiff_t atMost_;
    std::ptrdiff_t count_ = 0;
    std::int64_t compared_ = 0;
    bool runOpen_ = false;
    std::vector<PixelTiles::Span> spans_;
};

} // namespace

// Counts distinct tiles: overlapping spans set the same flag, so a tile reached twice counts once.
std::ptrdiff_t PixelTiles::tilesReached(std::ptrdiff_t rowBytes, std::ptrdiff_t rows, std::span<const Span> spans)
{
    const std::vector<char> reached = reachedTiles(rowBytes, rows, spans);
    return std::count(reached.begin(), reached.end(), 1);
}

// A block shared by many tiles counts at its full size for as long as one of them lives.
std::int64_t PixelTiles::copiedTileBytes() { return copiedBytes.load(std::memory_order_relaxed); }

std::int64_t PixelTiles::comparedTileCount() { return comparedTiles.load(std::memory_order_relaxed); }

std::int64_t PixelTiles::comparedBytesOnThisThread() { return comparedBytesHere; }

// Gives the same view of either form, so callers need not know which one is held. For a whole
// raster the tile is worked out from the source's stride, at no cost in memory. The column and row
// must lie inside the grid, as neither is checked.
PixelTiles::Tile PixelTiles::tile(std::ptrdiff_t column, std::ptrdiff_t row) const
{
    if (whole_.data)
        return {whole_.owner, whole_.data + row * tileRows * whole_.stride + column * tileRowBytes, whole_.stride};
    return (*tileRows_[std::size_t(row)])[std::size_t(column)];
}

// Lists each distinct owner that tiles point into, leaving out copied tiles, whose bytes belong to
// no source. It must run after the last tile is set, since pointsInto answers from this list and
// not from the tiles.
void PixelTiles::collectSources()
{
    sources_.clear();
    if (whole_.data) {
        sources_.push_back(whole_.owner);
        return;
    }
    const TileRow* last = nullptr;
    for (const auto& row : tileRows_) {
        // Rows shared from an earlier version often follow one another.
        if (row.get() == last)
            continue;
        last = row.get();
        for (const Tile& tile : *row) {
            // Neighbouring tiles often share an owner, so the last one found is tried before the
            // whole list is searched.
            if (!tile.copied && (sources_.empty() || sources_.back() != tile.owner)
                && std::ranges::find(sources_, tile.owner) == sources_.end())
                sources_.push_back(tile.owner);
        }
    }
}

// Compares the owner's address, so it answers whether that very buffer is held, not whether equal
// bytes are.
bool PixelTiles::pointsInto(const void* owner) const
{
    return std::ranges::any_of(sources_,
                               [&](const std::shared_ptr<const void>& source) { return source.get() == owner; });
}

// An empty list means the two are equal. No list means either that they cannot be compared, for
// want of data or for unlike shapes, or that more than atMost tiles differ, so the caller has to
// treat everything as changed.
std::optional<std::vector<PixelTiles::Span>> PixelTiles::differingTiles(const Source& a, const Source& b,
                                                                        std::ptrdiff_t atMost)
{
    if (!a.data || !b.data || a.rowBytes != b.rowBytes || a.rows != b.rows)
        return std::nullopt;
    DifferingSpans differing(atMost);
    for (std::ptrdiff_t top = 0; top < a.rows; top += tileRows) {
        // Tiles at the bottom and right edges are cut to the raster, so neither the comparison nor
        // the spans run past it.
        const std::ptrdiff_t bottom = std::min(a.rows, top + tileRows);
        differing.breakRun();
        for (std::ptrdiff_t left = 0; left < a.rowBytes; left += tileRowBytes) {
            const std::ptrdiff_t right = std::min(a.rowBytes, left + tileRowBytes);
            differing.compared(right - left, bottom - top);
            if (sameBytes(a.data + top * a.stride + left, a.stride, b.data + top * b.stride + left, b.stride,
                          right - left, bottom - top))
                differing.breakRun();
            else if (!differing.differs({left, top, right, bottom}))
                return std::nullopt;
        }
    }
    return differing.take();
}

// Collects the sources here, after makeTiles, because makeTiles returns from several places and
// each result needs its list.
std::shared_ptr<const PixelTiles> PixelTiles::make(const Source& source, const PixelTiles* previous,
                                                   std::span<const Span> changed, Differing differingTiles)
{
    std::shared_ptr<PixelTiles> result = makeTiles(source, previous, changed, differingTiles);
    if (result)
        result->collectSources();
    return result;
}

// Works in three steps: find which tiles differ from previous, decide whether to point into the
// source or copy, then build the rows. Without an owner nothing would keep the source alive, so
// its differing tiles are copied whatever their number.
std::shared_ptr<PixelTiles> PixelTiles::makeTiles(const Source& source, const PixelTiles* previous,
                                                  std::span<const Span> changed, Differing differingTiles)
{
    if (!source.data || source.rowBytes <= 0 || source.rows <= 0 || source.stride < source.rowBytes)
        return nullptr;
    std::shared_ptr<PixelTiles> result(new PixelTiles);
    result->rowBytes_ = source.rowBytes;
    result->rows_ = source.rows;
    const bool comparable = previous && previous->hasShapeOf(source);
    // With nothing to compare against, an owned source is taken as it stands: no pixel is read and
    // no tile is made.
    if (!comparable && source.owner) {
        result->whole_ = {source.owner, source.data, source.stride};
        return result;
    }

    const std::ptrdiff_t columns = result->columns();
    const std::ptrdiff_t tileRowCount = result->tileRowCount();
    const auto extent = [&](std::ptrdiff_t column, std::ptrdiff_t row) {
        return std::pair{std::min(tileRowBytes, source.rowBytes - column * tileRowBytes),
                         std::min(tileRows, source.rows - row * tileRows)};
    };
    const auto sourceAt = [&](std::ptrdiff_t column, std::ptrdiff_t row) {
        return source.data + row * tileRows * source.stride + column * tileRowBytes;
    };

    // Which tiles differ from the earlier version, before deciding whether
    // copying them is worth it.
    std::vector<char> differs(std::size_t(columns * tileRowCount), 1);
    // Everything starts as differing, which is what a source without an owner and without a
    // comparable previous needs: all of it is copied.
    std::ptrdiff_t differing = columns * tileRowCount;
    if (comparable) {
        // The tiles some span reaches; every tile without spans.
        const std::vector<char> reached = changed.empty() ? std::vector<char>(differs.size(), 1)
                                                          : reachedTiles(source.rowBytes, source.rows, changed);
        differing = 0;
        std::int64_t compared = 0;
        for (std::ptrdiff_t row = 0; row < tileRowCount; ++row) {
            for (std::ptrdiff_t column = 0; column < columns; ++column) {
                // A tile outside the spans is taken as equal unread, so `changed` must cover every
                // byte that changed. A change left out would show the earlier version's bytes.
                if (!reached[std::size_t(row * columns + column)]) {
                    differs[std::size_t(row * columns + column)] = 0;
                    continue;
                }
                ++compared;
                const auto [width, height] = extent(column, row);
                comparedBytesHere += std::int64_t(width) * height;
                const Tile before = previous->tile(column, row);
                const std::uint8_t* now = sourceAt(column, row);
                bool equal = true;
                // Stops at the first row that differs, so a changed tile usually costs less than
                // an equal one.
                for (std::ptrdiff_t y = 0; y < height && equal; ++y)
                    equal =
                        std::memcmp(now + y * source.stride, before.data + y * before.stride, std::size_t(width)) == 0;
                differs[std::size_t(row * columns + column)] = equal ? 0 : 1;
                differing += equal ? 0 : 1;
            }
        }
        comparedTiles.fetch_add(compared, std::memory_order_relaxed);
        // Both members are taken over, as just one of them describes the previous version. The new
        // version then shares all its storage and adds no tiles.
        if (differing == 0) {
            result->whole_ = previous->whole_;
            result->tileRows_ = previous->tileRows_;
            return result;
        }
    }
    // A change over most of the raster is kept as its source: copying it
    // would cost as much and free nothing.
    const bool pointsIntoSource =
        source.owner && (differingTiles == Differing::pointedInto || differing * 2 > columns * tileRowCount);
    // More than half must differ unless the caller asked for pointedInto: of 10 tiles, 6 point
    // into the source and 5 are copied. When all of them differ, no earlier tile is worth keeping,
    // and the whole form replaces the grid.
    if (pointsIntoSource && differing == columns * tileRowCount) {
        result->whole_ = {source.owner, source.data, source.stride};
        return result;
    }

    // NOTE: the tiles of a large change, a block each, were faulted in a
    // page at a time: a 2048 x 2048 fill's 16 MiB kept as a later edit was
    // recorded took 10 of that turn's 15 ms in page faults. Many together
    // share one block whose pages come present at once; it goes with the
    // last of them (tiles a later version shares hold it all, as the
    // versions of one edit mostly come and go together).
    CopiedBlock block;
    // Adds up the exact sizes, edge tiles at their cut size, before anything is copied. The takes
    // below ask for the same sizes, so together they fill the block to its end.
    if (!pointsIntoSource) {
        std::size_t blockBytes = 0;
        for (std::ptrdiff_t row = 0; row < tileRowCount; ++row) {
            for (std::ptrdiff_t column = 0; column < columns; ++column) {
                if (differs[std::size_t(row * columns + column)]) {
                    const auto [width, height] = extent(column, row);
                    blockBytes += std::size_t(width * height);
                }
            }
        }
        block = CopiedBlock(blockBytes);
    }

    result->tileRows_.reserve(std::size_t(tileRowCount));
    for (std::ptrdiff_t row = 0; row < tileRowCount; ++row) {
        const auto rowDiffers = std::any_of(differs.begin() + row * columns, differs.begin() + (row + 1) * columns,
                                            [](char d) { return d != 0; });
        // A row without differences can occur only with a comparable previous, so the pointer is
        // not null here. If previous is held whole it has no rows to share, and the row is built
        // below from its tiles.
        if (!rowDiffers && !previous->tileRows_.empty()) {
            result->tileRows_.push_back(previous->tileRows_[std::size_t(row)]);
            continue;
        }
        auto tiles = std::make_shared<TileRow>(std::size_t(columns));
        for (std::ptrdiff_t column = 0; column < columns; ++column) {
            Tile& tile = (*tiles)[std::size_t(column)];
            if (!differs[std::size_t(row * columns + column)]) {
                // Copies the tile's description and not its pixels. The owner comes with it and
                // keeps the earlier storage alive.
                tile = previous->tile(column, row);
            } else if (pointsIntoSource) {
                tile = {source.owner, sourceAt(column, row), source.stride};
            } else {
                const auto [width, height] = extent(column, row);
                std::shared_ptr<const void> owner;
                std::uint8_t* into = block.take(std::size_t(width * height), owner);
                const std::uint8_t* from = sourceAt(column, row);
                for (std::ptrdiff_t y = 0; y < height; ++y)
                    std::memcpy(into + y * width, from + y * source.stride, std::size_t(width));
                tile.data = into;
                // Copied tiles are packed, with no padding between rows, so the stride is the
                // tile's own width and is smaller at a cut right edge.
                tile.stride = width;
                tile.copied = true;
                tile.owner = std::move(owner);
            }
        }
        result->tileRows_.push_back(std::move(tiles));
    }
    return result;
}

// Passes on an empty source, which detached reads as no move: tiles outside the written spans go
// on pointing into the owner.
PixelTiles::Detaching::Detaching(const void* owner, std::ptrdiff_t rowBytes, std::ptrdiff_t rows,
                                 std::span<const Span> written, Fill fill)
    : Detaching(owner, rowBytes, rows, written, std::move(fill), Source{})
{}

// The spans become one flag per tile for this shape, so detached must check that a raster has the
// same shape before it indexes them.
PixelTiles::Detaching::Detaching(const void* owner, std::ptrdiff_t rowBytes, std::ptrdiff_t rows,
                                 std::span<const Span> written, Fill fill, Source movedTo)
    : owner_(owner),
      rowBytes_(rowBytes),
      rows_(rows),
      written_(reachedTiles(rowBytes, rows, written)),
      fill_(std::move(fill)),
      movedTo_(std::move(movedTo))
{}

// Makes a version that keeps its pixels when the owner's buffer is written: written tiles get
// bytes of their own, and with a move the others point to movedTo_. Null means nothing needed
// replacing and this raster can stay in use. The same Detaching should be passed for every raster
// of the owner, as it carries the tiles and rows already made, so that versions which shared
// storage go on sharing it.
std::shared_ptr<const PixelTiles> PixelTiles::detached(Detaching& detaching) const
{
    if (rowBytes_ != detaching.rowBytes_ || rows_ != detaching.rows_ || !pointsInto(detaching.owner_))
        return nullptr;
    const std::ptrdiff_t columnCount = columns();
    const auto written = [&](std::ptrdiff_t column, std::ptrdiff_t row) {
        return detaching.written_[std::size_t(row * columnCount + column)] != 0;
    };
    const auto needsBytes = [&](const Tile& tile) { return !tile.copied && tile.owner.get() == detaching.owner_; };
    const auto extent = [&](std::ptrdiff_t column, std::ptrdiff_t row) {
        return std::pair{std::min(tileRowBytes, rowBytes_ - column * tileRowBytes),
                         std::min(tileRows, rows_ - row * tileRows)};
    };
    // NOTE: a move of a large change (a mask's versions onto the mask a fill
    // over much of a 4096 x 4096 canvas made from it) gave each tile a block
    // of its own, faulted in a page at a time in the turn of the next step.
    // The tiles this raster needs made share one block, as a large change
    // tiled does.
    CopiedBlock block = [&] {
        std::size_t bytes = 0;
        const std::ptrdiff_t endRow = std::min(tileRowCount(), detaching.endTileRow);
        for (std::ptrdiff_t row = std::max<std::ptrdiff_t>(0, detaching.firstTileRow); row < endRow; ++row) {
            for (std::ptrdiff_t column = 0; column < columnCount; ++column) {
                // Tiles made for an earlier raster are left out, as they will be reused and take
                // nothing from this block.
                if (written(column, row) && needsBytes(tile(column, row))
                    && !detaching.tiles_.contains(row * columnCount + column)) {
                    const auto [width, height] = extent(column, row);
                    bytes += std::size_t(width * height);
                }
            }
        }
        return CopiedBlock(bytes);
    }();
    // The tile's bytes before the write, made once for every raster.
    const auto ownTile = [&](std::ptrdiff_t column, std::ptrdiff_t row) -> const Tile& {
        // One entry per tile position serves every raster, since tiles pointing into the owner at
        // one position view the same memory. Only the first request calls fill_, which has to
        // write the whole tile, as the bytes may be unset.
        const auto [it, made] = detaching.tiles_.try_emplace(row * columnCount + column);
        if (made) {
            const auto [width, height] = extent(column, row);
            std::shared_ptr<const void> owner;
            std::uint8_t* into = block.take(std::size_t(width * height), owner);
            detaching.fill_(column, row, into, width);
            it->second = {nullptr, into, width, true};
            it->second.owner = std::move(owner);
        }
        return it->second;
    };

    const bool moves = detaching.movedTo_.data != nullptr;
    // The tile as it is to be: its own bytes where written, the moved-to
    // source's elsewhere.
    const auto replaced = [&](std::ptrdiff_t column, std::ptrdiff_t row, Tile current) -> Tile {
        // Tiles already copied, or pointing into another source, are unaffected by the write.
        // Without a move, an unwritten tile stays as it is, so the result may still point into the
        // owner.
        if (!needsBytes(current))
            return current;
        if (written(column, row))
            return ownTile(column, row);
        if (!moves)
            return current;
        const Source& to = detaching.movedTo_;
        return {to.owner, to.data + row * tileRows * to.stride + column * tileRowBytes, to.stride};
    };

    std::shared_ptr<PixelTiles> result(new PixelTiles);
    result->rowBytes_ = rowBytes_;
    result->rows_ = rows_;
    result->tileRows_.reserve(std::size_t(tileRowCount()));
    bool changed = false;
    for (std::ptrdiff_t row = 0; row < tileRowCount(); ++row) {
        bool reached = false;
        // Rows outside firstTileRow and endTileRow are not examined and keep their tiles. With a
        // move, one tile pointing into the owner is enough to rebuild the row, written or not.
        for (std::ptrdiff_t column = 0;
             column < columnCount && !reached && row >= detaching.firstTileRow && row < detaching.endTileRow; ++column)
            reached = (moves || written(column, row)) && needsBytes(tile(column, row));
        if (!reached) {
            // The result is held as rows, so a whole raster has to be spelled out tile by tile
            // even where nothing changes. Existing rows are shared as they are.
            if (whole_.data) {
                auto tiles = std::make_shared<TileRow>(std::size_t(columnCount));
                for (std::ptrdiff_t column = 0; column < columnCount; ++column)
                    (*tiles)[std::size_t(column)] = tile(column, row);
                result->tileRows_.push_back(std::move(tiles));
            } else {
                result->tileRows_.push_back(tileRows_[std::size_t(row)]);
            }
            continue;
        }
        changed = true;
        const TileRow* shared = whole_.data ? nullptr : tileRows_[std::size_t(row)].get();
        if (shared) {
            // A row object shared by several versions is replaced once, and the later versions
            // take that same replacement. Without this lookup each version would get its own copy
            // of the row.
            if (const auto it = detaching.tileRows_.find(shared); it != detaching.tileRows_.end()) {
                result->tileRows_.push_back(it->second);
                continue;
            }
        }
        auto tiles = std::make_shared<TileRow>(std::size_t(columnCount));
        for (std::ptrdiff_t column = 0; column < columnCount; ++column)
            (*tiles)[std::size_t(column)] = replaced(column, row, tile(column, row));
        if (shared)
            detaching.tileRows_.emplace(shared, tiles);
        result->tileRows_.push_back(std::move(tiles));
    }
    // The rows gathered so far are dropped, and the caller keeps the raster it had.
    if (!changed)
        return nullptr;
    result->collectSources();
    return result;
}

// `into` needs room for every row at the given stride, and must not overlap the tiles' memory, as
// memcpy is used. Bytes between the row width and the stride are left alone.
void PixelTiles::copyTo(std::uint8_t* into, std::ptrdiff_t stride) const
{
    // NOTE: a raster of a large layer is tens of megabytes written into
    // fresh memory, so most of the time goes to first touching its pages;
    // bands of tile rows on several threads share that. Neighbouring tiles
    // that continue one another in a source (every tile of a version left
    // pointing into its bitmap) are copied as one run per row.
    const std::ptrdiff_t bandRows = whole_.data ? tileRows : 1;
    // One band index stands for one row of tiles in both forms. With tiles 64 rows high, 1000 rows
    // make 16 bands, the last holding the 40 rows from 960.
    const auto bandCount = int(whole_.data ? (rows_ + tileRows - 1) / tileRows : tileRowCount());
    // Fewer than four rows of tiles run inline. Bands write separate rows of `into`, so they need
    // no lock. If a ParallelRowsStop on this thread is set, bands may be skipped and `into` is
    // left incomplete.
    parallelRows(bandCount, 2, [&](int first, int end) {
        for (std::ptrdiff_t row = first; row < end; ++row) {
            if (whole_.data) {
                const std::ptrdiff_t top = row * bandRows;
                const std::ptrdiff_t bottom = std::min(rows_, top + bandRows);
                for (std::ptrdiff_t y = top; y < bottom; ++y)
                    std::memcpy(into + y * stride, whole_.data + y * whole_.stride, std::size_t(rowBytes_));
                continue;
            }
            const TileRow& tiles = *tileRows_[std::size_t(row)];
            const std::ptrdiff_t height = std::min(tileRows, rows_ - row * tileRows);
            std::uint8_t* to = into + row * tileRows * stride;
            for (std::ptrdiff_t column = 0; column < columns();) {
                const Tile& tile = tiles[std::size_t(column)];
                std::ptrdiff_t end = column + 1;
                // A tile joins the run if its bytes directly follow those of the one before in the
                // same source. Copied tiles are excluded, as their packed rows do not run on into
                // a neighbour's.
                while (end < columns() && !tile.copied && tiles[std::size_t(end)].owner == tile.owner
                       && tiles[std::size_t(end)].data == tile.data + (end - column) * tileRowBytes)
                    ++end;
                // The last tile may be cut: with tiles 100 bytes wide and rows of 250, a run over
                // columns 0 to 2 copies min(300, 250) - 0 = 250 bytes.
                const std::ptrdiff_t width = std::min(end * tileRowBytes, rowBytes_) - column * tileRowBytes;
                for (std::ptrdiff_t y = 0; y < height; ++y)
                    std::memcpy(to + y * stride + column * tileRowBytes, tile.data + y * tile.stride,
                                std::size_t(width));
                column = end;
            }
        }
    });
}

// Finds the tiles of a buffer that must be rewritten for it to show this raster. holdingInto, if
// given, must be a version whose bytes the buffer holds now, since tiles shared with it are
// skipped unread. No list means that too many differ or that this raster reads from elsewhere in
// the buffer.
std::optional<std::vector<PixelTiles::Span>> PixelTiles::tilesDifferingAt(const std::uint8_t* into,
                                                                          std::ptrdiff_t stride, std::ptrdiff_t atMost,
                                                                          const PixelTiles* holdingInto) const
{
    // One past the last pixel byte: the final row counts at its width, without the padding up to
    // the stride.
    const std::uint8_t* end = into + (rows_ - 1) * stride + rowBytes_;
    if (holdingInto && (holdingInto->rowBytes_ != rowBytes_ || holdingInto->rows_ != rows_))
        holdingInto = nullptr;
    DifferingSpans differing(atMost);
    for (std::ptrdiff_t row = 0; row < tileRowCount(); ++row) {
        const std::ptrdiff_t top = row * tileRows;
        const std::ptrdiff_t bottom = std::min(rows_, top + tileRows);
        differing.breakRun();
        for (std::ptrdiff_t column = 0; column < columns(); ++column) {
            const Tile found = tile(column, row);
            const std::uint8_t* own = into + top * stride + column * tileRowBytes;
            const std::ptrdiff_t right = std::min(rowBytes_, (column + 1) * tileRowBytes);
            // A tile that already is this part of the buffer equals it by definition, so no bytes
            // are read.
            bool equal = found.data == own && found.stride == stride;
            // The tile views another place inside the buffer, so writing the buffer tile by tile
            // could overwrite bytes that are still to be read.
            if (!equal && found.data >= into && found.data < end)
                return std::nullopt;
            if (!equal && holdingInto) {
                // A tile both rasters share holds the buffer's bytes there.
                const Tile held = holdingInto->tile(column, row);
                equal = held.data == found.data && held.stride == found.stride;
            }
            if (!equal) {
                differing.compared(right - column * tileRowBytes, bottom - top);
                equal = sameBytes(found.data, found.stride, own, stride, right - column * tileRowBytes, bottom - top);
            }
            if (equal)
                differing.breakRun();
            else if (!differing.differs({column * tileRowBytes, top, right, bottom}))
                return std::nullopt;
        }
    }
    return differing.take();
}

// `into` stands for the part's own top left corner, even where that lies outside the raster. Bytes
// cut off by the clamping are not written: for a part from -10 to 20, raster bytes 0 to 20 land at
// offsets 10 to 30 and the first ten stay as they were.
void PixelTiles::copyPartTo(const Span& part, std::uint8_t* into, std::ptrdiff_t stride) const
{
    const std::ptrdiff_t left = std::max<std::ptrdiff_t>(part.left, 0);
    const std::ptrdiff_t right = std::min(part.right, rowBytes_);
    const std::ptrdiff_t top = std::max<std::ptrdiff_t>(part.top, 0);
    const std::ptrdiff_t bottom = std::min(part.bottom, rows_);
    if (left >= right || top >= bottom)
        return;
    for (std::ptrdiff_t y = top; y < bottom; ++y) {
        const std::ptrdiff_t row = y / tileRows;
        std::uint8_t* to = into + (y - part.top) * stride;
        // Starts at the tile holding the left edge and copies one piece per tile. With tiles 100
        // bytes wide, bytes 150 to 230 come as 50 from column 1, put at offset 0, and 30 from
        // column 2, put at offset 50.
        for (std::ptrdiff_t column = left / tileRowBytes; column * tileRowBytes < right; ++column) {
            const Tile found = tile(column, row);
            const std::ptrdiff_t from = std::max(left, column * tileRowBytes);
            const std::ptrdiff_t end = std::min(right, (column + 1) * tileRowBytes);
            const std::uint8_t* source =
                found.data + (y - row * tileRows) * found.stride + (from - column * tileRowBytes);
            std::memcpy(to + (from - part.left), source, std::size_t(end - from));
        }
    }
}

} // namespace nilt
