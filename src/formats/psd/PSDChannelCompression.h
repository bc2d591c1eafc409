#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

// The encoding of PSD channel image data as this writer stores it:
// PackBits by rows, the one compression every reader of layered files
// takes (some take raw and PackBits only). Pure; any thread.
namespace nilt::ImageEditorPSDCodec {

// One PackBits-encoded byte string per row, or nothing when a side is below
// 1 or the plane is not width × height bytes. Runs start at three equal
// bytes; a pair stays inside a literal.
[[nodiscard]] std::optional<std::vector<QByteArray>> packBitsRows(QByteArrayView plane, qint64 width, qint64 height);

// The image data of one layer channel: the compression code, then PackBits
// row byte counts and rows. An empty plane is the raw code alone; a plane
// whose rows PackBits cannot count in 16 bits is written raw.
[[nodiscard]] QByteArray compressedChannelData(QByteArrayView plane, qint64 width, qint64 height);

// The composite image data section: one code for all planes, then every
// plane's row counts followed by every plane's rows, PackBits as for a
// layer channel (raw on the same conditions).
[[nodiscard]] QByteArray compositeImageData(const std::vector<QByteArray>& planes, qint64 width, qint64 height);

} // namespace nilt::ImageEditorPSDCodec
