/*
 * Decides which elements the options bar shows for a tool, and holds the ranges, widths and number
 * handling of its sliders. The element list is built in one pass, and the order of the calls is
 * the order on the bar. Each slider is described by a SliderSpec, which the position, value and
 * text functions take, so a slider's range and step are stated once. Slider positions are whole
 * steps from the minimum, and turning one back into a value goes through the same rounding and
 * clamping as a stepper click.
 */
#include "workspace/options/ImageEditorOptionsBarLayout.h"

#include "document/ImageEditorToolGroups.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorOptionsBarLayout {
namespace {

using Tool = ImageEditorTool;
using Element = ImageEditorOptionsBarElement;
using ImageEditorToolGroups::isBrushToolFamily;
using ImageEditorToolGroups::isPaintOrRetouchTool;
using ImageEditorToolGroups::isRetouchTool;
using ImageEditorToolGroups::isToneOrFocusTool;
constexpr auto inRange = ImageEditorToolGroups::isToolBetween;

} // namespace

// Quick selection has a brush size without being a paint or retouch tool, so it gets the size
// slider but keeps the wide label of toolLabelWidth.
bool showsBrushSize(Tool tool) { return tool == Tool::quickSelection || isPaintOrRetouchTool(tool); }

bool showsOpacity(Tool tool)
{
    return inRange(tool, Tool::brush, Tool::patchTool) || tool == Tool::paintBucket || tool == Tool::gradient
           || tool == Tool::rectangle || tool == Tool::ellipse;
}

// Reads only the tool and the two overlay flags. The stop and midpoint indices and
// healingBrushUsesSource do not alter the list, so conditions that compare unequal can give equal
// lists; comparing lists alone would miss such a change.
std::vector<Element> elements(const ImageEditorOptionsBarConditions& conditions)
{
    const Tool tool = conditions.tool;
    std::vector<Element> list;
    auto add = [&list](bool shown, Element element) {
        if (shown)
            list.push_back(element);
    };
    add(true, Element::toolLabel);
    add(tool == Tool::move, Element::moveRow);
    add(usesSelectionMode(tool), Element::selectionModePicker);
    add(tool == Tool::marquee, Element::marqueeShapeMenu);
    add(tool == Tool::move && conditions.showsGradientOverlayStop, Element::gradientOverlayStopFields);
    add(tool == Tool::move && conditions.showsGradientOverlayMidpoint, Element::gradientOverlayMidpointField);
    add(tool == Tool::patchTool, Element::patchRow);
    add(tool == Tool::sponge, Element::spongeRow);
    add(tool == Tool::dodge || tool == Tool::burn, Element::toneRow);
    add(tool == Tool::blur || tool == Tool::sharpen, Element::blurSharpenPressureToggle);
    add(tool == Tool::smudge, Element::smudgeRow);
    add(tool == Tool::cloneStamp || tool == Tool::healingBrush, Element::sampledBrushPressureToggle);
    add(isRetouchTool(tool), Element::retouchPressureSensitivity);
    add(isPaintOrRetouchTool(tool), Element::stylusReadout);
    if (tool == Tool::text) {
        // The text row takes the place of the whole slider and switch group.
        list.push_back(Element::textRow);
    } else {
        add(showsBrushSize(tool), Element::sizeSlider);
        // The pencil is the one tool with a size slider and no hardness slider.
        add(showsBrushSize(tool) && tool != Tool::pencil, Element::hardnessSlider);
        add(showsOpacity(tool), Element::opacitySlider);
        add(tool == Tool::gradient, Element::gradientReverseToggle);
        add(tool == Tool::brush || tool == Tool::pencil, Element::paintBlendModePicker);
        add(tool == Tool::brush, Element::paintAirbrushToggle);
        add(tool == Tool::pencil, Element::pencilAutoEraseToggle);
        add(isBrushToolFamily(tool), Element::brushOptionGroup);
        add(tool == Tool::historyBrush, Element::historyBrushOptions);
        add(tool == Tool::eraser, Element::eraseToHistoryToggle);
        add(usesSelectionMode(tool), Element::featherSlider);
    }
    add(usesTolerance(tool), Element::toleranceSlider);
    add(tool == Tool::paintBucket, Element::paintBucketContiguousToggle);
    add(tool == Tool::magicWand, Element::magicWandContiguousToggle);
    add(tool == Tool::cloneStamp, Element::cloneStampOptions);
    add(tool == Tool::healingBrush, Element::healingBrushOptions);
    add(tool == Tool::eyedropper || tool == Tool::colorSampler, Element::colorSamplerOptions);
    add(tool == Tool::colorSampler, Element::clearColorSamplersButton);
    add(true, Element::undoRedoButtons);
    return list;
}

int toolLabelWidth(Tool tool) { return isPaintOrRetouchTool(tool) ? 72 : 132; }

