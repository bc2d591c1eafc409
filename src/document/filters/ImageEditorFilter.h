/*
 * Enumerates the filters and gives each a name, with a prefix for title keys. The position of an
 * enumerator matters beyond this list, because ImageEditorFilterSet uses it as a bit number.
 */
#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The filters the editor offers.
enum class ImageEditorFilter {
    // Values run from 0 here to 22 at the end; the 32-bit filter set leaves room for values up to
    // 31.
    gaussianBlur,
    sharpen,
    pixelate,
    motionBlur,
    addNoise,
    median,
    unsharpMask,
    highPass,
    emboss,
    findEdges,
    minimum,
    maximum,
    oilPaint,
    vignette,
    offset,
    wave,
    ripple,
    pinch,
    spherize,
    lensCorrection,
    liquifyPush,
    liquifyTwirl,
    liquifyPuckerBloat,
};

template <>
struct EnumNames<ImageEditorFilter> {
    // Same order as the enumerators, so index 3 is motionBlur in both; an insertion has to be made
    // at the same place in each list.
    static constexpr std::array<std::string_view, 23> names{
        "gaussianBlur",
        "sharpen",
        "pixelate",
        "motionBlur",
        "addNoise",
        "median",
        "unsharpMask",
        "highPass",
        "emboss",
        "findEdges",
        "minimum",
        "maximum",
        "oilPaint",
        "vignette",
        "offset",
        "wave",
        "ripple",
        "pinch",
        "spherize",
        "lensCorrection",
        "liquifyPush",
        "liquifyTwirl",
        "liquifyPuckerBloat",
    };
    static constexpr std::string_view titlePrefix = "imageEditor.filter.";
};

} // namespace nilt
