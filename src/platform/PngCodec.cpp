#include "platform/PngCodec.h"

#include "platform/ImageLimits.h"
#include "platform/LargeImageBuffer.h"
#include "platform/StraightAlpha.h"
#include "platform/WorkingFormat.h"

#include <QColorSpace>

#include <emmintrin.h>
#include <libdeflate.h>
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// libpng reports errors by longjmp. Every function below that calls into
// libpng sets its own jump target and holds only trivially destructible
// locals, so a jump never skips a destructor; the owners of libpng's state
// and of the buffers live in the callers' frames.

namespace nilt::PngCodec {
namespace {

constexpr png_uint_32 pointsPerMeter = 2835; // 72 / 0.0254, rounded, as the other writers use

[[noreturn]] void jumpOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) { }

struct Source {
    const png_byte* data;
    size_t size;
    size_t position;
};

void readBytes(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end = nullptr;
    Reader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
        if (png) {
            info = png_create_info_struct(png);
            end = png_create_info_struct(png);
        }
    }
    ~Reader() { png_destroy_read_struct(&png, &info, &end); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

bool readHeader(png_structp png, png_infop info, Source* source)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, readBytes);
    png_read_info(png, info);
    return true;
}

// Rows land in the image's own rows and are premultiplied while they are
// still in cache; opaque files get their alpha byte from libpng.
bool readRows(png_structp png, png_infop info, png_infop end, uchar* bits, qsizetype stride, int width, int height,
              bool withAlpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (!withAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    for (int y = 0; y < height; ++y) {
        uchar* row = bits + y * stride;
        png_read_row(png, row, nullptr);
        if (withAlpha)
            premultiplyRowRgba8(row, row, width);
    }
    png_read_end(png, end);
    return true;
}

bool hasTexts(png_structp png, png_infop info)
{
    png_textp texts = nullptr;
    int count = 0;
    return png_get_text(png, info, &texts, &count) > 0 && count > 0;
}

// Whether the pixels need no colour conversion: untagged, tagged sRGB, or
// carrying a profile that is sRGB. A profile Qt cannot use is ignored by the
// general reader too.
bool isSrgbOrUntagged(png_structp png, png_infop info)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (!png_get_iCCP(png, info, &name, &compression, &profile, &length))
        return true;
    static const QByteArray srgbProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
    const QByteArrayView given(reinterpret_cast<const char*>(profile), qsizetype(length));
    if (given == srgbProfile)
        return true;
    const QColorSpace space = QColorSpace::fromIccProfile(given.toByteArray());
    return !space.isValid() || space == QColorSpace(QColorSpace::SRgb);
}

constexpr png_uint_32 generalReaderChunks = PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_cHRM
#ifdef PNG_INFO_eXIf
    | PNG_INFO_eXIf
#endif
    ;

// The whole image inflated in one call by libdeflate, which is several times
// quicker than zlib's streaming inflate, straight into the image's own
// buffer; the rows are then unfiltered and premultiplied in place. Only a
// file whose every chunk is checked and known takes this road: anything
// unusual (or damaged) returns nothing and goes through libpng.

quint32 bigEndian32(const uchar* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

bool isType(const uchar* type, const char (&name)[5])
{
    return std::memcmp(type, name, 4) == 0;
}

struct Chunks {
    quint32 width = 0;
    quint32 height = 0;
    bool withAlpha = false;
    std::vector<QByteArrayView> data; // the IDAT contents, in order
    std::optional<std::array<quint32, 2>> resolution;
    std::optional<QPoint> offset;
};

bool isSrgbProfile(QByteArrayView chunk)
{
    const qsizetype nameEnd = chunk.indexOf('\0');
    if (nameEnd < 1 || nameEnd > 79 || chunk.size() < nameEnd + 2 || chunk[nameEnd + 1] != 0)
        return false;
    static const QByteArray srgbProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
    std::vector<char> profile(size_t(srgbProfile.size()));
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater)
        return false;
    const QByteArrayView compressed = chunk.sliced(nameEnd + 2);
    size_t length = 0;
    const auto result = libdeflate_zlib_decompress(inflater, compressed.data(), size_t(compressed.size()),
                                                   profile.data(), profile.size(), &length);
    libdeflate_free_decompressor(inflater);
    return result == LIBDEFLATE_SUCCESS && length == profile.size()
        && std::memcmp(profile.data(), srgbProfile.constData(), profile.size()) == 0;
}

