/*
 * Finishes layers for new frames and scales the selection by a factor. layersWithFrames does the
 * shared work: it copies each layer, sets its frame and redraws the masks that do not follow by
 * themselves, without writing to the document. scaleSelectedLayers computes the target frames,
 * checks them against the image limits, calls layersWithFrames and writes the result inside one
 * edit. Each stage can refuse, and the layers are replaced only after the last of them has passed.
 */
#include "layers/ImageEditorLayerScaling.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupMaskMapping.h"
#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Whether a size in points, computed from input, stays within the bitmap
// limits; compared as doubles so nothing overflows on the way.
bool withinImageLimits(double width, double height)
{
    // Tested first, as a NaN or infinite size has no meaningful pixel count.
    if (!std::isfinite(width) || !std::isfinite(height))
        return false;
    // Rounded up because a part of a point still needs a whole pixel: 100.2 counts as 101.
    const double w = std::ceil(std::abs(width));
    const double h = std::ceil(std::abs(height));
    return w <= double(ImageLimits::maximumSide) && h <= double(ImageLimits::maximumSide)
           && w * h <= double(ImageLimits::maximumPixelCount);
}

// The cutout resized in proportion to the frame, within the same pixel cap
// as a carried mask.
bool resizeCutout(ImageEditorLayer& copy, const ImageEditorLayer& source)
{
    // The source must have a cutout: it is read here without a test, which layersWithFrames makes
    // before calling.
    const PlatformImage& cutout = *source.postFilterCutoutMask;
    const QRectF sourceFrame = RectMath::standardized(source.frame);
    const QRectF frame = RectMath::standardized(copy.frame);
    const auto side = [](double frameSide, double cutoutSide, double sourceSide) {
        // Keeps the cutout's own density: a frame going from 100 to 200 with a cutout side of 50
        // gives 200 * 50 / 100 = 100. A source side of 1 or less counts as 1, which avoids
        // dividing by zero.
        const double value = sourceSide > 1 ? frameSide * cutoutSide / sourceSide : frameSide * cutoutSide;
        return value >= 1 ? value : 1.0; // NaN too
    };
    const double width = std::round(side(frame.width(), cutout.size.width(), sourceFrame.width()));
    const double height = std::round(side(frame.height(), cutout.size.height(), sourceFrame.height()));
    // The product is compared as a double, before any conversion to whole pixels could overflow.
    if (!std::isfinite(width) || !std::isfinite(height) || width * height > ImageEditorMaskSampling::maximumPixelCount)
        return false;
    std::optional<PlatformImage> resized = resizedImage(cutout, QSizeF(width, height));
    if (!resized)
        return false;
    copy.postFilterCutoutMask = std::move(resized);
    return true;
}

} // namespace

std::optional<std::map<QUuid, ImageEditorLayer>> layersWithFrames(const ImageEditorViewModel& viewModel,
                                                                  const std::map<QUuid, QRectF>& targetFrames,
                                                                  const ImageEditorDocumentLayers& sourceLayers,
                                                                  const QRectF& fromBounds, const QRectF& toBounds,
                                                                  std::vector<ImageEditorGroupMaskMapping>* deferred)
{
    // Only picks the document's layers; the overload below does the work.
    return layersWithFrames(viewModel.document.get().layers, targetFrames, sourceLayers, fromBounds, toBounds,
                            deferred);
}

