/*
 * Turns a button style into the values a button is painted with: its surface colours, the way its
 * label is set, and the background for the current pointer state. The style is a variant, and
 * std::visit picks the overload for the alternative it holds, so an alternative added to the
 * variant does not compile until both visitors handle it. A caller takes the colour set from the
 * style first and then asks for one background out of that set.
 */
#include "workspace/EditorButtonStyle.h"

#include "workspace/ImageEditorTheme.h"

namespace nilt::EditorButtonStyles {
namespace {

RGBAColor accentAt(double opacity) { return ImageEditorTheme::accent().withAlpha(opacity); }

// The values in each braced list follow the field order of EditorButtonSurfaceColors: foreground,
// normal, hover, pressed, border. Reordering those fields would swap colours without a compile
// error, since they share one type.
struct SurfaceColorsOf {
    EditorButtonSurfaceColors operator()(const EditorIconButtonStyle& style) const
    {
        // Selection fills the button with the full accent, so hover and press lower its opacity
        // (1, 0.84, 0.68). Unselected, the fill starts clear and the accent grows instead (0, 0.2,
        // 0.38).
        if (style.isSelected)
            return {RGBAColor::white(), ImageEditorTheme::accent(), accentAt(0.84), accentAt(0.68),
                    RGBAColor::white().withAlpha(0.16)};
        return {ImageEditorTheme::primaryText(), RGBAColor::clear(), accentAt(0.2), accentAt(0.38), RGBAColor::clear()};
    }
    EditorButtonSurfaceColors operator()(const EditorTextButtonStyle&) const
    {
        return {ImageEditorTheme::primaryText(), ImageEditorTheme::controlBackground(), accentAt(0.26), accentAt(0.42),
                ImageEditorTheme::border().withAlpha(0.8)};
    }
    EditorButtonSurfaceColors operator()(const EditorSegmentButtonStyle& style) const
    {
        if (style.isSelected)
            return {RGBAColor::white(), ImageEditorTheme::accent(), accentAt(0.82), accentAt(0.58),
                    ImageEditorTheme::border().withAlpha(0.8)};
        return {ImageEditorTheme::primaryText(), ImageEditorTheme::sidebarBackground(), accentAt(0.26), accentAt(0.58),
                ImageEditorTheme::border().withAlpha(0.8)};
    }
    EditorButtonSurfaceColors operator()(const EditorPrimaryButtonStyle&) const
    {
        return {RGBAColor::white(), ImageEditorTheme::accent(), accentAt(0.84), accentAt(0.66),
                RGBAColor::white().withAlpha(0.18)};
    }
};

struct LabelTreatmentOf {
    std::optional<EditorButtonLabelTreatment> operator()(const EditorIconButtonStyle&) const { return std::nullopt; }
    std::optional<EditorButtonLabelTreatment> operator()(const EditorTextButtonStyle&) const
    {
        return EditorButtonLabelTreatment{12, QFont::DemiBold, 10, 28};
    }
    std::optional<EditorButtonLabelTreatment> operator()(const EditorSegmentButtonStyle&) const
    {
        return EditorButtonLabelTreatment{11, QFont::DemiBold, 8, 26};
    }
    std::optional<EditorButtonLabelTreatment> operator()(const EditorPrimaryButtonStyle&) const
    {
        return EditorButtonLabelTreatment{12, QFont::Bold, 12, 30};
    }
};

} // namespace

EditorButtonSurfaceColors surfaceColors(const EditorButtonStyle& style) { return std::visit(SurfaceColorsOf{}, style); }

std::optional<EditorButtonLabelTreatment> labelTreatment(const EditorButtonStyle& style)
{
    return std::visit(LabelTreatmentOf{}, style);
}

// Returns a reference into `colors`, so the colour set must outlive the result; keeping the
// reference after passing a temporary set would leave it dangling.
const RGBAColor& background(const EditorButtonSurfaceColors& colors, bool isPressed, bool isHovered)
{
    if (isPressed)
        return colors.pressedBackground;
    if (isHovered)
        return colors.hoverBackground;
    return colors.normalBackground;
}

} // namespace nilt::EditorButtonStyles