// The chunk list, each CRC checked. Nothing when a chunk is damaged, out of
// place, or one this road does not take.
std::optional<Chunks> plainChunks(QByteArrayView bytes)
{
    static constexpr uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const size_t size = size_t(bytes.size());
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return std::nullopt;
    Chunks chunks;
    bool seenProfile = false;
    for (size_t at = 8;;) {
        if (size - at < 12)
            return std::nullopt;
        const quint32 length = bigEndian32(data + at);
        if (length > 0x7fffffffu || size - at - 12 < length)
            return std::nullopt;
        const uchar* type = data + at + 4;
        const uchar* body = type + 4;
        if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian32(body + length))
            return std::nullopt;
        const QByteArrayView content(reinterpret_cast<const char*>(body), qsizetype(length));
        const bool first = at == 8;
        at += size_t(length) + 12;
        if (first != isType(type, "IHDR"))
            return std::nullopt;
        if (isType(type, "IHDR")) {
            if (length != 13)
                return std::nullopt;
            chunks.width = bigEndian32(body);
            chunks.height = bigEndian32(body + 4);
            const uchar depth = body[8], colorType = body[9];
            if (chunks.width == 0 || chunks.height == 0 || chunks.width > 0x7fffffffu || chunks.height > 0x7fffffffu
                || depth != 8 || (colorType != 2 && colorType != 6) || body[10] != 0 || body[11] != 0
                || body[12] != 0)
                return std::nullopt;
            chunks.withAlpha = colorType == 6;
        } else if (isType(type, "IDAT")) {
            chunks.data.push_back(content);
        } else if (isType(type, "IEND")) {
            if (length != 0 || chunks.data.empty())
                return std::nullopt;
            return chunks;
        } else if (!chunks.data.empty()) {
            // Chunks after the image data (or between its parts): libpng's
            // to judge.
            return std::nullopt;
        } else if (isType(type, "iCCP") && !seenProfile) {
            if (!isSrgbProfile(content))
                return std::nullopt;
            seenProfile = true;
        } else if (isType(type, "sRGB") && !seenProfile) {
            if (length != 1 || body[0] > 3)
                return std::nullopt;
            seenProfile = true;
        } else if (isType(type, "pHYs") && !chunks.resolution) {
            if (length != 9 || body[8] > 1)
                return std::nullopt;
            chunks.resolution = body[8] == 1 ? std::array{bigEndian32(body), bigEndian32(body + 4)}
                                             : std::array<quint32, 2>{0, 0};
        } else if (isType(type, "oFFs") && !chunks.offset) {
            if (length != 9 || body[8] > 1)
                return std::nullopt;
            chunks.offset = body[8] == 0 ? QPoint(qint32(bigEndian32(body)), qint32(bigEndian32(body + 4))) : QPoint();
        } else {
            return std::nullopt;
        }
    }
}

int paeth(int left, int up, int upLeft)
{
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - up);
    const int pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc)
        return left;
    return pb <= pc ? up : upLeft;
}

