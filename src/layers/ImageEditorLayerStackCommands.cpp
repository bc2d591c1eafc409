/*
 * Adds layers to the document and turns a layer into the background or the background into a
 * layer. The functions that answer questions read the view model's current document, while the
 * commands check first and only then open an ImageEditorEdit, change its document and commit it,
 * so a refused command ends with a status and no edit. A new layer's place comes from the active
 * layer, and the insertion index and parent group are worked out before the selection moves to the
 * new layer. Baking a background composites the layer over an opaque fill before the document is
 * touched.
 */
#include "layers/ImageEditorLayerStackCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "render/ImageEditorImageBlend.h"
#include "render/ImageEditorLayerRendering.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

std::optional<qsizetype> activeIndex(const ImageEditorDocument& document)
{
    if (!document.selectedLayerID)
        return std::nullopt;
    return layerIndex(document.layers, *document.selectedLayerID);
}

} // namespace

bool canvasFitsImageLimits(QSizeF canvasSize)
{
    // A canvas size that gives no pixel size counts as not fitting, the same as one over the
    // limits.
    const std::optional<QSize> pixels = pixelSizeForPoints(canvasSize);
    return pixels && ImageLimits::allows(pixels->width(), pixels->height());
}

bool newLayerFitsNestingLimit(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer* parent = document.groupLayer(newLayerInsertionContext(viewModel).parentGroupID);
    // At the root level there is no parent, so the layer fits. Otherwise the parent must lie above
    // the deepest level: one at maximumDepth - 1 still takes a layer, one at maximumDepth does
    // not.
    if (!parent || document.nestingDepth(*parent) < ImageEditorLayerNesting::maximumDepth)
        return true;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerNestingTooDeep"),
                                          qint64(ImageEditorLayerNesting::maximumDepth)));
    return false;
}

bool newCanvasLayerFits(ImageEditorViewModel& viewModel)
{
    // The size is asked first, so when both checks would fail only the operationFailed status is
    // set.
    if (!canvasFitsImageLimits(viewModel.document.get().canvasSize)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    return newLayerFitsNestingLimit(viewModel);
}

NewLayerInsertionContext newLayerInsertionContext(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const qsizetype count = qsizetype(document.layers.size());
    const std::optional<qsizetype> active = activeIndex(document);
    if (!active)
        return {std::nullopt, count};
    // The list runs bottom first. With a plain layer active at index 2 of 5, the new one goes to
    // 3. With a group active at 4, it takes 4 and pushes the group to 5, landing directly below
    // the group's own record. With the top layer active, the index equals the count, which
    // appends.
    const ImageEditorLayer& layer = document.layers[size_t(*active)];
    if (layer.isGroup())
        return {layer.id, *active};
    return {layer.groupID, std::min(*active + 1, count)};
}

void expandInsertionParentGroup(ImageEditorViewModel& viewModel, const NewLayerInsertionContext& context)
{
    if (!context.parentGroupID)
        return;
    ImageEditorDocument document = viewModel.document.get();
    const std::optional<qsizetype> index = layerIndex(document.layers, *context.parentGroupID);
    // A parent id that finds no layer, or one that is not a group, leaves the document unwritten.
    if (!index || !document.layers[size_t(*index)].isGroup())
        return;
    document.layers.edit(size_t(*index)).isGroupExpanded = true;
    viewModel.document = std::move(document);
}

void releaseOrphanedClippingMasks(ImageEditorViewModel& viewModel)
{
    // Works on a copy and assigns it only when a mask was released, so a document without orphans
    // is not written.
    ImageEditorDocument document = viewModel.document.get();
    if (document.releaseOrphanedClippingMasks())
        viewModel.document = std::move(document);
}

void insertNewLayer(ImageEditorEdit& edit, ImageEditorViewModel& viewModel, ImageEditorLayer layer)
{
    // The index comes from the view model's document but is used on the edit's, so both must hold
    // the same layers here: call this before the edit adds, removes or moves any. The context also
    // depends on the active layer, so it is read before the selection changes below.
    const NewLayerInsertionContext context = newLayerInsertionContext(viewModel);
    // Kept aside because the layer is moved into the list before the selection needs its id.
    const QUuid id = layer.id;
    layer.groupID = context.parentGroupID;
    ImageEditorDocument& document = edit.document();
    document.layers.insert(document.layers.begin() + context.index, std::move(layer));
    // The group opens so the new row shows, even when it was open.
    expandInsertionParentGroup(document.layers, context.parentGroupID);
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
    viewModel.readouts.isEditingLayerMask = false;
}

void newLayer(ImageEditorViewModel& viewModel)
{
    if (!newCanvasLayerFits(viewModel))
        return;
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    ImageEditorEdit edit(viewModel);
    // Numbered by counting every layer, groups and the background included;
    // no free number is searched for.
    const qsizetype count = qsizetype(viewModel.document.get().layers.size());
    insertNewLayer(
        edit, viewModel,
        ImageEditorLayer::make(L10n::format(QStringLiteral("imageEditor.layer.newName"), count), canvasSize));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerNew")),
                L10n::string(QStringLiteral("imageEditor.status.layerAdded")));
}

bool hasBackgroundLayer(const ImageEditorViewModel& viewModel)
{
    // Only index 0 can be the background.
    return isBackgroundLayer(viewModel, 0);
}

bool isActiveLayerBackground(const ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> active = activeIndex(viewModel.document.get());
    return active && isBackgroundLayer(viewModel, *active);
}

