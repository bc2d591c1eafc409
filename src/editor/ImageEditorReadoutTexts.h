#pragma once

#include "editor/panels/ImageEditorHistogramSummary.h"
#include "platform/RGBAColor.h"

#include <QString>

namespace nilt {

// Short texts about the image and its colours. Numbers are rounded half
// away from zero; a number that has no whole value (not finite, or beyond
// 64 bits) is shown as 0.

// The average red, green and blue levels (0...255).
QString averageText(const ImageEditorHistogramSummary& summary);

// The average luminance level (0...255).
QString luminanceText(const ImageEditorHistogramSummary& summary);

// The shadow and highlight clipping in whole percent.
QString clippingText(const ImageEditorHistogramSummary& summary);

// "R 255  G 128  B 0": the 8-bit red, green and blue values of a colour, not
// localised; alpha is not shown. Components outside 0...1 are not clamped.
QString rgbComponentsText(const RGBAColor& color);

} // namespace nilt
