#include "formats/psd/PSDChannelDecoding.h"

#include "formats/psd/PSDFileLayout.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/LargeImageBuffer.h"
#include "platform/StraightAlpha.h"

#include <QImage>
#include <QtEndian>

#include <libdeflate.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

namespace nilt::PSDChannelDecoding {

namespace {

using PSDFileLayout::minimumMaskDataLength;

// Deflate cannot expand beyond about 1032 : 1, PackBits beyond 64 : 1 (two
// bytes make at most 128); outputs beyond that are refused before any
// allocation.
constexpr qint64 deflateExpansion = 1032;
constexpr qint64 packBitsExpansion = 64;

constexpr qsizetype hugePageSize = qsizetype(2) << 20;

// Large layer planes of earlier files, kept for the next file's planes of
// the same size. Memory a process has not used before costs more to touch
// than decoding into it (on a virtual machine the host backs each page on
// its first touch), and opening again, reverting or opening files of one
// size meets the same planes each time. A plane goes out again only when
// the recycler holds its last reference (isDetached): one still held
// anywhere, a layer's planes inside a parsed document say, stays what it
// is. Until then the shared reference costs no memory; once free, at most
// `maximumBytes` wait here.
class PlaneRecycler {
public:
    static constexpr qsizetype maximumBytes = qsizetype(192) << 20;

    static PlaneRecycler& shared()
    {
        // Never destroyed: planes may still be freed while statics go away.
        static auto* recycler = new PlaneRecycler;
        return *recycler;
    }

    // A free plane of `size` bytes (its old bytes left as they are, for
    // the decoder to write over) that nobody else holds, or a null array.
    QByteArray take(qsizetype size)
    {
        QByteArray plane;
        {
            const std::scoped_lock guard(m_lock);
            for (auto it = m_planes.begin(); it != m_planes.end(); ++it) {
                if (it->size() == size && it->isDetached()) {
                    m_bytes -= it->capacity();
                    plane = std::move(*it);
                    m_planes.erase(it);
                    break;
                }
            }
        }
        return plane;
    }

    // Keeps a reference to a decoded plane for later; the newest first, the
    // oldest let go beyond the limit.
    void keep(const QByteArray& plane)
    {
        if (plane.size() < hugePageSize)
            return;
        const std::scoped_lock guard(m_lock);
        m_planes.push_front(plane);
        m_bytes += plane.capacity();
        while (m_bytes > maximumBytes && !m_planes.empty()) {
            m_bytes -= m_planes.back().capacity();
            m_planes.pop_back();
        }
    }

private:
    std::mutex m_lock;
    std::deque<QByteArray> m_planes;
    qsizetype m_bytes = 0;
};

[[noreturn]] void invalid() { PSDReadCursor::fail(ImageEditorPSDCodecError::invalidFile); }

bool inflateWith(QByteArrayView data, uchar* out, qint64 length, int windowBits)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.next_out = out;
    qint64 inLeft = data.size();
    qint64 outLeft = length;
    int result = Z_OK;
    // zlib counts in 32 bits; large planes are fed in pieces.
    while (outLeft > 0 && result == Z_OK) {
        if (stream.avail_in == 0 && inLeft > 0) {
            stream.avail_in = uInt(std::min<qint64>(inLeft, std::numeric_limits<uInt>::max()));
            inLeft -= stream.avail_in;
        }
        const uInt chunk = uInt(std::min<qint64>(outLeft, std::numeric_limits<uInt>::max()));
        stream.avail_out = chunk;
        result = ::inflate(&stream, Z_SYNC_FLUSH);
        outLeft -= chunk - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_in == 0 && inLeft == 0)
            break;
    }
    inflateEnd(&stream);
    return outLeft == 0;
}

} // namespace

