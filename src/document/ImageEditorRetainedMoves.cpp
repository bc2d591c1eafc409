#include "document/ImageEditorRetainedMoves.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nilt::ImageEditorRetainedRegistry {

void Viewers::track(const std::shared_ptr<const Pixels>& pixels)
{
    // One change after another: an entry twice costs nothing but its place.
    pixels->tiles->forEachSource([&](const std::shared_ptr<const void>& source) {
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
    const auto fill = [&](std::ptrdiff_t column, std::ptrdiff_t row, std::uint8_t* into, std::ptrdiff_t stride) {
        const std::ptrdiff_t top = row * PixelTiles::tileRows;
        const std::ptrdiff_t height = std::min(PixelTiles::tileRows, from.rows - top);
        for (std::ptrdiff_t y = 0; y < height; ++y)
            std::memcpy(into + y * stride, from.data + (top + y) * from.stride + column * PixelTiles::tileRowBytes,
                        std::size_t(stride));
    };
    PixelTiles::Detaching moving(from.owner.get(), from.rowBytes, from.rows, changed, fill, to);
    for (const std::weak_ptr<const Pixels>& entry : std::vector(bySource_[from.owner.get()])) {
        const std::shared_ptr<const Pixels> viewer = entry.lock();
        if (!viewer)
            continue;
        if (std::shared_ptr<const PixelTiles> tiles = viewer->tiles->detached(moving)) {
            viewer->tiles = std::move(tiles);
            track(viewer);
        }
    }
    bySource_.erase(from.owner.get());
}

void Viewers::prune()
{
    for (auto it = bySource_.begin(); it != bySource_.end();) {
        std::erase_if(it->second, [](const auto& viewer) { return viewer.expired(); });
        it = it->second.empty() ? bySource_.erase(it) : std::next(it);
    }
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
    qsizetype reached = 0;
    for (; nextRow_ < byRow_.size() && reached < budget; ++nextRow_) {
        // Each row of tiles alone, however tall the blocks reaching it.
        const std::ptrdiff_t top = std::ptrdiff_t(nextRow_) * PixelTiles::tileRows;
        for (const std::size_t i : byRow_[nextRow_]) {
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
    successors_.push_back({from, to, std::move(changed)});
}

void Successors::noteWritten(const std::shared_ptr<QImage>& hold, std::span<const PixelTiles::Span> written)
{
    for (Successor& successor : successors_) {
        if (successor.changed && (successor.to.lock() == hold || successor.from.lock() == hold))
            successor.changed->insert(successor.changed->end(), written.begin(), written.end());
    }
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
void Successors::moveReady(Viewers& viewers)
{
    for (std::size_t i = successors_.size(); i-- > 0;) {
        const std::shared_ptr<QImage> from = successors_[i].from.lock();
        const std::shared_ptr<QImage> to = successors_[i].to.lock();
        if (!from || !to || from->isNull() || from->size() != to->size() || from->format() != to->format()) {
            // A hold between writes (null) comes back: wait for it.
            if (!from || !to || !from->isNull())
                successors_.erase(successors_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (!from->isDetached() || to->isNull())
            continue;
        const QImage& source = *from;
        const qsizetype rowBytes = (qsizetype(source.width()) * source.depth() + 7) / 8;
        if (!successors_[i].changed) {
            const std::ptrdiff_t tiles = ((rowBytes + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes)
                                         * ((source.height() + PixelTiles::tileRows - 1) / PixelTiles::tileRows);
            successors_[i].changed = PixelTiles::differingTiles(
                {source.constBits(), source.bytesPerLine(), rowBytes, source.height(), nullptr},
                {to->constBits(), to->bytesPerLine(), rowBytes, to->height(), nullptr}, tiles / 2);
            if (!successors_[i].changed) {
                successors_.erase(successors_.begin() + std::ptrdiff_t(i));
                continue;
            }
            if (successors_[i].changed->empty())
                successors_[i].changed->push_back({});
        }
        viewers.move({source.constBits(), source.bytesPerLine(), rowBytes, source.height(), from},
                     {to->constBits(), to->bytesPerLine(), rowBytes, to->height(), to}, *successors_[i].changed);
        successors_.erase(successors_.begin() + std::ptrdiff_t(i));
    }
}

} // namespace nilt::ImageEditorRetainedRegistry
