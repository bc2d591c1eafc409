/*
 * Recolours a bitmap pixel by pixel for one adjustment kind. colorAdjusted picks a kernel by kind;
 * the kernel prepares its constants once, then hands PixelMapping::mapStraightPixels a lambda that
 * computes the new colour from the old one alone. Vibrance and hue/saturation go through HSL,
 * selective colour through a CMYK split, and the others work on the RGB channels. Several lambdas
 * hold the settings by reference, so the record must stay alive until the mapping returns.
 */
#include "render/ImageEditorColorAdjustmentKernels.h"

#include "document/ImageEditorPhotoFilterPreset.h"
#include "document/adjustments/ImageEditorSelectiveColorMethod.h"
#include "document/adjustments/ImageEditorSelectiveColorSettings.h"
#include "pixels/AdjustmentColorMath.h"
#include "pixels/PixelMapping.h"

#include <array>
#include <cmath>

namespace nilt {

namespace {

using namespace AdjustmentColorMath;

// Shifts saturation by an amount that depends on how saturated the pixel already is, then applies
// the saturation setting to the result; hue and lightness are kept.
std::optional<QImage> vibranceMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& stored,
                                     const ImageEditorAdjustmentSettings& settings, double a)
{
    // The test reads the stored record, not the normalised one: with both fields at 0, a replaces
    // vibranceAmount, while t comes from settings either way.
    const bool isUntouched = stored.vibranceAmount == 0 && stored.vibranceSaturation == 0;
    const double v = isUntouched ? a : settings.vibranceAmount;
    const double t = settings.vibranceSaturation;
    return PixelMapping::mapStraightPixels(bitmap, [v, t](const Rgb& c) {
        const Hsl hsl = hslComponents(c);
        // A near-grey has no meaningful hue, so it stays as it is; a positive v would otherwise
        // tint it with an arbitrary one.
        if (hsl.saturation <= 0.0001)
            return c;
        const double s = hsl.saturation;
        // A rise shrinks as saturation grows: v = 0.5 adds 0.3 at s = 0.25 but 0.04 at s = 0.9. A
        // cut grows with it: v = -0.5 takes 0.24 at s = 0.2 and 0.5 at s = 1.
        const double delta = v >= 0 ? v * (1 - s) * 0.8 : v * (0.65 * s + 0.35);
        const double s2 = pushedUnitValue(clamped01(s + delta), t);
        if (!(s2 > 0))
            return Rgb{hsl.lightness, hsl.lightness, hsl.lightness};
        return hslToRgb(hsl.hue, s2, hsl.lightness);
    });
}

// The fractional part, brought into 0…1.
double wrappedUnit(double value)
{
    // fmod keeps the sign of its input: 1.25 gives 0.25, but -0.25 stays negative and needs a
    // whole turn added to become 0.75.
    const double fraction = std::fmod(value, 1.0);
    return fraction < 0 ? fraction + 1 : fraction;
}

std::optional<QImage> hueSaturationMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& settings)
{
    const double dh = settings.hueSaturationHue / 360;
    const double saturation = settings.hueSaturationSaturation;
    const double lightness = settings.hueSaturationLightness;
    const bool colorize = settings.hueSaturationColorize;
    return PixelMapping::mapStraightPixels(bitmap, [=](const Rgb& c) {
        const Hsl hsl = hslComponents(c);
        double h;
        double s;
        // Colourising keeps just the pixel's lightness: dh becomes the hue itself instead of a
        // shift, and a saturation setting of 0 means 0.5, with -1 and 1 at the ends of the range.
        if (colorize) {
            h = wrappedUnit(dh);
            s = clamped01(saturation * 0.5 + 0.5);
        } else {
            h = wrappedUnit(hsl.hue + dh);
            s = pushedUnitValue(hsl.saturation, saturation);
        }
        const double l = pushedUnitValue(hsl.lightness, lightness);
        if (!(s > 0))
            return Rgb{l, l, l};
        return hslToRgb(h, s, l);
    });
}

