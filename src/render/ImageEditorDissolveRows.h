#pragma once

#include <array>
#include <cstdint>

namespace nilt::ImageEditorDissolveRows {

// For each source alpha, how many of the pattern's 65536 steps show a pixel
// at `opacity` (in (0, 1]): a pixel whose step is below it is put on fully,
// the others leave the backdrop. 65536 where every step shows it. They are
// the very decisions dissolveValue(x, y) < opacity × alpha / 255 makes, in
// its doubles, found once for each alpha instead of once for each pixel.
using Thresholds = std::array<uint32_t, 256>;
Thresholds thresholdsAt(double opacity);

// `count` dissolved source pixels over the backdrop, from column x of row y:
// the pixels shown put on at an effective alpha of 1 (the backdrop's bytes
// under them do not count), the others leave it as it was.
void blendRow(uint8_t* backdrop, const uint8_t* source, int count, int x, int y, const Thresholds& thresholds);
// blendRow through the four-pixel groups of processors without AVX2 alone,
// whatever this one runs.
void blendRowFourAtATime(uint8_t* backdrop, const uint8_t* source, int count, int x, int y,
                         const Thresholds& thresholds);

} // namespace nilt::ImageEditorDissolveRows
