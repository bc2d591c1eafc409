// The registry's writes in place: letting go of a bitmap the history alone
// holds for its writer, and the tiles owed to the versions pointing into it.

#include "document/ImageEditorRetainedRegistryState.h"

#include "document/ImageEditorLentBitmaps.h"
#include "document/ImageEditorLentDocument.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace nilt {

// In the bitmap's own bytes, not a detached copy: the history's versions
// point into them. Copies alone, which cannot fail.
void putBackWrittenBlocks(const QImage& bitmap, std::span<const WrittenBlock> blocks) noexcept
{
    const int bytesPerPixel = bitmap.depth() / 8;
    auto* bits = const_cast<uchar*>(bitmap.constBits());
    if (bytesPerPixel <= 0 || !bits)
        return;
    for (const WrittenBlock& block : blocks) {
        const QRect& rect = block.rect;
        if (!bitmap.rect().contains(rect) || block.before.size() != rect.size()
            || block.before.depth() != bitmap.depth())
            continue;
        for (int y = 0; y < rect.height(); ++y)
            std::memcpy(bits + qsizetype(rect.top() + y) * bitmap.bytesPerLine()
                            + qsizetype(rect.left()) * bytesPerPixel,
                        block.before.constScanLine(y), std::size_t(rect.width()) * std::size_t(bytesPerPixel));
    }
}

namespace ImageEditorRetainedRegistry {

void Registry::release(QImage& bitmap)
{
    waitUntilNoTilesAreRead();
    const std::lock_guard lock(mutex_);
    completeWrittenTiles();
    settle();
    // Written, the bitmap is no longer the version it was restored from;
    // whoever retained it before the write holds that version now.
    restores_.forgetWritten(bitmap.cacheKey());
    const std::shared_ptr<QImage> hold = heldAs(bitmap);
    if (!hold || writing_)
        return;
    // The caller's handle goes for the question and comes back as a
    // handle to the same bitmap.
    bitmap = QImage();
    const bool alone = hold->isDetached();
    bitmap = *hold;
    if (!alone)
        return;
    if (const std::shared_ptr<const Pixels> pixels = find(byImage_, bitmap.cacheKey());
        pixels && pixels->isImage && pixels->tiles->wholeSource() == hold) {
        if (const std::shared_ptr<const Pixels> previous = pixels->previous.lock()) {
            if (std::shared_ptr<const PixelTiles> tiles = PixelTiles::make(
                    {bitmap.constBits(), bitmap.bytesPerLine(), pixels->tiles->rowBytes(), pixels->tiles->rows(), hold},
                    previous->tiles.get(),
                    pixels->changed ? std::span<const PixelTiles::Span>(*pixels->changed)
                                    : std::span<const PixelTiles::Span>(),
                    PixelTiles::Differing::pointedInto)) {
                pixels->tiles = std::move(tiles);
                track(pixels);
            }
        }
        pixels->previous.reset();
        pixels->changed.reset();
        std::erase_if(pending_, [&](const std::weak_ptr<const Pixels>& entry) {
            const std::shared_ptr<const Pixels> waiting = entry.lock();
            return !waiting || waiting == pixels;
        });
    }
    *hold = QImage();
    writing_ = Writing{hold, bitmap.constBits()};
}

// NOTE: on a large layer the copies a write owes took a third of a stroke's
// release turn, so they are made on the turns after it, a few rows of
// tiles a turn; anything that reads or writes the history's tiles before
// then has the rest made first. Until then the bitmap is written by nobody:
// an in-place write asks `release` first, and any other write detaches
// from the history's hold.
void Registry::finishWrite(const QImage& bitmap, std::span<const WrittenBlock> blocks)
{
    const std::lock_guard lock(mutex_);
    // A write the history did not let go of the bitmap for has nothing
    // to tell (the caller keeps the bitmap's memory while it writes).
    if (!writing_ || writing_->bits != bitmap.constBits())
        return;
    const Writing writing = std::move(*writing_);
    writing_.reset();
    completeWrittenTiles();
    *writing.hold = bitmap;
    // Refused memory to tell the versions pointing into the bitmap what they
    // had, the write is taken back in the bitmap's own bytes: they read it
    // as it was, and so does the layer its writer gives it back to, told of
    // the shortage. Kept, the stroke's pixels stayed on a layer whose step
    // was taken back ("Nothing was changed"), and in the versions too.
    try {
        WrittenTiles pending(writing.hold, blocks);
        if (pending.isDone())
            return;
        successors_.noteWritten(writing.hold, pending.written());
        pending.takeViewers(viewers_);
        pendingTiles_.emplace(std::move(pending));
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            completeWrittenTiles();
            return;
        }
        makeWrittenTilesAfterThisTurn(application);
    } catch (...) {
        putBackWrittenBlocks(bitmap, blocks);
        throw;
    }
}

