#pragma once

#include "platform/EnumNames.h"
#include "platform/RGBAColor.h"

namespace nilt {

// The colour tag of a layer row. Stored by case name wherever a layer's
// label is saved.
enum class ImageEditorLayerLabelColor {
    red,
    orange,
    yellow,
    green,
    blue,
    purple,
    gray,
};

template <>
struct EnumNames<ImageEditorLayerLabelColor> {
    static constexpr std::array<std::string_view, 7> names{"red",  "orange", "yellow", "green",
                                                           "blue", "purple", "gray"};
    static constexpr std::string_view titlePrefix = "imageEditor.layer.label.";
};

// The colour the layers panel draws the tag in (opaque).
RGBAColor color(ImageEditorLayerLabelColor label);

} // namespace nilt
