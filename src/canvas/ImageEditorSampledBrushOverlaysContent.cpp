/*
 * Works out the on-screen marks for brushes that copy from a source point.
 * sampledBrushOverlayGeometry gathers the tool's source, offset and transform in image units, and
 * both factories below start from it or consult it. The clone stamp overlay adds a preview of the
 * source and places it in view points, while the indicator maps the source footprint and
 * connector. Nothing is cached here, so each call reflects the view model and view state it is
 * given.
 */
#include "canvas/ImageEditorSampledBrushOverlaysContent.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorCloneSourceSlotState.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt {

std::optional<ImageEditorSampledBrushOverlayGeometry> sampledBrushOverlayGeometry(const ImageEditorViewModel& viewModel,
                                                                                  const ImageEditorViewState& state,
                                                                                  ImageEditorTool effectiveTool)
{
    const ImageEditorColorState& colors = viewModel.colors;
    std::optional<QPointF> storedSource;
    std::optional<QSizeF> alignedOffset;
    bool isAligned = false;
    // The healing brush leaves these three at their defaults, so its source is neither scaled nor
    // rotated; only the clone stamp branch overwrites them.
    double horizontalScale = 1;
    double verticalScale = 1;
    double rotation = 0;
    if (effectiveTool == ImageEditorTool::cloneStamp) {
        storedSource = colors.cloneSourcePoint();
        isAligned = colors.isCloneStampAligned.get();
        const auto& slotStates = colors.cloneSourceSlots.get();
        const qint64 index = colors.activeCloneSourceSlotIndex.get();
        // An index outside the slots leaves the aligned offset unset, yet the stored source point
        // is still used.
        if (index >= 0 && index < qint64(slotStates.size()))
            alignedOffset = slotStates[std::size_t(index)].alignedCanvasOffset;
        horizontalScale = colors.cloneSourceHorizontalScalePercent() / 100;
        verticalScale = colors.cloneSourceVerticalScalePercent() / 100;
        rotation = colors.cloneSourceRotationDegrees();
    } else if (effectiveTool == ImageEditorTool::healingBrush
               && colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source) {
        storedSource = colors.healingSourcePoint.get();
        isAligned = colors.isHealingBrushAligned.get();
        alignedOffset = viewModel.documentLevel.healingBrushAlignedCanvasOffset;
    }
    if (!storedSource)
        return std::nullopt;

    std::optional<QPointF> samplePoint;
    std::optional<QPointF> destination;
    const bool isPicking = isPickingSampledBrushSource(viewModel, state, effectiveTool);
    // Drag points gathered while the source is being picked are not a stroke, so they must not
    // move the sample point away from the stored source.
    if (!state.dragPoints.empty() && !isPicking) {
        const QPointF first = state.dragPoints.front();
        const QPointF current = state.dragPoints.back();
        // The stroke reads at a fixed offset from the brush: the aligned
        // offset kept from earlier strokes, or the one this stroke began with.
        const ImageEditorSampledBrushOffsetResolution offset(isAligned, alignedOffset, *storedSource, first);
        samplePoint = offset.sourcePoint(current);
        destination = current;
    }
    // The latest sample's pressure is used, so the footprint can follow the pen during the stroke;
    // without samples the pressure stays unset.
    const std::optional<double> pressure =
        state.brushStrokeSamples.empty() ? std::nullopt : state.brushStrokeSamples.back().pressure;
    const auto geometry = ImageEditorSampledBrushOverlayGeometry::make(
        samplePoint, destination, *storedSource, viewModel.brush.brushSize.get(), horizontalScale, verticalScale,
        rotation, pressure, viewModel.brush.retouchPressureSensitivity.get() / 100,
        viewModel.brush.retouchPressureControlsSize.get(), false);
    return geometry;
}

