/*
 * Mirrors the selected layers, or scales them into the canvas or the bounds of the pixel
 * selection. A flip or fit finishes live transactions, collects the movable targets with their
 * common bounds, builds the changed layers aside and only then swaps them in within one
 * ImageEditorEdit. That work sits in functions ending in Once, which a wrapper can run again after
 * memory has been freed. The entry points differ only in direction, fill flag, target rectangle
 * and texts, and the quarter and half turns are handed to rotateSelectedLayers.
 */
#include "layers/ImageEditorLayerFlipFit.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "editor/layers/ImageEditorShapePointMapping.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerScaling.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <vector>

namespace nilt {
namespace {

using ImageEditorImageProcessing::FlipDirection;

// The movable targets and their bounds when the selection may be
// transformed at all.
std::optional<std::pair<std::vector<qsizetype>, QRectF>> transformableTargets(const ImageEditorViewModel& viewModel)
{
    // No result can mean that the selection may not be transformed, that it has no movable layer
    // or that the targets have no bounds. The callers report all three with the same locked
    // status.
    if (!canTransformSelectedLayers(viewModel))
        return std::nullopt;
    std::vector<qsizetype> targets =
        movableTransformTargetIndices(viewModel, viewModel.document.get().selectedLayerIDs);
    if (targets.empty())
        return std::nullopt;
    const std::optional<QRectF> bounds = transformBounds(viewModel, targets);
    if (!bounds)
        return std::nullopt;
    // Standardized so that width and height aren't negative in the mirroring and scaling that
    // follow.
    return std::pair(std::move(targets), RectMath::standardized(*bounds));
}

std::optional<PlatformImage> mirroredImage(bool horizontal, const PlatformImage& image)
{
    // The image's own size is passed as the output size, so mirroring doesn't resample to another
    // size.
    return ImageEditorImageProcessing::flippedImage(horizontal ? FlipDirection::horizontal : FlipDirection::vertical,
                                                    image, image.size);
}

bool fitOrFill(ImageEditorViewModel& viewModel, bool fill, const char* historyKey, const char* statusKey,
               std::optional<QRectF> target)
{
    // Only the selection commands can arrive without a target, because the canvas commands pass a
    // rectangle in every case.
    if (!target) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return false;
    }
    return fitSelectedLayers(viewModel, fill, L10n::string(QString::fromLatin1(historyKey)),
                             L10n::string(QString::fromLatin1(statusKey)), *target);
}

} // namespace

// Mirrors each layer's pixels and then moves its frame to the opposite side of the common bounds,
// so several layers turn over as one picture. It is all or nothing: one image, mask or cutout that
// can't be mirrored drops the whole result.
std::optional<std::map<QUuid, ImageEditorLayer>>
flipLayers(bool horizontal, const std::map<QUuid, ImageEditorLayer>& layers, const QRectF& bounds)
{
    const QRectF b = RectMath::standardized(bounds);
    std::map<QUuid, ImageEditorLayer> flipped;
    for (const auto& [id, layer] : layers) {
        ImageEditorLayer copy = layer;
        std::optional<PlatformImage> image = mirroredImage(horizontal, layer.image);
        if (!image)
            return std::nullopt;
        copy.image = std::move(*image);
        // An unlinked mask doesn't follow its layer's pixels, so the copy keeps it, raster or
        // vector, as it was.
        if (layer.isMaskLinked) {
            if (layer.mask) {
                std::optional<PlatformImage> mask = mirroredImage(horizontal, *layer.mask);
                if (!mask)
                    return std::nullopt;
                copy.setMask(std::move(mask));
            }
            // The vector mask is drawn in the image's space, so a linked one
            // has to turn over with the pixels or it would cut the wrong side.
            if (layer.vectorMask)
                copy.vectorMask = mirrored(*layer.vectorMask, horizontal, layer.image.size);
        }
        // The cutout is turned over whether or not the mask is linked.
        if (layer.postFilterCutoutMask) {
            std::optional<PlatformImage> cutout = mirroredImage(horizontal, *layer.postFilterCutoutMask);
            if (!cutout)
                return std::nullopt;
            copy.postFilterCutoutMask = std::move(cutout);
        }
        const QRectF f = RectMath::standardized(layer.frame);
        // The gap to one edge of the bounds becomes the gap to the other. With bounds from 0 to
        // 100 and a frame from 10 to 30, the new left is 0 + 100 - 30 = 70, so the frame runs from
        // 70 to 90. The size and the other axis stay.
        copy.frame = horizontal ? QRectF(b.left() + b.right() - f.right(), f.top(), f.width(), f.height())
                                : QRectF(f.left(), b.top() + b.bottom() - f.bottom(), f.width(), f.height());
        flipped.emplace(id, std::move(copy));
    }
    return flipped;
}

