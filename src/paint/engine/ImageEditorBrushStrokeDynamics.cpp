/*
 * Turns a placed stamp and the brush settings into the numbers of one dab, and thins a finished
 * coverage list for wet edges. Nothing here holds state: the random draws hash the stamp's index
 * XORed with a constant per channel, so dabs can be computed in any order and still come out the
 * same. The dab builder combines pressure, jitter and tilt from the small factor functions above
 * it. Its caller computes the pressure exponent once per stroke and passes it in. The shape
 * functions apply the same tilt rules without jitter, for the cursor outline.
 */
#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

// Shared by the noise channel and the grain state, so the channel's draw for an index equals the
// one behind the grain at column 0, row 0.
constexpr std::uint64_t noiseConstant = 0xD6E8FEB86659FD93ULL;

// The first output of SplitMix64 from `state`, as a draw in [0, 1). The low
// 53 bits are taken: they are as well mixed as the high ones, and that is
// the choice every stored stroke was rendered with.
double splitMixUnit(std::uint64_t state)
{
    // Unsigned arithmetic wraps modulo 2^64, which the mixing relies on. Changing a shift, a
    // factor or their order changes every draw.
    std::uint64_t z = state + SplitMix64::increment;
    z = (z ^ (z >> 30)) * SplitMix64::firstFactor;
    z = (z ^ (z >> 27)) * SplitMix64::secondFactor;
    z = z ^ (z >> 31);
    // 53 bits fit a double exactly, so the largest draw is 1 - 2^-53 and never 1.
    return double(z & ((std::uint64_t(1) << 53) - 1)) * 0x1p-53;
}

double jitterFactor(std::int64_t index, double jitter, JitterChannel channel)
{
    // Written as a negated test so that NaN also counts as no jitter.
    if (!(jitter > 0))
        return 1;
    // A draw of 0.25 at jitter 0.4 gives 0.9. Since draws stay below 1, the factor stays above 0
    // even at full jitter.
    return 1 - jitterUnit(index, channel) * std::min(jitter, 1.0);
}

double tiltMagnitude(const ImageEditorStylusTilt& tilt) { return tilt.magnitude(); }

// A reading that is not finite steers nothing, as if the device gave none.
std::optional<ImageEditorStylusTilt> usable(const std::optional<ImageEditorStylusTilt>& tilt)
{
    return tilt && tilt->isFinite() ? tilt : std::nullopt;
}

} // namespace

