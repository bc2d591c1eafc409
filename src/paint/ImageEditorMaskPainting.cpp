#include "paint/ImageEditorMaskPainting.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "paint/ImageEditorPaintStrokeSettings.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/L10n.h"
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"

#include <QString>

#include <cmath>
#include <optional>

namespace nilt {

bool prepareLayerMaskPaint(ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    if (viewModel.document.get().isLayerLockedInHierarchy(layer)) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return false;
    }
    if (!layer.mask) {
        setStatus(viewModel, "imageEditor.status.noLayerMask");
        viewModel.readouts.isEditingLayerMask = false;
        return false;
    }
    return true;
}

namespace {

// The cache key of the last mask bitmap known to be plain grey.
qint64 lastPlainGreyMask = 0;

// Whether every pixel of a mask bitmap (working format) is grey with its
// alpha as its value, as a painted mask's pixels are made: the last bitmap
// known so, by its cache key, is not looked over again.
bool isPlainGreyMask(const QImage& bitmap)
{
    qint64& lastPlain = lastPlainGreyMask;
    if (bitmap.cacheKey() == lastPlain)
        return true;
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(bitmap.constScanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const quint32 alpha = row[x] >> 24; // RGBA bytes, little-endian
            if (row[x] != alpha * 0x01010101u)
                return false;
        }
    }
    lastPlain = bitmap.cacheKey();
    return true;
}

// NOTE: painting a layer mask made the whole mask's bytes, the stroke's
// coverage over them, the mask's grey bitmap again and a comparison of it
// with the old one: four passes over a 64 MiB bitmap on a 4096 x 4096
// layer for a stroke of a few thousand pixels, about a quarter of a second
// on the window's thread. A mask whose pixels are plain grey, at one pixel
// a point and without a selection to clip to, is written in place where the
// stroke reaches, with the very bytes the whole path gives. True when
// painted or found unchanged (the status said), false when the stroke
// fails, nothing when the mask does not qualify.
std::optional<bool> paintMaskInPlace(ImageEditorViewModel& viewModel, std::size_t at,
                                     const std::vector<ImageEditorBrushStrokeSample>& samples,
                                     const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                                     const ImageEditorBrushStrokeSettings& settings, std::uint8_t tone,
                                     ImageEditorBlendMode mode, const char* historyKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& layer = document.layers[at];
    const PlatformImage& maskImage = *layer.mask;
    const QImage& bitmap = maskImage.bitmap;
    if (document.selection || layer.isGroup() || bitmap.format() != workingFormat
        || maskImage.size != QSizeF(bitmap.size()) || !isPlainGreyMask(bitmap))
        return std::nullopt;
    const std::optional<ImageEditorMaskStrokeCoverage> coverage = maskStrokeCoverage(
        bitmap.width(), bitmap.height(), layerSpaceStrokeSamples(maskImage.size, layer.frame, samples),
        layerSpaceStrokeSamples(maskImage.size, layer.frame, extraSamples), settings, maskImage.size);
    if (!coverage)
        return false;
    const QRect& rect = coverage->rect;
    const QUuid layerID = layer.id;
    QImage pixels = rect.isEmpty() ? QImage() : bitmap.copy(rect);
    bool changed = false;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y));
        const std::uint8_t* covered = coverage->bytes.data() + std::size_t(y) * std::size_t(rect.width());
        for (int x = 0; x < rect.width(); ++x) {
            if (covered[x] == 0)
                continue;
            const std::uint8_t value = ImageEditorQuickMaskFillCompositor::compositePixel(
                std::uint8_t(row[x] >> 24), tone, mode, rect.left() + x, rect.top() + y, covered[x] / 255.0);
            const quint32 grey = value * 0x01010101u;
            changed = changed || grey != row[x];
            row[x] = grey;
        }
    }
    if (!changed) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return true;
    }
    ImageEditorEdit edit(viewModel);
    QImage written = writeLayerRectInPlace(viewModel, at, rect, pixels.constBits(), pixels.bytesPerLine(),
                                           ImageEditorLayerBitmap::mask);
    // Written plain grey, as it was.
    lastPlainGreyMask = written.cacheKey();
    // The composite is then made again where the stroke reached alone, when
    // the layers allow.
    viewModel.nextDocumentMutationChangesLayerPixels =
        ImageEditorViewModel::LayerPixelsChange{{layerID, written.cacheKey(), {rect}}};
    edit.document().layers.edit(at).mask->bitmap = std::move(written);
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
    return true;
}

} // namespace

