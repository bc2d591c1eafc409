#pragma once

#include <QImage>
#include <QRect>

#include <span>

namespace nilt {

// What a writer that changes a layer's bitmap in place tells the history,
// apart from the widely included retained document: the history's versions
// point into the bitmaps they were made from.

// Tells the history that `changed` is the bitmap that had the cache key
// `basisKey` with only `rects` (pixels) written in place since, so retaining
// it compares those parts alone.
void noteBitmapChangedOnlyIn(const QImage& changed, qint64 basisKey, std::span<const QRect> rects);

// Pixels a write in place replaced: a rectangle of the bitmap and its
// pixels as they were.
struct WrittenBlock {
    QRect rect;
    QImage before;
};

// The pixels `blocks` held before a write in place, written back over
// `bitmap`, whatever else shares it: a write refused part way, or once
// written, leaves it as it was. A block that does not fit is left out.
void putBackWrittenBlocks(const QImage& bitmap, std::span<const WrittenBlock> blocks) noexcept;

// A write of a bitmap in place, for as long as it lives. It takes `bitmap`
// back from the readers it was lent to (ImageEditorLentBitmaps, and copies
// of the document lent to work not begun, ImageEditorLentDocument) and lets
// the history stop sharing it (which must be its holder's only handle: the
// document's moved into it), so that a bitmap nothing else shares is written
// without a copy; when something else does, nothing changes and the write
// detaches it as any write would. The history's versions of the bitmap keep
// pointing into it: `finish` tells which pixels were written, and they are
// given what was there, so the write costs the history only the tiles it
// reached. Until then the holder keeps `bitmap`'s memory (it may write it,
// nothing else may replace it); ended without `finish`, nothing must have
// been written.
class InPlaceBitmapWrite {
public:
    explicit InPlaceBitmapWrite(QImage& bitmap);
    ~InPlaceBitmapWrite();
    InPlaceBitmapWrite(const InPlaceBitmapWrite&) = delete;
    InPlaceBitmapWrite& operator=(const InPlaceBitmapWrite&) = delete;

    // Every block written, each with the pixels it had.
    void finish(std::span<const WrittenBlock> blocks);

private:
    QImage& bitmap_;
    bool finished_ = false;
};

} // namespace nilt
