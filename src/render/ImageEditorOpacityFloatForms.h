#pragma once

#include <cstdint>
#include <span>

namespace nilt {

// The float forms of an opacity's weights (see ImageEditorOpacityWeights),
// each checked over every K in the very operations of the kernel that takes
// it.
struct ImageEditorOpacityFloatForms {
    // Any source, in floats where those suffice: one fused
    // multiply-add, K × singleScale + singleBias (on processors with FMA).
    // Where `singleFromBits`, its value lies in [512, 1024) and the byte is
    // b' plus the low byte of its whole part, read from the float's bits
    // (no conversion back); otherwise b' − 256 + its truncation.
    // Where `singleRounded`, the float form is the rounded one below.
    bool single = false;
    bool singleFromBits = false;
    bool singleRounded = false;
    float singleScale = 0;
    float singleBias = 0;
    // The same without a fused multiply-add (processors without FMA): the
    // product K × unfusedScale rounded to a float, then the sum with
    // unfusedBias; its byte read as the single form's, from its bits where
    // `unfusedFromBits`. Found where `single` is without `singleRounded`:
    // at every whole percent and about half the byte opacities. Elsewhere,
    // where `rounded` is, `unfusedRounded`: the rounded form below without
    // fused multiply-adds, K × unfusedScale (a scale of eight significant
    // bits, so the product is exact) plus K × unfusedScaleLow +
    // unfusedBias, each rounded, and the value rounded to the nearest whole
    // number, the byte's offset from b'.
    bool unfused = false;
    bool unfusedFromBits = false;
    bool unfusedRounded = false;
    float unfusedScale = 0;
    float unfusedScaleLow = 0;
    float unfusedBias = 0;
    // Any source in two multiply-adds, looked for at every opacity with
    // exact weights: K × roundedScale + roundedBias, the scale in two floats
    // (roundedScaleLow taken first), rounded to the nearest whole number, is
    // the byte's offset from b'. The separable modes' kernel takes it too.
    bool rounded = false;
    float roundedScale = 0;
    float roundedScaleLow = 0;
    float roundedBias = 0;

    // Those that reproduce `offsets`, the byte offset plus 256 of every K
    // from −255² to 255² in turn, at `scale` (the opacity over 255).
    static ImageEditorOpacityFloatForms of(double scale, std::span<const int16_t> offsets);
};

} // namespace nilt
