#include "platform/ConversionsOnThisThread.h"

#include "platform/ProcessorFeatures.h"

#include <QColorSpace>

#include <QSysInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace nilt {
namespace {

// Qt splits a conversion once the image holds two blocks of 64 KiB, and a
// colour transform once it holds twice 64 Ki pixels: a band keeps under
// both.
constexpr qsizetype mostBytesConvertedOnTheCallingThread = 2 * 65536 - 1;

bool isBandable(QImage::Format format) { return format > QImage::Format_Indexed8; }

bool convertsInBands(const QImage& image, QImage::Format format)
{
    return !image.isNull() && image.sizeInBytes() > mostBytesConvertedOnTheCallingThread && isBandable(image.format())
           && isBandable(format);
}

int rowsPerBand(qsizetype bytesPerLine)
{
    return int(std::max<qsizetype>(1, mostBytesConvertedOnTheCallingThread / std::max<qsizetype>(1, bytesPerLine)));
}

// Rows [top, top + rows) of `image`, sharing its pixels.
QImage rowsOf(const QImage& image, int top, int rows)
{
    return QImage(image.constScanLine(top), image.width(), rows, image.bytesPerLine(), image.format());
}

void copyRows(const QImage& from, QImage& to, int top)
{
    const std::size_t bytes = std::size_t(std::min(from.bytesPerLine(), to.bytesPerLine()));
    for (int y = 0; y < from.height(); ++y)
        std::memcpy(to.scanLine(top + y), from.constScanLine(y), bytes);
}

// What Qt's conversions carry over besides the pixels.
void copyMetadata(const QImage& from, QImage& to)
{
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
    to.setOffset(from.offset());
    to.setDevicePixelRatio(from.devicePixelRatio());
    for (const QString& key : from.textKeys())
        to.setText(key, from.text(key));
}

// Runs `convert` on each band of `image`, the bands' results landing in one
// image of the first band's format.
template <typename Convert>
QImage convertedInBands(const QImage& image, qsizetype widestLine, const Convert& convert)
{
    const int step = rowsPerBand(widestLine);
    QImage converted;
    for (int top = 0; top < image.height(); top += step) {
        const QImage part = convert(rowsOf(image, top, std::min(step, image.height() - top)));
        if (part.isNull())
            return {};
        if (converted.isNull()) {
            converted = QImage(image.size(), part.format());
            if (converted.isNull())
                return {};
        }
        copyRows(part, converted, top);
    }
    copyMetadata(image, converted);
    return converted;
}

qsizetype bytesPerLineOf(int width, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    return ((qsizetype(width) * depth + 31) / 32) * 4;
}

// A band's conversion from colour space `from` to `to`.
auto inColorSpace(const QColorSpace& from, const QColorSpace& to)
{
    return [from, to](const QImage& band) {
        QImage tagged = band;
        tagged.setColorSpace(from);
        return tagged.convertedToColorSpace(to);
    };
}

// Converts `image` band by band over its own rows, where each band's result
// keeps the format; false, with the image untouched, where it does not.
template <typename Convert>
bool convertedOverItsOwnRows(QImage& image, QImage::Format format, const Convert& convert)
{
    if (!image.isDetached() || QImage::toPixelFormat(format).bitsPerPixel() != image.depth())
        return false;
    const int step = rowsPerBand(image.bytesPerLine());
    for (int top = 0; top < image.height(); top += step) {
        const QImage part = convert(rowsOf(image, top, std::min(step, image.height() - top)));
        if (part.isNull() || part.format() != format || part.bytesPerLine() != image.bytesPerLine()) {
            if (top == 0)
                return false;
            // Past the first band the rows above are converted already: no
            // band of one conversion comes out otherwise than the first.
            image = QImage();
            return true;
        }
        copyRows(part, image, top);
    }
    image.reinterpretAsFormat(format);
    return true;
}

// Whether going from one format to the other only swaps red and blue: Qt
// goes through its generic path for these, at a fifth of a swap's speed.
bool onlySwapsRedAndBlue(QImage::Format from, QImage::Format to)
{
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    const auto pair = [&](QImage::Format a, QImage::Format b) {
        return (from == a && to == b) || (from == b && to == a);
    };
    return pair(QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied)
           || pair(QImage::Format_ARGB32, QImage::Format_RGBA8888);
}

void swapRedAndBlueOneByOne(const uchar* from, uchar* to, int count)
{
    const auto* in = reinterpret_cast<const uint32_t*>(from);
    auto* out = reinterpret_cast<uint32_t*>(to);
    for (int x = 0; x < count; ++x) {
        const uint32_t p = in[x];
        out[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
// Eight pixels a shuffle: a shape drawn in Qt's order is swapped into ours
// once drawn, and as the compiler vectorised the plain loop the swap of a
// 200 x 200 ellipse took two fifths of the time of drawing it (15 us
// against 3 here).
__attribute__((target("avx2"))) void swapRedAndBlueEight(const uchar* from, uchar* to, int count)
{
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                          10, 9, 8, 11, 14, 13, 12, 15);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * x), _mm256_shuffle_epi8(pixels, swap));
    }
    swapRedAndBlueOneByOne(from + 4 * x, to + 4 * x, count - x);
}
#endif

