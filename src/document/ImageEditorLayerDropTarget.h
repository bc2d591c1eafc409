#pragma once

#include "platform/EnumNames.h"

#include <QUuid>

#include <array>
#include <string_view>

namespace nilt {

// Where dragged layers land relative to the row under the pointer.
enum class ImageEditorLayerDropPlacement { above, below, insideGroup };

template <>
struct EnumNames<ImageEditorLayerDropPlacement> {
    static constexpr std::array<std::string_view, 3> names{"above", "below", "insideGroup"};
};

// The drop position of a layer drag in the layers panel.
struct ImageEditorLayerDropTarget {
    QUuid layerID; // the layer whose row the pointer is over
    ImageEditorLayerDropPlacement placement = ImageEditorLayerDropPlacement::above;

    friend bool operator==(const ImageEditorLayerDropTarget&, const ImageEditorLayerDropTarget&) = default;
};

} // namespace nilt
