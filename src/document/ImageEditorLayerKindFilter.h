#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <array>
#include <string_view>

namespace nilt {

struct ImageEditorLayer;

// The layers panel's filter by layer kind.
enum class ImageEditorLayerKindFilter {
    all,
    pixel,
    text,
    shape,
    adjustment,
    filter,
    solidColorFill,
    patternFill,
    gradientFill,
    smartObject,
    group,
};

template <>
struct EnumNames<ImageEditorLayerKindFilter> {
    static constexpr std::array<std::string_view, 11> names{
        "all",         "pixel",        "text",        "shape", "adjustment", "filter", "solidColorFill",
        "patternFill", "gradientFill", "smartObject", "group"};
    static constexpr std::string_view titlePrefix = "imageEditor.layer.kindFilter.";
};

// The system symbol name of the filter's icon.
QString symbolName(ImageEditorLayerKindFilter filter);

// A test of the layer's kind alone; `all` takes every layer.
bool matches(ImageEditorLayerKindFilter filter, const ImageEditorLayer& layer);

} // namespace nilt
