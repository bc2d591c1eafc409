#pragma once

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// Which areas of an editor window are shown, and how wide the side areas
// are. Read again on every change, so hiding a panel removes its area at
// once and the canvas column takes the room.
namespace ImageEditorRootLayoutPolicy {

inline constexpr int optionsBarHeight = 48;
inline constexpr int optionsBarPadding = 12;
inline constexpr int optionsBarSpacing = 12;
inline constexpr int toolsSidebarWidth = 84;
inline constexpr int componentsSidebarWidth = 220;
inline constexpr int rightDockWidth = 384;
inline constexpr int rightDockPadding = 8;
inline constexpr int rightDockSpacing = 8;
inline constexpr int statusBarHeight = 28;
inline constexpr int statusBarPadding = 10;
inline constexpr int marqueeMenuOffsetX = 88;
inline constexpr int marqueeMenuOffsetY = 50;
inline constexpr int marqueeMenuWidth = 150;

[[nodiscard]] bool showsOptionsBar(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool showsLeftSidebar(const ImageEditorViewModel& viewModel);
[[nodiscard]] int leftSidebarWidth(const ImageEditorViewModel& viewModel);
// At least one dock panel is visible and the dock has been mounted.
[[nodiscard]] bool showsRightDock(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);
[[nodiscard]] bool showsStatusBar(const ImageEditorViewModel& viewModel);
// Requested, with the tools panel shown on its tools tab.
[[nodiscard]] bool showsMarqueeShapeMenu(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);

} // namespace ImageEditorRootLayoutPolicy
} // namespace nilt
