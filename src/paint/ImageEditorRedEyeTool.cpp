#include "paint/ImageEditorRedEyeTool.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/retouch/ImageEditorRedEyeCorrection.h"
#include "platform/L10n.h"

#include <QPainter>

#include <algorithm>

namespace nilt {
namespace {

void setStatus(ImageEditorViewModel& viewModel, const QString& key)
{
    viewModel.workspace.statusText = L10n::string(key);
}

} // namespace

void applyRedEye(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    if (!point)
        return;
    if (viewModel.readouts.isEditingLayerMask.get()) {
        setStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const auto selected = document.selectedLayerIndex();
    if (!selected) {
        setStatus(viewModel, QStringLiteral("imageEditor.status.paintNeedsPixelLayer"));
        return;
    }
    const ImageEditorLayer& layer = document.layers[std::size_t(*selected)];
    if (!layer.kind.isPixel() || !layer.image.hasBitmap()) {
        setStatus(viewModel, QStringLiteral("imageEditor.status.paintNeedsPixelLayer"));
        return;
    }
    const QRectF frame = layer.frame;
    const QSizeF imageSize = layer.image.size;
    const double sx = imageSize.width() / std::max(frame.width(), 1.0);
    const double sy = imageSize.height() / std::max(frame.height(), 1.0);
    const QPointF center((point->x() - frame.x()) * sx, (point->y() - frame.y()) * sy);
    // The brush size is the disc's radius on the canvas, so a layer drawn
    // larger than its image reaches fewer of its image's points.
    const double radius = viewModel.brush.brushSize.get() * sx;
    const auto corrected = redEyeCorrected(layer.image, center, radius, viewModel.brush.opacity.get());
    if (!corrected) {
        setStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    if (corrected->bitmap == toWorkingFormat(layer.image.bitmap)) {
        setStatus(viewModel, QStringLiteral("imageEditor.status.retouchUnchanged"));
        return;
    }
    const QImage pixels = corrected->bitmap;
    const bool committed = paintSelectedPixelLayer(viewModel, QStringLiteral("imageEditor.history.redEye"),
                                                   [&](QPainter& painter) {
                                                       // Replaces, not blends: only red bytes differ.
                                                       painter.setCompositionMode(QPainter::CompositionMode_Source);
                                                       painter.drawImage(frame, pixels);
                                                   });
    if (committed)
        setStatus(viewModel, QStringLiteral("imageEditor.status.redEyeApplied"));
}

} // namespace nilt
