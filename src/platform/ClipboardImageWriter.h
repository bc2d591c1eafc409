#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QClipboard;
class QMimeData;

namespace nilt {

// The pasteboard form of copied pixels and layers.
namespace ClipboardImageWriter {

// The canvas rectangle copied pixels came from, so paste in place can put
// them back: JSON {"x", "y", "width", "height"}.
inline constexpr const char* layerFrameType = "trelm.nilt.layer-frame";
[[nodiscard]] std::optional<QByteArray> frameJsonData(const QRectF& rect);
// Nothing for data that is not such an object with finite numbers and a
// positive size.
[[nodiscard]] std::optional<QRectF> frameFromJsonData(const QByteArray& data);

using Payloads = std::vector<std::pair<QString, QByteArray>>;

// One item: the PNG data, its TIFF form, every payload under its type and,
// when there is PNG data, the URL of a private temporary copy of it named
// from `fileName`. Replaces what the clipboard held. False when there is
// nothing to write or no clipboard.
bool write(QClipboard* clipboard, const std::optional<QByteArray>& png, const QImage& image, const QString& fileName,
           const Payloads& payloads);

// Makes an image's PNG data, ended with nothing as soon as the function it
// is given says stop (the item was replaced).
using PNGEncoder = std::function<std::optional<QByteArray>(const std::function<bool()>& stops)>;

// The item `write` makes, without making anything of it on the calling
// thread: `encode` runs on a worker from the moment of the call, and the
// PNG and TIFF data and the temporary copy are made when first asked for,
// waiting for the worker. False when the image is null or there is no
// clipboard.
bool writeDeferred(QClipboard* clipboard, const QImage& image, PNGEncoder encode, const QString& fileName,
                   const Payloads& payloads);

// Makes the image an item holds, on a worker, from a share of what it is
// made of: copying a whole 4096 × 4096 layer's pixels (64 MiB of fresh
// pages) held the window's thread for two frames.
using ImageMaker = std::function<QImage()>;
// Makes the PNG data of the image made, ended as `PNGEncoder` is.
using ImagePNGEncoder =
    std::function<std::optional<QByteArray>(const QImage& image, const std::function<bool()>& stops)>;

// The item `writeDeferred` makes, of an image `make` makes on a worker from
// the moment of the call; `encode` is given it there once made. Asked for
// sooner (a paste at once), the image is waited for. False when there is
// no clipboard.
//
// The copy was reported made before its pixels were: when `make` gives a
// null image (the memory was not there), the item, if still the
// clipboard's, is taken off it rather than left to paste as nothing, and
// `unmade` runs on the clipboard's thread to say so.
bool writeDeferredMade(QClipboard* clipboard, ImageMaker make, ImagePNGEncoder encode, const QString& fileName,
                       const Payloads& payloads, std::function<void()> unmade = {});

// The image an item written by `writeDeferred` or `writeDeferredMade` in
// this process holds (waiting for it to be made), or a null image for any
// other item.
[[nodiscard]] QImage heldImage(const QMimeData* data);
// Whether the item is one of those, without waiting for its image.
[[nodiscard]] bool holdsImage(const QMimeData* data);

// One item: the SVG bytes as "image/svg+xml", the same text as plain text,
// and the URL of a private temporary copy named from `fileName`. False when
// the bytes are not valid UTF-8 or there is no clipboard.
bool writeSVG(QClipboard* clipboard, const QByteArray& svg, const QString& fileName);

} // namespace ClipboardImageWriter

} // namespace nilt
