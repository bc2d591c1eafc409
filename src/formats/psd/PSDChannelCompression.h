#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

// The encoding of PSD channel image data as this writer stores it: PackBits
// by rows, or a zlib stream where that is shorter for a layer channel. The
// merged image is PackBits only, which every reader takes there. Pure; any
// thread.
namespace nilt::ImageEditorPSDCodec {

// One PackBits-encoded byte string per row, or nothing when a side is below
// 1 or the plane is not width × height bytes. Runs start at three equal
// bytes; a pair stays inside a literal.
[[nodiscard]] std::optional<std::vector<QByteArray>> packBitsRows(QByteArrayView plane, qint64 width, qint64 height);

// The plane with every row replaced by its horizontal differences (the
// first byte kept, every further byte minus its left neighbour, mod 256);
// nothing on the same conditions as packBitsRows.
[[nodiscard]] std::optional<QByteArray> predictedRows(QByteArrayView plane, qint64 width, qint64 height);

// The 2-byte code (2 or 3) followed by a zlib stream (RFC 1950, which is
// what peers read) of the input, or nothing when the input is empty or the
// result is not strictly shorter than `limit` bytes.
[[nodiscard]] std::optional<QByteArray> deflatedChannelData(QByteArrayView input, quint16 compression, qint64 limit);

// The image data of one layer channel: the compression code and its
// payload. PackBits row byte counts and rows, or raw where the rows
// cannot be counted in 16 bits, unless deflate of the plane (code 2) or of
// its row differences (code 3) is shorter; the shortest wins, PackBits a
// tie. An empty plane is the raw code alone.
[[nodiscard]] QByteArray compressedChannelData(QByteArrayView plane, qint64 width, qint64 height);

// The composite image data section: one code for all planes, then every
// plane's row counts followed by every plane's rows, PackBits as for a
// layer channel (raw on the same conditions).
[[nodiscard]] QByteArray compositeImageData(const std::vector<QByteArray>& planes, qint64 width, qint64 height);

} // namespace nilt::ImageEditorPSDCodec
