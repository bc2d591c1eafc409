#include "adjustments/ImageEditorDestructiveAdjustments.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"

#include <cmath>

namespace nilt {

ImageEditorAdjustmentSettings currentAdjustmentSettings(const ImageEditorViewModel& viewModel)
{
    const ImageEditorAdjustmentControlsState& c = viewModel.adjustmentControls;
    ImageEditorAdjustmentSettings s;
    s.levelsBlackPoint = c.levelsBlackPoint.get();
    s.levelsGamma = c.levelsGamma.get();
    s.levelsWhitePoint = c.levelsWhitePoint.get();
    s.levelsOutputBlackPoint = c.levelsOutputBlackPoint.get();
    s.levelsOutputWhitePoint = c.levelsOutputWhitePoint.get();
    s.levelsRedBlackPoint = c.levelsRedBlackPoint.get();
    s.levelsRedGamma = c.levelsRedGamma.get();
    s.levelsRedWhitePoint = c.levelsRedWhitePoint.get();
    s.levelsRedOutputBlackPoint = c.levelsRedOutputBlackPoint.get();
    s.levelsRedOutputWhitePoint = c.levelsRedOutputWhitePoint.get();
    s.levelsGreenBlackPoint = c.levelsGreenBlackPoint.get();
    s.levelsGreenGamma = c.levelsGreenGamma.get();
    s.levelsGreenWhitePoint = c.levelsGreenWhitePoint.get();
    s.levelsGreenOutputBlackPoint = c.levelsGreenOutputBlackPoint.get();
    s.levelsGreenOutputWhitePoint = c.levelsGreenOutputWhitePoint.get();
    s.levelsBlueBlackPoint = c.levelsBlueBlackPoint.get();
    s.levelsBlueGamma = c.levelsBlueGamma.get();
    s.levelsBlueWhitePoint = c.levelsBlueWhitePoint.get();
    s.levelsBlueOutputBlackPoint = c.levelsBlueOutputBlackPoint.get();
    s.levelsBlueOutputWhitePoint = c.levelsBlueOutputWhitePoint.get();
    s.curvesShadows = c.curvesShadows.get();
    s.curvesMidtones = c.curvesMidtones.get();
    s.curvesHighlights = c.curvesHighlights.get();
    s.curvesRedShadows = c.curvesRedShadows.get();
    s.curvesRedMidtones = c.curvesRedMidtones.get();
    s.curvesRedHighlights = c.curvesRedHighlights.get();
    s.curvesGreenShadows = c.curvesGreenShadows.get();
    s.curvesGreenMidtones = c.curvesGreenMidtones.get();
    s.curvesGreenHighlights = c.curvesGreenHighlights.get();
    s.curvesBlueShadows = c.curvesBlueShadows.get();
    s.curvesBlueMidtones = c.curvesBlueMidtones.get();
    s.curvesBlueHighlights = c.curvesBlueHighlights.get();
    s.curvesRGBControlPoints = c.curvesRGBControlPoints.get();
    s.curvesRedControlPoints = c.curvesRedControlPoints.get();
    s.curvesGreenControlPoints = c.curvesGreenControlPoints.get();
    s.curvesBlueControlPoints = c.curvesBlueControlPoints.get();
    s.colorBalanceShadowsCyanRed = c.colorBalanceShadowsCyanRed.get();
    s.colorBalanceShadowsMagentaGreen = c.colorBalanceShadowsMagentaGreen.get();
    s.colorBalanceShadowsYellowBlue = c.colorBalanceShadowsYellowBlue.get();
    s.colorBalanceMidtonesCyanRed = c.colorBalanceMidtonesCyanRed.get();
    s.colorBalanceMidtonesMagentaGreen = c.colorBalanceMidtonesMagentaGreen.get();
    s.colorBalanceMidtonesYellowBlue = c.colorBalanceMidtonesYellowBlue.get();
    s.colorBalanceHighlightsCyanRed = c.colorBalanceHighlightsCyanRed.get();
    s.colorBalanceHighlightsMagentaGreen = c.colorBalanceHighlightsMagentaGreen.get();
    s.colorBalanceHighlightsYellowBlue = c.colorBalanceHighlightsYellowBlue.get();
    s.hueSaturationHue = c.hueSaturationHue.get();
    s.hueSaturationSaturation = c.hueSaturationSaturation.get();
    s.hueSaturationLightness = c.hueSaturationLightness.get();
    s.hueSaturationColorize = c.hueSaturationColorize.get();
    s.brightnessContrastBrightness = c.brightnessContrastBrightness.get();
    s.brightnessContrastContrast = c.brightnessContrastContrast.get();
    s.exposureEV = c.exposureEV.get();
    s.exposureOffset = c.exposureOffset.get();
    s.exposureGamma = c.exposureGamma.get();
    s.shadowsHighlightsShadows = c.shadowsHighlightsShadows.get();
    s.shadowsHighlightsHighlights = c.shadowsHighlightsHighlights.get();
    s.vibranceAmount = c.vibranceAmount.get();
    s.vibranceSaturation = c.vibranceSaturation.get();
    s.blackWhiteReds = c.blackWhiteReds.get();
    s.blackWhiteYellows = c.blackWhiteYellows.get();
    s.blackWhiteGreens = c.blackWhiteGreens.get();
    s.blackWhiteCyans = c.blackWhiteCyans.get();
    s.blackWhiteBlues = c.blackWhiteBlues.get();
    s.blackWhiteMagentas = c.blackWhiteMagentas.get();
    s.channelMixerRedRed = c.channelMixerRedRed.get();
    s.channelMixerRedGreen = c.channelMixerRedGreen.get();
    s.channelMixerRedBlue = c.channelMixerRedBlue.get();
    s.channelMixerRedConstant = c.channelMixerRedConstant.get();
    s.channelMixerGreenRed = c.channelMixerGreenRed.get();
    s.channelMixerGreenGreen = c.channelMixerGreenGreen.get();
    s.channelMixerGreenBlue = c.channelMixerGreenBlue.get();
    s.channelMixerGreenConstant = c.channelMixerGreenConstant.get();
    s.channelMixerBlueRed = c.channelMixerBlueRed.get();
    s.channelMixerBlueGreen = c.channelMixerBlueGreen.get();
    s.channelMixerBlueBlue = c.channelMixerBlueBlue.get();
    s.channelMixerBlueConstant = c.channelMixerBlueConstant.get();
    s.channelMixerMonochrome = c.channelMixerMonochrome.get();
    s.channelMixerMonoRed = c.channelMixerMonoRed.get();
    s.channelMixerMonoGreen = c.channelMixerMonoGreen.get();
    s.channelMixerMonoBlue = c.channelMixerMonoBlue.get();
    s.channelMixerMonoConstant = c.channelMixerMonoConstant.get();
    s.photoFilterPreset = c.selectedPhotoFilterPreset.get();
    s.photoFilterDensity = c.photoFilterDensity.get();
    s.photoFilterPreserveLuminosity = c.photoFilterPreserveLuminosity.get();
    s.photoFilterCustomRed = c.photoFilterCustomRed.get();
    s.photoFilterCustomGreen = c.photoFilterCustomGreen.get();
    s.photoFilterCustomBlue = c.photoFilterCustomBlue.get();
    s.colorLookupPreset = c.selectedColorLookupPreset.get();
    s.colorLookupCube = c.selectedColorLookupCube.get();
    s.selectiveColorSettings = c.selectiveColorSettings.get();
    s.selectiveColorMethod = c.selectiveColorMethod.get();
    s.gradientMapPreset = c.selectedGradientMapPreset.get();
    s.gradientMapReverse = c.gradientMapReverse.get();
    s.gradientMapDither = c.gradientMapDither.get();
    s.gradientMapShadowRed = c.gradientMapShadowRed.get();
    s.gradientMapShadowGreen = c.gradientMapShadowGreen.get();
    s.gradientMapShadowBlue = c.gradientMapShadowBlue.get();
    s.gradientMapHighlightRed = c.gradientMapHighlightRed.get();
    s.gradientMapHighlightGreen = c.gradientMapHighlightGreen.get();
    s.gradientMapHighlightBlue = c.gradientMapHighlightBlue.get();
    return normalized(s);
}

bool setAdjustmentValue(ImageEditorViewModel& viewModel, double value)
{
    if (!std::isfinite(value)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    viewModel.adjustmentControls.adjustmentValue = value;
    return true;
}

void resetAdjustmentControls(ImageEditorViewModel& viewModel)
{
    ImageEditorAdjustmentControlsState& c = viewModel.adjustmentControls;
    const ImageEditorAdjustmentSettings d;
    c.levelsBlackPoint = d.levelsBlackPoint;
    c.levelsGamma = d.levelsGamma;
    c.levelsWhitePoint = d.levelsWhitePoint;
    c.levelsOutputBlackPoint = d.levelsOutputBlackPoint;
    c.levelsOutputWhitePoint = d.levelsOutputWhitePoint;
    c.levelsRedBlackPoint = d.levelsRedBlackPoint;
    c.levelsRedGamma = d.levelsRedGamma;
    c.levelsRedWhitePoint = d.levelsRedWhitePoint;
    c.levelsRedOutputBlackPoint = d.levelsRedOutputBlackPoint;
    c.levelsRedOutputWhitePoint = d.levelsRedOutputWhitePoint;
    c.levelsGreenBlackPoint = d.levelsGreenBlackPoint;
    c.levelsGreenGamma = d.levelsGreenGamma;
    c.levelsGreenWhitePoint = d.levelsGreenWhitePoint;
    c.levelsGreenOutputBlackPoint = d.levelsGreenOutputBlackPoint;
    c.levelsGreenOutputWhitePoint = d.levelsGreenOutputWhitePoint;
    c.levelsBlueBlackPoint = d.levelsBlueBlackPoint;
    c.levelsBlueGamma = d.levelsBlueGamma;
    c.levelsBlueWhitePoint = d.levelsBlueWhitePoint;
    c.levelsBlueOutputBlackPoint = d.levelsBlueOutputBlackPoint;
    c.levelsBlueOutputWhitePoint = d.levelsBlueOutputWhitePoint;
    c.curvesShadows = d.curvesShadows;
    c.curvesMidtones = d.curvesMidtones;
    c.curvesHighlights = d.curvesHighlights;
    c.curvesRedShadows = d.curvesRedShadows;
    c.curvesRedMidtones = d.curvesRedMidtones;
    c.curvesRedHighlights = d.curvesRedHighlights;
    c.curvesGreenShadows = d.curvesGreenShadows;
    c.curvesGreenMidtones = d.curvesGreenMidtones;
    c.curvesGreenHighlights = d.curvesGreenHighlights;
    c.curvesBlueShadows = d.curvesBlueShadows;
    c.curvesBlueMidtones = d.curvesBlueMidtones;
    c.curvesBlueHighlights = d.curvesBlueHighlights;
    c.curvesRGBControlPoints = d.curvesRGBControlPoints;
    c.curvesRedControlPoints = d.curvesRedControlPoints;
    c.curvesGreenControlPoints = d.curvesGreenControlPoints;
    c.curvesBlueControlPoints = d.curvesBlueControlPoints;
    c.colorBalanceShadowsCyanRed = d.colorBalanceShadowsCyanRed;
    c.colorBalanceShadowsMagentaGreen = d.colorBalanceShadowsMagentaGreen;
    c.colorBalanceShadowsYellowBlue = d.colorBalanceShadowsYellowBlue;
    c.colorBalanceMidtonesCyanRed = d.colorBalanceMidtonesCyanRed;
    c.colorBalanceMidtonesMagentaGreen = d.colorBalanceMidtonesMagentaGreen;
    c.colorBalanceMidtonesYellowBlue = d.colorBalanceMidtonesYellowBlue;
    c.colorBalanceHighlightsCyanRed = d.colorBalanceHighlightsCyanRed;
    c.colorBalanceHighlightsMagentaGreen = d.colorBalanceHighlightsMagentaGreen;
    c.colorBalanceHighlightsYellowBlue = d.colorBalanceHighlightsYellowBlue;
    c.hueSaturationHue = d.hueSaturationHue;
    c.hueSaturationSaturation = d.hueSaturationSaturation;
    c.hueSaturationLightness = d.hueSaturationLightness;
    c.hueSaturationColorize = d.hueSaturationColorize;
    c.brightnessContrastBrightness = d.brightnessContrastBrightness;
    c.brightnessContrastContrast = d.brightnessContrastContrast;
    c.exposureEV = d.exposureEV;
    c.exposureOffset = d.exposureOffset;
    c.exposureGamma = d.exposureGamma;
    c.shadowsHighlightsShadows = d.shadowsHighlightsShadows;
    c.shadowsHighlightsHighlights = d.shadowsHighlightsHighlights;
    c.vibranceAmount = d.vibranceAmount;
    c.vibranceSaturation = d.vibranceSaturation;
    c.blackWhiteReds = d.blackWhiteReds;
    c.blackWhiteYellows = d.blackWhiteYellows;
    c.blackWhiteGreens = d.blackWhiteGreens;
    c.blackWhiteCyans = d.blackWhiteCyans;
    c.blackWhiteBlues = d.blackWhiteBlues;
    c.blackWhiteMagentas = d.blackWhiteMagentas;
    c.channelMixerRedRed = d.channelMixerRedRed;
    c.channelMixerRedGreen = d.channelMixerRedGreen;
    c.channelMixerRedBlue = d.channelMixerRedBlue;
    c.channelMixerRedConstant = d.channelMixerRedConstant;
    c.channelMixerGreenRed = d.channelMixerGreenRed;
    c.channelMixerGreenGreen = d.channelMixerGreenGreen;
    c.channelMixerGreenBlue = d.channelMixerGreenBlue;
    c.channelMixerGreenConstant = d.channelMixerGreenConstant;
    c.channelMixerBlueRed = d.channelMixerBlueRed;
    c.channelMixerBlueGreen = d.channelMixerBlueGreen;
    c.channelMixerBlueBlue = d.channelMixerBlueBlue;
    c.channelMixerBlueConstant = d.channelMixerBlueConstant;
    c.channelMixerMonochrome = d.channelMixerMonochrome;
    c.channelMixerMonoRed = d.channelMixerMonoRed;
    c.channelMixerMonoGreen = d.channelMixerMonoGreen;
    c.channelMixerMonoBlue = d.channelMixerMonoBlue;
    c.channelMixerMonoConstant = d.channelMixerMonoConstant;
    c.selectedPhotoFilterPreset = d.photoFilterPreset;
    c.photoFilterDensity = d.photoFilterDensity;
    c.photoFilterPreserveLuminosity = d.photoFilterPreserveLuminosity;
    c.photoFilterCustomRed = d.photoFilterCustomRed;
    c.photoFilterCustomGreen = d.photoFilterCustomGreen;
    c.photoFilterCustomBlue = d.photoFilterCustomBlue;
    c.selectedColorLookupPreset = d.colorLookupPreset;
    c.selectedColorLookupCube = d.colorLookupCube;
    c.selectiveColorSettings = d.selectiveColorSettings;
    c.selectiveColorMethod = d.selectiveColorMethod;
    c.selectedGradientMapPreset = d.gradientMapPreset;
    c.gradientMapReverse = d.gradientMapReverse;
    c.gradientMapDither = d.gradientMapDither;
    c.gradientMapShadowRed = d.gradientMapShadowRed;
    c.gradientMapShadowGreen = d.gradientMapShadowGreen;
    c.gradientMapShadowBlue = d.gradientMapShadowBlue;
    c.gradientMapHighlightRed = d.gradientMapHighlightRed;
    c.gradientMapHighlightGreen = d.gradientMapHighlightGreen;
    c.gradientMapHighlightBlue = d.gradientMapHighlightBlue;
    c.adjustmentValue = 0;
    c.curvesChannel = ImageEditorLevelsChannel::rgb;
    c.selectedChannelMixerOutput = ImageEditorChannelMixerOutput::red;
    c.selectedSelectiveColorRange = ImageEditorSelectiveColorRange::reds;

    ImageEditorFillControlsState& f = viewModel.fillControls;
    f.solidColorFillRed = 1;
    f.solidColorFillGreen = 0;
    f.solidColorFillBlue = 0;
    f.selectedPatternFillKind = ImageEditorPatternOverlayKind::checkerboard;
    f.patternFillRed = 0.1;
    f.patternFillGreen = 0.24;
    f.patternFillBlue = 0.95;
    f.patternFillOpacity = 0.55;
    f.patternFillScale = 16;
    f.patternFillOffsetX = 0;
    f.patternFillOffsetY = 0;
    f.selectedGradientFillPreset = ImageEditorGradientFillPreset::blueOrange;
    f.selectedGradientFillStyle = ImageEditorGradientFillStyle::linear;
    f.gradientFillReverse = false;
    f.gradientFillDither = false;
    f.gradientFillAngle = 0;
    f.gradientFillScale = 1;
    f.gradientFillStartRed = 0.1;
    f.gradientFillStartGreen = 0.24;
    f.gradientFillStartBlue = 0.95;
    f.gradientFillEndRed = 1;
    f.gradientFillEndGreen = 0.5;
    f.gradientFillEndBlue = 0.12;
    f.gradientFillColorStops = ImageEditorFillControlsState::initialGradientFillColorStops();
}

std::vector<ImageEditorPixelEditResult> changedPixelEditResults(const ImageEditorViewModel& viewModel,
                                                                const std::vector<qsizetype>& targets,
                                                                const std::vector<PlatformImage>& results)
{
    const std::vector<ImageEditorPixelEditTarget> reads = boxedPixelEditTargets(viewModel, targets);
    std::vector<ImageEditorPixelEditResult> changes;
    for (std::size_t i = 0; i < reads.size() && i < results.size(); ++i) {
        const ImageEditorPixelEditTarget& target = reads[i];
        // A fresh bitmap, so the stored image never shares pixels with a
        // kernel's scratch buffer.
        const PlatformImage edited = retouchWorkingCopy(results[i]);
        if (target.boxedCoverage && edited.bitmap.size() == target.image.bitmap.size()) {
            if (std::optional<ImageEditorSettledEdit> settled =
                    settledPixelEditInside(target, toWorkingFormat(edited.bitmap), QPoint(0, 0)))
                changes.push_back({target.index, std::move(settled->image), target.image.bitmap, settled->written});
            continue;
        }
        // A result of another pixel size is clipped as the whole layer is.
        const ImageEditorPixelEditTarget whole =
            target.boxedCoverage ? pixelEditTargets(viewModel, {target.index}).front() : target;
        if (std::optional<PlatformImage> settled = settledPixelEdit(whole, edited))
            changes.push_back({target.index, std::move(*settled), {}, std::nullopt});
    }
    return changes;
}

std::optional<std::vector<ImageEditorPixelEditResult>>
adjustedPixelEditResults(const std::vector<ImageEditorPixelEditTarget>& targets, ImageEditorAdjustment kind,
                         const ImageEditorAdjustmentSettings& settings, double amount)
{
    std::vector<ImageEditorPixelEditResult> changes;
    for (const ImageEditorPixelEditTarget& target : targets) {
        const auto whole = [&] { return applyAdjustment(target.image, kind, settings, amount); };
        if (target.boxedCoverage) {
            std::optional<std::optional<ImageEditorSettledEdit>> settled = settledBoxedPixelEdit(
                target,
                [&](const QRect& box) { return adjustmentOutputInside(target.image, kind, settings, amount, box); },
                whole);
            if (!settled)
                return std::nullopt;
            if (*settled)
                changes.push_back(
                    {target.index, std::move((*settled)->image), target.image.bitmap, (*settled)->written});
            continue;
        }
        std::optional<PlatformImage> adjusted = whole();
        if (!adjusted)
            return std::nullopt;
        if (std::optional<PlatformImage> settled = settledPixelEdit(target, retouchWorkingCopy(*adjusted)))
            changes.push_back({target.index, std::move(*settled), {}, std::nullopt});
    }
    return changes;
}

void commitPixelEditResults(ImageEditorViewModel& viewModel, const std::vector<ImageEditorPixelEditResult>& changes)
{
    for (const ImageEditorPixelEditResult& change : changes) {
        if (change.written)
            noteBitmapChangedOnlyIn(change.image.bitmap, change.basis, *change.written);
        viewModel.document.modify([&](ImageEditorDocument& document) {
            document.layers[std::size_t(change.index)].image = change.image;
        });
    }
}

namespace {

// The adjusted layers as one undo step; nothing when the adjustment could
// not be made or changed nothing.
void landAdjustmentChanges(ImageEditorViewModel& viewModel,
                           const std::optional<std::vector<ImageEditorPixelEditResult>>& changes, int count,
                           ImageEditorAdjustment kind)
{
    if (!changes)
        return setStatus(viewModel, "imageEditor.status.adjustmentFailed");
    if (changes->empty())
        return setStatus(viewModel, "imageEditor.status.adjustmentUnchanged");
    const QString adjustmentTitle = title(kind);
    ImageEditorEdit edit(viewModel);
    commitPixelEditResults(viewModel, *changes);
    if (count == 1) {
        edit.commit(adjustmentTitle);
    } else {
        edit.commit(L10n::format(QStringLiteral("imageEditor.history.adjustmentSelected"), adjustmentTitle),
                    L10n::format(QStringLiteral("imageEditor.status.adjustmentSelected"), adjustmentTitle, count));
    }
    resetAdjustmentControls(viewModel);
}

} // namespace

void applySelectedAdjustment(ImageEditorViewModel& viewModel)
{
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return;
    const ImageEditorAdjustment kind = viewModel.adjustmentControls.selectedAdjustment.get();
    const std::vector<qsizetype> indices = pixelEditableSelectedLayerIndices(viewModel);
    const ImageEditorAdjustmentSettings settings = currentAdjustmentSettings(viewModel);
    const double amount = viewModel.adjustmentControls.adjustmentValue.get();
    // A non-finite amount reaches the kernels as NaN arithmetic: refuse it
    // like any other failure, before any pixel is touched.
    if (indices.empty() || !std::isfinite(amount))
        return setStatus(viewModel, "imageEditor.status.adjustmentFailed");

    const QString status = L10n::format(QStringLiteral("imageEditor.status.adjustmentRunning"), title(kind));
    ImageEditorBackgroundWork::start(
        viewModel, status, [targets = boxedPixelEditTargets(viewModel, indices), kind, settings, amount] {
            // Built off the main thread from the copies alone.
            return ImageEditorBackgroundWork::Finish(
                [changes = adjustedPixelEditResults(targets, kind, settings, amount), count = int(targets.size()),
                 kind](ImageEditorViewModel& viewModel) { landAdjustmentChanges(viewModel, changes, count, kind); });
        });
}

} // namespace nilt
