#include "automation/NiltAutomationSettingsSchemas.h"

#include "automation/NiltAutomationConversions.h"
#include "automation/NiltAutomationSchema.h"
#include "automation/NiltAutomationSchemaFragments.h"
#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace nilt::NiltAutomationSchema {

namespace {

// Plain numbers without bounds: the ranges live in the descriptions only,
// since the handlers clamp on use rather than refuse.
void addNumbers(NiltJSONObject& properties, std::initializer_list<std::pair<QString, QString>> entries)
{
    for (const auto& [key, description] : entries)
        properties.emplace(key, number(description));
}

// "0 to 1000" from a declared range, as the descriptions used to spell it.
QString rangeEnds(NumberRange range) { return QString::number(range.lower) + u" to "_s + QString::number(range.upper); }

QString ranged(const QString& name, NumberRange range, const QString& unit = {})
{
    return name + u" from "_s + rangeEnds(range) + unit;
}

} // namespace

NiltJSONValue adjustmentSettingsObject()
{
    static const NiltJSONValue schema = [] {
        NiltJSONObject properties;
        addNumbers(properties, {
                                   {u"amount"_s, u"Generic adjustment amount"_s},
                                   {u"levelsBlackPoint"_s, u"Levels black point"_s},
                                   {u"levelsGamma"_s, u"Levels gamma"_s},
                                   {u"levelsWhitePoint"_s, u"Levels white point"_s},
                                   {u"levelsOutputBlackPoint"_s, u"Levels output black point"_s},
                                   {u"levelsOutputWhitePoint"_s, u"Levels output white point"_s},
                                   {u"levelsRedBlackPoint"_s, u"Red channel black point"_s},
                                   {u"levelsRedGamma"_s, u"Red channel gamma"_s},
                                   {u"levelsRedWhitePoint"_s, u"Red channel white point"_s},
                                   {u"levelsRedOutputBlackPoint"_s, u"Red channel output black point"_s},
                                   {u"levelsRedOutputWhitePoint"_s, u"Red channel output white point"_s},
                                   {u"levelsGreenBlackPoint"_s, u"Green channel black point"_s},
                                   {u"levelsGreenGamma"_s, u"Green channel gamma"_s},
                                   {u"levelsGreenWhitePoint"_s, u"Green channel white point"_s},
                                   {u"levelsGreenOutputBlackPoint"_s, u"Green channel output black point"_s},
                                   {u"levelsGreenOutputWhitePoint"_s, u"Green channel output white point"_s},
                                   {u"levelsBlueBlackPoint"_s, u"Blue channel black point"_s},
                                   {u"levelsBlueGamma"_s, u"Blue channel gamma"_s},
                                   {u"levelsBlueWhitePoint"_s, u"Blue channel white point"_s},
                                   {u"levelsBlueOutputBlackPoint"_s, u"Blue channel output black point"_s},
                                   {u"levelsBlueOutputWhitePoint"_s, u"Blue channel output white point"_s},
                                   {u"curvesShadows"_s, u"Curves shadows"_s},
                                   {u"curvesMidtones"_s, u"Curves midtones"_s},
                                   {u"curvesHighlights"_s, u"Curves highlights"_s},
                                   {u"curvesRedShadows"_s, u"Red channel curves shadows"_s},
                                   {u"curvesRedMidtones"_s, u"Red channel curves midtones"_s},
                                   {u"curvesRedHighlights"_s, u"Red channel curves highlights"_s},
                                   {u"curvesGreenShadows"_s, u"Green channel curves shadows"_s},
                                   {u"curvesGreenMidtones"_s, u"Green channel curves midtones"_s},
                                   {u"curvesGreenHighlights"_s, u"Green channel curves highlights"_s},
                                   {u"curvesBlueShadows"_s, u"Blue channel curves shadows"_s},
                                   {u"curvesBlueMidtones"_s, u"Blue channel curves midtones"_s},
                                   {u"curvesBlueHighlights"_s, u"Blue channel curves highlights"_s},
                               });
        for (const QString& key : {u"curvesRGBControlPoints"_s, u"curvesRedControlPoints"_s,
                                   u"curvesGreenControlPoints"_s, u"curvesBlueControlPoints"_s})
            properties.emplace(key, customCurvePointsArray());
        addNumbers(properties, {
                                   {u"hue"_s, u"Hue shift"_s},
                                   {u"saturation"_s, u"Saturation"_s},
                                   {u"lightness"_s, u"Lightness"_s},
                               });
        properties.emplace(u"colorize"_s, boolean(u"Colorize mode"_s));
        addNumbers(properties, {
                                   {u"brightness"_s, u"Brightness"_s},
                                   {u"contrast"_s, u"Contrast"_s},
                                   {u"exposureEV"_s, u"Exposure EV"_s},
                                   {u"exposureOffset"_s, u"Exposure offset"_s},
                                   {u"exposureGamma"_s, u"Exposure gamma"_s},
                                   {u"shadows"_s, u"Shadow recovery"_s},
                                   {u"highlights"_s, u"Highlight recovery"_s},
                                   {u"vibrance"_s, u"Vibrance"_s},
                                   {u"vibranceSaturation"_s, u"Vibrance saturation"_s},
                               });
        properties.emplace(u"gradientReverse"_s, boolean(u"Reverse gradient map"_s));
        properties.emplace(u"gradientDither"_s, boolean(u"Dither gradient map"_s));
        properties.emplace(u"photoFilterDensity"_s, number(u"Photo filter density"_s));
        properties.emplace(u"preserveLuminosity"_s, boolean(u"Preserve luminosity"_s));
        return object(std::move(properties));
    }();
    return schema;
}

