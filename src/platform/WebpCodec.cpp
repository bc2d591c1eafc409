/*
 * Turns WebP bytes into a straight RGBA QImage by calling libwebp directly. decode reads the
 * header, checks the size and allocates the image. A still file is then decoded right into that
 * image, while an animation passes through the demuxer, which hands its first frame to the same
 * decodeInto at the frame's offset. Once the pixels are there, the ICC chunk is looked up and
 * attached as the colour space. Failures come back as an ImageCodecError, with a shortage of
 * memory told apart from damaged data.
 */
#include "platform/WebpCodec.h"

#include "platform/ImageLimits.h"

#include <QColorSpace>

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace nilt::WebpCodec {
namespace {

constexpr ImageFileFormat webp = ImageFileFormat::webp;

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter:
// 0A 01 00 00 gives 266.
quint32 littleEndian32(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// The ICC profile chunk of a VP8X file, walked here rather than through the
// demuxer so that a still image needs no allocation beyond its pixels.
QByteArrayView iccProfile(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qint64 size = bytes.size();
    // The RIFF header takes the first 12 bytes. Each chunk then opens with a four-byte tag and a
    // four-byte length, so fewer than 8 bytes left ends the walk.
    for (qint64 at = 12; size - at >= 8;) {
        const qint64 length = littleEndian32(data + at + 4);
        // Compared with what remains, so a length running past the end yields no profile instead
        // of a view beyond the data.
        if (length > size - at - 8)
            return {};
        // The result is a view into the caller's bytes, not a copy, and is good only as long as
        // they are.
        if (std::memcmp(data + at, "ICCP", 4) == 0)
            return bytes.sliced(at + 8, length);
        // Chunks are padded to an even length that the length field leaves out: one of 5 bytes at
        // 12 puts the next at 12 + 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    return {};
}

// libwebp tells some refused allocations (its prefix codes' tables, the
// demuxer's state) in the words of a damaged file; that there is no room
// for a small block now tells them apart.
bool memoryIsShort()
{
    void* probe = std::malloc(std::size_t(1) << 20);
    std::free(probe);
    return probe == nullptr;
}

ImageCodecError failureOf(VP8StatusCode status)
{
    // Asked before the switch, so that while memory is short any failing status is reported as
    // that, a bitstream error included.
    if (status != VP8_STATUS_OK && memoryIsShort())
        return ImageCodecError::outOfMemory(webp);
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return ImageCodecError::outOfMemory(webp);
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return ImageCodecError::malformed(webp, QStringLiteral("the data ends before the image is whole"));
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return ImageCodecError::malformed(webp, QStringLiteral("the file uses a feature libwebp cannot read"));
    case VP8_STATUS_INVALID_PARAM:
    case VP8_STATUS_BITSTREAM_ERROR:
    case VP8_STATUS_SUSPENDED:
    case VP8_STATUS_USER_ABORT:
    case VP8_STATUS_OK:
        break;
    }
    return ImageCodecError::malformed(webp,
                                      QStringLiteral("the bitstream is damaged (libwebp status %1)").arg(int(status)));
}

// Decodes one VP8 or VP8L bitstream (with its ALPH chunk, if any) into
// `target` at (x, y). Always as RGBA: the header's alpha flag is only a
// hint.
std::optional<ImageCodecError> decodeInto(const uint8_t* data, size_t size, QImage& target, int x, int y, int width,
                                          int height)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return ImageCodecError::malformed(webp, QStringLiteral("libwebp's version does not match its headers"));
    const VP8StatusCode features = WebPGetFeatures(data, size, &config.input);
    if (features != VP8_STATUS_OK)
        return failureOf(features);
    // The output buffer below is measured from the width and height passed in, so the bitstream
    // has to agree with them before it is decoded.
    if (config.input.width != width || config.input.height != height)
        return ImageCodecError::malformed(webp,
                                          QStringLiteral("a frame is %1 x %2 pixels where its header says %3 x %4")
                                              .arg(config.input.width)
                                              .arg(config.input.height)
                                              .arg(width)
                                              .arg(height));
    // Subtracting from the canvas keeps the sums from overflowing. On a canvas 100 wide, a frame
    // 20 wide at x = 90 is refused, as 20 > 10.
    if (x < 0 || y < 0 || width > target.width() - x || height > target.height() - y)
        return ImageCodecError::malformed(webp, QStringLiteral("a frame lies outside the canvas"));
    config.output.colorspace = MODE_RGBA;
    // libwebp writes straight into the image's own rows, starting at the frame's top left pixel.
    // The stride is the canvas's, so the pixels beside a smaller frame stay as they were.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = target.scanLine(y) + qsizetype(x) * 4;
    config.output.u.RGBA.stride = int(target.bytesPerLine());
    // The last row counts only its own pixels: a 20 x 10 frame on a canvas with a stride of 400
    // spans 400 * 9 + 80 = 3680 bytes.
    config.output.u.RGBA.size = size_t(target.bytesPerLine()) * size_t(height - 1) + size_t(width) * 4;
    const VP8StatusCode status = WebPDecode(data, size, &config);
    // Runs after a failed decode too. Memory marked as external is left alone, so the target keeps
    // its pixels.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return failureOf(status);
    return std::nullopt;
}

// Lets unique_ptr delete the demuxer on every way out of decodeFirstFrame.
struct DemuxerRelease {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// The first frame of an animation, drawn as the format says a canvas
// starts: transparent, the frame at its offset.
std::expected<QImage, ImageCodecError> decodeFirstFrame(QByteArrayView bytes, QImage canvas)
{
    // Borrows the bytes without copying them, and the demuxer reads from them in turn, so they
    // must outlive it.
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size())};
    const std::unique_ptr<WebPDemuxer, DemuxerRelease> demuxer(WebPDemux(&data));
    if (!demuxer) {
        if (memoryIsShort())
            return std::unexpected(ImageCodecError::outOfMemory(webp));
        return std::unexpected(ImageCodecError::malformed(webp, QStringLiteral("the animation's chunks are damaged")));
    }
    WebPIterator frame{};
    // Frames are numbered from 1; 0 would ask for the last one.
    if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame))
        return std::unexpected(ImageCodecError::malformed(webp, QStringLiteral("the animation has no frame")));
    const auto problem = decodeInto(frame.fragment.bytes, frame.fragment.size, canvas, frame.x_offset, frame.y_offset,
                                    frame.width, frame.height);
    // Released before the result is looked at, so that a failed decode does not leak the iterator.
    WebPDemuxReleaseIterator(&frame);
    if (problem)
        return std::unexpected(*problem);
    return canvas;
}

} // namespace

