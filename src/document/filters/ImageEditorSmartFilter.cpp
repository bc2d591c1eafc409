/*
 * Builds smart filter records, stores and reads them as JSON, and derives the values a render
 * uses. One set of small repair helpers serves `make`, decoding and the clamped accessors, so a
 * value is corrected the same way on each path. The fields are public and may be written directly,
 * which is why the accessors repair again instead of relying on what `make` did. Intensity and the
 * sampling scale stay raw in the record and are bounded only when asked for.
 */
#include "document/filters/ImageEditorSmartFilter.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// Upper bound first, then lower: NaN and +∞ give 1, −∞ gives 0.
double unitUpperFirst(double value)
{
    // NaN fails `value < 1` and so becomes 1 here; std::clamp would hand NaN back. 1.7 also gives
    // 1, while -0.2 passes this line and becomes 0 on the next.
    const double upper = value < 1 ? value : 1.0;
    return upper > 0 ? upper : 0.0;
}

// The initialiser's and the reader's opacity: min(value, 1), then 0 below 0;
// NaN gives 1.
double storedOpacity(double value) { return std::isnan(value) ? 1.0 : unitUpperFirst(value); }

// Unlike opacity, −∞ gives 1 here, not 0: anything non-finite falls back to the default density.
double storedMaskDensity(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 1.0; }

double storedMaskFeather(double value)
{
    // A finite 200 is cut to 80, but +∞ gives 0, so a broken number means no feather and not the
    // widest one.
    return std::isfinite(value) ? std::clamp(value, 0.0, ImageEditorSmartFilter::maximumMaskFeather) : 0.0;
}

ImageEditorBlendMode withoutPassThrough(ImageEditorBlendMode mode)
{
    return mode == ImageEditorBlendMode::passThrough ? ImageEditorBlendMode::normal : mode;
}

// The sampling scale rule: a present, finite, positive value of at most
// 67,108,864; else 1.
double samplingScale(std::optional<double> scale)
{
    // A scale outside the range is dropped, not moved to the nearest bound: 100,000,000 gives 1,
    // as do 0, -2 and NaN.
    if (scale && std::isfinite(*scale) && *scale > 0 && *scale <= 67'108'864)
        return *scale;
    return 1;
}

} // namespace

// pixelSamplingScale is not a parameter and stays absent in the result; a caller that needs it
// sets the field afterwards.
ImageEditorSmartFilter ImageEditorSmartFilter::make(const QUuid& id, ImageEditorFilter kind, double intensity,
                                                    const ImageEditorFilterSettings& settings, bool isEnabled,
                                                    double opacity, ImageEditorBlendMode blendMode,
                                                    bool appliesToBackdrop,
                                                    std::optional<ImageEditorSelectionMask> mask, bool isMaskEnabled,
                                                    double maskDensity, double maskFeather, bool isMaskInverted)
{
    ImageEditorSmartFilter filter;
    filter.id = id;
    filter.kind = kind;
    // Kept as given, even outside 0...1; clampedIntensity() bounds it on use.
    filter.intensity = intensity;
    filter.settings = settings;
    filter.isEnabled = isEnabled;
    filter.opacity = storedOpacity(opacity);
    filter.blendMode = withoutPassThrough(blendMode);
    filter.appliesToBackdrop = appliesToBackdrop;
    filter.mask = std::move(mask);
    filter.isMaskEnabled = isMaskEnabled;
    filter.maskDensity = storedMaskDensity(maskDensity);
    filter.maskFeather = storedMaskFeather(maskFeather);
    filter.isMaskInverted = isMaskInverted;
    return filter;
}

double ImageEditorSmartFilter::clampedIntensity() const { return unitUpperFirst(intensity); }
double ImageEditorSmartFilter::clampedOpacity() const { return unitUpperFirst(opacity); }
ImageEditorBlendMode ImageEditorSmartFilter::effectiveBlendMode() const { return withoutPassThrough(blendMode); }
double ImageEditorSmartFilter::clampedMaskDensity() const { return storedMaskDensity(maskDensity); }
double ImageEditorSmartFilter::clampedMaskFeather() const { return storedMaskFeather(maskFeather); }

