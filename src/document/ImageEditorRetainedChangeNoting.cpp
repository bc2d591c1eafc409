/*
 * Records, alongside an edit or a comparison, what the history can reuse when it next retains the
 * document. Placing a layer links a copied record to the one it came from. Comparing two images
 * notes the rectangle in which they differ, so the answer and the note come from one pass over the
 * pixels where bounds can be found.
 */
#include "document/ImageEditorRetainedDocument.h"

#include "document/ImageEditorRetainedLayerTables.h"
#include "pixels/ImageEditorPixelEquality.h"

#include <QImage>

#include <optional>

namespace nilt {

void placeLayer(ImageEditorDocumentLayers& layers, std::size_t index, const QRectF& frame, bool isVisible)
{
    // Held by value: the old record stays alive across the edit, so the pointer comparison below
    // can tell a copy from a record written in place.
    const ImageEditorDocumentLayers::Record from = layers.record(index);
    ImageEditorLayer& layer = layers.edit(index);
    layer.frame = frame;
    layer.isVisible = isVisible;
    // Only a frozen record has been retained, and writing one copies it.
    if (layers.record(index) != from)
        ImageEditorRetainedLayerTables::RetainedLayerRecords::keepSkeletonOf(from, layers.record(index));
}

void placeLayer(ImageEditorDocumentLayers& layers, std::size_t index, const QRectF& frame, bool isVisible,
                const ImageEditorSharedSection<ImageEditorLayerStyle>& style)
{
    const ImageEditorDocumentLayers::Record from = layers.record(index);
    ImageEditorLayer& layer = layers.edit(index);
    layer.frame = frame;
    layer.isVisible = isVisible;
    // The style is set before the records are linked, as the frame and visibility are.
    layer.style = style;
    if (layers.record(index) != from)
        ImageEditorRetainedLayerTables::RetainedLayerRecords::keepSkeletonOf(from, layers.record(index));
}

bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original)
{
    const std::optional<QRect> changed =
        edited.size == original.size ? differingPixelBounds(edited.bitmap, original.bitmap) : std::nullopt;
    // Three outcomes: an empty rectangle means equal, a filled one means different, and no
    // rectangle (sizes differ, or no bounds were given) leaves the answer to the full comparison.
    // In that last case a difference is reported without a note.
    if (changed ? changed->isEmpty() : haveSamePixels(edited, original))
        return false;
    if (changed)
        noteBitmapChangedOnlyIn(edited.bitmap, original.bitmap, *changed);
    return true;
}

bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original, const QRect& box)
{
    // Also keeps a null rectangle from QImage::copy, which would take it as the whole image.
    if (box.isEmpty())
        return false;
    // Only the box is compared, so a difference outside it goes unreported unless the fallback
    // below runs.
    const std::optional<QRect> changed = differingPixelBounds(edited.bitmap.copy(box), original.bitmap.copy(box));
    if (!changed)
        return differsNotingWhere(edited, original);
    if (changed->isEmpty())
        return false;
    // The bounds are relative to the cropped copies: with a box at (100, 50), a change at (3, 4)
    // lies at (103, 54) in the bitmap.
    noteBitmapChangedOnlyIn(edited.bitmap, original.bitmap, changed->translated(box.topLeft()));
    return true;
}

} // namespace nilt
