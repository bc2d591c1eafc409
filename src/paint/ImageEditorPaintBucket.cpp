#include "paint/ImageEditorPaintBucket.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorPaintBucketFill.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorFrameBudget.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace nilt {
namespace {

// Half-open, on the standardised frame: the right and bottom edges are
// outside, as they are for pixels.
bool liesInFrame(const QRectF& frame, QPointF point)
{
    const QRectF r = frame.normalized();
    return point.x() >= r.left() && point.x() < r.left() + r.width() && point.y() >= r.top()
           && point.y() < r.top() + r.height();
}

// What a click fills with, read from the view model as it was made.
struct PaintBucketClick {
    bool fillsAsIs = false;
    QPointF local;
    bool contiguous = false;
    RGBAColor color;
    double opacity = 1;
    double tolerance = 0;
};

ImageEditorBackgroundWork::Finish paintBucketFill(const PaintBucketClick& click, const PlatformImage& image);

// The tail of a paint bucket click, once its fill is made: `outcome` as
// paintBucketFillInPlace answered for `filled`.
void landPaintBucketFill(ImageEditorViewModel& viewModel, PaintBucketFillOutcome outcome, const PlatformImage& filled,
                         bool fillsAsIs, bool contiguous)
{
    const QString unchanged = QStringLiteral("imageEditor.status.paintBucketUnchanged");
    switch (outcome) {
    case PaintBucketFillOutcome::shortOfMemory:
        setStatus(viewModel, "imageEditor.status.paintBucketOutOfMemory");
        return;
    case PaintBucketFillOutcome::unchanged:
        setStatusText(viewModel, L10n::string(unchanged));
        return;
    case PaintBucketFillOutcome::filled:
        break;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> target = paintTargetLayer(viewModel);
    if (!target) {
        reportPaintTargetRefusal(viewModel);
        return;
    }
    // The commit tests again after the selection clip and the transparency
    // lock: a fill whose change lies wholly outside the selection, or only
    // on locked transparent pixels, must not leave an empty undo step.
    // Without either, the fill is known to have changed a pixel.
    const bool mayComeOutUnchanged =
        !fillsAsIs || document.selection.has_value() || document.isTransparencyLockedInHierarchy(*target);
    if (commitSelectedLayerImage(viewModel, filled, L10n::string(QStringLiteral("imageEditor.history.paintBucket")),
                                 mayComeOutUnchanged, unchanged))
        setStatusText(viewModel, L10n::string(contiguous ? QStringLiteral("imageEditor.status.paintBucketFilled")
                                                         : QStringLiteral("imageEditor.status.paintBucketMatched")));
}

// The fill of `image`, made where the work runs, and the step that lands it.
// Refused memory on a worker, it is made again from the layer as it is once
// the history has let its oldest steps go: the step holds none of the
// pixels meanwhile, which the history then could not take for its own.
ImageEditorBackgroundWork::Finish paintBucketFill(const PaintBucketClick& click, const PlatformImage& image)
{
    // The working copy of a layer without pixels is a transparent one of its
    // size, which only a shortage of memory keeps from being made: the fill
    // then answers so for its null bitmap.
    PlatformImage working;
    try {
        working = click.fillsAsIs ? image : retouchWorkingCopy(image);
    } catch (const std::bad_alloc&) {
        working = PlatformImage();
    }
    QImage bitmap = working.bitmap;
    const PaintBucketFillOutcome outcome = paintBucketFillInPlace(bitmap, working.size, click.color, click.contiguous,
                                                                  click.local, click.opacity, click.tolerance);
    return [outcome, filled = PlatformImage(working.size, std::move(bitmap)), click](ImageEditorViewModel& viewModel) {
        landPaintBucketFill(viewModel, outcome, filled, click.fillsAsIs, click.contiguous);
        if (outcome != PaintBucketFillOutcome::shortOfMemory)
            return;
        if (const std::optional<ImageEditorLayer> target = paintTargetLayer(viewModel))
            ImageEditorBackgroundWork::runAgainOnceRoomIsMade(
                viewModel, [click, image = target->image] { return paintBucketFill(click, image); });
    };
}

} // namespace

bool isCanvasPointSelected(const ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return true;
    const QSizeF canvas = document.canvasSize;
    if (!(point.x() >= 0 && point.y() >= 0 && point.x() < canvas.width() && point.y() < canvas.height()))
        return false;
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(*document.selection, canvas);
    if (!mask || !mask->isWellFormed())
        return false;
    const auto column = qint64(std::floor(double(mask->width) * point.x() / std::max(canvas.width(), 1.0)));
    const auto row = qint64(std::floor(double(mask->height) * point.y() / std::max(canvas.height(), 1.0)));
    const qint64 x = std::min(column, mask->width - 1);
    const qint64 y = std::min(row, mask->height - 1);
    return mask->alpha[std::size_t(y * mask->width + x)] != 0;
}

bool canApplyPaintBucket(const ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    if (!point || viewModel.readouts.isEditingLayerMask.get())
        return false;
    const std::optional<ImageEditorLayer> target = paintTargetLayer(viewModel);
    if (!target || !viewModel.document.get().isLayerVisibleInHierarchy(*target) || !liesInFrame(target->frame, *point))
        return false;
    return isCanvasPointSelected(viewModel, *point);
}

namespace {

void paintBucketOnce(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    // A release off the canvas has no point: the click reached no pixel.
    if (!point) {
        setStatus(viewModel, "imageEditor.status.paintBucketOutsideCanvas");
        return;
    }
    if (viewModel.readouts.isEditingLayerMask.get()) {
        setStatus(viewModel, "imageEditor.status.paintBucketOnLayerMask");
        return;
    }
    const std::optional<ImageEditorLayer> target = paintTargetLayer(viewModel);
    if (!target) {
        reportPaintTargetRefusal(viewModel);
        return;
    }
    // A fill no one could see would still be a step to undo.
    if (!viewModel.document.get().isLayerVisibleInHierarchy(*target)) {
        setStatus(viewModel, "imageEditor.status.paintBucketOnHiddenLayer");
        return;
    }
    if (!liesInFrame(target->frame, *point)) {
        setStatus(viewModel, "imageEditor.status.paintBucketOutsideLayer");
        return;
    }
    if (!isCanvasPointSelected(viewModel, *point)) {
        setStatus(viewModel, "imageEditor.status.paintBucketOutsideSelection");
        return;
    }
    // A bitmap already in the working format at its point size fills as it
    // is: the fill then makes the one copy the commit keeps, and only when
    // a pixel changes. Anything else is redrawn at its point size first.
    const std::optional<QSize> pixels = pixelSizeForPoints(target->image.size);
    const bool fillsAsIs = target->image.hasBitmap() && target->image.bitmap.format() == workingFormat && pixels
                           && target->image.bitmap.size() == *pixels;
    const PaintBucketClick click{.fillsAsIs = fillsAsIs,
                                 .local = layerSpacePoint(target->image.size, target->frame, *point),
                                 .contiguous = viewModel.selectionSettings.isPaintBucketContiguous.get(),
                                 .color = viewModel.colors.foregroundColor.get(),
                                 .opacity = viewModel.brush.opacity.get(),
                                 .tolerance = viewModel.selectionSettings.tolerance.get()};
    auto fill = [click, image = target->image] { return paintBucketFill(click, image); };
    // Past a frame's pixels the flood and the layer's copy would hold the
    // window: the fill then runs on a worker and lands as the click's step,
    // unless the document changed meanwhile.
    if (pixels && ImageEditorBackgroundWork::runsInBackground(viewModel) && canvasTakesOverAFrame(QSizeF(*pixels))) {
        ImageEditorBackgroundWork::start(
            viewModel, L10n::string(QStringLiteral("imageEditor.status.paintBucketRunning")), std::move(fill));
        return;
    }
    fill()(viewModel);
}

} // namespace

void applyPaintBucket(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { paintBucketOnce(viewModel, point); });
}

} // namespace nilt
