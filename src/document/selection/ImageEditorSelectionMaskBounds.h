#pragma once

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>

namespace nilt::ImageEditorSelectionMaskBounds {

// The inclusive box of the selected bytes of a mask, in mask pixels.
struct PixelBounds {
    qint64 minX = 0;
    qint64 minY = 0;
    qint64 maxX = 0;
    qint64 maxY = 0;

    friend bool operator==(const PixelBounds&, const PixelBounds&) = default;
};

// A byte is selected when it is not 0, or with `inverted` when it is not 255.
// Nothing for a non-positive size, a byte count other than width x height,
// or no selected byte.
std::optional<PixelBounds> pixelBounds(std::span<const std::uint8_t> alpha, qint64 width, qint64 height, bool inverted);

} // namespace nilt::ImageEditorSelectionMaskBounds
