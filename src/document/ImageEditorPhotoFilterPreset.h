#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The filter colour of the photo filter. The density and the
// preserve-luminosity option are settings of their own.
enum class ImageEditorPhotoFilterPreset { warming85, warming81, cooling80, cooling82, sepia, custom };

template <>
struct EnumNames<ImageEditorPhotoFilterPreset> {
    static constexpr std::array<std::string_view, 6> names{"warming85", "warming81", "cooling80",
                                                           "cooling82", "sepia",     "custom"};
    static constexpr std::string_view titlePrefix = "imageEditor.photoFilter.preset.";
};

// Fractions of full intensity.
struct ImageEditorPhotoFilterColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const ImageEditorPhotoFilterColor&, const ImageEditorPhotoFilterColor&) = default;
};

// The colour of a fixed preset. The kernel takes the custom colour from the
// settings and never asks for `custom`; it answers the settings' default
// custom colour (which is warming 85) so the function stays total.
constexpr ImageEditorPhotoFilterColor color(ImageEditorPhotoFilterPreset preset)
{
    switch (preset) {
    case ImageEditorPhotoFilterPreset::warming85:
        return {1.0, 0.65, 0.3};
    case ImageEditorPhotoFilterPreset::warming81:
        return {0.96, 0.79, 0.48};
    case ImageEditorPhotoFilterPreset::cooling80:
        return {0.35, 0.58, 1.0};
    case ImageEditorPhotoFilterPreset::cooling82:
        return {0.55, 0.73, 1.0};
    case ImageEditorPhotoFilterPreset::sepia:
        return {0.78, 0.52, 0.28};
    case ImageEditorPhotoFilterPreset::custom:
        break;
    }
    return {1.0, 0.65, 0.3};
}

} // namespace nilt
