#pragma once

#include "platform/RGBAColor.h"

#include <QString>

namespace nilt {

// One colour in every readout model of the info panel: components 0 ... 1,
// hue a fraction of the full circle.
struct ImageEditorColorSamplerReading {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double cyan = 0;
    double magenta = 0;
    double yellow = 0;
    double key = 0;

    // HSB as the colour reports it; CMYK with key = 1 - max(r, g, b), and no
    // cyan, magenta or yellow for (near) black.
    static ImageEditorColorSamplerReading fromColor(const RGBAColor& color);

    // Whole-number readouts, rounded half away from zero and clamped.
    [[nodiscard]] int redByte() const;
    [[nodiscard]] int greenByte() const;
    [[nodiscard]] int blueByte() const;
    [[nodiscard]] int alphaByte() const;
    // 0 ... 359: a hue of 1 reads 0.
    [[nodiscard]] int hueDegrees() const;
    [[nodiscard]] int saturationPercent() const;
    [[nodiscard]] int brightnessPercent() const;
    [[nodiscard]] int alphaPercent() const;
    [[nodiscard]] int cyanPercent() const;
    [[nodiscard]] int magentaPercent() const;
    [[nodiscard]] int yellowPercent() const;
    [[nodiscard]] int keyPercent() const;
    // "#RRGGBBAA", upper-case, alpha last.
    [[nodiscard]] QString hexadecimal() const;

    friend bool operator==(const ImageEditorColorSamplerReading&, const ImageEditorColorSamplerReading&) = default;
};

} // namespace nilt
