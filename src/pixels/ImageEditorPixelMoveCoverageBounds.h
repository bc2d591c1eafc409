#pragma once

#include <QtGlobal>

#include <optional>
#include <span>

namespace nilt {

// The pixels a selected-pixel move touches: half-open column and row ranges.
struct ImageEditorPixelMoveCoverageBounds {
    struct Range {
        int lower = 0; // first index
        int upper = 0; // one past the last
        friend bool operator==(const Range&, const Range&) = default;
    };
    Range columns;
    Range rows;

    // The columns and rows holding a non-zero coverage byte (one byte per
    // pixel, rows top first); nothing for a bad size, a short array or no
    // coverage.
    [[nodiscard]] static std::optional<ImageEditorPixelMoveCoverageBounds> ofMask(std::span<const uchar> coverage,
                                                                                  int width, int height);
    // Where bounds land when moved by (dx, dy), widened by a pixel on each
    // side for the bilinear taps and clipped to the image; nothing for a
    // non-finite offset or an empty result.
    [[nodiscard]] static std::optional<ImageEditorPixelMoveCoverageBounds>
    shifted(int width, int height, const ImageEditorPixelMoveCoverageBounds& bounds, double dx, double dy);

    friend bool operator==(const ImageEditorPixelMoveCoverageBounds&,
                           const ImageEditorPixelMoveCoverageBounds&) = default;
};

} // namespace nilt
