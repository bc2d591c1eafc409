/*
 * Wraps the header's compile-time blend formulas for callers that know the mode only at run time,
 * at the price of one switch per call.
 */
#include "render/ImageEditorBlendModeMath.h"

namespace nilt {

BlendRGB blendPixel(ImageEditorBlendMode mode, const BlendRGB& backdrop, const BlendRGB& source)
{
    return visitBlendMode(mode,
                          [&]<ImageEditorBlendMode Mode>() { return BlendFormula::pixel<Mode>(backdrop, source); });
}

double blendChannel(ImageEditorBlendMode mode, double cb, double cs)
{
    // Vivid light with cb 0.25 and cs 0.75 dodges by 2 × 0.75 − 1 = 0.5, giving 0.25 / 0.5 = 0.5.
    return visitBlendMode(mode, [&]<ImageEditorBlendMode Mode>() { return BlendFormula::channel<Mode>(cb, cs); });
}

BlendHSL hslComponents(const BlendRGB& color) { return BlendFormula::hsl(color); }

double hueComponent(double p, double q, double t) { return BlendFormula::hueComponent(p, q, t); }

const std::vector<ImageEditorBlendMode>& gradientOverlayBlendModes()
{
    // Built once; a function-local static is safe against concurrent first use.
    static const std::vector<ImageEditorBlendMode> modes = layerBlendModes();
    // All callers share this list, and the reference stays valid until static destruction.
    return modes;
}

} // namespace nilt
