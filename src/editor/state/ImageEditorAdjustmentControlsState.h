#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/ImageEditorChannelMixerOutput.h"
#include "document/ImageEditorColorLookupCube.h"
#include "document/ImageEditorColorLookupPreset.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/ImageEditorPhotoFilterPreset.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/adjustments/ImageEditorCurveControlPoint.h"
#include "document/adjustments/ImageEditorSelectiveColorMethod.h"
#include "document/adjustments/ImageEditorSelectiveColorRange.h"
#include "document/adjustments/ImageEditorSelectiveColorSettings.h"
#include "editor/ComputedProperty.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/adjustments/ImageEditorLevelsChannel.h"
#include "editor/adjustments/ImageEditorSelectiveColorComponent.h"
#include "render/adjustments/ImageEditorCurvesAnchor.h"

#include <tuple>
#include <type_traits>
#include <vector>

namespace nilt {

// The adjustment panel's working values: the chosen kind and amount, and one
// control per field of the adjustment settings record, with the record's
// names and defaults (the photo filter, lookup and gradient map presets and
// the cube carry a `selected` prefix). They are a scratch copy of one
// record, shared by every kind: a control keeps its value while another kind
// is shown.
//
// The stored controls accept any value; ranges are enforced by the routed
// channel properties at the end and by whoever builds a record from the
// controls. Nothing here has a change handler.
struct ImageEditorAdjustmentControlsState {
    explicit ImageEditorAdjustmentControlsState(ObservableObject* owner);
    ImageEditorAdjustmentControlsState(const ImageEditorAdjustmentControlsState&) = delete;
    ImageEditorAdjustmentControlsState& operator=(const ImageEditorAdjustmentControlsState&) = delete;

private:
    // Declared first: the published members below are built with them.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::adjustmentControls);
    // The record's defaults, which every control starts from.
    const ImageEditorAdjustmentSettings& initial_;

public:
    using CurvePoints = std::vector<ImageEditorCurveControlPoint>;

    // --- kind and amount ---------------------------------------------------
    Published<ImageEditorAdjustment> selectedAdjustment{owner_, group, ImageEditorAdjustment::brightness};
    Published<double> adjustmentValue{owner_, group, 0};

    // --- levels: composite, then red, green and blue ------------------------
    // Black and white points are fractions of full scale, not 8-bit levels.
    Published<double> levelsBlackPoint{owner_, group, initial_.levelsBlackPoint};
    Published<double> levelsGamma{owner_, group, initial_.levelsGamma};
    Published<double> levelsWhitePoint{owner_, group, initial_.levelsWhitePoint};
    Published<double> levelsOutputBlackPoint{owner_, group, initial_.levelsOutputBlackPoint};
    Published<double> levelsOutputWhitePoint{owner_, group, initial_.levelsOutputWhitePoint};
    Published<double> levelsRedBlackPoint{owner_, group, initial_.levelsRedBlackPoint};
    Published<double> levelsRedGamma{owner_, group, initial_.levelsRedGamma};
    Published<double> levelsRedWhitePoint{owner_, group, initial_.levelsRedWhitePoint};
    Published<double> levelsRedOutputBlackPoint{owner_, group, initial_.levelsRedOutputBlackPoint};
    Published<double> levelsRedOutputWhitePoint{owner_, group, initial_.levelsRedOutputWhitePoint};
    Published<double> levelsGreenBlackPoint{owner_, group, initial_.levelsGreenBlackPoint};
    Published<double> levelsGreenGamma{owner_, group, initial_.levelsGreenGamma};
    Published<double> levelsGreenWhitePoint{owner_, group, initial_.levelsGreenWhitePoint};
    Published<double> levelsGreenOutputBlackPoint{owner_, group, initial_.levelsGreenOutputBlackPoint};
    Published<double> levelsGreenOutputWhitePoint{owner_, group, initial_.levelsGreenOutputWhitePoint};
    Published<double> levelsBlueBlackPoint{owner_, group, initial_.levelsBlueBlackPoint};
    Published<double> levelsBlueGamma{owner_, group, initial_.levelsBlueGamma};
    Published<double> levelsBlueWhitePoint{owner_, group, initial_.levelsBlueWhitePoint};
    Published<double> levelsBlueOutputBlackPoint{owner_, group, initial_.levelsBlueOutputBlackPoint};
    Published<double> levelsBlueOutputWhitePoint{owner_, group, initial_.levelsBlueOutputWhitePoint};
    // The channel the levels editor shows; no settings field.
    Published<ImageEditorLevelsChannel> levelsChannel{owner_, group, ImageEditorLevelsChannel::rgb};