std::uint64_t channelConstant(JitterChannel channel)
{
    switch (channel) {
    case JitterChannel::size:
        return 0;
    case JitterChannel::opacity:
        return 0x8EBC6AF09C88C6E3ULL;
    case JitterChannel::flow:
        return 0x589965CC75374CC3ULL;
    case JitterChannel::roundness:
        return 0xE7037ED1A0B428DBULL;
    case JitterChannel::angle:
        return 0xA0761D6478BD642FULL;
    case JitterChannel::count:
        return 0x1D8E4E27C47D124FULL;
    case JitterChannel::noise:
        return noiseConstant;
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

double jitterUnit(std::int64_t index, JitterChannel channel)
{
    return splitMixUnit(std::uint64_t(index) ^ channelConstant(channel));
}

double pressureExponentFor(double sensitivity)
{
    // Runs from 2 at sensitivity 0 through 1 at 0.5 down to 0.5 at 1, where it meets the constant
    // branch without a jump.
    return sensitivity < 1 ? std::pow(2.0, (0.5 - std::max(sensitivity, 0.0)) * 2) : 0.5;
}

double pressureFactor(double pressure, double sensitivity)
{
    const double p = clampUpperFirst(pressure, 0, 1);
    // The 0.05 keeps a pressure of 0 from giving a factor of 0. Pressure 0.5 at sensitivity 0
    // gives 0.25 × 0.95 + 0.05 = 0.2875.
    return std::pow(p, pressureExponentFor(sensitivity)) * 0.95 + 0.05;
}

double flooredPressureFactor(double factor, double floor)
{
    return std::max(clampUpperFirst(factor, 0, 1), clampUpperFirst(floor, 0, 1));
}

double sizeJitterFactor(std::int64_t index, double jitter) { return jitterFactor(index, jitter, JitterChannel::size); }
double opacityJitterFactor(std::int64_t index, double jitter)
{
    return jitterFactor(index, jitter, JitterChannel::opacity);
}
double flowJitterFactor(std::int64_t index, double jitter) { return jitterFactor(index, jitter, JitterChannel::flow); }

double sizeFactor(bool pressureControlsSize, std::int64_t index, double pressureFactor, double sizeJitter,
                  double minimumDiameter)
{
    const double m = clampUpperFirst(minimumDiameter, 0, 1);
    const double base = pressureControlsSize ? std::max(clampUpperFirst(pressureFactor, 0, 1), m) : 1.0;
    const double j = clampUpperFirst(sizeJitter, 0, 1);
    if (j == 0)
        return base;
    // The minimum is applied again because jitter can undercut it: base 0.5, jitter 0.8 and draw
    // 0.5 give 0.3, which a minimum of 0.4 raises to 0.4.
    return std::max(base * (1 - jitterUnit(index, JitterChannel::size) * j), m);
}

double jitteredRoundness(std::int64_t index, double roundness, double jitter, double minimumRoundness)
{
    const double b = clampUpperFirst(roundness, 0.1, 1);
    if (!(jitter > 0))
        return b;
    const double j = std::min(jitter, 1.0);
    const double m = clampUpperFirst(minimumRoundness, 0.01, 1);
    // Taking the smaller of b and m makes the span 0 for a tip already flatter than the minimum,
    // so jitter never rounds it. With b 0.8, m 0.2, j 0.5 and draw 0.5 the result is 0.65.
    return b - (b - std::min(b, m)) * j * jitterUnit(index, JitterChannel::roundness);
}

double angleJitterDegrees(std::int64_t index, double jitter)
{
    if (!(jitter > 0))
        return 0;
    // Maps the draw from [0, 1) to [-1, 1) before scaling: draw 0.75 at jitter 0.5 turns the tip
    // by 45 degrees.
    return (2 * jitterUnit(index, JitterChannel::angle) - 1) * 180 * std::min(jitter, 1.0);
}

int jitteredScatterCount(std::int64_t index, int count, double jitter)
{
    const int n = std::clamp(count, 1, ImageEditorBrushStrokeSettings::maximumScatterCount);
    if (!(jitter > 0) || count < 2)
        return n;
    // Count 5, full jitter and draw 0.7 drop floor(3.5) = 3 dabs and leave 2.
    const double drop = std::floor(n * jitterUnit(index, JitterChannel::count) * std::min(jitter, 1.0));
    return std::max(n - int(drop), 1);
}

std::uint64_t noiseRowState(std::int64_t index, std::int64_t row)
{
    // Depends on the dab and row only, so it can be computed once per row and each column mixed in
    // afterwards.
    return std::uint64_t(index) ^ (std::uint64_t(row) * 19349663ULL) ^ noiseConstant;
}

double noiseFactor(std::int64_t index, std::int64_t column, std::int64_t row)
{
    const std::uint64_t state = noiseRowState(index, row) ^ (std::uint64_t(column) * noiseColumnFactor);
    return 0.5 + 0.5 * splitMixUnit(state);
}

double tiltRoundnessFactor(const std::optional<ImageEditorStylusTilt>& reading, bool tiltControlsShape)
{
    const std::optional<ImageEditorStylusTilt> tilt = usable(reading);
    if (!tilt || !tiltControlsShape)
        return 1;
    return std::max(1 - 0.75 * tiltMagnitude(*tilt), 0.25);
}

double shapeRoundness(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape, double tipRoundness)
{
    return std::min(tiltRoundnessFactor(tilt, tiltControlsShape), clampUpperFirst(tipRoundness, 0.01, 1));
}

double shapeAngleDegrees(const std::optional<ImageEditorStylusTilt>& reading, bool tiltControlsShape,
                         double tipAngleDegrees)
{
    const std::optional<ImageEditorStylusTilt> tilt = usable(reading);
    // A nearly upright pen has no meaningful azimuth, so below this threshold the tip's own angle
    // is used.
    if (tilt && tiltControlsShape && std::hypot(tilt->x, tilt->y) > 0.0001)
        return tilt->azimuthDegrees().value_or(0);
    return clampUpperFirst(tipAngleDegrees, -180, 180);
}

Dab dab(const ImageEditorBrushRenderedStamp& stamp, const ImageEditorBrushStrokeSettings& s, double pressureExponent)
{
    const std::int64_t k = stamp.dynamicIndex;
    const std::optional<ImageEditorStylusTilt> tilt = usable(stamp.sample.tilt);
    // A sample without a pressure counts as full pressure.
    const double p = clampUpperFirst(stamp.sample.pressure.value_or(1), 0, 1);
    // Full pressure (every mouse stroke) is 1 to any power; the call is
    // a noticeable share of a small dab.
    const double pf = (p == 1 ? 1.0 : std::pow(p, pressureExponent)) * 0.95 + 0.05;

    Dab d;
    d.dynamicIndex = k;
    d.centerX = stamp.sample.point.x();
    d.centerY = stamp.sample.point.y();
    const double diameter = s.diameter * sizeFactor(s.pressureControlsSize, k, pf, s.sizeJitter, s.minimumDiameter);
    // The radius never falls below half a pixel; the hard radius is taken from this floored value,
    // so it must follow.
    d.radius = diameter >= 1 ? diameter / 2 : 0.5;
    d.hardRadius = s.hardness * d.radius;
    d.opacityLimit = s.opacity * opacityJitterFactor(k, s.opacityJitter)
                     * (s.pressureControlsOpacity ? flooredPressureFactor(pf, s.minimumOpacity) : 1.0);
    d.flow = s.flow * (s.pressureControlsFlow ? flooredPressureFactor(pf, s.minimumFlow) : 1.0)
             * flowJitterFactor(k, s.flowJitter);

    double roundness =
        clampUpperFirst(jitteredRoundness(k, s.tipRoundness, s.roundnessJitter, s.minimumRoundness), 0.01, 1);
    // Tilt caps the roundness after jitter, so the flatter of the two wins: at tilt magnitude 0.5
    // the cap is 0.625.
    if (s.tiltControlsShape && tilt)
        roundness = std::min(roundness, std::max(1 - 0.75 * tiltMagnitude(*tilt), 0.25));
    d.roundness = roundness;

    double base;
    // Tilt takes precedence over the stroke direction and replaces the tip angle, whereas
    // following the direction adds the tip angle as an offset.
    if (s.tiltControlsShape && tilt && std::hypot(tilt->x, tilt->y) > 0.0001) {
        base = tilt->azimuthDegrees().value_or(0);
    } else if (s.angleFollowsStrokeDirection) {
        base = std::atan2(stamp.strokeDirection.y(), stamp.strokeDirection.x()) * 180 / std::numbers::pi
               + clampUpperFirst(s.tipAngleDegrees, -180, 180);
    } else {
        base = clampUpperFirst(s.tipAngleDegrees, -180, 180);
    }
    // Jitter is added to whichever base was chosen, in degrees, before the conversion to radians.
    const double theta = (base + angleJitterDegrees(k, s.angleJitter)) * std::numbers::pi / 180;
    // An unturned tip (the common case) needs no trigonometry: sin(±0) is ±0.
    d.sine = theta == 0 ? theta : std::sin(theta);
    d.cosine = theta == 0 ? 1.0 : std::cos(theta);
    return d;
}

// The erosion the coverage grid makes tile by tile, on one whole list.
std::vector<double> erodeCoverage(const std::vector<double>& coverage, int width, int height)
{
    // The length check also keeps the indexing below within the list.
    if (width <= 0 || height <= 0 || coverage.size() != std::size_t(width) * std::size_t(height))
        return coverage;
    // A separate output is needed because each pixel reads its neighbours' original values.
    std::vector<double> eroded(coverage.size());
    const auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0;
        return clampUpperFirst(coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)], 0, 1);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const double b = clampUpperFirst(coverage[i], 0, 1);
            if (b == 0) {
                eroded[i] = coverage[i];
                continue;
            }
            double least = 1;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx)
                    if (nx != 0 || ny != 0)
                        least = std::min(least, at(x + nx, y + ny));
            // Inside a flat 0.8 area the drop is 0, leaving 0.36; beside an empty pixel it is 0.8,
            // giving 0.44 + 0.36 = 0.8.
            eroded[i] = 0.55 * std::max(b - least, 0.0) + 0.45 * b;
        }
    }
    return eroded;
}

} // namespace nilt::ImageEditorBrushStrokeKernel
