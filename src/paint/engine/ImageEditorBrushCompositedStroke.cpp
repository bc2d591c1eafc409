#include "paint/engine/ImageEditorBrushCompositedStroke.h"

#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "platform/MemoryHeadroom.h"
#include "platform/ParallelRows.h"
#include "platform/WorkerPriority.h"

#include <cstring>
#include <new>

namespace nilt {

ImageEditorBrushCompositedStroke::ImageEditorBrushCompositedStroke() = default;

ImageEditorBrushCompositedStroke::~ImageEditorBrushCompositedStroke() = default;

bool ImageEditorBrushCompositedStroke::composite(ImageEditorBrushTileCopies& copies, const QImage& under)
{
    if (!grid || grid->dirtyRect().isEmpty())
        return false;
    copies.copyNewTiles(*grid, under);
    std::optional<std::vector<WrittenBlock>> blocks = copies.blocks(*grid, under);
    if (!blocks || blocks->empty())
        return false;
    before = std::move(*blocks);
    offsets.assign(before.size() + 1, 0);
    for (std::size_t i = 0; i < before.size(); ++i)
        offsets[i + 1] = offsets[i] + qsizetype(before[i].rect.width()) * 4 * before[i].rect.height();
    // Tens of megabytes for a large stroke: in one block whose pages come
    // present at once rather than fault in one by one.
    const auto bytes = std::size_t(offsets.back());
    // Composited ahead on a worker, the stroke leaves the window its share;
    // without the block the landing composites it instead.
    if (WorkerPriority::isThisThreadLowered() && !MemoryHeadroom::has(bytes + MemoryHeadroom::windowsShareBytes))
        return false;
    after = largeByteBlock(bytes);
    if (!after)
        after.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!after)
        return false;
    std::vector<QRect> rects(before.size());
    std::vector<uchar*> pixels(before.size());
    parallelRows(int(before.size()), 16, [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const WrittenBlock& block = before[std::size_t(i)];
            const std::size_t rowBytes = std::size_t(block.rect.width()) * 4;
            uchar* into = after.get() + offsets[std::size_t(i)];
            for (int y = 0; y < block.rect.height(); ++y)
                std::memcpy(into + qsizetype(y) * qsizetype(rowBytes), block.before.constScanLine(y), rowBytes);
            rects[std::size_t(i)] = block.rect;
            pixels[std::size_t(i)] = into;
        }
    });
    ImageEditorBrushStrokeKernel::paintCoverageIntoBlocks(rects, pixels, *grid, color, erases, blendMode);
    return true;
}

bool ImageEditorBrushCompositedStroke::lands(const QImage& bitmap,
                                             const std::vector<ImageEditorBrushStrokeSample>& given,
                                             const RGBAColor& givenColor, bool givenErases,
                                             ImageEditorBlendMode givenMode) const
{
    // A bitmap shared still is copied before it is written, which
    // writeGridInPlace does (and counts).
    return after && bitmap.cacheKey() == basisKey && bitmap.isDetached() && givenColor == color && givenErases == erases
           && givenMode == blendMode && given == samples;
}

ImageEditorBrushStrokeKernel::ReplacedPixels ImageEditorBrushCompositedStroke::copyInto(QImage& bitmap)
{
    uchar* bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    const auto copyBlocks = [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const QRect& rect = before[std::size_t(i)].rect;
            const std::size_t rowBytes = std::size_t(rect.width()) * 4;
            const uchar* from = after.get() + offsets[std::size_t(i)];
            for (int y = 0; y < rect.height(); ++y)
                std::memcpy(bits + qsizetype(rect.top() + y) * stride + qsizetype(rect.left()) * 4,
                            from + qsizetype(y) * qsizetype(rowBytes), rowBytes);
        }
    };
    try {
        parallelRows(int(before.size()), 16, copyBlocks);
    } catch (...) {
        // Only the helpers' start can fail: what some of them copied goes.
        putBackWrittenBlocks(bitmap, before);
        throw;
    }
    ImageEditorBrushStrokeKernel::ReplacedPixels replaced;
    for (const WrittenBlock& block : before)
        replaced.bounds |= block.rect;
    replaced.blocks = std::move(before);
    // Tens of megabytes for a large stroke, whose unmapping held the
    // landing's turn as long as the copy.
    LettingGo::later(std::move(after));
    return replaced;
}

} // namespace nilt
