#pragma once

#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "platform/NumberSetting.h"

#include <QLatin1StringView>

#include <cstdint>
#include <tuple>

namespace nilt {

// The filters that read a field, one bit per filter.
struct ImageEditorFilterSet {
    std::uint32_t bits;

    template <typename... Filters>
    static constexpr ImageEditorFilterSet of(Filters... filters)
    {
        return {((std::uint32_t(1) << unsigned(filters)) | ...)};
    }
    [[nodiscard]] constexpr bool contains(ImageEditorFilter filter) const { return (bits >> unsigned(filter)) & 1; }
};

// How a panel writes a number beside its slider.
enum class ImageEditorFilterValueRule {
    integer, // rounded half away from zero
    integerTimes100, // the value × 100, rounded
    oneDecimal, // "%.1f" in the C locale, as a text
    signedInteger, // "%+d" of the rounded value, as a text
};

enum class ImageEditorQuickFilterPlacement { none, slider, axis };

// The row the inspector (and maybe the quick filter panel) shows for a
// field: a slider for a number, a picker of its cases for a choice. No label
// key, no row.
struct ImageEditorFilterSettingRow {
    const char* labelKey = nullptr;
    const char* valueKey = nullptr;
    ImageEditorFilterValueRule rule = ImageEditorFilterValueRule::integer;
    // A picker's: its fixed width, 8 from its label; none: it fills the row.
    int valueWidth = 0;
    // "image-editor-filter-<name>"; the quick panel's row has "quick-" after
    // "filter-". nullptr: the row has none.
    const char* identifier = nullptr;
    bool identifiesSlider = false; // the inspector names the slider, not the row
    ImageEditorQuickFilterPlacement quick = ImageEditorQuickFilterPlacement::none;
    int quickValueWidth = 0;
    ImageEditorFilterSet shownBy{}; // none: the filters that read the field
};

// The automation schema's description: the text alone, or followed by
// " from <lower> to <upper>" of the stored range and the unit.
struct ImageEditorFilterSettingDescription {
    const char* text = nullptr;
    const char* unit = nullptr; // nullptr: the text alone
    bool withEditedRange = false; // then "; the UI uses <lower> to <upper>"
};

// What stands in for an optional field a record leaves out: (the strength,
// if it follows it, × `times`, if any) × factor × extent + offset; a flag is
// on for a nonzero offset, a choice takes its first case. The summary reads
// every one and clamps it into the stored range if asked; a control loaded
// from a record reads it too (rounded into the stored range when it follows
// the strength), and an override's panel shows it live while the override
// is none (clamped into the stored range when it follows the strength).
enum class ImageEditorFilterStandInExtent : std::uint8_t {
    one,
    halfCanvasWidth,
    halfCanvasHeight,
    pushReach, // the reach of a liquify push across the selected layer
};

struct ImageEditorFilterStandIn {
    bool followsStrength = false;
    double ImageEditorFilterSettings::*times = nullptr;
    double factor = 1;
    ImageEditorFilterStandInExtent extent = ImageEditorFilterStandInExtent::one;
    double offset = 0;
    bool clamped = false;

