/*
 * Changes the zoom, pan offset, viewport size and pointer pixel held in the view model's tool and
 * workspace state. Zoom is a factor on a fit scale worked out from the composite and the viewport,
 * so 1 is the fit and the actual-pixels zoom is the inverse of that scale. Stepped zooms go
 * through setZoom, the two fixed zooms through applyFixedZoom, and a pinch through magnifyCanvas,
 * which keeps its base in the tool state until endCanvasMagnify clears it. The fixed zooms and the
 * centring read the size updateCanvasViewportSize stored; while it has no area, the former report
 * a failure and the latter returns at once.
 */
#include "canvas/ImageEditorZoomOperations.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

constexpr double zoomStep = 1.2;

// An infinite zoom ends at a limit, but NaN passes through both comparisons unchanged, so callers
// must rule it out first.
double clampedZoom(double zoom)
{
    return std::min(std::max(zoom, ImageEditorToolState::minimumZoom), ImageEditorToolState::maximumZoom);
}

void showToolRail(ImageEditorViewModel& viewModel)
{
    // Tested first so that the many changes of one pinch do not write the flag again when the rail
    // already shows.
    if (!viewModel.workspace.areToolsPanelVisible.get())
        viewModel.workspace.areToolsPanelVisible = true;
}

void reportZoom(ImageEditorViewModel& viewModel)
{
    // The text comes from the view model and not from an argument, so the new zoom must be stored
    // before this runs.
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.zoom"), viewModel.zoomPercentText()));
}

bool isFinitePositive(double value) { return std::isfinite(value) && value > 0; }

// 0.74 of the scale that would just fit the composite into the viewport;
// nothing when either has no area or the result is unusable.
std::optional<double> fitBase(ImageEditorViewModel& viewModel, QSizeF viewportSize)
{
    // The composite has the canvas's size: one a write left to a worker is
    // not made here for it.
    const QSizeF imageSize =
        viewModel.cachedCurrentImage ? viewModel.cachedCurrentImage->size : viewModel.document.get().canvasSize;
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    const double vw = viewportSize.width();
    const double vh = viewportSize.height();
    // Written as negated comparisons so that a NaN side is turned away along with zero and
    // negative ones.
    if (!(iw > 0) || !(ih > 0) || !(vw > 0) || !(vh > 0))
        return std::nullopt;
    // The tighter axis decides. A 1000 x 500 composite in an 800 x 600 viewport gives min(0.8,
    // 1.2) * 0.74 = 0.592. Sides below 1 count as 1 in the division.
    const double base = std::min(vw / std::max(iw, 1.0), vh / std::max(ih, 1.0)) * 0.74;
    if (!isFinitePositive(base))
        return std::nullopt;
    return base;
}

// Common end of the two fixed zooms. An empty `zoom` means no fit scale could be worked out: the
// rail is shown all the same, but zoom and offset keep their values.
void applyFixedZoom(ImageEditorViewModel& viewModel, std::optional<double> zoom, const QString& statusKey)
{
    showToolRail(viewModel);
    if (!zoom) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    viewModel.tool.zoom = *zoom;
    viewModel.tool.canvasOffset = QSizeF(0, 0);
    setStatusText(viewModel, L10n::string(statusKey));
}

} // namespace

void setZoom(ImageEditorViewModel& viewModel, double zoom)
{
    if (!std::isfinite(zoom))
        return;
    showToolRail(viewModel);
    viewModel.tool.zoom = clampedZoom(zoom);
    reportZoom(viewModel);
}

// Steps multiply and divide by the same factor, so one step in and one out cancel, except where a
// limit cut the first: the way back then starts from the limit.
void zoomIn(ImageEditorViewModel& viewModel) { setZoom(viewModel, viewModel.tool.zoom.get() * zoomStep); }

void zoomOut(ImageEditorViewModel& viewModel) { setZoom(viewModel, viewModel.tool.zoom.get() / zoomStep); }

