/*
 * Builds the airbrush previews for the paint brush and for dodge and burn from the brush settings
 * and the stroke held in the view state. Each function returns nothing unless its option, its tool
 * and a dwelling stroke are all present. Otherwise it maps the stroke's point into the view and
 * scales the brush size by pressure and zoom.
 */
#include "canvas/ImageEditorAirbrushPreviewsContent.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>

namespace nilt {
namespace {

constexpr double minimumDiameter = 4;

// View points per image pixel.
double viewScale(const QRectF& canvasRect, QSizeF canvasSize)
{
    // A canvas 2000 pixels wide shown across 500 points gives 0.25. The floor of 1 avoids dividing
    // by zero for an empty canvas. The height plays no part, so the scale is taken to be the same
    // in both directions.
    return canvasRect.width() / std::max(canvasSize.width(), 1.0);
}

} // namespace

std::optional<ImageEditorPaintAirbrushPreview> paintAirbrushPreview(const ImageEditorViewModel& viewModel,
                                                                    const ImageEditorViewState& state,
                                                                    ImageEditorTool effectiveTool, QSizeF viewSize)
{
    const ImageEditorBrushSettingsState& brush = viewModel.brush;
    const ImageEditorToneAirbrushStroke& stroke = state.paintAirbrushStroke;
    // The point and the dwell start are dereferenced further down, so this test has to stay ahead
    // of them.
    if (!brush.paintAirbrushEnabled.get() || effectiveTool != ImageEditorTool::brush || !stroke.currentPoint
        || !stroke.currentDwellBeganAt)
        return std::nullopt;
    double factor = 1;
    // A stroke without a recorded pressure counts as 1. Sensitivity and minimum diameter are
    // stored as percentages, while the kernel is given fractions.
    if (brush.brushPressureControlsSize.get())
        factor = ImageEditorBrushStrokeKernel::flooredPressureFactor(
            ImageEditorBrushStrokeKernel::pressureFactor(stroke.currentPressure.value_or(1),
                                                         brush.brushPressureSensitivity.get() / 100),
            brush.brushMinimumDiameter.get() / 100);
    const QRectF canvasRect = displayedCanvasRect(viewModel, viewSize);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    ImageEditorPaintAirbrushPreview preview;
    preview.color = viewModel.colors.foregroundColor.get();
    preview.point = ImageEditorCanvasGeometry::viewPoint(*stroke.currentPoint, canvasRect, canvasSize);
    preview.dwellBeganAt = *stroke.currentDwellBeganAt;
    // Opacity is passed on as stored, unlike flow and roundness, which are divided by 100.
    preview.opacity = brush.opacity.get();
    preview.flow = brush.brushFlow.get() / 100;
    // The floor applies after scaling, in view points. Size 40 with factor 0.5 at scale 0.25 gives
    // 5; at scale 0.1 it gives 2, which is raised to 4.
    preview.diameter = std::max(brush.brushSize.get() * factor * viewScale(canvasRect, canvasSize), minimumDiameter);
    preview.roundness = brush.brushTipRoundness.get() / 100;
    preview.angleDegrees = brush.brushTipAngleDegrees.get();
    return preview;
}

std::optional<ImageEditorToneAirbrushPreview> toneAirbrushPreview(const ImageEditorViewModel& viewModel,
                                                                  const ImageEditorViewState& state,
                                                                  ImageEditorTool effectiveTool, QSizeF viewSize)
{
    const ImageEditorBrushSettingsState& brush = viewModel.brush;
    const ImageEditorToneAirbrushStroke& stroke = state.toneAirbrushStroke;
    const bool isToneTool = effectiveTool == ImageEditorTool::dodge || effectiveTool == ImageEditorTool::burn;
    if (!brush.toneBrushAirbrushEnabled.get() || !isToneTool || !stroke.currentPoint || !stroke.currentDwellBeganAt)
        return std::nullopt;
    // The pressure factor is used without the brush's minimum diameter setting, and it reads the
    // retouch settings rather than the brush ones.
    const double factor = brush.retouchPressureControlsSize.get() ? ImageEditorBrushStrokeKernel::pressureFactor(
                              stroke.currentPressure.value_or(1), brush.retouchPressureSensitivity.get() / 100)
                                                                  : 1.0;
    const QRectF canvasRect = displayedCanvasRect(viewModel, viewSize);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    ImageEditorToneAirbrushPreview preview;
    preview.isBurn = effectiveTool == ImageEditorTool::burn;
    preview.point = ImageEditorCanvasGeometry::viewPoint(*stroke.currentPoint, canvasRect, canvasSize);
    preview.dwellBeganAt = *stroke.currentDwellBeganAt;
    // The tone tools take their exposure from the brush's opacity setting.
    preview.exposure = brush.opacity.get();
    // The floor in view points still holds here, even though pressure itself has no lower limit
    // from the settings.
    preview.diameter = std::max(brush.brushSize.get() * factor * viewScale(canvasRect, canvasSize), minimumDiameter);
    return preview;
}

} // namespace nilt
