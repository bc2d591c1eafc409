/*
 * Repairs one area of a layer with pixels from another, following a drag of the selection.
 * patchEditResult works out the target area, the sample offset and the new layer image without
 * changing the document; the preview renders that result in a copied document, and the commit
 * writes it through an edit, so both go through the same computation. The kernel does the pixel
 * work on premultiplied RGBA bytes in the layer's own pixel grid and takes all its input as
 * arguments.
 */
#include "selection/ImageEditorPatchTool.h"

#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionReshaping.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint8_t byte(double value) { return std::uint8_t(std::clamp(std::round(value), 0.0, 255.0)); }

// g++ 12 takes the absent raster mask of the outline copied here for
// uninitialised bytes (an optional holding a shared pointer), depending on
// what is inlined beside it: no byte of it is read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
std::optional<ImageEditorSelection> translatedForPatch(const ImageEditorSelection& selection, QSizeF d,
                                                       QSizeF canvasSize)
{
    // A raster selection has to move its mask as well, which translated does. A plain outline just
    // has its points shifted, with no clamping, so a selection dragged partly off the canvas keeps
    // its shape.
    if (selection.rasterMask)
        return translated(selection, d.width(), d.height(), canvasSize);
    ImageEditorSelection moved = selection;
    for (QPointF& point : moved.points)
        point += QPointF(d.width(), d.height());
    if (moved.points.size() <= 2)
        return std::nullopt;
    return moved;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Turns an offset in canvas units into whole layer pixels. A layer 400 pixels wide in a frame 200
// wide moves 20 pixels for an offset of 10. It divides by the frame's sides, so callers must
// refuse an empty frame first.
QPoint pixelOffset(QSizeF offset, QSize pixels, const QRectF& frame)
{
    return QPoint(int(std::round(offset.width() * pixels.width() / frame.width())),
                  int(std::round(offset.height() * pixels.height() / frame.height())));
}

} // namespace

