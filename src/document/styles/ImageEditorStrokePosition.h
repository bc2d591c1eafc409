#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Where a stroke lies relative to an edge or outline (layer styles, shapes, PSD).
enum class ImageEditorStrokePosition { outside, center, inside };

template <>
struct EnumNames<ImageEditorStrokePosition> {
    static constexpr std::array<std::string_view, 3> names{"outside", "center", "inside"};
    static constexpr std::string_view titlePrefix = "imageEditor.strokePosition.";
};

// The part of an integer stroke width outside the edge. A centred stroke of
// odd width puts the extra pixel outside.
constexpr int outsideWidth(ImageEditorStrokePosition position, int width)
{
    switch (position) {
    case ImageEditorStrokePosition::outside:
        return width;
    // ceil(w / 2): division truncates toward zero, which is the ceiling for negatives.
    case ImageEditorStrokePosition::center:
        return width >= 0 ? width / 2 + width % 2 : width / 2;
    case ImageEditorStrokePosition::inside:
        return 0;
    }
    return 0;
}

constexpr int insideWidth(ImageEditorStrokePosition position, int width)
{
    switch (position) {
    case ImageEditorStrokePosition::outside:
        return 0;
    case ImageEditorStrokePosition::center: {
        const int rest = width - outsideWidth(position, width);
        return rest > 0 ? rest : 0;
    }
    case ImageEditorStrokePosition::inside:
        return width;
    }
    return 0;
}

constexpr double outsideFraction(ImageEditorStrokePosition position)
{
    switch (position) {
    case ImageEditorStrokePosition::outside:
        return 1;
    case ImageEditorStrokePosition::center:
        return 0.5;
    case ImageEditorStrokePosition::inside:
        return 0;
    }
    return 0;
}

} // namespace nilt
