/*
 * Turns each named text style into a font by looking up its size and passing it with a weight to
 * the editor's system font, and derives the dimmed text colour from a palette.
 */
#include "ui/controls/ControlTextStyles.h"

#include "ui/workspace/EditorFonts.h"

namespace nilt {

namespace {

int pointSize(ControlTextStyle style)
{
    switch (style) {
    case ControlTextStyle::title2:
        return 17;
    case ControlTextStyle::headline:
    case ControlTextStyle::body:
        return 13;
    case ControlTextStyle::callout:
        return 12;
    case ControlTextStyle::subheadline:
        return 11;
    case ControlTextStyle::caption:
    case ControlTextStyle::caption2:
        return 10;
    }
    // Reached only by a value outside the enumerators.
    return 13;
}

} // namespace

QFont textStyleFont(ControlTextStyle style)
{
    // Headline and body share size 13, so weight alone separates them.
    return textStyleFont(style, style == ControlTextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont textStyleFont(ControlTextStyle style, QFont::Weight weight) { return editorSystemFont(pointSize(style), weight); }

QFont monospacedTextStyleFont(ControlTextStyle style, QFont::Weight weight)
{
    QFont font = textStyleFont(style, weight);
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QColor secondaryTextColor(const QPalette& palette)
{
    // Reads the active group, so the colour stays the same when the window loses focus.
    QColor color = palette.color(QPalette::Active, QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

} // namespace nilt