std::optional<QImage> colorBalanceMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& s)
{
    return PixelMapping::mapStraightPixels(bitmap, [&s](const Rgb& c) {
        const double l = luma(c);
        // Three overlapping luma ranges, each peaking at 0.28: shadows fall to 0 at luma 0.55,
        // midtones form a tent around 0.5, highlights rise from 0.45. At luma 0.5 the midtone
        // weight is 0.28 and the other two are about 0.025.
        const double ws = clamped01((0.55 - l) / 0.55) * 0.28;
        const double wm = std::max(1 - std::abs(l - 0.5) * 2, 0.0) * 0.28;
        const double wh = clamped01((l - 0.45) / 0.55) * 0.28;
        return Rgb{
            c.red + s.colorBalanceShadowsCyanRed * ws + s.colorBalanceMidtonesCyanRed * wm
                + s.colorBalanceHighlightsCyanRed * wh,
            c.green + s.colorBalanceShadowsMagentaGreen * ws + s.colorBalanceMidtonesMagentaGreen * wm
                + s.colorBalanceHighlightsMagentaGreen * wh,
            c.blue + s.colorBalanceShadowsYellowBlue * ws + s.colorBalanceMidtonesYellowBlue * wm
                + s.colorBalanceHighlightsYellowBlue * wh,
        };
    });
}

// Scales the largest channel by a weight looked up from the pixel's hue, then fades towards plain
// luma as saturation falls, so the unsteady hue of a near-grey counts for little.
std::optional<QImage> blackWhiteMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& s)
{
    // Weights at 0°, 60°, …, 300°, and reds again at 360°.
    const std::array<double, 7> weights{s.blackWhiteReds,  s.blackWhiteYellows,  s.blackWhiteGreens, s.blackWhiteCyans,
                                        s.blackWhiteBlues, s.blackWhiteMagentas, s.blackWhiteReds};
    const double greyWeight = (s.blackWhiteReds + s.blackWhiteGreens + s.blackWhiteBlues) / 3;
    return PixelMapping::mapStraightPixels(bitmap, [weights, greyWeight](const Rgb& c) {
        const double maxValue = std::max(std::max(c.red, c.green), c.blue);
        const double minValue = std::min(std::min(c.red, c.green), c.blue);
        const double d = maxValue - minValue;
        double w = greyWeight;
        if (d > 0.0001) {
            double x;
            if (maxValue == c.red)
                x = std::fmod((c.green - c.blue) / d, 6.0);
            else if (maxValue == c.green)
                x = (c.blue - c.red) / d + 2;
            else
                x = (c.red - c.green) / d + 4;
            double hue = 60 * x;
            if (hue < 0)
                hue += 360;
            w = weights[0];
            for (int segment = 0; segment < 6; ++segment) {
                const double start = 60.0 * segment;
                // Both ends count as inside, so a hue that rounds to exactly 360 still finds the
                // last segment. Red 0.8, green 0.4, blue 0.2 has hue 20° and takes a weight one
                // third of the way from reds to yellows.
                if (hue >= start && hue <= start + 60) {
                    w = weights[segment] + (weights[segment + 1] - weights[segment]) * (hue - start) / 60;
                    break;
                }
            }
        }
        const double v = clamped01(w * maxValue);
        // This is the HSV saturation, 0.75 for (0.8, 0.4, 0.2); black would divide by zero and
        // takes 0, which leaves its luma.
        const double sat = maxValue > 0 ? d / maxValue : 0;
        const double grey = v * sat + (1 - sat) * luma(c);
        return Rgb{grey, grey, grey};
    });
}

