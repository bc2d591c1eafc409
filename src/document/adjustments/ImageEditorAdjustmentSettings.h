#pragma once

#include "document/ImageEditorColorLookupCube.h"
#include "document/ImageEditorColorLookupPreset.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/ImageEditorPhotoFilterPreset.h"
#include "document/adjustments/ImageEditorCurveControlPoint.h"
#include "document/adjustments/ImageEditorSelectiveColorMethod.h"
#include "document/adjustments/ImageEditorSelectiveColorSettings.h"
#include "platform/JsonFields.h"

#include <vector>

namespace nilt {

// The one settings record of every adjustment kind; each kind reads its own
// group and ignores the rest. The record accepts any value: consumers work
// on `normalized(settings)`, which brings every field into its range.
// Tone values and colour components are fractions of the full channel.
struct ImageEditorAdjustmentSettings {
    // Levels: composite, then red, green and blue.
    double levelsBlackPoint = 0;
    double levelsGamma = 1;
    double levelsWhitePoint = 1;
    double levelsOutputBlackPoint = 0;
    double levelsOutputWhitePoint = 1;
    double levelsRedBlackPoint = 0;
    double levelsRedGamma = 1;
    double levelsRedWhitePoint = 1;
    double levelsRedOutputBlackPoint = 0;
    double levelsRedOutputWhitePoint = 1;
    double levelsGreenBlackPoint = 0;
    double levelsGreenGamma = 1;
    double levelsGreenWhitePoint = 1;
    double levelsGreenOutputBlackPoint = 0;
    double levelsGreenOutputWhitePoint = 1;
    double levelsBlueBlackPoint = 0;
    double levelsBlueGamma = 1;
    double levelsBlueWhitePoint = 1;
    double levelsBlueOutputBlackPoint = 0;
    double levelsBlueOutputWhitePoint = 1;

    // Curves: the outputs of the anchors at 0.25, 0.5 and 0.75 move by these.
    double curvesShadows = 0;
    double curvesMidtones = 0;
    double curvesHighlights = 0;
    double curvesRedShadows = 0;
    double curvesRedMidtones = 0;
    double curvesRedHighlights = 0;
    double curvesGreenShadows = 0;
    double curvesGreenMidtones = 0;
    double curvesGreenHighlights = 0;
    double curvesBlueShadows = 0;
    double curvesBlueMidtones = 0;
    double curvesBlueHighlights = 0;
    std::vector<ImageEditorCurveControlPoint> curvesRGBControlPoints;
    std::vector<ImageEditorCurveControlPoint> curvesRedControlPoints;
    std::vector<ImageEditorCurveControlPoint> curvesGreenControlPoints;
    std::vector<ImageEditorCurveControlPoint> curvesBlueControlPoints;

    // Colour balance: negative toward cyan/magenta/yellow, positive toward red/green/blue.
    double colorBalanceShadowsCyanRed = 0;
    double colorBalanceShadowsMagentaGreen = 0;
    double colorBalanceShadowsYellowBlue = 0;
    double colorBalanceMidtonesCyanRed = 0;
    double colorBalanceMidtonesMagentaGreen = 0;
    double colorBalanceMidtonesYellowBlue = 0;
    double colorBalanceHighlightsCyanRed = 0;
    double colorBalanceHighlightsMagentaGreen = 0;
    double colorBalanceHighlightsYellowBlue = 0;

    double hueSaturationHue = 0; // degrees
    double hueSaturationSaturation = 0;
    double hueSaturationLightness = 0;
    bool hueSaturationColorize = false;
    double brightnessContrastBrightness = 0;
    double brightnessContrastContrast = 0;
    double exposureEV = 0; // stops
    double exposureOffset = 0;
    double exposureGamma = 1;
    double shadowsHighlightsShadows = 0;
    double shadowsHighlightsHighlights = 0;
    double vibranceAmount = 0;
    double vibranceSaturation = 0;

