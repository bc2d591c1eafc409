#include "platform/StraightAlpha.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/WorkingFormat.h"

#include <emmintrin.h>

#include <array>
#include <utility>

namespace nilt {
namespace {

// 256 x 256 lookup tables indexed [alpha][component]: 64 KB each, built once.
using AlphaTable = std::array<std::array<uchar, 256>, 256>;

// straight = round(component × 255 / alpha), half away from zero; all terms
// are non-negative, so adding half the divisor before the integer division
// rounds the same way.
const AlphaTable& unpremultiplyTable()
{
    static const AlphaTable table = [] {
        AlphaTable t{};
        for (int alpha = 1; alpha < 256; ++alpha) {
            for (int value = 0; value < 256; ++value) {
                const int straight = (value * 255 * 2 + alpha) / (alpha * 2);
                t[alpha][value] = uchar(std::min(straight, 255));
            }
        }
        return t;
    }();
    return table;
}

// premultiplied = round(component × alpha / 255). The quotient is never
// exactly half (2 × c × a is even, 255 × odd is odd), so +127 rounds right.
const AlphaTable& premultiplyTable()
{
    static const AlphaTable table = [] {
        AlphaTable t{};
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (int value = 0; value < 256; ++value)
                t[alpha][value] = uchar((value * alpha + 127) / 255);
        }
        return t;
    }();
    return table;
}

bool hasStraightAlpha(const QImage& image)
{
    return image.hasAlphaChannel() && image.pixelFormat().premultiplied() == QPixelFormat::NotPremultiplied;
}

// Opaque pixels are copied and transparent ones cleared without a lookup:
// both tables give the same bytes for them, so the shortcuts only spare the
// lookups.
void applyAlphaTableToRow(const AlphaTable& table, const uchar* source, uchar* destination, int width)
{
    for (int x = 0; x < width; ++x, source += 4, destination += 4) {
        const uchar alpha = source[3];
        if (alpha == 255) {
            destination[0] = source[0];
            destination[1] = source[1];
            destination[2] = source[2];
            destination[3] = 255;
        } else if (alpha == 0) {
            destination[0] = destination[1] = destination[2] = destination[3] = 0;
        } else {
            const auto& row = table[alpha];
            destination[0] = row[source[0]];
            destination[1] = row[source[1]];
            destination[2] = row[source[2]];
            destination[3] = alpha;
        }
    }
}

} // namespace

void unpremultiplyRowRgba8(const uchar* source, uchar* destination, int width)
{
    applyAlphaTableToRow(unpremultiplyTable(), source, destination, width);
}

void premultiplyRowRgba8(const uchar* source, uchar* destination, int width)
{
    // Four pixels a step, each colour times its alpha in 16 bits, the
    // alphas then put back. With t = c × a + 128, (t + t / 256) / 256 is
    // the table's (c × a + 127) / 255 for every c and a.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i alphas = _mm_set1_epi32(int(0xff000000u));
    const auto times = [half](__m128i channels) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xff), 0xff);
        const __m128i product = _mm_add_epi16(_mm_mullo_epi16(channels, alpha), half);
        return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x * 4));
        const __m128i colours =
            _mm_packus_epi16(times(_mm_unpacklo_epi8(pixels, zero)), times(_mm_unpackhi_epi8(pixels, zero)));
        const __m128i premultiplied = _mm_or_si128(_mm_andnot_si128(alphas, colours), _mm_and_si128(alphas, pixels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + x * 4), premultiplied);
    }
    applyAlphaTableToRow(premultiplyTable(), source + x * 4, destination + x * 4, width - x);
}

QImage toPremultipliedRgba8888(QImage&& image)
{
    QImage owned = std::move(image);
    if (owned.isNull() || owned.format() == workingFormat)
        return owned;
    if (!hasStraightAlpha(owned)) {
        convertOnThisThread(owned, workingFormat);
        return owned;
    }
    // Qt re-lays ARGB32 as RGBA8888 in its own buffer.
    convertOnThisThread(owned, QImage::Format_RGBA8888);
    if (owned.isNull())
        return owned;
    for (int y = 0; y < owned.height(); ++y) {
        uchar* row = owned.scanLine(y);
        premultiplyRowRgba8(row, row, owned.width());
    }
    owned.reinterpretAsFormat(workingFormat);
    return owned;
}

QImage toStraightRgba8888(const QImage& image)
{
    if (image.isNull())
        return image;
    if (!image.hasAlphaChannel() || hasStraightAlpha(image))
        return convertedOnThisThread(image, QImage::Format_RGBA8888);
    const QImage premultiplied = convertedOnThisThread(image, workingFormat);
    QImage straight(premultiplied.size(), QImage::Format_RGBA8888);
    if (straight.isNull())
        return straight;
    for (int y = 0; y < premultiplied.height(); ++y)
        unpremultiplyRowRgba8(premultiplied.constScanLine(y), straight.scanLine(y), premultiplied.width());
    straight.setDotsPerMeterX(image.dotsPerMeterX());
    straight.setDotsPerMeterY(image.dotsPerMeterY());
    return straight;
}

QImage toPremultipliedRgba8888(const QImage& image)
{
    if (image.isNull() || image.format() == workingFormat)
        return image;
    if (!hasStraightAlpha(image))
        return convertedOnThisThread(image, workingFormat);
    const QImage straight = convertedOnThisThread(image, QImage::Format_RGBA8888);
    QImage premultiplied(straight.size(), workingFormat);
    if (premultiplied.isNull())
        return premultiplied;
    for (int y = 0; y < straight.height(); ++y)
        premultiplyRowRgba8(straight.constScanLine(y), premultiplied.scanLine(y), straight.width());
    premultiplied.setDotsPerMeterX(image.dotsPerMeterX());
    premultiplied.setDotsPerMeterY(image.dotsPerMeterY());
    return premultiplied;
}

} // namespace nilt
