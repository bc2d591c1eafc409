#pragma once

#include "formats/psd/PSDChannels.h"
#include "formats/psd/PSDLayerRecord.h"
#include "formats/psd/PSDReadCursor.h"
#include "platform/PlatformImage.h"

#include <QByteArrayView>
#include <QColorSpace>
#include <QRect>

#include <optional>

// Channel data to planes, and planes to editor bitmaps. The decoders throw
// PSDCodecFailure; the image builders give nothing for planes that make no
// image, and throw std::bad_alloc when memory is refused.
namespace nilt::PSDChannelDecoding {

// The layer mask data at the cursor; the cursor is left at its end.
std::optional<PSDLayerMaskRecord> readLayerMaskRecord(PSDReadCursor& cursor);

// PackBits to exactly `length` bytes; extra output is cut, short output or
// input that runs out fails.
void unpackBits(QByteArrayView packed, uchar* out, qint64 length);
// A zlib stream (what peers write), or a raw deflate stream (what older
// files of ours hold), to exactly `length` bytes.
void inflate(QByteArrayView data, uchar* out, qint64 length);
// Undoes horizontal delta coding, row by row.
void undoPrediction(uchar* data, qint64 width, qint64 height, qint64 planes);

// An uninitialised plane of `size` bytes for a decoder to fill; large ones
// are laid out so that filling them is cheap, and may be a plane an earlier
// decodeChannel made that nobody holds any more (its old bytes still in it).
QByteArray newPlane(qint64 size);

// One channel's data (compression code first) into a plane of
// width × height bytes. The output size is checked against what the input
// could possibly expand to before the plane is allocated. A large plane is
// also kept for later planes of its size, and handed out again only once
// every copy of it is gone.
QByteArray decodeChannel(QByteArrayView data, qint64 width, qint64 height);

// The plane size of a channel of `record`: the user mask's rectangle for
// the user mask channel, the real mask's (or without one the user mask's)
// for the real user mask channel, else the layer rectangle.
QSize planeSize(const PSDLayerRecord& record, std::int16_t channelID);

// Stores a decoded plane under its channel ID (0 is also green and blue
// in grayscale files; other IDs are dropped).
void storePlane(PSDChannels& channels, std::int16_t channelID, const QByteArray& plane, int colorMode);

// A layer's bitmap from its planes, cut to `visible` (in the layer's own
// pixels). An empty colour plane is black, an empty alpha plane opaque. The
// colour space, when given, is converted to sRGB. Nothing when the planes
// are short.
std::optional<PlatformImage> image(const PSDChannels& channels, qint64 width, qint64 height, QRect visible,
                                   const std::optional<QColorSpace>& colorSpace);

// The mask bitmap of a layer whose image covers `imageRect` (file rows and
// columns): the mask plane placed at its own rectangle, the rest in the
// default colour; white with the mask as alpha.
std::optional<PlatformImage> layerMaskImage(const PSDLayerMaskRecord& mask, const QByteArray& maskBytes,
                                            QRect imageRect);

// A plane as a white bitmap with the plane as alpha.
std::optional<PlatformImage> maskImage(qint64 width, qint64 height, QByteArrayView bytes);

} // namespace nilt::PSDChannelDecoding