namespace {

// The densities and feathers at the cursor, within a mask's data: after
// the flags, or after the real mask when the data holds one.
void readMaskParameters(PSDReadCursor cursor, PSDLayerMaskRecord& mask)
{
    using namespace PSDFileLayout;
    try {
        const std::uint8_t parameters = cursor.readUInt8();
        const auto density = [&] { return cursor.readUInt8() / 255.0; };
        const auto feather = [&]() -> std::optional<double> {
            const double value = cursor.readDouble();
            return std::isfinite(value) && value >= 0 ? std::optional<double>(value) : std::nullopt;
        };
        if (parameters & maskParameterUserDensity)
            mask.userMaskDensity = density();
        if (parameters & maskParameterUserFeather)
            mask.userMaskFeather = feather();
        if (parameters & maskParameterVectorDensity)
            mask.vectorMaskDensity = density();
        if (parameters & maskParameterVectorFeather)
            mask.vectorMaskFeather = feather();
    } catch (const PSDCodecFailure&) {
        // Parameters cut short by the data's end keep what was read.
    }
}

} // namespace

std::optional<PSDLayerMaskRecord> readLayerMaskRecord(PSDReadCursor& cursor)
{
    const qint64 length = cursor.readUInt32();
    const qint64 end = cursor.checkedEnd(length);
    if (length < minimumMaskDataLength) {
        cursor.seek(end);
        return std::nullopt;
    }
    PSDLayerMaskRecord mask;
    mask.top = cursor.readInt32();
    mask.left = cursor.readInt32();
    mask.bottom = cursor.readInt32();
    mask.right = cursor.readInt32();
    mask.defaultColor = cursor.readUInt8();
    mask.flags = cursor.readUInt8();
    // Files written elsewhere put the real mask right after the flags,
    // whatever the format's description says, and the parameters after it.
    if (end - cursor.offset() >= PSDFileLayout::maskDataWithRealMaskLength - minimumMaskDataLength) {
        PSDRealUserMaskRecord real;
        real.flags = cursor.readUInt8();
        real.defaultColor = cursor.readUInt8();
        real.top = cursor.readInt32();
        real.left = cursor.readInt32();
        real.bottom = cursor.readInt32();
        real.right = cursor.readInt32();
        mask.realMask = real;
    }
    if ((mask.flags & PSDFileLayout::maskFlagHasParameters) != 0)
        readMaskParameters(PSDReadCursor(cursor.bytes().first(end), cursor.offset()), mask);
    cursor.seek(end);
    return mask;
}

void unpackBits(QByteArrayView packed, uchar* out, qint64 length)
{
    const auto* in = reinterpret_cast<const uchar*>(packed.data());
    const qint64 size = packed.size();
    qint64 read = 0;
    qint64 written = 0;
    while (written < length && read < size) {
        const int header = static_cast<signed char>(in[read]);
#if defined(__SSE2__)
        // Noisy rows are mostly literals of a few bytes and runs of two or
        // three, in no order a processor could guess. A packet of at most
        // sixteen bytes, with sixteen to spare on both sides, stores sixteen
        // bytes whatever it holds: the literal's bytes or the run's byte,
        // chosen by a mask instead of a branch. The bytes past the packet
        // lie inside the output ahead of `written`, where the next packets
        // write over them.
        if (unsigned(header + 15) <= 30 && read + 17 <= size && written + 16 <= length) {
            const __m128i literal = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + read + 1));
            const __m128i run = _mm_set1_epi8(static_cast<char>(in[read + 1]));
            const __m128i isRun = _mm_set1_epi8(static_cast<char>(header >> 31));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written),
                             _mm_or_si128(_mm_and_si128(isRun, run), _mm_andnot_si128(isRun, literal)));
            const qint64 count = std::abs(header) + 1;
            written += count;
            read += header < 0 ? 2 : count + 1;
            continue;
        }
#endif
        ++read;
        if (header >= 0) {
            const qint64 count = header + 1;
            if (read + count > size)
                invalid();
            const qint64 kept = std::min(count, length - written);
            std::memcpy(out + written, in + read, size_t(kept));
            read += count;
            written += kept;
        } else if (header != -128) {
            if (read >= size)
                invalid();
            const qint64 kept = std::min<qint64>(1 - header, length - written);
            std::memset(out + written, in[read++], size_t(kept));
            written += kept;
        }
    }
    if (written < length)
        invalid();
}

