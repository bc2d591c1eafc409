#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"

#include <QImage>

#include <cstdint>

namespace nilt {

// The picture of a preset's tip, `size` points square: a dark rounded
// backdrop under a white ellipse shaped by the tip's roundness and angle,
// fading outwards as the tip gets softer. Only hardness, roundness and
// angle are read.
[[nodiscard]] QImage brushPresetThumbnail(const ImageEditorBrushPreset& preset, double size,
                                          qreal devicePixelRatio = 1);

// How many thumbnails were drawn on this thread, for tests.
[[nodiscard]] std::int64_t brushPresetThumbnailsDrawn();

} // namespace nilt
