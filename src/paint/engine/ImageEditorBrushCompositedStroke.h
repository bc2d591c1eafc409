#pragma once

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/RGBAColor.h"

#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorBrushCoverageGrid;
class ImageEditorBrushTileCopies;

// A stroke's pixels composited apart from the bitmap they go into, on the
// worker that laid the stroke, so that the turn that lands it only copies
// them in: a large stroke's compositing held the window's thread for most
// of a frame and more. Made by StrokeRaster::compositeAhead.
class ImageEditorBrushCompositedStroke {
public:
    // The stroke composited: its samples (bitmap pixels), its paint and the
    // cache key of the bitmap it was composited over.
    std::vector<ImageEditorBrushStrokeSample> samples;
    RGBAColor color;
    bool erases = false;
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal;
    qint64 basisKey = 0;
    // The whole stroke's coverage: the raster's own, or `ownGrid` for a
    // stroke the raster did not lay ahead.
    const ImageEditorBrushCoverageGrid* grid = nullptr;
    std::unique_ptr<ImageEditorBrushCoverageGrid> ownGrid;
    // The blocks the stroke reaches, with the pixels they hold before it.
    std::vector<WrittenBlock> before;
    // And with the stroke on, block after block (from offsets[i], rows of
    // rect.width() × 4 bytes) in one buffer.
    std::vector<qsizetype> offsets;
    std::shared_ptr<std::uint8_t[]> after;

    ImageEditorBrushCompositedStroke();
    ~ImageEditorBrushCompositedStroke();
    ImageEditorBrushCompositedStroke(const ImageEditorBrushCompositedStroke&) = delete;
    ImageEditorBrushCompositedStroke& operator=(const ImageEditorBrushCompositedStroke&) = delete;

    // `before` and `after` made from `under` (read, never written) and
    // `copies` of it, the tiles `grid` reaches that they lack copied now:
    // false when no dab lands, when the copies are not of `under`, or when
    // memory ran short. The other fields are set already.
    bool composite(ImageEditorBrushTileCopies& copies, const QImage& under);

    // Whether landing the stroke of `samples` (bitmap pixels) in the paint
    // over `bitmap` may copy these pixels in: the same stroke and paint,
    // over the bitmap composited over, unchanged since and nothing else's.
    [[nodiscard]] bool lands(const QImage& bitmap, const std::vector<ImageEditorBrushStrokeSample>& samples,
                             const RGBAColor& color, bool erases, ImageEditorBlendMode blendMode) const;
    // The pixels copied into `bitmap` (lands() true): what they replaced.
    // The blocks are given away with them, so this is done once.
    ImageEditorBrushStrokeKernel::ReplacedPixels copyInto(QImage& bitmap);
};

} // namespace nilt