int optionSliderWidth(Tool tool) { return isBrushToolFamily(tool) ? 76 : 92; }

SliderSpec sizeSlider() { return {QStringLiteral("imageEditor.option.size"), 1, 96, 1, QStringLiteral("px"), 1, 42}; }

SliderSpec hardnessSlider() { return {QStringLiteral("imageEditor.option.hardness"), 0, 1, 0.05, QString(), 1, 28}; }

// Title and range are chosen separately. Tone and focus tools run from 0 and show 0.35 as "35%";
// the others start at 0.05, so they never reach zero, and show "0.35".
SliderSpec strengthSlider(Tool tool)
{
    QString title = QStringLiteral("imageEditor.option.opacity");
    if (tool == Tool::dodge || tool == Tool::burn)
        title = QStringLiteral("imageEditor.option.exposure");
    else if (tool == Tool::blur || tool == Tool::sharpen || tool == Tool::smudge)
        title = QStringLiteral("imageEditor.option.strength");
    else if (tool == Tool::sponge)
        title = QStringLiteral("imageEditor.option.flow");
    if (isToneOrFocusTool(tool))
        return {title, 0, 1, 0.05, QStringLiteral("%"), 100, 42};
    return {title, 0.05, 1, 0.05, QString(), 1, 28};
}

SliderSpec featherSlider()
{
    return {QStringLiteral("imageEditor.option.feather"), 0, 40, 1, QStringLiteral("px"), 1, 42};
}

SliderSpec toleranceSlider() { return {QStringLiteral("imageEditor.option.tolerance"), 0, 1, 0.02, QString(), 1, 28}; }

// Holds percentages directly, 1 to 100 with a display scale of 1, unlike the 0 to 1 values of
// strengthSlider that are multiplied by 100 for display.
SliderSpec brushFlowSlider()
{
    return {QStringLiteral("imageEditor.option.flow"), 1, 100, 1, QStringLiteral("%"), 1, 42};
}

SliderSpec brushSpacingSlider()
{
    return {QStringLiteral("imageEditor.option.spacing"), 1, 200, 1, QStringLiteral("%"), 1, 42};
}

QString formattedOptionValue(double value, QStringView suffix)
{
    if (!suffix.isEmpty()) {
        // A non-finite value becomes 0 first, because casting it to an integer would be undefined.
        const double rounded = std::isfinite(value) ? std::round(value) : 0;
        return QString::number(static_cast<long long>(rounded)) + suffix.toString();
    }
    return QString::asprintf("%.2f", value);
}

QString formattedOptionValue(double value, const SliderSpec& spec)
{
    // Scaling comes before rounding: 0.35 with a scale of 100 and "%" gives "35%", where rounding
    // first would give "0%".
    return formattedOptionValue(value * spec.displayScale, spec.suffix);
}

double steppedValue(double value, double step, int steps, double minimum, double maximum)
{
    double next = value + step * steps;
    // NaN would pass through std::clamp unchanged. Infinity also lands on the minimum, not on the
    // maximum.
    if (!std::isfinite(next))
        next = minimum;
    // 0.1 plus four steps of 0.05 sums to 0.30000000000000004 and is stored as 0.3. Clamping comes
    // last, so rounding cannot push the result out of the range.
    next = std::round(next * 1e9) / 1e9;
    return std::clamp(next, minimum, maximum);
}

int sliderStepCount(const SliderSpec& spec)
{
    // Written as negated comparisons so that a NaN step or bound also counts as having no steps.
    if (!(spec.step > 0) || !(spec.maximum > spec.minimum))
        return 0;
    // Rounded because the division can land just below a whole number, which the cast would cut
    // down by one. A range of 0.05 to 1 in steps of 0.05 has 19 steps.
    return static_cast<int>(std::round((spec.maximum - spec.minimum) / spec.step));
}

int sliderPosition(double value, const SliderSpec& spec)
{
    const int count = sliderStepCount(spec);
    // A zero count also covers a zero step, so the division below never divides by it.
    if (count == 0 || !std::isfinite(value))
        return 0;
    const double position = std::round((value - spec.minimum) / spec.step);
    // Clamped while still a double, so a huge value cannot overflow the cast. With the size
    // slider, 13 gives position 12, and sliderValue(12) gives 13 again.
    return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(count)));
}

double sliderValue(int position, const SliderSpec& spec)
{
    const int count = sliderStepCount(spec);
    return steppedValue(spec.minimum, spec.step, std::clamp(position, 0, count), spec.minimum, spec.maximum);
}

int textSizeStepperValue(double textSize)
{
    // NaN and both infinities give the lowest size. Finite sizes are rounded and then clamped:
    // 12.5 gives 13 and 300 gives 240.
    if (!std::isfinite(textSize))
        return 6;
    return static_cast<int>(std::clamp(std::round(textSize), 6.0, 240.0));
}

} // namespace nilt::ImageEditorOptionsBarLayout
