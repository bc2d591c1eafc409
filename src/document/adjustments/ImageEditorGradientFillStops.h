#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"

#include <vector>

namespace nilt {

// The stops the gradient is drawn with: its own normalised stops, else its
// two endpoint colours at 0 and 1 (alpha 1, neutral midpoint), the
// foreground/background preset taken as system red over clear.
[[nodiscard]] std::vector<ImageEditorGradientColorStop>
resolvedColorStops(const ImageEditorGradientFillContent& content);

// A normalised custom linear gradient from `start` at 0 to `end` at 1; the
// stops keep the colours' alpha.
[[nodiscard]] ImageEditorGradientFillContent twoColorGradient(const RGBAColor& start, const RGBAColor& end,
                                                              double angle, double scale = 1);
// A normalised custom linear gradient of the stops (the first 16 as given,
// then sorted); fewer than two become black at 0 and white at 1.
[[nodiscard]] ImageEditorGradientFillContent fromColorStops(std::vector<ImageEditorGradientColorStop> stops,
                                                            double angle, double scale = 1);
// The colour of the resolved stops at `position` (clamped to 0...1, NaN 1),
// alpha mixed like the colour, each segment bent at its lower stop's midpoint.
[[nodiscard]] RGBAColor colorAtPosition(const ImageEditorGradientFillContent& content, double position);
// The first resolved stop's colour (black with no stops) and the last's
// (white with no stops).
[[nodiscard]] RGBAColor firstStopColor(const ImageEditorGradientFillContent& content);
[[nodiscard]] RGBAColor lastStopColor(const ImageEditorGradientFillContent& content);

} // namespace nilt
