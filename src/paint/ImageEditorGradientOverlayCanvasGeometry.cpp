/*
 * Turns a layer's Gradient Overlay settings into the points its canvas handles use. The view model
 * is first narrowed to one eligible layer, whose style and frame then go to a function that works
 * on plain values. Nothing is kept between calls, so the result follows the document's present
 * state. An empty optional at either step means there is no axis.
 */
#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"

#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/styles/ImageEditorLayerStyleEffect.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"

#include <cmath>
#include <numbers>

namespace nilt {

double ImageEditorGradientOverlayAxisGeometry::normalizedAngle(double degrees)
{
    // fmod keeps the sign of its input and stays inside -360...360, so one turn added or taken is
    // enough: 270 becomes -90, -190 becomes 170, and 540 leaves 180, which stays.
    const double a = std::fmod(degrees, 360.0);
    if (a > 180)
        return a - 360;
    if (a < -180)
        return a + 360;
    return a;
}

std::optional<ImageEditorGradientOverlayCanvasGeometry>
ImageEditorGradientOverlayAxisGeometry::canvasGeometry(ImageEditorGradientFillStyle style, QPointF center, double angle,
                                                       double scale, const QRectF& frame)
{
    const QRectF f = RectMath::standardized(frame);
    const double w = f.width();
    const double h = f.height();
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    const QPointF c = ImageEditorGradientOverlayCenterGeometry::clampedCenter(center);
    const QPointF pivot(f.left() + w * c.x(), f.top() + h * c.y());
    const double theta = normalizedAngle(angle) * std::numbers::pi / 180;
    const QPointF direction =
        style == ImageEditorGradientFillStyle::radial ? QPointF(1, 0) : QPointF(std::cos(theta), std::sin(theta));
    // A scale that is not below 4, NaN included, counts as 4.
    const double s = !(scale < 4) ? 4.0 : std::max(scale, 0.25);
    double length = 0;
    switch (style) {
    case ImageEditorGradientFillStyle::radial:
    case ImageEditorGradientFillStyle::angle:
    case ImageEditorGradientFillStyle::diamond:
        // Half the frame's diagonal, the same at every angle: a 300 x 400 frame at scale 1 gives
        // 250. The floor of 1 keeps a tiny frame's axis from collapsing.
        length = s * std::max(std::hypot(w / 2, h / 2), 1.0);
        break;
    case ImageEditorGradientFillStyle::linear:
    case ImageEditorGradientFillStyle::reflected:
        // Half the frame's extent along the angle: 200 x 100 at scale 1 gives 100 at 0 degrees and
        // 50 at 90. The floor applies before the halving, so the least length at scale 1 is 0.5.
        length = s * std::max(w * std::abs(std::cos(theta)) + h * std::abs(std::sin(theta)), 1.0) * 0.5;
        break;
    }
    ImageEditorGradientOverlayCanvasGeometry geometry;
    geometry.center = pivot;
    geometry.axisEndpoint = pivot + direction * length;
    geometry.axisStart = style == ImageEditorGradientFillStyle::linear ? pivot - direction * length : pivot;
    return geometry;
}

std::optional<ImageEditorLayer> gradientOverlayCanvasTargetLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Asked at every paint of the canvas: the one layer is read without a
    // copy of a selection of thousands.
    const std::set<QUuid>& selected = document.selectedLayerIDs;
    // With no set of selected layers the single selected ID stands in; with several there is no
    // target.
    const std::optional<QUuid> only = selected.size() == 1 ? std::optional<QUuid>(*selected.begin())
                                      : selected.empty()   ? document.selectedLayerID
                                                           : std::nullopt;
    if (!only)
        return std::nullopt;
    // The selected ID may name no layer in the list, so the index is checked before use.
    const std::optional<std::size_t> index = document.layers.indexOf(*only);
    if (!index)
        return std::nullopt;
    const ImageEditorLayer* layer = &document.layers[*index];
    if (layer->isGroup() || layer->isAdjustmentLayer() || layer->isFilterLayer())
        return std::nullopt;
    if (!hasVisibleEffect(layer->style) || !enabledFlag(layer->style, ImageEditorLayerStyleEffect::gradientOverlay))
        return std::nullopt;
    if (const std::optional<ImageEditorShapeContent> shape = layer->shapeContent(); shape && shape->fillGradient)
        return std::nullopt;
    // The caller gets its own copy, which later edits to the document do not reach.
    return *layer;
}

std::optional<ImageEditorGradientOverlayCanvasGeometry>
gradientOverlayCanvasGeometry(const ImageEditorViewModel& viewModel)
{
    // Checked here and not in the target lookup, so the stop count, which uses that lookup alone,
    // is the same during mask editing.
    if (viewModel.readouts.isEditingLayerMask.get())
        return std::nullopt;
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(viewModel);
    if (!target)
        return std::nullopt;
    const ImageEditorLayerStyle& style = target->style;
    return ImageEditorGradientOverlayAxisGeometry::canvasGeometry(
        style.gradientOverlayStyle, style.gradientOverlayCenter, style.gradientOverlayAngle, style.gradientOverlayScale,
        target->frame);
}

} // namespace nilt
