#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

// The encodings of PSD channel image data: raw, PackBits by rows, zlib, and
// zlib of the row deltas. Every plane is encoded each way that applies and
// the shortest result is kept. Pure; any thread.
namespace nilt::ImageEditorPSDCodec {

// One PackBits-encoded byte string per row, or nothing when a side is below
// 1 or the plane is not width × height bytes. Runs start at three equal
// bytes; a pair stays inside a literal.
[[nodiscard]] std::optional<std::vector<QByteArray>> packBitsRows(QByteArrayView plane, qint64 width,
                                                                  qint64 height);

// The plane with every row replaced by its horizontal differences (the
// first byte kept, every further byte minus its left neighbour, mod 256);
// nothing on the same conditions as packBitsRows.
[[nodiscard]] std::optional<QByteArray> predictedRows(QByteArrayView plane, qint64 width, qint64 height);

// The 2-byte code followed by a zlib stream (RFC 1950, which is what peers
// read) of the input, or nothing when the input is empty or the stream is
// not strictly shorter than the reference: the input's size when
// `comparesWithInput`, else `limit`.
[[nodiscard]] std::optional<QByteArray> deflatedChannelData(QByteArrayView input, quint16 compression,
                                                            qint64 limit, bool comparesWithInput);

// The image data of one layer channel: the compression code and its
// payload, the shortest of the candidates (earlier wins a tie).
[[nodiscard]] QByteArray compressedChannelData(QByteArrayView plane, qint64 width, qint64 height);

// The composite image data section: one code for all planes, the planes in
// order, raw or PackBits, whichever is shorter. Readers of the format take
// the merged image in these two only (some refuse zip there), so the
// composite never uses zip.
[[nodiscard]] QByteArray compositeImageData(const std::vector<QByteArray>& planes, qint64 width, qint64 height);

} // namespace nilt::ImageEditorPSDCodec
