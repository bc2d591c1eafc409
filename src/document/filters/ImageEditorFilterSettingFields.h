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

// The slider row the inspector (and maybe the quick filter panel) shows for
// a number; no label key, no row.
struct ImageEditorFilterSettingRow {
    const char* labelKey = nullptr;
    const char* valueKey = nullptr;
    ImageEditorFilterValueRule rule = ImageEditorFilterValueRule::integer;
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

// One stored field of the filter settings, declared once: the stored and the
// automation key, the filters whose settings take it (every filter for a
// normalised fraction), the range and step of a number, the schema's
// description and the panels' row.
struct ImageEditorFilterSettingField {
    QLatin1StringView key{};
    QLatin1StringView scriptKey{}; // empty: the stored key
    ImageEditorFilterSet readBy{};
    NumberSetting number{};
    ImageEditorFilterSettingDescription description{};
    ImageEditorFilterSettingRow row{};

    [[nodiscard]] constexpr QLatin1StringView automationKey() const { return scriptKey.size() ? scriptKey : key; }
    [[nodiscard]] constexpr ImageEditorFilterSet rowShownBy() const { return row.shownBy.bits ? row.shownBy : readBy; }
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
                       R::oneDecimal, 60, "image-editor-filter-gaussian-blur-radius", false, Q::slider, 64}),
    NILT_FIELD(sharpenAmountPercent, .readBy = only(F::sharpen), .number = numberSetting(0, 200),
               .description = {"Sharpen amount", " percent"},
               .row = {"imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue", R::integer, 54,
                       "image-editor-filter-sharpen-amount", false, Q::slider, 52}),
    NILT_FIELD(highPassRadius, .readBy = only(F::highPass), .number = numberSetting(1, 1000),
               .description = {"High Pass radius", " pixels"},
               .row = {"imageEditor.filter.highPassRadius", "imageEditor.filter.highPassRadiusValue", R::integer, 54,
                       "image-editor-filter-high-pass-radius", false, Q::slider, 62}),
    NILT_FIELD(highPassGainPercent, .readBy = only(F::highPass), .number = numberSetting(0, 400),
               .description = {"High Pass detail gain", " percent; new UI filters use 100 percent"}),
    NILT_FIELD(morphologyRadius, .readBy = only(F::minimum, F::maximum), .number = numberSetting(1, 256),
               .description = {"Minimum or Maximum radius in pixels"},
               .row = {"imageEditor.filter.morphologyRadius", "imageEditor.filter.morphologyRadiusValue", R::integer,
                       54, "image-editor-filter-morphology-radius", false, Q::slider, 52}),
    NILT_FIELD(pixelateCellSize, .readBy = only(F::pixelate), .number = numberSetting(2, 200),
               .description = {"Pixelate or Mosaic cell size in pixels"},
               .row = {"imageEditor.filter.pixelateCellSize", "imageEditor.filter.pixelateCellSizeValue", R::integer,
                       54, "image-editor-filter-pixelate-cell-size", false, Q::slider, 52}),
    NILT_FIELD(addNoiseAmountPercent, .readBy = only(F::addNoise), .number = numberSetting(0.1, 400, 0.1),
               .description = {"Add Noise amount", " percent"},
               .row = {"imageEditor.filter.addNoiseAmount", "imageEditor.filter.addNoiseAmountValue", R::oneDecimal, 62,
                       "image-editor-filter-add-noise-amount", false, Q::slider, 62}),
    NILT_FIELD(addNoiseMonochromatic, .readBy = only(F::addNoise),
               .description = {"Use one shared Add Noise value for RGB channels"}),
    NILT_FIELD(addNoiseDistribution, .readBy = only(F::addNoise), .description = {"Add Noise distribution"}),
    NILT_FIELD(motionBlurAngleDegrees, .readBy = only(F::motionBlur), .number = numberSetting(-180, 180),
               .description = {"Motion Blur angle in degrees"},
               .row = {"imageEditor.filter.motionBlurAngle", "imageEditor.filter.motionBlurAngleValue", R::integer, 54,
                       "image-editor-filter-motion-blur-angle"}),
    NILT_FIELD(motionBlurDistance, .readBy = only(F::motionBlur), .number = numberSetting(1, 999),
               .description = {"Motion Blur distance in pixels"},
               .row = {"imageEditor.filter.motionBlurDistance", "imageEditor.filter.motionBlurDistanceValue",
                       R::integer, 54, "image-editor-filter-motion-blur-distance", false, Q::slider, 62}),
    NILT_FIELD(embossAngleDegrees, .readBy = only(F::emboss), .number = numberSetting(-180, 180),
               .description = {"Emboss light angle in degrees"},
               .row = {"imageEditor.filter.embossAngle", "imageEditor.filter.embossAngleValue", R::integer, 54,
                       "image-editor-filter-emboss-angle"}),
    NILT_FIELD(embossHeight, .readBy = only(F::emboss), .number = numberSetting(1, 10),
               .description = {"Emboss relief height in pixels"},
               .row = {"imageEditor.filter.embossHeight", "imageEditor.filter.embossHeightValue", R::integer, 54,
                       "image-editor-filter-emboss-height", false, Q::slider, 52}),
    NILT_FIELD(vignetteAmountPercent, .readBy = only(F::vignette), .number = numberSetting(-100, 100),
               .description = {"Vignette amount", " percent"},
               .row = {"imageEditor.filter.vignetteAmount", "imageEditor.filter.vignetteAmountValue", R::signedInteger,
                       52, "image-editor-filter-vignette-amount", false, Q::slider, 52}),
    NILT_FIELD(vignetteMidpoint, .readBy = only(F::vignette), .number = numberSetting(0, 0.95, 0.01),
               .description = {"Vignette midpoint", ""},
               .row = {"imageEditor.filter.vignetteMidpoint", "imageEditor.filter.vignetteMidpointValue",
                       R::integerTimes100, 48, "image-editor-filter-vignette-midpoint"}),
    NILT_FIELD(oilPaintRadius, .readBy = only(F::oilPaint), .number = numberSetting(1, 10),
               .description = {"Oil Paint brush radius in pixels"},
               .row = {"imageEditor.filter.oilPaintRadius", "imageEditor.filter.oilPaintRadiusValue", R::integer, 48,
                       "image-editor-filter-oil-paint-radius", false, Q::slider, 52}),
    NILT_FIELD(oilPaintTonalLevels, .readBy = only(F::oilPaint), .number = numberSetting(6, 18),
               .description = {"Oil Paint tonal aggregation levels"},
               .row = {"imageEditor.filter.oilPaintTonalLevels", "imageEditor.filter.oilPaintTonalLevelsValue",
                       R::integer, 48, "image-editor-filter-oil-paint-tonal-levels"}),
    NILT_FIELD(oilPaintStylization, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint stylization", ""},
               .row = {"imageEditor.filter.oilPaintStylization", "imageEditor.filter.oilPaintStylizationValue",
                       R::oneDecimal, 48, "image-editor-filter-oil-paint-stylization"}),
    NILT_FIELD(oilPaintCleanliness, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint cleanliness", ""},
               .row = {"imageEditor.filter.oilPaintCleanliness", "imageEditor.filter.oilPaintCleanlinessValue",
                       R::oneDecimal, 48, "image-editor-filter-oil-paint-cleanliness"}),
    NILT_FIELD(oilPaintBristleDetail, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint bristle detail", ""},
               .row = {"imageEditor.filter.oilPaintBristleDetail", "imageEditor.filter.oilPaintBristleDetailValue",
                       R::oneDecimal, 48, "image-editor-filter-oil-paint-bristle-detail"}),
    NILT_FIELD(oilPaintShine, .readBy = only(F::oilPaint), .number = numberSetting(0, 10, 0.1),
               .description = {"Oil Paint directional shine", ""},
               .row = {"imageEditor.filter.oilPaintShine", "imageEditor.filter.oilPaintShineValue", R::oneDecimal, 48,
                       "image-editor-filter-oil-paint-shine"}),
    NILT_FIELD(oilPaintLightingAngleDegrees, .readBy = only(F::oilPaint), .number = numberSetting(-180, 180),
               .description = {"Oil Paint lighting angle in degrees"},
               .row = {"imageEditor.filter.oilPaintLightingAngle", "imageEditor.filter.oilPaintLightingAngleValue",
                       R::integer, 48, "image-editor-filter-oil-paint-lighting-angle"}),
    NILT_FIELD(oilPaintLightingEnabled, .readBy = only(F::oilPaint),
               .description = {"Whether Oil Paint lighting is enabled"}),
    NILT_FIELD(unsharpAmountPercent, .readBy = only(F::unsharpMask), .number = numberSetting(1, 500),
               .description = {"Unsharp Mask amount", " percent"},
               .row = {"imageEditor.filter.unsharpAmount", "imageEditor.filter.unsharpAmountValue", R::integer, 54,
                       "image-editor-filter-unsharp-amount", false, Q::slider, 52}),
    NILT_FIELD(unsharpRadiusPixels, .readBy = only(F::unsharpMask), .number = numberSetting(0.1, 250, 0.1),
               .description = {"Precise Unsharp Mask radius", " pixels"},
               .row = {"imageEditor.filter.unsharpRadius", "imageEditor.filter.unsharpRadiusValue", R::oneDecimal, 44,
                       "image-editor-filter-unsharp-radius"}),
    NILT_FIELD(unsharpThresholdLevels, .readBy = only(F::unsharpMask), .number = numberSetting(0, 255),
               .description = {"Precise Unsharp Mask threshold", " levels"},
               .row = {"imageEditor.filter.unsharpThreshold", "imageEditor.filter.unsharpThresholdValue", R::integer,
                       44, "image-editor-filter-unsharp-threshold"}),
    NILT_FIELD(unsharpRadius, .readBy = everyFilter, .number = numberSetting(0.5, 5),
               .description = {"Unsharp radius"}),
    NILT_FIELD(unsharpThreshold, .readBy = everyFilter, .number = numberSetting(0, 1),
               .description = {"Unsharp threshold"}),
    NILT_FIELD(liquifyPushXPixels, .readBy = only(F::liquifyPush), .number = numberSetting(-9999, 9999),
               .description = {"Horizontal Liquify Push displacement", " pixels"},
               .row = {"imageEditor.filter.liquifyPushX", "imageEditor.filter.liquifyPushValue", R::signedInteger, 44,
                       "image-editor-filter-liquify-push-x-pixels", true, Q::axis, 62}),
    NILT_FIELD(liquifyPushYPixels, .readBy = only(F::liquifyPush), .number = numberSetting(-9999, 9999),
               .description = {"Vertical Liquify Push displacement", " pixels"},
               .row = {"imageEditor.filter.liquifyPushY", "imageEditor.filter.liquifyPushValue", R::signedInteger, 44,
                       "image-editor-filter-liquify-push-y-pixels", true, Q::axis, 62}),
    NILT_FIELD(liquifyPushX, .readBy = everyFilter, .number = numberSetting(-1, 1),
               .description = {"Liquify horizontal push"}),
    NILT_FIELD(liquifyPushY, .readBy = everyFilter, .number = numberSetting(-1, 1),
               .description = {"Liquify vertical push"}),
    NILT_FIELD(liquifyTwirlAngleDegrees, .readBy = only(F::liquifyTwirl), .number = numberSetting(-999, 999),
               .description = {"Twirl angle", " degrees"},
               .row = {"imageEditor.filter.liquifyTwirlAngle", "imageEditor.filter.liquifyTwirlValue", R::signedInteger,
                       44, "image-editor-filter-liquify-twirl-angle", true, Q::slider, 52}),
    NILT_FIELD(liquifyTwirlAngle, .scriptKey = QLatin1StringView("twirlAngle"), .readBy = everyFilter,
               .number = numberSetting(-1, 1), .description = {"Twirl angle"}),
    NILT_FIELD(liquifyBulgeAmountPercent, .readBy = only(F::liquifyPuckerBloat), .number = numberSetting(-100, 100),
               .description = {"Pucker/Bloat amount", " percent"},
               .row = {"imageEditor.filter.liquifyBulgeAmount", "imageEditor.filter.liquifyBulgeValue",
                       R::signedInteger, 44, "image-editor-filter-liquify-bulge-amount", true, Q::slider, 52}),
    NILT_FIELD(liquifyBulgeAmount, .scriptKey = QLatin1StringView("bulgeAmount"), .readBy = everyFilter,
               .number = numberSetting(-1, 1), .description = {"Bulge amount"}),
    NILT_FIELD(offsetXPixels, .readBy = only(F::offset), .number = numberSetting(-9999, 9999),
               .description = {"Horizontal Offset", " pixels"},
               .row = {"imageEditor.filter.offsetX", "imageEditor.filter.offsetValue", R::signedInteger, 44,
                       "image-editor-filter-offset-x-pixels", true, Q::axis, 62}),
    NILT_FIELD(offsetYPixels, .readBy = only(F::offset), .number = numberSetting(-9999, 9999),
               .description = {"Vertical Offset", " pixels"},
               .row = {"imageEditor.filter.offsetY", "imageEditor.filter.offsetValue", R::signedInteger, 44,
                       "image-editor-filter-offset-y-pixels", true, Q::axis, 62}),
    NILT_FIELD(offsetX, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Horizontal offset"}),
    NILT_FIELD(offsetY, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Vertical offset"}),
    NILT_FIELD(offsetUndefinedAreaMode, .readBy = everyFilter,
               .description = {"How Offset fills pixels shifted beyond the canvas"}),
    NILT_FIELD(waveAmplitudePercent, .readBy = only(F::wave), .number = numberSetting(-100, 100),
               .description = {"Wave amplitude", " percent"},
               .row = {"imageEditor.filter.waveAmplitude", "imageEditor.filter.waveAmplitudeValue", R::signedInteger,
                       44, "image-editor-filter-wave-amplitude", true, Q::slider, 52}),
    NILT_FIELD(waveAmplitude, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Wave amplitude"}),
    NILT_FIELD(waveFrequency, .readBy = everyFilter, .number = numberSetting(0, 1, 0.05),
               .description = {"Wave frequency"},
               .row = {"imageEditor.filter.waveFrequency", "imageEditor.filter.waveFrequencyValue", R::integerTimes100,
                       44, nullptr, false, Q::none, 0, only(F::wave)}),
    NILT_FIELD(rippleAmountPercent, .readBy = only(F::ripple), .number = numberSetting(-100, 100),
               .description = {"Ripple amount", " percent"},
               .row = {"imageEditor.filter.rippleAmount", "imageEditor.filter.rippleAmountValue", R::signedInteger, 44,
                       "image-editor-filter-ripple-amount", true, Q::slider, 52}),
    NILT_FIELD(rippleAmount, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Ripple amount"}),
    NILT_FIELD(rippleFrequency, .readBy = everyFilter, .number = numberSetting(0, 1, 0.05),
               .description = {"Ripple frequency"},
               .row = {"imageEditor.filter.rippleFrequency", "imageEditor.filter.rippleFrequencyValue",
                       R::integerTimes100, 44, nullptr, false, Q::none, 0, only(F::ripple)}),
    NILT_FIELD(pinchAmountPercent, .readBy = only(F::pinch), .number = numberSetting(-100, 100),
               .description = {"Pinch amount", " percent"},
               .row = {"imageEditor.filter.pinchAmount", "imageEditor.filter.pinchAmountValue", R::signedInteger, 52,
                       "image-editor-filter-pinch-amount", false, Q::slider, 52}),
    NILT_FIELD(pinchAmount, .readBy = everyFilter, .number = numberSetting(-1, 1), .description = {"Pinch amount"}),
    NILT_FIELD(spherizeAmountPercent, .readBy = only(F::spherize), .number = numberSetting(-100, 100),
               .description = {"Spherize amount", " percent"},
               .row = {"imageEditor.filter.spherizeAmount", "imageEditor.filter.spherizeAmountValue", R::signedInteger,
                       52, "image-editor-filter-spherize-amount", false, Q::slider, 52}),
    NILT_FIELD(spherizeAmount, .readBy = everyFilter, .number = numberSetting(-1, 1),
               .description = {"Spherize amount"}),
    NILT_FIELD(lensDistortionAmountPercent, .readBy = only(F::lensCorrection), .number = numberSetting(-100, 100),
               .description = {"Lens distortion amount", " percent"},
               .row = {"imageEditor.filter.lensDistortion", "imageEditor.filter.lensDistortionValue", R::signedInteger,
                       52, "image-editor-filter-lens-distortion-amount", false, Q::slider, 52}),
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