    // --- curves -------------------------------------------------------------
    // Offsets of the fixed anchors; 0 is neutral.
    Published<double> curvesShadows{owner_, group, initial_.curvesShadows};
    Published<double> curvesMidtones{owner_, group, initial_.curvesMidtones};
    Published<double> curvesHighlights{owner_, group, initial_.curvesHighlights};
    Published<double> curvesRedShadows{owner_, group, initial_.curvesRedShadows};
    Published<double> curvesRedMidtones{owner_, group, initial_.curvesRedMidtones};
    Published<double> curvesRedHighlights{owner_, group, initial_.curvesRedHighlights};
    Published<double> curvesGreenShadows{owner_, group, initial_.curvesGreenShadows};
    Published<double> curvesGreenMidtones{owner_, group, initial_.curvesGreenMidtones};
    Published<double> curvesGreenHighlights{owner_, group, initial_.curvesGreenHighlights};
    Published<double> curvesBlueShadows{owner_, group, initial_.curvesBlueShadows};
    Published<double> curvesBlueMidtones{owner_, group, initial_.curvesBlueMidtones};
    Published<double> curvesBlueHighlights{owner_, group, initial_.curvesBlueHighlights};
    Published<CurvePoints> curvesRGBControlPoints{owner_, group};
    Published<CurvePoints> curvesRedControlPoints{owner_, group};
    Published<CurvePoints> curvesGreenControlPoints{owner_, group};
    Published<CurvePoints> curvesBlueControlPoints{owner_, group};
    // The channel the curves editor shows; no settings field.
    Published<ImageEditorLevelsChannel> curvesChannel{owner_, group, ImageEditorLevelsChannel::rgb};

    // --- colour balance -----------------------------------------------------
    Published<double> colorBalanceShadowsCyanRed{owner_, group, initial_.colorBalanceShadowsCyanRed};
    Published<double> colorBalanceShadowsMagentaGreen{owner_, group, initial_.colorBalanceShadowsMagentaGreen};
    Published<double> colorBalanceShadowsYellowBlue{owner_, group, initial_.colorBalanceShadowsYellowBlue};
    Published<double> colorBalanceMidtonesCyanRed{owner_, group, initial_.colorBalanceMidtonesCyanRed};
    Published<double> colorBalanceMidtonesMagentaGreen{owner_, group, initial_.colorBalanceMidtonesMagentaGreen};
    Published<double> colorBalanceMidtonesYellowBlue{owner_, group, initial_.colorBalanceMidtonesYellowBlue};
    Published<double> colorBalanceHighlightsCyanRed{owner_, group, initial_.colorBalanceHighlightsCyanRed};
    Published<double> colorBalanceHighlightsMagentaGreen{owner_, group, initial_.colorBalanceHighlightsMagentaGreen};
    Published<double> colorBalanceHighlightsYellowBlue{owner_, group, initial_.colorBalanceHighlightsYellowBlue};

    // --- hue/saturation, brightness/contrast, exposure ----------------------
    Published<double> hueSaturationHue{owner_, group, initial_.hueSaturationHue}; // degrees, not wrapped
    Published<double> hueSaturationSaturation{owner_, group, initial_.hueSaturationSaturation};
    Published<double> hueSaturationLightness{owner_, group, initial_.hueSaturationLightness};
    Published<bool> hueSaturationColorize{owner_, group, initial_.hueSaturationColorize};
    Published<double> brightnessContrastBrightness{owner_, group, initial_.brightnessContrastBrightness};
    Published<double> brightnessContrastContrast{owner_, group, initial_.brightnessContrastContrast};
    Published<double> exposureEV{owner_, group, initial_.exposureEV};
    Published<double> exposureOffset{owner_, group, initial_.exposureOffset};
    Published<double> exposureGamma{owner_, group, initial_.exposureGamma};

