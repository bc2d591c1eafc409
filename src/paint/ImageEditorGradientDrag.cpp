#include "paint/ImageEditorGradientDrag.h"

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorMaskPainting.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/LargeImageBuffer.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorFrameBudget.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace nilt {

namespace {

// The two colours laid along the drag, in the image's own pixels, over
// `base` (or replacing it when `replaces`): past its ends the gradient
// keeps its end colours, so it covers the whole image.
std::optional<PlatformImage> gradientOver(const PlatformImage& base, const QRectF& frame, QPointF from, QPointF to,
                                          const QColor& start, const QColor& end, bool replaces)
{
    // A blank bitmap only where nothing of the base is kept: over the base
    // the gradient paints a copy of it, and a blank one as large beside it
    // would be a layer's worth of memory touched for nothing.
    const bool fromBlank = replaces || !base.hasBitmap();
    const std::optional<QImage> pixels =
        fromBlank ? makeWorkingBitmap(base.size)
                  : std::optional(largeImageCopy(toWorkingFormat(base.bitmap), LargeBufferReuse::returned));
    if (!pixels)
        return std::nullopt;
    QImage bitmap = *pixels;
    if (fromBlank)
        bitmap.fill(Qt::transparent);
    if (bitmap.isNull())
        return std::nullopt;
    const double sx = bitmap.width() / std::max(base.size.width(), 1.0);
    const double sy = bitmap.height() / std::max(base.size.height(), 1.0);
    const auto pixel = [&](QPointF canvasPoint) {
        const QPointF p = layerSpacePoint(base.size, frame, canvasPoint);
        return QPointF(p.x() * sx, p.y() * sy);
    };
    QLinearGradient gradient(pixel(from), pixel(to));
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    {
        QPainter painter(&bitmap);
        if (replaces)
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(bitmap.rect(), gradient);
    }
    return PlatformImage(base.size, std::move(bitmap));
}

QColor withOpacity(const RGBAColor& color, double opacity)
{
    QColor result = color.toQColor();
    result.setAlphaF(float(std::clamp(result.alphaF() * opacity, 0.0, 1.0)));
    return result;
}

bool selectionMisses(const ImageEditorViewModel& viewModel, const QRectF& frame)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return document.selection
           && !document.selection->intersectsRect(frame, document.canvasSize,
                                                  viewModel.selectionSettings.feather.get());
}

// The one selected layer's index; nothing, with the status, for none or several.
std::optional<qsizetype> singleSelectedLayerIndex(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = viewModel.document.get().selectedLayerIndex();
    if (!index) {
        setStatus(viewModel, "imageEditor.status.paintNeedsPixelLayer");
        return std::nullopt;
    }
    if (selectedLayerCount(viewModel) != 1) {
        setStatus(viewModel, "imageEditor.status.gradientNeedsOneLayer");
        return std::nullopt;
    }
    return index;
}

// A mask with a gradient drawn over it, limited to the selection, and
// where it differs from the mask it was drawn from when that is known.
struct MaskGradient {
    PlatformImage mask;
    std::optional<QRect> written;
};

// The gradient over the target's mask; nothing when it could not be drawn,
// an empty result when the mask came out the same. Reads nothing but its
// arguments, so it may run off the main thread.
std::optional<std::optional<MaskGradient>> maskGradientOver(const ImageEditorPixelEditTarget& target,
                                                            const QRectF& frame, QPointF from, QPointF to,
                                                            const QColor& start, const QColor& end)
{
    std::optional<PlatformImage> painted = gradientOver(target.image, frame, from, to, start, end, true);
    if (!painted)
        return std::nullopt;
    if (target.boxedCoverage) {
        std::optional<ImageEditorSettledEdit> settled = settledPixelEditInside(target, painted->bitmap, QPoint(0, 0));
        if (!settled)
            return std::optional<MaskGradient>();
        return MaskGradient{std::move(settled->image), settled->written};
    }
    if (target.coverage) {
        std::optional<PlatformImage> settled = settledPixelEdit(target, *painted);
        if (!settled)
            return std::optional<MaskGradient>();
        return MaskGradient{std::move(*settled), std::nullopt};
    }
    const std::optional<QRect> changed =
        painted->size == target.image.size ? differingPixelBounds(painted->bitmap, target.image.bitmap) : std::nullopt;
    if (changed ? changed->isEmpty() : haveSamePixels(*painted, target.image))
        return std::optional<MaskGradient>();
    return MaskGradient{std::move(*painted), changed};
}

// The gradient over a layer's mask, made where the work runs, and the step
// that lands it: refused memory for its pixels, it is made again once the
// history has made room.
ImageEditorBackgroundWork::Finish maskGradient(const ImageEditorPixelEditTarget& target, const QUuid& layerID,
                                               const QRectF& frame, QPointF from, QPointF to, const QColor& start,
                                               const QColor& end)
{
    std::optional<std::optional<MaskGradient>> painted = maskGradientOver(target, frame, from, to, start, end);
    if (!painted) {
        return [target, layerID, frame, from, to, start, end](ImageEditorViewModel& viewModel) {
            setStatus(viewModel, "imageEditor.status.maskPaintOutOfMemory");
            ImageEditorBackgroundWork::runAgainOnceRoomIsMade(
                viewModel, [target, layerID, frame, from, to, start, end] {
                    return maskGradient(target, layerID, frame, from, to, start, end);
                });
        };
    }
    return [painted = std::move(*painted), basis = target.image.bitmap, at = std::size_t(target.index),
            layerID](ImageEditorViewModel& viewModel) mutable {
        const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
        // The next press or command lands the work before it changes the
        // document, so the layer is still there.
        if (at >= layers.size() || layers[at].id != layerID || !layers[at].mask) {
            setStatus(viewModel, "imageEditor.status.operationFailed");
            return;
        }
        if (!painted) {
            setStatus(viewModel, "imageEditor.status.gradientUnchanged");
            return;
        }
        MaskGradient& result = *painted;
        if (result.written)
            noteBitmapChangedOnlyIn(result.mask.bitmap, basis, *result.written);
        ImageEditorEdit edit(viewModel);
        edit.document().layers.edit(at).mask = std::move(result.mask);
        edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerMaskGradient")),
                    L10n::string(QStringLiteral("imageEditor.status.gradientApplied")));
    };
}

