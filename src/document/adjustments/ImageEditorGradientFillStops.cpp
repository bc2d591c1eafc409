#include "document/adjustments/ImageEditorGradientFillStops.h"

#include "platform/RGBAColor.h"

namespace nilt {

std::vector<ImageEditorGradientColorStop> resolvedColorStops(const ImageEditorGradientFillContent& content)
{
    const ImageEditorGradientFillContent n = normalized(content);
    if (n.colorStops)
        return *n.colorStops;
    const ImageEditorGradientEndpointColors colors = endpointColors(n, RGBAColor::systemRed(), RGBAColor::clear());
    return {
        ImageEditorGradientColorStop::fromColor(0, colors.start.withAlpha(ImageEditorGradientColorStop::defaultAlpha)),
        ImageEditorGradientColorStop::fromColor(1, colors.end.withAlpha(ImageEditorGradientColorStop::defaultAlpha)),
    };
}

} // namespace nilt