    // --- shadows/highlights, vibrance ---------------------------------------
    Published<double> shadowsHighlightsShadows{owner_, group, initial_.shadowsHighlightsShadows};
    Published<double> shadowsHighlightsHighlights{owner_, group, initial_.shadowsHighlightsHighlights};
    Published<double> vibranceAmount{owner_, group, initial_.vibranceAmount};
    Published<double> vibranceSaturation{owner_, group, initial_.vibranceSaturation};

    // --- black & white: the weight of each hue range in the grey ------------
    Published<double> blackWhiteReds{owner_, group, initial_.blackWhiteReds};
    Published<double> blackWhiteYellows{owner_, group, initial_.blackWhiteYellows};
    Published<double> blackWhiteGreens{owner_, group, initial_.blackWhiteGreens};
    Published<double> blackWhiteCyans{owner_, group, initial_.blackWhiteCyans};
    Published<double> blackWhiteBlues{owner_, group, initial_.blackWhiteBlues};
    Published<double> blackWhiteMagentas{owner_, group, initial_.blackWhiteMagentas};

    // --- channel mixer: the identity mix, with a monochrome mix ready -------
    // The row the editor shows; no settings field. `monochrome` is reached
    // only through `channelMixerMonochrome`.
    Published<ImageEditorChannelMixerOutput> selectedChannelMixerOutput{owner_, group,
                                                                        ImageEditorChannelMixerOutput::red};
    Published<double> channelMixerRedRed{owner_, group, initial_.channelMixerRedRed};
    Published<double> channelMixerRedGreen{owner_, group, initial_.channelMixerRedGreen};
    Published<double> channelMixerRedBlue{owner_, group, initial_.channelMixerRedBlue};
    Published<double> channelMixerRedConstant{owner_, group, initial_.channelMixerRedConstant};
    Published<double> channelMixerGreenRed{owner_, group, initial_.channelMixerGreenRed};
    Published<double> channelMixerGreenGreen{owner_, group, initial_.channelMixerGreenGreen};
    Published<double> channelMixerGreenBlue{owner_, group, initial_.channelMixerGreenBlue};
    Published<double> channelMixerGreenConstant{owner_, group, initial_.channelMixerGreenConstant};
    Published<double> channelMixerBlueRed{owner_, group, initial_.channelMixerBlueRed};
    Published<double> channelMixerBlueGreen{owner_, group, initial_.channelMixerBlueGreen};
    Published<double> channelMixerBlueBlue{owner_, group, initial_.channelMixerBlueBlue};
    Published<double> channelMixerBlueConstant{owner_, group, initial_.channelMixerBlueConstant};
    Published<bool> channelMixerMonochrome{owner_, group, initial_.channelMixerMonochrome};
    Published<double> channelMixerMonoRed{owner_, group, initial_.channelMixerMonoRed};
    Published<double> channelMixerMonoGreen{owner_, group, initial_.channelMixerMonoGreen};
    Published<double> channelMixerMonoBlue{owner_, group, initial_.channelMixerMonoBlue};
    Published<double> channelMixerMonoConstant{owner_, group, initial_.channelMixerMonoConstant};
    // The monochrome flag as the mixer's editor sets it: the shown output
    // follows, so the output picker never needs monochrome.
    ComputedProperty<bool> monochromeMix{[this] { return channelMixerMonochrome.get(); },
                                         [this](bool on) {
                                             channelMixerMonochrome = on;
                                             selectedChannelMixerOutput = outputShownWith(on);
                                         }};
    static constexpr ImageEditorChannelMixerOutput outputShownWith(bool monochrome)
    {
        return monochrome ? ImageEditorChannelMixerOutput::monochrome : ImageEditorChannelMixerOutput::red;
    }

    // --- photo filter -------------------------------------------------------
    Published<ImageEditorPhotoFilterPreset> selectedPhotoFilterPreset{owner_, group, initial_.photoFilterPreset};
    Published<double> photoFilterDensity{owner_, group, initial_.photoFilterDensity};
    Published<bool> photoFilterPreserveLuminosity{owner_, group, initial_.photoFilterPreserveLuminosity};
    Published<double> photoFilterCustomRed{owner_, group, initial_.photoFilterCustomRed};
    Published<double> photoFilterCustomGreen{owner_, group, initial_.photoFilterCustomGreen};
    Published<double> photoFilterCustomBlue{owner_, group, initial_.photoFilterCustomBlue};