void applyGradientToLayerMask(ImageEditorViewModel& viewModel, QPointF from, QPointF to, double opacity)
{
    const std::optional<qsizetype> index = singleSelectedLayerIndex(viewModel);
    if (!index)
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (!prepareLayerMaskPaint(viewModel, layer))
        return;
    const QRectF frame = layer.isGroup() ? QRectF(QPointF(0, 0), document.canvasSize) : layer.frame;
    if (selectionMisses(viewModel, frame)) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    // White reveals and clear hides, whatever the paint colours are.
    QColor start = withOpacity(RGBAColor::white(), opacity);
    QColor end = withOpacity(RGBAColor{1, 1, 1, 0}, opacity);
    if (viewModel.brush.isGradientReversed.get())
        std::swap(start, end);
    auto paint = [target = layerMaskEditTarget(viewModel, *index, frame), layerID = layer.id, frame, from, to, start,
                  end] { return maskGradient(target, layerID, frame, from, to, start, end); };
    // As on the layer's pixels: past a frame's pixels the mask's copy and the
    // gradient over it are made on a worker.
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.mask->size);
    if (pixels && ImageEditorBackgroundWork::runsInBackground(viewModel) && canvasTakesOverAFrame(QSizeF(*pixels))) {
        ImageEditorBackgroundWork::start(viewModel, L10n::string(QStringLiteral("imageEditor.status.gradientRunning")),
                                         std::move(paint));
        return;
    }
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { paint()(viewModel); });
}

ImageEditorBackgroundWork::Finish layerGradient(const PlatformImage& image, const QRectF& frame, QPointF from,
                                                QPointF to, const QColor& start, const QColor& end);