bool canMakeBackgroundFromLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The active layer alone is not enough: with several layers selected the command is
    // unavailable, even if the active one would qualify.
    if (viewModel.selectedLayerIndices().size() != 1)
        return false;
    const std::optional<qsizetype> active = activeIndex(document);
    if (!active || isBackgroundLayer(viewModel, *active) || hasBackgroundLayer(viewModel))
        return false;
    const ImageEditorLayer& layer = document.layers[size_t(*active)];
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

void layerFromBackground(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> active = activeIndex(viewModel.document.get());
    if (!active || !isBackgroundLayer(viewModel, *active)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The record stays at its index and keeps its id and pixels; only the name and the four locks
    // change.
    ImageEditorLayer& layer = document.layers.edit(size_t(*active));
    layer.name = L10n::string(QStringLiteral("imageEditor.layer.unlockedBackground"));
    layer.isLocked = layer.locksPixels = layer.locksPosition = layer.locksTransparentPixels = false;
    document.selectedLayerID = layer.id;
    // The background can be active while other layers are selected too, so the selection is
    // narrowed to it.
    document.selectedLayerIDs = {layer.id};
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerFromBackground")),
                L10n::string(QStringLiteral("imageEditor.status.layerFromBackground")));
}

void backgroundFromLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> active = activeIndex(viewModel.document.get());
    if (!canMakeBackgroundFromLayer(viewModel) || !active) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // A copy, because the id is still needed after the layer's record is erased from the edit's
    // document.
    const ImageEditorLayer source = viewModel.document.get().layers[size_t(*active)];
    // The image comes first, so a failure leaves no undo step behind.
    const std::optional<PlatformImage> image = flattenedBackgroundImage(viewModel, source);
    if (!image) {
        setStatus(viewModel, "imageEditor.status.backgroundOutOfMemory");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorLayer background = ImageEditorLayer::background(*image);
    // The factory makes a fresh layer, so what should survive is carried over by hand. Opacity,
    // blend mode and the blend-if range are not, since the image already holds their effect and
    // they would apply twice.
    background.id = source.id;
    background.isVisible = source.isVisible;
    background.labelColor = source.labelColor;
    background.linkedLayerIDs.clear();
    ImageEditorDocument& document = edit.document();
    // Erased before the insert at the bottom, which would shift the layer up by one and make this
    // index point at its neighbour.
    document.layers.erase(document.layers.begin() + *active);
    // The id lives on in the background, so links from other layers would still reach it; they are
    // removed to match its own cleared links. Each layer is read first, and only those holding the
    // link are edited.
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        if (document.layers[i].linkedLayerIDs.contains(source.id))
            document.layers.edit(i).linkedLayerIDs.erase(source.id);
    }
    document.layers.insert(document.layers.begin(), std::move(background));
    // Runs after the move, since layers clipped to the source may have lost their base.
    document.releaseOrphanedClippingMasks();
    document.selectedLayerID = source.id;
    document.selectedLayerIDs = {source.id};
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.backgroundFromLayer")),
                L10n::string(QStringLiteral("imageEditor.status.backgroundFromLayer")));
}

std::optional<PlatformImage> flattenedBackgroundImage(const ImageEditorViewModel& viewModel,
                                                      const ImageEditorLayer& layer)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvas = document.canvasSize;
    if (!canvasFitsImageLimits(canvas))
        return std::nullopt;
    RGBAColor backdropColor = viewModel.colors.backgroundColor.get();
    // A translucent background colour is made opaque, so the fill leaves no see-through pixels.
    backdropColor.alpha = 1;
    const PlatformImage rendered = renderedImage(layer, document.globalLightAngle);
    const QRectF bounds = renderedBounds(layer, document.globalLightAngle);
    // Bitmaps need whole pixels: a canvas of 800.4 by 600.6 gives 800 by 601. Fill and layer share
    // this size, so they line up when composited.
    const QSizeF pixels(std::round(canvas.width()), std::round(canvas.height()));
    const std::optional<PlatformImage> backdrop = ImageEditorImageProcessing::colorFilledImage(backdropColor, pixels);
    if (!backdrop)
        return std::nullopt;
    // Every image here is drawn into a fresh bitmap already, so none needs a
    // redraw to become bitmap-backed.
    const PlatformImage& base = *backdrop;
    // Our drawing space is y-down like the canvas, so the rendered bounds
    // place the layer as they are.
    const std::optional<PlatformImage> placed =
        ImageEditorViewModel::renderImage(pixels, [&](QPainter& painter, const QRectF&) {
            // A layer that renders to no bitmap draws nothing, and the result is still made.
            if (rendered.hasBitmap())
                painter.drawImage(bounds, rendered.bitmap, QRectF(rendered.bitmap.rect()));
        });
    if (!placed)
        return std::nullopt;
    const PlatformImage& layerImage = *placed;
    // When the blend-if step returns no image, the placed layer is used as it is.
    const PlatformImage blended =
        applyBlendIfUnderlying(layerImage, base, layer.blendIfUnderlyingBlack, layer.blendIfUnderlyingWhite)
            .value_or(layerImage);
    // Pass-through is replaced by normal, as the layer is composited here as a single image.
    const ImageEditorBlendMode mode =
        layer.blendMode == ImageEditorBlendMode::passThrough ? ImageEditorBlendMode::normal : layer.blendMode;
    return compositeImage(base, blended, mode, layer.opacity);
}

} // namespace nilt