    // Left to right as written, so the value is exactly the formula's.
    [[nodiscard]] constexpr double value(double strength, double timesValue = 1, double extentValue = 1) const
    {
        if (!followsStrength && !times)
            return offset;
        return (followsStrength ? strength : 1) * timesValue * factor * extentValue + offset;
    }
    [[nodiscard]] constexpr bool flag() const { return offset != 0; }
};

// How the smart filter summary shows a field, as an argument of its filter's
// text in the table's order (a `last` one after the others); a variant,
// while the field is present, follows the filter's name in the text key. A
// needed field left out gives the filter's generic text.
enum class ImageEditorFilterSummaryText : std::uint8_t { none, value, choice, flag, variant };

struct ImageEditorFilterSettingSummary {
    ImageEditorFilterSummaryText text = ImageEditorFilterSummaryText::none;
    ImageEditorFilterValueRule rule = ImageEditorFilterValueRule::integer;
    bool needed = false;
    const char* on = nullptr; // a flag's text keys, or the variant
    const char* off = nullptr;
    bool last = false;
    ImageEditorFilterSet shownBy{}; // none: the filters that read the field
};

// One stored field of the filter settings, declared once: the stored and the
// automation key, the filters whose settings take it (every filter for a
// normalised fraction), the range and step of a number, the schema's
// description, the panels' row, what stands in for it when absent and the
// summary's argument.
struct ImageEditorFilterSettingField {
    QLatin1StringView key{};
    QLatin1StringView scriptKey{}; // empty: the stored key
    ImageEditorFilterSet readBy{};
    NumberSetting number{};
    ImageEditorFilterSettingDescription description{};
    ImageEditorFilterSettingRow row{};
    ImageEditorFilterStandIn absent{};
    ImageEditorFilterSettingSummary summary{};

