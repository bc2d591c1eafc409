/*
 * Works out the texts, symbols and step results of style rows from values and selection states,
 * keeping nothing between calls. Number texts share roundedDisplayInteger, which the adjustment
 * rows use too, so both round alike.
 */
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "workspace/options/ImageEditorOptionsBarLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace nilt::ImageEditorStyleRowRules {

int roundedDisplayInteger(double value)
{
    // NaN must go first: it fails both range comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    // The limits are compared as doubles before the cast, because converting an out-of-range
    // double to int is undefined. Within range, -2.5 gives -3.
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return int(rounded);
}

QString multipleValuesText() { return L10n::string(QStringLiteral("imageEditor.properties.multipleValues")); }

QString valueText(const ImageEditorLayerStyleValueState<double>& state, const QString& valueKey, double displayScale)
{
    if (state.isMixed())
        return multipleValuesText();
    const std::optional<double> value = state.currentValue();
    if (!value)
        return {};
    // The scale is applied before rounding: 0.256 with a scale of 100 shows 26.
    return L10n::format(valueKey, qint64(roundedDisplayInteger(*value * displayScale)));
}

double nextStepperValue(double current, double step, int direction, double minimum, double maximum)
{
    return ImageEditorOptionsBarLayout::steppedValue(current, step, direction, minimum, maximum);
}

bool canStep(double current, int direction, double minimum, double maximum)
{
    // Both arrows stay usable for a value that is not finite; with NaN the comparisons below would
    // disable both.
    if (!std::isfinite(current))
        return true;
    // A direction of zero counts as downward.
    return direction > 0 ? current < maximum : current > minimum;
}

QString checkBoxSymbol(ImageEditorLayerStyleSelectionState state)
{
    switch (state) {
    case ImageEditorLayerStyleSelectionState::off:
        return QStringLiteral("square");
    case ImageEditorLayerStyleSelectionState::on:
        return QStringLiteral("checkmark.square.fill");
    case ImageEditorLayerStyleSelectionState::mixed:
        return QStringLiteral("minus.square.fill");
    }
    return QStringLiteral("square");
}

QString checkBoxStateTitle(ImageEditorLayerStyleSelectionState state) { return title(state); }

bool checkBoxNextFlag(ImageEditorLayerStyleSelectionState state)
{
    // A press on a mixed box turns the flag on for all; only a box that is fully on turns off.
    return state != ImageEditorLayerStyleSelectionState::on;
}

double posterizeLevelsValue(double adjustmentValue) { return double(posterizeLevelCount(adjustmentValue)); }

std::optional<double> posterizeLevelsStoredValue(double newValue)
{
    if (!std::isfinite(newValue))
        return std::nullopt;
    // Rounded first, then clamped: 1.4 becomes 1 and then 2, and 40 becomes 32.
    return std::clamp(std::round(newValue), 2.0, 32.0);
}

} // namespace nilt::ImageEditorStyleRowRules
