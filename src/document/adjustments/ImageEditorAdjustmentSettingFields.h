#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentChannel.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/adjustments/ImageEditorAdjustmentValueText.h"
#include "platform/NumberSetting.h"

#include <QLatin1StringView>

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace nilt {

// The row an adjustment editor shows for a field: a slider for a number, a
// check box for a flag, a picker for a choice. No title key, no row of its
// own (levels and curves are edited through their channel). The channel
// mixer's four rows follow the shown output; the monochrome weights carry
// them. A caption heads the section this row opens; a custom row shows while
// the kind's preset is the custom one.
struct ImageEditorAdjustmentSettingRow {
    const char* titleKey = nullptr;
    ImageEditorAdjustmentValueText text = ImageEditorAdjustmentValueText::percent;
    const char* caption = nullptr;
    bool custom = false;
};

// How the layer value summary shows a field, as an argument of the kind's
// text "imageEditor.properties.<kind>LayerValue" in the table's order.
enum class ImageEditorAdjustmentSummaryText : std::uint8_t {
    none,
    percent, // × 100, rounded
    rounded,
    number, // as it is, for the text's own format
    title, // a choice's title
    loadedTableName, // a valid cube's name, in place of the custom preset's title
    keyVariant, // a flag: while on, `variant` goes before "LayerValue" in the key
};

struct ImageEditorAdjustmentSettingSummary {
    ImageEditorAdjustmentSummaryText text = ImageEditorAdjustmentSummaryText::none;
    const char* variant = nullptr;
    bool onlyInVariant = false;
};

// How a script sets a field: by its stored key or another one, with the
// automation schema's description (none for the curve point lists, which
// share one schema). A field no script sets is the panel's alone.
struct ImageEditorAdjustmentSettingScript {
    bool scripted = false;
    const char* description = nullptr;
    QLatin1StringView key{}; // empty: the stored key
};

// One stored field of the adjustment settings, declared once: the stored
// key, the kind that reads it, the range and step of a plain number (none
// where `normalized` has a rule of its own, or for what is no number), its
// place in a channel, the editor's row, the summary's argument and how a
// script sets it.
struct ImageEditorAdjustmentSettingField {
    QLatin1StringView key{};
    ImageEditorAdjustment kind{};
    NumberSetting number{};
    ImageEditorAdjustmentChannelPlace place{};
    ImageEditorAdjustmentSettingRow row{};
    ImageEditorAdjustmentSettingSummary summary{};
    ImageEditorAdjustmentSettingScript script{};

    [[nodiscard]] constexpr bool ranged() const { return number.step > 0; }
    // The key a script sets the field by; empty for none.
    [[nodiscard]] constexpr QLatin1StringView scriptKey() const
    {
        if (!script.scripted)
            return {};
        return script.key.size() ? script.key : key;
    }
};

template <typename Member>
struct ImageEditorAdjustmentSettingEntry {
    Member ImageEditorAdjustmentSettings::*member;
    ImageEditorAdjustmentSettingField field;
};

namespace ImageEditorAdjustmentSettingTable {

using A = ImageEditorAdjustment;
using V = ImageEditorAdjustmentValueText;
using Ch = ImageEditorAdjustmentChannel;
using P = ImageEditorAdjustmentChannelValue;
using Sum = ImageEditorAdjustmentSummaryText;

// Ranges shared by a family of fields.
inline constexpr NumberSetting curvesTone = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting colorBalanceShift = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting blackWhiteMix = numberSetting(0, 2, 0.05);
inline constexpr NumberSetting channelMixerWeight = numberSetting(-2, 2, 0.05);
inline constexpr NumberSetting channelMixerConstant = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting fraction = numberSetting(0, 1, 0.05);

constexpr ImageEditorAdjustmentSettingScript scripted(const char* description, QLatin1StringView key = {})
{
    return {true, description, key};
}

template <typename Member>
constexpr ImageEditorAdjustmentSettingEntry<Member> entry(Member ImageEditorAdjustmentSettings::*member,
                                                          ImageEditorAdjustmentSettingField field)
{
    return {member, field};
}

#define NILT_FIELD(name, ...)                                                                                          \
    entry(&ImageEditorAdjustmentSettings::name,                                                                        \
          ImageEditorAdjustmentSettingField{.key = QLatin1StringView(#name), __VA_ARGS__})

// Every stored field, in the order the editors show them.
inline constexpr std::tuple fields{
    NILT_FIELD(levelsBlackPoint, .kind = A::levels, .place = {Ch::composite, P::blackPoint},
               .script = scripted("Levels black point")),
    NILT_FIELD(levelsGamma, .kind = A::levels, .place = {Ch::composite, P::gamma}, .script = scripted("Levels gamma")),
    NILT_FIELD(levelsWhitePoint, .kind = A::levels, .place = {Ch::composite, P::whitePoint},
               .script = scripted("Levels white point")),
    NILT_FIELD(levelsOutputBlackPoint, .kind = A::levels, .place = {Ch::composite, P::outputBlackPoint},
               .script = scripted("Levels output black point")),
    NILT_FIELD(levelsOutputWhitePoint, .kind = A::levels, .place = {Ch::composite, P::outputWhitePoint},
               .script = scripted("Levels output white point")),
    NILT_FIELD(levelsRedBlackPoint, .kind = A::levels, .place = {Ch::red, P::blackPoint},
               .script = scripted("Red channel black point")),
    NILT_FIELD(levelsRedGamma, .kind = A::levels, .place = {Ch::red, P::gamma},
               .script = scripted("Red channel gamma")),
    NILT_FIELD(levelsRedWhitePoint, .kind = A::levels, .place = {Ch::red, P::whitePoint},
               .script = scripted("Red channel white point")),
    NILT_FIELD(levelsRedOutputBlackPoint, .kind = A::levels, .place = {Ch::red, P::outputBlackPoint},
               .script = scripted("Red channel output black point")),
    NILT_FIELD(levelsRedOutputWhitePoint, .kind = A::levels, .place = {Ch::red, P::outputWhitePoint},
               .script = scripted("Red channel output white point")),
    NILT_FIELD(levelsGreenBlackPoint, .kind = A::levels, .place = {Ch::green, P::blackPoint},
               .script = scripted("Green channel black point")),
    NILT_FIELD(levelsGreenGamma, .kind = A::levels, .place = {Ch::green, P::gamma},
               .script = scripted("Green channel gamma")),
    NILT_FIELD(levelsGreenWhitePoint, .kind = A::levels, .place = {Ch::green, P::whitePoint},
               .script = scripted("Green channel white point")),
    NILT_FIELD(levelsGreenOutputBlackPoint, .kind = A::levels, .place = {Ch::green, P::outputBlackPoint},
               .script = scripted("Green channel output black point")),
    NILT_FIELD(levelsGreenOutputWhitePoint, .kind = A::levels, .place = {Ch::green, P::outputWhitePoint},
               .script = scripted("Green channel output white point")),
    NILT_FIELD(levelsBlueBlackPoint, .kind = A::levels, .place = {Ch::blue, P::blackPoint},
               .script = scripted("Blue channel black point")),
    NILT_FIELD(levelsBlueGamma, .kind = A::levels, .place = {Ch::blue, P::gamma},
               .script = scripted("Blue channel gamma")),
    NILT_FIELD(levelsBlueWhitePoint, .kind = A::levels, .place = {Ch::blue, P::whitePoint},
               .script = scripted("Blue channel white point")),
    NILT_FIELD(levelsBlueOutputBlackPoint, .kind = A::levels, .place = {Ch::blue, P::outputBlackPoint},
               .script = scripted("Blue channel output black point")),
    NILT_FIELD(levelsBlueOutputWhitePoint, .kind = A::levels, .place = {Ch::blue, P::outputWhitePoint},
               .script = scripted("Blue channel output white point")),
    NILT_FIELD(curvesShadows, .kind = A::curves, .number = curvesTone, .place = {Ch::composite, P::shadows},
               .script = scripted("Curves shadows")),
    NILT_FIELD(curvesMidtones, .kind = A::curves, .number = curvesTone, .place = {Ch::composite, P::midtones},
               .script = scripted("Curves midtones")),
    NILT_FIELD(curvesHighlights, .kind = A::curves, .number = curvesTone, .place = {Ch::composite, P::highlights},
               .script = scripted("Curves highlights")),
    NILT_FIELD(curvesRedShadows, .kind = A::curves, .number = curvesTone, .place = {Ch::red, P::shadows},
               .script = scripted("Red channel curves shadows")),
    NILT_FIELD(curvesRedMidtones, .kind = A::curves, .number = curvesTone, .place = {Ch::red, P::midtones},
               .script = scripted("Red channel curves midtones")),
    NILT_FIELD(curvesRedHighlights, .kind = A::curves, .number = curvesTone, .place = {Ch::red, P::highlights},
               .script = scripted("Red channel curves highlights")),
    NILT_FIELD(curvesGreenShadows, .kind = A::curves, .number = curvesTone, .place = {Ch::green, P::shadows},
               .script = scripted("Green channel curves shadows")),
    NILT_FIELD(curvesGreenMidtones, .kind = A::curves, .number = curvesTone, .place = {Ch::green, P::midtones},
               .script = scripted("Green channel curves midtones")),
    NILT_FIELD(curvesGreenHighlights, .kind = A::curves, .number = curvesTone, .place = {Ch::green, P::highlights},
               .script = scripted("Green channel curves highlights")),
    NILT_FIELD(curvesBlueShadows, .kind = A::curves, .number = curvesTone, .place = {Ch::blue, P::shadows},
               .script = scripted("Blue channel curves shadows")),
    NILT_FIELD(curvesBlueMidtones, .kind = A::curves, .number = curvesTone, .place = {Ch::blue, P::midtones},
               .script = scripted("Blue channel curves midtones")),
    NILT_FIELD(curvesBlueHighlights, .kind = A::curves, .number = curvesTone, .place = {Ch::blue, P::highlights},
               .script = scripted("Blue channel curves highlights")),
    NILT_FIELD(curvesRGBControlPoints, .kind = A::curves, .place = {Ch::composite, P::controlPoints},
               .script = scripted(nullptr)),
    NILT_FIELD(curvesRedControlPoints, .kind = A::curves, .place = {Ch::red, P::controlPoints},
               .script = scripted(nullptr)),
    NILT_FIELD(curvesGreenControlPoints, .kind = A::curves, .place = {Ch::green, P::controlPoints},
               .script = scripted(nullptr)),
    NILT_FIELD(curvesBlueControlPoints, .kind = A::curves, .place = {Ch::blue, P::controlPoints},
               .script = scripted(nullptr)),
    NILT_FIELD(colorBalanceShadowsCyanRed, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.cyanRed", V::percent, "imageEditor.colorBalance.shadows"}),
    NILT_FIELD(colorBalanceShadowsMagentaGreen, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.magentaGreen", V::percent}),
    NILT_FIELD(colorBalanceShadowsYellowBlue, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.yellowBlue", V::percent}),
    NILT_FIELD(colorBalanceMidtonesCyanRed, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.cyanRed", V::percent, "imageEditor.colorBalance.midtones"}),
    NILT_FIELD(colorBalanceMidtonesMagentaGreen, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.magentaGreen", V::percent}),
    NILT_FIELD(colorBalanceMidtonesYellowBlue, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.yellowBlue", V::percent}),
    NILT_FIELD(colorBalanceHighlightsCyanRed, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.cyanRed", V::percent, "imageEditor.colorBalance.highlights"}),
    NILT_FIELD(colorBalanceHighlightsMagentaGreen, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.magentaGreen", V::percent}),
    NILT_FIELD(colorBalanceHighlightsYellowBlue, .kind = A::colorBalance, .number = colorBalanceShift,
               .row = {"imageEditor.colorBalance.yellowBlue", V::percent}),
    // The editor shows the colourize switch above the three sliders.
    NILT_FIELD(hueSaturationColorize, .kind = A::hueSaturation, .row = {"imageEditor.hueSaturation.colorize"},
               .script = scripted("Colorize mode", QLatin1StringView("colorize"))),
    NILT_FIELD(hueSaturationHue, .kind = A::hueSaturation, .number = numberSetting(-180, 180, 1),
               .row = {"imageEditor.hueSaturation.hue", V::degrees}, .summary = {Sum::rounded},
               .script = scripted("Hue shift", QLatin1StringView("hue"))),
    NILT_FIELD(hueSaturationSaturation, .kind = A::hueSaturation, .number = numberSetting(-1, 1, 0.05),
               .row = {"imageEditor.hueSaturation.saturation", V::percent}, .summary = {Sum::percent},
               .script = scripted("Saturation", QLatin1StringView("saturation"))),
    NILT_FIELD(hueSaturationLightness, .kind = A::hueSaturation, .number = numberSetting(-1, 1, 0.05),
               .row = {"imageEditor.hueSaturation.lightness", V::percent}, .summary = {Sum::percent},
               .script = scripted("Lightness", QLatin1StringView("lightness"))),
    NILT_FIELD(brightnessContrastBrightness, .kind = A::brightnessContrast, .number = numberSetting(-1, 1, 0.05),
               .row = {"imageEditor.brightnessContrast.brightness", V::hundredths}, .summary = {Sum::percent},
               .script = scripted("Brightness", QLatin1StringView("brightness"))),
    NILT_FIELD(brightnessContrastContrast, .kind = A::brightnessContrast, .number = numberSetting(-1, 1, 0.05),
               .row = {"imageEditor.brightnessContrast.contrast", V::hundredths}, .summary = {Sum::percent},
               .script = scripted("Contrast", QLatin1StringView("contrast"))),
    NILT_FIELD(exposureEV, .kind = A::exposure, .number = numberSetting(-5, 5, 0.05),
               .row = {"imageEditor.exposure.exposure", V::signed2}, .summary = {Sum::number},
               .script = scripted("Exposure EV")),
    NILT_FIELD(exposureOffset, .kind = A::exposure, .number = numberSetting(-0.5, 0.5, 0.01),
               .row = {"imageEditor.exposure.offset", V::signed2}, .summary = {Sum::number},
               .script = scripted("Exposure offset")),
    NILT_FIELD(exposureGamma, .kind = A::exposure, .number = numberSetting(0.1, 9.99, 0.01),
               .row = {"imageEditor.exposure.gamma", V::fixed2}, .summary = {Sum::number},
               .script = scripted("Exposure gamma")),
    NILT_FIELD(shadowsHighlightsShadows, .kind = A::shadowsHighlights, .number = numberSetting(0, 1, 0.05),
               .row = {"imageEditor.shadowsHighlights.shadows", V::percent}, .summary = {Sum::percent},
               .script = scripted("Shadow recovery", QLatin1StringView("shadows"))),
    NILT_FIELD(shadowsHighlightsHighlights, .kind = A::shadowsHighlights, .number = numberSetting(0, 1, 0.05),
               .row = {"imageEditor.shadowsHighlights.highlights", V::percent}, .summary = {Sum::percent},
               .script = scripted("Highlight recovery", QLatin1StringView("highlights"))),
    NILT_FIELD(vibranceAmount, .kind = A::vibrance, .number = numberSetting(-1, 1, 0.05),
               .row = {"imageEditor.vibrance.vibrance", V::hundredths}, .summary = {Sum::percent},
               .script = scripted("Vibrance", QLatin1StringView("vibrance"))),
    NILT_FIELD(vibranceSaturation, .kind = A::vibrance, .number = numberSetting(-1, 1, 0.05),
               .row = {"imageEditor.vibrance.saturation", V::hundredths}, .summary = {Sum::percent},
               .script = scripted("Vibrance saturation")),
    NILT_FIELD(blackWhiteReds, .kind = A::blackWhite, .number = blackWhiteMix,
               .row = {"imageEditor.blackWhite.reds", V::percent}),
    NILT_FIELD(blackWhiteYellows, .kind = A::blackWhite, .number = blackWhiteMix,
               .row = {"imageEditor.blackWhite.yellows", V::percent}),
    NILT_FIELD(blackWhiteGreens, .kind = A::blackWhite, .number = blackWhiteMix,
               .row = {"imageEditor.blackWhite.greens", V::percent}),
    NILT_FIELD(blackWhiteCyans, .kind = A::blackWhite, .number = blackWhiteMix,
               .row = {"imageEditor.blackWhite.cyans", V::percent}),
    NILT_FIELD(blackWhiteBlues, .kind = A::blackWhite, .number = blackWhiteMix,
               .row = {"imageEditor.blackWhite.blues", V::percent}),
    NILT_FIELD(blackWhiteMagentas, .kind = A::blackWhite, .number = blackWhiteMix,
               .row = {"imageEditor.blackWhite.magentas", V::percent}),
    NILT_FIELD(channelMixerRedRed, .kind = A::channelMixer, .number = channelMixerWeight, .place = {Ch::red, P::red}),
    NILT_FIELD(channelMixerRedGreen, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::red, P::green}),
    NILT_FIELD(channelMixerRedBlue, .kind = A::channelMixer, .number = channelMixerWeight, .place = {Ch::red, P::blue}),
    NILT_FIELD(channelMixerRedConstant, .kind = A::channelMixer, .number = channelMixerConstant,
               .place = {Ch::red, P::constant}),
    NILT_FIELD(channelMixerGreenRed, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::green, P::red}),
    NILT_FIELD(channelMixerGreenGreen, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::green, P::green}),
    NILT_FIELD(channelMixerGreenBlue, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::green, P::blue}),
    NILT_FIELD(channelMixerGreenConstant, .kind = A::channelMixer, .number = channelMixerConstant,
               .place = {Ch::green, P::constant}),
    NILT_FIELD(channelMixerBlueRed, .kind = A::channelMixer, .number = channelMixerWeight, .place = {Ch::blue, P::red}),
    NILT_FIELD(channelMixerBlueGreen, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::blue, P::green}),
    NILT_FIELD(channelMixerBlueBlue, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::blue, P::blue}),
    NILT_FIELD(channelMixerBlueConstant, .kind = A::channelMixer, .number = channelMixerConstant,
               .place = {Ch::blue, P::constant}),
    NILT_FIELD(channelMixerMonochrome, .kind = A::channelMixer, .summary = {Sum::keyVariant, "Mono"}),
    NILT_FIELD(channelMixerMonoRed, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::monochrome, P::red}, .row = {"imageEditor.channelMixer.red", V::percent},
               .summary = {Sum::percent, nullptr, true}),
    NILT_FIELD(channelMixerMonoGreen, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::monochrome, P::green}, .row = {"imageEditor.channelMixer.green", V::percent},
               .summary = {Sum::percent, nullptr, true}),
    NILT_FIELD(channelMixerMonoBlue, .kind = A::channelMixer, .number = channelMixerWeight,
               .place = {Ch::monochrome, P::blue}, .row = {"imageEditor.channelMixer.blue", V::percent},
               .summary = {Sum::percent, nullptr, true}),
    NILT_FIELD(channelMixerMonoConstant, .kind = A::channelMixer, .number = channelMixerConstant,
               .place = {Ch::monochrome, P::constant}, .row = {"imageEditor.channelMixer.constant", V::percent}),
    NILT_FIELD(photoFilterPreset, .kind = A::photoFilter, .row = {"imageEditor.photoFilter.preset"},
               .summary = {Sum::title}),
    NILT_FIELD(photoFilterDensity, .kind = A::photoFilter, .number = fraction,
               .row = {"imageEditor.photoFilter.density", V::percent}, .summary = {Sum::percent},
               .script = scripted("Photo filter density")),
    NILT_FIELD(photoFilterPreserveLuminosity, .kind = A::photoFilter,
               .row = {"imageEditor.photoFilter.preserveLuminosity"},
               .script = scripted("Preserve luminosity", QLatin1StringView("preserveLuminosity"))),
    NILT_FIELD(photoFilterCustomRed, .kind = A::photoFilter, .number = fraction,
               .row = {"imageEditor.photoFilter.customRed", V::percent, nullptr, true}),
    NILT_FIELD(photoFilterCustomGreen, .kind = A::photoFilter, .number = fraction,
               .row = {"imageEditor.photoFilter.customGreen", V::percent, nullptr, true}),
    NILT_FIELD(photoFilterCustomBlue, .kind = A::photoFilter, .number = fraction,
               .row = {"imageEditor.photoFilter.customBlue", V::percent, nullptr, true}),
    NILT_FIELD(colorLookupPreset, .kind = A::colorLookup, .row = {"imageEditor.colorLookup.preset"},
               .summary = {Sum::title}),
    NILT_FIELD(colorLookupCube, .kind = A::colorLookup, .summary = {Sum::loadedTableName}),
    NILT_FIELD(selectiveColorSettings, .kind = A::selectiveColor),
    NILT_FIELD(selectiveColorMethod, .kind = A::selectiveColor, .row = {"imageEditor.selectiveColor.method"},
               .summary = {Sum::title}),
    NILT_FIELD(gradientMapPreset, .kind = A::gradientMap, .row = {"imageEditor.gradientMap.preset"},
               .summary = {Sum::title}),
    NILT_FIELD(gradientMapReverse, .kind = A::gradientMap, .row = {"imageEditor.gradientMap.reverse"},
               .script = scripted("Reverse gradient map", QLatin1StringView("gradientReverse"))),
    NILT_FIELD(gradientMapDither, .kind = A::gradientMap, .row = {"imageEditor.gradientMap.dither"},
               .summary = {Sum::keyVariant, "Dither"},
               .script = scripted("Dither gradient map", QLatin1StringView("gradientDither"))),
    NILT_FIELD(gradientMapShadowRed, .kind = A::gradientMap, .number = fraction,
               .row = {"imageEditor.gradientMap.red", V::percent, "imageEditor.gradientMap.shadows", true}),
    NILT_FIELD(gradientMapShadowGreen, .kind = A::gradientMap, .number = fraction,
               .row = {"imageEditor.gradientMap.green", V::percent, nullptr, true}),
    NILT_FIELD(gradientMapShadowBlue, .kind = A::gradientMap, .number = fraction,
               .row = {"imageEditor.gradientMap.blue", V::percent, nullptr, true}),
    NILT_FIELD(gradientMapHighlightRed, .kind = A::gradientMap, .number = fraction,
               .row = {"imageEditor.gradientMap.red", V::percent, "imageEditor.gradientMap.highlights", true}),
    NILT_FIELD(gradientMapHighlightGreen, .kind = A::gradientMap, .number = fraction,
               .row = {"imageEditor.gradientMap.green", V::percent, nullptr, true}),
    NILT_FIELD(gradientMapHighlightBlue, .kind = A::gradientMap, .number = fraction,
               .row = {"imageEditor.gradientMap.blue", V::percent, nullptr, true}),
};

#undef NILT_FIELD

} // namespace ImageEditorAdjustmentSettingTable

// `visit(member, field)` for every stored field, in the table's order.
template <typename Visit>
constexpr void forEachAdjustmentSettingField(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.field), ...); },
               ImageEditorAdjustmentSettingTable::fields);
}