void Registry::completeWrittenTiles()
{
    while (pendingTiles_)
        makeWrittenTiles(std::numeric_limits<qsizetype>::max());
}

void Registry::makeWrittenTilesNow(bool tilingsToo)
{
    const std::lock_guard lock(mutex_);
    completeWrittenTiles();
    if (tilingsToo)
        finishTilings();
}

std::int64_t Registry::writtenTilesMade()
{
    const std::lock_guard lock(mutex_);
    return writtenTilesMade_;
}

std::shared_ptr<const PixelTiles> Registry::tilesOf(const Pixels& pixels)
{
    const std::lock_guard lock(mutex_);
    completeWrittenTiles();
    return pixels.tiles;
}

void Registry::makeWrittenTilesAfterThisTurn(QCoreApplication* application)
{
    QMetaObject::invokeMethod(
        application,
        [this, application] {
            const std::lock_guard lock(mutex_);
            if (!pendingTiles_)
                return;
            makeWrittenTiles(writtenTileBytesPerTurn);
            if (pendingTiles_)
                makeWrittenTilesAfterThisTurn(application);
        },
        Qt::QueuedConnection);
}

void Registry::makeWrittenTiles(qsizetype budget)
{
    pendingTiles_->make(budget, writtenTilesMade_);
    if (pendingTiles_->isDone()) {
        pendingTiles_->giveViewersBack(viewers_);
        pendingTiles_.reset();
    }
}

std::shared_ptr<QImage> Registry::holdOf(const QImage& bitmap)
{
    if (std::shared_ptr<QImage> hold = heldAs(bitmap))
        return hold;
    auto hold = std::make_shared<QImage>(bitmap);
    holds_.insert_or_assign(bitmap.constBits(), hold);
    return hold;
}

std::shared_ptr<QImage> Registry::heldAs(const QImage& bitmap)
{
    const auto it = holds_.find(bitmap.constBits());
    if (it == holds_.end())
        return nullptr;
    std::shared_ptr<QImage> hold = it->second.lock();
    if (!hold || hold->constBits() != bitmap.constBits())
        return nullptr;
    return hold;
}

} // namespace ImageEditorRetainedRegistry

InPlaceBitmapWrite::InPlaceBitmapWrite(QImage& bitmap) : bitmap_(bitmap)
{
    ImageEditorLentBitmaps::reclaim(bitmap);
    ImageEditorLentDocument::reclaim(bitmap);
    if (!bitmap.isNull())
        ImageEditorRetainedRegistry::Registry::shared().release(bitmap);
}

InPlaceBitmapWrite::~InPlaceBitmapWrite() { finish({}); }

void InPlaceBitmapWrite::finish(std::span<const WrittenBlock> blocks)
{
    if (finished_)
        return;
    finished_ = true;
    ImageEditorRetainedRegistry::Registry::shared().finishWrite(bitmap_, blocks);
}

} // namespace nilt
