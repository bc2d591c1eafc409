#pragma once

#include <QImage>

#include <cstdint>
#include <optional>

// Whether a 32-bit premultiplied image holds no colour above its alpha, as
// every image a normal blend writes over such a backdrop does. A blend onto
// one is spared the steps a pixel that is not needs (its colour clamped to
// its alpha, its bytes kept under a clear source pixel): ten merges of a
// 4096² layer at 70 % one after another took 65-69 ms with them, 58-60
// without. Known by the image's key, which every write to its pixels
// changes.
namespace nilt::PremultipliedValidity {

// Known from the word of the writer that made the pixels so.
[[nodiscard]] bool holds(const QImage& image);

// Keeps that `image`'s pixels are valid, from the writer that made them so.
void keep(const QImage& image);

// Whether the `width` pixels at `row` are valid: a writer's look at a row it
// has just written, while the row is in the nearest cache (a look at a
// whole large image apart from its writing cost, on every core, more than
// the steps it spared).
[[nodiscard]] bool rowHolds(const uint8_t* row, int width);
// rowHolds through the look of processors without AVX2 alone (it needs
// SSE4.1), whatever this one runs; none where SSE4.1 is missing.
[[nodiscard]] std::optional<bool> rowHoldsFourAtATime(const uint8_t* row, int width);

} // namespace nilt::PremultipliedValidity
