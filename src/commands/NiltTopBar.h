#pragma once

#include "workspace/EditorButtonStyle.h"

#include <QString>

#include <array>
#include <functional>

namespace nilt {

class NiltCommandContext;

// The four looks of the top bar's buttons.
enum class EditorMenuButtonStyle { action, secondary, preview, exportButton };

// How every top bar button is set: the system font at 12 points semibold,
// 11 points of padding either side, 28 high, corners of radius 6 with a
// one-point border inside the bounds.
namespace EditorMenuButtonMetrics {
inline constexpr double fontSize = 12;
inline constexpr double horizontalPadding = 11;
inline constexpr double height = 28;
inline constexpr double cornerRadius = 6;
inline constexpr double borderWidth = 1;
} // namespace EditorMenuButtonMetrics

[[nodiscard]] EditorButtonSurfaceColors editorMenuButtonColors(EditorMenuButtonStyle style);

struct NiltTopBarButton {
    const char* titleKey;
    const char* accessibilityIdentifier;
    EditorMenuButtonStyle style;
    std::function<void()> perform;
};

// The bar's row: 42 high, 14 apart and 14 in from the edges, on the chrome
// colour, its buttons at the trailing end.
namespace NiltTopBarMetrics {
inline constexpr int height = 42;
inline constexpr int spacing = 14;
inline constexpr int padding = 14;
} // namespace NiltTopBarMetrics

// Open, Save, Cancel, Preview and Export, in this order. Save and Export run
// once per key event, like their File menu rows; a click always runs.
[[nodiscard]] std::array<NiltTopBarButton, 5> topBarButtons(NiltCommandContext& context);

} // namespace nilt