// The declaration of `member`.
template <typename T>
constexpr const ImageEditorAdjustmentSettingField& adjustmentSettingField(T ImageEditorAdjustmentSettings::*member)
{
    const ImageEditorAdjustmentSettingField* found = nullptr;
    forEachAdjustmentSettingField([&](auto declared, const ImageEditorAdjustmentSettingField& field) {
        if constexpr (std::is_same_v<decltype(declared), T ImageEditorAdjustmentSettings::*>) {
            if (declared == member)
                found = &field;
        }
    });
    return *found;
}

// The field of type T at `place`; null when there is none.
template <typename T>
constexpr T ImageEditorAdjustmentSettings::*adjustmentSettingAt(ImageEditorAdjustmentChannelPlace place)
{
    T ImageEditorAdjustmentSettings::*found = nullptr;
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
        if constexpr (std::is_same_v<decltype(member), T ImageEditorAdjustmentSettings::*>) {
            if (field.place.channel == place.channel && field.place.value == place.value)
                found = member;
        }
    });
    return found;
}

// One channel's curve: its anchors' offsets and its point list.
struct ImageEditorAdjustmentCurveFields {
    double ImageEditorAdjustmentSettings::*shadows;
    double ImageEditorAdjustmentSettings::*midtones;
    double ImageEditorAdjustmentSettings::*highlights;
    std::vector<ImageEditorCurveControlPoint> ImageEditorAdjustmentSettings::*points;
};

constexpr ImageEditorAdjustmentCurveFields adjustmentCurveFields(ImageEditorAdjustmentChannel channel)
{
    using P = ImageEditorAdjustmentChannelValue;
    return {adjustmentSettingAt<double>({channel, P::shadows}), adjustmentSettingAt<double>({channel, P::midtones}),
            adjustmentSettingAt<double>({channel, P::highlights}),
            adjustmentSettingAt<std::vector<ImageEditorCurveControlPoint>>({channel, P::controlPoints})};
}

} // namespace nilt