NiltJSONValue filterSettingsObject()
{
    namespace Fields = ImageEditorFilterSettingFields;
    static const NiltJSONValue schema = [] {
        NiltJSONObject properties;
        addNumbers(
            properties,
            {
                {u"intensity"_s, u"Filter intensity"_s},
                {u"gaussianBlurRadius"_s,
                 ranged(u"Gaussian Blur radius"_s, Fields::gaussianBlurRadius.stored,
                        u" pixels; the UI uses "_s + rangeEnds(Fields::gaussianBlurRadius.edited))},
                {u"sharpenAmountPercent"_s,
                 ranged(u"Sharpen amount"_s, Fields::sharpenAmountPercent.stored, u" percent"_s)},
                {u"highPassRadius"_s, ranged(u"High Pass radius"_s, Fields::highPassRadius.stored, u" pixels"_s)},
                {u"highPassGainPercent"_s, ranged(u"High Pass detail gain"_s, Fields::highPassGainPercent.stored,
                                                  u" percent; new UI filters use 100 percent"_s)},
                {u"morphologyRadius"_s, u"Minimum or Maximum radius in pixels"_s},
                {u"pixelateCellSize"_s, u"Pixelate or Mosaic cell size in pixels"_s},
                {u"addNoiseAmountPercent"_s,
                 ranged(u"Add Noise amount"_s, Fields::addNoiseAmountPercent.stored, u" percent"_s)},
            });
        properties.emplace(u"addNoiseMonochromatic"_s, boolean(u"Use one shared Add Noise value for RGB channels"_s));
        properties.emplace(u"addNoiseDistribution"_s,
                           string(u"Add Noise distribution"_s, caseNames<ImageEditorAddNoiseDistribution>()));
        addNumbers(
            properties,
            {
                {u"motionBlurAngleDegrees"_s, u"Motion Blur angle in degrees"_s},
                {u"motionBlurDistance"_s, u"Motion Blur distance in pixels"_s},
                {u"embossAngleDegrees"_s, u"Emboss light angle in degrees"_s},
                {u"embossHeight"_s, u"Emboss relief height in pixels"_s},
                {u"vignetteAmountPercent"_s,
                 ranged(u"Vignette amount"_s, Fields::vignetteAmountPercent.stored, u" percent"_s)},
                {u"vignetteMidpoint"_s, ranged(u"Vignette midpoint"_s, Fields::vignetteMidpoint.stored)},
                {u"oilPaintRadius"_s, u"Oil Paint brush radius in pixels"_s},
                {u"oilPaintTonalLevels"_s, u"Oil Paint tonal aggregation levels"_s},
                {u"oilPaintStylization"_s, ranged(u"Oil Paint stylization"_s, Fields::oilPaintStylization.stored)},
                {u"oilPaintCleanliness"_s, ranged(u"Oil Paint cleanliness"_s, Fields::oilPaintCleanliness.stored)},
                {u"oilPaintBristleDetail"_s,
                 ranged(u"Oil Paint bristle detail"_s, Fields::oilPaintBristleDetail.stored)},
                {u"oilPaintShine"_s, ranged(u"Oil Paint directional shine"_s, Fields::oilPaintShine.stored)},
                {u"oilPaintLightingAngleDegrees"_s, u"Oil Paint lighting angle in degrees"_s},
            });
        properties.emplace(u"oilPaintLightingEnabled"_s, boolean(u"Whether Oil Paint lighting is enabled"_s));
        addNumbers(properties,
                   {
                       {u"unsharpAmountPercent"_s,
                        ranged(u"Unsharp Mask amount"_s, Fields::unsharpAmountPercent.stored, u" percent"_s)},
                       {u"unsharpRadiusPixels"_s,
                        ranged(u"Precise Unsharp Mask radius"_s, Fields::unsharpRadiusPixels.stored, u" pixels"_s)},
                       {u"unsharpThresholdLevels"_s, ranged(u"Precise Unsharp Mask threshold"_s,
                                                            Fields::unsharpThresholdLevels.stored, u" levels"_s)},
                       {u"unsharpRadius"_s, u"Unsharp radius"_s},
                       {u"unsharpThreshold"_s, u"Unsharp threshold"_s},
                       {u"liquifyPushXPixels"_s, ranged(u"Horizontal Liquify Push displacement"_s,
                                                        Fields::liquifyPushXPixels.stored, u" pixels"_s)},
                       {u"liquifyPushYPixels"_s, ranged(u"Vertical Liquify Push displacement"_s,
                                                        Fields::liquifyPushYPixels.stored, u" pixels"_s)},
                       {u"liquifyPushX"_s, u"Liquify horizontal push"_s},
                       {u"liquifyPushY"_s, u"Liquify vertical push"_s},
                       {u"liquifyTwirlAngleDegrees"_s,
                        ranged(u"Twirl angle"_s, Fields::liquifyTwirlAngleDegrees.stored, u" degrees"_s)},
                       {u"twirlAngle"_s, u"Twirl angle"_s},
                       {u"liquifyBulgeAmountPercent"_s,
                        ranged(u"Pucker/Bloat amount"_s, Fields::liquifyBulgeAmountPercent.stored, u" percent"_s)},
                       {u"bulgeAmount"_s, u"Bulge amount"_s},
                       {u"offsetXPixels"_s, ranged(u"Horizontal Offset"_s, Fields::offsetXPixels.stored, u" pixels"_s)},
                       {u"offsetYPixels"_s, ranged(u"Vertical Offset"_s, Fields::offsetYPixels.stored, u" pixels"_s)},
                       {u"offsetX"_s, u"Horizontal offset"_s},
                       {u"offsetY"_s, u"Vertical offset"_s},
                   });
        properties.emplace(u"offsetUndefinedAreaMode"_s, string(u"How Offset fills pixels shifted beyond the canvas"_s,
                                                                caseNames<ImageEditorOffsetUndefinedAreaMode>()));
        addNumbers(
            properties,
            {
                {u"waveAmplitudePercent"_s,
                 ranged(u"Wave amplitude"_s, Fields::waveAmplitudePercent.stored, u" percent"_s)},
                {u"waveAmplitude"_s, u"Wave amplitude"_s},
                {u"waveFrequency"_s, u"Wave frequency"_s},
                {u"rippleAmountPercent"_s,
                 ranged(u"Ripple amount"_s, Fields::rippleAmountPercent.stored, u" percent"_s)},
                {u"rippleAmount"_s, u"Ripple amount"_s},
                {u"rippleFrequency"_s, u"Ripple frequency"_s},
                {u"pinchAmountPercent"_s, ranged(u"Pinch amount"_s, Fields::pinchAmountPercent.stored, u" percent"_s)},
                {u"pinchAmount"_s, u"Pinch amount"_s},
                {u"spherizeAmountPercent"_s,
                 ranged(u"Spherize amount"_s, Fields::spherizeAmountPercent.stored, u" percent"_s)},
                {u"spherizeAmount"_s, u"Spherize amount"_s},
                {u"lensDistortionAmountPercent"_s,
                 ranged(u"Lens distortion amount"_s, Fields::lensDistortionAmountPercent.stored, u" percent"_s)},
                {u"lensDistortion"_s, u"Lens distortion correction"_s},
            });
        return object(std::move(properties));
    }();
    return schema;
}

} // namespace nilt::NiltAutomationSchema