namespace {

bool flipSelectedLayersOnce(ImageEditorViewModel& viewModel, bool horizontal, const QString& historyTitle,
                            const QString& statusText)
{
    // Done before the targets are read, so that frames and bounds come from a document with no
    // live change pending.
    viewModel.finishLiveTransactions();
    const auto targets = transformableTargets(viewModel);
    if (!targets) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return false;
    }
    // Only the targets mirror: a group keeps its own frame while its
    // content layers turn over inside the bounds.
    std::map<QUuid, ImageEditorLayer> layers;
    const ImageEditorDocument& document = viewModel.document.get();
    for (const qsizetype index : targets->first) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        layers.try_emplace(layer.id, layer);
    }
    // Built before anything is recorded: a failure leaves the undo and redo
    // histories exactly as they were.
    const std::optional<std::map<QUuid, ImageEditorLayer>> flipped = flipLayers(horizontal, layers, targets->second);
    if (!flipped) {
        setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
        return false;
    }
    // Opened only once every flipped layer exists. The swap and the commit make the flip one
    // history step.
    ImageEditorEdit edit(viewModel);
    replaceLayers(viewModel, *flipped);
    edit.commit(historyTitle, statusText);
    return true;
}

} // namespace

// Refused memory for the flipped pixels, the flip is made again once the
// history's oldest steps have gone.
bool flipSelectedLayers(ImageEditorViewModel& viewModel, bool horizontal, const QString& historyTitle,
                        const QString& statusText)
{
    // The lambda may run more than once. Each run collects its targets and bounds afresh, so
    // nothing is carried over from a failed try.
    return ImageEditorMemoryShortage::triedAsRoomIsMade(
        viewModel, [&] { return flipSelectedLayersOnce(viewModel, horizontal, historyTitle, statusText); });
}

bool flipSelectedLayersHorizontally(ImageEditorViewModel& viewModel)
{
    return flipSelectedLayers(viewModel, true, L10n::string(QStringLiteral("imageEditor.history.layerFlipHorizontal")),
                              L10n::string(QStringLiteral("imageEditor.status.layerFlipHorizontal")));
}

bool flipSelectedLayersVertically(ImageEditorViewModel& viewModel)
{
    return flipSelectedLayers(viewModel, false, L10n::string(QStringLiteral("imageEditor.history.layerFlipVertical")),
                              L10n::string(QStringLiteral("imageEditor.status.layerFlipVertical")));
}

