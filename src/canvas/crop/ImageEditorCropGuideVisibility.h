/*
 * Decides whether crop guides show, from the chosen visibility and whether a drag is under way,
 * and supplies the setting's names and accessibility identifiers.
 */
#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// When the crop guides are drawn.
enum class ImageEditorCropGuideVisibility { always, whileAdjusting, never };

template <>
struct EnumNames<ImageEditorCropGuideVisibility> {
    static constexpr std::array<std::string_view, 3> names{"always", "whileAdjusting", "never"};
    static constexpr std::string_view titlePrefix = "imageEditor.cropGuide.visibility.";
};

// `isAdjusting`: a crop handle drag is under way.
constexpr bool showsGuides(ImageEditorCropGuideVisibility visibility, bool isAdjusting)
{
    switch (visibility) {
    case ImageEditorCropGuideVisibility::always:
        return true;
    case ImageEditorCropGuideVisibility::whileAdjusting:
        return isAdjusting;
    case ImageEditorCropGuideVisibility::never:
        break;
    }
    // Reached for never, and also for a value outside the enum, which therefore hides the guides.
    return false;
}

inline QString accessibilityIdentifier(ImageEditorCropGuideVisibility visibility)
{
    // The identifier ends in the text of toString, so changing that text changes the identifier
    // that interface tests or assistive tools look up.
    return QStringLiteral("image-editor-crop-guide-visibility-") + toString(visibility);
}

} // namespace nilt