// The gradient's work over the selected layer's pixels as they are now.
ImageEditorBackgroundWork::Work layerGradientWork(const ImageEditorViewModel& viewModel, QPointF from, QPointF to,
                                                  const QColor& start, const QColor& end)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return {};
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    return [image = layer.image, frame = layer.frame, from, to, start, end] {
        return layerGradient(image, frame, from, to, start, end);
    };
}

// The gradient over a layer's pixels, made where the work runs, and the step
// that lands it. Refused memory for its pixels or as it lands, it has
// changed nothing, and it is made again from the layer as it is once the
// history has made room: the step holds none of the pixels it replaces
// meanwhile, which the history then could not take for its own.
ImageEditorBackgroundWork::Finish layerGradient(const PlatformImage& image, const QRectF& frame, QPointF from,
                                                QPointF to, const QColor& start, const QColor& end)
{
    return [painted = gradientOver(image, frame, from, to, start, end, false), from, to, start,
            end](ImageEditorViewModel& viewModel) {
        // No room even to ask, it is refused as it is.
        const auto again = [&] {
            try {
                ImageEditorBackgroundWork::runAgainOnceRoomIsMade(viewModel,
                                                                  layerGradientWork(viewModel, from, to, start, end));
            } catch (...) {
                if (!OutOfMemory::is(std::current_exception()))
                    throw;
            }
        };
        if (!painted) {
            setStatus(viewModel, "imageEditor.status.paintOutOfMemory");
            again();
            return;
        }
        try {
            if (commitSelectedLayerImage(viewModel, *painted,
                                         L10n::string(QStringLiteral("imageEditor.history.gradient")), true,
                                         QStringLiteral("imageEditor.status.gradientUnchanged")))
                setStatus(viewModel, "imageEditor.status.gradientApplied");
        } catch (...) {
            if (OutOfMemory::is(std::current_exception()))
                again();
            throw;
        }
    };
}

} // namespace

void applyGradientDrag(ImageEditorViewModel& viewModel, QPointF from, QPointF to)
{
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) || !std::isfinite(to.y())) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    if (std::hypot(to.x() - from.x(), to.y() - from.y()) < 1) {
        setStatus(viewModel, "imageEditor.status.gradientUnchanged");
        return;
    }
    const double toolOpacity = viewModel.brush.opacity.get();
    const double opacity = std::isnan(toolOpacity) ? 1 : std::clamp(toolOpacity, 0.0, 1.0);
    if (viewModel.readouts.isEditingLayerMask.get()) {
        applyGradientToLayerMask(viewModel, from, to, opacity);
        return;
    }
    const std::optional<qsizetype> index = singleSelectedLayerIndex(viewModel);
    if (!index)
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (layer.isGroup() || layer.isAdjustmentLayer() || layer.isFilterLayer() || layer.isTextLayer()
        || document.arePixelsLockedInHierarchy(layer)) {
        reportPaintTargetRefusal(viewModel, "imageEditor.status.layerPixelsLocked");
        return;
    }
    if (selectionMisses(viewModel, layer.frame)) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    QColor start = withOpacity(viewModel.colors.foregroundColor.get(), opacity);
    QColor end = withOpacity(viewModel.colors.backgroundColor.get(), opacity);
    if (viewModel.brush.isGradientReversed.get())
        std::swap(start, end);
    auto paint = [image = layer.image, frame = layer.frame, from, to, start, end] {
        return layerGradient(image, frame, from, to, start, end);
    };
    // Past a frame's pixels the layer's copy and the gradient over it would
    // hold the window: they are made on a worker, and land as the drag's
    // step unless the document changed meanwhile.
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.image.size);
    if (pixels && ImageEditorBackgroundWork::runsInBackground(viewModel) && canvasTakesOverAFrame(QSizeF(*pixels))) {
        ImageEditorBackgroundWork::start(viewModel, L10n::string(QStringLiteral("imageEditor.status.gradientRunning")),
                                         std::move(paint));
        return;
    }
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { paint()(viewModel); });
}

} // namespace nilt
