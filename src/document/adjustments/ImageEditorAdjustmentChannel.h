#pragma once

#include <cstdint>

namespace nilt {

// Where a field of levels, curves or the channel mixer sits: its channel
// (the mixer's output) and which of that channel's values it holds.
enum class ImageEditorAdjustmentChannel : std::uint8_t { none, composite, red, green, blue, monochrome };
enum class ImageEditorAdjustmentChannelValue : std::uint8_t {
    none,
    blackPoint,
    gamma,
    whitePoint,
    outputBlackPoint,
    outputWhitePoint,
    shadows,
    midtones,
    highlights,
    controlPoints,
    red,
    green,
    blue,
    constant,
};

struct ImageEditorAdjustmentChannelPlace {
    ImageEditorAdjustmentChannel channel = ImageEditorAdjustmentChannel::none;
    ImageEditorAdjustmentChannelValue value = ImageEditorAdjustmentChannelValue::none;
};

} // namespace nilt
