#pragma once

#include "document/ImageEditorRetainedBitmapWriting.h"

#include <QImage>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nilt::ImageEditorBrushStrokeKernel {

// The blocks of `rects` (inside the bitmap, by rows of tiles from
// `firstRow`, row k's from firstOfTileRow[k]) with their bytes in one buffer
// they share, to be copied row of tiles by row of tiles: a block of its own
// for each run cost a large stroke's release an allocation and fresh pages
// apiece.
class ImageEditorReplacedBlockCopying {
public:
    ImageEditorReplacedBlockCopying(std::vector<QRect> rects, std::vector<std::size_t> firstOfTileRow, int firstRow);

    [[nodiscard]] bool hasBuffer() const { return buffer_ != nullptr; }

    // Row `tileY`'s blocks copied from `source`, on the thread that writes
    // them next: only bytes, so nothing here can fail part way through the
    // write.
    void copyRow(int tileY, const uchar* source, qsizetype stride) const;

    // Every block, once the write is done: each over its copied bytes.
    void makeBlocks(QImage::Format format, std::vector<WrittenBlock>& blocks) const;

    // The rows copied so far written back over `bits`: a write that ran out
    // of memory part way leaves the bitmap as it was.
    void putBack(uchar* bits, qsizetype stride) const;

private:
    std::vector<QRect> rects_;
    std::vector<std::size_t> firstOfTileRow_;
    int firstRow_;
    std::vector<qsizetype> offsets_;
    std::shared_ptr<uchar[]> buffer_;
    // Written by the threads that copy, one row each.
    mutable std::vector<std::uint8_t> copiedRows_ = std::vector<std::uint8_t>(firstOfTileRow_.size(), 0);
};

} // namespace nilt::ImageEditorBrushStrokeKernel
