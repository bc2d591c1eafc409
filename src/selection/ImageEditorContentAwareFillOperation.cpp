#include "selection/ImageEditorContentAwareFillOperation.h"

#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "selection/ImageEditorContentAwareFill.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionLayerEdits.h"

#include <QColorSpace>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// Whether a layer can take the fill at all: a selection that meets it, a
// bitmap, and a frame and image with area.
bool contentAwareFillMeetsLayer(const ImageEditorSelectionEditScope& scope, const ImageEditorLayer& layer)
{
    return scope.selection.intersectsRect(layer.frame, scope.canvasSize, scope.feather) && layer.image.hasBitmap()
           && layer.frame.width() > 0 && layer.frame.height() > 0 && layer.image.size.width() > 0
           && layer.image.size.height() > 0;
}

struct ContentAwareFillOptions {
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    bool preservesTransparency = false;
    bool adaptsColor = true;
    double opacity = 1;
};

std::optional<PlatformImage> filledLayerImage(const ImageEditorSelectionEditScope& scope,
                                              const ImageEditorSelectionEditLayer& target,
                                              const ContentAwareFillOptions& options)
{
    const ImageEditorLayer& layer = target.layer;
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.image.size);
    const std::optional<ImageEditorSelectionMask> coverage =
        layerCoverageBytes(scope.selection, layer.frame, layer.image.size, scope.canvasSize, scope.feather);
    if (!pixels || !coverage)
        return std::nullopt;
    const int width = pixels->width();
    const int height = pixels->height();
    const std::optional<std::vector<std::uint8_t>> samples =
        ImageEditorRGBAImage::premultipliedBytes(layer.image, width, height);
    if (!samples || std::ranges::all_of(coverage->alpha, [](std::uint8_t b) { return b == 0; }))
        return std::nullopt;
    const auto mean = ImageEditorContentAwareFill::unselectedMeanColor(*samples, coverage->alpha.span(), width, height);
    if (!mean)
        return std::nullopt;
    const auto filled = ImageEditorContentAwareFill::filledBytes(
        *samples, coverage->alpha.span(), width, height, options.mode, options.adaptsColor, options.opacity, *mean,
        ImageEditorContentAwareFill::searchRadius(width, height));
    if (!filled)
        return std::nullopt;
    std::optional<PlatformImage> image = ImageEditorRGBAImage::image(width, height, *filled, layer.image.size);
    if (image && (options.preservesTransparency || target.isTransparencyLocked)) {
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(*image, layer.image))
            image = std::move(kept);
    }
    return image;
}

// Whether a bitmap in the working format holds a clear pixel with some
// colour, which the transparency lock would clear wherever it lies.
bool hasClearPixelWithColor(const QImage& bitmap)
{
    std::atomic<bool> found = false;
    const int width = bitmap.width();
    parallelRows(bitmap.height(), std::max(1, (1 << 16) / std::max(width, 1)), [&](int first, int end) {
        for (int y = first; y < end && !found.load(std::memory_order_relaxed); ++y) {
            // A pixel as the word alpha << 24 | blue << 16 | green << 8 | red
            // is clear with colour from 1 to 2^24 - 1.
            const uchar* row = bitmap.constScanLine(y);
            std::uint32_t hits = 0;
            for (int x = 0; x < width; ++x) {
                const uchar* p = row + 4 * x;
                const std::uint32_t word = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                                           | std::uint32_t(p[3]) << 24;
                hits |= std::uint32_t(word - 1 < 0x00FFFFFFu);
            }
            if (hits != 0)
                found = true;
        }
    });
    return found;
}

// The transparency lock's rule (imagePreservingTransparency) over the
// pixels of `box`, `edited` holding them row after row and `unedited` the
// layer they were made from. Outside the box the two are equal, which the
// rule leaves as they are but for clear pixels with colour.
void keepContentAwareTransparencyInBox(std::vector<std::uint8_t>& edited, const QImage& unedited, const QRect& box)
{
    for (int y = 0; y < box.height(); ++y)
        keepTransparencyInRow(edited.data() + std::size_t(y) * std::size_t(box.width()) * 4,
                              unedited.constScanLine(box.top() + y) + std::size_t(box.left()) * 4, box.width());
}

