#pragma once

#include "platform/PlatformImage.h"

namespace nilt {

// Whether two images hold the same pixels at the same size, compared in the
// working format, so two encodings of one picture are equal. Edits use it to
// record nothing when they changed nothing.
[[nodiscard]] bool haveSamePixels(const PlatformImage& a, const PlatformImage& b);

} // namespace nilt