std::optional<QImage> channelMixerMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& s)
{
    // Monochrome reads its own three weights and constant and ignores the per-channel ones; the
    // single sum goes to all three channels.
    if (s.channelMixerMonochrome) {
        return PixelMapping::mapStraightPixels(bitmap, [&s](const Rgb& c) {
            const double grey = c.red * s.channelMixerMonoRed + c.green * s.channelMixerMonoGreen
                                + c.blue * s.channelMixerMonoBlue + s.channelMixerMonoConstant;
            return Rgb{grey, grey, grey};
        });
    }
    return PixelMapping::mapStraightPixels(bitmap, [&s](const Rgb& c) {
        return Rgb{
            s.channelMixerRedRed * c.red + s.channelMixerRedGreen * c.green + s.channelMixerRedBlue * c.blue
                + s.channelMixerRedConstant,
            s.channelMixerGreenRed * c.red + s.channelMixerGreenGreen * c.green + s.channelMixerGreenBlue * c.blue
                + s.channelMixerGreenConstant,
            s.channelMixerBlueRed * c.red + s.channelMixerBlueGreen * c.green + s.channelMixerBlueBlue * c.blue
                + s.channelMixerBlueConstant,
        };
    });
}

std::optional<QImage> photoFilterMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& s)
{
    Rgb filter{s.photoFilterCustomRed, s.photoFilterCustomGreen, s.photoFilterCustomBlue};
    if (s.photoFilterPreset != ImageEditorPhotoFilterPreset::custom) {
        const ImageEditorPhotoFilterColor preset = color(s.photoFilterPreset);
        filter = {preset.red, preset.green, preset.blue};
    }
    const double d = s.photoFilterDensity;
    const bool preservesLuminosity = s.photoFilterPreserveLuminosity;
    return PixelMapping::mapStraightPixels(bitmap, [=](const Rgb& c) {
        Rgb out{d * filter.red + (1 - d) * c.red, d * filter.green + (1 - d) * c.green,
                d * filter.blue + (1 - d) * c.blue};
        if (preservesLuminosity) {
            // Scales the mix so that its luma returns to the pixel's own. The floor keeps a black
            // mix from dividing by zero.
            const double ratio = luma(c) / std::max(luma(out), 0.0001);
            out = {out.red * ratio, out.green * ratio, out.blue * ratio};
        }
        return out;
    });
}

// One selective colour correction of a CMYK component by weight w.
double correctedComponent(double x, double value, double w, ImageEditorSelectiveColorMethod method)
{
    const double v = clamped(value, -1.0, 1.0);
    // Absolute adds the weighted value as it is: x = 0.5, v = 0.2, w = 1 gives 0.7.
    if (method == ImageEditorSelectiveColorMethod::absolute)
        return clamped01(x + w * v);
    // Relative scales by the room left: upwards by 1 - x, so the same input gives 0.6, and
    // downwards by x, so a component at 0 cannot be cut further.
    return clamped01(v >= 0 ? x + w * (1 - x) * v : x + w * v * x);
}

