#pragma once

namespace nilt {

struct ImageEditorLayerStyle;

// The sizes of a scaled style limited to what the editor itself can set
// (each setter's maximum at the largest effect scale), and a size that is not
// a number taken as 0. Files may hold any size, and growing and blurring cost
// time linear in the size, so a stored absurd width must not stall a render.
// The effect margin and the effect renderer both work on this copy.
[[nodiscard]] ImageEditorLayerStyle boundedForRendering(const ImageEditorLayerStyle& scaledStyle);

} // namespace nilt
