/*
 * Gives the shield's preset opacities and works out the opacity to draw, which drops during
 * automatic adjustment.
 */
#include "canvas/crop/ImageEditorCropShieldOpacity.h"

#include <algorithm>

namespace nilt {

double opacity(ImageEditorCropShieldOpacityPreset preset)
{
    switch (preset) {
    case ImageEditorCropShieldOpacityPreset::light:
        return 0.25;
    case ImageEditorCropShieldOpacityPreset::standard:
        return 0.5;
    case ImageEditorCropShieldOpacityPreset::strong:
        return 0.75;
    }
    // A value outside the enum gets the same opacity as standard.
    return 0.5;
}

double ImageEditorCropShieldOpacityPolicy::effectiveOpacity(bool adjustsAutomatically, bool isAdjusting,
                                                            double chosenOpacity)
{
    const double clamped = chosenOpacity > 0 ? std::min(chosenOpacity, 1.0) : 0.0;
    // The cap only ever lightens the shield: a chosen 0.5 becomes 0.18, while 0.1 stays 0.1.
    if (adjustsAutomatically && isAdjusting)
        return std::min(clamped, adjustingOpacity);
    return clamped;
}

} // namespace nilt
