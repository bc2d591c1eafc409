/*
 * Names the nine colour ranges and ties each to its text key by position: the enumerator's number
 * picks the entry in the names array, so both lists must keep the same order.
 */
#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The colour ranges that selective colour corrects.
enum class ImageEditorSelectiveColorRange { reds, yellows, greens, cyans, blues, magentas, whites, neutrals, blacks };

template <>
struct EnumNames<ImageEditorSelectiveColorRange> {
    static constexpr std::array<std::string_view, 9> names{"reds",     "yellows", "greens",   "cyans", "blues",
                                                           "magentas", "whites",  "neutrals", "blacks"};
    static constexpr std::string_view titlePrefix = "imageEditor.selectiveColor.range.";
};

} // namespace nilt
