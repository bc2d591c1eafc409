#pragma once

#include "platform/RGBAColor.h"

namespace nilt::ImageEditorOverlayPalette {

// The named desktop colours the canvas overlays draw with, as sRGB (the
// usual desktop palette, like RGBAColor's systemRed), and the standard
// mid grey.
constexpr RGBAColor systemPurple() { return {175.0 / 255.0, 82.0 / 255.0, 222.0 / 255.0, 1}; }
constexpr RGBAColor systemOrange() { return {1.0, 149.0 / 255.0, 0.0, 1}; }
constexpr RGBAColor standardGray() { return RGBAColor::gray(0.5); }

} // namespace nilt::ImageEditorOverlayPalette