    [[nodiscard]] constexpr QLatin1StringView automationKey() const { return scriptKey.size() ? scriptKey : key; }
    [[nodiscard]] constexpr ImageEditorFilterSet rowShownBy() const { return row.shownBy.bits ? row.shownBy : readBy; }
    [[nodiscard]] constexpr ImageEditorFilterSet summaryShownBy() const
    {
        return summary.shownBy.bits ? summary.shownBy : readBy;
    }
};

template <typename Member>
struct ImageEditorFilterSettingEntry {
    Member ImageEditorFilterSettings::*member;
    ImageEditorFilterSettingField field;
};

namespace ImageEditorFilterSettingTable {

using F = ImageEditorFilter;
using R = ImageEditorFilterValueRule;
using Q = ImageEditorQuickFilterPlacement;
inline constexpr ImageEditorFilterSet everyFilter{~std::uint32_t(0)};

template <typename... Filters>
constexpr ImageEditorFilterSet only(Filters... filters)
{
    return ImageEditorFilterSet::of(filters...);
}

using Sum = ImageEditorFilterSummaryText;
using X = ImageEditorFilterStandInExtent;
using S = ImageEditorFilterSettings;

constexpr ImageEditorFilterStandIn constant(double value) { return {.offset = value}; }
constexpr ImageEditorFilterStandIn strength(double factor, double offset = 0, bool clamped = false)
{
    return {.followsStrength = true, .factor = factor, .offset = offset, .clamped = clamped};
}
constexpr ImageEditorFilterStandIn strengthTimes(double S::*times, double factor, X extent = X::one)
{
    return {.followsStrength = true, .times = times, .factor = factor, .extent = extent};
}
constexpr ImageEditorFilterStandIn fieldTimes(double S::*times, double factor)
{
    return {.times = times, .factor = factor};
}

constexpr ImageEditorFilterSettingSummary shown(R rule, ImageEditorFilterSet shownBy = {})
{
    return {.text = Sum::value, .rule = rule, .shownBy = shownBy};
}
constexpr ImageEditorFilterSettingSummary needed(R rule) { return {.text = Sum::value, .rule = rule, .needed = true}; }
constexpr ImageEditorFilterSettingSummary flag(const char* on, const char* off, bool last = false)
{
    return {.text = Sum::flag, .on = on, .off = off, .last = last};
}

template <typename Member>
constexpr ImageEditorFilterSettingEntry<Member> entry(Member ImageEditorFilterSettings::*member,
                                                      ImageEditorFilterSettingField field)
{
    return {member, field};
}

#define NILT_FIELD(name, ...)                                                                                          \
    entry(&ImageEditorFilterSettings::name, ImageEditorFilterSettingField{.key = QLatin1StringView(#name), __VA_ARGS__})

// The stored fields in writing order; the rendering scale is never stored.
inline constexpr std::tuple fields{
    // The controls start above 0: a zero radius is a file's or a script's.
    NILT_FIELD(gaussianBlurRadius, .readBy = only(F::gaussianBlur), .number = {{0, 1000}, {0.1, 1000}, 0.1},
               .description = {"Gaussian Blur radius", " pixels", true},
               .row = {"imageEditor.filter.gaussianBlurRadius", "imageEditor.filter.gaussianBlurRadiusValue",
                       R::oneDecimal, 60, "image-editor-filter-gaussian-blur-radius", false, Q::slider, 64},
               .absent = strength(18), .summary = needed(R::oneDecimal)),
    NILT_FIELD(sharpenAmountPercent, .readBy = only(F::sharpen), .number = numberSetting(0, 200),
               .description = {"Sharpen amount", " percent"},
               .row = {"imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue", R::integer, 54,
                       "image-editor-filter-sharpen-amount", false, Q::slider, 52},
               .absent = strength(150), .summary = shown(R::integer)),
    NILT_FIELD(highPassRadius, .readBy = only(F::highPass), .number = numberSetting(1, 1000),
               .description = {"High Pass radius", " pixels"},
               .row = {"imageEditor.filter.highPassRadius", "imageEditor.filter.highPassRadiusValue", R::integer, 54,
                       "image-editor-filter-high-pass-radius", false, Q::slider, 62},
               .absent = strength(9, 1), .summary = shown(R::integer)),
    NILT_FIELD(highPassGainPercent, .readBy = only(F::highPass), .number = numberSetting(0, 400),
               .description = {"High Pass detail gain", " percent; new UI filters use 100 percent"},
               .summary = {.text = Sum::variant, .on = "Radius"}),
    NILT_FIELD(morphologyRadius, .readBy = only(F::minimum, F::maximum), .number = numberSetting(1, 256),
               .description = {"Minimum or Maximum radius in pixels"},
               .row = {"imageEditor.filter.morphologyRadius", "imageEditor.filter.morphologyRadiusValue", R::integer,
                       54, "image-editor-filter-morphology-radius", false, Q::slider, 52},
               .absent = strength(4, 1), .summary = shown(R::integer)),
    NILT_FIELD(pixelateCellSize, .readBy = only(F::pixelate), .number = numberSetting(2, 200),
               .description = {"Pixelate or Mosaic cell size in pixels"},
               .row = {"imageEditor.filter.pixelateCellSize", "imageEditor.filter.pixelateCellSizeValue", R::integer,
                       54, "image-editor-filter-pixelate-cell-size", false, Q::slider, 52},
               .absent = strength(32, 2), .summary = needed(R::integer)),
    NILT_FIELD(addNoiseAmountPercent, .readBy = only(F::addNoise), .number = numberSetting(0.1, 400, 0.1),
               .description = {"Add Noise amount", " percent"},
               .row = {"imageEditor.filter.addNoiseAmount", "imageEditor.filter.addNoiseAmountValue", R::oneDecimal, 62,
                       "image-editor-filter-add-noise-amount", false, Q::slider, 62},
               .absent = strength(100), .summary = shown(R::oneDecimal)),
    NILT_FIELD(addNoiseMonochromatic, .readBy = only(F::addNoise),
               .description = {"Use one shared Add Noise value for RGB channels"}, .absent = constant(1),
               .summary = flag("imageEditor.filter.addNoiseMonochromatic", "imageEditor.filter.addNoiseColor", true)),
    NILT_FIELD(addNoiseDistribution, .readBy = only(F::addNoise), .description = {"Add Noise distribution"},
               .row = {.labelKey = "imageEditor.filter.addNoiseDistribution",
                       .identifier = "image-editor-filter-add-noise-distribution"},
               .summary = {.text = Sum::choice}),
    NILT_FIELD(motionBlurAngleDegrees, .readBy = only(F::motionBlur), .number = numberSetting(-180, 180),
               .description = {"Motion Blur angle in degrees"},
               .row = {"imageEditor.filter.motionBlurAngle", "imageEditor.filter.motionBlurAngleValue", R::integer, 54,
                       "image-editor-filter-motion-blur-angle"},
               .summary = needed(R::integer)),
    NILT_FIELD(motionBlurDistance, .readBy = only(F::motionBlur), .number = numberSetting(1, 999),
               .description = {"Motion Blur distance in pixels"},
               .row = {"imageEditor.filter.motionBlurDistance", "imageEditor.filter.motionBlurDistanceValue",
                       R::integer, 54, "image-editor-filter-motion-blur-distance", false, Q::slider, 62},
               .absent = strength(28), .summary = needed(R::integer)),
    NILT_FIELD(embossAngleDegrees, .readBy = only(F::emboss), .number = numberSetting(-180, 180),
               .description = {"Emboss light angle in degrees"},
               .row = {"imageEditor.filter.embossAngle", "imageEditor.filter.embossAngleValue", R::integer, 54,
                       "image-editor-filter-emboss-angle"},
               .absent = constant(135), .summary = needed(R::integer)),
    NILT_FIELD(embossHeight, .readBy = only(F::emboss), .number = numberSetting(1, 10),
               .description = {"Emboss relief height in pixels"},
               .row = {"imageEditor.filter.embossHeight", "imageEditor.filter.embossHeightValue", R::integer, 54,
                       "image-editor-filter-emboss-height", false, Q::slider, 52},
               .absent = constant(3), .summary = needed(R::integer)),
    NILT_FIELD(vignetteAmountPercent, .readBy = only(F::vignette), .number = numberSetting(-100, 100),
               .description = {"Vignette amount", " percent"},
               .row = {"imageEditor.filter.vignetteAmount", "imageEditor.filter.vignetteAmountValue", R::signedInteger,
                       52, "image-editor-filter-vignette-amount", false, Q::slider, 52},
               .absent = strength(-85), .summary = shown(R::signedInteger)),
    NILT_FIELD(vignetteMidpoint, .readBy = only(F::vignette), .number = numberSetting(0, 0.95, 0.01),
               .description = {"Vignette midpoint", ""},
               .row = {"imageEditor.filter.vignetteMidpoint", "imageEditor.filter.vignetteMidpointValue",
                       R::integerTimes100, 48, "image-editor-filter-vignette-midpoint"},
               .absent = constant(0.28), .summary = shown(R::integerTimes100)),
    NILT_FIELD(oilPaintRadius, .readBy = only(F::oilPaint), .number = numberSetting(1, 10),
               .description = {"Oil Paint brush radius in pixels"},
               .row = {"imageEditor.filter.oilPaintRadius", "imageEditor.filter.oilPaintRadiusValue", R::integer, 48,
                       "image-editor-filter-oil-paint-radius", false, Q::slider, 52},
               .absent = strength(5, 1), .summary = shown(R::integer)),
    NILT_FIELD(oilPaintTonalLevels, .readBy = only(F::oilPaint), .number = numberSetting(6, 18),
               .description = {"Oil Paint tonal aggregation levels"},
               .row = {"imageEditor.filter.oilPaintTonalLevels", "imageEditor.filter.oilPaintTonalLevelsValue",
                       R::integer, 48, "image-editor-filter-oil-paint-tonal-levels"},
               .absent = strength(-10, 18), .summary = shown(R::integer)),
    NILT_FIELD(oilPaintStylization, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint stylization", ""},
               .row = {"imageEditor.filter.oilPaintStylization", "imageEditor.filter.oilPaintStylizationValue",
                       R::oneDecimal, 48, "image-editor-filter-oil-paint-stylization"},
               .absent = constant(10), .summary = shown(R::oneDecimal)),
    NILT_FIELD(oilPaintCleanliness, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint cleanliness", ""},
               .row = {"imageEditor.filter.oilPaintCleanliness", "imageEditor.filter.oilPaintCleanlinessValue",
                       R::oneDecimal, 48, "image-editor-filter-oil-paint-cleanliness"},
               .summary = shown(R::oneDecimal)),
    NILT_FIELD(oilPaintBristleDetail, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint bristle detail", ""},
               .row = {"imageEditor.filter.oilPaintBristleDetail", "imageEditor.filter.oilPaintBristleDetailValue",
                       R::oneDecimal, 48, "image-editor-filter-oil-paint-bristle-detail"},
               .summary = shown(R::oneDecimal)),
    NILT_FIELD(oilPaintShine, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint directional shine", ""},
               .row = {"imageEditor.filter.oilPaintShine", "imageEditor.filter.oilPaintShineValue", R::oneDecimal, 48,
                       "image-editor-filter-oil-paint-shine"},
               .summary = shown(R::oneDecimal)),
    NILT_FIELD(oilPaintLightingAngleDegrees, .readBy = only(F::oilPaint), .number = numberSetting(-180, 180),
               .description = {"Oil Paint lighting angle in degrees"},
               .row = {"imageEditor.filter.oilPaintLightingAngle", "imageEditor.filter.oilPaintLightingAngleValue",
                       R::integer, 48, "image-editor-filter-oil-paint-lighting-angle"},
               .absent = constant(135), .summary = shown(R::integer)),
    NILT_FIELD(oilPaintLightingEnabled, .readBy = only(F::oilPaint),
               .description = {"Whether Oil Paint lighting is enabled"}, .absent = constant(1),
               .summary = flag("imageEditor.filter.oilPaintLightingOn", "imageEditor.filter.oilPaintLightingOff")),
    NILT_FIELD(unsharpAmountPercent, .readBy = only(F::unsharpMask), .number = numberSetting(1, 500),
               .description = {"Unsharp Mask amount", " percent"},
               .row = {"imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue", R::integer, 54,
                       "image-editor-filter-unsharp-amount", false, Q::slider, 52},
               .absent = strength(180, 60, true), .summary = shown(R::integer)),
    NILT_FIELD(unsharpRadiusPixels, .readBy = only(F::unsharpMask), .number = numberSetting(0.1, 250, 0.1),
               .description = {"Precise Unsharp Mask radius", " pixels"},
               .row = {"imageEditor.filter.unsharpRadius", "imageEditor.filter.unsharpRadiusValue", R::oneDecimal, 44,
                       "image-editor-filter-unsharp-radius"},
               .absent = fieldTimes(&S::unsharpRadius, 1), .summary = shown(R::oneDecimal)),
    NILT_FIELD(unsharpThresholdLevels, .readBy = only(F::unsharpMask), .number = numberSetting(0, 255),
               .description = {"Precise Unsharp Mask threshold", " levels"},
               .row = {"imageEditor.filter.unsharpThreshold", "imageEditor.filter.unsharpThresholdValue", R::integer,
                       44, "image-editor-filter-unsharp-threshold"},
               .absent = fieldTimes(&S::unsharpThreshold, 255), .summary = shown(R::integer)),
    NILT_FIELD(unsharpRadius, .readBy = everyFilter, .number = numberSetting(0.5, 5),
               .description = {"Unsharp radius"}),
    NILT_FIELD(unsharpThreshold, .readBy = everyFilter, .number = numberSetting(0, 1),
               .description = {"Unsharp threshold"}),
    NILT_FIELD(liquifyPushXPixels, .readBy = only(F::liquifyPush), .number = numberSetting(-9999, 9999),
               .description = {"Horizontal Liquify Push displacement", " pixels"},
               .row = {"imageEditor.filter.liquifyPushX", "imageEditor.filter.liquifyPushValue", R::signedInteger, 44,
                       "image-editor-filter-liquify-push-x-pixels", true, Q::axis, 62},
               .absent = strengthTimes(&S::liquifyPushX, 1, X::pushReach), .summary = shown(R::signedInteger)),
    NILT_FIELD(liquifyPushYPixels, .readBy = only(F::liquifyPush), .number = numberSetting(-9999, 9999),
               .description = {"Vertical Liquify Push displacement", " pixels"},
               .row = {"imageEditor.filter.liquifyPushY", "imageEditor.filter.liquifyPushValue", R::signedInteger, 44,
                       "image-editor-filter-liquify-push-y-pixels", true, Q::axis, 62},
               .absent = strengthTimes(&S::liquifyPushY, 1, X::pushReach), .summary = shown(R::signedInteger)),
    NILT_FIELD(liquifyPushX, .readBy = everyFilter, .number = numberSetting(-1, 1),
               .description = {"Liquify horizontal push"}),
    NILT_FIELD(liquifyPushY, .readBy = everyFilter, .number = numberSetting(-1, 1),
               .description = {"Liquify vertical push"}),
    NILT_FIELD(liquifyTwirlAngleDegrees, .readBy = only(F::liquifyTwirl), .number = numberSetting(-999, 999),
               .description = {"Twirl angle", " degrees"},
               .row = {"imageEditor.filter.liquifyTwirlAngle", "imageEditor.filter.liquifyTwirlValue", R::signedInteger,
                       44, "image-editor-filter-liquify-twirl-angle", true, Q::slider, 52},
               .absent = strengthTimes(&S::liquifyTwirlAngle, 270), .summary = shown(R::signedInteger)),
    NILT_FIELD(liquifyTwirlAngle, .scriptKey = QLatin1StringView("twirlAngle"), .readBy = everyFilter,
               .number = numberSetting(-1, 1), .description = {"Twirl angle"}),
    NILT_FIELD(liquifyBulgeAmountPercent, .readBy = only(F::liquifyPuckerBloat), .number = numberSetting(-100, 100),
               .description = {"Pucker/Bloat amount", " percent"},
               .row = {"imageEditor.filter.liquifyBulgeAmount", "imageEditor.filter.liquifyBulgeValue",
                       R::signedInteger, 44, "image-editor-filter-liquify-bulge-amount", true, Q::slider, 52},
               .absent = strengthTimes(&S::liquifyBulgeAmount, 100), .summary = shown(R::signedInteger)),
    NILT_FIELD(liquifyBulgeAmount, .scriptKey = QLatin1StringView("bulgeAmount"), .readBy = everyFilter,
               .number = numberSetting(-1, 1), .description = {"Bulge amount"}),
    NILT_FIELD(offsetXPixels, .readBy = only(F::offset), .number = numberSetting(-9999, 9999),
               .description = {"Horizontal Offset", " pixels"},
               .row = {"imageEditor.filter.offsetX", "imageEditor.filter.offsetValue", R::signedInteger, 44,
                       "image-editor-filter-offset-x-pixels", true, Q::axis, 62},
               .absent = strengthTimes(&S::offsetX, 1, X::halfCanvasWidth), .summary = shown(R::signedInteger)),
    NILT_FIELD(offsetYPixels, .readBy = only(F::offset), .number = numberSetting(-9999, 9999),
               .description = {"Vertical Offset", " pixels"},
               .row = {"imageEditor.filter.offsetY", "imageEditor.filter.offsetValue", R::signedInteger, 44,
                       "image-editor-filter-offset-y-pixels", true, Q::axis, 62},
               .absent = strengthTimes(&S::offsetY, 1, X::halfCanvasHeight), .summary = shown(R::signedInteger)),
    NILT_FIELD(offsetX, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Horizontal offset"}),
    NILT_FIELD(offsetY, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Vertical offset"}),
    NILT_FIELD(offsetUndefinedAreaMode, .readBy = everyFilter,
               .description = {"How Offset fills pixels shifted beyond the canvas"},
               .row = {.labelKey = "imageEditor.filter.offsetUndefinedAreas",
                       .valueWidth = 176,
                       .identifier = "image-editor-filter-offset-undefined-area-mode",
                       .shownBy = only(F::offset)},
               .summary = {.text = Sum::choice, .shownBy = only(F::offset)}),
    NILT_FIELD(waveAmplitudePercent, .readBy = only(F::wave), .number = numberSetting(-100, 100),
               .description = {"Wave amplitude", " percent"},
               .row = {"imageEditor.filter.waveAmplitude", "imageEditor.filter.waveAmplitudeValue", R::signedInteger,
                       44, "image-editor-filter-wave-amplitude", true, Q::slider, 52},
               .absent = strengthTimes(&S::waveAmplitude, 100), .summary = shown(R::signedInteger)),
    NILT_FIELD(waveAmplitude, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Wave amplitude"}),
    NILT_FIELD(waveFrequency, .readBy = everyFilter, .number = numberSetting(0, 1, 0.05),
               .description = {"Wave frequency"},
               .row = {"imageEditor.filter.waveFrequency", "imageEditor.filter.waveFrequencyValue", R::integerTimes100,
                       44, nullptr, false, Q::none, 0, only(F::wave)},
               .summary = shown(R::integerTimes100, only(F::wave))),
    NILT_FIELD(rippleAmountPercent, .readBy = only(F::ripple), .number = numberSetting(-100, 100),
               .description = {"Ripple amount", " percent"},
               .row = {"imageEditor.filter.rippleAmount", "imageEditor.filter.rippleAmountValue", R::signedInteger, 44,
                       "image-editor-filter-ripple-amount", true, Q::slider, 52},
               .absent = strengthTimes(&S::rippleAmount, 100), .summary = shown(R::signedInteger)),
    NILT_FIELD(rippleAmount, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Ripple amount"}),
    NILT_FIELD(rippleFrequency, .readBy = everyFilter, .number = numberSetting(0, 1, 0.05),
               .description = {"Ripple frequency"},
               .row = {"imageEditor.filter.rippleFrequency", "imageEditor.filter.rippleFrequencyValue",
                       R::integerTimes100, 44, nullptr, false, Q::none, 0, only(F::ripple)},
               .summary = shown(R::integerTimes100, only(F::ripple))),
    NILT_FIELD(pinchAmountPercent, .readBy = only(F::pinch), .number = numberSetting(-100, 100),
               .description = {"Pinch amount", " percent"},
               .row = {"imageEditor.filter.pinchAmount", "imageEditor.filter.pinchAmountValue", R::signedInteger, 52,
                       "image-editor-filter-pinch-amount", false, Q::slider, 52},
               .absent = strengthTimes(&S::pinchAmount, 100), .summary = shown(R::signedInteger)),
    NILT_FIELD(pinchAmount, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Pinch amount"}),
    NILT_FIELD(spherizeAmountPercent, .readBy = only(F::spherize), .number = numberSetting(-100, 100),
               .description = {"Spherize amount", " percent"},
               .row = {"imageEditor.filter.spherizeAmount", "imageEditor.filter.spherizeAmountValue", R::signedInteger,
                       52, "image-editor-filter-spherize-amount", false, Q::slider, 52},
               .absent = strengthTimes(&S::spherizeAmount, 100), .summary = shown(R::signedInteger)),
    NILT_FIELD(spherizeAmount, .readBy = everyFilter, .number = numberSetting(-1, 1),
               .description = {"Spherize amount"}),
    NILT_FIELD(lensDistortionAmountPercent, .readBy = only(F::lensCorrection), .number = numberSetting(-100, 100),
               .description = {"Lens distortion amount", " percent"},
               .row = {"imageEditor.filter.lensDistortion", "imageEditor.filter.lensDistortionValue", R::signedInteger,
                       52, "image-editor-filter-lens-distortion-amount", false, Q::slider, 52},
               .absent = strengthTimes(&S::lensDistortion, 100), .summary = shown(R::signedInteger)),
    NILT_FIELD(lensDistortion, .readBy = everyFilter, .number = numberSetting(-1, 1),
               .description = {"Lens distortion correction"}),
};

#undef NILT_FIELD

} // namespace ImageEditorFilterSettingTable

inline constexpr std::size_t filterSettingFieldCount =
    std::tuple_size_v<decltype(ImageEditorFilterSettingTable::fields)>;

// `visit(member, field)` for every stored field, in writing order.
template <typename Visit>
constexpr void forEachFilterSettingField(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.field), ...); },
               ImageEditorFilterSettingTable::fields);
}

} // namespace nilt
