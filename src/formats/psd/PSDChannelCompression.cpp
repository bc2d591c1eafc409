#include "formats/psd/PSDChannelCompression.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace nilt::ImageEditorPSDCodec {

namespace {

// Fast deflate: every plane is deflated up to twice and a layered document
// has many planes; a higher level gains a few percent at several times the
// time.
constexpr int deflateLevel = 2;

// Row byte counts of PackBits are 16-bit in a version 1 file.
constexpr qint64 maximumPackedRowLength = 65535;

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

QByteArray packBitsRow(const uchar* row, qint64 width)
{
    QByteArray out;
    out.reserve(qsizetype(width + width / 128 + 2));
    qint64 i = 0;
    while (i < width) {
        qint64 run = 1;
        while (i + run < width && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            out.append(char(qint8(1 - run)));
            out.append(char(row[i]));
            i += run;
            continue;
        }
        // A literal holding the one or two bytes just looked at.
        const qint64 start = i;
        qint64 length = run;
        qint64 j = i + run;
        while (j < width && length < 128) {
            if (j == width - 1 || row[j + 1] != row[j]) {
                ++length;
                ++j;
                continue;
            }
            if (j + 2 < width && row[j + 2] == row[j])
                break; // a run of three starts at j
            const qint64 taken = std::min<qint64>(2, 128 - length);
            length += taken;
            j += taken;
        }
        out.append(char(length - 1));
        out.append(reinterpret_cast<const char*>(row + start), qsizetype(length));
        i = start + length;
    }
    return out;
}

std::optional<QByteArray> zlibStream(QByteArrayView input, int strategy)
{
    if (input.isEmpty())
        return std::nullopt;
    z_stream stream{};
    if (deflateInit2(&stream, deflateLevel, Z_DEFLATED, MAX_WBITS, 8, strategy) != Z_OK)
        return std::nullopt;
    const uLong bound = deflateBound(&stream, uLong(input.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END || written == 0)
        return std::nullopt;
    out.truncate(qsizetype(written));
    return out;
}

// The shortest candidate; the earlier one wins a tie.
QByteArray shortest(std::vector<QByteArray>& candidates)
{
    auto best = candidates.begin();
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        if (it->size() < best->size())
            best = it;
    }
    return std::move(*best);
}

} // namespace

std::optional<std::vector<QByteArray>> packBitsRows(QByteArrayView plane, qint64 width, qint64 height)
{
    if (!isPlaneOfSize(plane, width, height))
        return std::nullopt;
    std::vector<QByteArray> rows;
    rows.reserve(size_t(height));
    const auto* data = reinterpret_cast<const uchar*>(plane.data());
    for (qint64 y = 0; y < height; ++y)
        rows.push_back(packBitsRow(data + y * width, width));
    return rows;
}

std::optional<QByteArray> predictedRows(QByteArrayView plane, qint64 width, qint64 height)
{
    if (!isPlaneOfSize(plane, width, height))
        return std::nullopt;
    QByteArray out(plane.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uchar*>(plane.data());
    auto* dst = reinterpret_cast<uchar*>(out.data());
    for (qint64 y = 0; y < height; ++y) {
        const uchar* row = in + y * width;
        uchar* target = dst + y * width;
        target[0] = row[0];
        for (qint64 x = 1; x < width; ++x)
            target[x] = uchar(row[x] - row[x - 1]);
    }
    return out;
}

std::optional<QByteArray> deflatedChannelData(QByteArrayView input, quint16 compression, qint64 limit,
                                              bool comparesWithInput)
{
    if (input.isEmpty() || input.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return std::nullopt;
    // Row deltas are mostly runs of small values: run-length matches find
    // nearly all of what a full search would, at a fraction of the time.
    const int strategy = compression == codeZIPPrediction ? Z_RLE : Z_DEFAULT_STRATEGY;
    std::optional<QByteArray> stream = zlibStream(input, strategy);
    if (!stream)
        return std::nullopt;
    const qint64 reference = comparesWithInput ? qint64(input.size()) : limit;
    if (qint64(stream->size()) >= reference)
        return std::nullopt;
    QByteArray out;
    out.reserve(stream->size() + 2);
    appendCode(out, compression);
    out.append(*stream);
    return out;
}

QByteArray compressedChannelData(QByteArrayView plane, qint64 width, qint64 height)
{
    std::vector<QByteArray> candidates;
    QByteArray raw;
    raw.reserve(plane.size() + 2);
    appendCode(raw, codeRaw);
    raw.append(plane);
    candidates.push_back(std::move(raw));

    std::optional<std::vector<QByteArray>> rows = packBitsRows(plane, width, height);
    const bool hasRLE = rows && std::ranges::all_of(*rows, [](const QByteArray& row) {
        return qint64(row.size()) <= maximumPackedRowLength;
    });
    if (hasRLE) {
        QByteArray rle;
        appendCode(rle, codeRLE);
        for (const QByteArray& row : *rows)
            appendCode(rle, quint16(row.size()));
        for (const QByteArray& row : *rows)
            rle.append(row);
        candidates.push_back(std::move(rle));
    }
    if (std::optional<QByteArray> zip = deflatedChannelData(plane, codeZIP, 0, true))
        candidates.push_back(std::move(*zip));
    if (hasRLE) {
        if (std::optional<QByteArray> predicted = predictedRows(plane, width, height)) {
            if (std::optional<QByteArray> zip = deflatedChannelData(*predicted, codeZIPPrediction,
                                                                    qint64(predicted->size()), false))
                candidates.push_back(std::move(*zip));
        }
    }
    return shortest(candidates);
}

QByteArray compositeImageData(const std::vector<QByteArray>& planes, qint64 width, qint64 height)
{
    QByteArray raw;
    appendCode(raw, codeRaw);
    for (const QByteArray& plane : planes)
        raw.append(plane);

    QByteArray rle;
    appendCode(rle, codeRLE);
    QByteArray rows;
    for (const QByteArray& plane : planes) {
        const std::optional<std::vector<QByteArray>> packed = packBitsRows(plane, width, height);
        if (!packed)
            return raw;
        for (const QByteArray& row : *packed) {
            if (qint64(row.size()) > maximumPackedRowLength)
                return raw;
            appendCode(rle, quint16(row.size()));
            rows.append(row);
        }
    }
    rle.append(rows);
    return rle.size() < raw.size() ? rle : raw;
}

} // namespace nilt::ImageEditorPSDCodec