    // --- colour lookup ------------------------------------------------------
    Published<ImageEditorColorLookupPreset> selectedColorLookupPreset{owner_, group, initial_.colorLookupPreset};
    // The `customCube` table; the empty (invalid) cube until one is imported.
    Published<ImageEditorColorLookupCube> selectedColorLookupCube{owner_, group, initial_.colorLookupCube};

    // --- selective colour ---------------------------------------------------
    // The range the editor shows; no settings field.
    Published<ImageEditorSelectiveColorRange> selectedSelectiveColorRange{owner_, group,
                                                                          ImageEditorSelectiveColorRange::reds};
    // Always written as a whole record: one announcement per edit.
    Published<ImageEditorSelectiveColorSettings> selectiveColorSettings{owner_, group};
    Published<ImageEditorSelectiveColorMethod> selectiveColorMethod{owner_, group, initial_.selectiveColorMethod};

    // --- gradient map -------------------------------------------------------
    Published<ImageEditorGradientMapPreset> selectedGradientMapPreset{owner_, group, initial_.gradientMapPreset};
    Published<bool> gradientMapReverse{owner_, group, initial_.gradientMapReverse};
    Published<bool> gradientMapDither{owner_, group, initial_.gradientMapDither};
    Published<double> gradientMapShadowRed{owner_, group, initial_.gradientMapShadowRed};
    Published<double> gradientMapShadowGreen{owner_, group, initial_.gradientMapShadowGreen};
    Published<double> gradientMapShadowBlue{owner_, group, initial_.gradientMapShadowBlue};
    Published<double> gradientMapHighlightRed{owner_, group, initial_.gradientMapHighlightRed};
    Published<double> gradientMapHighlightGreen{owner_, group, initial_.gradientMapHighlightGreen};
    Published<double> gradientMapHighlightBlue{owner_, group, initial_.gradientMapHighlightBlue};

    // --- the levels and curves editors' view of the selected channel --------
    // Each access reads `levelsChannel` or `curvesChannel` and then reads or
    // writes exactly one stored control: the composite one for `rgb`, the one
    // with the colour word otherwise. Writes clamp (NaN takes the upper end of
    // the range); only the addressed control announces.

    // 0...0.98
    ComputedProperty<double> levelsChannelBlackPoint = routedLevels(LevelsValue::blackPoint);
    // 0.1...4
    ComputedProperty<double> levelsChannelGamma = routedLevels(LevelsValue::gamma);
    // 0.02...1; not compared with the black point.
    ComputedProperty<double> levelsChannelWhitePoint = routedLevels(LevelsValue::whitePoint);
    // 0...1, then at most the same channel's output white point.
    ComputedProperty<double> levelsChannelOutputBlackPoint = routedLevels(LevelsValue::outputBlackPoint);
    // 0...1, then at least the same channel's output black point.
    ComputedProperty<double> levelsChannelOutputWhitePoint = routedLevels(LevelsValue::outputWhitePoint);
    // -1...1 each.
    ComputedProperty<double> curvesChannelShadows = routedCurvesAnchor(ImageEditorCurvesAnchor::shadows);
    ComputedProperty<double> curvesChannelMidtones = routedCurvesAnchor(ImageEditorCurvesAnchor::midtones);
    ComputedProperty<double> curvesChannelHighlights = routedCurvesAnchor(ImageEditorCurvesAnchor::highlights);
    // Stored normalised: finite points, sorted, clear of the anchors, at most 16.
    ComputedProperty<CurvePoints> curvesChannelControlPoints = routedCurvesControlPoints();

    // The selective colour editor's view of one component of the selected
    // range, and its edit: the value clamped to -1...1 (NaN takes 1), the
    // other eight ranges untouched, the record written back whole.
    [[nodiscard]] double selectiveColorComponent(ImageEditorSelectiveColorComponent component) const;
    void setSelectiveColorComponent(ImageEditorSelectiveColorComponent component, double value);

    // One channel's curve controls: the anchors' offsets and the point list.
    struct CurveControls {
        Published<double>& shadows;
        Published<double>& midtones;
        Published<double>& highlights;
        Published<CurvePoints>& points;

        [[nodiscard]] Published<double>& anchor(ImageEditorCurvesAnchor which) const;
    };
    [[nodiscard]] CurveControls curveControls(ImageEditorLevelsChannel channel);

private:
    enum class LevelsValue { blackPoint, gamma, whitePoint, outputBlackPoint, outputWhitePoint };

