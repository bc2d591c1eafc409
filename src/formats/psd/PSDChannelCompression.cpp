#include "formats/psd/PSDChannelCompression.h"

#include <algorithm>
#include <limits>

namespace nilt::ImageEditorPSDCodec {

namespace {

// Row byte counts of PackBits are 16-bit in a version 1 file.
constexpr qint64 maximumPackedRowLength = 65535;

enum : quint16 { codeRaw = 0, codeRLE = 1 };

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

// The rows of every plane in order, or nothing when a row cannot be
// counted in 16 bits.
std::optional<std::vector<QByteArray>> packedPlanes(const std::vector<QByteArrayView>& planes, qint64 width,
                                                    qint64 height)
{
    std::vector<QByteArray> all;
    all.reserve(planes.size() * size_t(std::max<qint64>(height, 0)));
    for (const QByteArrayView plane : planes) {
        std::optional<std::vector<QByteArray>> rows = packBitsRows(plane, width, height);
        if (!rows)
            return std::nullopt;
        for (QByteArray& row : *rows) {
            if (qint64(row.size()) > maximumPackedRowLength)
                return std::nullopt;
            all.push_back(std::move(row));
        }
    }
    return all;
}

QByteArray encoded(const std::vector<QByteArrayView>& planes, qint64 width, qint64 height)
{
    QByteArray out;
    if (const std::optional<std::vector<QByteArray>> rows = packedPlanes(planes, width, height)) {
        qsizetype total = 2 + 2 * qsizetype(rows->size());
        for (const QByteArray& row : *rows)
            total += row.size();
        out.reserve(total);
        appendCode(out, codeRLE);
        for (const QByteArray& row : *rows)
            appendCode(out, quint16(row.size()));
        for (const QByteArray& row : *rows)
            out.append(row);
        return out;
    }
    appendCode(out, codeRaw);
    for (const QByteArrayView plane : planes)
        out.append(plane);
    return out;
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

QByteArray compressedChannelData(QByteArrayView plane, qint64 width, qint64 height)
{
    if (plane.isEmpty()) {
        QByteArray raw;
        appendCode(raw, codeRaw);
        return raw;
    }
    return encoded({plane}, width, height);
}

QByteArray compositeImageData(const std::vector<QByteArray>& planes, qint64 width, qint64 height)
{
    std::vector<QByteArrayView> views(planes.begin(), planes.end());
    return encoded(views, width, height);
}

} // namespace nilt::ImageEditorPSDCodec