// A whole, well-formed zlib stream of exactly `length` bytes, decoded in one
// call: two to three times zlib's speed, and ZIP channels are most of the
// time a layered file takes to open. Anything else (raw deflate, a stream
// longer or shorter than the plane, a bad checksum) is left to zlib, which
// then gives the same bytes it always gave.
bool inflateWhole(QByteArrayView data, uchar* out, qint64 length)
{
    struct Release {
        void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
    };
    thread_local const std::unique_ptr<libdeflate_decompressor, Release> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    size_t written = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor.get(), data.data(), size_t(data.size()), out, size_t(length), &written);
    return result == LIBDEFLATE_SUCCESS && qint64(written) == length;
}

void inflate(QByteArrayView data, uchar* out, qint64 length)
{
    if (length == 0)
        return;
    if (data.size() * deflateExpansion < length)
        invalid();
    if (inflateWhole(data, out, length))
        return;
    if (inflateWith(data, out, length, MAX_WBITS))
        return;
    if (inflateWith(data, out, length, -MAX_WBITS))
        return;
    invalid();
}

void undoPrediction(uchar* data, qint64 width, qint64 height, qint64 planes)
{
    if (width < 2)
        return;
    for (qint64 row = 0; row < height * planes; ++row) {
        uchar* line = data + row * width;
        qint64 x = 1;
#if defined(__SSE2__)
        // A row is a running sum of its deltas. Byte after byte that is one
        // dependent add each; sixteen bytes at a time it is four shifted adds
        // and the previous block's last byte added to all.
        __m128i carry = _mm_setzero_si128();
        for (x = 0; x + 16 <= width; x += 16) {
            __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
            sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 1));
            sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 2));
            sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 4));
            sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 8));
            sum = _mm_add_epi8(sum, carry);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), sum);
            __m128i last = _mm_srli_si128(sum, 15);
            last = _mm_unpacklo_epi8(last, last);
            last = _mm_unpacklo_epi16(last, last);
            carry = _mm_shuffle_epi32(last, 0);
        }
        x = std::max<qint64>(x, 1);
#endif
        for (; x < width; ++x)
            line[x] = uchar(line[x] + line[x - 1]);
    }
}

QByteArray newPlane(qint64 size)
{
    if (size >= qint64(hugePageSize)) {
        if (QByteArray plane = PlaneRecycler::shared().take(qsizetype(size)); !plane.isNull())
            return plane;
    }
    // A plane's first write is its page faults: a trap per 4 KB, which on a
    // virtual machine costs more than inflating the bytes. A plane of whole
    // 2 MB pages starts on a 2 MB boundary, so that every page under it can
    // be huge: the array is made one huge page longer and its start moved up
    // to the boundary (dropping bytes at the front only moves the array's
    // start; nothing is copied). The skipped bytes are never touched, so
    // they cost address space only.
    if (size < qint64(hugePageSize))
        return QByteArray(qsizetype(size), Qt::Uninitialized);
    QByteArray plane(qsizetype(size) + hugePageSize, Qt::Uninitialized);
    const auto start = reinterpret_cast<std::uintptr_t>(plane.constData());
    const auto lead = qsizetype((hugePageSize - start % hugePageSize) % hugePageSize);
    plane.remove(0, lead);
    plane.truncate(qsizetype(size));
    prepareLargeBufferPages(plane.data(), plane.size());
    return plane;
}

namespace {

QByteArray decodeChannelPlane(QByteArrayView data, qint64 width, qint64 height)
{
    PSDReadCursor cursor(data);
    const auto compression = cursor.readUInt16();
    const qint64 size = width * height;
    switch (compression) {
    case 0: {
        const QByteArrayView raw = cursor.readBytes(size);
        QByteArray plane = newPlane(size);
        if (size > 0)
            std::memcpy(plane.data(), raw.data(), size_t(size));
        return plane;
    }
    case 1: {
        // One 2-byte count a row, then the rows; every row is checked to lie
        // inside the channel before the plane is made.
        const QByteArrayView counts = cursor.readBytes(height * 2);
        qint64 packedTotal = 0;
        for (qint64 row = 0; row < height; ++row) {
            const qint64 count = qFromBigEndian<quint16>(counts.data() + 2 * row);
            if (count * packBitsExpansion < width)
                invalid();
            packedTotal += count;
        }
        if (packedTotal > cursor.remaining())
            invalid();
        QByteArray plane = newPlane(size);
        auto* out = reinterpret_cast<uchar*>(plane.data());
        for (qint64 row = 0; row < height; ++row) {
            const qint64 count = qFromBigEndian<quint16>(counts.data() + 2 * row);
            unpackBits(cursor.readBytes(count), out + row * width, width);
        }
        return plane;
    }
    case 2:
    case 3: {
        const QByteArrayView packed = cursor.readBytes(cursor.remaining());
        if (packed.size() * deflateExpansion < size)
            invalid();
        QByteArray plane = newPlane(size);
        auto* out = reinterpret_cast<uchar*>(plane.data());
        inflate(packed, out, size);
        if (compression == 3)
            undoPrediction(out, width, height, 1);
        return plane;
    }
    default:
        PSDReadCursor::fail(ImageEditorPSDCodecError::unsupportedCompression);
    }
}

} // namespace