    Published<double>& levelsControl(LevelsValue value, ImageEditorLevelsChannel channel);

    ComputedProperty<double> routedLevels(LevelsValue value);
    ComputedProperty<double> routedCurvesAnchor(ImageEditorCurvesAnchor anchor);
    ComputedProperty<CurvePoints> routedCurvesControlPoints();
};

template <typename Field, typename Control>
struct ImageEditorAdjustmentSettingControlEntry {
    Field ImageEditorAdjustmentSettings::*member;
    Control ImageEditorAdjustmentControlsState::*control;
};

namespace ImageEditorAdjustmentSettingControlTable {

template <typename Field, typename Control>
constexpr ImageEditorAdjustmentSettingControlEntry<Field, Control>
entry(Field ImageEditorAdjustmentSettings::*member, Control ImageEditorAdjustmentControlsState::*control)
{
    return {member, control};
}

// A control named after its field.
#define NILT_CONTROL(name) entry(&ImageEditorAdjustmentSettings::name, &ImageEditorAdjustmentControlsState::name)

// Every control that holds a field of the adjustment settings, with that
// field, in the record's order. Loading a layer, reading the panel back, the
// reset and the automation reader (by the field's declared script key) walk
// it.
inline constexpr std::tuple controls{
    NILT_CONTROL(levelsBlackPoint),
    NILT_CONTROL(levelsGamma),
    NILT_CONTROL(levelsWhitePoint),
    NILT_CONTROL(levelsOutputBlackPoint),
    NILT_CONTROL(levelsOutputWhitePoint),
    NILT_CONTROL(levelsRedBlackPoint),
    NILT_CONTROL(levelsRedGamma),
    NILT_CONTROL(levelsRedWhitePoint),
    NILT_CONTROL(levelsRedOutputBlackPoint),
    NILT_CONTROL(levelsRedOutputWhitePoint),
    NILT_CONTROL(levelsGreenBlackPoint),
    NILT_CONTROL(levelsGreenGamma),
    NILT_CONTROL(levelsGreenWhitePoint),
    NILT_CONTROL(levelsGreenOutputBlackPoint),
    NILT_CONTROL(levelsGreenOutputWhitePoint),
    NILT_CONTROL(levelsBlueBlackPoint),
    NILT_CONTROL(levelsBlueGamma),
    NILT_CONTROL(levelsBlueWhitePoint),
    NILT_CONTROL(levelsBlueOutputBlackPoint),
    NILT_CONTROL(levelsBlueOutputWhitePoint),
    NILT_CONTROL(curvesShadows),
    NILT_CONTROL(curvesMidtones),
    NILT_CONTROL(curvesHighlights),
    NILT_CONTROL(curvesRedShadows),
    NILT_CONTROL(curvesRedMidtones),
    NILT_CONTROL(curvesRedHighlights),
    NILT_CONTROL(curvesGreenShadows),
    NILT_CONTROL(curvesGreenMidtones),
    NILT_CONTROL(curvesGreenHighlights),
    NILT_CONTROL(curvesBlueShadows),
    NILT_CONTROL(curvesBlueMidtones),
    NILT_CONTROL(curvesBlueHighlights),
    NILT_CONTROL(curvesRGBControlPoints),
    NILT_CONTROL(curvesRedControlPoints),
    NILT_CONTROL(curvesGreenControlPoints),
    NILT_CONTROL(curvesBlueControlPoints),
    NILT_CONTROL(colorBalanceShadowsCyanRed),
    NILT_CONTROL(colorBalanceShadowsMagentaGreen),
    NILT_CONTROL(colorBalanceShadowsYellowBlue),
    NILT_CONTROL(colorBalanceMidtonesCyanRed),
    NILT_CONTROL(colorBalanceMidtonesMagentaGreen),
    NILT_CONTROL(colorBalanceMidtonesYellowBlue),
    NILT_CONTROL(colorBalanceHighlightsCyanRed),
    NILT_CONTROL(colorBalanceHighlightsMagentaGreen),
    NILT_CONTROL(colorBalanceHighlightsYellowBlue),
    NILT_CONTROL(hueSaturationHue),
    NILT_CONTROL(hueSaturationSaturation),
    NILT_CONTROL(hueSaturationLightness),
    NILT_CONTROL(hueSaturationColorize),
    NILT_CONTROL(brightnessContrastBrightness),
    NILT_CONTROL(brightnessContrastContrast),
    NILT_CONTROL(exposureEV),
    NILT_CONTROL(exposureOffset),
    NILT_CONTROL(exposureGamma),
    NILT_CONTROL(shadowsHighlightsShadows),
    NILT_CONTROL(shadowsHighlightsHighlights),
    NILT_CONTROL(vibranceAmount),
    NILT_CONTROL(vibranceSaturation),
    NILT_CONTROL(blackWhiteReds),
    NILT_CONTROL(blackWhiteYellows),
    NILT_CONTROL(blackWhiteGreens),
    NILT_CONTROL(blackWhiteCyans),
    NILT_CONTROL(blackWhiteBlues),
    NILT_CONTROL(blackWhiteMagentas),
    NILT_CONTROL(channelMixerRedRed),
    NILT_CONTROL(channelMixerRedGreen),
    NILT_CONTROL(channelMixerRedBlue),
    NILT_CONTROL(channelMixerRedConstant),
    NILT_CONTROL(channelMixerGreenRed),
    NILT_CONTROL(channelMixerGreenGreen),
    NILT_CONTROL(channelMixerGreenBlue),
    NILT_CONTROL(channelMixerGreenConstant),
    NILT_CONTROL(channelMixerBlueRed),
    NILT_CONTROL(channelMixerBlueGreen),
    NILT_CONTROL(channelMixerBlueBlue),
    NILT_CONTROL(channelMixerBlueConstant),
    NILT_CONTROL(channelMixerMonochrome),
    NILT_CONTROL(channelMixerMonoRed),
    NILT_CONTROL(channelMixerMonoGreen),
    NILT_CONTROL(channelMixerMonoBlue),
    NILT_CONTROL(channelMixerMonoConstant),
    entry(&ImageEditorAdjustmentSettings::photoFilterPreset,
          &ImageEditorAdjustmentControlsState::selectedPhotoFilterPreset),
    NILT_CONTROL(photoFilterDensity),
    NILT_CONTROL(photoFilterPreserveLuminosity),
    NILT_CONTROL(photoFilterCustomRed),
    NILT_CONTROL(photoFilterCustomGreen),
    NILT_CONTROL(photoFilterCustomBlue),
    entry(&ImageEditorAdjustmentSettings::colorLookupPreset,
          &ImageEditorAdjustmentControlsState::selectedColorLookupPreset),
    entry(&ImageEditorAdjustmentSettings::colorLookupCube,
          &ImageEditorAdjustmentControlsState::selectedColorLookupCube),
    NILT_CONTROL(selectiveColorSettings),
    NILT_CONTROL(selectiveColorMethod),
    entry(&ImageEditorAdjustmentSettings::gradientMapPreset,
          &ImageEditorAdjustmentControlsState::selectedGradientMapPreset),
    NILT_CONTROL(gradientMapReverse),
    NILT_CONTROL(gradientMapDither),
    NILT_CONTROL(gradientMapShadowRed),
    NILT_CONTROL(gradientMapShadowGreen),
    NILT_CONTROL(gradientMapShadowBlue),
    NILT_CONTROL(gradientMapHighlightRed),
    NILT_CONTROL(gradientMapHighlightGreen),
    NILT_CONTROL(gradientMapHighlightBlue),
};

#undef NILT_CONTROL

} // namespace ImageEditorAdjustmentSettingControlTable

// `visit(member, control)` for every control, in the table's order.
template <typename Visit>
void forEachAdjustmentSettingControl(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.control), ...); },
               ImageEditorAdjustmentSettingControlTable::controls);
}

// The control that holds `field` of the settings.
template <typename T>
Published<T>& adjustmentControl(ImageEditorAdjustmentControlsState& controls, T ImageEditorAdjustmentSettings::*field)
{
    Published<T>* found = nullptr;
    forEachAdjustmentSettingControl([&](auto member, auto control) {
        if constexpr (std::is_same_v<decltype(member), T ImageEditorAdjustmentSettings::*>) {
            if (member == field)
                found = &(controls.*control);
        }
    });
    return *found;
}

} // namespace nilt