ImageEditorFilterSettings ImageEditorSmartFilter::resolvedSettings() const
{
    ImageEditorFilterSettings resolved = normalized(settings);
    // normalized() lets a valid renderingScale through, so a 2 left in the settings would survive
    // without this reset.
    resolved.renderingScale = 1;
    return resolved;
}

ImageEditorFilterSettings ImageEditorSmartFilter::renderingSettings() const
{
    ImageEditorFilterSettings rendering = normalized(settings);
    // Replaces whatever scale the settings carried. With pixelSamplingScale 2 the result is 2 on
    // the layer's own pixels and 1 on the backdrop.
    rendering.renderingScale = appliesToBackdrop ? 1.0 : samplingScale(pixelSamplingScale);
    return rendering;
}

QJsonObject toJson(const ImageEditorSmartFilter& filter)
{
    // Intensity and opacity go out as held, so an opacity set directly to 1.5 is written as 1.5
    // and becomes 1 when read back.
    QJsonObject object{
        {QStringLiteral("id"), uuidToJson(filter.id)},
        {QStringLiteral("kind"), toString(filter.kind)},
        {QStringLiteral("intensity"), filter.intensity},
        {QStringLiteral("settings"), toJson(filter.settings)},
        {QStringLiteral("isEnabled"), filter.isEnabled},
        {QStringLiteral("opacity"), filter.opacity},
        {QStringLiteral("blendMode"), toString(withoutPassThrough(filter.blendMode))},
        {QStringLiteral("appliesToBackdrop"), filter.appliesToBackdrop},
        {QStringLiteral("isMaskEnabled"), filter.isMaskEnabled},
        {QStringLiteral("maskDensity"), filter.clampedMaskDensity()},
        {QStringLiteral("maskFeather"), filter.clampedMaskFeather()},
        {QStringLiteral("isMaskInverted"), filter.isMaskInverted},
    };
    // An absent scale must not be written as 1: both render alike, but operator== tells them
    // apart, so a round trip would change the record.
    if (filter.pixelSamplingScale)
        object.insert(QStringLiteral("pixelSamplingScale"), *filter.pixelSamplingScale);
    if (filter.mask)
        object.insert(QStringLiteral("mask"), toJson(*filter.mask));
    return object;
}

template <>
std::expected<ImageEditorSmartFilter, QString> fromJson<ImageEditorSmartFilter>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorSmartFilter filter;
    // Set before the read so that a record without an id still gets one. Decoding such a record
    // twice gives two filters that compare unequal.
    filter.id = QUuid::createUuid();
    reader.optional(QLatin1String("id"), filter.id);
    reader.required(QLatin1String("kind"), filter.kind);
    reader.required(QLatin1String("intensity"), filter.intensity);
    reader.optionalWith(QLatin1String("settings"), filter.settings, fromJson<ImageEditorFilterSettings>);
    reader.optional(QLatin1String("isEnabled"), filter.isEnabled);
    reader.optional(QLatin1String("opacity"), filter.opacity);
    reader.optional(QLatin1String("blendMode"), filter.blendMode);
    reader.optional(QLatin1String("appliesToBackdrop"), filter.appliesToBackdrop);
    reader.optional(QLatin1String("pixelSamplingScale"), filter.pixelSamplingScale);
    reader.optionalWith(QLatin1String("mask"), filter.mask, fromJson<ImageEditorSelectionMask>);
    reader.optional(QLatin1String("isMaskEnabled"), filter.isMaskEnabled);
    reader.optional(QLatin1String("maskDensity"), filter.maskDensity);
    reader.optional(QLatin1String("maskFeather"), filter.maskFeather);
    reader.optional(QLatin1String("isMaskInverted"), filter.isMaskInverted);
    // Errors are checked once, after all the fields have been asked for, so the repairs below run
    // only on a record that was read without error.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    filter.opacity = storedOpacity(filter.opacity);
    filter.blendMode = withoutPassThrough(filter.blendMode);
    filter.maskDensity = storedMaskDensity(filter.maskDensity);
    filter.maskFeather = storedMaskFeather(filter.maskFeather);
    return filter;
}

} // namespace nilt
