#include "document/ImageEditorRetainedMoves.h"

#include "document/ImageEditorRetainedRestores.h"
#include "platform/LettingGo.h"
#include "platform/SharedBytes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nilt::ImageEditorRetainedRegistry {
namespace {

// NOTE: once every version of a bitmap has moved onto its successor, the
// move's own handle is the last one: dropped here, a 4096 x 4096 layer's
// 64 MiB went back to the system in the window's turn (most of a 9 ms add
// mask, most of Merge Visible's last band). A large one goes on the
// letting-go thread. Not under the registry's lock, which the caller holds
// (work given at exit runs at once): the registry keeps only weak handles
// on it, and one taken meanwhile merely frees it where it is taken.
void letGoOfMovedBitmap(std::shared_ptr<QImage>& from)
{
    if (from.use_count() != 1 || from->sizeInBytes() < Successors::movedAtOnce)
        return;
    LettingGo::later(std::move(from));
}

} // namespace

void Viewers::track(const std::shared_ptr<const Pixels>& pixels) { track(pixels, *pixels->tiles); }

void Viewers::track(const std::shared_ptr<const Pixels>& pixels, const PixelTiles& tiles)
{
    // One change after another: an entry twice costs nothing but its place.
    tiles.forEachSource([&](const std::shared_ptr<const void>& source) {
        std::vector<std::weak_ptr<const Pixels>>& viewers = bySource_[source.get()];
        if (viewers.empty() || viewers.back().owner_before(pixels) || pixels.owner_before(viewers.back()))
            viewers.push_back(pixels);
    });
}

void Viewers::detachFrom(const void* owner, PixelTiles::Detaching& detaching)
{
    detach(bySource_[owner], owner, detaching);
}

std::vector<std::weak_ptr<const Pixels>> Viewers::take(const void* owner)
{
    std::vector<std::weak_ptr<const Pixels>> viewers;
    if (const auto it = bySource_.find(owner); it != bySource_.end()) {
        viewers = std::move(it->second);
        bySource_.erase(it);
    }
    return viewers;
}

void Viewers::detach(std::vector<std::weak_ptr<const Pixels>>& viewers, const void* owner,
                     PixelTiles::Detaching& detaching)
{
    std::erase_if(viewers, [&](const std::weak_ptr<const Pixels>& entry) {
        const std::shared_ptr<const Pixels> viewer = entry.lock();
        if (!viewer)
            return true;
        if (std::shared_ptr<const PixelTiles> tiles = viewer->tiles->detached(detaching))
            viewer->tiles = std::move(tiles);
        return !viewer->tiles->pointsInto(owner);
    });
}

void Viewers::giveBack(const void* owner, std::vector<std::weak_ptr<const Pixels>> viewers)
{
    std::vector<std::weak_ptr<const Pixels>>& known = bySource_[owner];
    known.insert(known.end(), std::make_move_iterator(viewers.begin()), std::make_move_iterator(viewers.end()));
}

void Viewers::move(const PixelTiles::Source& from, const PixelTiles::Source& to,
                   std::span<const PixelTiles::Span> changed)
{
    move(from, to, changed, 0, PTRDIFF_MAX, true);
}

void Viewers::move(const PixelTiles::Source& from, const PixelTiles::Source& to,
                   std::span<const PixelTiles::Span> changed, std::ptrdiff_t firstTileRow, std::ptrdiff_t endTileRow,
                   bool last)
{
    const auto fill = [&](std::ptrdiff_t column, std::ptrdiff_t row, std::uint8_t* into, std::ptrdiff_t stride) {
        const std::ptrdiff_t top = row * PixelTiles::tileRows;
        const std::ptrdiff_t height = std::min(PixelTiles::tileRows, from.rows - top);
        for (std::ptrdiff_t y = 0; y < height; ++y)
            std::memcpy(into + y * stride, from.data + (top + y) * from.stride + column * PixelTiles::tileRowBytes,
                        std::size_t(stride));
    };
    PixelTiles::Detaching moving(from.owner.get(), from.rowBytes, from.rows, changed, fill, to);
    moving.firstTileRow = firstTileRow;
    moving.endTileRow = endTileRow;
    for (const std::weak_ptr<const Pixels>& entry : std::vector(bySource_[from.owner.get()])) {
        const std::shared_ptr<const Pixels> viewer = entry.lock();
        if (!viewer)
            continue;
        if (std::shared_ptr<const PixelTiles> tiles = viewer->tiles->detached(moving)) {
            track(viewer, *tiles);
            viewer->tiles = std::move(tiles);
        }
    }
    if (!last)
        return;
    // A version retained while the bands moved may point into `from` still
    // where they had moved already: it stays known, for a write to detach.
    const auto it = bySource_.find(from.owner.get());
    if (it == bySource_.end())
        return;
    std::erase_if(it->second, [&](const std::weak_ptr<const Pixels>& entry) {
        const std::shared_ptr<const Pixels> viewer = entry.lock();
        return !viewer || !viewer->tiles->pointsInto(from.owner.get());
    });
    if (it->second.empty())
        bySource_.erase(it);
}

