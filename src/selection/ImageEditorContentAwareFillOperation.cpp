#include "selection/ImageEditorContentAwareFillOperation.h"

#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "selection/ImageEditorContentAwareFill.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nilt {
namespace {

void contentAwareFillStatus(ImageEditorViewModel& viewModel, const char* key)
{
    viewModel.workspace.statusText = L10n::string(QString::fromLatin1(key));
}

std::optional<PlatformImage> filledLayerImage(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                              double feather, ImageEditorBlendMode mode, bool preservesTransparency,
                                              bool adaptsColor, double opacity)
{
    const ImageEditorSelection& selection = *document.selection;
    const QSizeF canvas = document.canvasSize;
    if (!selection.intersectsRect(layer.frame, canvas, feather) || !layer.image.hasBitmap()
        || !(layer.frame.width() > 0) || !(layer.frame.height() > 0) || !(layer.image.size.width() > 0)
        || !(layer.image.size.height() > 0))
        return std::nullopt;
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

} // namespace

void contentAwareFillSelection(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode, bool preservesTransparency,
                               bool adaptsColor, double opacity)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection) {
        contentAwareFillStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    const std::vector<qsizetype> targets = selectionEditTargetLayerIndices(viewModel);
    if (targets.empty()) {
        contentAwareFillStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const double feather = viewModel.selectionSettings.feather.get();
    const bool meetsAny = std::ranges::any_of(targets, [&](qsizetype i) {
        return document.selection->intersectsRect(document.layers[std::size_t(i)].frame, document.canvasSize, feather);
    });
    if (!meetsAny) {
        contentAwareFillStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    ImageEditorLayerImageChanges changes;
    for (const qsizetype i : targets) {
        const ImageEditorLayer& layer = document.layers[std::size_t(i)];
        std::optional<PlatformImage> image =
            filledLayerImage(document, layer, feather, mode, preservesTransparency, adaptsColor, opacity);
        if (image && differsNotingWhere(*image, layer.image))
            changes.emplace_back(i, std::move(*image));
    }
    commitLayerImageChanges(viewModel, std::move(changes), "imageEditor.status.selectionEmpty",
                            "imageEditor.history.selectionContentAwareFill",
                            "imageEditor.history.selectionContentAwareFillSelected",
                            "imageEditor.status.selectionContentAwareFilled",
                            "imageEditor.status.selectionContentAwareFilledSelected");
}

void contentAwareFillSelectionWithDefaults(ImageEditorViewModel& viewModel)
{
    contentAwareFillSelection(viewModel, ImageEditorBlendMode::normal, false, true, 1);
}

} // namespace nilt
