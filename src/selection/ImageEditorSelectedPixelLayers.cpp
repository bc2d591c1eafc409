/*
 * Copies or cuts the selected pixels, or copies the merged canvas, into a new layer. The commands
 * check first and refuse with a status, then build the new images, and open an ImageEditorEdit
 * only when nothing more can be refused; insertAndSelect puts the new layer in and the commit
 * records the step. A cut also changes the source layer: selectionCutRemoval erases its pixels or,
 * under an active smart filter, hides them with a mask applied after the filter.
 */
#include "selection/ImageEditorSelectedPixelLayers.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/selection/ImageEditorLayerPixelAlignment.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <QPainter>

#include <algorithm>

namespace nilt {
namespace {

QString key(const char* text) { return QString::fromLatin1(text); }

// True when at least one filter has an effect on the layer's own pixels. Filters on the backdrop
// don't count, nor do those with zero opacity or zero intensity; a negative intensity does count.
// The answer decides how selectionCutRemoval takes pixels away.
bool hasActiveSmartFilter(const ImageEditorLayer& layer)
{
    return std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
        return filter.isEnabled && !filter.appliesToBackdrop && filter.clampedOpacity() > 0
               && filter.clampedIntensity() != 0;
    });
}

// A new pixel layer holding extracted pixels, with the look of its source.
ImageEditorLayer layerFromSource(const QString& name, const ImageEditorExtractedPixels& pixels,
                                 const ImageEditorLayer& source)
{
    // Only what is assigned below comes from the source. Its mask and smart filters are not taken
    // over; extractFromLayer reads the masked content, so the mask has already had its effect on
    // the pixels.
    ImageEditorLayer layer = ImageEditorLayer::make(name, pixels.image.size);
    layer.image = pixels.image;
    // The frame is the extracted rectangle and not the source's frame, so the pixels stay where
    // they were on the canvas.
    layer.frame = pixels.rect;
    layer.isVisible = source.isVisible;
    layer.opacity = source.opacity;
    layer.fillOpacity = source.fillOpacity;
    layer.blendIfSourceBlack = source.blendIfSourceBlack;
    layer.blendIfSourceWhite = source.blendIfSourceWhite;
    layer.blendIfUnderlyingBlack = source.blendIfUnderlyingBlack;
    layer.blendIfUnderlyingWhite = source.blendIfUnderlyingWhite;
    layer.blendMode = source.blendMode;
    layer.style = source.style;
    layer.groupID = source.groupID;
    layer.stackChildLayout = source.stackChildLayout;
    layer.isStackLayoutExcluded = source.isStackLayoutExcluded;
    layer.isClippingMask = source.isClippingMask;
    layer.labelColor = source.labelColor;
    return layer;
}

// Inserts `layer` into the edit's document at `index`, makes it the only
// selected layer and ends layer mask editing.
void insertAndSelect(ImageEditorViewModel& viewModel, ImageEditorEdit& edit, ImageEditorLayer layer, std::size_t index)
{
    ImageEditorDocument& document = edit.document();
    // Read before the layer is moved into the list, after which `layer` must not be relied on.
    const QUuid id = layer.id;
    // An index past the end is brought back to the end, which keeps the insert position valid.
    index = std::min(index, document.layers.size());
    document.layers.insert(document.layers.begin() + std::ptrdiff_t(index), std::move(layer));
    // The single id and the set of ids are changed together, so that they agree on the new layer.
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
    viewModel.readouts.isEditingLayerMask = false;
}

std::optional<ImageEditorExtractedPixels> extractFromLayer(const ImageEditorViewModel& viewModel,
                                                           const ImageEditorLayer& layer)
{
    // The document must have a selection, as it is dereferenced without a test here; the copy and
    // cut commands check for one first.
    const ImageEditorDocument& document = viewModel.document.get();
    return extractSelectedPixels(maskedContentImage(layer), layer.frame, *document.selection,
                                 viewModel.selectionSettings.feather.get(), document.canvasSize);
}

// The layer image with the selected pixels erased.
std::optional<PlatformImage> imageClearingSelection(const ImageEditorViewModel& viewModel,
                                                    const ImageEditorLayer& layer)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Without pixels or an area on the canvas there is nothing to erase. The selection itself must
    // be set by the time this is called.
    if (!layer.image.hasBitmap() || layer.frame.isEmpty())
        return std::nullopt;
    // Drawn over the layer's frame at the size of its image, so that the coverage lines up with
    // the layer's own pixels and not with the canvas.
    const std::optional<PlatformImage> coverage =
        maskRegionImage(*document.selection, false, RectMath::standardized(layer.frame), layer.image.size,
                        document.canvasSize, viewModel.selectionSettings.feather.get());
    if (!coverage || !coverage->hasBitmap())
        return std::nullopt;
    // The copy gives the painter pixel data of its own, so the layer's image stays as it is.
    QImage erased = toWorkingFormat(layer.image.bitmap).copy();
    {
        // The block ends the painter before the image is moved away below; a painter must not
        // outlive its device.
        QPainter painter(&erased);
        // Keeps each pixel times one minus the coverage's alpha: full alpha clears it, and alpha
        // 128 leaves about half, so feathered edges fade out.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(erased.size())), coverage->bitmap);
    }
    return PlatformImage(layer.image.size, std::move(erased));
}

} // namespace

