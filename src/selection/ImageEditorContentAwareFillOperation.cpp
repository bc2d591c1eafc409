#include "selection/ImageEditorContentAwareFillOperation.h"

#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "pixels/PixelMath.h"
#include "platform/L10n.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "selection/ImageEditorContentAwareFill.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <QColorSpace>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace nilt {
namespace {

constexpr const char* contentAwareHistoryOne = "imageEditor.history.selectionContentAwareFill";
constexpr const char* contentAwareHistoryMany = "imageEditor.history.selectionContentAwareFillSelected";
constexpr const char* contentAwareStatusOne = "imageEditor.status.selectionContentAwareFilled";
constexpr const char* contentAwareStatusMany = "imageEditor.status.selectionContentAwareFilledSelected";

// Whether a layer can take the fill at all: a selection that meets it, a
// bitmap, and a frame and image with area.
bool contentAwareFillMeetsLayer(const ImageEditorDocument& document, const ImageEditorLayer& layer, double feather)
{
    return document.selection->intersectsRect(layer.frame, document.canvasSize, feather) && layer.image.hasBitmap()
           && layer.frame.width() > 0 && layer.frame.height() > 0 && layer.image.size.width() > 0
           && layer.image.size.height() > 0;
}

std::optional<PlatformImage> filledLayerImage(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                              double feather, ImageEditorBlendMode mode, bool preservesTransparency,
                                              bool adaptsColor, double opacity)
{
    const ImageEditorSelection& selection = *document.selection;
    const QSizeF canvas = document.canvasSize;
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.image.size);
    const std::optional<ImageEditorSelectionMask> coverage =
        layerCoverageBytes(selection, layer.frame, layer.image.size, canvas, feather);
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
        *samples, coverage->alpha.span(), width, height, mode, adaptsColor, opacity, *mean,
        ImageEditorContentAwareFill::searchRadius(width, height));
    if (!filled)
        return std::nullopt;
    std::optional<PlatformImage> image = ImageEditorRGBAImage::image(width, height, *filled, layer.image.size);
    if (image && (preservesTransparency || document.isTransparencyLockedInHierarchy(layer))) {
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

// The pixels the fill gives a rectangle of a layer: all it changes.
struct ContentAwareFillBlock {
    qsizetype layerIndex = 0;
    QRect rect;
    std::vector<std::uint8_t> pixels; // rect.width() × 4 bytes a row
};

// The fill of a layer that is its own working bitmap, worked out in the box
// the selection covers, reading its surroundings up to the search radius:
// the bytes the whole image gives there, and it changes nothing elsewhere.
// Nothing when the coverage cannot be drawn that way, or the transparency
// lock would clear pixels outside the box, for the whole image to take
// over. Otherwise the pixels of the smallest rectangle the fill changes,
// or none when it changes nothing.
std::optional<std::optional<ContentAwareFillBlock>>
boxedContentAwareFill(const ImageEditorDocument& document, qsizetype layerIndex, double feather,
                      ImageEditorBlendMode mode, bool preservesTransparency, bool adaptsColor, double opacity)
{
    namespace Fill = ImageEditorContentAwareFill;
    const ImageEditorLayer& layer = document.layers[std::size_t(layerIndex)];
    const QImage& bitmap = layer.image.bitmap;
    if (!hasBitmapBackedBytes(layer.image) || bitmap.colorSpace().isValid()
        || bitmap.bytesPerLine() != qsizetype(bitmap.width()) * 4)
        return std::nullopt;
    const bool locksTransparency = preservesTransparency || document.isTransparencyLockedInHierarchy(layer);
    if (locksTransparency && hasClearPixelWithColor(bitmap))
        return std::nullopt;
    const std::optional<ImageEditorBoxedCoverage> coverage =
        boxedLayerCoverage(*document.selection, layer.frame, layer.image.size, document.canvasSize, feather);
    if (!coverage)
        return std::nullopt;
    const std::optional<ContentAwareFillBlock> unchanged;
    const std::span<const std::uint8_t> mask = coverage->mask.alpha.span();
    if (coverage->box.isEmpty() || std::ranges::all_of(mask, [](std::uint8_t b) { return b == 0; }))
        return unchanged;

    const int width = bitmap.width();
    const int height = bitmap.height();
    const std::span<const std::uint8_t> samples(bitmap.constBits(), std::size_t(bitmap.sizeInBytes()));
    const QRect& box = coverage->box;
    const Fill::PixelBox pixelBox{box.left(), box.top(), box.width(), box.height()};
    const int radius = Fill::searchRadius(width, height);
    // The mean is of every unselected pixel of the layer, so it is worked out
    // only when a pixel takes it.
    std::optional<Fill::MeanColor> mean;
    if (!adaptsColor && !(mean = Fill::unselectedMeanColor(samples, width, height, pixelBox, mask)))
        return unchanged;
    std::optional<std::vector<std::uint8_t>> filled =
        Fill::filledBoxBytes(samples, width, height, pixelBox, mask, mode, adaptsColor, opacity, mean, radius);
    if (!filled && !mean && (mean = Fill::unselectedMeanColor(samples, width, height, pixelBox, mask)))
        filled = Fill::filledBoxBytes(samples, width, height, pixelBox, mask, mode, adaptsColor, opacity, mean, radius);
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
    ContentAwareFillBlock block{layerIndex, changed->translated(box.topLeft()), {}};
    const std::size_t rowBytes = std::size_t(changed->width()) * 4;
    block.pixels.resize(rowBytes * std::size_t(changed->height()));
    for (int y = 0; y < changed->height(); ++y)
        std::memcpy(block.pixels.data() + std::size_t(y) * rowBytes,
                    written.constScanLine(changed->top() + y) + qsizetype(changed->left()) * 4, rowBytes);
    return block;
}

// The blocks written into their layers' own bitmaps, and the whole-image
// results put in place, as one undo step. The history lets go of each
// bitmap for the write and the live document lends it, so when nothing
// else holds it only the block is copied (its old pixels, for the
// history's versions); a bitmap shared elsewhere is copied by the write.
void commitContentAwareFill(ImageEditorViewModel& viewModel, std::vector<ContentAwareFillBlock> blocks,
                            ImageEditorLayerImageChanges changes)
{
    if (blocks.empty()) {
        commitLayerImageChanges(viewModel, std::move(changes), "imageEditor.status.selectionEmpty",
                                contentAwareHistoryOne, contentAwareHistoryMany, contentAwareStatusOne,
                                contentAwareStatusMany);
        return;
    }
    ImageEditorEdit edit(viewModel);
    std::vector<std::pair<qsizetype, QImage>> written;
    for (const ContentAwareFillBlock& block : blocks)
        written.emplace_back(block.layerIndex,
                             writeLayerRectInPlace(viewModel, std::size_t(block.layerIndex), block.rect,
                                                   block.pixels.data(), qsizetype(block.rect.width()) * 4));
    const std::size_t count = written.size() + changes.size();
    ImageEditorDocument& edited = edit.document();
    for (auto& [index, bitmap] : written)
        edited.layers.edit(std::size_t(index)).image.bitmap = std::move(bitmap);
    for (auto& [index, image] : changes)
        edited.layers.edit(std::size_t(index)).image = std::move(image);
    const bool one = count == 1;
    edit.commit(L10n::string(QString::fromLatin1(one ? contentAwareHistoryOne : contentAwareHistoryMany)),
                one ? L10n::string(QString::fromLatin1(contentAwareStatusOne))
                    : L10n::format(QString::fromLatin1(contentAwareStatusMany), qint64(count)));
}

} // namespace