// One row undone in `row` (which holds the filtered bytes on entry), given
// the previous row already undone (zeros above the first row). False for an
// unknown filter.
template <int bpp>
bool unfilter(uchar filter, uchar* row, const uchar* previous, size_t length)
{
    switch (filter) {
    case 0: return true;
    case 1:
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] = uchar(row[i] + previous[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bpp; ++i)
            row[i] = uchar(row[i] + (previous[i] >> 1));
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + ((row[i - bpp] + previous[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < bpp; ++i)
            row[i] = uchar(row[i] + previous[i]);
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + paeth(row[i - bpp], previous[i], previous[i - bpp]));
        return true;
    default: return false;
    }
}

template <int bpp>
bool layOutRows(const uchar* filtered, QImage& image)
{
    const int width = image.width();
    const size_t length = size_t(width) * bpp;
    std::vector<uchar> rows(length * 2, 0);
    uchar* previous = rows.data();
    uchar* current = rows.data() + length;
    for (int y = 0; y < image.height(); ++y) {
        const uchar filter = filtered[0];
        std::memcpy(current, filtered + 1, length);
        filtered += length + 1;
        if (!unfilter<bpp>(filter, current, previous, length))
            return false;
        // Rows are written over filtered bytes already read, never ahead.
        uchar* out = image.scanLine(y);
        if constexpr (bpp == 4) {
            premultiplyRowRgba8(current, out, width);
        } else {
            for (int x = 0; x < width; ++x) {
                out[x * 4] = current[x * 3];
                out[x * 4 + 1] = current[x * 3 + 1];
                out[x * 4 + 2] = current[x * 3 + 2];
                out[x * 4 + 3] = 255;
            }
        }
        std::swap(previous, current);
    }
    return true;
}

std::optional<std::expected<QImage, ImageCodecError>> decodeWhole(QByteArrayView bytes)
{
    const std::optional<Chunks> chunks = plainChunks(bytes);
    if (!chunks)
        return std::nullopt;
    if (!ImageLimits::allows(chunks->width, chunks->height))
        return std::unexpected(ImageCodecError::tooLarge(ImageFileFormat::png, chunks->width, chunks->height));
    const int bpp = chunks->withAlpha ? 4 : 3;
    const size_t filteredSize = (size_t(chunks->width) * bpp + 1) * chunks->height;
    const size_t imageSize = size_t(chunks->width) * 4 * chunks->height;
    // The filtered rows sit where writing row y never reaches row y + 1's
    // filtered bytes: at the start when they are longer than the pixels
    // (RGBA), at the end when shorter (RGB).
    QImage image = largeImage(QSize(int(chunks->width), int(chunks->height)), workingFormat,
                              qsizetype(filteredSize > imageSize ? filteredSize - imageSize : 0));
    if (image.isNull() || size_t(image.bytesPerLine()) != size_t(chunks->width) * 4)
        return std::nullopt;
    uchar* filtered = image.bits() + (imageSize > filteredSize ? imageSize - filteredSize : 0);

    QByteArrayView stream = chunks->data.front();
    std::vector<char> joined;
    if (chunks->data.size() > 1) {
        size_t total = 0;
        for (QByteArrayView part : chunks->data)
            total += size_t(part.size());
        joined.reserve(total);
        for (QByteArrayView part : chunks->data)
            joined.insert(joined.end(), part.begin(), part.end());
        stream = QByteArrayView(joined.data(), qsizetype(joined.size()));
    }
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater)
        return std::nullopt;
    size_t consumed = 0;
    size_t produced = 0;
    // Exactly the rows, the stream ending in the last IDAT and its checksum
    // right: anything else is libpng's to judge (it forgives some of it).
    if (libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), size_t(stream.size()), filtered, filteredSize,
                                      &consumed, &produced)
            != LIBDEFLATE_SUCCESS
        || consumed != size_t(stream.size()) || produced != filteredSize)
        return std::nullopt;
    if (!(chunks->withAlpha ? layOutRows<4>(filtered, image) : layOutRows<3>(filtered, image)))
        return std::nullopt;

    if (chunks->resolution && (*chunks->resolution)[0] > 0 && (*chunks->resolution)[1] > 0) {
        image.setDotsPerMeterX(int((*chunks->resolution)[0]));
        image.setDotsPerMeterY(int((*chunks->resolution)[1]));
    }
    if (chunks->offset)
        image.setOffset(*chunks->offset);
    return image;
}

} // namespace