std::optional<PlatformImage> cutoutMaskExcludingSelection(const ImageEditorViewModel& viewModel,
                                                          const ImageEditorSelection& selection,
                                                          const ImageEditorLayer& layer)
{
    // Takes the larger size on each axis, so a mask finer than the image loses no detail. An image
    // of 100 by 80 with a mask of 200 by 50 gives 200 by 80.
    QSizeF grid = layer.image.size;
    for (const std::optional<PlatformImage>& other : {layer.mask, layer.postFilterCutoutMask}) {
        if (other)
            grid = QSizeF(std::max(grid.width(), other->size.width()), std::max(grid.height(), other->size.height()));
    }
    const std::optional<QSize> pixels = ImageEditorMaskSampling::pixelSize(grid.width(), grid.height());
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!pixels || !(layer.frame.width() > 0) || !(layer.frame.height() > 0))
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<PlatformImage> region =
        maskRegionImage(selection, false, RectMath::standardized(layer.frame), QSizeF(*pixels), document.canvasSize,
                        viewModel.selectionSettings.feather.get());
    if (!region)
        return std::nullopt;
    // The selection's strength is in the image's alpha; this brings it out as one byte a pixel so
    // that it can be inverted.
    const std::optional<ImageEditorSelectionMask> coverage =
        maskFromImageAlpha(pixels->width(), pixels->height(), *region);
    if (!coverage || !coverage->isWellFormed())
        return std::nullopt;
    std::vector<std::uint8_t> kept(coverage->alpha.begin(), coverage->alpha.end());
    // The mask says what to keep, the reverse of what is selected: coverage 255 becomes 0 and 64
    // becomes 191.
    for (std::uint8_t& byte : kept)
        byte = std::uint8_t(255 - byte);
    const std::optional<PlatformImage> mask = grayscaleImage(pixels->width(), pixels->height(), kept);
    if (!mask)
        return std::nullopt;
    // Combined with the cutout already there, so a second cut adds to the first instead of
    // bringing its pixels back.
    if (layer.postFilterCutoutMask)
        return imageMaskedByImage(*layer.postFilterCutoutMask, *mask);
    return mask;
}

// Works on a prepared copy of the layer and hands it back with its index; the document stays
// unchanged until the caller puts the copy in. The error is a localization key, not finished text.
std::expected<ImageEditorSelectionCut, QString> selectionCutRemoval(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index || !document.selection)
        return std::unexpected(key("imageEditor.status.selectionEmpty"));
    std::optional<ImageEditorLayer> prepared = pixelAlignedForEditing(document.layers[std::size_t(*index)]);
    if (!prepared)
        return std::unexpected(key("imageEditor.status.selectionEmpty"));
    // Erasing pixels under a filter would change what the filter works on, and with it the look
    // around the cut. The mask leaves the image whole and hides the selected part after filtering.
    if (hasActiveSmartFilter(*prepared)) {
        std::optional<PlatformImage> mask = cutoutMaskExcludingSelection(viewModel, *document.selection, *prepared);
        if (!mask)
            return std::unexpected(key("imageEditor.status.selectedPixelsOutOfMemory"));
        prepared->postFilterCutoutMask = std::move(mask);
    } else {
        // No filter has an effect here, so the pixels can be erased from the image itself.
        const std::optional<PlatformImage> erased = imageClearingSelection(viewModel, *prepared);
        if (!erased)
            return std::unexpected(key("imageEditor.status.selectionEmpty"));
        prepared->image = bitmapBackedCopy(*erased);
    }
    return ImageEditorSelectionCut{*index, std::move(*prepared)};
}

void copySelectionToLayer(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return setStatus(viewModel, "imageEditor.status.noSelection");
    // Tested apart from the missing selection above, so that the refusal can name its own reason.
    if (!canCopySelection(viewModel))
        return reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::copy);
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return setStatus(viewModel, "imageEditor.status.selectionEmpty");
    // A copy, because the name and look are still read after the edit has been opened.
    const ImageEditorLayer source = document.layers[std::size_t(*index)];
    const std::optional<ImageEditorExtractedPixels> pixels = extractFromLayer(viewModel, source);
    if (!pixels)
        return setStatus(viewModel, "imageEditor.status.selectionEmpty");
    ImageEditorEdit edit(viewModel);
    // One past the source's index puts the new layer right after it in the list.
    insertAndSelect(
        viewModel, edit,
        layerFromSource(L10n::format(key("imageEditor.layer.selectionCopyName"), source.name), *pixels, source),
        std::size_t(*index) + 1);
    edit.commit(L10n::string(key("imageEditor.history.selectionCopyLayer")),
                L10n::string(QStringLiteral("imageEditor.status.selectionCopiedToLayer")));
}

