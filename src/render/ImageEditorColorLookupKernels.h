#pragma once

#include "document/adjustments/ImageEditorAdjustmentSettings.h"

#include <QImage>

#include <optional>

namespace nilt {

// The colour lookup adjustment: one of the built-in looks, or the settings'
// cube (pixels stay as they are while the cube is not valid). `settings` is
// the normalised record.
std::optional<QImage> colorLookupMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& settings);

// The gradient map adjustment: each pixel's luma picks a colour of the
// preset's stops, optionally reversed and ordered-dithered by position.
std::optional<QImage> gradientMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& settings);

// Whether the gradient map of `settings` (the normalised record) reads a
// pixel's position as well as its colour: the dither's pattern is anchored
// at the image's corner, so a part cannot be mapped alone.
bool gradientMapReadsPosition(const ImageEditorAdjustmentSettings& settings);

} // namespace nilt
