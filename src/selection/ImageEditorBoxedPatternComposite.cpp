/*
 * Composites a pattern through a selection into just the part of a layer that the selection
 * reaches, and returns that box with its pixels before and after. One overload unwraps the
 * document's selection and canvas size; the other does the work in order: coverage box, pattern
 * tile, two pixel copies, blend, optional transparency lock. The layer itself is left untouched,
 * and writePatternBoxRows later puts the new rows into a bitmap.
 */
#include "selection/ImageEditorBoxedPatternComposite.h"

#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/selection/ImageEditorMaskedCompositing.h"

#include <QColorSpace>

#include <cstring>

namespace nilt {

std::optional<ImageEditorPatternBox> boxedPatternComposite(const ImageEditorDocument& document,
                                                           const ImageEditorLayer& layer,
                                                           const ImageEditorPatternFillContent& pattern,
                                                           const ImageEditorPatternBoxOptions& options)
{
    if (!document.selection)
        return std::nullopt;
    return boxedPatternComposite(*document.selection, document.canvasSize, layer, pattern, options);
}

std::optional<ImageEditorPatternBox> boxedPatternComposite(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                           const ImageEditorLayer& layer,
                                                           const ImageEditorPatternFillContent& pattern,
                                                           const ImageEditorPatternBoxOptions& options)
{
    if (!hasBitmapBackedBytes(layer.image) || layer.image.bitmap.colorSpace().isValid())
        return std::nullopt;
    const std::optional<ImageEditorBoxedCoverage> coverage =
        boxedLayerCoverage(selection, layer.frame, layer.image.size, canvasSize, options.feather);
    if (!coverage)
        return std::nullopt;
    const QRect& box = coverage->box;
    // Nothing covered counts as success with no work, unlike nullopt, and returning here avoids
    // rendering a tile of no size.
    if (box.isEmpty())
        return ImageEditorPatternBox{};
    // The pattern is placed by the whole layer (its tiling starts at the
    // bottom-left corner), so its part is cut from that placement.
    const QImage tile =
        renderPatternPart(pattern, options.knocksOutMotif, layer.image.size.width(), layer.image.size.height(), box);
    if (tile.isNull())
        return std::nullopt;
    ImageEditorPatternBox patch{box, layer.image.bitmap.copy(box), {}};
    // A separate copy, so that blending into `after` leaves `before` holding the old pixels, which
    // the transparency lock below reads again.
    patch.after = patch.before.copy();
    if (patch.before.isNull() || patch.after.isNull())
        return std::nullopt;
    // The tile and `after` both start at the box's corner, but each passes its own row length,
    // since QImage may pad rows.
    compositeSourceBox(box, patch.after.bits(), patch.after.bytesPerLine(), tile.constBits(), tile.bytesPerLine(),
                       coverage->mask.alpha.data(), options.mode, options.opacity);
    if (options.keepsTransparency) {
        // The lock reads each pixel beside its own old one alone; outside
        // the box the pixels are unchanged, and a working bitmap's clear
        // pixels are the zeros the lock would make them.
        const QSizeF size(box.size());
        if (std::optional<PlatformImage> kept =
                imagePreservingTransparency(PlatformImage(size, patch.after), PlatformImage(size, patch.before)))
            patch.after = toWorkingFormat(kept->bitmap);
    }
    return patch;
}

void writePatternBoxRows(QImage& bitmap, const ImageEditorPatternBox& patch)
{
    // Both images must have four bytes a pixel, and the box must lie inside `bitmap`. With a box
    // at left 10 and 3 pixels wide, each row writes 12 bytes from byte 40.
    const std::size_t rowBytes = std::size_t(patch.box.width()) * 4;
    for (int y = 0; y < patch.box.height(); ++y)
        std::memcpy(bitmap.scanLine(patch.box.top() + y) + 4 * qsizetype(patch.box.left()),
                    patch.after.constScanLine(y), rowBytes);
}

} // namespace nilt