    // Black and white: the weight of each colour family in the grey result.
    double blackWhiteReds = 0.4;
    double blackWhiteYellows = 0.6;
    double blackWhiteGreens = 0.4;
    double blackWhiteCyans = 0.6;
    double blackWhiteBlues = 0.2;
    double blackWhiteMagentas = 0.8;

    // Channel mixer: the identity mix by default.
    double channelMixerRedRed = 1;
    double channelMixerRedGreen = 0;
    double channelMixerRedBlue = 0;
    double channelMixerRedConstant = 0;
    double channelMixerGreenRed = 0;
    double channelMixerGreenGreen = 1;
    double channelMixerGreenBlue = 0;
    double channelMixerGreenConstant = 0;
    double channelMixerBlueRed = 0;
    double channelMixerBlueGreen = 0;
    double channelMixerBlueBlue = 1;
    double channelMixerBlueConstant = 0;
    bool channelMixerMonochrome = false;
    double channelMixerMonoRed = 0.4;
    double channelMixerMonoGreen = 0.4;
    double channelMixerMonoBlue = 0.2;
    double channelMixerMonoConstant = 0;

    ImageEditorPhotoFilterPreset photoFilterPreset = ImageEditorPhotoFilterPreset::warming85;
    double photoFilterDensity = 0.25;
    bool photoFilterPreserveLuminosity = true;
    double photoFilterCustomRed = 1;
    double photoFilterCustomGreen = 0.65;
    double photoFilterCustomBlue = 0.3;
    ImageEditorColorLookupPreset colorLookupPreset = ImageEditorColorLookupPreset::filmStock;
    ImageEditorColorLookupCube colorLookupCube;
    ImageEditorSelectiveColorSettings selectiveColorSettings;
    ImageEditorSelectiveColorMethod selectiveColorMethod = ImageEditorSelectiveColorMethod::relative;
    ImageEditorGradientMapPreset gradientMapPreset = ImageEditorGradientMapPreset::blackWhite;
    bool gradientMapReverse = false;
    bool gradientMapDither = false;
    double gradientMapShadowRed = 0;
    double gradientMapShadowGreen = 0;
    double gradientMapShadowBlue = 0;
    double gradientMapHighlightRed = 1;
    double gradientMapHighlightGreen = 1;
    double gradientMapHighlightBlue = 1;

    // Field by field, numbers by value (0 == -0, NaN equals nothing), point
    // lists by length and then id, input and output position by position.
    // Defined once beside the record: inline, every file that copies, moves or
    // compares one would compile the whole member list again.
    ImageEditorAdjustmentSettings();
    ImageEditorAdjustmentSettings(const ImageEditorAdjustmentSettings&);
    ImageEditorAdjustmentSettings(ImageEditorAdjustmentSettings&&) noexcept;
    ImageEditorAdjustmentSettings& operator=(const ImageEditorAdjustmentSettings&);
    ImageEditorAdjustmentSettings& operator=(ImageEditorAdjustmentSettings&&) noexcept;
    ~ImageEditorAdjustmentSettings();
    friend bool operator==(const ImageEditorAdjustmentSettings&, const ImageEditorAdjustmentSettings&);
};

// The fields' keys, ranges, editor rows and summary arguments are declared
// once, in ImageEditorAdjustmentSettingFields.h; what follows reads them.

// Every field brought into its range; idempotent. A value that is not a
// number takes the field's default (brought into range), so a normalised
// record holds only finite numbers.
ImageEditorAdjustmentSettings normalized(const ImageEditorAdjustmentSettings& settings);

// Stored form: all 100 keys, named like the fields, written as stored.
QJsonObject toJson(const ImageEditorAdjustmentSettings& settings);
// Lenient about missing or null keys (the field keeps its default), strict
// about the type of present ones; never normalises.
template <>
std::expected<ImageEditorAdjustmentSettings, QString> fromJson<ImageEditorAdjustmentSettings>(const QJsonValue& value);

} // namespace nilt