std::optional<std::map<QUuid, ImageEditorLayer>> layersWithFrames(const ImageEditorDocumentLayers& layers,
                                                                  const std::map<QUuid, QRectF>& targetFrames,
                                                                  const ImageEditorDocumentLayers& sourceLayers,
                                                                  const QRectF& fromBounds, const QRectF& toBounds,
                                                                  std::vector<ImageEditorGroupMaskMapping>* deferred)
{
    // These pointers lead into sourceLayers, which must stay alive and unchanged until the call
    // returns.
    std::map<QUuid, const ImageEditorLayer*> sources;
    for (const std::size_t index : indicesOfKeys(sourceLayers, targetFrames))
        sources[sourceLayers[index].id] = &sourceLayers[index]; // a repeated id: the later layer wins
    std::map<QUuid, ImageEditorLayer> result;
    for (const std::size_t index : indicesOfKeys(layers, targetFrames)) {
        const ImageEditorLayer& layer = layers[index];
        const auto target = targetFrames.find(layer.id);
        // Starts from the present layer, so everything but the frame and the redrawn masks keeps
        // its current value; the source is used only to redraw from.
        ImageEditorLayer copy = layer;
        copy.frame = target->second;
        const auto found = sources.find(layer.id);
        const ImageEditorLayer* source = found == sources.end() ? nullptr : found->second;
        if (layer.isGroup()) {
            // A group missing from the source layers fails the whole call, even if it has no mask.
            if (!source)
                return std::nullopt;
            // Only a group that has a linked mask or vector mask is deferred. Its copy still gets
            // the new frame now, so for a time frame and mask do not match, until the caller maps
            // what was appended.
            if (source->isMaskLinked && deferred && (source->mask || source->vectorMask))
                deferred->push_back({copy, *source, fromBounds, toBounds});
            else if (source->isMaskLinked && !mapGroupMasks(copy, *source, fromBounds, toBounds))
                return std::nullopt;
        } else {
            // A linked mask needs no work here. An unlinked one must be adjusted against the
            // layer's earlier state, so a missing source is a failure.
            if (!layer.isMaskLinked && (!source || !ImageEditorFractionalPixelMove::apply(*source, copy)))
                return std::nullopt;
            // The cutout is taken from the source, never from the copy, which during a drag may
            // already hold a resized one.
            if (source && source->postFilterCutoutMask && !resizeCutout(copy, *source))
                return std::nullopt;
        }
        result.emplace(copy.id, std::move(copy));
    }
    return result;
}

namespace {

bool scaleSelectedLayersOnce(ImageEditorViewModel& viewModel, double factor)
{
    const auto fail = [&](const char* key) {
        setStatus(viewModel, key);
        return false;
    };
    // Automation passes factors straight through, so a meaningless one is
    // reported rather than ignored; no control of the window makes one.
    if (!std::isfinite(factor) || !(factor > 0))
        return fail("imageEditor.status.operationFailed");
    // Must come before the selection and its bounds are read, so that a drag still open is
    // finished and its frames are the ones scaled.
    viewModel.finishLiveTransactions();
    const std::vector<qsizetype> targets =
        movableTransformTargetIndices(viewModel, viewModel.document.get().selectedLayerIDs);
    const std::optional<QRectF> from = targets.empty() ? std::nullopt : transformBounds(viewModel, targets);
    if (!canTransformSelectedLayers(viewModel) || !from) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return false;
    }
    // Each side is held at 1 separately: bounds of 40 by 3 at a factor of 0.1 become 4 by 1, not 4
    // by 0.3.
    const QSizeF size(std::max(1.0, from->width() * factor), std::max(1.0, from->height() * factor));
    // An entered or scripted factor may ask for any size: refused before a
    // single frame is mapped or mask redrawn.
    if (!withinImageLimits(size.width(), size.height()))
        return fail("imageEditor.status.layerFitTooLarge");
    // Half the new size is taken off the centre, so the centre stays: 0,0 with 100 by 50 at a
    // factor of 2 becomes -50,-25 with 200 by 100.
    const QRectF to(from->center() - QPointF(size.width() / 2, size.height() / 2), size);
    const std::map<QUuid, QRectF> frames =
        scaledLayerFrames(viewModel, translationOriginalFrames(viewModel, targets), *from, to);
    if (frames.empty())
        return false;
    // The check above covers only the common bounds; here one frame over the limits refuses the
    // whole scale.
    for (const auto& [id, frame] : frames) {
        if (!withinImageLimits(frame.width(), frame.height()))
            return fail("imageEditor.status.layerFitTooLarge");
    }
    // The document's own layers are the source, as no earlier step has resampled them, and with no
    // deferred list group masks are mapped at once.
    std::optional<std::map<QUuid, ImageEditorLayer>> layers =
        layersWithFrames(viewModel, frames, viewModel.document.get().layers, *from, to);
    if (!layers)
        return fail("imageEditor.status.layerTransformOutOfMemory");
    // Opened after everything that can refuse, so a failed scale leaves no history entry.
    ImageEditorEdit edit(viewModel);
    replaceLayers(viewModel, *layers);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerScale")));
    return true;
}

} // namespace

// Refused memory for the scaled pixels, the scale is made again once the
// history's oldest steps have gone.
bool scaleSelectedLayers(ImageEditorViewModel& viewModel, double factor)
{
    // The lambda may run more than once; each run reads the selection and bounds afresh from the
    // document.
    return ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel,
                                                        [&] { return scaleSelectedLayersOnce(viewModel, factor); });
}

} // namespace nilt
