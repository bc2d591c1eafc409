#include "automation/NiltAutomationSelectionAndPaintTools.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorBrushSettingControls.h"
#include "paint/ImageEditorBrushSettingsOperations.h"
#include "paint/ImageEditorGradientDrag.h"
#include "paint/ImageEditorPaintStrokeCommit.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// A setting is taken only when sent with its own JSON type; anything else
// leaves the editor's value alone, without an error.
std::optional<double> numberSetting(const NiltJSONObject& arguments, const QString& name)
{
    const std::optional<double> number = optionalArgument(name, arguments).and_then(&NiltJSONValue::numberValue);
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::optional<bool> boolSetting(const NiltJSONObject& arguments, const QString& name)
{
    return optionalArgument(name, arguments).and_then(&NiltJSONValue::boolValue);
}

// The brush options bar's settings, in the order the options bar lists
// them. They stay after the stroke, for the next one by hand or by call.
void applyBrushSettings(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    auto& brush = viewModel.brush;
    if (const auto size = numberSetting(arguments, u"size"_s))
        brush.brushSize = *size;
    if (const auto opacity = numberSetting(arguments, u"opacity"_s))
        brush.opacity = *opacity;
    if (const auto hardness = numberSetting(arguments, u"hardness"_s))
        brush.hardness = std::clamp(*hardness, 0.0, 1.0);
    if (const auto flow = numberSetting(arguments, u"flow"_s))
        brush.brushFlow = std::clamp(*flow, 1.0, 100.0);
    if (const auto spacing = numberSetting(arguments, u"spacing"_s))
        brush.brushSpacing = std::clamp(*spacing, 1.0, 200.0);

    // The dynamics a script sets go through their setter, which clamps and
    // keeps the preferences.
    forEachBrushSettingControl([&](const auto& field, auto control) {
        if (!field.script.key.size())
            return;
        const QString key = field.script.key;
        if constexpr (std::is_same_v<decltype(control), Published<bool> ImageEditorBrushSettingsState::*>) {
            if (const auto flag = boolSetting(arguments, key))
                setBrushSetting(viewModel, control, *flag);
        } else if (const auto value = numberSetting(arguments, key)) {
            setBrushSetting(viewModel, control, *value);
        }
    });
}

} // namespace

NiltAutomationToolOutcome paintStrokeTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const QString tool =
        optionalArgument(u"tool"_s, arguments).and_then(&NiltJSONValue::stringValue).value_or(u"brush"_s);
    if (tool != u"brush"_s && tool != u"eraser"_s)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Stroke tool must be brush or eraser"_s));
    NILT_TRY(samples, requiredBrushSampleArrayArgument(arguments, viewModel.document.get().canvasSize));
    // Only once every argument has passed, so a refused call changes no
    // setting.
    applyBrushSettings(arguments, viewModel);
    const ImageEditorPaintStrokeTool strokeTool =
        tool == u"eraser"_s ? ImageEditorPaintStrokeTool::eraser : ImageEditorPaintStrokeTool::brush;
    // Where a window would lay a drag's dabs as it is drawn, off the turn
    // that lands it, a stroke given whole is laid on a worker.
    if (!startPaintStrokeLaidOnAWorker(viewModel, samples, strokeTool))
        commitPaintStroke(viewModel, samples, strokeTool);
    return std::nullopt;
}

NiltAutomationToolOutcome paintGradientTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(points, requiredPointArrayArgument(arguments));
    if (points.size() != 2)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Gradient requires exactly two points"_s));
    applyGradientDrag(viewModel, points[0], points[1]);
    return std::nullopt;
}

} // namespace nilt
