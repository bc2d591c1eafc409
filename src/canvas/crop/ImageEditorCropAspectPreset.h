#pragma once

#include "platform/EnumNames.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace nilt {

// The aspect ratios the crop options bar offers.
enum class ImageEditorCropAspectPreset {
    original,
    square,
    fourFive,
    fiveSeven,
    fourThree,
    threeTwo,
    sixteenNine,
    free
};

template <>
struct EnumNames<ImageEditorCropAspectPreset> {
    static constexpr std::array<std::string_view, 8> names{"original",  "square",   "fourFive",    "fiveSeven",
                                                           "fourThree", "threeTwo", "sixteenNine", "free"};
    static constexpr std::string_view titlePrefix = "imageEditor.cropAspect.";
};

// Width : height, or nothing for `free`. `original` is the canvas size with
// each side rounded (at least 1) and reduced by the greatest common divisor;
// nothing unless both sides are finite and positive (or too large for a
// 64-bit integer).
std::optional<QSizeF> ratio(ImageEditorCropAspectPreset preset, QSizeF canvasSize);

inline QString accessibilityIdentifier(ImageEditorCropAspectPreset preset)
{
    return QStringLiteral("image-editor-crop-aspect-") + toString(preset);
}

} // namespace nilt
