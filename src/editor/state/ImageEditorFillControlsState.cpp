#include "editor/state/ImageEditorFillControlsState.h"

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "platform/RGBAColor.h"

namespace nilt {

std::vector<ImageEditorGradientColorStop> ImageEditorFillControlsState::initialGradientFillColorStops()
{
    // The preset colours live with the gradient content; a gradient without
    // stops resolves to its two endpoint colours (the foreground/background
    // preset would take system red and clear).
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::blueOrange;
    const ImageEditorGradientEndpointColors colors
        = endpointColors(content, RGBAColor::systemRed(), RGBAColor::clear());
    return {
        ImageEditorGradientColorStop::fromColor(0, colors.start.withAlpha(ImageEditorGradientColorStop::defaultAlpha)),
        ImageEditorGradientColorStop::fromColor(1, colors.end.withAlpha(ImageEditorGradientColorStop::defaultAlpha)),
    };
}

} // namespace nilt