std::optional<std::expected<QImage, ImageCodecError>> decode(QByteArrayView bytes)
{
    if (auto whole = decodeWhole(bytes))
        return whole;
    Reader reader;
    if (!reader.png || !reader.info || !reader.end)
        return std::nullopt;
    Source source{reinterpret_cast<const png_byte*>(bytes.data()), size_t(bytes.size()), 0};
    if (!readHeader(reader.png, reader.info, &source))
        return std::nullopt;

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(reader.png, reader.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!ImageLimits::allows(width, height))
        return std::unexpected(ImageCodecError::tooLarge(ImageFileFormat::png, width, height));
    if (bitDepth != 8 || (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGB_ALPHA)
        || interlace != PNG_INTERLACE_NONE || png_get_valid(reader.png, reader.info, generalReaderChunks)
        || hasTexts(reader.png, reader.info) || !isSrgbOrUntagged(reader.png, reader.info))
        return std::nullopt;

    QImage image(int(width), int(height), workingFormat);
    if (image.isNull())
        return std::unexpected(ImageCodecError::malformed(ImageFileFormat::png, QStringLiteral("out of memory")));
    if (!readRows(reader.png, reader.info, reader.end, image.bits(), image.bytesPerLine(), int(width), int(height),
                  colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        || hasTexts(reader.png, reader.end))
        return std::nullopt;

    const png_uint_32 xResolution = png_get_x_pixels_per_meter(reader.png, reader.info);
    const png_uint_32 yResolution = png_get_y_pixels_per_meter(reader.png, reader.info);
    if (xResolution > 0 && yResolution > 0) {
        image.setDotsPerMeterX(int(xResolution));
        image.setDotsPerMeterY(int(yResolution));
    }
    png_int_32 offsetX = 0;
    png_int_32 offsetY = 0;
    int offsetUnit = 0;
    if (png_get_oFFs(reader.png, reader.info, &offsetX, &offsetY, &offsetUnit) && offsetUnit == PNG_OFFSET_PIXEL)
        image.setOffset(QPoint(offsetX, offsetY));
    return image;
}

namespace {

struct Sink {
    QByteArray* bytes;
};

void writeBytes(png_structp png, png_bytep data, size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        sink->bytes->append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (...) {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) { }

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Writer()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~Writer() { png_destroy_write_struct(&png, &info); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
};

// libpng picks each row's filter by trying all five and keeping the one whose
// filtered bytes, read as signed, have the least sum of magnitudes (the first
// of equals in the order none, sub, up, average, Paeth). That is most of its
// own time; the same choice is made here sixteen bytes at a time and handed
// to libpng as the row's only filter, so the file's bytes stay the same.

// Bytes |v| as signed, each lane.
inline __m128i signedMagnitudes(__m128i v)
{
    return _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
}

inline size_t signedMagnitude(uchar v)
{
    return v < 128 ? v : 256 - v;
}

// libpng's Paeth predictor, ties resolved as it resolves them.
inline int paethPredictor(int a, int b, int c)
{
    const int p = b - c;
    const int q = a - c;
    const int pa = std::abs(p);
    const int pb = std::abs(q);
    const int pc = std::abs(p + q);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The same for eight 16-bit lanes.
inline __m128i paethPredictors(__m128i a, __m128i b, __m128i c)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i p = _mm_sub_epi16(b, c);
    const __m128i q = _mm_sub_epi16(a, c);
    const __m128i pq = _mm_add_epi16(p, q);
    const __m128i pa = _mm_max_epi16(p, _mm_sub_epi16(zero, p));
    const __m128i pb = _mm_max_epi16(q, _mm_sub_epi16(zero, q));
    const __m128i pc = _mm_max_epi16(pq, _mm_sub_epi16(zero, pq));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i notB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b), _mm_and_si128(notB, c));
    return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
}

// The filter for `row` under `prior` (the row above, unfiltered), as a
// PNG_FILTER_* bit. Both rows have `bpp` zero bytes before them, which is
// what the filters take left of the first pixel.
int heuristicFilter(const uchar* row, const uchar* prior, size_t length, size_t bpp)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBit = _mm_set1_epi8(1);
    __m128i totals[5] = {zero, zero, zero, zero, zero};
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - bpp));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i - bpp));
        // (a + b) >> 1: the rounding-up average less the bit it rounded.
        const __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), lowBit));
        const __m128i paeth = _mm_packus_epi16(
            paethPredictors(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero)),
            paethPredictors(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero)));
        const __m128i filtered[5] = {x, _mm_sub_epi8(x, a), _mm_sub_epi8(x, b), _mm_sub_epi8(x, average),
                                     _mm_sub_epi8(x, paeth)};
        for (int f = 0; f < 5; ++f)
            totals[f] = _mm_add_epi64(totals[f], _mm_sad_epu8(signedMagnitudes(filtered[f]), zero));
    }
    size_t sums[5];
    for (int f = 0; f < 5; ++f) {
        alignas(16) quint64 halves[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(halves), totals[f]);
        sums[f] = size_t(halves[0] + halves[1]);
    }
    for (; i < length; ++i) {
        const int x = row[i];
        const int a = row[i - bpp];
        const int b = prior[i];
        const int c = prior[i - bpp];
        sums[0] += signedMagnitude(uchar(x));
        sums[1] += signedMagnitude(uchar(x - a));
        sums[2] += signedMagnitude(uchar(x - b));
        sums[3] += signedMagnitude(uchar(x - ((a + b) >> 1)));
        sums[4] += signedMagnitude(uchar(x - paethPredictor(a, b, c)));
    }
    static constexpr int filters[5] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                                       PNG_FILTER_PAETH};
    int best = 0;
    for (int f = 1; f < 5; ++f) {
        if (sums[f] < sums[best])
            best = f;
    }
    return filters[best];
}

