#pragma once

#include "document/styles/ImageEditorInnerGlowSource.h"
#include "platform/PlatformImage.h"
#include "render/styles/ImageEditorEffectAlpha.h"

#include <optional>

namespace nilt::ImageEditorPreciseGlow {

// The glows of the `precise` technique: a falloff by the chamfer distance of
// every pixel to the nearest opaque pixel (outer) or the nearest transparent
// pixel (inner), in the colour of the source's most opaque pixel (the first
// in memory order among equals). The source itself when the radius is not
// above 0, it has no pixels or none with alpha; nothing when no bitmap can
// be made.
std::optional<PlatformImage> outerGlowImage(const PlatformImage& source, double radius);
std::optional<PlatformImage> innerGlowImage(const PlatformImage& source, ImageEditorInnerGlowSource glowSource,
                                            double radius);

// The same on a single-colour coverage (the colour is the caller's).
void applyOuterGlow(EffectAlpha& coverage, double radius);
void applyInnerGlow(EffectAlpha& coverage, ImageEditorInnerGlowSource glowSource, double radius);

} // namespace nilt::ImageEditorPreciseGlow