namespace {

bool fitSelectedLayersOnce(ImageEditorViewModel& viewModel, bool fill, const QString& historyTitle,
                           const QString& statusText, const QRectF& target)
{
    // As in a flip, pending live changes are settled before the frames are measured.
    viewModel.finishLiveTransactions();
    const auto targets = transformableTargets(viewModel);
    if (!targets) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return false;
    }
    const QRectF t = RectMath::standardized(target);
    // Written as a negated comparison so that NaN is refused too; a test for <= 0.1 would let it
    // through.
    if (!(t.width() > 0.1) || !(t.height() > 0.1)) {
        setStatus(viewModel, "imageEditor.status.layerFitAreaTooSmall");
        return false;
    }
    const QRectF& bounds = targets->second;
    // The targets are placed as one block: their common bounds get a new rectangle, and each frame
    // is then scaled by the step from the old rectangle to the new one, which keeps the layers'
    // arrangement.
    const QRectF placed = fitOrFillRect(fill, bounds, t);
    const std::map<QUuid, QRectF> frames =
        scaledLayerFrames(viewModel, translationOriginalFrames(viewModel, targets->first), bounds, placed);
    if (frames.empty())
        return false;
    // A tiny layer filling a large target asks for sizes no bitmap may have:
    // refused here, before any mask or cutout is redrawn at that size.
    if (!isValidLayerPixelSize(placed.width(), placed.height())) {
        setStatus(viewModel, "imageEditor.status.layerFitTooLarge");
        return false;
    }
    // The block passing the size test doesn't settle it for a single layer, so each frame is
    // tested as well, still before any pixels are redrawn.
    for (const auto& [id, frame] : frames) {
        if (!isValidLayerPixelSize(frame.width(), frame.height())) {
            setStatus(viewModel, "imageEditor.status.layerFitTooLarge");
            return false;
        }
    }
    const std::optional<std::map<QUuid, ImageEditorLayer>> layers =
        layersWithFrames(viewModel, frames, viewModel.document.get().layers, bounds, placed);
    // No result and an empty result differ: the first is reported as a lack of memory, the second
    // means no layer to replace and ends without a status.
    if (!layers) {
        setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
        return false;
    }
    if (layers->empty())
        return false;
    // Opened after the last early return, so a refused fit starts no edit.
    ImageEditorEdit edit(viewModel);
    replaceLayers(viewModel, *layers);
    edit.commit(historyTitle, statusText);
    return true;
}

} // namespace

// As a flip, refused memory for its pixels.
bool fitSelectedLayers(ImageEditorViewModel& viewModel, bool fill, const QString& historyTitle,
                       const QString& statusText, const QRectF& target)
{
    return ImageEditorMemoryShortage::triedAsRoomIsMade(
        viewModel, [&] { return fitSelectedLayersOnce(viewModel, fill, historyTitle, statusText, target); });
}

bool fitSelectedLayersToCanvas(ImageEditorViewModel& viewModel)
{
    // The target starts at 0, 0, so the layers are placed against the canvas itself, wherever they
    // lie now.
    const QSizeF canvas = viewModel.document.get().canvasSize;
    return fitOrFill(viewModel, false, "imageEditor.history.layerFitCanvas", "imageEditor.status.layerFitCanvas",
                     QRectF(QPointF(0, 0), canvas));
}

bool fillCanvasWithSelectedLayers(ImageEditorViewModel& viewModel)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    return fitOrFill(viewModel, true, "imageEditor.history.layerFillCanvas", "imageEditor.status.layerFillCanvas",
                     QRectF(QPointF(0, 0), canvas));
}

bool fitSelectedLayersToSelection(ImageEditorViewModel& viewModel)
{
    // A selection whose bounds are missing or too small gives no rectangle, so fitOrFill reports
    // it as no selection.
    return fitOrFill(viewModel, false, "imageEditor.history.layerFitSelection", "imageEditor.status.layerFitSelection",
                     selectionFitRect(viewModel));
}

bool fillSelectionWithSelectedLayers(ImageEditorViewModel& viewModel)
{
    return fitOrFill(viewModel, true, "imageEditor.history.layerFillSelection", "imageEditor.status.layerFillSelection",
                     selectionFitRect(viewModel));
}

std::optional<QRectF> selectionFitRect(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return std::nullopt;
    const std::optional<QRectF> bounds = boundsInCanvas(*document.selection, document.canvasSize);
    if (!bounds)
        return std::nullopt;
    const QRectF rect = RectMath::standardized(*bounds);
    if (!(rect.width() > 0.1) || !(rect.height() > 0.1))
        return std::nullopt;
    return rect;
}

bool canFitSelectedLayersToSelection(const ImageEditorViewModel& viewModel)
{
    // Passing this doesn't promise a fit: movable targets, pixel sizes and memory are checked only
    // when the command runs.
    return canTransformSelectedLayers(viewModel) && selectionFitRect(viewModel).has_value();
}

// Degrees grow clockwise: -90 turns left and 90 turns right.
bool rotateSelectedLayersLeft90(ImageEditorViewModel& viewModel) { return rotateSelectedLayers(viewModel, -90); }
bool rotateSelectedLayersRight90(ImageEditorViewModel& viewModel) { return rotateSelectedLayers(viewModel, 90); }
bool rotateSelectedLayers180(ImageEditorViewModel& viewModel) { return rotateSelectedLayers(viewModel, 180); }

} // namespace nilt
