#include "selection/ImageEditorPixelSelectionMoves.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt {
namespace {

// The selection's coverage as an alpha image of the canvas pixels.
QImage coverage(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask || !mask->isWellFormed())
        return {};
    QImage image(int(mask->width), int(mask->height), QImage::Format_Alpha8);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), mask->alpha.data() + std::size_t(y) * std::size_t(mask->width),
                    std::size_t(mask->width));
    return image;
}

} // namespace

bool beginPixelSelectionMove(ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (viewModel.pixelSelectionMoveTransaction || !document.selection
        || !document.selection->contains(point, document.canvasSize)
        || viewModel.tool.selectedTool.get() != ImageEditorTool::move
        || viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools
        || viewModel.selectionSettings.isQuickMaskMode.get() || document.selectedLayerIDs.size() != 1)
        return false;
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (!layer.kind.get<ImageEditorLayerKind::Pixel>() || document.arePixelsLockedInHierarchy(layer) || !layer.image.hasBitmap())
        return false;
    viewModel.pixelSelectionMoveTransaction =
        ImageEditorPixelSelectionMoveTransaction{document, layer.id, layer.image, QSizeF(0, 0), std::nullopt};
    return true;
}

void updatePixelSelectionMove(ImageEditorViewModel& viewModel, Qt::KeyboardModifiers, QSizeF delta)
{
    if (!viewModel.pixelSelectionMoveTransaction)
        return;
    ImageEditorPixelSelectionMoveTransaction& move = *viewModel.pixelSelectionMoveTransaction;
    const QSizeF step(std::round(delta.width()), std::round(delta.height()));
    if (!std::isfinite(step.width()) || !std::isfinite(step.height()) || step == move.delta)
        return;
    const ImageEditorDocument& original = move.originalDocument;
    const auto layer = std::ranges::find(original.layers, move.layerID, &ImageEditorLayer::id);
    if (layer == original.layers.end() || !original.selection)
        return;
    const QImage mask = coverage(*original.selection, original.canvasSize);
    if (mask.isNull()) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    // Everything happens on a canvas-size copy of the layer, which the
    // layer then keeps.
    QImage canvas(mask.size(), QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.drawImage(RectMath::standardized(layer->frame), toWorkingFormat(move.originalImage.bitmap));
    }
    QImage lifted = canvas;
    {
        QPainter painter(&lifted);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, mask);
    }
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(0, 0, mask);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPointF(step.width(), step.height()), lifted);
    }
    ImageEditorDocument document = original;
    for (ImageEditorLayer& edited : document.layers) {
        if (edited.id != move.layerID)
            continue;
        edited.image = PlatformImage(canvas);
        edited.frame = QRectF(QPointF(0, 0), original.canvasSize);
    }
    ImageEditorSelection selection = *original.selection;
    if (selection.rasterMask) {
        // Coverage moves with the pixels; what leaves the canvas goes.
        QImage shifted(mask.size(), QImage::Format_Alpha8);
        shifted.fill(0);
        QPainter(&shifted).drawImage(QPointF(step.width(), step.height()), mask);
        ImageEditorSelectionMask moved{shifted.width(), shifted.height(), {}};
        moved.alpha.resize(std::size_t(shifted.width()) * std::size_t(shifted.height()));
        for (int y = 0; y < shifted.height(); ++y)
            std::memcpy(moved.alpha.mutableData() + std::size_t(y) * std::size_t(shifted.width()),
                        shifted.constScanLine(y), std::size_t(shifted.width()));
        selection = ImageEditorSelection::fromRasterMask(std::move(moved), QRectF(QPointF(0, 0), original.canvasSize));
        selection.isInverted = false;
    } else {
        for (QPointF& p : selection.points)
            p += QPointF(step.width(), step.height());
    }
    document.selection = std::move(selection);
    move.delta = step;
    viewModel.document = std::move(document);
}

} // namespace nilt
