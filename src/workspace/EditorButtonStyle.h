#pragma once

#include "platform/RGBAColor.h"

#include <QFont>

#include <optional>
#include <variant>

namespace nilt {

// The four button looks of the dark workspace. They share one surface and
// differ only in colours and in how the label text is set.
struct EditorIconButtonStyle {
    bool isSelected = false;
    friend bool operator==(const EditorIconButtonStyle&, const EditorIconButtonStyle&) = default;
};
struct EditorTextButtonStyle {
    friend bool operator==(const EditorTextButtonStyle&, const EditorTextButtonStyle&) = default;
};
struct EditorSegmentButtonStyle {
    bool isSelected = false;
    friend bool operator==(const EditorSegmentButtonStyle&, const EditorSegmentButtonStyle&) = default;
};
struct EditorPrimaryButtonStyle {
    friend bool operator==(const EditorPrimaryButtonStyle&, const EditorPrimaryButtonStyle&) = default;
};

using EditorButtonStyle =
    std::variant<EditorIconButtonStyle, EditorTextButtonStyle, EditorSegmentButtonStyle, EditorPrimaryButtonStyle>;

struct EditorButtonSurfaceColors {
    RGBAColor foreground;
    RGBAColor normalBackground;
    RGBAColor hoverBackground;
    RGBAColor pressedBackground;
    RGBAColor border;
    friend bool operator==(const EditorButtonSurfaceColors&, const EditorButtonSurfaceColors&) = default;
};

// How a style sets its label: the system font at a size and weight, padded
// left and right, in a label frame of a fixed height (points).
struct EditorButtonLabelTreatment {
    double fontSize = 12;
    QFont::Weight fontWeight = QFont::DemiBold;
    double horizontalPadding = 0;
    double height = 0;
    friend bool operator==(const EditorButtonLabelTreatment&, const EditorButtonLabelTreatment&) = default;
};

namespace EditorButtonStyles {

inline constexpr double cornerRadius = 5;
inline constexpr double borderWidth = 1;

[[nodiscard]] EditorButtonSurfaceColors surfaceColors(const EditorButtonStyle& style);
// None: the icon style shows the caller's label as it is.
[[nodiscard]] std::optional<EditorButtonLabelTreatment> labelTreatment(const EditorButtonStyle& style);
// Pressed wins over hovered.
[[nodiscard]] const RGBAColor& background(const EditorButtonSurfaceColors& colors, bool isPressed, bool isHovered);

} // namespace EditorButtonStyles

} // namespace nilt
