#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

void loadAdjustmentControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorLayerKind::Adjustment> adjustment = layer ? layer->adjustment() : std::nullopt;
    if (!adjustment)
        return;
    ImageEditorAdjustmentControlsState& controls = viewModel.adjustmentControls;
    controls.selectedAdjustment = adjustment->adjustment;
    controls.adjustmentValue = adjustment->amount;
    const ImageEditorAdjustmentSettings settings = normalized(layer->adjustmentSettings);
    controls.levelsBlackPoint = settings.levelsBlackPoint;
    controls.levelsGamma = settings.levelsGamma;
    controls.levelsWhitePoint = settings.levelsWhitePoint;
    controls.levelsOutputBlackPoint = settings.levelsOutputBlackPoint;
    controls.levelsOutputWhitePoint = settings.levelsOutputWhitePoint;
    controls.levelsRedBlackPoint = settings.levelsRedBlackPoint;
    controls.levelsRedGamma = settings.levelsRedGamma;
    controls.levelsRedWhitePoint = settings.levelsRedWhitePoint;
    controls.levelsRedOutputBlackPoint = settings.levelsRedOutputBlackPoint;
    controls.levelsRedOutputWhitePoint = settings.levelsRedOutputWhitePoint;
    controls.levelsGreenBlackPoint = settings.levelsGreenBlackPoint;
    controls.levelsGreenGamma = settings.levelsGreenGamma;
    controls.levelsGreenWhitePoint = settings.levelsGreenWhitePoint;
    controls.levelsGreenOutputBlackPoint = settings.levelsGreenOutputBlackPoint;
    controls.levelsGreenOutputWhitePoint = settings.levelsGreenOutputWhitePoint;
    controls.levelsBlueBlackPoint = settings.levelsBlueBlackPoint;
    controls.levelsBlueGamma = settings.levelsBlueGamma;
    controls.levelsBlueWhitePoint = settings.levelsBlueWhitePoint;
    controls.levelsBlueOutputBlackPoint = settings.levelsBlueOutputBlackPoint;
    controls.levelsBlueOutputWhitePoint = settings.levelsBlueOutputWhitePoint;
    controls.curvesShadows = settings.curvesShadows;
    controls.curvesMidtones = settings.curvesMidtones;
    controls.curvesHighlights = settings.curvesHighlights;
    controls.curvesRedShadows = settings.curvesRedShadows;
    controls.curvesRedMidtones = settings.curvesRedMidtones;
    controls.curvesRedHighlights = settings.curvesRedHighlights;
    controls.curvesGreenShadows = settings.curvesGreenShadows;
    controls.curvesGreenMidtones = settings.curvesGreenMidtones;
    controls.curvesGreenHighlights = settings.curvesGreenHighlights;
    controls.curvesBlueShadows = settings.curvesBlueShadows;
    controls.curvesBlueMidtones = settings.curvesBlueMidtones;
    controls.curvesBlueHighlights = settings.curvesBlueHighlights;
    controls.curvesRGBControlPoints = settings.curvesRGBControlPoints;
    controls.curvesRedControlPoints = settings.curvesRedControlPoints;
    controls.curvesGreenControlPoints = settings.curvesGreenControlPoints;
    controls.curvesBlueControlPoints = settings.curvesBlueControlPoints;
    controls.colorBalanceShadowsCyanRed = settings.colorBalanceShadowsCyanRed;
    controls.colorBalanceShadowsMagentaGreen = settings.colorBalanceShadowsMagentaGreen;
    controls.colorBalanceShadowsYellowBlue = settings.colorBalanceShadowsYellowBlue;
    controls.colorBalanceMidtonesCyanRed = settings.colorBalanceMidtonesCyanRed;
    controls.colorBalanceMidtonesMagentaGreen = settings.colorBalanceMidtonesMagentaGreen;
    controls.colorBalanceMidtonesYellowBlue = settings.colorBalanceMidtonesYellowBlue;
    controls.colorBalanceHighlightsCyanRed = settings.colorBalanceHighlightsCyanRed;
    controls.colorBalanceHighlightsMagentaGreen = settings.colorBalanceHighlightsMagentaGreen;
    controls.colorBalanceHighlightsYellowBlue = settings.colorBalanceHighlightsYellowBlue;
    controls.hueSaturationHue = settings.hueSaturationHue;
    controls.hueSaturationSaturation = settings.hueSaturationSaturation;
    controls.hueSaturationLightness = settings.hueSaturationLightness;
    controls.hueSaturationColorize = settings.hueSaturationColorize;
    controls.brightnessContrastBrightness = settings.brightnessContrastBrightness;
    controls.brightnessContrastContrast = settings.brightnessContrastContrast;
    controls.exposureEV = settings.exposureEV;
    controls.exposureOffset = settings.exposureOffset;
    controls.exposureGamma = settings.exposureGamma;
    controls.shadowsHighlightsShadows = settings.shadowsHighlightsShadows;
    controls.shadowsHighlightsHighlights = settings.shadowsHighlightsHighlights;
    controls.vibranceAmount = settings.vibranceAmount;
    controls.vibranceSaturation = settings.vibranceSaturation;
    controls.blackWhiteReds = settings.blackWhiteReds;
    controls.blackWhiteYellows = settings.blackWhiteYellows;
    controls.blackWhiteGreens = settings.blackWhiteGreens;
    controls.blackWhiteCyans = settings.blackWhiteCyans;
    controls.blackWhiteBlues = settings.blackWhiteBlues;
    controls.blackWhiteMagentas = settings.blackWhiteMagentas;
    controls.channelMixerRedRed = settings.channelMixerRedRed;
    controls.channelMixerRedGreen = settings.channelMixerRedGreen;
    controls.channelMixerRedBlue = settings.channelMixerRedBlue;
    controls.channelMixerRedConstant = settings.channelMixerRedConstant;
    controls.channelMixerGreenRed = settings.channelMixerGreenRed;
    controls.channelMixerGreenGreen = settings.channelMixerGreenGreen;
    controls.channelMixerGreenBlue = settings.channelMixerGreenBlue;
    controls.channelMixerGreenConstant = settings.channelMixerGreenConstant;
    controls.channelMixerBlueRed = settings.channelMixerBlueRed;
    controls.channelMixerBlueGreen = settings.channelMixerBlueGreen;
    controls.channelMixerBlueBlue = settings.channelMixerBlueBlue;
    controls.channelMixerBlueConstant = settings.channelMixerBlueConstant;
    controls.channelMixerMonochrome = settings.channelMixerMonochrome;
    controls.channelMixerMonoRed = settings.channelMixerMonoRed;
    controls.channelMixerMonoGreen = settings.channelMixerMonoGreen;
    controls.channelMixerMonoBlue = settings.channelMixerMonoBlue;
    controls.channelMixerMonoConstant = settings.channelMixerMonoConstant;
    // Each write publishes on its own, so the two editor choices go where an
    // observer of the sequence expects them: after the mixer, before selective colour.
    controls.selectedChannelMixerOutput =
        settings.channelMixerMonochrome ? ImageEditorChannelMixerOutput::monochrome : ImageEditorChannelMixerOutput::red;
    controls.selectedPhotoFilterPreset = settings.photoFilterPreset;
    controls.photoFilterDensity = settings.photoFilterDensity;
    controls.photoFilterPreserveLuminosity = settings.photoFilterPreserveLuminosity;
    controls.photoFilterCustomRed = settings.photoFilterCustomRed;
    controls.photoFilterCustomGreen = settings.photoFilterCustomGreen;
    controls.photoFilterCustomBlue = settings.photoFilterCustomBlue;
    controls.selectedColorLookupPreset = settings.colorLookupPreset;
    controls.selectedColorLookupCube = settings.colorLookupCube;
    controls.selectedSelectiveColorRange = ImageEditorSelectiveColorRange::reds;
    controls.selectiveColorSettings = settings.selectiveColorSettings;
    controls.selectiveColorMethod = settings.selectiveColorMethod;
    controls.selectedGradientMapPreset = settings.gradientMapPreset;
    controls.gradientMapReverse = settings.gradientMapReverse;
    controls.gradientMapDither = settings.gradientMapDither;
    controls.gradientMapShadowRed = settings.gradientMapShadowRed;
    controls.gradientMapShadowGreen = settings.gradientMapShadowGreen;
    controls.gradientMapShadowBlue = settings.gradientMapShadowBlue;
    controls.gradientMapHighlightRed = settings.gradientMapHighlightRed;
    controls.gradientMapHighlightGreen = settings.gradientMapHighlightGreen;
    controls.gradientMapHighlightBlue = settings.gradientMapHighlightBlue;
}

} // namespace nilt
