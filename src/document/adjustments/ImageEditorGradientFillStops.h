#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"

#include <vector>

namespace nilt {

// The stops the gradient is drawn with: its own normalised stops, else its
// two endpoint colours at 0 and 1 (alpha 1, neutral midpoint), the
// foreground/background preset taken as system red over clear.
[[nodiscard]] std::vector<ImageEditorGradientColorStop> resolvedColorStops(const ImageEditorGradientFillContent& content);

} // namespace nilt
