/*
 * Turns a gradient fill into a concrete list of stops, builds gradients from colours or stops, and
 * samples the colour at a position. Both builders end in normalized(), twoColorGradient() by way
 * of fromColorStops(). The sampling functions all start from resolvedColorStops(), so they accept
 * content that has not been normalised and see stops sorted by position.
 */
#include "document/adjustments/ImageEditorGradientFillStops.h"

#include "platform/RGBAColor.h"

#include <algorithm>
#include <cmath>

namespace nilt {

// The result has two or more stops: normalised content keeps at least two or none, and with none
// the two endpoints are built here.
std::vector<ImageEditorGradientColorStop> resolvedColorStops(const ImageEditorGradientFillContent& content)
{
    const ImageEditorGradientFillContent n = normalized(content);
    if (n.colorStops)
        return *n.colorStops;
    const ImageEditorGradientEndpointColors colors = endpointColors(n, RGBAColor::systemRed(), RGBAColor::clear());
    return {
        ImageEditorGradientColorStop::fromColor(0, colors.start.withAlpha(ImageEditorGradientColorStop::defaultAlpha)),
        ImageEditorGradientColorStop::fromColor(1, colors.end.withAlpha(ImageEditorGradientColorStop::defaultAlpha)),
    };
}

ImageEditorGradientFillContent twoColorGradient(const RGBAColor& start, const RGBAColor& end, double angle,
                                                double scale)
{
    return fromColorStops(
        {ImageEditorGradientColorStop::fromColor(0, start), ImageEditorGradientColorStop::fromColor(1, end)}, angle,
        scale);
}

ImageEditorGradientFillContent fromColorStops(std::vector<ImageEditorGradientColorStop> stops, double angle,
                                              double scale)
{
    // A single stop is replaced along with its colour, not extended by a second one.
    if (stops.size() < 2)
        stops = {ImageEditorGradientColorStop::fromColor(0, RGBAColor::black()),
                 ImageEditorGradientColorStop::fromColor(1, RGBAColor::white())};
    const auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::custom;
    content.style = ImageEditorGradientFillStyle::linear;
    content.angle = angle;
    content.scale = scale;
    // These reads have to stay ahead of the std::move below, which empties `stops`. They follow
    // the given order; normalized() then sets the six fields again from the sorted stops.
    content.startRed = unit(stops.front().red);
    content.startGreen = unit(stops.front().green);
    content.startBlue = unit(stops.front().blue);
    content.endRed = unit(stops.back().red);
    content.endGreen = unit(stops.back().green);
    content.endBlue = unit(stops.back().blue);
    content.colorStops = std::move(stops);
    return normalized(content);
}

RGBAColor colorAtPosition(const ImageEditorGradientFillContent& content, double position)
{
    const std::vector<ImageEditorGradientColorStop> stops = resolvedColorStops(content);
    if (stops.empty())
        return RGBAColor::black();
    const double p = std::isnan(position) ? 1.0 : std::clamp(position, 0.0, 1.0);
    // Positions before the first stop or after the last take that stop's colour unchanged, so
    // stops at 0.2 and 0.8 leave flat ends.
    if (stops.front().position >= p)
        return stops.front().color();
    if (p >= stops.back().position)
        return stops.back().color();
    std::size_t upper = 1;
    // Stops at the first stop at or beyond p, so the pair around p has a positive span. With stops
    // at 0, 0.5, 0.5 and 1, p = 0.5 ends on the first of the twins, while p = 0.51 moves on to the
    // last segment and starts from the second twin.
    while (upper + 1 < stops.size() && stops[upper].position < p)
        ++upper;
    const ImageEditorGradientColorStop lower = stops[upper - 1].clamped();
    const ImageEditorGradientColorStop higher = stops[upper].clamped();
    const double w = lower.interpolationFraction(higher, p);
    // Components are mixed separately, without weighting colour by alpha: halfway from opaque red
    // to a black stop of alpha 0, red is 0.5 and alpha is 0.5.
    return {lower.red + w * (higher.red - lower.red), lower.green + w * (higher.green - lower.green),
            lower.blue + w * (higher.blue - lower.blue), lower.alpha + w * (higher.alpha - lower.alpha)};
}

// Since the resolved stops are sorted, this is the colour at the lowest position, whatever order
// the stops were stored in.
RGBAColor firstStopColor(const ImageEditorGradientFillContent& content)
{
    const std::vector<ImageEditorGradientColorStop> stops = resolvedColorStops(content);
    return stops.empty() ? RGBAColor::black() : stops.front().color();
}

RGBAColor lastStopColor(const ImageEditorGradientFillContent& content)
{
    const std::vector<ImageEditorGradientColorStop> stops = resolvedColorStops(content);
    return stops.empty() ? RGBAColor::white() : stops.back().color();
}

} // namespace nilt
