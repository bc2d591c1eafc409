#include "paint/ImageEditorMaskPainting.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "paint/ImageEditorPaintStrokeSettings.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/L10n.h"

#include <QString>

#include <cmath>
#include <optional>

namespace nilt {

bool prepareLayerMaskPaint(ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    if (viewModel.document.get().isLayerLockedInHierarchy(layer)) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.layerLocked"));
        return false;
    }
    if (!layer.mask) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.noLayerMask"));
        viewModel.readouts.isEditingLayerMask = false;
        return false;
    }
    return true;
}

void applyLayerMaskPaintStroke(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples, bool paintsWithBackground,
                               ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return;
    const ImageEditorLayer layer = document.layers[std::size_t(*index)];
    if (!prepareLayerMaskPaint(viewModel, layer))
        return;
    const PlatformImage& maskImage = *layer.mask;
    const QRectF frame = layer.isGroup() ? QRectF(QPointF(0, 0), document.canvasSize) : layer.frame;
    const QString failed = QStringLiteral("imageEditor.status.operationFailed");
    const std::optional<QSize> pixels = pixelSizeForPoints(maskImage.size);
    const std::optional<ImageEditorSelectionMask> bytes =
        pixels ? maskFromImageAlpha(pixels->width(), pixels->height(), maskImage) : std::nullopt;
    if (!bytes) {
        setPaintStatus(viewModel, failed);
        return;
    }
    ImageEditorBrushStrokeSettings settings = paintStrokeSettings(viewModel.brush, edgeStyle);
    settings.diameter *= brushScaleFactor(maskImage.size, frame);
    const std::uint8_t tone = paintsWithBackground ? 255 : 0;
    const std::optional<ImageEditorSelectionMask> painted = maskApplyingBrushStroke(
        *bytes, layerSpaceStrokeSamples(maskImage.size, frame, samples),
        layerSpaceStrokeSamples(maskImage.size, frame, extraSamples), settings, maskImage.size, tone, mode);
    if (!painted) {
        setPaintStatus(viewModel, failed);
        return;
    }
    std::optional<PlatformImage> grey = grayscaleImage(painted->width, painted->height, painted->alpha.span());
    if (!grey) {
        setPaintStatus(viewModel, failed);
        return;
    }
    grey->size = maskImage.size;
    const PlatformImage result = clipEditToSelection(viewModel, maskImage, *grey, frame);
    if (!differsNotingWhere(result, maskImage)) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.selectionUnchanged"));
        return;
    }
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& current) { current.layers[std::size_t(*index)].mask = result; });
    viewModel.appendHistoryEntry(L10n::string(paintsWithBackground ? QStringLiteral("imageEditor.history.layerMaskReveal")
                                                                   : QStringLiteral("imageEditor.history.layerMaskHide")));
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
        setPaintStatus(viewModel, failed);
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
        setPaintStatus(viewModel, failed);
        return;
    }
    const QString unchanged = QStringLiteral("imageEditor.status.smartFilterMaskUnchanged");
    if (*painted == *filter.mask) {
        setPaintStatus(viewModel, unchanged);
        return;
    }
    const std::optional<ImageEditorSelectionMask> clipped =
        viewModel.clipMaskEditToSelection(*painted, *filter.mask, layer);
    if (!clipped) {
        setPaintStatus(viewModel, failed);
        return;
    }
    // Where the stroke wrote, found in the pass that looks for a change, so
    // the history compares only there.
    const std::optional<QRect> changed = clipped->width == filter.mask->width && clipped->height == filter.mask->height
        ? differingByteBounds(clipped->alpha.span(), filter.mask->alpha.span(), clipped->width, clipped->height)
        : std::nullopt;
    if (changed ? changed->isEmpty() : *clipped == *filter.mask) {
        setPaintStatus(viewModel, unchanged);
        return;
    }
    viewModel.recordUndoStep();
    if (changed)
        noteMaskChangedOnlyIn(*clipped, *filter.mask, *changed);
    viewModel.document.modify([&](ImageEditorDocument& current) {
        current.layers[std::size_t(location->layerIndex)].smartFilters[std::size_t(location->smartFilterIndex)].mask =
            *clipped;
    });
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.smartFilterMaskPaint")));
}

} // namespace nilt
