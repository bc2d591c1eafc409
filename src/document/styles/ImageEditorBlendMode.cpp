/*
 * Lists the blend modes offered for layers and for painting, and maps a mode to the QPainter
 * operation used for direct drawing. Both lists are filtered from allCases, so they keep its order
 * and a mode added there appears in them unless it is excluded here.
 */
#include "document/styles/ImageEditorBlendMode.h"

namespace nilt {

std::vector<ImageEditorBlendMode> layerBlendModes()
{
    std::vector<ImageEditorBlendMode> modes;
    for (const auto mode : allCases<ImageEditorBlendMode>()) {
        if (mode != ImageEditorBlendMode::passThrough)
            modes.push_back(mode);
    }
    return modes;
}

std::vector<ImageEditorBlendMode> paintBlendModes()
{
    std::vector<ImageEditorBlendMode> modes;
    for (const auto mode : allCases<ImageEditorBlendMode>()) {
        if (mode != ImageEditorBlendMode::passThrough && mode != ImageEditorBlendMode::dissolve)
            modes.push_back(mode);
    }
    return modes;
}

QPainter::CompositionMode compositingOperation(ImageEditorBlendMode mode)
{
    using M = ImageEditorBlendMode;
    switch (mode) {
    case M::multiply:
        return QPainter::CompositionMode_Multiply;
    case M::screen:
        return QPainter::CompositionMode_Screen;
    case M::overlay:
        return QPainter::CompositionMode_Overlay;
    case M::darken:
    // Shares the per-channel Darken, as lighterColor shares Lighten below, so channels of both
    // colours can mix in one result.
    case M::darkerColor:
        return QPainter::CompositionMode_Darken;
    case M::lighten:
    case M::lighterColor:
        return QPainter::CompositionMode_Lighten;
    case M::colorDodge:
        return QPainter::CompositionMode_ColorDodge;
    case M::colorBurn:
        return QPainter::CompositionMode_ColorBurn;
    case M::linearDodge:
        return QPainter::CompositionMode_Plus;
    case M::softLight:
        return QPainter::CompositionMode_SoftLight;
    case M::hardLight:
        return QPainter::CompositionMode_HardLight;
    case M::difference:
        return QPainter::CompositionMode_Difference;
    // Takes normal and the modes without a case above, such as linearBurn, hue and passThrough. A
    // newly added mode also lands here silently.
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace nilt
