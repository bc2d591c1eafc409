#pragma once

#include <QColor>

namespace nilt {

// The colour of the document's records: four doubles as stored, never
// quantised. QColor (16 bits a channel) is only for the widget edge, since
// it would break exact round trips and "#RRGGBBAA" texts.
struct RGBAColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr RGBAColor clear() { return {0, 0, 0, 0}; }
    static constexpr RGBAColor black() { return {0, 0, 0, 1}; }
    static constexpr RGBAColor white() { return {1, 1, 1, 1}; }
    static constexpr RGBAColor gray(double white, double alpha = 1) { return {white, white, white, alpha}; }
    // The named accent colours that record defaults use (sRGB of the usual
    // desktop palette).
    static constexpr RGBAColor systemRed() { return {1.0, 59.0 / 255.0, 48.0 / 255.0, 1}; }
    static constexpr RGBAColor systemYellow() { return {1.0, 204.0 / 255.0, 0.0, 1}; }
    static constexpr RGBAColor systemCyan() { return {50.0 / 255.0, 173.0 / 255.0, 230.0 / 255.0, 1}; }

    [[nodiscard]] constexpr RGBAColor withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }

    [[nodiscard]] QColor toQColor() const
    {
        return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
    }
    static RGBAColor fromQColor(const QColor& color)
    {
        const QColor rgb = color.toRgb();
        return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    }

    friend bool operator==(const RGBAColor&, const RGBAColor&) = default;
};

} // namespace nilt