std::optional<QImage> selectiveColorMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& s)
{
    // The values are fetched once, in the order of allCases. The nine weights below pair with them
    // by index alone, so both lists must keep the same order and length.
    constexpr auto ranges = allCases<ImageEditorSelectiveColorRange>();
    std::array<ImageEditorSelectiveColorValues, ranges.size()> values;
    for (std::size_t i = 0; i < ranges.size(); ++i)
        values[i] = s.selectiveColorSettings.valuesForRange(ranges[i]);
    const ImageEditorSelectiveColorMethod method = s.selectiveColorMethod;
    return PixelMapping::mapStraightPixels(bitmap, [values, method](const Rgb& c) {
        // Takes black out first, then scales the inks to what is left: (0.8, 0.4, 0.2) gives k =
        // 0.2, cyan 0, magenta 0.5, yellow 0.75. Next to black that remainder is too small to
        // divide by, so the inks stay 0.
        double k = 1 - std::max(std::max(c.red, c.green), c.blue);
        double cyan = 0;
        double magenta = 0;
        double yellow = 0;
        if (k < 0.999) {
            const double m = std::max(1 - k, 0.0001);
            cyan = (1 - c.red - k) / m;
            magenta = (1 - c.green - k) / m;
            yellow = (1 - c.blue - k) / m;
        } else {
            k = 1;
        }

        const double l = luma(c);
        const Hsl hsl = hslComponents(c);
        const double s = hsl.saturation;
        // Brings the six hue ranges in between saturation 0.05 and 0.28. In this lambda s is the
        // pixel's saturation, not the settings.
        const double ws = smoothstep((s - 0.05) / 0.23000000000000004);
        const auto hueWeight = [&](double centre) {
            double d = std::abs(hsl.hue - centre);
            // Hue is a circle: 0.95 lies 0.05 from centre 0. The weight falls off between
            // distances 0.055 and 0.17, about 20° to 61°, so neighbouring centres 60° apart
            // overlap.
            d = std::min(d, 1 - d);
            return ws * (1 - smoothstep((d - 0.055) / 0.11500000000000002));
        };
        // After the six hues come light, middle and dark tones by luma: the first rises from 0.62
        // to 0.9, the second is full from 0.26 to 0.74 and gone at 0.04 and 0.96, the third falls
        // from 0.12 to 0.42. Saturation weakens all three.
        const std::array<double, 9> weights{
            hueWeight(0),
            hueWeight(1.0 / 6),
            hueWeight(1.0 / 3),
            hueWeight(0.5),
            hueWeight(2.0 / 3),
            hueWeight(0.8333333333333334),
            smoothstep((l - 0.62) / 0.28) * std::max(1 - 1.35 * s, 0.0),
            (1 - smoothstep((std::abs(l - 0.5) * 2 - 0.48) / 0.44000000000000006)) * (1 - 0.65 * s),
            (1 - smoothstep((l - 0.12) / 0.3)) * std::max(1 - 0.45 * s, 0.2),
        };

        // Corrections are chained, each starting from the last result, while the weights stay
        // those of the original pixel. Two relative values of 0.5 at full weight take a component
        // from 0 to 0.5, then to 0.75.
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (!(weights[i] > 0.001))
                continue;
            const double w = std::min(weights[i], 1.0);
            cyan = correctedComponent(cyan, values[i].cyan, w, method);
            magenta = correctedComponent(magenta, values[i].magenta, w, method);
            yellow = correctedComponent(yellow, values[i].yellow, w, method);
            k = correctedComponent(k, values[i].black, w, method);
        }
        cyan = clamped01(cyan);
        magenta = clamped01(magenta);
        yellow = clamped01(yellow);
        k = clamped01(k);
        return Rgb{(1 - cyan) * (1 - k), (1 - magenta) * (1 - k), (1 - yellow) * (1 - k)};
    });
}

} // namespace

// A kernel's empty result is passed on unchanged, so a caller cannot tell it from an unhandled
// kind. A new colour kind needs its own case, as the default label silently accepts it.
std::optional<QImage> colorAdjusted(const QImage& bitmap, ImageEditorAdjustment kind,
                                    const ImageEditorAdjustmentSettings& stored,
                                    const ImageEditorAdjustmentSettings& settings, double clampedAmount)
{
    switch (kind) {
    case ImageEditorAdjustment::vibrance:
        return vibranceMapped(bitmap, stored, settings, clampedAmount);
    case ImageEditorAdjustment::hueSaturation:
        return hueSaturationMapped(bitmap, settings);
    case ImageEditorAdjustment::colorBalance:
        return colorBalanceMapped(bitmap, settings);
    case ImageEditorAdjustment::blackWhite:
        return blackWhiteMapped(bitmap, settings);
    case ImageEditorAdjustment::channelMixer:
        return channelMixerMapped(bitmap, settings);
    case ImageEditorAdjustment::photoFilter:
        return photoFilterMapped(bitmap, settings);
    case ImageEditorAdjustment::selectiveColor:
        return selectiveColorMapped(bitmap, settings);
    default:
        return std::nullopt;
    }
}

} // namespace nilt