namespace ImageEditorPatchKernel {

// Blends sample pixels into the layer image under the target's coverage. The offset points from a
// target pixel to the pixel it samples. Nothing is returned when a side is empty, the coverage is
// zero throughout, or a buffer or blur cannot be made.
std::optional<PlatformImage> patchedImage(const ImageEditorSelection& target, bool transparent, qint64 diffusion,
                                          const std::optional<PlatformImage>& sample, const QRectF& frame,
                                          QSizeF canvasSize, QSizeF offset, double opacity, double feather,
                                          const PlatformImage& image)
{
    if (!(frame.width() > 0) || !(frame.height() > 0) || !(image.size.width() > 0) || !(image.size.height() > 0))
        return std::nullopt;
    const std::optional<QSize> pixels = pixelSizeForPoints(image.size);
    const std::optional<ImageEditorSelectionMask> coverage =
        layerCoverageBytes(target, frame, image.size, canvasSize, feather);
    if (!pixels || !coverage)
        return std::nullopt;
    const int width = pixels->width();
    const int height = pixels->height();
    std::optional<Bytes> t = ImageEditorRGBAImage::premultipliedBytes(image, width, height);
    if (!t || std::ranges::all_of(coverage->alpha, [](std::uint8_t b) { return b == 0; }))
        return std::nullopt;
    const PlatformImage source = sample.value_or(image);
    // Diffusion is held to 1...7 and becomes a blur radius of 0 to 3 in steps of a half: 1 gives 0
    // and skips the blur, 5 gives 2.
    const double radius = double(std::min<qint64>(std::max<qint64>(diffusion, 1), 7) - 1) * 0.5;
    std::optional<PlatformImage> diffused = source;
    if (radius > 0)
        diffused = ImageEditorImageProcessing::gaussianBlurredImage(radius, source);
    // The sample is read at the layer's pixel size whatever its own, so one index formula serves
    // both buffers.
    const std::optional<Bytes> d =
        diffused ? ImageEditorRGBAImage::premultipliedBytes(*diffused, width, height) : std::nullopt;
    if (!d)
        return std::nullopt;
    std::optional<Bytes> e;
    if (transparent) {
        // A further blur of the sample serves as its local base colour. Transparent mode transfers
        // only the difference between sample and base, which is the texture.
        const std::optional<PlatformImage> detail = ImageEditorImageProcessing::gaussianBlurredImage(3, *diffused);
        e = detail ? ImageEditorRGBAImage::premultipliedBytes(*detail, width, height) : std::nullopt;
        if (!e)
            return std::nullopt;
    }
    const QPoint o = pixelOffset(offset, *pixels, frame);
    // A non-finite opacity counts as 0, which leaves each pixel as it was.
    const double k = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
    for (int y = 0; y < height; ++y) {
        // Target pixels whose sample would lie outside the layer keep their old value; there is no
        // wrapping and no edge repeat.
        const int sy = y + o.y();
        if (sy < 0 || sy >= height)
            continue;
        for (int x = 0; x < width; ++x) {
            const int sx = x + o.x();
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const double c = coverage->alpha[i] / 255.0 * k;
            if (!(c > 0) || sx < 0 || sx >= width)
                continue;
            // Writes go to t while samples come from the separate buffers d and e, so where target
            // and source overlap, pixels already patched are not sampled again.
            std::uint8_t* tp = t->data() + i * 4;
            const std::size_t si = (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 4;
            const std::uint8_t* p = d->data() + si;
            if (!transparent) {
                // Alpha is mixed along with the colours, which is right for premultiplied bytes. A
                // sample of 200 over 100 at c = 0.25 gives 125.
                for (int ch = 0; ch < 4; ++ch)
                    tp[ch] = byte(p[ch] * c + tp[ch] * (1 - c));
                continue;
            }
            const std::uint8_t* q = e->data() + si;
            // The colours are divided by these three alphas below, so a zero in any of them has to
            // be skipped.
            if (p[3] == 0 || tp[3] == 0 || q[3] == 0)
                continue;
            // A half-transparent sample pixel counts half as much.
            const double w = c * p[3] / 255.0;
            if (!(w > 0))
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                const double v =
                    std::clamp(double(tp[ch]) / tp[3] + double(p[ch]) / p[3] - double(q[ch]) / q[3], 0.0, 1.0);
                // Multiplying by tp[3] premultiplies again. The loop stops before channel 3, so
                // the layer's alpha is unchanged in this mode.
                tp[ch] = byte(v * tp[3] * w + (1 - w) * tp[ch]);
            }
        }
    }
    return ImageEditorRGBAImage::image(width, height, *t, image.size);
}

// Tells whether at least one covered pixel has its sample inside the layer, stopping at the first
// found. It uses the same coverage and offset rounding as patchedImage; if the two drifted apart,
// a commit could be refused or accepted against what was drawn.
bool hasSampleOverlap(const ImageEditorSelection& target, const QRectF& frame, QSizeF imageSize, QSizeF canvasSize,
                      QSizeF offset, double feather)
{
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0) || !(frame.width() > 0) || !(frame.height() > 0))
        return false;
    const std::optional<QSize> pixels = pixelSizeForPoints(imageSize);
    const std::optional<ImageEditorSelectionMask> coverage =
        layerCoverageBytes(target, frame, imageSize, canvasSize, feather);
    if (!pixels || !coverage)
        return false;
    const QPoint o = pixelOffset(offset, *pixels, frame);
    for (int y = 0; y < pixels->height(); ++y) {
        for (int x = 0; x < pixels->width(); ++x) {
            if (coverage->alpha[std::size_t(y) * std::size_t(pixels->width()) + std::size_t(x)] == 0)
                continue;
            const int sx = x + o.x();
            const int sy = y + o.y();
            if (sx >= 0 && sx < pixels->width() && sy >= 0 && sy < pixels->height())
                return true;
        }
    }
    return false;
}

} // namespace ImageEditorPatchKernel

void setPatchSelection(ImageEditorViewModel& viewModel, const std::vector<QPointF>& points)
{
    // A copy, because selectPolygon may change the document's selection. Comparing afterwards
    // means the ready status appears only when a selection exists and differs from the earlier
    // one.
    const std::optional<ImageEditorSelection> before = viewModel.document.get().selection;
    selectPolygon(viewModel, points);
    const std::optional<ImageEditorSelection>& after = viewModel.document.get().selection;
    if (after && after != before)
        setStatus(viewModel, "imageEditor.status.patchSelectionReady");
}

bool isPointInPatchSelection(const ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return point && document.selection && document.selection->contains(*point, document.canvasSize);
}

