/*
 * Replaces pixel colours through a built-in look, a 3D cube or a gradient. colorLookupMapped
 * resolves the preset to a Look once and runs lookedUp per pixel, or interpolates in the settings'
 * cube after checking that it is valid. gradientMapped gathers the colour stops first, then turns
 * luma into a position along them. Mapping goes through mapStraightPixels, except for the dithered
 * gradient, which needs pixel coordinates and therefore handles raw rows and alpha itself.
 */
#include "render/ImageEditorColorLookupKernels.h"

#include "document/ImageEditorColorLookupCube.h"
#include "document/ImageEditorColorLookupPreset.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "pixels/AdjustmentColorMath.h"
#include "pixels/PixelMapping.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace nilt {

namespace {

using namespace AdjustmentColorMath;

enum class ToneStep { none, splitToning, bleachBypass };

// look() fills this by position, so swapping contrast and saturation here would still compile and
// change the looks.
struct Look {
    ToneStep tone = ToneStep::none;
    double contrast = 1;
    double saturation = 1;
    Rgb offset;
};

Look look(ImageEditorColorLookupPreset preset)
{
    using Preset = ImageEditorColorLookupPreset;
    // Without a default label, a compiler's switch warning can point out a preset that has no
    // case. colorLookupMapped sends customCube down its own path.
    switch (preset) {
    case Preset::filmStock:
        return {ToneStep::none, 1.16, 1.08, {0.025, 0.012, -0.018}};
    case Preset::crispWarm:
        return {ToneStep::none, 1.1, 1.18, {0.055, 0.02, -0.055}};
    case Preset::tealOrange:
        return {ToneStep::splitToning, 1.12, 1.18, {0, 0, 0}};
    case Preset::bleachBypass:
        return {ToneStep::bleachBypass, 1.28, 0.88, {0.01, 0.006, -0.006}};
    case Preset::moonlight:
        return {ToneStep::none, 1.08, 0.82, {-0.065, -0.02, 0.105}};
    case Preset::customCube:
        break;
    }
    return {};
}

Rgb lookedUp(Rgb c, const Look& look)
{
    // The steps run in a fixed order: tone, contrast around 0.5, saturation, offset. With
    // filmStock a grey of 0.7 becomes 0.732 by contrast, has no saturation to scale, and ends as
    // (0.757, 0.744, 0.714), so the offset tints greys too.
    if (look.tone == ToneStep::bleachBypass) {
        const double l = luma(c);
        c = {0.5 * c.red + 0.5 * l, 0.5 * c.green + 0.5 * l, 0.5 * c.blue + 0.5 * l};
    } else if (look.tone == ToneStep::splitToning) {
        const double l = luma(c);
        // Shadow fades out between luma 0.2 and 0.68 while highlight comes in between 0.36 and
        // 0.92, so middle tones get part of both tints.
        const double shadow = 1 - smoothstep((l - 0.2) / 0.48000000000000004);
        const double highlight = smoothstep((l - 0.36) / 0.56);
        c = {c.red + 0.075 * highlight - 0.04 * shadow, c.green + 0.045 * shadow,
             c.blue + 0.09 * shadow - 0.06 * highlight};
    }
    const auto contrasted = [&look](double v) { return clamped01((v - 0.5) * look.contrast + 0.5); };
    const Rgb c1{contrasted(c.red), contrasted(c.green), contrasted(c.blue)};
    const Hsl hsl = hslComponents(c1);
    double s = hsl.saturation * look.saturation;
    if (s >= 1)
        s = 1;
    const Rgb toned = s > 0 ? hslToRgb(hsl.hue, s, hsl.lightness) : Rgb{hsl.lightness, hsl.lightness, hsl.lightness};
    return {clamped01(toned.red + look.offset.red), clamped01(toned.green + look.offset.green),
            clamped01(toned.blue + look.offset.blue)};
}

// Trilinear interpolation in a valid cube, red first, then green, then blue.
Rgb cubeLookedUp(const Rgb& c, const ImageEditorColorLookupCube& cube)
{
    const qint64 d = cube.dimension;
    const qint64 n = d - 1;
    const double* values = cube.values.data();
    const double xr = clamped01(c.red) * double(n);
    const double xg = clamped01(c.green) * double(n);
    const double xb = clamped01(c.blue) * double(n);
    const qint64 i0 = qint64(std::floor(xr));
    const qint64 j0 = qint64(std::floor(xg));
    const qint64 k0 = qint64(std::floor(xb));
    // At a channel value of 1 the lower index is already n; the min keeps the upper one inside the
    // cube, and the fraction is 0. With d = 3, red 0.6 gives position 1.2: indices 1 and 2,
    // fraction 0.2.
    const qint64 i1 = std::min(i0 + 1, n);
    const qint64 j1 = std::min(j0 + 1, n);
    const qint64 k1 = std::min(k0 + 1, n);
    const double tr = clamped01(xr - double(i0));
    const double tg = clamped01(xg - double(j0));
    const double tb = clamped01(xb - double(k0));
    const auto entry = [&](qint64 i, qint64 j, qint64 k) {
        // Red varies fastest and blue slowest, three doubles per entry: with d = 2, entry (1, 0,
        // 1) starts at 15. There is no bounds check, so the cube must have passed isValid.
        const double* e = values + 3 * ((k * d + j) * d + i);
        return Rgb{e[0], e[1], e[2]};
    };
    const auto mix = [](const Rgb& a, const Rgb& b, double t) {
        return Rgb{a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
    };
    // The first digit is the green side and the second the blue side; red is already mixed in.
    const Rgb c00 = mix(entry(i0, j0, k0), entry(i1, j0, k0), tr);
    const Rgb c10 = mix(entry(i0, j1, k0), entry(i1, j1, k0), tr);
    const Rgb c01 = mix(entry(i0, j0, k1), entry(i1, j0, k1), tr);
    const Rgb c11 = mix(entry(i0, j1, k1), entry(i1, j1, k1), tr);
    return mix(mix(c00, c10, tg), mix(c01, c11, tg), tb);
}

Rgb gradientColor(double v, std::span<const ImageEditorGradientMapStop> stops)
{
    // Stops are expected in ascending position. Values outside them take the nearest end's colour,
    // and without stops v itself becomes a grey.
    if (stops.empty())
        return {v, v, v};
    const auto colorOf = [](const ImageEditorGradientMapStop& stop) { return Rgb{stop.red, stop.green, stop.blue}; };
    if (v <= stops.front().position)
        return colorOf(stops.front());
    if (stops.size() == 1 || v >= stops.back().position)
        return colorOf(stops.back());
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        const ImageEditorGradientMapStop& left = stops[k];
        const ImageEditorGradientMapStop& right = stops[k + 1];
        // Both ends are inclusive and the first match wins, so on a position shared by two inner
        // stops the earlier one supplies the colour.
        if (left.position <= v && v <= right.position) {
            // The floor avoids a division by zero between stops at the same position. From 0.2 at
            // position 0 to 0.8 at position 1, v = 0.25 gives 0.35.
            const double t = (v - left.position) / std::max(right.position - left.position, 0.0001);
            return {left.red + (right.red - left.red) * t, left.green + (right.green - left.green) * t,
                    left.blue + (right.blue - left.blue) * t};
        }
    }
    return colorOf(stops.back());
}

} // namespace

