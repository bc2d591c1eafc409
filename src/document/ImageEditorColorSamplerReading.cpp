/*
 * Splits one RGBA colour into HSB and CMYK fractions in a single pass, then derives the
 * whole-number readouts from those stored fractions on demand. The fractions stay unrounded and
 * unclamped; range limits and NaN are dealt with only in the readouts. The hexadecimal text is put
 * together from the byte readouts, so the two agree.
 */
#include "document/ImageEditorColorSamplerReading.h"

#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The component scaled, rounded and clamped; a NaN reads as 0.
int scaledReadout(double component, double scale, int upper)
{
    const double rounded = roundHalfAwayFromZero(component * scale);
    // std::clamp would let a NaN through, and converting one to int is undefined.
    if (std::isnan(rounded))
        return 0;
    return int(std::clamp(rounded, 0.0, double(upper)));
}

} // namespace

ImageEditorColorSamplerReading ImageEditorColorSamplerReading::fromColor(const RGBAColor& color)
{
    ImageEditorColorSamplerReading reading;
    reading.red = color.red;
    reading.green = color.green;
    reading.blue = color.blue;
    reading.alpha = color.alpha;

    const double maximum = std::max({color.red, color.green, color.blue});
    const double minimum = std::min({color.red, color.green, color.blue});
    const double delta = maximum - minimum;
    reading.brightness = maximum;
    reading.saturation = maximum > 0 ? delta / maximum : 0;
    // A grey has no hue: it stays 0 and the division by zero is avoided. Otherwise the largest
    // component picks the base sector: (0, 0.5, 1) gives 4 + (0 - 0.5) / 1 = 3.5, which is 210
    // degrees.
    if (delta > 0) {
        double sector = 0;
        if (maximum == color.red)
            sector = (color.green - color.blue) / delta;
        else if (maximum == color.green)
            sector = 2 + (color.blue - color.red) / delta;
        else
            sector = 4 + (color.red - color.green) / delta;
        // Reds leaning towards blue come out negative: (1, 0, 0.5) gives -0.5, which wraps to 5.5,
        // or 330 degrees.
        if (sector < 0)
            sector += 6;
        reading.hue = sector / 6;
    }

    reading.key = 1 - maximum;
    // 1 - key is the divisor below and reaches zero at black, where the three inks keep their 0.
    if (reading.key < 0.999999) {
        reading.cyan = (1 - color.red - reading.key) / (1 - reading.key);
        reading.magenta = (1 - color.green - reading.key) / (1 - reading.key);
        reading.yellow = (1 - color.blue - reading.key) / (1 - reading.key);
    }
    return reading;
}

int ImageEditorColorSamplerReading::redByte() const { return scaledReadout(red, 255, 255); }
int ImageEditorColorSamplerReading::greenByte() const { return scaledReadout(green, 255, 255); }
int ImageEditorColorSamplerReading::blueByte() const { return scaledReadout(blue, 255, 255); }
int ImageEditorColorSamplerReading::alphaByte() const { return scaledReadout(alpha, 255, 255); }
int ImageEditorColorSamplerReading::saturationPercent() const { return scaledReadout(saturation, 100, 100); }
int ImageEditorColorSamplerReading::brightnessPercent() const { return scaledReadout(brightness, 100, 100); }
int ImageEditorColorSamplerReading::alphaPercent() const { return scaledReadout(alpha, 100, 100); }
int ImageEditorColorSamplerReading::cyanPercent() const { return scaledReadout(cyan, 100, 100); }
int ImageEditorColorSamplerReading::magentaPercent() const { return scaledReadout(magenta, 100, 100); }
int ImageEditorColorSamplerReading::yellowPercent() const { return scaledReadout(yellow, 100, 100); }
int ImageEditorColorSamplerReading::keyPercent() const { return scaledReadout(key, 100, 100); }

int ImageEditorColorSamplerReading::hueDegrees() const
{
    // Rounding comes before the wrap: a hue of 0.999 is 359.64 degrees, rounds to 360 and so reads
    // 0.
    const double degrees = std::fmod(roundHalfAwayFromZero(hue * 360), 360.0);
    if (std::isnan(degrees))
        return 0;
    return int(degrees < 0 ? degrees + 360 : degrees);
}

QString ImageEditorColorSamplerReading::hexadecimal() const
{
    return QString::asprintf("#%02X%02X%02X%02X", redByte(), greenByte(), blueByte(), alphaByte());
}

} // namespace nilt