std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(data, size_t(bytes.size()), &features);
    if (status != VP8_STATUS_OK)
        return std::unexpected(failureOf(status));
    // Comes before the allocation, since a few header bytes can claim 16383 x 16383 pixels, about
    // 1 GiB of RGBA.
    if (!ImageLimits::allows(features.width, features.height))
        return std::unexpected(ImageCodecError::tooLarge(webp, features.width, features.height));

    // The bytes lie in the order R, G, B, A, as MODE_RGBA writes them. QImage reports a refused
    // allocation by being null.
    QImage image(features.width, features.height, QImage::Format_RGBA8888);
    if (image.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(webp));
    std::expected<QImage, ImageCodecError> decoded;
    if (features.has_animation) {
        // A new QImage's pixels are uninitialised. A still image covers them all, but a first
        // frame may be smaller than the canvas.
        image.fill(Qt::transparent);
        decoded = decodeFirstFrame(bytes, std::move(image));
    } else if (auto problem = decodeInto(data, size_t(bytes.size()), image, 0, 0, features.width, features.height)) {
        decoded = std::unexpected(std::move(*problem));
    } else {
        decoded = std::move(image);
    }
    if (!decoded)
        return decoded;
    if (const QByteArrayView profile = iccProfile(bytes); !profile.isEmpty()) {
        // A profile Qt cannot parse leaves the image untagged rather than failing the decode.
        // Setting the space converts no pixels.
        const QColorSpace space = QColorSpace::fromIccProfile(profile.toByteArray());
        if (space.isValid())
            decoded->setColorSpace(space);
    }
    return decoded;
}

} // namespace nilt::WebpCodec
