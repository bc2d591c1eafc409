#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// Ready-made darkness of the shield over the canvas outside the crop box.
enum class ImageEditorCropShieldOpacityPreset { light, standard, strong };

template <>
struct EnumNames<ImageEditorCropShieldOpacityPreset> {
    static constexpr std::array<std::string_view, 3> names{"light", "standard", "strong"};
    static constexpr std::string_view titlePrefix = "imageEditor.cropShield.opacity.";
};

double opacity(ImageEditorCropShieldOpacityPreset preset);

inline QString accessibilityIdentifier(ImageEditorCropShieldOpacityPreset preset)
{
    return QStringLiteral("image-editor-crop-shield-opacity-") + toString(preset);
}

namespace ImageEditorCropShieldOpacityPolicy {

// While a handle is dragged with automatic adjustment on, the shield is at
// most this opaque, so the content outside the box stays visible.
inline constexpr double adjustingOpacity = 0.18;

// The opacity drawn: the chosen one clamped into 0...1 (NaN as 0), capped
// at adjustingOpacity while adjusting automatically.
double effectiveOpacity(bool adjustsAutomatically, bool isAdjusting, double chosenOpacity);

} // namespace ImageEditorCropShieldOpacityPolicy

} // namespace nilt
