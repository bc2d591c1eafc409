/*
 * Builds colours, titles and palettes for dark controls from the theme, and writes palettes onto
 * the widgets it is given.
 */
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"

#include "workspace/ImageEditorTheme.h"

#include <QPalette>
#include <QWidget>

namespace nilt::ImageEditorDarkPanelControlAppearance {

// Made on the first call and kept until the program ends, so callers may hold on to the reference.
const QColor& placeholderColor()
{
    static const QColor color = ImageEditorTheme::qColor(RGBAColor::gray(0.72));
    return color;
}

ImageEditorAttributedTitle attributedTitle(const QString& title, ImageEditorDarkPanelTextRole role, const QFont& font)
{
    return {title, ImageEditorTheme::qColor(color(role)), font, Qt::ElideRight};
}

// Starts from the widget's own palette, so roles not named here keep their values. The colours are
// copied in at the time of the call.
void applyDarkAppearance(QWidget& widget)
{
    QPalette palette = widget.palette();
    const QColor text = ImageEditorTheme::qColor(ImageEditorTheme::primaryText());
    const QColor base = ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground());
    const QColor panel = ImageEditorTheme::qColor(ImageEditorTheme::panelBackground());
    const QColor control = ImageEditorTheme::qColor(ImageEditorTheme::controlBackground());
    // Setting Inactive along with Active keeps the look the same when the window loses activation.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Window, panel);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, panel);
        palette.setColor(group, QPalette::Button, control);
        palette.setColor(group, QPalette::Highlight, ImageEditorTheme::qColor(ImageEditorTheme::accent()));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, placeholderColor());
        palette.setColor(group, QPalette::ToolTipBase, control);
        palette.setColor(group, QPalette::ToolTipText, text);
    }
    // The loop leaves the Disabled group out, so its three text roles are set here, in the
    // secondary colour, to tell disabled controls from enabled ones.
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    palette.setColor(QPalette::Disabled, QPalette::Text, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    widget.setPalette(palette);
}

// Unlike applyDarkAppearance this touches two roles only, and since no group is named it sets them
// for Active, Inactive and Disabled alike. A plain child widget paints no background of its own,
// hence the auto fill.
void fillWithPanelBackground(QWidget& widget)
{
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ImageEditorTheme::qColor(ImageEditorTheme::panelBackground()));
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    widget.setPalette(palette);
}

} // namespace nilt::ImageEditorDarkPanelControlAppearance