void magnifyCanvas(ImageEditorViewModel& viewModel, double magnification, QPointF anchor, QSizeF viewportSize)
{
    if (!isFinitePositive(magnification))
        return;
    showToolRail(viewModel);
    ImageEditorToolState& tool = viewModel.tool;
    // Either base missing starts a new gesture and takes both afresh, so the zoom and the offset
    // always belong to the same moment.
    if (!tool.magnifyBaseZoom || !tool.magnifyBaseOffset) {
        tool.magnifyBaseZoom = tool.zoom.get();
        tool.magnifyBaseOffset = tool.canvasOffset.get();
    }
    const double baseZoom = *tool.magnifyBaseZoom;
    const QSizeF baseOffset = *tool.magnifyBaseOffset;
    // Scaled from the base and not from the current zoom. As `magnification` is cumulative, using
    // tool.zoom here would compound every earlier change of the gesture.
    const double newZoom = clampedZoom(magnification * baseZoom);
    if (baseZoom > 0 && viewportSize.width() > 0 && viewportSize.height() > 0) {
        // The ratio uses the clamped zoom, so once a limit is reached the offset stops moving as
        // well, instead of sliding on under a zoom that no longer changes.
        const double r = newZoom / baseZoom;
        if (r != 1) {
            // The offset is measured from the viewport centre. With width 800, base offset 0,
            // anchor x 600 and r = 2, the anchor lies 200 right of the centre; its canvas point
            // would go to 400, and the new offset 0 + (1 - 2) * 200 = -200 brings it back to 200.
            const double ox =
                baseOffset.width() + (1 - r) * (anchor.x() - viewportSize.width() / 2 - baseOffset.width());
            const double oy =
                baseOffset.height() + (1 - r) * (anchor.y() - viewportSize.height() / 2 - baseOffset.height());
            tool.canvasOffset = QSizeF(ox, oy);
        }
    }
    tool.zoom = newZoom;
    reportZoom(viewModel);
}

// Must run when a gesture ends; otherwise the next magnifyCanvas would still scale from the old
// gesture's base.
void endCanvasMagnify(ImageEditorViewModel& viewModel)
{
    viewModel.tool.magnifyBaseZoom.reset();
    viewModel.tool.magnifyBaseOffset.reset();
}

std::optional<double> actualPixelsZoom(ImageEditorViewModel& viewModel, QSizeF viewportSize)
{
    const std::optional<double> base = fitBase(viewModel, viewportSize);
    if (!base)
        return std::nullopt;
    // The inverse of the fit scale: a base of 0.592 gives about 1.69. When the limits cut the
    // result, the zoom is only the nearest one allowed to a pixel per point.
    return clampedZoom(1 / *base);
}

std::optional<double> fitOnScreenZoom(ImageEditorViewModel& viewModel, QSizeF viewportSize)
{
    // The base itself is not used, only whether there is one, so that a missing area is reported
    // as a failure and not as a zoom of 1.
    if (!fitBase(viewModel, viewportSize))
        return std::nullopt;
    return 1.0;
}

void zoomToActualPixels(ImageEditorViewModel& viewModel)
{
    applyFixedZoom(viewModel, actualPixelsZoom(viewModel, viewModel.tool.canvasViewportSize.get()),
                   QStringLiteral("imageEditor.status.zoomActualPixels"));
}

void zoomToFitOnScreen(ImageEditorViewModel& viewModel)
{
    applyFixedZoom(viewModel, fitOnScreenZoom(viewModel, viewModel.tool.canvasViewportSize.get()),
                   QStringLiteral("imageEditor.status.zoomFitOnScreen"));
}

void updateCanvasViewportSize(ImageEditorViewModel& viewModel, QSizeF size)
{
    if (!isFinitePositive(size.width()) || !isFinitePositive(size.height()))
        return;
    const QSizeF stored = viewModel.tool.canvasViewportSize.get();
    // Compared with the stored size, not the last reported one, so slow drift is not lost: from
    // 800, a report of 800.4 is skipped and a following 800.8 is stored.
    if (std::abs(size.width() - stored.width()) > 0.5 || std::abs(size.height() - stored.height()) > 0.5)
        viewModel.tool.canvasViewportSize = size;
}

