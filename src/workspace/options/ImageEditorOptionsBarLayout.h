#pragma once

#include "document/ImageEditorTool.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace nilt {

// The elements of the options bar in the order they stand in; which of them
// show is decided per tool by toolOptionsBarElements.
enum class ImageEditorOptionsBarElement {
    toolLabel,
    moveRow,
    selectionModePicker,
    marqueeShapeMenu,
    gradientOverlayStopFields,
    gradientOverlayMidpointField,
    patchRow,
    spongeRow,
    toneRow,
    blurSharpenPressureToggle,
    smudgeRow,
    sampledBrushPressureToggle,
    retouchPressureSensitivity,
    stylusReadout,
    textRow,
    sizeSlider,
    hardnessSlider,
    opacitySlider,
    gradientReverseToggle,
    paintBlendModePicker,
    paintAirbrushToggle,
    pencilAutoEraseToggle,
    brushOptionGroup,
    historyBrushOptions,
    eraseToHistoryToggle,
    featherSlider,
    toleranceSlider,
    paintBucketContiguousToggle,
    magicWandContiguousToggle,
    cloneStampOptions,
    healingBrushOptions,
    colorSamplerOptions,
    clearColorSamplersButton,
    undoRedoButtons,
};

// What the bar's rows depend on besides the tool: whether a gradient
// overlay stop or midpoint is selected on the canvas with its handle shown.
struct ImageEditorOptionsBarConditions {
    ImageEditorTool tool = ImageEditorTool::move;
    bool showsGradientOverlayStop = false;
    bool showsGradientOverlayMidpoint = false;
    // Another selected stop or midpoint is a new row of fields, so a
    // half-typed value never carries over to it.
    std::optional<int> gradientOverlayStopIndex;
    bool gradientOverlayStopShowsPosition = false;
    std::optional<int> gradientOverlayMidpointIndex;
    // The healing brush's aligned box and pick button show only while it
    // heals from a source; a change of mode rebuilds its row.
    bool healingBrushUsesSource = true;
    friend bool operator==(const ImageEditorOptionsBarConditions&, const ImageEditorOptionsBarConditions&) = default;
};

namespace ImageEditorOptionsBarLayout {

[[nodiscard]] bool showsBrushSize(ImageEditorTool tool);
[[nodiscard]] bool showsOpacity(ImageEditorTool tool);

// Every element shown for the conditions, label first and the undo and redo
// buttons last.
[[nodiscard]] std::vector<ImageEditorOptionsBarElement> elements(const ImageEditorOptionsBarConditions& conditions);

// The tool label's width: narrow for the painting and retouch tools, whose
// rows are the longest.
[[nodiscard]] int toolLabelWidth(ImageEditorTool tool);
// The slider width of the option sliders while `tool` is selected.
[[nodiscard]] int optionSliderWidth(ImageEditorTool tool);

// One option slider: title, closed range, step, and how its value reads.
struct SliderSpec {
    QString titleKey;
    double minimum = 0;
    double maximum = 1;
    double step = 0.05;
    // "px", "%" or "°" show a rounded integer; empty shows two decimals.
    QString suffix;
    // Multiplies the value for display only (opacity shown as a percentage).
    double displayScale = 1;
    int valueWidth = 28;
    friend bool operator==(const SliderSpec&, const SliderSpec&) = default;
};

[[nodiscard]] SliderSpec sizeSlider();
[[nodiscard]] SliderSpec hardnessSlider();
// Exposure, strength, flow or opacity by tool; the tone and focus tools
// reach down to 0 and read as a percentage.
[[nodiscard]] SliderSpec strengthSlider(ImageEditorTool tool);
[[nodiscard]] SliderSpec featherSlider();
[[nodiscard]] SliderSpec toleranceSlider();
[[nodiscard]] SliderSpec brushFlowSlider();
[[nodiscard]] SliderSpec brushSpacingSlider();

// The value text of a slider: with a suffix the value rounded half away
// from zero and the suffix ("13px"); without one two decimals ("0.50").
[[nodiscard]] QString formattedOptionValue(double value, QStringView suffix);
[[nodiscard]] QString formattedOptionValue(double value, const SliderSpec& spec);

// The value a stepper or slider step lands on: `value` moved by `steps`
// steps, clamped to the range, and rounded to 1e-9 so that floating-point
// noise from the sum never builds up (a step up and back gives the value
// it started from).
[[nodiscard]] double steppedValue(double value, double step, int steps, double minimum, double maximum);
// A slider position in whole steps from the minimum to the value it stands
// for, and back; both clamp to the range.
[[nodiscard]] int sliderPosition(double value, const SliderSpec& spec);
[[nodiscard]] int sliderStepCount(const SliderSpec& spec);
[[nodiscard]] double sliderValue(int position, const SliderSpec& spec);

// The text size stepper's title number: the size rounded half away from
// zero, clamped to the stepper's 6...240.
[[nodiscard]] int textSizeStepperValue(double textSize);

} // namespace ImageEditorOptionsBarLayout

} // namespace nilt