// The fill of a layer that is its own working bitmap, worked out in the box
// the selection covers, reading its surroundings up to the search radius:
// the bytes the whole image gives there, and it changes nothing elsewhere.
// Nothing when the coverage cannot be drawn that way, or the transparency
// lock would clear pixels outside the box, for the whole image to take
// over. Otherwise the pixels of the smallest rectangle the fill changes,
// or none when it changes nothing.
std::optional<std::optional<ImageEditorSelectionLayerEdit>>
boxedContentAwareFill(const ImageEditorSelectionEditScope& scope, const ImageEditorSelectionEditLayer& target,
                      const ContentAwareFillOptions& options)
{
    namespace Fill = ImageEditorContentAwareFill;
    const ImageEditorLayer& layer = target.layer;
    const QImage& bitmap = layer.image.bitmap;
    if (!hasBitmapBackedBytes(layer.image) || bitmap.colorSpace().isValid()
        || bitmap.bytesPerLine() != qsizetype(bitmap.width()) * 4)
        return std::nullopt;
    const bool locksTransparency = options.preservesTransparency || target.isTransparencyLocked;
    if (locksTransparency && hasClearPixelWithColor(bitmap))
        return std::nullopt;
    const std::optional<ImageEditorBoxedCoverage> coverage =
        boxedLayerCoverage(scope.selection, layer.frame, layer.image.size, scope.canvasSize, scope.feather);
    if (!coverage)
        return std::nullopt;
    const std::optional<ImageEditorSelectionLayerEdit> unchanged;
    const std::span<const std::uint8_t> mask = coverage->mask.alpha.span();
    if (coverage->box.isEmpty() || std::ranges::all_of(mask, [](std::uint8_t b) { return b == 0; }))
        return unchanged;

    const int width = bitmap.width();
    const int height = bitmap.height();
    const std::span<const std::uint8_t> samples(bitmap.constBits(), std::size_t(bitmap.sizeInBytes()));
    const QRect& box = coverage->box;
    const Fill::PixelBox pixelBox{box.left(), box.top(), box.width(), box.height()};
    const int radius = Fill::searchRadius(width, height);
    const auto filledBox = [&](const std::optional<Fill::MeanColor>& mean) {
        return Fill::filledBoxBytes(samples, width, height, pixelBox, mask, options.mode, options.adaptsColor,
                                    options.opacity, mean, radius);
    };
    // The mean is of every unselected pixel of the layer, so it is worked out
    // only when a pixel takes it.
    std::optional<Fill::MeanColor> mean;
    if (!options.adaptsColor && !(mean = Fill::unselectedMeanColor(samples, width, height, pixelBox, mask)))
        return unchanged;
    std::optional<std::vector<std::uint8_t>> filled = filledBox(mean);
    if (!filled && !mean && (mean = Fill::unselectedMeanColor(samples, width, height, pixelBox, mask)))
        filled = filledBox(mean);
    if (!filled)
        return unchanged;
    if (locksTransparency)
        keepContentAwareTransparencyInBox(*filled, bitmap, box);

    const QImage written(filled->data(), box.width(), box.height(), qsizetype(box.width()) * 4, workingFormat);
    const QImage before(bitmap.constScanLine(box.top()) + qsizetype(box.left()) * 4, box.width(), box.height(),
                        bitmap.bytesPerLine(), workingFormat);
    const std::optional<QRect> changed = differingPixelBounds(written, before);
    if (!changed)
        return std::nullopt;
    if (changed->isEmpty())
        return unchanged;
    // Its own copy: `written` lives on `filled`'s bytes.
    QImage pixels = written.copy(*changed);
    if (pixels.size() != changed->size())
        return std::nullopt;
    return ImageEditorSelectionLayerEdit(changed->translated(box.topLeft()), std::move(pixels));
}

} // namespace

void contentAwareFillSelection(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode, bool preservesTransparency,
                               bool adaptsColor, double opacity)
{
    // Edits a worker still makes land first, and a live edit (pixels being
    // moved, say) is settled, so that the fill reads and writes the pixels
    // they leave.
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return;
    viewModel.finishLiveTransactions();
    const ContentAwareFillOptions options{mode, preservesTransparency, adaptsColor, opacity};
    runSelectionLayerEdits(
        viewModel, viewModel.selectionSettings.feather.get(),
        [options](const ImageEditorSelectionEditScope& scope,
                  const ImageEditorSelectionEditLayer& target) -> std::optional<ImageEditorSelectionLayerEdit> {
            if (!contentAwareFillMeetsLayer(scope, target.layer))
                return std::nullopt;
            if (std::optional<std::optional<ImageEditorSelectionLayerEdit>> boxed =
                    boxedContentAwareFill(scope, target, options))
                return std::move(*boxed);
            std::optional<PlatformImage> image = filledLayerImage(scope, target, options);
            if (!image)
                return std::nullopt;
            return ImageEditorSelectionLayerEdit(std::move(*image));
        },
        {.historyOne = "imageEditor.history.selectionContentAwareFill",
         .historyMany = "imageEditor.history.selectionContentAwareFillSelected",
         .statusOne = "imageEditor.status.selectionContentAwareFilled",
         .statusMany = "imageEditor.status.selectionContentAwareFilledSelected",
         .running = "imageEditor.status.selectionFillRunning"});
}

void contentAwareFillSelectionWithDefaults(ImageEditorViewModel& viewModel)
{
    contentAwareFillSelection(viewModel, ImageEditorBlendMode::normal, false, true, 1);
}

} // namespace nilt