void panCanvas(ImageEditorViewModel& viewModel, double dx, double dy)
{
    // Two separate changes, as the offset's two sides are published apart.
    // Kept within reach however many pans add up, so the offset always
    // stays a number the canvas and its readers can hold.
    const auto moved = [](double from, double by) {
        // A step that is not finite counts as no movement. A sum that overflows to infinity is
        // brought back by the clamp below.
        const double to = std::isfinite(by) ? from + by : from;
        return std::clamp(to, -maximumCanvasCoordinate, maximumCanvasCoordinate);
    };
    viewModel.tool.canvasOffset.modify([&](QSizeF& offset) { offset.setWidth(moved(offset.width(), dx)); });
    viewModel.tool.canvasOffset.modify([&](QSizeF& offset) { offset.setHeight(moved(offset.height(), dy)); });
}

void centerCanvasOnPoint(ImageEditorViewModel& viewModel, double x, double y)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QSizeF viewport = viewModel.tool.canvasViewportSize.get();
    const double w = canvas.width();
    const double h = canvas.height();
    const double vw = viewport.width();
    const double vh = viewport.height();
    if (!(w > 0) || !(h > 0) || !(vw > 0) || !(vh > 0))
        return;
    const double zoom = viewModel.tool.zoom.get();
    if (!isFinitePositive(zoom))
        return;
    // The scale the canvas is drawn at (its 0.01 floor and side guard
    // included): with any other, a click far out at a deep zoom-out lands
    // off centre.
    const QRectF shown =
        ImageEditorCanvasGeometry::canvasRect(canvas, viewport, zoom, viewModel.tool.canvasOffset.get());
    // Taken from the width, and checked because the drawn rect can come out unusable even when the
    // inputs passed the tests above.
    const double scale = shown.width() / w;
    if (!isFinitePositive(scale))
        return;
    const QPointF point = ImageEditorCanvasGeometry::clampedPoint(QPointF(x, y), canvas);
    // The distance from where the point is drawn now to the viewport centre. With vw 800, shown.x
    // 100, scale 0.5 and point x 1000, it is drawn at 600, so the offset changes by 400 - 600 =
    // -200.
    const double shiftX = vw / 2 - (shown.x() + point.x() * scale);
    const double shiftY = vh / 2 - (shown.y() + point.y() * shown.height() / h);
    viewModel.tool.canvasOffset.modify([shiftX](QSizeF& o) { o.setWidth(o.width() + shiftX); });
    viewModel.tool.canvasOffset.modify([shiftY](QSizeF& o) { o.setHeight(o.height() + shiftY); });
}

QPointF viewportCenterCanvasPoint(const ImageEditorViewModel& viewModel)
{
    return ImageEditorCanvasGeometry::viewportCenterImagePoint(
        viewModel.document.get().canvasSize, viewModel.tool.canvasViewportSize.get(), viewModel.tool.zoom.get(),
        viewModel.tool.canvasOffset.get());
}

void updatePointerLocation(ImageEditorViewModel& viewModel, std::optional<QPointF> canvasPoint)
{
    // Stays empty for no point, a point outside or a NaN coordinate, as each of these fails the
    // test. On a canvas 100 wide, x 99.7 gives pixel 99 and x 100 gives none.
    std::optional<QPointF> pixel;
    if (canvasPoint) {
        const QSizeF canvas = viewModel.document.get().canvasSize;
        const double x = canvasPoint->x();
        const double y = canvasPoint->y();
        if (x >= 0 && y >= 0 && x < canvas.width() && y < canvas.height())
            pixel = QPointF(std::floor(x), std::floor(y));
    }
    const std::optional<QPointF>& stored = viewModel.workspace.pointerCanvasPoint.get();
    // Equal has_value comes first: once it holds and `pixel` is set, `stored` is set too and may
    // be read.
    const bool same =
        stored.has_value() == pixel.has_value() && (!pixel || (stored->x() == pixel->x() && stored->y() == pixel->y()));
    if (!same)
        viewModel.workspace.pointerCanvasPoint = pixel;
}

} // namespace nilt