void cutSelectionToLayer(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return setStatus(viewModel, "imageEditor.status.noSelection");
    // A cut needs both rights: to read the selected pixels and to clear them from the layer.
    if (!canCopySelection(viewModel) || !canClearSelectionPixels(viewModel))
        return reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::cut);
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return setStatus(viewModel, "imageEditor.status.selectionEmpty");
    const ImageEditorLayer source = document.layers[std::size_t(*index)];
    // The prepared layer is checked before the extraction, as a failure to
    // align it must win over an empty extraction.
    if (!pixelAlignedForEditing(source))
        return setStatus(viewModel, "imageEditor.status.selectionEmpty");
    // Taken from the source as it stands in the document, not from the aligned copy, and before
    // any pixel is removed.
    const std::optional<ImageEditorExtractedPixels> pixels = extractFromLayer(viewModel, source);
    if (!pixels)
        return setStatus(viewModel, "imageEditor.status.selectionEmpty");
    std::expected<ImageEditorSelectionCut, QString> cut = selectionCutRemoval(viewModel);
    // The error is still a key, so it is translated here before it is shown.
    if (!cut) {
        setStatusText(viewModel, L10n::string(cut.error()));
        return;
    }
    ImageEditorEdit edit(viewModel);
    // Replacing the source and inserting the new layer belong to one edit, so they are committed
    // together. The replacement keeps the source's index, which leaves the position after it right
    // for the insertion.
    edit.document().layers.assign(std::size_t(cut->index), cut->layer);
    insertAndSelect(
        viewModel, edit,
        layerFromSource(L10n::format(key("imageEditor.layer.selectionCutName"), source.name), *pixels, cut->layer),
        std::size_t(cut->index) + 1);
    edit.commit(L10n::string(key("imageEditor.history.selectionCutLayer")),
                L10n::string(QStringLiteral("imageEditor.status.selectionCutToLayer")));
}

void copyMergedToLayer(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvas = document.canvasSize;
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return setStatus(viewModel, "imageEditor.status.operationFailed");
    // Renders the whole document, so the result depends on no selected layer.
    const PlatformImage composite = renderedImage(document);
    const QRectF whole(QPointF(0, 0), canvas);
    std::optional<ImageEditorExtractedPixels> pixels;
    QString name;
    if (document.selection) {
        // The composite is treated like a layer whose frame is the whole canvas, which lets the
        // same extraction serve here.
        pixels = extractSelectedPixels(composite, whole, *document.selection, viewModel.selectionSettings.feather.get(),
                                       canvas);
        if (!pixels)
            return setStatus(viewModel, "imageEditor.status.selectionEmpty");
        name = L10n::string(key("imageEditor.layer.mergedSelectionCopyName"));
    } else {
        // Only the path without a selection tests the bitmap itself; with one, a failed extraction
        // is reported as an empty selection.
        if (!composite.hasBitmap())
            return setStatus(viewModel, "imageEditor.status.selectedPixelsOutOfMemory");
        pixels = ImageEditorExtractedPixels{bitmapBackedCopy(composite), whole};
        name = L10n::string(key("imageEditor.layer.mergedCopyName"));
    }
    ImageEditorEdit edit(viewModel);
    // Starts from a plain layer and takes no look from others, since opacity, blending and styles
    // are already in the composite and would otherwise apply twice.
    ImageEditorLayer layer = ImageEditorLayer::make(name, pixels->image.size);
    layer.image = pixels->image;
    layer.frame = pixels->rect;
    // The layer count as index places the new layer at the end of the list.
    insertAndSelect(viewModel, edit, std::move(layer), viewModel.document.get().layers.size());
    edit.commit(L10n::string(key("imageEditor.history.selectionCopyMergedLayer")),
                L10n::string(QStringLiteral("imageEditor.status.selectionCopiedMergedToLayer")));
}

void copyToNewLayer(ImageEditorViewModel& viewModel)
{
    // Whatever makes canCopySelection say no leads to duplicating whole layers, so its refusal
    // status in copySelectionToLayer isn't reached from here.
    if (canCopySelection(viewModel))
        copySelectionToLayer(viewModel);
    else
        duplicateSelectedLayers(viewModel);
}

} // namespace nilt