const void* moveMaskOntoSuccessor(Viewers& viewers, const Pixels& older, const Pixels& newer)
{
    if (older.isImage || newer.isImage || !newer.changed || !newer.tiles->wholeSource() || !isHeldByHistoryAlone(older)
        || older.tiles->rowBytes() != newer.tiles->rowBytes() || older.tiles->rows() != newer.tiles->rows())
        return nullptr;
    const std::shared_ptr<const void> from = older.tiles->wholeSource();
    const std::shared_ptr<const void> to = newer.tiles->wholeSource();
    const std::uint8_t* fromBytes = static_cast<const SharedBytes*>(from.get())->data();
    const std::uint8_t* toBytes = static_cast<const SharedBytes*>(to.get())->data();
    const std::ptrdiff_t rowBytes = older.tiles->rowBytes();
    const std::ptrdiff_t rows = older.tiles->rows();
    viewers.move({fromBytes, rowBytes, rowBytes, rows, from}, {toBytes, rowBytes, rowBytes, rows, to}, *newer.changed);
    return fromBytes;
}

void Viewers::prune()
{
    for (auto it = bySource_.begin(); it != bySource_.end();) {
        std::erase_if(it->second, [](const auto& viewer) { return viewer.expired(); });
        it = it->second.empty() ? bySource_.erase(it) : std::next(it);
    }
}

bool Viewers::pruneSlice(std::size_t* bucket, std::size_t* budget)
{
    return sweepSlice(bySource_, bucket, budget, [](std::vector<std::weak_ptr<const Pixels>>& viewers) {
        std::erase_if(viewers, [](const auto& viewer) { return viewer.expired(); });
        return viewers.empty();
    });
}

WrittenTiles::WrittenTiles(std::shared_ptr<QImage> hold, std::span<const WrittenBlock> blocks) : hold_(std::move(hold))
{
    const QImage& bitmap = *hold_;
    const int bytesPerPixel = bitmap.depth() / 8;
    if (bytesPerPixel > 0) {
        for (const WrittenBlock& block : blocks) {
            const QRect rect = block.rect.intersected(bitmap.rect());
            if (rect.isEmpty())
                continue;
            written_.push_back({qsizetype(rect.left()) * bytesPerPixel, rect.top(),
                                (qsizetype(rect.right()) + 1) * bytesPerPixel, rect.bottom() + 1});
            blocks_.push_back({rect, block.before, written_.back()});
        }
    }
    if (blocks_.empty())
        return;
    byRow_.resize(std::size_t((bitmap.height() + PixelTiles::tileRows - 1) / PixelTiles::tileRows));
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const QRect& rect = blocks_[i].rect;
        for (qsizetype row = rect.top() / PixelTiles::tileRows; row <= rect.bottom() / PixelTiles::tileRows; ++row)
            byRow_[std::size_t(row)].push_back(i);
    }
}

void WrittenTiles::takeViewers(Viewers& viewers) { viewers_ = viewers.take(hold_.get()); }

void WrittenTiles::giveViewersBack(Viewers& viewers) { viewers.giveBack(hold_.get(), std::move(viewers_)); }

