#include "render/ImageEditorOpacityFloatForms.h"

#include <cmath>
#include <optional>

namespace nilt {

ImageEditorOpacityFloatForms ImageEditorOpacityFloatForms::of(double scale, std::span<const int16_t> offsets)
{
    ImageEditorOpacityFloatForms weights;
    const int largestK = int(offsets.size() / 2);
    const auto offsetOf = [&](int k) { return int64_t(offsets[std::size_t(k + largestK)]); };

    // Two multiply-adds: the scale in two floats, the high one and what it
    // leaves, and the low part taken first, so that the product is exact and
    // only the sum is rounded. The value, about zero, is rounded to the
    // nearest whole number, where a float's steps are finer than near 256; a
    // bias a little above the rounding's error sends the halves up, as the
    // formula's own noise does. `value(K, bias)` is the form's value.
    const auto roundedBias = [&](const auto& value) -> std::optional<float> {
        for (const float bias : {2e-5f, 1e-5f, 0.0f, 4e-6f, -4e-6f}) {
            bool fitsAll = true;
            for (int k = -largestK; k <= largestK && fitsAll; ++k)
                fitsAll = int(std::nearbyint(value(float(k), bias))) == offsetOf(k) - 256;
            if (fitsAll)
                return bias;
        }
        return std::nullopt;
    };
    {
        const float high = float(scale);
        const float low = float(scale - double(high));
        if (const auto bias = roundedBias([&](float k, float b) { return std::fma(k, high, std::fma(k, low, b)); })) {
            weights.rounded = true;
            weights.roundedScale = high;
            weights.roundedScaleLow = low;
            weights.roundedBias = *bias;
        }
    }

    // Any source in floats, where one fused multiply-add gives every K's
    // byte (at every whole percent and about half the byte opacities; not
    // where the values lie closer together than a float's steps): a few
    // scales and biases next to the ideal ones are tried on every K, in the
    // very operations of the kernel that takes them: with FMA one rounding;
    // without it (SSE4.1's kernel) the product and the sum each rounded (the
    // build contracts nothing). The biases start at the half itself: where a
    // whole percent's values lie 1/25,500 apart (1 %, 37 %, 77 % …), a
    // float's step above it already sends some K to the next byte. Its value
    // kept within [512, 1024), where a float's bits hold its whole part, it
    // needs no conversion back; there its steps are coarser, so where that
    // fits no K the value is truncated instead.
    struct SingleForm {
        bool found = false;
        float scale = 0;
        float bias = 0;
    };
    const auto findSingle = [&](bool fused, float firstBias, float biasStep, auto&& fits) {
        const float nearestScale = float(scale);
        for (int tried = 0; tried < 5; ++tried) {
            float singleScale = nearestScale;
            for (int step = 0; step < (tried + 1) / 2; ++step)
                singleScale = std::nextafter(singleScale, tried % 2 ? 1.0f : 0.0f);
            for (int above = 0; above <= 6; ++above) {
                const float singleBias = firstBias + float(above) * biasStep;
                bool fitsAll = true;
                for (int k = -largestK; k <= largestK && fitsAll; ++k) {
                    const float value =
                        fused ? std::fma(float(k), singleScale, singleBias) : float(k) * singleScale + singleBias;
                    fitsAll = fits(value, k);
                }
                if (fitsAll)
                    return SingleForm{true, singleScale, singleBias};
            }
        }
        return SingleForm{};
    };
    const auto fromBits = [&](float value, int k) {
        return value >= 512 && value < 1024 && int(value) == 512 + offsetOf(k);
    };
    const auto truncated = [&](float value, int k) { return int(value) == offsetOf(k); };
    const auto findBoth = [&](bool fused, bool& fromItsBits) {
        SingleForm form = findSingle(fused, 768.5f, std::ldexp(1.0f, -14), fromBits);
        fromItsBits = form.found;
        if (!form.found)
            form = findSingle(fused, 256.5f, std::ldexp(1.0f, -15), truncated);
        return form;
    };
    if (const SingleForm form = findBoth(true, weights.singleFromBits); form.found) {
        weights.single = true;
        weights.singleScale = form.scale;
        weights.singleBias = form.bias;
    } else if (weights.rounded) {
        // Where the values lie closer together than one multiply-add
        // resolves (128 / 255 and about half the byte opacities, whose
        // values lie 1/65,025 apart).
        weights.single = true;
        weights.singleRounded = true;
    }
    if (const SingleForm form = findBoth(false, weights.unfusedFromBits); form.found) {
        weights.unfused = true;
        weights.unfusedScale = form.scale;
        weights.unfusedBias = form.bias;
    } else if (weights.rounded) {
        // The two multiply-adds without fusing: the high part of the scale
        // cut to eight significant bits, so that its product with any K
        // (within 16 bits) is a float exactly, the low part's product and
        // the sum rounded, near zero, where a float's steps are fine enough
        // at every byte opacity.
        int exponent = 0;
        std::frexp(scale, &exponent);
        const double step = std::ldexp(1.0, exponent - 8);
        const float high = float(std::floor(scale / step) * step);
        const float low = float(scale - double(high));
        if (const auto bias = roundedBias([&](float k, float b) { return k * high + (k * low + b); })) {
            weights.unfused = true;
            weights.unfusedRounded = true;
            weights.unfusedScale = high;
            weights.unfusedScaleLow = low;
            weights.unfusedBias = *bias;
        }
    }
    return weights;
}

} // namespace nilt