QByteArray decodeChannel(QByteArrayView data, qint64 width, qint64 height)
{
    QByteArray plane = decodeChannelPlane(data, width, height);
    PlaneRecycler::shared().keep(plane);
    return plane;
}

QSize planeSize(const PSDLayerRecord& record, std::int16_t channelID)
{
    const auto sized = [](qint64 left, qint64 top, qint64 right, qint64 bottom) {
        const qint64 width = std::max<qint64>(right - left, 0);
        const qint64 height = std::max<qint64>(bottom - top, 0);
        return QSize(int(std::min<qint64>(width, std::numeric_limits<int>::max())),
                     int(std::min<qint64>(height, std::numeric_limits<int>::max())));
    };
    // Each mask channel is sized by its own mask's rectangle.
    if (channelID == PSDFileLayout::channelRealUserMask && record.mask && record.mask->realMask) {
        const PSDRealUserMaskRecord& real = *record.mask->realMask;
        return sized(real.left, real.top, real.right, real.bottom);
    }
    if ((channelID == PSDFileLayout::channelUserMask || channelID == PSDFileLayout::channelRealUserMask) && record.mask)
        return sized(record.mask->left, record.mask->top, record.mask->right, record.mask->bottom);
    return sized(record.left, record.top, record.right, record.bottom);
}

void storePlane(PSDChannels& channels, std::int16_t channelID, const QByteArray& plane, int colorMode)
{
    const bool gray = colorMode == int(PSDFileLayout::ColorMode::grayscale);
    switch (channelID) {
    case PSDFileLayout::channelRed:
        channels.red = plane;
        if (gray) {
            channels.green = plane;
            channels.blue = plane;
        }
        break;
    case PSDFileLayout::channelGreen:
        if (!gray)
            channels.green = plane;
        break;
    case PSDFileLayout::channelBlue:
        if (!gray)
            channels.blue = plane;
        break;
    case PSDFileLayout::channelTransparency:
        channels.alpha = plane;
        break;
    case PSDFileLayout::channelUserMask:
        channels.userMask = plane;
        break;
    case PSDFileLayout::channelRealUserMask:
        channels.realUserMask = plane;
        break;
    default:
        break;
    }
}

