#pragma once

#include <QImage>

#include <optional>

// Our own forms of the three colour filters the amount-driven adjustments
// use. Each works on straight colour and premultiplies the result by the
// pixel's alpha, so a transparent pixel stays (0, 0, 0, 0), and each returns
// a new bitmap of the input's size, or nothing when the input has none.
namespace nilt {

struct ColorControls {
    double saturation = 1; // 0 is the Rec. 709 luma grey, 1 leaves colour as is
    double brightness = 0; // added to each channel
    double contrast = 1; // slope about 0.5

    friend bool operator==(const ColorControls&, const ColorControls&) = default;
};

// Saturation, then brightness, then contrast; the defaults leave every pixel
// as it is.
std::optional<QImage> colorControlsFiltered(const QImage& image, const ColorControls& controls);

// Turns every hue by `angle` radians about the grey axis, keeping each
// pixel's Rec. 709 luma and leaving greys alone. Turns add up: two turns by
// a and b are one turn by a + b.
std::optional<QImage> hueAdjusted(const QImage& image, double angle);

// Unsharp masking of luma only: each channel moves by sharpness × (luma −
// luma of the Gaussian-blurred image of standard deviation `radius`), so
// edges gain contrast and colours keep their hue. Sharpness 0 changes
// nothing.
std::optional<QImage> luminanceSharpened(const QImage& image, double sharpness, double radius = 1.69);

} // namespace nilt
