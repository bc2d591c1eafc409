/*
 * Brings a gradient fill's settings into range, picks its start and end colours, offsets positions
 * for dithering and converts the record to and from JSON. normalized() is the base:
 * endpointColors() runs it on its input before choosing between stops, preset and custom fields.
 * The JSON functions do not call it, so a record just read can hold out-of-range numbers, unsorted
 * stops or a single stop until it is normalised.
 */
#include "document/adjustments/ImageEditorGradientFillContent.h"

#include "document/adjustments/ImageEditorFillContentClamping.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// The given alpha is dropped, so a translucent foreground or background still yields an opaque
// endpoint.
RGBAColor clampedColor(const RGBAColor& color)
{
    return {clampedOrNaN(color.red, 0, 1, 1), clampedOrNaN(color.green, 0, 1, 1), clampedOrNaN(color.blue, 0, 1, 1), 1};
}

// Holds each value from 0 to 15 once, so a 4 × 4 block of pixels gets sixteen different offsets
// that average to zero.
constexpr int bayer4x4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

// Pixel (0, 0) has m = 0 and shifts the position by (0.03125 - 0.5) / 96, about -0.0049; pixel (0,
// 3) has m = 15 and shifts it by the same amount upward.
double ImageEditorGradientFillContent::ditheredPosition(int x, int y, double position)
{
    // The row comes from y and the column from x. Masking with 3 repeats the table every four
    // pixels and stays within 0...3 for negative coordinates too: -1 gives 3.
    const int m = bayer4x4[y & 3][x & 3];
    const double t = position + ((m + 0.5) * 0.0625 - 0.5) / 96;
    // NaN has to be caught first, since std::min and std::max called in this argument order would
    // pass it through.
    if (std::isnan(t))
        return 1;
    return std::max(std::min(t, 1.0), 0.0);
}

ImageEditorGradientFillContent normalized(const ImageEditorGradientFillContent& content)
{
    ImageEditorGradientFillContent result = content;
    result.angle = clampedOrNaN(content.angle, -180, 180, 180);
    result.scale = clampedOrNaN(content.scale, 0.25, 4, 4);

    // A lone stop is discarded and its colour is not carried over: the gradient falls back to the
    // preset or the six endpoint fields. From here on, present stops mean at least two, which
    // makes front() and back() valid.
    if (!content.colorStops || content.colorStops->size() < 2) {
        result.colorStops.reset();
        for (double* component : {&result.startRed, &result.startGreen, &result.startBlue, &result.endRed,
                                  &result.endGreen, &result.endBlue})
            *component = clampedOrNaN(*component, 0, 1, 1);
        return result;
    }

    const auto& stored = *content.colorStops;
    std::vector<ImageEditorGradientColorStop> stops;
    // The cap applies in stored order, before sorting: with 17 stops the last one stored is
    // dropped even if its position is the lowest.
    const std::size_t kept = std::min(stored.size(), std::size_t(ImageEditorGradientColorStop::maximumCount));
    stops.reserve(kept);
    // Clamping has to come before the sort, because a NaN position would break the ordering
    // std::stable_sort relies on. Stops stored at -0.5 and -0.2 both become 0.
    for (std::size_t i = 0; i < kept; ++i)
        stops.push_back(stored[i].clamped());
    // Stability matters for stops at equal positions: their stored order decides which colour lies
    // on which side of a hard edge.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.position < b.position; });

    result.startRed = stops.front().red;
    result.startGreen = stops.front().green;
    result.startBlue = stops.front().blue;
    result.endRed = stops.back().red;
    result.endGreen = stops.back().green;
    result.endBlue = stops.back().blue;
    result.colorStops = std::move(stops);
    return result;
}

ImageEditorGradientEndpointColors endpointColors(const ImageEditorGradientFillContent& content,
                                                 const RGBAColor& foreground, const RGBAColor& background)
{
    const ImageEditorGradientFillContent n = normalized(content);
    // Stops win over the preset, so a record with preset `sunset` and two or more stops takes its
    // colours from the stops. `reverse` is not applied here; start is the lowest position either
    // way.
    if (n.colorStops)
        return {n.colorStops->front().clampedRGB(), n.colorStops->back().clampedRGB()};
    switch (n.preset) {
    case ImageEditorGradientFillPreset::blackWhite:
        return {{0, 0, 0, 1}, {1, 1, 1, 1}};
    case ImageEditorGradientFillPreset::sunset:
        return {{0.15, 0.04, 0.35, 1}, {1, 0.55, 0.1, 1}};
    case ImageEditorGradientFillPreset::blueOrange:
        return {{0.1, 0.24, 0.95, 1}, {1, 0.5, 0.12, 1}};
    case ImageEditorGradientFillPreset::purpleTeal:
        return {{0.45, 0.16, 0.8, 1}, {0.05, 0.78, 0.72, 1}};
    case ImageEditorGradientFillPreset::foregroundBackground:
        return {clampedColor(foreground), clampedColor(background)};
    case ImageEditorGradientFillPreset::custom:
        break;
    }
    return {{n.startRed, n.startGreen, n.startBlue, 1}, {n.endRed, n.endGreen, n.endBlue, 1}};
}

QJsonObject toJson(const ImageEditorGradientFillContent& content)
{
    QJsonObject object{
        {QStringLiteral("preset"), toString(content.preset)},
        {QStringLiteral("style"), toString(content.style)},
        {QStringLiteral("reverse"), content.reverse},
        {QStringLiteral("dither"), content.dither},
        {QStringLiteral("angle"), content.angle},
        {QStringLiteral("scale"), content.scale},
        {QStringLiteral("startRed"), content.startRed},
        {QStringLiteral("startGreen"), content.startGreen},
        {QStringLiteral("startBlue"), content.startBlue},
        {QStringLiteral("endRed"), content.endRed},
        {QStringLiteral("endGreen"), content.endGreen},
        {QStringLiteral("endBlue"), content.endBlue},
    };
    // A record without stops leaves the key out, so reading it back gives an empty optional and
    // not an empty list.
    if (content.colorStops) {
        QJsonArray stops;
        for (const auto& stop : *content.colorStops)
            stops.append(toJson(stop));
        object.insert(QStringLiteral("colorStops"), stops);
    }
    return object;
}

template <>
std::expected<ImageEditorGradientFillContent, QString> fromJson<ImageEditorGradientFillContent>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorGradientFillContent content;
    reader.optional(QLatin1String("preset"), content.preset);
    reader.optional(QLatin1String("style"), content.style);
    reader.optional(QLatin1String("reverse"), content.reverse);
    reader.optional(QLatin1String("dither"), content.dither);
    reader.optional(QLatin1String("angle"), content.angle);
    reader.optional(QLatin1String("scale"), content.scale);
    reader.optional(QLatin1String("startRed"), content.startRed);
    reader.optional(QLatin1String("startGreen"), content.startGreen);
    reader.optional(QLatin1String("startBlue"), content.startBlue);
    reader.optional(QLatin1String("endRed"), content.endRed);
    reader.optional(QLatin1String("endGreen"), content.endGreen);
    reader.optional(QLatin1String("endBlue"), content.endBlue);
    // The array is decoded stop by stop with the stop's own reader, in which position, red, green
    // and blue are required.
    reader.optionalWith(QLatin1String("colorStops"), content.colorStops, [](const QJsonValue& array) {
        return decodeArray<ImageEditorGradientColorStop>(array, fromJson<ImageEditorGradientColorStop>);
    });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return content;
}

} // namespace nilt
