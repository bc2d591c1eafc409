/*
 * Holds the editor's colours and builds the application palette from them. Each colour is a
 * function-local static, created on the first call, so code that runs during static initialisation
 * elsewhere can use it too. The palette passes the colours through qColor, which is where they
 * become Qt colours.
 */
#include "workspace/ImageEditorTheme.h"

namespace nilt::ImageEditorTheme {

const RGBAColor& canvasBackground()
{
    static const RGBAColor color = RGBAColor::gray(0.11);
    return color;
}

const RGBAColor& sidebarBackground()
{
    // Unequal components give this dark tone a blue cast, unlike the neutral greys made with
    // RGBAColor::gray.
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

// The opacity multiplies the colour's own alpha instead of replacing it, so a colour at 0.5 asked
// for at 0.6 ends up at 0.3.
QColor qColor(const RGBAColor& color, double opacity) { return color.withAlpha(color.alpha * opacity).toQColor(); }

QPalette applicationPalette()
{
    const QColor window = qColor(panelBackground());
    const QColor text = qColor(primaryText());
    const QColor secondary = qColor(secondaryText());
    const QColor control = qColor(controlBackground());
    const QColor edge = qColor(border());
    // The two-colour constructor takes button, then window, and derives the remaining roles from
    // them; the loop below replaces those derived values with theme colours.
    QPalette palette(qColor(controlBackground()), window);
    // All three groups get the same colours first, so an inactive window looks like the active
    // one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, qColor(canvasBackground()));
        palette.setColor(group, QPalette::AlternateBase, qColor(sidebarBackground()));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, control);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        // The bevel shades styles derive edges from, kept within the greys.
        palette.setColor(group, QPalette::Light, edge);
        // Lies between the control grey (0.29) and the border grey (0.38), so the bevel roles run
        // evenly downwards: Light 0.38, Midlight 0.33, Mid 0.29, Dark 0.11, then black.
        palette.setColor(group, QPalette::Midlight, qColor(RGBAColor::gray(0.33)));
        palette.setColor(group, QPalette::Mid, control);
        palette.setColor(group, QPalette::Dark, qColor(canvasBackground()));
        palette.setColor(group, QPalette::Shadow, Qt::black);
        palette.setColor(group, QPalette::Highlight, qColor(accent()));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, qColor(brightAccent()));
        palette.setColor(group, QPalette::LinkVisited, qColor(brightAccent()));
        palette.setColor(group, QPalette::ToolTipBase, control);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
    }
    // Has to follow the loop, which also writes the Disabled group and would overwrite these. Over
    // the panel grey, disabled text comes out near 0.5 (0.68 × 0.6 + 0.23 × 0.4).
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, qColor(secondaryText(), 0.6));
    // A selection in a disabled widget uses the control grey in place of the accent.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, control);
    return palette;
}

} // namespace nilt::ImageEditorTheme