std::optional<ImageEditorCloneStampSourceOverlayContent>
ImageEditorCloneStampSourceOverlayContent::make(ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                                ImageEditorTool effectiveTool, QSizeF viewSize)
{
    if (effectiveTool != ImageEditorTool::cloneStamp || !state.isPointerInsideCanvas
        || isPickingSampledBrushSource(viewModel, state, effectiveTool) || !state.hoverViewPoint)
        return std::nullopt;
    // A pointer inside the view can still be off the canvas, in which case there is no image point
    // and no overlay.
    const auto hover = imagePointInsideCanvas(viewModel, *state.hoverViewPoint, viewSize);
    if (!hover)
        return std::nullopt;
    // Before a stroke the hover point serves as both start and current position. Once dragging,
    // the first and last drag points replace it, so an offset based on the stroke's start stays
    // put as the brush moves.
    const QPointF current = state.dragPoints.empty() ? *hover : state.dragPoints.back();
    const QPointF strokeStart = state.dragPoints.empty() ? *hover : state.dragPoints.front();
    const auto geometry = sampledBrushOverlayGeometry(viewModel, state, effectiveTool);
    // The destination diameter exists only when the geometry supplies one; otherwise the plain
    // brush size is used.
    const double brushDiameter =
        geometry && geometry->destinationDiameter ? *geometry->destinationDiameter : viewModel.brush.brushSize.get();
    auto preview = cloneStampOverlayPreview(viewModel, !state.dragPoints.empty(), current, brushDiameter, strokeStart);
    if (!preview)
        return std::nullopt;

    const QRectF canvasRect = displayedCanvasRect(viewModel, viewSize);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // The lower limit of 1 avoids dividing by zero for an empty canvas.
    const double sx = canvasRect.width() / std::max(canvasSize.width(), 1.0);
    const double sy = canvasRect.height() / std::max(canvasSize.height(), 1.0);
    ImageEditorCloneStampSourceOverlayContent content;
    // The whole source image is shifted against the offset, converted to view points. With an
    // offset of 30 pixels to the right and 2 points per pixel, the image moves 60 points to the
    // left.
    content.imageRect = canvasRect.translated(-preview->geometry.canvasOffset.width() * sx,
                                              -preview->geometry.canvasOffset.height() * sy);
    content.referencePoint =
        ImageEditorCanvasGeometry::viewPoint(preview->geometry.destinationReference, canvasRect, canvasSize);
    content.clipRect = ImageEditorCanvasGeometry::viewRect(preview->geometry.targetFrame, canvasRect, canvasSize);
    if (preview->brushClip)
        content.brushClipRect = ImageEditorCanvasGeometry::viewRect(preview->brushClip->rect(), canvasRect, canvasSize);
    // The preview is moved last because the rectangles above still read from it.
    content.preview = std::move(*preview);
    return content;
}

QTransform ImageEditorCloneStampSourceOverlayContent::transform() const
{
    const ImageEditorCloneStampOverlayGeometry& g = preview.geometry;
    QTransform t;
    // QTransform applies the latest call to a point first, so the point is brought to the origin,
    // scaled or flipped, rotated and moved back. With the reference at (100, 50), a horizontal
    // scale of 2 and no rotation or vertical change, (110, 50) becomes (10, 0), then (20, 0), then
    // (120, 50). Swapping the calls would make the image turn or grow about another point.
    t.translate(referencePoint.x(), referencePoint.y());
    t.rotateRadians(g.rotationDegrees * std::numbers::pi / 180);
    t.scale(g.flipsHorizontally ? -g.horizontalScale : g.horizontalScale,
            g.flipsVertically ? -g.verticalScale : g.verticalScale);
    t.translate(-referencePoint.x(), -referencePoint.y());
    return t;
}

std::optional<ImageEditorSampledBrushSourceIndicatorContent>
ImageEditorSampledBrushSourceIndicatorContent::make(const ImageEditorViewModel& viewModel,
                                                    const ImageEditorViewState& state, ImageEditorTool effectiveTool,
                                                    QSizeF viewSize)
{
    const auto geometry = sampledBrushOverlayGeometry(viewModel, state, effectiveTool);
    if (!geometry)
        return std::nullopt;
    const QRectF canvasRect = displayedCanvasRect(viewModel, viewSize);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // The horizontal factor serves both axes.
    const double s = canvasRect.width() / std::max(canvasSize.width(), 1.0);
    const auto toView = [&](QPointF point) {
        return ImageEditorCanvasGeometry::viewPoint(point, canvasRect, canvasSize);
    };
    ImageEditorSampledBrushSourceIndicatorContent content;
    content.center = toView(geometry->sourcePoint);
    // The footprint keeps at least 1 point each way, so it does not vanish when zoomed far out.
    const double ew = std::max(s * geometry->diameter, 1.0);
    // Without a separate source height the footprint is a circle of the given diameter.
    const double eh = std::max(s * geometry->sourceHeight.value_or(geometry->diameter), 1.0);
    content.footprintSize = QSizeF(ew, eh);
    // The tick grows with the footprint's height within limits. A height of 20 gives length 10 and
    // lift 5, while a height of 4 is held to 5 and 3.
    content.tickLength = std::clamp(0.5 * eh, 5.0, 12.0);
    content.tickLift = std::clamp(0.25 * eh, 3.0, 6.0);
    content.rotationDegrees = geometry->sourceRotationDegrees;
    if (const auto connector = geometry->connector())
        content.connector =
            ImageEditorSampledBrushOverlayGeometry::Connector{toView(connector->start), toView(connector->end)};
    return content;
}

QRectF ImageEditorSampledBrushSourceIndicatorContent::unrotatedTickRect() const
{
    // With length 10 and lift 5 the rect reaches from 10 points above the centre down to the
    // centre itself.
    return {center.x() - 0.5, center.y() - tickLift - tickLength / 2, 1, tickLength};
}

} // namespace nilt
