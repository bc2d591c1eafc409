#include "platform/PngCodec.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/PngRows.h"
#include "platform/PngSupport.h"
#include "platform/StraightAlpha.h"
#include "platform/WorkingFormat.h"

#include <QColorSpace>

#include <emmintrin.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

// libpng reports errors by longjmp: the function that calls into it sets its
// own jump target and holds only trivially destructible locals, so a jump
// never skips a destructor.

namespace nilt::PngCodec {
namespace {

struct Sink {
    QByteArray* bytes;
    // The file's bytes were refused memory: the writer's failure is a
    // shortage, not an image it cannot write.
    bool shortOfMemory = false;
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
    if (failed) {
        sink->shortOfMemory = true;
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

struct Writer {
    // libpng or zlib was refused memory: the writer's failure is a
    // shortage, not an image it cannot write.
    bool memoryRefused = false;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Writer()
    {
        png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning, &memoryRefused,
                                        allocateNoting, releaseNoted);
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
inline __m128i signedMagnitudes(__m128i v) { return _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v)); }

inline size_t signedMagnitude(uchar v) { return v < 128 ? v : 256 - v; }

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
    // Indexing `row[i - bpp]` would wrap the unsigned index for the first
    // pixel; these point at the zeros instead, so every index stays small.
    const uchar* left = row - bpp;
    const uchar* priorLeft = prior - bpp;
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(priorLeft + i));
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
        const int a = left[i];
        const int b = prior[i];
        const int c = priorLeft[i];
        sums[0] += signedMagnitude(uchar(x));
        sums[1] += signedMagnitude(uchar(x - a));
        sums[2] += signedMagnitude(uchar(x - b));
        sums[3] += signedMagnitude(uchar(x - ((a + b) >> 1)));
        sums[4] += signedMagnitude(uchar(x - PngRows::paethPredictor(a, b, c)));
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
    const std::function<bool()>* stops; // null when nothing asks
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
        if (job->stops && (*job->stops)())
            return false;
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

// Nothing when `stops` said yes first.
std::optional<bool> everyAlphaIsOpaque(const QImage& image, const std::function<bool()>& stops)
{
    for (int y = 0; y < image.height(); ++y) {
        if (stops && stops())
            return std::nullopt;
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x * 4 + 3] != 255)
                return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::expected<QByteArray, ImageCodecError>> encode(const QImage& image, int zlibLevel,
                                                                 const std::function<bool()>& stops)
{
    if (!image.textKeys().isEmpty())
        return std::nullopt;
    const auto failed = [](const QString& problem) {
        return std::unexpected(ImageCodecError::encodingFailed(ImageFileFormat::png, problem));
    };
    // Premultiplied pixels are unpremultiplied row by row as they are
    // written; anything else is laid out as straight RGBA first, as the
    // general writer does.
    const bool premultiplied =
        image.hasAlphaChannel() && image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    const QImage source = premultiplied ? convertedOnThisThread(image, workingFormat)
                                        : convertedOnThisThread(image, QImage::Format_RGBA8888);
    if (source.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(ImageFileFormat::png));
    const std::optional<bool> opaque = everyAlphaIsOpaque(source, stops);
    if (!opaque)
        return failed(QStringLiteral("stopped"));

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
                        *opaque,
                        premultiplied,
                        {rows.data(), rows.data() + rowBytes},
                        zlibLevel,
                        profileName.constData(),
                        reinterpret_cast<const uchar*>(profile.constData()),
                        png_uint_32(profile.size()),
                        stops ? &stops : nullptr};

    Writer writer;
    if (!writer.png || !writer.info)
        return std::unexpected(ImageCodecError::outOfMemory(ImageFileFormat::png));
    QByteArray bytes;
    Sink sink{&bytes};
    if (!writeImage(writer.png, writer.info, &sink, &job)) {
        if (sink.shortOfMemory || writer.memoryRefused)
            return std::unexpected(ImageCodecError::outOfMemory(ImageFileFormat::png));
        return failed(stops ? QStringLiteral("the PNG writer failed or was stopped")
                            : QStringLiteral("the PNG writer failed"));
    }
    return bytes;
}

} // namespace nilt::PngCodec
