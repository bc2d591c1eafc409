#pragma once

#include "platform/PlatformImage.h"

#include <QPointF>

#include <optional>

namespace nilt {

// Pulls the red of reddish pixels inside a disc towards the mean of their
// green and blue, fully at the centre and not at all on the rim. `center`
// is in the image's points (y down), `radius` in its horizontal points,
// `strength` 0...1 (clamped). Works on the image's own pixels, so an image
// whose bitmap is finer than its points is corrected over the right pixels
// at full resolution. Green, blue and alpha never change. Nothing when the
// image has no bitmap or no working copy can be made.
[[nodiscard]] std::optional<PlatformImage> redEyeCorrected(const PlatformImage& image, QPointF center, double radius,
                                                           double strength);

} // namespace nilt