std::optional<PlatformImage> image(const PSDChannels& channels, qint64 width, qint64 height, QRect visible,
                                   const std::optional<QColorSpace>& colorSpace)
{
    // Sides come from 32-bit record fields; keeping each within int keeps
    // the plane size within 64 bits.
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        return std::nullopt;
    const qint64 size = width * height;
    const auto usable = [size](const QByteArray& plane) { return plane.isEmpty() || plane.size() >= size; };
    if (!usable(channels.red) || !usable(channels.green) || !usable(channels.blue) || !usable(channels.alpha))
        return std::nullopt;
    visible = visible.intersected(QRect(0, 0, int(width), int(height)));
    if (visible.isEmpty())
        return std::nullopt;
    // Without a profile to apply, rows are premultiplied in place into the
    // working format: one bitmap and one pass instead of a straight copy
    // converted after.
    const bool convertsColor = colorSpace && colorSpace->isValid() && *colorSpace != QColorSpace(QColorSpace::SRgb);
    QImage bitmap =
        largeImage(visible.size(), convertsColor ? QImage::Format_RGBA8888 : QImage::Format_RGBA8888_Premultiplied);
    // Sized from checked sides: no bitmap is memory refused, not a layer to
    // leave out of the picture without a word.
    if (bitmap.isNull())
        throw std::bad_alloc();
    const auto plane = [](const QByteArray& bytes) {
        return bytes.isEmpty() ? nullptr : reinterpret_cast<const uchar*>(bytes.constData());
    };
    const uchar* red = plane(channels.red);
    const uchar* green = plane(channels.green);
    const uchar* blue = plane(channels.blue);
    const uchar* alpha = plane(channels.alpha);
    for (int y = 0; y < visible.height(); ++y) {
        uchar* line = bitmap.scanLine(y);
        const qint64 rowStart = qint64(visible.top() + y) * width + visible.left();
        for (int x = 0; x < visible.width(); ++x) {
            const qint64 i = rowStart + x;
            line[4 * x] = red ? red[i] : 0;
            line[4 * x + 1] = green ? green[i] : 0;
            line[4 * x + 2] = blue ? blue[i] : 0;
            line[4 * x + 3] = alpha ? alpha[i] : 255;
        }
        if (!convertsColor)
            premultiplyRowRgba8(line, line, visible.width());
    }
    if (convertsColor) {
        bitmap.setColorSpace(*colorSpace);
        convertToColorSpaceOnThisThread(bitmap, QColorSpace::SRgb);
        if (bitmap.isNull())
            throw std::bad_alloc();
    }
    return PlatformImage(toWorkingFormat(bitmap));
}

std::optional<PlatformImage> layerMaskImage(const PSDLayerMaskRecord& mask, const QByteArray& maskBytes,
                                            QRect imageRect)
{
    const qint64 maskWidth = qint64(mask.right) - mask.left;
    const qint64 maskHeight = qint64(mask.bottom) - mask.top;
    if (maskWidth < 1 || maskHeight < 1 || maskWidth > std::numeric_limits<int>::max()
        || maskHeight > std::numeric_limits<int>::max() || maskBytes.size() < maskWidth * maskHeight)
        return std::nullopt;
    const int width = std::max(imageRect.width(), 1);
    const int height = std::max(imageRect.height(), 1);
    QByteArray plane(qsizetype(width) * height, char(mask.defaultColor));
    const auto* source = reinterpret_cast<const uchar*>(maskBytes.constData());
    // Only the overlap of the mask rectangle and the image is copied.
    const qint64 firstRow = std::max<qint64>(0, qint64(imageRect.top()) - mask.top);
    const qint64 lastRow = std::min<qint64>(maskHeight, qint64(imageRect.top()) + height - mask.top);
    const qint64 firstColumn = std::max<qint64>(0, qint64(imageRect.left()) - mask.left);
    const qint64 lastColumn = std::min<qint64>(maskWidth, qint64(imageRect.left()) + width - mask.left);
    for (qint64 row = firstRow; row < lastRow && firstColumn < lastColumn; ++row) {
        const qint64 targetRow = mask.top + row - imageRect.top();
        const qint64 targetColumn = mask.left + firstColumn - imageRect.left();
        std::memcpy(plane.data() + targetRow * width + targetColumn, source + row * maskWidth + firstColumn,
                    size_t(lastColumn - firstColumn));
    }
    return maskImage(width, height, plane);
}

std::optional<PlatformImage> maskImage(qint64 width, qint64 height, QByteArrayView bytes)
{
    if (width < 1 || height < 1 || bytes.size() < width * height)
        return std::nullopt;
    // White with the plane as alpha, premultiplied: every component is
    // the alpha itself.
    QImage bitmap = largeImage(QSize(int(width), int(height)), QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        throw std::bad_alloc();
    const auto* source = reinterpret_cast<const uchar*>(bytes.data());
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* line = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            const uchar alpha = source[qint64(y) * width + x];
            line[4 * x] = alpha;
            line[4 * x + 1] = alpha;
            line[4 * x + 2] = alpha;
            line[4 * x + 3] = alpha;
        }
    }
    return PlatformImage(toWorkingFormat(bitmap));
}

} // namespace nilt::PSDChannelDecoding
