#include "formats/psd/PSDChannelCompression.h"

#include "platform/Adler32.h"
#include "platform/ParallelRows.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>

namespace nilt::ImageEditorPSDCodec {

namespace {

// Row byte counts of PackBits are 16-bit in a version 1 file.
constexpr qint64 maximumPackedRowLength = 65535;

// Fast deflate: a layered document has many planes, each deflated twice;
// a higher level gains a few percent at several times the time.
constexpr int channelDeflateLevel = 2;

enum : quint16 { codeRaw = 0, codeRLE = 1, codeZIP = 2, codeZIPPrediction = 3 };

bool isPlaneOfSize(QByteArrayView plane, qint64 width, qint64 height)
{
    if (width < 1 || height < 1)
        return false;
    if (width > std::numeric_limits<qint64>::max() / height)
        return false;
    return qint64(plane.size()) == width * height;
}

void appendCode(QByteArray& out, quint16 code)
{
    const uchar bytes[2] = {uchar(code >> 8), uchar(code & 0xff)};
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

// The most bytes a packed row of `width` takes: a literal's header for
// every 128 bytes.
qint64 packedRowBound(qint64 width) { return width + (width + 127) / 128; }

// Packs one row into `out`, which has room for packedRowBound(width), and
// says how many bytes it took. A run starts wherever three equal bytes do,
// and a literal runs up to the next such place: marked first for the whole
// row in `scratch` (2 × width + 1 bytes), so each packet is found with one
// search, not a byte and a comparison at a time.
qint64 packBitsRow(const uchar* row, qint64 width, uchar* scratch, uchar* out)
{
    uchar* equal = scratch;
    uchar* threes = scratch + width + 1;
    for (qint64 k = 0; k + 1 < width; ++k)
        equal[k] = row[k] == row[k + 1];
    equal[width - 1] = equal[width] = 0;
    for (qint64 k = 0; k < width; ++k)
        threes[k] = equal[k] & equal[k + 1];
    qint64 written = 0;
    for (qint64 i = 0; i < width;) {
        // Up to 127 more bytes join a packet, and none past the row.
        const qint64 reach = std::min<qint64>(127, width - 1 - i);
        if (threes[i]) {
            const auto* unequal = static_cast<const uchar*>(std::memchr(equal + i, 0, size_t(reach)));
            const qint64 run = unequal ? unequal - (equal + i) + 1 : reach + 1;
            out[written++] = uchar(1 - run);
            out[written++] = row[i];
            i += run;
            continue;
        }
        const auto* three =
            reach > 0 ? static_cast<const uchar*>(std::memchr(threes + i + 1, 1, size_t(reach))) : nullptr;
        const qint64 length = three ? three - (threes + i) : reach + 1;
        out[written++] = uchar(length - 1);
        std::memcpy(out + written, row + i, size_t(length));
        written += length;
        i += length;
    }
    return written;
}

// Every plane's rows packed one after another, in bands of rows packed
// side by side, each band into a buffer of its own, and each row's length;
// or nothing when a row cannot be counted in 16 bits.
struct PackedRows {
    std::vector<QByteArray> bands;
    std::vector<quint16> lengths;
};

std::optional<PackedRows> packedPlanes(const std::vector<QByteArrayView>& planes, qint64 width, qint64 height)
{
    for (const QByteArrayView plane : planes) {
        if (!isPlaneOfSize(plane, width, height))
            return std::nullopt;
    }
    constexpr qint64 rowsPerBand = 256;
    const qint64 rowCount = qint64(planes.size()) * height;
    const qint64 bandCount = (rowCount + rowsPerBand - 1) / rowsPerBand;
    PackedRows packed;
    packed.lengths.resize(std::size_t(rowCount));
    packed.bands.resize(std::size_t(bandCount));
    std::atomic<bool> tooLong{false};
    const qint64 bound = packedRowBound(width);
    parallelItems(int(bandCount), [&](int band) {
        std::vector<uchar> scratch(std::size_t(2 * width + 1));
        const qint64 first = qint64(band) * rowsPerBand;
        const qint64 end = std::min(rowCount, first + rowsPerBand);
        QByteArray& bytes = packed.bands[std::size_t(band)];
        bytes.resize(qsizetype((end - first) * bound));
        qint64 used = 0;
        for (qint64 row = first; row < end; ++row) {
            const auto* source = reinterpret_cast<const uchar*>(planes[std::size_t(row / height)].data());
            const qint64 length = packBitsRow(source + (row % height) * width, width, scratch.data(),
                                              reinterpret_cast<uchar*>(bytes.data()) + used);
            if (length > maximumPackedRowLength) {
                tooLong = true;
                return;
            }
            packed.lengths[std::size_t(row)] = quint16(length);
            used += length;
        }
        bytes.truncate(qsizetype(used));
    });
    if (tooLong)
        return std::nullopt;
    return packed;
}

QByteArray encoded(const std::vector<QByteArrayView>& planes, qint64 width, qint64 height)
{
    QByteArray out;
    if (std::optional<PackedRows> rows = packedPlanes(planes, width, height)) {
        qsizetype total = 2 + 2 * qsizetype(rows->lengths.size());
        for (const QByteArray& band : rows->bands)
            total += band.size();
        out.resize(total);
        auto* at = reinterpret_cast<uchar*>(out.data());
        *at++ = uchar(codeRLE >> 8);
        *at++ = uchar(codeRLE & 0xff);
        for (const quint16 length : rows->lengths) {
            *at++ = uchar(length >> 8);
            *at++ = uchar(length & 0xff);
        }
        // Each band goes once it is copied, so the rows are not held twice.
        for (QByteArray& band : rows->bands) {
            std::memcpy(at, band.constData(), std::size_t(band.size()));
            at += band.size();
            band = QByteArray();
        }
        return out;
    }
    appendCode(out, codeRaw);
    for (const QByteArrayView plane : planes)
        out.append(plane);
    return out;
}

// A large plane is deflated in pieces side by side, each primed with the
// window of input before it and ended on a byte with an empty stored block,
// so the pieces join into one stream any reader takes, a few bytes longer
// than one deflate's: one deflate of a photograph's 4096² channel took half
// a second, on one thread, while the others waited for it.
constexpr qint64 pieceBytes = qint64(1) << 20;
constexpr qint64 windowBytes = qint64(1) << MAX_WBITS;
// A piece feeds deflate this much at a time, to hear that the pieces
// together have passed their room.
constexpr qint64 feedBytes = qint64(64) << 10;

// The two bytes before a deflate stream: the window's size, the method and
// the level's class, then the check that makes them a multiple of 31.
std::array<uchar, 2> zlibHeader(int strategy)
{
    const unsigned levelClass = strategy >= Z_HUFFMAN_ONLY || channelDeflateLevel < 2 ? 0
                                : channelDeflateLevel < 6                             ? 1
                                : channelDeflateLevel == 6                            ? 2
                                                                                      : 3;
    unsigned header = ((unsigned(Z_DEFLATED) + ((unsigned(MAX_WBITS) - 8) << 4)) << 8) | (levelClass << 6);
    header += 31 - header % 31;
    return {uchar(header >> 8), uchar(header & 0xff)};
}

// The bare deflate stream of the whole input in one piece, written at `out`
// with `capacity` bytes of room; its length, or nothing when it does not
// fit. Given more room than it needs, deflate ends in the one call, and the
// stream is the one it makes with any room.
std::optional<qint64> deflatedWhole(QByteArrayView input, int strategy, uchar* out, qint64 capacity)
{
    z_stream stream{};
    if (deflateInit2(&stream, channelDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, strategy) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = out;
    stream.avail_out = uInt(capacity);
    const int status = deflate(&stream, Z_FINISH);
    const qint64 written = qint64(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END || stream.avail_out == 0)
        return std::nullopt;
    return written;
}

// One piece [begin, end) of the input as a bare deflate stream that the
// next piece's carries on, written at `out` with `capacity` bytes of room;
// its length. `spent` counts what all pieces have written, and the piece
// gives up once it passes `room`.
std::optional<qint64> deflatedPiece(QByteArrayView input, qint64 begin, qint64 end, int strategy, qint64 room,
                                    std::atomic<qint64>& spent, uchar* out, qint64 capacity)
{
    z_stream stream{};
    if (deflateInit2(&stream, channelDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, strategy) != Z_OK)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const Bytef*>(input.data());
    const qint64 primed = std::min(begin, windowBytes);
    if (primed > 0 && deflateSetDictionary(&stream, bytes + begin - primed, uInt(primed)) != Z_OK) {
        deflateEnd(&stream);
        return std::nullopt;
    }
    const bool last = end == qint64(input.size());
    stream.next_out = out;
    stream.avail_out = uInt(capacity);
    bool ended = false;
    for (qint64 at = begin; !ended;) {
        const qint64 fed = std::min(feedBytes, end - at);
        const bool all = at + fed == end;
        stream.next_in = const_cast<Bytef*>(bytes + at);
        stream.avail_in = uInt(fed);
        const uLong before = stream.total_out;
        const int status = deflate(&stream, all ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH);
        at += fed;
        const qint64 made = qint64(stream.total_out - before);
        if (status == Z_STREAM_ERROR || stream.avail_in != 0 || stream.avail_out == 0
            || spent.fetch_add(made) + made > room) {
            deflateEnd(&stream);
            return std::nullopt;
        }
        ended = all && (!last || status == Z_STREAM_END);
    }
    const qint64 written = qint64(stream.total_out);
    deflateEnd(&stream);
    return written;
}

// The channel's compression code and the zlib stream of the input after
// it, or nothing when both take more than `room` bytes: deflate stops where
// the room runs out, since a longer stream would be thrown away. zlib is
// asked for the bare deflate stream; its header and checksum, which zlib
// would sum a byte at a time, are written here, as zlib writes them.
std::optional<QByteArray> codedZlibStream(QByteArrayView input, quint16 code, int strategy, qint64 room)
{
    constexpr qint64 codeBytes = 2;
    constexpr qint64 headerBytes = 2;
    constexpr qint64 checksumBytes = 4;
    constexpr qint64 framing = codeBytes + headerBytes + checksumBytes;
    if (room < framing + 1)
        return std::nullopt;
    const qint64 size = qint64(input.size());
    // What compress() may take for any input of this size, which bounds
    // the bare stream of the same settings: no stream is made to ask.
    const auto bound = [](qint64 bytes) { return qint64(compressBound(uLong(bytes))); };
    QByteArray out;
    uchar* stream = nullptr;
    qint64 total = 0;
    if (size < 2 * pieceBytes) {
        // A byte past the bound, so that a stream as long as the bound
        // still ends with room to spare.
        out = QByteArray(qsizetype(std::min(framing + bound(size) + 1, room + 1)), Qt::Uninitialized);
        stream = reinterpret_cast<uchar*>(out.data()) + codeBytes + headerBytes;
        const std::optional<qint64> written = deflatedWhole(input, strategy, stream, qint64(out.size()) - framing);
        if (!written || framing + *written > room)
            return std::nullopt;
        total = framing + *written;
    } else {
        // Each piece is written into a slot of its own in the one buffer,
        // then moved down after the piece before it: the buffer's pages
        // are taken as they are written, so it holds the stream once.
        const int pieceCount = int((size + pieceBytes - 1) / pieceBytes);
        const qint64 slotBytes = bound(pieceBytes) + 16;
        out = QByteArray(qsizetype(framing + pieceCount * slotBytes), Qt::Uninitialized);
        stream = reinterpret_cast<uchar*>(out.data()) + codeBytes + headerBytes;
        std::vector<std::optional<qint64>> lengths(static_cast<std::size_t>(pieceCount));
        std::atomic<qint64> spent{framing};
        parallelItems(pieceCount, [&](int k) {
            const qint64 begin = qint64(k) * pieceBytes;
            lengths[std::size_t(k)] = deflatedPiece(input, begin, std::min(size, begin + pieceBytes), strategy, room,
                                                    spent, stream + k * slotBytes, slotBytes);
        });
        total = framing;
        for (const std::optional<qint64>& length : lengths) {
            if (!length)
                return std::nullopt;
            total += *length;
        }
        if (total > room)
            return std::nullopt;
        qint64 at = 0;
        for (int k = 0; k < pieceCount; ++k) {
            std::memmove(stream + at, stream + k * slotBytes, std::size_t(*lengths[std::size_t(k)]));
            at += *lengths[std::size_t(k)];
        }
    }
    out.truncate(qsizetype(total));
    auto* bytes = reinterpret_cast<uchar*>(out.data());
    bytes[0] = uchar(code >> 8);
    bytes[1] = uchar(code & 0xff);
    const std::array<uchar, 2> header = zlibHeader(strategy);
    bytes[2] = header[0];
    bytes[3] = header[1];
    const std::uint32_t sum = adler32(1, reinterpret_cast<const unsigned char*>(input.data()), std::size_t(size));
    uchar* trailer = bytes + total - checksumBytes;
    for (int i = 0; i < 4; ++i)
        trailer[i] = uchar(sum >> (24 - 8 * i));
    return out;
}

} // namespace

std::optional<QByteArray> predictedRows(QByteArrayView plane, qint64 width, qint64 height)
{
    if (!isPlaneOfSize(plane, width, height))
        return std::nullopt;
    QByteArray out(plane.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uchar*>(plane.data());
    auto* target = reinterpret_cast<uchar*>(out.data());
    for (qint64 y = 0; y < height; ++y) {
        const uchar* row = in + y * width;
        uchar* line = target + y * width;
        line[0] = row[0];
        for (qint64 x = 1; x < width; ++x)
            line[x] = uchar(row[x] - row[x - 1]);
    }
    return out;
}

std::optional<QByteArray> deflatedChannelData(QByteArrayView input, quint16 compression, qint64 limit)
{
    if (input.isEmpty() || input.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return std::nullopt;
    // Row deltas are mostly runs of small values: run-length matches find
    // nearly all of what a full search would, at a fraction of the time.
    const int strategy = compression == codeZIPPrediction ? Z_RLE : Z_DEFAULT_STRATEGY;
    // Strictly shorter than the limit.
    return codedZlibStream(input, compression, strategy, limit - 1);
}

std::optional<std::vector<QByteArray>> packBitsRows(QByteArrayView plane, qint64 width, qint64 height)
{
    if (!isPlaneOfSize(plane, width, height))
        return std::nullopt;
    std::vector<QByteArray> rows;
    rows.reserve(size_t(height));
    std::vector<uchar> scratch(size_t(2 * width + 1));
    const auto* data = reinterpret_cast<const uchar*>(plane.data());
    for (qint64 y = 0; y < height; ++y) {
        QByteArray row(qsizetype(packedRowBound(width)), Qt::Uninitialized);
        row.truncate(
            qsizetype(packBitsRow(data + y * width, width, scratch.data(), reinterpret_cast<uchar*>(row.data()))));
        rows.push_back(std::move(row));
    }
    return rows;
}

QByteArray compressedChannelData(QByteArrayView plane, qint64 width, qint64 height)
{
    if (plane.isEmpty()) {
        QByteArray raw;
        appendCode(raw, codeRaw);
        return raw;
    }
    // PackBits, unless deflate makes the channel shorter: PackBits cannot
    // shrink a noisy or smoothly shaded plane at all (a photograph's
    // channel stays its raw size), where deflate of the row deltas takes
    // it to a half or less. A document of such layers would otherwise be
    // written at twice the size. The row differences' stream is made
    // first, the cheaper and most often the shorter: the plane's own is
    // then held to it (a tie its own), and where it is longer stops as it
    // passes it, not after the whole plane.
    QByteArray best = encoded({plane}, width, height);
    std::optional<QByteArray> predictedZip;
    if (const std::optional<QByteArray> predicted = predictedRows(plane, width, height))
        predictedZip = deflatedChannelData(*predicted, codeZIPPrediction, best.size());
    const qint64 planeLimit = predictedZip ? qint64(predictedZip->size()) + 1 : qint64(best.size());
    if (std::optional<QByteArray> zip = deflatedChannelData(plane, codeZIP, planeLimit))
        return std::move(*zip);
    if (predictedZip)
        return std::move(*predictedZip);
    return best;
}

QByteArray compositeImageData(const std::vector<QByteArray>& planes, qint64 width, qint64 height)
{
    std::vector<QByteArrayView> views(planes.begin(), planes.end());
    return encoded(views, width, height);
}

} // namespace nilt::ImageEditorPSDCodec