void contentAwareFillSelection(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode, bool preservesTransparency,
                               bool adaptsColor, double opacity)
{
    // A live edit (pixels being moved, say) is settled first, so that the
    // fill reads and writes the pixels it leaves.
    viewModel.finishLiveTransactions();
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    const std::vector<qsizetype> targets = selectionEditTargetLayerIndices(viewModel);
    if (targets.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const double feather = viewModel.selectionSettings.feather.get();
    const bool meetsAny = std::ranges::any_of(targets, [&](qsizetype i) {
        return document.selection->intersectsRect(document.layers[std::size_t(i)].frame, document.canvasSize, feather);
    });
    if (!meetsAny) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    std::vector<ContentAwareFillBlock> blocks;
    ImageEditorLayerImageChanges changes;
    for (const qsizetype i : targets) {
        const ImageEditorLayer& layer = document.layers[std::size_t(i)];
        if (!contentAwareFillMeetsLayer(document, layer, feather))
            continue;
        if (std::optional<std::optional<ContentAwareFillBlock>> boxed =
                boxedContentAwareFill(document, i, feather, mode, preservesTransparency, adaptsColor, opacity)) {
            if (*boxed)
                blocks.push_back(std::move(**boxed));
            continue;
        }
        std::optional<PlatformImage> image =
            filledLayerImage(document, layer, feather, mode, preservesTransparency, adaptsColor, opacity);
        if (image && differsNotingWhere(*image, layer.image))
            changes.emplace_back(i, std::move(*image));
    }
    commitContentAwareFill(viewModel, std::move(blocks), std::move(changes));
}

void contentAwareFillSelectionWithDefaults(ImageEditorViewModel& viewModel)
{
    contentAwareFillSelection(viewModel, ImageEditorBlendMode::normal, false, true, 1);
}

} // namespace nilt
