#pragma once

#include "pixels/AdjustmentColorMath.h"
#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"

#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

// The pixel driver of the per-pixel adjustments. A kernel sees the straight
// colour of each visible pixel (the stored bytes divided by alpha, clamped
// to 0…1) and returns a straight colour; the driver premultiplies it by the
// pixel's own alpha. A transparent pixel comes out as (0, 0, 0, 0), and no
// colour byte can rise above its alpha byte, whatever the kernel returns.
// For an opaque pixel this is exactly the byte rule of the stored values:
// round(max(v, 0) × 255) below 1, and 255 at 1 or above or for NaN.
namespace nilt::PixelMapping {

using AdjustmentColorMath::Rgb;

// Rows per parallel band for a given amount of work per row: bands of less
// than about 64K pixel steps cost more to hand out than they save.
inline int bandRows(qint64 workPerRow) { return int(std::max<qint64>(1, 65536 / std::max<qint64>(workPerRow, 1))); }

// (byte / 255) / α, in that order, clamped to 0…1.
inline double straightValue(uchar byte, double alpha) { return AdjustmentColorMath::clamped01((byte / 255.0) / alpha); }

inline uchar premultipliedByte(double value, double alpha)
{
    const double unit = value < 1 ? std::max(value, 0.0) : 1.0;
    return PixelMath::byteFromScaled(unit * alpha * 255);
}

template <class PixelFunction>
void mapStraightRow(const uchar* source, uchar* target, int width, const PixelFunction& function)
{
    quint32 lastInput = 0;
    quint32 lastOutput = 0;
    bool hasLast = false;
    for (int x = 0; x < width; ++x, source += 4, target += 4) {
        const uchar a = source[3];
        if (a == 0) {
            std::memset(target, 0, 4);
            continue;
        }
        quint32 input;
        std::memcpy(&input, source, 4);
        // Flat areas repeat one colour; the function is pure, so reuse it.
        if (hasLast && input == lastInput) {
            std::memcpy(target, &lastOutput, 4);
            continue;
        }
        const double alpha = a / 255.0;
        const Rgb out = function(
            Rgb{straightValue(source[0], alpha), straightValue(source[1], alpha), straightValue(source[2], alpha)});
        target[0] = premultipliedByte(out.red, alpha);
        target[1] = premultipliedByte(out.green, alpha);
        target[2] = premultipliedByte(out.blue, alpha);
        target[3] = a;
        lastInput = input;
        std::memcpy(&lastOutput, target, 4);
        hasLast = true;
    }
}

// Runs `rowFunction(sourceRow, targetRow, width, y)` over every row of a
// working-format copy of `input`, into a new bitmap of the same size. A
// bitmap refused for the copy or the result throws std::bad_alloc: given
// as nothing, it read to the callers as a layer that cannot be adjusted,
// which said so and let no history go.
template <class RowFunction>
std::optional<QImage> mapRows(const QImage& input, const RowFunction& rowFunction)
{
    if (input.isNull())
        return std::nullopt;
    const QImage source = toWorkingFormat(input);
    QImage result(source.size(), workingFormat);
    if (source.isNull() || result.isNull())
        throw std::bad_alloc();
    const int width = source.width();
    const uchar* sourceBits = source.constBits();
    uchar* targetBits = result.bits();
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype targetStride = result.bytesPerLine();
    parallelRows(source.height(), bandRows(width), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            rowFunction(sourceBits + y * sourceStride, targetBits + y * targetStride, width, y);
    });
    return result;
}

// `function(Rgb) -> Rgb` on the straight colour of every visible pixel.
template <class PixelFunction>
std::optional<QImage> mapStraightPixels(const QImage& input, const PixelFunction& function)
{
    return mapRows(input, [&function](const uchar* source, uchar* target, int width, int) {
        mapStraightRow(source, target, width, function);
    });
}

// For kernels whose channels do not mix: `function(channel, x) -> value`,
// channel 0, 1, 2 for red, green, blue. Opaque pixels, the common case, go
// through three 256-entry tables of the very same function.
template <class ChannelFunction>
std::optional<QImage> mapStraightChannels(const QImage& input, const ChannelFunction& function)
{
    std::array<std::array<uchar, 256>, 3> opaque;
    for (int channel = 0; channel < 3; ++channel) {
        for (int byte = 0; byte < 256; ++byte)
            opaque[channel][byte] = premultipliedByte(function(channel, straightValue(uchar(byte), 1.0)), 1.0);
    }
    return mapRows(input, [&](const uchar* source, uchar* target, int width, int) {
        for (int x = 0; x < width; ++x, source += 4, target += 4) {
            const uchar a = source[3];
            if (a == 255) {
                target[0] = opaque[0][source[0]];
                target[1] = opaque[1][source[1]];
                target[2] = opaque[2][source[2]];
                target[3] = 255;
            } else if (a == 0) {
                std::memset(target, 0, 4);
            } else {
                const double alpha = a / 255.0;
                for (int channel = 0; channel < 3; ++channel)
                    target[channel] =
                        premultipliedByte(function(channel, straightValue(source[channel], alpha)), alpha);
                target[3] = a;
            }
        }
    });
}

} // namespace nilt::PixelMapping