void applyLayerMaskPaintStroke(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples, bool paintsWithBackground,
                               ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return;
    if (!prepareLayerMaskPaint(viewModel, document.layers[std::size_t(*index)]))
        return;
    const QString failed = QStringLiteral("imageEditor.status.operationFailed");
    const auto settingsFor = [&](const ImageEditorLayer& layer, const QRectF& frame) {
        ImageEditorBrushStrokeSettings settings = paintStrokeSettings(viewModel.brush, edgeStyle);
        settings.diameter *= brushScaleFactor(layer.mask->size, frame);
        return settings;
    };
    const std::uint8_t tone = paintsWithBackground ? 255 : 0;
    const char* historyKey =
        paintsWithBackground ? "imageEditor.history.layerMaskReveal" : "imageEditor.history.layerMaskHide";
    // Before the layer is copied below: a copy would share the mask's bitmap.
    if (const ImageEditorLayer& live = document.layers[std::size_t(*index)]; !live.isGroup()) {
        if (const std::optional<bool> painted =
                paintMaskInPlace(viewModel, std::size_t(*index), samples, extraSamples, settingsFor(live, live.frame),
                                 tone, mode, historyKey)) {
            if (!*painted)
                setStatusText(viewModel, L10n::string(failed));
            return;
        }
    }
    const ImageEditorLayer layer = document.layers[std::size_t(*index)];
    const PlatformImage& maskImage = *layer.mask;
    const QRectF frame = layer.isGroup() ? QRectF(QPointF(0, 0), document.canvasSize) : layer.frame;
    const std::optional<QSize> pixels = pixelSizeForPoints(maskImage.size);
    const std::optional<ImageEditorSelectionMask> bytes =
        pixels ? maskFromImageAlpha(pixels->width(), pixels->height(), maskImage) : std::nullopt;
    if (!bytes) {
        setStatusText(viewModel, L10n::string(failed));
        return;
    }
    const ImageEditorBrushStrokeSettings settings = settingsFor(layer, frame);
    const std::optional<ImageEditorSelectionMask> painted = maskApplyingBrushStroke(
        *bytes, layerSpaceStrokeSamples(maskImage.size, frame, samples),
        layerSpaceStrokeSamples(maskImage.size, frame, extraSamples), settings, maskImage.size, tone, mode);
    if (!painted) {
        setStatusText(viewModel, L10n::string(failed));
        return;
    }
    std::optional<PlatformImage> grey = grayscaleImage(painted->width, painted->height, painted->alpha.span());
    if (!grey) {
        setStatusText(viewModel, L10n::string(failed));
        return;
    }
    grey->size = maskImage.size;
    const PlatformImage result = clipEditToSelection(viewModel, maskImage, *grey, frame);
    if (!differsNotingWhere(result, maskImage)) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return;
    }
    ImageEditorEdit edit(viewModel);
    edit.document().layers.edit(std::size_t(*index)).mask = result;
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
}

void applySmartFilterMaskPaintStroke(ImageEditorViewModel& viewModel,
                                     const std::vector<ImageEditorBrushStrokeSample>& samples,
                                     bool paintsWithBackground, ImageEditorBrushEdgeStyle edgeStyle,
                                     ImageEditorBlendMode mode,
                                     const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    const QString failed = QStringLiteral("imageEditor.status.operationFailed");
    const auto giveUp = [&] {
        viewModel.readouts.editingSmartFilterMaskID = std::nullopt;
        setStatusText(viewModel, L10n::string(failed));
    };
    const std::optional<QUuid> id = viewModel.readouts.editingSmartFilterMaskID.get();
    const std::optional<ImageEditorSmartFilterLocation> location =
        id ? activeLayerSmartFilterLocation(viewModel, *id) : std::nullopt;
    if (!location) {
        giveUp();
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer layer = document.layers[std::size_t(location->layerIndex)];
    if (layer.isGroup() || layer.isAdjustmentLayer() || layer.isFilterLayer()
        || document.arePixelsLockedInHierarchy(layer)) {
        giveUp();
        return;
    }
    const ImageEditorSmartFilter& filter = layer.smartFilters[std::size_t(location->smartFilterIndex)];
    const QSizeF imageSize = layer.image.size;
    if (filter.appliesToBackdrop || !filter.mask || filter.mask->width < 1 || filter.mask->height < 1
        || double(filter.mask->width) != std::round(imageSize.width())
        || double(filter.mask->height) != std::round(imageSize.height()) || !filter.mask->isWellFormed()) {
        giveUp();
        return;
    }
    ImageEditorBrushStrokeSettings settings = paintStrokeSettings(viewModel.brush, edgeStyle);
    settings.diameter *= brushScaleFactor(layer);
    const std::optional<ImageEditorSelectionMask> painted = maskApplyingBrushStroke(
        *filter.mask, layerSpaceStrokeSamples(layer, samples), layerSpaceStrokeSamples(layer, extraSamples), settings,
        imageSize, paintsWithBackground ? 255 : 0, mode);
    if (!painted) {
        setStatusText(viewModel, L10n::string(failed));
        return;
    }
    const QString unchanged = QStringLiteral("imageEditor.status.smartFilterMaskUnchanged");
    if (*painted == *filter.mask) {
        setStatusText(viewModel, L10n::string(unchanged));
        return;
    }
    const std::optional<ImageEditorSelectionMask> clipped =
        viewModel.clipMaskEditToSelection(*painted, *filter.mask, layer);
    if (!clipped) {
        setStatusText(viewModel, L10n::string(failed));
        return;
    }
    // Where the stroke wrote, found in the pass that looks for a change, so
    // the history compares only there.
    const std::optional<QRect> changed =
        clipped->width == filter.mask->width && clipped->height == filter.mask->height
            ? differingByteBounds(clipped->alpha.span(), filter.mask->alpha.span(), clipped->width, clipped->height)
            : std::nullopt;
    if (changed ? changed->isEmpty() : *clipped == *filter.mask) {
        setStatusText(viewModel, L10n::string(unchanged));
        return;
    }
    ImageEditorEdit edit(viewModel);
    if (changed)
        noteMaskChangedOnlyIn(*clipped, *filter.mask, *changed);
    ImageEditorDocument& current = edit.document();
    current.layers.edit(std::size_t(location->layerIndex)).smartFilters[std::size_t(location->smartFilterIndex)].mask =
        *clipped;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.smartFilterMaskPaint")));
}

} // namespace nilt
