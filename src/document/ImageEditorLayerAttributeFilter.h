#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <array>
#include <string_view>

namespace nilt {

struct ImageEditorLayer;

// The layers panel's filter by what a layer carries. Disabled masks,
// switched-off styles and disabled smart filters still count as carried.
enum class ImageEditorLayerAttributeFilter { all, masked, styled, clipping, linked, smartFiltered };

template <>
struct EnumNames<ImageEditorLayerAttributeFilter> {
    static constexpr std::array<std::string_view, 6> names{"all",      "masked", "styled",
                                                           "clipping", "linked", "smartFiltered"};
    static constexpr std::string_view titlePrefix = "imageEditor.layer.attributeFilter.";
};

QString symbolName(ImageEditorLayerAttributeFilter filter);

bool matches(ImageEditorLayerAttributeFilter filter, const ImageEditorLayer& layer);

} // namespace nilt
