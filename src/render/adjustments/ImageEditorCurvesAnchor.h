#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The three fixed anchors of every curve.
enum class ImageEditorCurvesAnchor { shadows, midtones, highlights };

template <>
struct EnumNames<ImageEditorCurvesAnchor> {
    static constexpr std::array<std::string_view, 3> names{"shadows", "midtones", "highlights"};
};

// 0.25, 0.5, 0.75.
constexpr double input(ImageEditorCurvesAnchor anchor)
{
    switch (anchor) {
    case ImageEditorCurvesAnchor::shadows:
        return 0.25;
    case ImageEditorCurvesAnchor::midtones:
        return 0.5;
    case ImageEditorCurvesAnchor::highlights:
        return 0.75;
    }
    return 0.5;
}

// How far a tone value of ±1 moves the anchor's output.
constexpr double outputSwing(ImageEditorCurvesAnchor anchor)
{
    return anchor == ImageEditorCurvesAnchor::midtones ? 0.35 : 0.25;
}

} // namespace nilt
