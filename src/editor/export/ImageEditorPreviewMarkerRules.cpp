/*
 * Decides how the numbered sample markers on the export preview react to the pointer and where the
 * guide between two of them is drawn. The functions work in view points: markers and anchors pass
 * through viewLocation with the display and image sizes, so those sizes must match the pointer
 * position they are used with. No result depends on stored state except the drag target's, which
 * keeps its first hit until it is reset or given another start location.
 */
#include "editor/export/ImageEditorPreviewMarkerRules.h"

#include <algorithm>
#include <cmath>

namespace nilt {

// Yields a guide only when the selection gives a measurement, both of its numbers are still among
// the entries, and both points map to view positions. The measurement is copied in beside the
// mapped centres, so the guide keeps no reference to the entries.
std::optional<ImageEditorPreviewSampleMeasurementGuide>
ImageEditorPreviewSampleMeasurementGuide::make(const ImageEditorPreviewSampleMeasurementSelection& selection,
                                               const std::vector<ImageEditorPreviewPinnedSample>& entries,
                                               QSizeF displaySize, QSizeF imageSize)
{
    const std::optional<ImageEditorPreviewSampleMeasurement> measurement = selection.measurement(entries);
    if (!measurement)
        return std::nullopt;
    const auto from = std::ranges::find(entries, measurement->fromNumber, &ImageEditorPreviewPinnedSample::number);
    const auto to = std::ranges::find(entries, measurement->toNumber, &ImageEditorPreviewPinnedSample::number);
    if (from == entries.end() || to == entries.end())
        return std::nullopt;
    const auto fromCenter = ImageEditorPreviewPixelSample::viewLocation(from->sample.point, displaySize, imageSize);
    const auto toCenter = ImageEditorPreviewPixelSample::viewLocation(to->sample.point, displaySize, imageSize);
    if (!fromCenter || !toCenter)
        return std::nullopt;
    return ImageEditorPreviewSampleMeasurementGuide{*measurement, *fromCenter, *toCenter};
}

std::optional<QPointF> ImageEditorPreviewSampleMeasurementGuide::distanceLabelPosition() const
{
    // Measured in view points, not image pixels: centres 30 across and 40 down are 50 apart and
    // get a label at the midpoint, while 30 by 30 is about 42.4 and gets none.
    const QPointF d = toCenter - fromCenter;
    return std::hypot(d.x(), d.y()) >= 44 ? std::optional(midpoint()) : std::nullopt;
}

std::optional<QPointF> ImageEditorPreviewSampleMeasurementGuide::deltaXLabelPosition() const
{
    // Needs both image deltas to be non-zero as well as a leg of 48 view points, so a purely
    // horizontal measurement shows just its distance label.
    return showsComponentLegs() && std::abs(toCenter.x() - fromCenter.x()) >= 48 ? std::optional(deltaXLegMidpoint())
                                                                                 : std::nullopt;
}

std::optional<QPointF> ImageEditorPreviewSampleMeasurementGuide::deltaYLabelPosition() const
{
    return showsComponentLegs() && std::abs(toCenter.y() - fromCenter.y()) >= 28 ? std::optional(deltaYLegMidpoint())
                                                                                 : std::nullopt;
}

std::optional<int> ImageEditorPreviewMarkerDragTarget::resolve(const ImageEditorPreviewPinnedSamples& samples,
                                                               QPointF location, QSizeF displaySize, QSizeF imageSize)
{
    // A miss is remembered too: didResolve tells "nothing was hit" from "not tried yet". Callers
    // must pass the location where the drag began, since a changed location runs the hit test
    // again and could pick up another marker midway.
    if (didResolve && startLocation && *startLocation == location)
        return number;
    didResolve = true;
    startLocation = location;
    number = samples.markerNumber(location, displaySize, imageSize, ImageEditorPreviewPinnedSamples::markerHitRadius);
    return number;
}

Qt::KeyboardModifiers ImageEditorPreviewMarkerModifierFlags::relevantFlags(Qt::KeyboardModifiers flags)
{
    return flags & (Qt::ShiftModifier | Qt::AltModifier);
}

// Without Shift, or when no anchor can be found, the proposed point comes back unchanged. With the
// anchor at (100, 100), a proposed (130, 110) becomes (130, 100), and (105, 140) becomes (100,
// 140).
QPointF ImageEditorPreviewMarkerDragConstraint::constrainedLocation(
    int draggedNumber, const ImageEditorPreviewSampleMeasurementSelection& selection,
    const std::vector<ImageEditorPreviewPinnedSample>& entries, QPointF proposed, QSizeF displaySize, QSizeF imageSize,
    Qt::KeyboardModifiers flags)
{
    if (!flags.testFlag(Qt::ShiftModifier))
        return proposed;
    std::optional<int> other;
    if (selection.fromNumber == draggedNumber)
        other = selection.toNumber;
    else if (selection.toNumber == draggedNumber)
        other = selection.fromNumber;
    if (!other || !std::isfinite(proposed.x()) || !std::isfinite(proposed.y()))
        return proposed;
    const auto entry = std::ranges::find(entries, *other, &ImageEditorPreviewPinnedSample::number);
    if (entry == entries.end())
        return proposed;
    const std::optional<QPointF> anchor =
        ImageEditorPreviewPixelSample::viewLocation(entry->sample.point, displaySize, imageSize);
    if (!anchor)
        return proposed;
    if (std::abs(proposed.x() - anchor->x()) >= std::abs(proposed.y() - anchor->y()))
        return QPointF(proposed.x(), anchor->y());
    return QPointF(anchor->x(), proposed.y());
}

ImageEditorPreviewMarkerTapAction ImageEditorPreviewMarkerTapAction::resolve(std::optional<int> hitNumber,
                                                                             Qt::KeyboardModifiers flags)
{
    // The miss is tested before Alt, so an Alt click on empty image still pins a sample.
    if (!hitNumber)
        return {};
    if (flags.testFlag(Qt::AltModifier))
        return {Kind::remove, *hitNumber};
    return {Kind::selectDestination, *hitNumber};
}

ImageEditorPreviewMarkerCursor::Cursor ImageEditorPreviewMarkerCursor::cursor(std::optional<int> hoveredNumber,
                                                                              std::optional<int> draggedNumber,
                                                                              Qt::KeyboardModifiers flags)
{
    // A running drag outranks hovering, so pressing Alt midway does not switch to the removal
    // cursor.
    if (draggedNumber)
        return Cursor::moveTool;
    if (hoveredNumber)
        return flags.testFlag(Qt::AltModifier) ? Cursor::colorSamplerRemove : Cursor::moveTool;
    return Cursor::arrow;
}

} // namespace nilt