// Shared by the preview and the commit. It gives nothing without a selection or either drag point,
// when the selected layer cannot be edited, when the selection misses the targets, or when the
// drag is too short.
std::optional<ImageEditorPatchEditResult> patchEditResult(const ImageEditorViewModel& viewModel,
                                                          std::optional<QPointF> start, std::optional<QPointF> end)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection || !start || !end)
        return std::nullopt;
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    // The layer written into must itself be an edit target (an unlocked
    // pixel layer), not merely one of several selected layers.
    const std::vector<qsizetype> targets = selectionEditTargetLayerIndices(viewModel);
    if (!index || std::ranges::find(targets, *index) == targets.end()
        || !selectionOverlapsTargets(viewModel, selectionEditTargetLayerIndices))
        return std::nullopt;
    const QPointF drag = *end - *start;
    // Measured along the diagonal in canvas units: a drag of (0.6, 0.6) is about 0.85 long and
    // does not count.
    if (std::hypot(drag.x(), drag.y()) < 1)
        return std::nullopt;
    const QSizeF d(drag.x(), drag.y());
    const auto& settings = viewModel.selectionSettings;
    const bool isSource = settings.patchMode.get() == ImageEditorPatchMode::source;
    // In source mode the selection stays and is filled from where it was dragged to; otherwise the
    // area it was dragged to is filled from where it was.
    const std::optional<ImageEditorSelection> target =
        isSource ? document.selection : translatedForPatch(*document.selection, d, document.canvasSize);
    if (!target)
        return std::nullopt;
    // The sign follows the mode. For a selection at x = 10 dragged by 30, source mode writes at 10
    // and samples at 40 (offset 30); the other mode writes at 40 and samples at 10 (offset -30).
    const QSizeF offset = isSource ? d : QSizeF(-d.width(), -d.height());
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    std::optional<PlatformImage> sample;
    // For the current layer the sample stays empty, and the kernel then samples the layer's own
    // image.
    if (settings.patchSampleSource.get() != ImageEditorCloneSampleSource::currentLayer) {
        const std::optional<ImageEditorSampledBrushInput> input =
            sampledBrushInput(viewModel, layer, QSizeF(0, 0), settings.patchSampleSource.get(),
                              settings.patchIgnoresAdjustmentLayers.get());
        if (!input)
            return std::nullopt;
        sample = input->image;
    }
    const double feather = settings.feather.get();
    std::optional<PlatformImage> patched = ImageEditorPatchKernel::patchedImage(
        *target, settings.patchTransparentEnabled.get(), settings.patchDiffusion.get(), sample, layer.frame,
        document.canvasSize, offset, viewModel.brush.opacity.get(), feather, layer.image);
    if (!patched)
        return std::nullopt;
    if (document.isTransparencyLockedInHierarchy(layer)) {
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(*patched, layer.image))
            patched = std::move(kept);
    }
    ImageEditorPatchEditResult result;
    result.layerIndex = *index;
    result.image = bitmapBackedCopy(*patched);
    result.resultingSelection = *target;
    result.hasSampleOverlap = ImageEditorPatchKernel::hasSampleOverlap(*target, layer.frame, layer.image.size,
                                                                       document.canvasSize, offset, feather);
    // Compared after the transparency step, so a change which that step takes back counts as none.
    result.didChangePixels = differsNotingWhere(result.image, layer.image);
    return result;
}

std::optional<PlatformImage> patchPreviewImage(const ImageEditorViewModel& viewModel, std::optional<QPointF> start,
                                               std::optional<QPointF> end)
{
    const std::optional<ImageEditorPatchEditResult> result = patchEditResult(viewModel, start, end);
    if (!result)
        return std::nullopt;
    // The patched image goes into a copy, so a preview leaves the document and its undo history
    // alone.
    ImageEditorDocument document = viewModel.document.get();
    document.layers.edit(std::size_t(result->layerIndex)).image = result->image;
    return renderedImage(document);
}

void commitPatch(ImageEditorViewModel& viewModel, std::optional<QPointF> start, std::optional<QPointF> end)
{
    if (!viewModel.document.get().selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    // A click or a tiny drag ends quietly. Tested here as well because patchEditResult also
    // returns nothing for it, which would otherwise bring up a refusal status.
    if (!start || !end || std::hypot(end->x() - start->x(), end->y() - start->y()) < 1)
        return;
    std::optional<ImageEditorPatchEditResult> result = patchEditResult(viewModel, start, end);
    if (!result) {
        // Past the layer's kind and lock, a patch is turned down when the
        // dragged selection covers no pixels it could take or change.
        const char* key = selectedPixelsRefusalKey(viewModel, ImageEditorSelectedPixelUse::edit, true);
        setStatus(viewModel, key ? key : "imageEditor.status.selectionPatchNoChange");
        return;
    }
    // Both are needed: a patch without one usable sample pixel, or one that gives back the same
    // image, makes no undo step.
    if (!result->hasSampleOverlap || !result->didChangePixels) {
        setStatus(viewModel, "imageEditor.status.selectionPatchNoChange");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.document();
    changed.layers.edit(std::size_t(result->layerIndex)).image = std::move(result->image);
    // Set in the same edit as the pixels, so one commit covers both. In source mode the selection
    // is the same as before; otherwise it now lies over the patched area.
    changed.selection = std::move(result->resultingSelection);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionPatch")),
                L10n::string(viewModel.selectionSettings.patchMode.get() == ImageEditorPatchMode::source
                                 ? QStringLiteral("imageEditor.status.selectionPatchedSource")
                                 : QStringLiteral("imageEditor.status.selectionPatchedDestination")));
}

} // namespace nilt
