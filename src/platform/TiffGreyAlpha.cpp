/*
 * Decodes TIFFs of one grey and one alpha sample, 8 or 16 bits unsigned, into four-channel images
 * of the same depth. The decode function at the end opens the bytes through libtiff with callbacks
 * that share one Source, which holds the read position and the first error message. The tags are
 * then reduced to a Layout, and a file that does not fit it yields an empty optional, so that a
 * caller can try another reader. The strip and tile readers both write through putRow, straight
 * into the final image. White-is-zero inversion, orientation and the ICC profile follow once the
 * pixels are in.
 */
#include "platform/TiffGreyAlpha.h"

#include "platform/ImageLimits.h"

#include <QColorSpace>
#include <QTransform>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace nilt::TiffGreyAlpha {
namespace {

constexpr ImageFileFormat tiff = ImageFileFormat::tiff;

// Serves both as the handle of the read callbacks and as the user pointer of the error handler.
// The bytes are only viewed, so they and this object must outlive the open TIFF.
struct Source {
    QByteArrayView bytes;
    toff_t at = 0;
    char message[256] = {};
};

// Copies what is left when less than `size` remains: 50 bytes asked for at position 80 of 100 give
// 20. Clamping `at` to the size first keeps the unsigned subtraction from wrapping when the
// position lies past the end.
tsize_t readSource(thandle_t handle, tdata_t data, tsize_t size)
{
    auto* source = static_cast<Source*>(handle);
    const toff_t left = toff_t(source->bytes.size()) - std::min(source->at, toff_t(source->bytes.size()));
    const toff_t count = std::min(toff_t(size), left);
    std::memcpy(data, source->bytes.data() + source->at, count);
    source->at += count;
    return tsize_t(count);
}

tsize_t writeSource(thandle_t, tdata_t, tsize_t) { return -1; }

// The offset is unsigned, so a negative relative move arrives as a huge number; the sum wraps back
// to the right position.
toff_t seekSource(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<Source*>(handle);
    const toff_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? toff_t(source->bytes.size()) : 0;
    source->at = base + offset;
    return source->at;
}

// Nothing to close: the bytes belong to the caller of decode.
int closeSource(thandle_t) { return 0; }
toff_t sizeOfSource(thandle_t handle) { return toff_t(static_cast<Source*>(handle)->bytes.size()); }
int mapSource(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapSource(thandle_t, tdata_t, toff_t) {}

// The first error is kept for the message; warnings (unknown tags and the
// like) leave the pixels whole and are dropped.
int onError(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    // Later errors are often consequences of the first. An empty message marks that none has come
    // yet, and vsnprintf cuts a long one to fit and terminates it.
    auto* source = static_cast<Source*>(user);
    if (source->message[0] == '\0')
        std::vsnprintf(source->message, sizeof source->message, format, arguments);
    // Non-zero tells libtiff the message is dealt with, which keeps it from the global handler as
    // well.
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Closer {
    void operator()(TIFF* file) const { TIFFClose(file); }
};

// libtiff tells a refused allocation in the words of any other failure;
// that there is no room for a small block now tells them apart.
bool memoryIsShort()
{
    // The probe is 1 MiB. free accepts null, so a failed probe needs no branch of its own.
    void* probe = std::malloc(std::size_t(1) << 20);
    std::free(probe);
    return probe == nullptr;
}

// Call this right after the libtiff failure, while the memory state still reflects it. The text
// joins `what` with the message onError kept in `source`.
ImageCodecError failure(const Source& source, const char* what)
{
    if (memoryIsShort())
        return ImageCodecError::outOfMemory(tiff);
    return ImageCodecError::malformed(
        tiff, QStringLiteral("%1 (%2)").arg(QLatin1String(what), QString::fromLatin1(source.message)));
}

struct Layout {
    int width = 0;
    int height = 0;
    int bits = 8;
    bool whiteIsZero = false;
    bool associated = false;
    bool separate = false;
    bool tiled = false;
};

// An empty result means the file is not of this kind, not that it is broken. Photometric is asked
// for without a default, so a file lacking the tag is turned away here too.
std::optional<Layout> greyAlphaLayout(TIFF* file)
{
    uint16_t photometric = 0, samples = 0, bits = 0, format = 0, planar = 0, extraCount = 0;
    uint16_t* extra = nullptr;
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(file, TIFFTAG_PHOTOMETRIC, &photometric)
        || (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE))
        return std::nullopt;
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(file, TIFFTAG_PLANARCONFIG, &planar);
    // The order of the tests matters: `extra` is set only when the tag is present, and extra[0]
    // may be read only once the count is known to be 1.
    if (!TIFFGetField(file, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) || extraCount != 1 || samples != 2
        || (extra[0] != EXTRASAMPLE_ASSOCALPHA && extra[0] != EXTRASAMPLE_UNASSALPHA) || (bits != 8 && bits != 16)
        || format != SAMPLEFORMAT_UINT)
        return std::nullopt;
    if (!TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    // Sizes are clamped before narrowing, as a width above INT32_MAX would otherwise turn
    // negative; the clamped value then goes to the limit check in decode.
    Layout layout{int(std::min<uint32_t>(width, INT32_MAX)),
                  int(std::min<uint32_t>(height, INT32_MAX)),
                  bits,
                  photometric == PHOTOMETRIC_MINISWHITE,
                  extra[0] == EXTRASAMPLE_ASSOCALPHA,
                  planar == PLANARCONFIG_SEPARATE,
                  bool(TIFFIsTiled(file))};
    // Tiles of separate planes are left to Qt's reader.
    if (layout.tiled && layout.separate)
        return std::nullopt;
    return layout;
}

// Writes one sample (0 grey, 1 alpha) of `count` pixels from `from`, each
// `step` samples apart, into a row of the image.
template <typename Sample>
void putSamples(const Sample* from, int step, int count, Sample* row, int sample)
{
    for (int x = 0; x < count; ++x) {
        if (sample == 0) {
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = from[x * step];
        } else {
            row[x * 4 + 3] = from[x * step];
        }
    }
}

// Interleaved samples lie as grey, alpha, grey, alpha, hence the step of 2 and the start at
// `samples + 1` for alpha; `sample` counts only for separate planes, where each call fills either
// the colour or the alpha.
template <typename Sample>
void putRowPart(const uchar* from, bool separate, int sample, int count, uchar* row)
{
    const auto* samples = reinterpret_cast<const Sample*>(from);
    auto* out = reinterpret_cast<Sample*>(row);
    if (separate) {
        putSamples(samples, 1, count, out, sample);
    } else {
        putSamples(samples, 2, count, out, 0);
        putSamples(samples + 1, 2, count, out, 1);
    }
}

void putRow(const Layout& layout, const uchar* from, int sample, int x, int count, QImage& image, int y)
{
    // A pixel has four samples of bits / 8 bytes, which is bits / 2 bytes: 4 at 8 bits, 8 at 16
    // bits.
    uchar* row = image.scanLine(y) + qsizetype(x) * (layout.bits / 2);
    if (layout.bits == 8)
        putRowPart<uchar>(from, layout.separate, sample, count, row);
    else
        putRowPart<quint16>(from, layout.separate, sample, count, row);
}

std::optional<ImageCodecError> readStrips(TIFF* file, const Source& source, const Layout& layout, QImage& image)
{
    std::vector<uchar> line(std::size_t(TIFFScanlineSize64(file)));
    // A row of 100 pixels at 16 bits needs 400 bytes interleaved, 200 in one plane. Checking this
    // against the scanline size keeps putRow within `line`.
    const qint64 needed = qint64(layout.width) * (layout.bits / 8) * (layout.separate ? 1 : 2);
    if (qint64(line.size()) < needed)
        return ImageCodecError::malformed(tiff, QStringLiteral("the rows are shorter than the image is wide"));
    // Separate planes are read one whole plane after the other, rows ascending, since libtiff
    // decodes compressed strips in sequence. Alpha is unset until the second pass ends.
    for (int sample = 0; sample < (layout.separate ? 2 : 1); ++sample) {
        for (int y = 0; y < layout.height; ++y) {
            if (TIFFReadScanline(file, line.data(), uint32_t(y), uint16_t(sample)) < 0)
                return failure(source, "a strip cannot be read");
            putRow(layout, line.data(), sample, 0, layout.width, image, y);
        }
    }
    return std::nullopt;
}

std::optional<ImageCodecError> readTiles(TIFF* file, const Source& source, const Layout& layout, QImage& image)
{
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(file, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(file, TIFFTAG_TILELENGTH, &tileHeight);
    // The factor 2 holds because greyAlphaLayout turns away tiles in separate planes, so both
    // samples are in every tile.
    const qint64 tileRow = qint64(tileWidth) * (layout.bits / 8) * 2;
    if (tileWidth == 0 || tileHeight == 0 || TIFFTileSize64(file) < uint64_t(tileRow) * tileHeight)
        return ImageCodecError::malformed(tiff, QStringLiteral("the tiles are smaller than their size says"));
    std::vector<uchar> tile(std::size_t(TIFFTileSize64(file)));
    for (uint32_t top = 0; top < uint32_t(layout.height); top += tileHeight) {
        for (uint32_t left = 0; left < uint32_t(layout.width); left += tileWidth) {
            if (TIFFReadTile(file, tile.data(), left, top, 0, 0) < 0)
                return failure(source, "a tile cannot be read");
            // Tiles on the right and bottom edges are stored whole but used in part: with a width
            // of 100 and tiles of 64, the second starts at 64 and gives 36 pixels.
            const int count = int(std::min<uint32_t>(tileWidth, uint32_t(layout.width) - left));
            for (uint32_t y = 0; y < tileHeight && top + y < uint32_t(layout.height); ++y)
                putRow(layout, tile.data() + y * tileRow, 0, int(left), count, image, int(top + y));
        }
    }
    return std::nullopt;
}

// Zero is white: the colour is the alpha less the sample, premultiplied or
// not alike.
template <typename Sample>
void invertGrey(QImage& image, bool associated)
{
    const Sample full = Sample(~Sample(0));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<Sample*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // For 8 bits and a sample of 28, unassociated grey becomes 255 - 28 = 227, while
            // associated grey with alpha 128 becomes 100. The min keeps a sample above its alpha
            // from wrapping, giving 0.
            const Sample top = associated ? row[x * 4 + 3] : full;
            const Sample grey = Sample(top - std::min(row[x * 4], top));
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = grey;
        }
    }
}

// Rotations by 90 or 270 degrees swap width and height. For LEFTTOP, turning and then mirroring
// moves pixel (x, y) to (y, x). A null image can come back when there is no memory for the turned
// copy, which decode checks.
QImage oriented(QImage image, uint16_t orientation)
{
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        return image.mirrored(true, false);
    case ORIENTATION_BOTRIGHT:
        return image.mirrored(true, true);
    case ORIENTATION_BOTLEFT:
        return image.mirrored(false, true);
    case ORIENTATION_LEFTTOP: // the rows are columns
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case ORIENTATION_RIGHTTOP:
        return image.transformed(QTransform().rotate(90));
    case ORIENTATION_RIGHTBOT:
        return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case ORIENTATION_LEFTBOT:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

struct OptionsRelease {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

} // namespace

// Three outcomes: an empty optional for a file this reader does not take, an error for one it took
// but could not finish, or the image.
std::optional<std::expected<QImage, ImageCodecError>> decode(QByteArrayView bytes)
{
    // Declared before `options` and `file` so that it is destroyed last; closing the file can
    // still call back into it.
    Source source{bytes};
    const std::unique_ptr<TIFFOpenOptions, OptionsRelease> options(TIFFOpenOptionsAlloc());
    if (!options)
        return std::unexpected(ImageCodecError::outOfMemory(tiff));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, &source);
    // "m": no memory mapping, the bytes are read through the procedures.
    const std::unique_ptr<TIFF, Closer> file(TIFFClientOpenExt("image", "rm", &source, readSource, writeSource,
                                                               seekSource, closeSource, sizeOfSource, mapSource,
                                                               unmapSource, options.get()));
    if (!file) {
        if (memoryIsShort())
            return std::unexpected(ImageCodecError::outOfMemory(tiff));
        return std::nullopt; // Qt's reader says what is wrong with it
    }
    const std::optional<Layout> layout = greyAlphaLayout(file.get());
    if (!layout)
        return std::nullopt;
    // Only tags have been read so far, so an oversized image is refused before its pixels are
    // allocated.
    if (!ImageLimits::allows(layout->width, layout->height))
        return std::unexpected(ImageCodecError::tooLarge(tiff, layout->width, layout->height));

    const QImage::Format format =
        layout->bits == 8 ? (layout->associated ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888)
                          : (layout->associated ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64);
    QImage image(layout->width, layout->height, format);
    if (image.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(tiff));
    if (auto problem = layout->tiled ? readTiles(file.get(), source, *layout, image)
                                     : readStrips(file.get(), source, *layout, image))
        return std::unexpected(std::move(*problem));
    // This must wait until both samples are in, as associated grey is inverted against its alpha.
    if (layout->whiteIsZero) {
        if (layout->bits == 8)
            invertGrey<uchar>(image, layout->associated);
        else
            invertGrey<quint16>(image, layout->associated);
    }

    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_ORIENTATION, &orientation);
    image = oriented(std::move(image), orientation);
    if (image.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(tiff));
    uint32_t profileSize = 0;
    void* profile = nullptr;
    if (TIFFGetField(file.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile) {
        // fromRawData wraps the profile without copying; libtiff owns that memory, so the file
        // must stay open here. A profile Qt cannot read leaves the image untagged rather than
        // failing the decode.
        const QColorSpace space = QColorSpace::fromIccProfile(
            QByteArray::fromRawData(static_cast<const char*>(profile), qsizetype(profileSize)));
        if (space.isValid())
            image.setColorSpace(space);
    }
    return image;
}

} // namespace nilt::TiffGreyAlpha