// Room left of each row for the zeros the filters see there.
constexpr size_t rowMargin = 16;

// What one encoding writes, all plain data so the jump target can hold it.
struct EncodeJob {
    const uchar* bits;
    qsizetype stride;
    int width;
    int height;
    bool opaque;
    bool premultiplied;
    uchar* rows[2]; // each rowMargin zero bytes, then room for a row
    int zlibLevel;
    const char* profileName;
    const uchar* profile;
    png_uint_32 profileLength;
};

// The chunks and settings Qt's writer chooses for a straight RGB(A) image
// tagged sRGB, in the same calls, so libpng lays out the same bytes.
bool writeImage(png_structp png, png_infop info, Sink* sink, const EncodeJob* job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, writeBytes, flushNothing);
    if (job->zlibLevel >= 0)
        png_set_compression_level(png, job->zlibLevel);
    png_set_IHDR(png, info, png_uint_32(job->width), png_uint_32(job->height), 8,
                 job->opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_iCCP(png, info, job->profileName, PNG_COMPRESSION_TYPE_BASE, job->profile, job->profileLength);
    png_set_pHYs(png, info, pointsPerMeter, pointsPerMeter, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    const size_t bpp = job->opaque ? 3 : 4;
    const size_t length = size_t(job->width) * bpp;
    // libpng sizes its filter buffers on the first row, with every filter
    // on; a one-pixel-wide or -high image keeps libpng's own choice.
    const bool choosesFilters = job->width > 1 && job->height > 1;
    for (int y = 0; y < job->height; ++y) {
        const uchar* source = job->bits + y * job->stride;
        uchar* row = job->rows[y & 1] + rowMargin;
        if (job->opaque) {
            // Opaque premultiplied and straight colour are the same bytes.
            uchar* out = row;
            for (int x = 0; x < job->width; ++x, source += 4, out += 3) {
                out[0] = source[0];
                out[1] = source[1];
                out[2] = source[2];
            }
        } else if (job->premultiplied) {
            unpremultiplyRowRgba8(source, row, job->width);
        } else {
            std::memcpy(row, source, length);
        }
        if (choosesFilters && y > 0)
            png_set_filter(png, PNG_FILTER_TYPE_BASE,
                           heuristicFilter(row, job->rows[(y + 1) & 1] + rowMargin, length, bpp));
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

bool everyAlphaIsOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x * 4 + 3] != 255)
                return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::expected<QByteArray, ImageCodecError>> encode(const QImage& image, int zlibLevel)
{
    if (!image.textKeys().isEmpty())
        return std::nullopt;
    const auto failed = [](const QString& problem) {
        return std::unexpected(ImageCodecError::encodingFailed(ImageFileFormat::png, problem));
    };
    // Premultiplied pixels are unpremultiplied row by row as they are
    // written; anything else is laid out as straight RGBA first, as the
    // general writer does.
    const bool premultiplied = image.hasAlphaChannel()
        && image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    const QImage source = premultiplied ? image.convertToFormat(workingFormat)
                                        : image.convertToFormat(QImage::Format_RGBA8888);
    if (source.isNull())
        return failed(QStringLiteral("out of memory"));

    static const QColorSpace srgb(QColorSpace::SRgb);
    static const QByteArray profile = srgb.iccProfile();
    static const QByteArray profileName = [] {
        const QByteArray name = srgb.description().toLatin1();
        return name.isEmpty() ? QByteArrayLiteral("Custom") : name;
    }();

    const size_t rowBytes = rowMargin + size_t(source.width()) * 4;
    std::vector<uchar> rows(rowBytes * 2, 0);
    const EncodeJob job{source.constBits(),
                        source.bytesPerLine(),
                        source.width(),
                        source.height(),
                        everyAlphaIsOpaque(source),
                        premultiplied,
                        {rows.data(), rows.data() + rowBytes},
                        zlibLevel,
                        profileName.constData(),
                        reinterpret_cast<const uchar*>(profile.constData()),
                        png_uint_32(profile.size())};

    Writer writer;
    if (!writer.png || !writer.info)
        return failed(QStringLiteral("out of memory"));
    QByteArray bytes;
    Sink sink{&bytes};
    if (!writeImage(writer.png, writer.info, &sink, &job))
        return failed(QStringLiteral("the PNG writer failed"));
    return bytes;
}

} // namespace nilt::PngCodec
