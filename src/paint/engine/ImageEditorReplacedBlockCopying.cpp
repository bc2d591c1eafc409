/*
 * Saves the pixels of a set of rectangles before they are overwritten, packed into one buffer at 4
 * bytes a pixel. copyRow fills it one tile row at a time; afterwards makeBlocks hands the bytes
 * out as images, or putBack restores them. These write or read through the buffer without testing
 * it, so hasBuffer must be checked first.
 */
#include "paint/engine/ImageEditorReplacedBlockCopying.h"

#include "paint/engine/ImageEditorBrushCoverageGrid.h"

#include <cstring>
#include <new>

namespace nilt::ImageEditorBrushStrokeKernel {

ImageEditorReplacedBlockCopying::ImageEditorReplacedBlockCopying(std::vector<QRect> rects,
                                                                 std::vector<std::size_t> firstOfTileRow, int firstRow)
    : rects_(std::move(rects)),
      firstOfTileRow_(std::move(firstOfTileRow)),
      firstRow_(firstRow),
      offsets_(rects_.size() + 1, 0)
{
    // Running byte offsets: rects of 10x2 and 5x4 give 0, 80, 160, the last being the buffer's
    // size.
    for (std::size_t i = 0; i < rects_.size(); ++i)
        offsets_[i + 1] = offsets_[i] + qsizetype(rects_[i].width()) * 4 * rects_[i].height();
    buffer_.reset(new (std::nothrow) uchar[std::size_t(offsets_.back())]);
}

void ImageEditorReplacedBlockCopying::copyRow(int tileY, const uchar* source, qsizetype stride) const
{
    const std::size_t row = std::size_t(tileY - firstRow_);
    // Row k ends where row k + 1 begins, so the table needs one closing entry; {0, 2, 2} leaves
    // row 1 empty.
    for (std::size_t i = firstOfTileRow_[row]; i < firstOfTileRow_[row + 1]; ++i) {
        const QRect& rect = rects_[i];
        const qsizetype rowBytes = qsizetype(rect.width()) * 4;
        uchar* into = buffer_.get() + offsets_[i];
        for (int y = 0; y < rect.height(); ++y)
            std::memcpy(into + y * rowBytes, source + (rect.top() + y) * stride + qsizetype(rect.left()) * 4,
                        std::size_t(rowBytes));
    }
    copiedRows_[row] = 1;
}

void ImageEditorReplacedBlockCopying::makeBlocks(QImage::Format format, std::vector<WrittenBlock>& blocks) const
{
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const QRect& rect = rects_[i];
        const qsizetype rowBytes = qsizetype(rect.width()) * 4;
        // Assigned by index, so `blocks` must already hold an entry for every rect.
        blocks[i] = {rect, imageOverSharedBytes(buffer_, buffer_.get() + offsets_[i], rect.size(), rowBytes, format)};
    }
}

void ImageEditorReplacedBlockCopying::putBack(uchar* bits, qsizetype stride) const
{
    for (std::size_t row = 0; row + 1 < firstOfTileRow_.size(); ++row) {
        // An uncopied row's bytes were never initialised, and writing them back would spoil
        // untouched pixels.
        if (!copiedRows_[row])
            continue;
        for (std::size_t i = firstOfTileRow_[row]; i < firstOfTileRow_[row + 1]; ++i) {
            const QRect& rect = rects_[i];
            const qsizetype rowBytes = qsizetype(rect.width()) * 4;
            const uchar* from = buffer_.get() + offsets_[i];
            for (int y = 0; y < rect.height(); ++y)
                std::memcpy(bits + (rect.top() + y) * stride + qsizetype(rect.left()) * 4, from + y * rowBytes,
                            std::size_t(rowBytes));
        }
    }
}

} // namespace nilt::ImageEditorBrushStrokeKernel