std::optional<QImage> colorLookupMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& settings)
{
    if (settings.colorLookupPreset != ImageEditorColorLookupPreset::customCube) {
        const Look chosen = look(settings.colorLookupPreset);
        return PixelMapping::mapStraightPixels(bitmap, [&chosen](const Rgb& c) { return lookedUp(c, chosen); });
    }
    const ImageEditorColorLookupCube& cube = settings.colorLookupCube;
    // Checked once here because cubeLookedUp indexes the values directly for every pixel.
    if (!cube.isValid())
        return PixelMapping::mapStraightPixels(bitmap, [](const Rgb& c) { return c; });
    return PixelMapping::mapStraightPixels(bitmap, [&cube](const Rgb& c) { return cubeLookedUp(c, cube); });
}

// Must agree with the branch in gradientMapped that uses x and y; reversal and stops depend on
// colour alone.
bool gradientMapReadsPosition(const ImageEditorAdjustmentSettings& settings) { return settings.gradientMapDither; }

std::optional<QImage> gradientMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& settings)
{
    std::vector<ImageEditorGradientMapStop> stops;
    if (settings.gradientMapPreset == ImageEditorGradientMapPreset::custom) {
        stops = {{0, settings.gradientMapShadowRed, settings.gradientMapShadowGreen, settings.gradientMapShadowBlue},
                 {1, settings.gradientMapHighlightRed, settings.gradientMapHighlightGreen,
                  settings.gradientMapHighlightBlue}};
    } else {
        const auto fixed = fixedStops(settings.gradientMapPreset);
        stops.assign(fixed.begin(), fixed.end());
    }
    const bool reverse = settings.gradientMapReverse;
    const bool dither = settings.gradientMapDither;
    // Reversal comes before the dither, so it flips the luma but not the pattern's offsets. The
    // clamp comes last because a dithered position may pass either end.
    const auto mapped = [&](const Rgb& c, int x, int y) {
        double v = luma(c);
        if (reverse)
            v = 1 - v;
        if (dither)
            v = ImageEditorGradientFillContent::ditheredPosition(x, y, v);
        return gradientColor(clamped01(v), stops);
    };
    // Without dither the position is ignored, so 0, 0 is a mere filler and the shared pixel
    // mapping suffices.
    if (!dither)
        return PixelMapping::mapStraightPixels(bitmap, [&](const Rgb& c) { return mapped(c, 0, 0); });
    return PixelMapping::mapRows(bitmap, [&](const uchar* source, uchar* target, int width, int y) {
        for (int x = 0; x < width; ++x, source += 4, target += 4) {
            const uchar a = source[3];
            // A clear pixel has no colour to map and is written as four zero bytes. The pointers
            // advance in the loop header, so continue still moves both on.
            if (a == 0) {
                std::memset(target, 0, 4);
                continue;
            }
            const double alpha = a / 255.0;
            const Rgb out =
                mapped(Rgb{PixelMapping::straightValue(source[0], alpha), PixelMapping::straightValue(source[1], alpha),
                           PixelMapping::straightValue(source[2], alpha)},
                       x, y);
            // The stops are straight colours, so the result is multiplied by alpha again; the
            // alpha byte itself is copied unchanged.
            target[0] = PixelMapping::premultipliedByte(clamped01(out.red), alpha);
            target[1] = PixelMapping::premultipliedByte(clamped01(out.green), alpha);
            target[2] = PixelMapping::premultipliedByte(clamped01(out.blue), alpha);
            target[3] = a;
        }
    });
}

} // namespace nilt
