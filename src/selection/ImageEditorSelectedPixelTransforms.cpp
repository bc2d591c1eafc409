/*
 * Flips, turns or scales the pixels under the selection, one target layer at a time. The commands
 * check availability, then hand transformSelectedPixels two callbacks: one gives the selection's
 * new form, the other a layer's new pixel bytes. For each target, layerStep expands the layer,
 * reads its pixels and coverage through buffers, runs the pixel callback and wraps the bytes in an
 * image again. Steps read the old selection and the document's own layers, while results gather in
 * a copy. The edit opens only after the last step has succeeded, so a failure part way stores none
 * of the layers already worked out.
 */
#include "selection/ImageEditorSelectedPixelTransforms.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "document/selection/ImageEditorSelectionReshaping.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPixelSelectionMovePixels.h"
#include "selection/ImageEditorPixelSelectionTransform.h"

#include <cmath>
#include <functional>
#include <set>

namespace nilt {
namespace {

namespace Transform = ImageEditorPixelSelectionTransform;
using Bytes = std::vector<std::uint8_t>;

// The set of selected layers wins; the single selected layer counts only when that set is empty.
// Going through a set means no layer is transformed twice.
std::vector<qsizetype> targetIndices(const ImageEditorDocument& document)
{
    std::set<QUuid> ids = document.selectedLayerIDs;
    if (ids.empty() && document.selectedLayerID)
        ids.insert(*document.selectedLayerID);
    std::vector<qsizetype> indices;
    for (const std::size_t i : document.layers.indicesOf(ids))
        indices.push_back(qsizetype(i));
    return indices;
}

// False for no target at all, so the all_of checks over targets in the callers do not pass merely
// because there was nothing to test. One id without a layer in the document turns the whole
// command off, rather than leaving that layer out.
bool allTargetsNamed(const ImageEditorDocument& document)
{
    std::set<QUuid> ids = document.selectedLayerIDs;
    if (ids.empty() && document.selectedLayerID)
        ids.insert(*document.selectedLayerID);
    if (ids.empty())
        return false;
    return std::ranges::all_of(ids, [&document](const QUuid& id) { return document.layers.indexOf(id).has_value(); });
}

// The grown layer's pixels and its coverage by the selection, both at the
// grown image's pixel size.
struct LayerBuffers {
    int width = 0;
    int height = 0;
    // Premultiplied, so a pixel's colour bytes already carry its alpha.
    Bytes pixels;
    // The selection's alpha on the same grid as the pixels; 0 means the pixel is not selected.
    Bytes coverage;
};

std::optional<LayerBuffers> buffers(const ImageEditorLayer& grown, const ImageEditorSelection& selection,
                                    QSizeF canvasSize, double feather)
{
    // Size and pixel limit are checked before the region image and the byte buffers are made, so
    // an oversized layer is turned down before that memory is asked for.
    const std::optional<QSize> size = pixelSizeForPoints(grown.image.size);
    if (!size || !ImageEditorPixelSelectionMovePixels::isWithinPixelLimit(size->width(), size->height()))
        return std::nullopt;
    const std::optional<PlatformImage> region =
        maskRegionImage(selection, true, grown.frame, grown.image.size, canvasSize, feather);
    if (!region)
        return std::nullopt;
    const std::optional<ImageEditorSelectionMask> mask = maskFromImageAlpha(size->width(), size->height(), *region);
    std::optional<Bytes> pixels = ImageEditorRGBAImage::premultipliedBytes(grown.image, size->width(), size->height());
    if (!mask || !mask->isWellFormed() || !pixels)
        return std::nullopt;
    return LayerBuffers{size->width(), size->height(), std::move(*pixels),
                        Bytes(mask->alpha.begin(), mask->alpha.end())};
}

// An empty optional from layerStep means the step failed; a result with changed false means it
// worked and left the layer alone.
struct StepResult {
    ImageEditorLayer layer;
    bool changed = false;
};

using PixelWork = std::function<std::optional<Bytes>(const LayerBuffers&, const ImageEditorLayer& grown)>;

std::optional<StepResult> layerStep(const ImageEditorLayer& layer, const ImageEditorSelection& selection,
                                    const std::optional<QRectF>& destination, QSizeF canvasSize, double feather,
                                    const PixelWork& work)
{
    // The layer is expanded before its pixels are read, so that source and result share one grid.
    // The destination is given for scaling only; flips and turns pass none.
    std::optional<ImageEditorLayer> grown = ImageEditorPixelSelectionMovePixels::layerExpandedForTransform(
        layer, selection, std::nullopt, destination, canvasSize, feather);
    if (!grown)
        return std::nullopt;
    const std::optional<LayerBuffers> in = buffers(*grown, selection, canvasSize, feather);
    if (!in)
        return std::nullopt;
    // Nothing covered on this layer's grid: nothing to move.
    if (std::ranges::all_of(in->coverage, [](std::uint8_t b) { return b == 0; }))
        return StepResult{layer, false};
    // The work returns a new buffer and leaves its input as it was, which the comparison below
    // relies on. Its bytes must fit the grown width and height.
    const std::optional<Bytes> out = work(*in, *grown);
    if (!out)
        return std::nullopt;
    const std::optional<PlatformImage> image =
        ImageEditorRGBAImage::image(in->width, in->height, *out, grown->image.size);
    if (!image)
        return std::nullopt;
    // Compared byte for byte with the grown layer's pixels, so flipping a patch that mirrors
    // itself counts as no change.
    const bool changed = *out != in->pixels;
    grown->image = *image;
    // Without a pixel change the original layer goes back, not the grown one, so expansion alone
    // never alters a layer.
    return StepResult{changed ? std::move(*grown) : layer, changed};
}

// Compares what the selections cover, not how they are described: two outlines listing the same
// corners in another order are equal here. Only when either one cannot be rasterized does the
// stricter member comparison decide.
bool sameSelection(const ImageEditorSelection& a, const ImageEditorSelection& b, QSizeF canvasSize)
{
    const auto left = rasterizedMask(a, canvasSize);
    const auto right = rasterizedMask(b, canvasSize);
    if (left && right)
        return left->width == right->width && left->height == right->height
               && std::ranges::equal(left->alpha, right->alpha);
    return a == b;
}

// The shared road: the selection transformed, every target's step run
// with the old selection, and one commit.
void transformSelectedPixels(
    ImageEditorViewModel& viewModel,
    const std::function<std::optional<ImageEditorSelection>(const ImageEditorSelection&, QSizeF)>& transformSelection,
    const std::optional<QRectF>& destination, const PixelWork& work, const char* historyKey, const char* statusKey)
{
    // Live transactions end before the document is read, so the selection and layers used below
    // include their outcome.
    viewModel.finishLiveTransactions();
    const ImageEditorDocument& document = viewModel.document.get();
    // One message stands for every failed step, whichever part of it gave no result, including a
    // layer over the pixel limit.
    const auto fail = [&viewModel] { setStatus(viewModel, "imageEditor.status.selectedPixelsOutOfMemory"); };
    if (!document.selection)
        return setStatus(viewModel, "imageEditor.status.noSelection");
    const ImageEditorSelection old = *document.selection;
    const QSizeF canvas = document.canvasSize;
    const std::optional<ImageEditorSelection> moved = transformSelection(old, canvas);
    // Only a selection with nothing in it has no transformed form.
    if (!moved)
        return setStatus(viewModel, "imageEditor.status.selectionEmpty");
    const bool selectionUnchanged = sameSelection(old, *moved, canvas);
    const double feather = viewModel.selectionSettings.feather.get();
    // Only this copy is edited. The loop reads from the document and replaces layers in place
    // without adding or removing any, so the indices stay right throughout.
    ImageEditorDocumentLayers layers = document.layers;
    bool anyChanged = false;
    for (const qsizetype i : targetIndices(document)) {
        const std::optional<StepResult> step =
            layerStep(document.layers[std::size_t(i)], old, destination, canvas, feather, work);
        if (!step)
            return fail();
        if (step->changed) {
            layers.edit(std::size_t(i)) = step->layer;
            anyChanged = true;
        }
    }
    // Both must be unchanged to stop here. A selection that moves over pixels which come out the
    // same is still committed, as the outline itself is different.
    if (!anyChanged && selectionUnchanged) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return;
    }
    ImageEditorDocument changed = document;
    changed.layers = std::move(layers);
    // When the coverage is equal the old selection stays, so its description is not swapped for an
    // equivalent one.
    if (!selectionUnchanged)
        changed.selection = *moved;
    ImageEditorEdit edit(viewModel);
    edit.document() = std::move(changed);
    edit.commit(L10n::string(QString::fromLatin1(historyKey)), L10n::string(QString::fromLatin1(statusKey)));
}

} // namespace