void swapRedAndBlueInPlace(QImage& image)
{
    const qsizetype bytesPerLine = image.bytesPerLine();
    uchar* bits = image.bits();
    for (int y = 0; y < image.height(); ++y)
        swapRedAndBlue(bits + y * bytesPerLine, bits + y * bytesPerLine, image.width());
}

} // namespace

QImage convertedOnThisThread(const QImage& image, QImage::Format format)
{
    if (image.format() == format || !convertsInBands(image, format))
        return image.convertToFormat(format);
    QImage converted = convertedInBands(image, std::max(image.bytesPerLine(), bytesPerLineOf(image.width(), format)),
                                        [format](const QImage& band) { return band.convertToFormat(format); });
    if (!converted.isNull())
        converted.setColorSpace(image.colorSpace());
    return converted;
}

void convertOnThisThread(QImage& image, QImage::Format format)
{
    if (!image.isNull() && image.isDetached() && onlySwapsRedAndBlue(image.format(), format)) {
        swapRedAndBlueInPlace(image);
        image.reinterpretAsFormat(format);
        return;
    }
    if (image.format() == format || !convertsInBands(image, format)) {
        image.convertTo(format);
        return;
    }
    // Each band converted apart and written back over its own rows.
    if (!convertedOverItsOwnRows(image, format, [format](const QImage& band) { return band.convertToFormat(format); }))
        image = convertedOnThisThread(image, format);
}

void swapRedAndBlue(const uchar* from, uchar* to, int count)
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (processorHasAvx2()) {
        swapRedAndBlueEight(from, to, count);
        return;
    }
#endif
    swapRedAndBlueOneByOne(from, to, count);
}

QImage convertedToColorSpaceOnThisThread(const QImage& image, const QColorSpace& space)
{
    if (!convertsInBands(image, image.format()) || !image.colorSpace().isValid() || !space.isValid()
        || image.colorSpace() == space)
        return image.convertedToColorSpace(space);
    QImage converted = convertedInBands(image, image.bytesPerLine(), inColorSpace(image.colorSpace(), space));
    if (!converted.isNull())
        converted.setColorSpace(space);
    return converted;
}

void convertToColorSpaceOnThisThread(QImage& image, const QColorSpace& space)
{
    if (!convertsInBands(image, image.format()) || !image.colorSpace().isValid() || !space.isValid()
        || image.colorSpace() == space) {
        image.convertToColorSpace(space);
        return;
    }
    if (convertedOverItsOwnRows(image, image.format(), inColorSpace(image.colorSpace(), space))) {
        if (!image.isNull())
            image.setColorSpace(space);
        return;
    }
    image = convertedToColorSpaceOnThisThread(image, space);
}

} // namespace nilt
