#include "paint/ImageEditorBrushSettingsOperations.h"

#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/Published.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// Capped first, then raised; a value that is not a number lands on the top,
// so a broken automation argument never leaves a setting below its floor.
double bounded(double value, double low, double high)
{
    if (std::isnan(value))
        return high;
    return std::max(std::min(value, high), low);
}

void saveBrushRecord(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistBrushDynamicsPreferences(viewModel.brush, *defaults);
}

void saveRetouchRecord(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistRetouchDynamicsPreferences(viewModel.brush, *defaults);
}

template <typename T>
void store(ImageEditorViewModel& viewModel, Published<T>& property, T value, void (*save)(ImageEditorViewModel&))
{
    if (property.get() == value)
        return;
    property.set(std::move(value));
    save(viewModel);
}

void storeBrush(ImageEditorViewModel& viewModel, Published<bool>& property, bool value)
{
    store(viewModel, property, value, saveBrushRecord);
}

void storeBrushPercent(ImageEditorViewModel& viewModel, Published<double>& property, double value)
{
    store(viewModel, property, bounded(value, 0, 100), saveBrushRecord);
}

} // namespace

void setBrushPressureControlsSize(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushPressureControlsSize, value);
}

void setBrushPressureControlsOpacity(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushPressureControlsOpacity, value);
}

void setBrushPressureControlsFlow(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushPressureControlsFlow, value);
}

void setBrushPressureSensitivity(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushPressureSensitivity, percent);
}

void setBrushMinimumDiameter(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushMinimumDiameter, percent);
}

void setBrushSizeJitter(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushSizeJitter, percent);
}

void setBrushAngleJitter(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushAngleJitter, percent);
}

void setBrushAngleFollowsStrokeDirection(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushAngleFollowsStrokeDirection, value);
}

void setBrushRoundnessJitter(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushRoundnessJitter, percent);
}

void setBrushOpacityJitter(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushOpacityJitter, percent);
}

void setBrushFlowJitter(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushFlowJitter, percent);
}

void setBrushMinimumRoundness(ImageEditorViewModel& viewModel, double percent)
{
    store(viewModel, viewModel.brush.brushMinimumRoundness, bounded(percent, 1, 100), saveBrushRecord);
}

void setBrushMinimumOpacity(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushMinimumOpacity, percent);
}

void setBrushMinimumFlow(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushMinimumFlow, percent);
}

void setBrushScatter(ImageEditorViewModel& viewModel, double percent)
{
    store(viewModel, viewModel.brush.brushScatter, bounded(percent, 0, 1000), saveBrushRecord);
}

void setBrushScatterBothAxes(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushScatterBothAxes, value);
}

void setBrushScatterCount(ImageEditorViewModel& viewModel, qint64 count)
{
    store(viewModel, viewModel.brush.brushScatterCount, std::min<qint64>(std::max<qint64>(count, 1), 16),
          saveBrushRecord);
}

void setBrushScatterCountJitter(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushScatterCountJitter, percent);
}

void setBrushNoiseEnabled(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushNoiseEnabled, value);
}

void setBrushWetEdgesEnabled(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushWetEdgesEnabled, value);
}

void setBrushTiltControlsShape(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.brushTiltControlsShape, value);
}

void setBrushTipRoundness(ImageEditorViewModel& viewModel, double percent)
{
    store(viewModel, viewModel.brush.brushTipRoundness, bounded(percent, 10, 100), saveBrushRecord);
}

void setBrushTipAngleDegrees(ImageEditorViewModel& viewModel, double degrees)
{
    store(viewModel, viewModel.brush.brushTipAngleDegrees, bounded(degrees, -180, 180), saveBrushRecord);
}

void setBrushSmoothing(ImageEditorViewModel& viewModel, double percent)
{
    storeBrushPercent(viewModel, viewModel.brush.brushSmoothing, percent);
}

void setPaintBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode)
{
    const bool offered = mode != ImageEditorBlendMode::passThrough && mode != ImageEditorBlendMode::dissolve;
    store(viewModel, viewModel.brush.paintBlendMode, offered ? mode : ImageEditorBlendMode::normal, saveBrushRecord);
}

void setHistoryBrushBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode)
{
    store(viewModel, viewModel.brush.historyBrushBlendMode,
          mode == ImageEditorBlendMode::passThrough ? ImageEditorBlendMode::normal : mode, saveBrushRecord);
}

void setPaintAirbrushEnabled(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.paintAirbrushEnabled, value);
}

void setPencilAutoEraseEnabled(ImageEditorViewModel& viewModel, bool value)
{
    storeBrush(viewModel, viewModel.brush.pencilAutoEraseEnabled, value);
}

void setRetouchPressureControlsSize(ImageEditorViewModel& viewModel, bool value)
{
    store(viewModel, viewModel.brush.retouchPressureControlsSize, value, saveRetouchRecord);
}

void setRetouchPressureSensitivity(ImageEditorViewModel& viewModel, double percent)
{
    store(viewModel, viewModel.brush.retouchPressureSensitivity, bounded(percent, 0, 100), saveRetouchRecord);
}

} // namespace nilt