void WrittenTiles::make(qsizetype budget, std::int64_t& made)
{
    const QImage& bitmap = *hold_;
    const qsizetype rowBytes = (qsizetype(bitmap.width()) * bitmap.depth() + 7) / 8;
    const int bytesPerPixel = bitmap.depth() / 8;
    const qsizetype tileBytes = PixelTiles::tileRowBytes * PixelTiles::tileRows;
    std::vector<PixelTiles::Span> written;
    const std::size_t firstRow = nextRow_;
    // The rows count as made once their tiles are: memory refused before
    // (the spans listed, the tiles copied) left them counted, and the
    // versions read the bytes written over them from then on.
    std::size_t endRow = nextRow_;
    qsizetype reached = 0;
    for (; endRow < byRow_.size() && reached < budget; ++endRow) {
        // Each row of tiles alone, however tall the blocks reaching it.
        const std::ptrdiff_t top = std::ptrdiff_t(endRow) * PixelTiles::tileRows;
        for (const std::size_t i : byRow_[endRow]) {
            PixelTiles::Span span = blocks_[i].span;
            span.top = std::max(span.top, top);
            span.bottom = std::min(span.bottom, top + PixelTiles::tileRows);
            written.push_back(span);
            reached += (span.right - span.left + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes * tileBytes;
        }
    }
    const auto fill = [&](std::ptrdiff_t column, std::ptrdiff_t row, std::uint8_t* into, std::ptrdiff_t stride) {
        const QRect tile(int(column * PixelTiles::tileRowBytes / bytesPerPixel), int(row * PixelTiles::tileRows),
                         int(stride / bytesPerPixel),
                         int(std::min<qsizetype>(PixelTiles::tileRows, bitmap.height() - row * PixelTiles::tileRows)));
        for (int y = 0; y < tile.height(); ++y)
            std::memcpy(into + y * stride,
                        bitmap.constScanLine(tile.top() + y) + qsizetype(tile.left()) * bytesPerPixel,
                        std::size_t(stride));
        for (const std::size_t i : byRow_[std::size_t(row)]) {
            const Block& block = blocks_[i];
            const QRect over = block.rect.intersected(tile);
            for (int y = over.top(); y <= over.bottom(); ++y)
                std::memcpy(into + (y - tile.top()) * stride + qsizetype(over.left() - tile.left()) * bytesPerPixel,
                            block.before.constScanLine(y - block.rect.top())
                                + qsizetype(over.left() - block.rect.left()) * bytesPerPixel,
                            std::size_t(over.width()) * std::size_t(bytesPerPixel));
        }
        ++made;
    };
    if (!written.empty()) {
        PixelTiles::Detaching detaching(hold_.get(), rowBytes, bitmap.height(), written, fill);
        Viewers::detach(viewers_, hold_.get(), detaching);
    }
    nextRow_ = endRow;
    // A block's pixels go once the last row of tiles it reaches is made.
    for (std::size_t row = firstRow; row < nextRow_; ++row) {
        for (const std::size_t i : byRow_[row])
            if (blocks_[i].rect.bottom() / PixelTiles::tileRows == qsizetype(row))
                blocks_[i].before = QImage();
    }
}

void Successors::add(const std::shared_ptr<QImage>& from, const std::shared_ptr<QImage>& to,
                     std::optional<std::vector<PixelTiles::Span>> changed)
{
    // One pair waits for the turns after at a time: one left waiting as
    // another comes (edits without a turn between) is compared at once.
    for (Successor& waiting : successors_)
        waiting.atOnce = waiting.atOnce || !waiting.changed;
    successors_.push_back({from, to, std::move(changed)});
    if (from)
        weighNotedChange(successors_.back(), *from);
}

// NOTE: an edit over most of a large layer (a gradient, a filter, a fill
// whose bounds reach the layer's edges) notes that it changed most tiles;
// moving the versions of the old bitmap onto the new one then copied them
// all at once: 40 ms and more of the turn that settled it on a 4096 x 4096
// layer (the edit's own landing, or a later edit's). A change noted over
// many tiles moves a band a turn, as one found by a compare does.
void Successors::weighNotedChange(Successor& successor, const QImage& from)
{
    if (!successor.changed || successor.inBands || successor.atOnce || from.isNull())
        return;
    const qsizetype rowBytes = (qsizetype(from.width()) * from.depth() + 7) / 8;
    const std::ptrdiff_t reached = PixelTiles::tilesReached(rowBytes, from.height(), *successor.changed);
    successor.inBands = reached * PixelTiles::tileRowBytes * PixelTiles::tileRows > movedAtOnce;
}

void Successors::noteWritten(const std::shared_ptr<QImage>& hold, std::span<const PixelTiles::Span> written)
{
    for (Successor& successor : successors_) {
        if (successor.to.lock() != hold && successor.from.lock() != hold)
            continue;
        if (successor.changed) {
            successor.changed->insert(successor.changed->end(), written.begin(), written.end());
        } else {
            // The rows compared so far may differ now: compared again.
            successor.comparedTileRows = 0;
            successor.differing.clear();
            successor.differingTiles = 0;
        }
    }
}

bool Successors::isBeingCompared(const void* to) const
{
    return std::ranges::any_of(successors_, [&](const Successor& successor) {
        if ((successor.changed && !successor.inBands) || successor.to.lock().get() != to)
            return false;
        const std::shared_ptr<QImage> from = successor.from.lock();
        return from && !from->isNull() && from->isDetached();
    });
}

// NOTE: a version whose bitmap moves onto the one made from it a band a
// turn is tiled by that move. Tiled first against the version before it
// instead, one that an edit made without a note (a new layer mask) was
// compared with it whole in the turn that settled it: 20 ms of Merge
// Down's landing on a 4096 x 4096 document, after a stroke on a mask and
// its undo and redo. It waits for the move, as it waited for one made at
// once. (A move found by a compare, which never was made at once, leaves
// it tiled as ever.)
bool Successors::movesLater(const void* from) const
{
    return std::ranges::any_of(successors_, [&](const Successor& successor) {
        return successor.changed && successor.inBands && successor.comparedTileRows == 0
               && successor.from.lock().get() == from && !successor.to.expired();
    });
}

bool Successors::compareRows(Successor& successor, const QImage& from, const QImage& to, qsizetype& budget)
{
    const qsizetype rowBytes = (qsizetype(from.width()) * from.depth() + 7) / 8;
    const std::ptrdiff_t columns = (rowBytes + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes;
    const std::ptrdiff_t tileRowCount = (from.height() + PixelTiles::tileRows - 1) / PixelTiles::tileRows;
    const std::ptrdiff_t atMost = columns * tileRowCount / 2;
    const qsizetype tileRowBytes = rowBytes * PixelTiles::tileRows;
    // At least a row of tiles a call, so that a compare always ends.
    const std::ptrdiff_t rowsNow = std::clamp<std::ptrdiff_t>(budget / std::max<qsizetype>(tileRowBytes, 1), 1,
                                                              tileRowCount - successor.comparedTileRows);
    budget = std::max<qsizetype>(0, budget - rowsNow * tileRowBytes);
    const std::ptrdiff_t top = successor.comparedTileRows * PixelTiles::tileRows;
    const std::ptrdiff_t bottom = std::min<std::ptrdiff_t>(from.height(), top + rowsNow * PixelTiles::tileRows);
    const std::optional<std::vector<PixelTiles::Span>> found =
        PixelTiles::differingTiles({from.constScanLine(int(top)), from.bytesPerLine(), rowBytes, bottom - top, nullptr},
                                   {to.constScanLine(int(top)), to.bytesPerLine(), rowBytes, bottom - top, nullptr},
                                   atMost - successor.differingTiles);
    if (!found) {
        successor.differingTiles = atMost + 1;
        return true;
    }
    for (PixelTiles::Span span : *found) {
        successor.differingTiles += (span.right - span.left + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes;
        span.top += top;
        span.bottom += top;
        successor.differing.push_back(span);
    }
    successor.comparedTileRows += rowsNow;
    return successor.comparedTileRows >= tileRowCount;
}

// NOTE: an edit that makes a new bitmap of a layer (a fill, a filter on a
// selection) leaves the one it was made from to the history, whole: nothing
// earlier shares its tiles, so before this the first such edit of a layer
// as made or opened kept a second whole layer for good. The new bitmap is
// the old one outside what the edit noted it wrote (or, for an edit that
// noted nothing, outside the tiles found to differ once, here), so once
// only the history holds the old bitmap, every version pointing into it
// points into the new one there instead and copies the rest, and the old
// bitmap goes. A new bitmap that differs in most tiles is no successor: the
// old one stays whole.
//
// NOTE: comparing two canvas-sized bitmaps (a new mask against the last
// one, 64 MiB each on a 4096 x 4096 canvas) took most of a 20 ms turn, the
// turn of the edit or the press that retained the new one; nothing needs
// the move at once, so a large pair is compared a band of rows a turn.
Successors::Waiting Successors::moveReady(Viewers& viewers, qsizetype compareBytes)
{
    bool unfinished = false;
    bool held = false;
    qsizetype budget = compareBytes;
    for (std::size_t i = successors_.size(); i-- > 0;) {
        std::shared_ptr<QImage> from = successors_[i].from.lock();
        const std::shared_ptr<QImage> to = successors_[i].to.lock();
        if (!from || !to || from->isNull() || from->size() != to->size() || from->format() != to->format()) {
            // A hold between writes (null) comes back: wait for it.
            if (!from || !to || !from->isNull())
                successors_.erase(successors_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (!from->isDetached() || to->isNull()) {
            held = held || !from->isDetached();
            continue;
        }
        const QImage& source = *from;
        const qsizetype rowBytes = (qsizetype(source.width()) * source.depth() + 7) / 8;
        Successor& successor = successors_[i];
        // Writes since it was noted may have spread the change.
        weighNotedChange(successor, source);
        if (!successor.changed) {
            const qsizetype bitmapBytes = rowBytes * source.height();
            const bool atOnce = successor.atOnce || 2 * bitmapBytes <= comparedAtOnce;
            qsizetype allowed = atOnce ? bitmapBytes : budget / 2;
            if (allowed <= 0) {
                unfinished = true;
                continue;
            }
            const bool done = compareRows(successor, source, *to, allowed);
            if (!atOnce)
                budget = 2 * allowed;
            if (!done) {
                unfinished = true;
                continue;
            }
            if (successor.differingTiles > ((rowBytes + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes)
                                               * ((source.height() + PixelTiles::tileRows - 1) / PixelTiles::tileRows)
                                               / 2) {
                successors_.erase(successors_.begin() + std::ptrdiff_t(i));
                continue;
            }
            successor.changed = std::move(successor.differing);
            if (successor.changed->empty())
                successor.changed->push_back({});
            successor.inBands = !atOnce;
        }
        // Made for each move alone: a source kept here would hold `from`.
        const auto sourceOf = [rowBytes](const std::shared_ptr<QImage>& image) {
            return PixelTiles::Source{image->constBits(), image->bytesPerLine(), rowBytes, image->height(), image};
        };
        if (successor.inBands && !successor.atOnce) {
            // The tiles that differ get bytes of their own as the versions
            // move, about as costly a byte as comparing: a band at a time.
            if (budget <= 0) {
                unfinished = true;
                continue;
            }
            const std::ptrdiff_t tileRowCount = (source.height() + PixelTiles::tileRows - 1) / PixelTiles::tileRows;
            const std::ptrdiff_t first = successor.movedTileRows;
            std::ptrdiff_t end = first;
            qsizetype copied = 0;
            for (; end < tileRowCount && (end == first || 2 * copied < budget); ++end) {
                for (const PixelTiles::Span& span : *successor.changed) {
                    if (span.top < (end + 1) * PixelTiles::tileRows && span.bottom > end * PixelTiles::tileRows)
                        copied += (span.right - span.left) * PixelTiles::tileRows;
                }
            }
            budget = std::max<qsizetype>(0, budget - 2 * copied);
            viewers.move(sourceOf(from), sourceOf(to), *successor.changed, first, end, end >= tileRowCount);
            successor.movedTileRows = end;
            if (end < tileRowCount) {
                unfinished = true;
                continue;
            }
        } else {
            viewers.move(sourceOf(from), sourceOf(to), *successor.changed);
        }
        successors_.erase(successors_.begin() + std::ptrdiff_t(i));
        letGoOfMovedBitmap(from);
    }
    return {unfinished, held};
}

} // namespace nilt::ImageEditorRetainedRegistry