// Every target has to qualify: a single locked layer, one that is not a pixel layer, or one the
// selection does not reach makes the command unavailable for all of them. The selection is tested
// for presence first because the per-layer check dereferences it.
bool canFlipSelectedPixels(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const double feather = viewModel.selectionSettings.feather.get();
    if (viewModel.selectionSettings.isQuickMaskMode.get() || viewModel.readouts.isEditingLayerMask.get()
        || !std::isfinite(feather) || !document.selection || !allTargetsNamed(document))
        return false;
    return std::ranges::all_of(targetIndices(document), [&](qsizetype i) {
        const ImageEditorLayer& layer = document.layers[std::size_t(i)];
        return layer.kind.isPixel() && !document.arePixelsLockedInHierarchy(layer)
               && !document.isTransparencyLockedInHierarchy(layer)
               && document.selection->intersectsRect(layer.frame, document.canvasSize, feather);
    });
}

bool canScaleSelectedPixels(const ImageEditorViewModel& viewModel) { return canFlipSelectedPixels(viewModel); }

// Turning swaps rows and columns on the layer's pixel grid, so a pixel must be as wide as it is
// tall on the canvas. With a 200 by 100 frame over a 100 by 100 image, x is 2 and y is 1: a 10 by
// 4 pixel patch shows as 20 by 4, and turned it would show as 8 by 10 instead of 4 by 20.
bool canRotateSelectedPixelsQuarterTurn(const ImageEditorViewModel& viewModel)
{
    if (!canFlipSelectedPixels(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> targets = targetIndices(document);
    return !targets.empty() && std::ranges::all_of(targets, [&](qsizetype i) {
        const ImageEditorLayer& layer = document.layers[std::size_t(i)];
        // The floor of 1 keeps an image of zero width or height from dividing by zero.
        const double x = layer.frame.width() / std::max(1.0, layer.image.size.width());
        const double y = layer.frame.height() / std::max(1.0, layer.image.size.height());
        return std::isfinite(x) && std::isfinite(y) && std::abs(y - x) < 0.0001;
    });
}

void flipSelectedPixels(ImageEditorViewModel& viewModel, bool horizontal)
{
    if (!canFlipSelectedPixels(viewModel))
        return;
    transformSelectedPixels(
        viewModel,
        [horizontal](const ImageEditorSelection& s, QSizeF canvas) { return flipped(s, horizontal, canvas); },
        std::nullopt,
        [horizontal](const LayerBuffers& b, const ImageEditorLayer&) {
            return Transform::flippedPixels(b.pixels, b.coverage, b.width, b.height, horizontal);
        },
        horizontal ? "imageEditor.history.selectionPixelsFlipHorizontal"
                   : "imageEditor.history.selectionPixelsFlipVertical",
        horizontal ? "imageEditor.status.selectionPixelsFlippedHorizontal"
                   : "imageEditor.status.selectionPixelsFlippedVertical");
}

void rotateSelectedPixels(ImageEditorViewModel& viewModel, long long quarterTurns)
{
    // Keeps the low two bits, which also brings negative turns into 0 to 3: -1 becomes 3 and 5
    // becomes 1.
    const int turns = int(quarterTurns & 3);
    // Odd turns exchange width and height and need evenly spread pixels; a half turn does not, so
    // the flip's conditions are enough for it.
    if (!(turns % 2 == 1 ? canRotateSelectedPixelsQuarterTurn(viewModel) : canFlipSelectedPixels(viewModel)))
        return;
    const char* history = turns == 1   ? "imageEditor.history.selectionPixelsRotateClockwise"
                          : turns == 2 ? "imageEditor.history.selectionPixelsRotate180"
                                       : "imageEditor.history.selectionPixelsRotateCounterclockwise";
    const char* status = turns == 1   ? "imageEditor.status.selectionPixelsRotatedClockwise"
                         : turns == 2 ? "imageEditor.status.selectionPixelsRotated180"
                                      : "imageEditor.status.selectionPixelsRotatedCounterclockwise";
    transformSelectedPixels(
        viewModel,
        [quarterTurns](const ImageEditorSelection& s, QSizeF canvas) {
            return rotatedQuarterTurns(s, quarterTurns, canvas);
        },
        std::nullopt,
        [quarterTurns](const LayerBuffers& b, const ImageEditorLayer&) {
            // Selection and pixels must get the same turn count, or the outline would end up away
            // from its pixels.
            return Transform::rotatedPixels(b.pixels, b.coverage, b.width, b.height, quarterTurns);
        },
        history, status);
}

void scaleSelectedPixels(ImageEditorViewModel& viewModel, double factor, const char* historyKey, const char* statusKey)
{
    // Written as a negated comparison, the test turns away zero and negative factors alike.
    if (!canScaleSelectedPixels(viewModel) || !std::isfinite(factor) || !(factor > 0))
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    // Worked out ahead of the shared road because the layers must be expanded towards the
    // destination, and because outline and pixels have to follow the same bounds.
    const std::optional<ImageEditorSelectionScaleGeometry> geometry =
        scaleGeometry(*document.selection, factor, document.canvasSize);
    const double feather = viewModel.selectionSettings.feather.get();
    // Feathering spreads past the outline, so the clip is widened by three times its radius: a
    // feather of 4 gives 12 on each side, and none gives 0.
    const double margin = feather > 0 ? 3 * feather : 0;
    const std::optional<QRectF> destination =
        geometry ? std::optional(geometry->destinationCanvasBounds) : std::nullopt;
    transformSelectedPixels(
        viewModel,
        [&geometry](const ImageEditorSelection&, QSizeF) {
            // With no geometry this returns nothing and the command ends with the empty selection
            // status. The pixel callback, which dereferences the geometry, therefore runs only
            // when there is one.
            return geometry ? std::optional(geometry->selection) : std::nullopt;
        },
        destination,
        [&geometry, margin, feather](const LayerBuffers& b, const ImageEditorLayer& grown) -> std::optional<Bytes> {
            const QRectF clip = geometry->destinationCanvasBounds.adjusted(-margin, -margin, margin, margin);
            // The coverage is carried from the source bounds to the destination bounds first. The
            // pixel step needs both: the old coverage for where pixels leave, the new mask for
            // where they arrive.
            const std::optional<Bytes> mask =
                Transform::transformedMask(b.coverage, b.width, b.height, clip, !(feather > 0), grown.frame,
                                           geometry->sourceCanvasBounds, geometry->destinationCanvasBounds);
            if (!mask)
                return std::nullopt;
            return Transform::transformedPixels(b.pixels, b.coverage, *mask, b.width, b.height, grown.frame,
                                                geometry->sourceCanvasBounds, geometry->destinationCanvasBounds);
        },
        historyKey, statusKey);
}

void flipSelectedPixelsHorizontally(ImageEditorViewModel& viewModel) { flipSelectedPixels(viewModel, true); }

void flipSelectedPixelsVertically(ImageEditorViewModel& viewModel) { flipSelectedPixels(viewModel, false); }

void rotateSelectedPixelsClockwise(ImageEditorViewModel& viewModel) { rotateSelectedPixels(viewModel, 1); }

// Minus one is reduced to 3 for the labels, which selects the counterclockwise texts.
void rotateSelectedPixelsCounterclockwise(ImageEditorViewModel& viewModel) { rotateSelectedPixels(viewModel, -1); }

void rotateSelectedPixels180(ImageEditorViewModel& viewModel) { rotateSelectedPixels(viewModel, 2); }

void scaleSelectedPixelsUp(ImageEditorViewModel& viewModel)
{
    scaleSelectedPixels(viewModel, 2.0, "imageEditor.history.selectionPixelsScaleUp",
                        "imageEditor.status.selectionPixelsScaledUp");
}

void scaleSelectedPixelsDown(ImageEditorViewModel& viewModel)
{
    scaleSelectedPixels(viewModel, 0.5, "imageEditor.history.selectionPixelsScaleDown",
                        "imageEditor.status.selectionPixelsScaledDown");
}

} // namespace nilt
