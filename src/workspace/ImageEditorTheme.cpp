#include "workspace/ImageEditorTheme.h"

namespace nilt::ImageEditorTheme {

const RGBAColor& canvasBackground()
{
    static const RGBAColor color = RGBAColor::gray(0.11);
    return color;
}

const RGBAColor& sidebarBackground()
{
    static const RGBAColor color{0.105, 0.118, 0.145, 1.0};
    return color;
}

const RGBAColor& panelBackground()
{
    static const RGBAColor color = RGBAColor::gray(0.23);
    return color;
}

const RGBAColor& controlBackground()
{
    static const RGBAColor color = RGBAColor::gray(0.29);
    return color;
}

const RGBAColor& border()
{
    static const RGBAColor color = RGBAColor::gray(0.38);
    return color;
}

const RGBAColor& accent()
{
    static const RGBAColor color{0.25, 0.48, 0.78, 1.0};
    return color;
}

const RGBAColor& primaryText()
{
    static const RGBAColor color = RGBAColor::gray(0.92);
    return color;
}

const RGBAColor& secondaryText()
{
    static const RGBAColor color = RGBAColor::gray(0.68);
    return color;
}

const RGBAColor& menuText()
{
    static const RGBAColor color{0.84, 0.88, 0.94, 1.0};
    return color;
}

const RGBAColor& mutedText()
{
    static const RGBAColor color{0.63, 0.68, 0.77, 1.0};
    return color;
}

const RGBAColor& brightAccent()
{
    static const RGBAColor color{0.18, 0.66, 0.95, 1.0};
    return color;
}

const RGBAColor& brightAccentBorder()
{
    static const RGBAColor color{0.12, 0.49, 0.79, 1.0};
    return color;
}

QColor qColor(const RGBAColor& color, double opacity)
{
    return color.withAlpha(color.alpha * opacity).toQColor();
}

} // namespace nilt::ImageEditorTheme
