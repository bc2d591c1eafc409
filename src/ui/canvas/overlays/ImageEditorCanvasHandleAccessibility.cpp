// What screen readers and UI tests find for the painted canvas handles:
// the gradient editors' handles and the transform box's reference point.
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/canvas/overlays/ImageEditorGradientHandleOverlays.h"
#include "ui/canvas/overlays/ImageEditorTransformBoxOverlay.h"
#include "ui/canvas/overlays/ImageEditorTransformHandles.h"

#include <cmath>

namespace nilt {
namespace {

// Handles are drawn about 12 points across; the stand-in covers that.
QRectF around(QPointF point) { return {point.x() - 7, point.y() - 7, 14, 14}; }

// Whole percent, with halves rounded away from zero: 0.125 becomes 13.
qint64 percent(double fraction) { return qint64(std::round(fraction * 100)); }

QString stopLabel(int index, double position, double alpha)
{
    return L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopAccessibility"), qint64(index + 1),
                        percent(position), percent(alpha));
}

// A midpoint is named after the lower of the two stops it lies between, also counted from 1.
QString midpointLabel(int lowerStopIndex, double midpoint)
{
    return L10n::format(QStringLiteral("imageEditor.properties.shapeGradientMidpointAccessibility"),
                        qint64(lowerStopIndex + 1), percent(midpoint));
}

} // namespace

// The list runs from the linear or radial handles to the stops and then the midpoints. Identifiers
// are fixed strings that tests look up, while labels come from the localized texts, so a change of
// wording leaves the identifiers alone.
std::vector<ImageEditorCanvasAccessibleHandle>
ImageEditorShapeGradientHandlesOverlay::accessibleHandles(const ImageEditorCanvasOverlayContext& context) const
{
    const auto content = findContent(context);
    if (!content)
        return {};
    std::vector<ImageEditorCanvasAccessibleHandle> handles;
    // Gives a point handle its 14-point square; the points from findContent() are used as they
    // are, with no conversion to view coordinates here.
    const auto add = [&](QString identifier, QString label, QPointF point) {
        handles.push_back({std::move(identifier), std::move(label), around(point)});
    };
    const auto help = [](const QString& key) { return L10n::string(key); };
    if (const auto& linear = content->linear) {
        // The name from toString() ends both the identifier and the localization key, so renaming
        // a handle there changes both and needs a matching text.
        for (const auto& [handle, point] : {std::pair{ImageEditorShapeGradientHandle::start, linear->start},
                                            std::pair{ImageEditorShapeGradientHandle::end, linear->end}})
            add(QStringLiteral("image-editor-shape-gradient-handle-") + toString(handle),
                help(QStringLiteral("imageEditor.help.shapeGradientHandle.") + toString(handle)), point);
    }
    if (const auto& radial = content->radial) {
        for (const auto& [handle, point] : {std::pair{ImageEditorShapeRadialGradientHandle::center, radial->center},
                                            std::pair{ImageEditorShapeRadialGradientHandle::radius, radial->radius}})
            add(QStringLiteral("image-editor-shape-radial-gradient-handle-") + toString(handle),
                help(QStringLiteral("imageEditor.help.shapeRadialGradientHandle.") + toString(handle)), point);
        // Pushed directly rather than through add, because its area is the boundary itself and not
        // a square around a point.
        handles.push_back({QStringLiteral("image-editor-shape-radial-gradient-boundary"), QString(), radial->boundary});
    }
    // The stop's index appears in the identifier alone; the stops share one help text as their
    // label.
    for (const auto& stop : content->stops)
        add(QStringLiteral("image-editor-shape-gradient-canvas-stop-%1").arg(stop.index),
            help(QStringLiteral("imageEditor.help.shapeGradientStopHandle")), stop.point);
    // The identifier keeps the index from 0 while the label counts from 1: the midpoint above stop
    // 1 ends in "-1" and is announced as number 2.
    for (const auto& midpoint : content->midpoints)
        add(QStringLiteral("image-editor-shape-gradient-midpoint-%1").arg(midpoint.lowerStopIndex),
            midpointLabel(midpoint.lowerStopIndex, midpoint.midpoint), midpoint.point);
    return handles;
}

std::vector<ImageEditorCanvasAccessibleHandle>
ImageEditorGradientOverlayHandlesOverlay::accessibleHandles(const ImageEditorCanvasOverlayContext& context) const
{
    const auto content = findContent(context);
    if (!content)
        return {};
    // Read once for the whole list, so the stop labels below agree with each other on the
    // direction.
    const bool reversed = gradientOverlayCanvasReverse(context.viewModel);
    std::vector<ImageEditorCanvasAccessibleHandle> handles;
    // The centre and axis handles are listed whenever there is content, even if it has no stops or
    // midpoints.
    handles.push_back({QStringLiteral("image-editor-gradient-overlay-center-handle"),
                       L10n::string(QStringLiteral("imageEditor.help.gradientOverlayCenterHandle")),
                       around(content->center)});
    handles.push_back({QStringLiteral("image-editor-gradient-overlay-axis-handle"),
                       L10n::string(QStringLiteral("imageEditor.help.gradientOverlayAxisHandle")),
                       around(content->axisEnd)});
    // With the gradient reversed, the spoken position is flipped to match: a stop stored at 0.2 is
    // announced as 80 percent. Its index and its place on the canvas are passed on unchanged.
    for (const auto& stop : content->stops)
        handles.push_back({QStringLiteral("image-editor-gradient-overlay-canvas-stop-%1").arg(stop.index),
                           stopLabel(stop.index, reversed ? 1 - stop.position : stop.position, stop.color.alpha),
                           around(stop.point)});
    for (const auto& midpoint : content->midpoints)
        handles.push_back(
            {QStringLiteral("image-editor-gradient-overlay-canvas-midpoint-%1").arg(midpoint.lowerStopIndex),
             midpointLabel(midpoint.lowerStopIndex, midpoint.midpoint), around(midpoint.point)});
    return handles;
}

std::vector<ImageEditorCanvasAccessibleHandle>
ImageEditorTransformBoxOverlay::accessibleHandles(const ImageEditorCanvasOverlayContext& context) const
{
    const auto& box = shownContent(context);
    // A box can be shown without a reference point, and then there is nothing to announce.
    if (!box || !box->hasReferencePoint)
        return {};
    // A canvas point, which is why it goes through viewPoint() below before the square is laid
    // around it. With no reference point to be had, the canvas origin stands in.
    const QPointF pivot = transformReferencePoint(context.viewModel).value_or(QPointF(0, 0));
    return {{QStringLiteral("image-editor-transform-reference-point"),
             L10n::string(QStringLiteral("imageEditor.action.layerTransformReferencePoint")),
             around(context.viewPoint(pivot))}};
}

} // namespace nilt
