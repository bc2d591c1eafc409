/*
 * Decodes the first image of a TIFF held in memory into a QImage through libtiff. decode opens the
 * bytes with read and seek callbacks, checks the size, and lets sampleLayout choose the path:
 * grey, RGB, CMYK and palette samples are read here, and other colour models go to libtiff's RGBA
 * interface. On the first path strips or tiles pass row by row through SampleWriter, and finish
 * then settles what needs the whole pixel. Both paths give the rows as stored, so orientation and
 * colour profile are applied once at the end. libtiff's first error text gathers in Source, from
 * which failure builds the returned error.
 */
#include "platform/TiffCodec.h"

#include "platform/ImageLimits.h"

#include <QColorSpace>
#include <QTransform>
#include <qfloat16.h>

#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace nilt::TiffCodec {
namespace {

constexpr ImageFileFormat tiff = ImageFileFormat::tiff;

// More samples a pixel than this are refused: a row's buffer grows with
// them, and no colour model needs more than a few.
constexpr int mostSamples = 64;

// What libtiff hands back to the callbacks as their handle: the bytes, the read position and the
// first error text. The bytes are a view, so the caller's buffer has to outlive the decoding.
struct Source {
    QByteArrayView bytes;
    toff_t at = 0;
    char message[256] = {};
};

tsize_t readSource(thandle_t handle, tdata_t data, tsize_t size)
{
    auto* source = static_cast<Source*>(handle);
    // A position at or past the end leaves 0 bytes. Of 100 bytes with the position at 90, a
    // request for 20 copies 10 and returns 10, and libtiff takes the short count as a failed read.
    const toff_t left = toff_t(source->bytes.size()) - std::min(source->at, toff_t(source->bytes.size()));
    const toff_t count = std::min(toff_t(size), left);
    std::memcpy(data, source->bytes.data() + source->at, count);
    source->at += count;
    return tsize_t(count);
}

// The file is opened for reading, so a write is refused.
tsize_t writeSource(thandle_t, tdata_t, tsize_t) { return -1; }

// The position is not checked against the size here: one past the end is kept, and readSource then
// returns nothing. Offsets are unsigned, so a step backwards arrives as a wrapped value and the
// addition wraps it back.
toff_t seekSource(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<Source*>(handle);
    const toff_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? toff_t(source->bytes.size()) : 0;
    source->at = base + offset;
    return source->at;
}

// The bytes belong to decode's caller, so there is nothing to close.
int closeSource(thandle_t) { return 0; }
toff_t sizeOfSource(thandle_t handle) { return toff_t(static_cast<Source*>(handle)->bytes.size()); }
// Zero says the file cannot be mapped, which leaves libtiff to fetch everything through
// readSource.
int mapSource(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapSource(thandle_t, tdata_t, toff_t) {}

// The first error is kept for the message; warnings (unknown tags and the
// like) leave the pixels whole and are dropped.
int onError(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    auto* source = static_cast<Source*>(user);
    if (source->message[0] == '\0')
        std::vsnprintf(source->message, sizeof source->message, format, arguments);
    // Nonzero tells libtiff the message has been dealt with, so its process-wide handler does not
    // print it as well.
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
    void* probe = std::malloc(std::size_t(1) << 20);
    std::free(probe);
    return probe == nullptr;
}

// The error for a libtiff call that failed. Memory is tested first, since a refused allocation
// also leaves a message and would otherwise be reported as a damaged file. With a message the text
// reads as `what` followed by libtiff's words in brackets.
ImageCodecError failure(const Source& source, const char* what)
{
    if (memoryIsShort())
        return ImageCodecError::outOfMemory(tiff);
    if (source.message[0] == '\0')
        return ImageCodecError::malformed(tiff, QLatin1String(what));
    return ImageCodecError::malformed(
        tiff, QStringLiteral("%1 (%2)").arg(QLatin1String(what), QString::fromLatin1(source.message)));
}

ImageCodecError unsupported(const QString& what) { return ImageCodecError::unsupportedKind(tiff, what); }

enum class Colour { grey, rgb, cmyk, palette };
enum class Numbers { unsignedWhole, signedWhole, floating };

// An image whose samples this file reads itself.
struct Layout {
    int width = 0;
    int height = 0;
    Colour colour = Colour::grey;
    Numbers numbers = Numbers::unsignedWhole;
    int bits = 8;
    int samples = 1; // a pixel, extra samples among them
    // The leading samples of a pixel that belong to the colour model; extra samples come after
    // them.
    int colourSamples = 1;
    int alphaSample = -1; // none
    // Whether the stored colour is already multiplied by its alpha, which chooses the
    // premultiplied image format and the way finish inverts and clamps.
    bool associated = false;
    bool whiteIsZero = false;
    // Each sample lies in a plane of its own rather than interleaved pixel by pixel.
    bool separate = false;
    bool tiled = false;

    // 16 bits a channel: deeper samples, floats and palette indices (the
    // colour map has 16 bits).
    bool deep() const { return bits > 8 || numbers == Numbers::floating || colour == Colour::palette; }
};

QString numbersName(Numbers numbers)
{
    switch (numbers) {
    case Numbers::unsignedWhole:
        return QStringLiteral("unsigned whole-number");
    case Numbers::signedWhole:
        return QStringLiteral("signed whole-number");
    case Numbers::floating:
        return QStringLiteral("floating-point");
    }
    return {};
}

// The sample marked as alpha; with none marked, libtiff's reading of an
// unspecified first extra sample as associated alpha when a pixel has
// more than three samples, so that such files open as other readers show
// them.
void findAlpha(Layout& layout, uint16_t extraCount, const uint16_t* extra)
{
    // The extra samples are a pixel's last ones; one that would overlap the
    // colour model's is no alpha.
    const int first = layout.samples - std::min<int>(extraCount, layout.samples);
    // The first extra sample marked as alpha settles the search, even when it overlaps the colour
    // model and so gives no alpha. RGB with 5 samples and the extras unspecified, unassociated has
    // `first` 3, and the second extra makes alphaSample 4.
    for (int i = 0; i < extraCount && first + i < layout.samples; ++i) {
        if (extra[i] == EXTRASAMPLE_ASSOCALPHA || extra[i] == EXTRASAMPLE_UNASSALPHA) {
            if (first + i >= layout.colourSamples) {
                layout.alphaSample = first + i;
                layout.associated = extra[i] == EXTRASAMPLE_ASSOCALPHA;
            }
            return;
        }
    }
    // RGB with a fourth, unspecified sample takes sample 3 as associated alpha; grey with one
    // unspecified extra has two samples in all and stays opaque.
    if (extraCount > 0 && extra[0] == EXTRASAMPLE_UNSPECIFIED && layout.samples > 3 && first >= layout.colourSamples) {
        layout.alphaSample = first;
        layout.associated = true;
    }
}

// How the file's samples are read here; nothing when its colour model is
// libtiff's RGBA interface's, a reason when it is neither's.
std::expected<std::optional<Layout>, QString> sampleLayout(TIFF* file)
{
    // Start values for tags a file may leave out; the Defaulted calls below also fill in the
    // standard's defaults. Width and height have none, and decode has already made sure that both
    // are there.
    uint16_t photometric = 0, samples = 1, bits = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    uint16_t extraCount = 0, inks = INKSET_CMYK;
    uint16_t* extra = nullptr;
    uint32_t width = 0, height = 0;
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(file, TIFFTAG_PLANARCONFIG, &planar);
    // The array belongs to the open file, so it is not freed here.
    TIFFGetFieldDefaulted(file, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    TIFFGetFieldDefaulted(file, TIFFTAG_INKSET, &inks);
    TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height);
    // The minimum keeps this at 0 or more when the file claims more extra samples than a pixel has
    // samples. It counts what the file leaves for colour, while layout.colourSamples is what the
    // colour model needs.
    const int colourSamples = samples - std::min<int>(extraCount, samples);
    if (!TIFFGetField(file, TIFFTAG_PHOTOMETRIC, &photometric)) {
        // Missing in some old files; guessed as libtiff guesses it.
        if (colourSamples == 1)
            photometric = PHOTOMETRIC_MINISBLACK;
        else if (colourSamples == 3)
            photometric = PHOTOMETRIC_RGB;
        else
            return std::unexpected(QStringLiteral("it says no colour model for its %1 samples a pixel").arg(samples));
    }

    Layout layout;
    layout.width = int(std::min<uint32_t>(width, INT32_MAX));
    layout.height = int(std::min<uint32_t>(height, INT32_MAX));
    layout.bits = bits;
    layout.samples = samples;
    // With one sample a pixel both arrangements are the same, so it is read as interleaved.
    layout.separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
    layout.tiled = TIFFIsTiled(file);
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        layout.colour = Colour::grey;
        layout.colourSamples = 1;
        layout.whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
        break;
    case PHOTOMETRIC_RGB:
        layout.colour = Colour::rgb;
        layout.colourSamples = 3;
        break;
    case PHOTOMETRIC_PALETTE:
        layout.colour = Colour::palette;
        layout.colourSamples = 1;
        break;
    // Separated images with other inks, or with fewer than four colour samples, are not an error
    // yet: the empty optional sends them to readThroughRgba, which words the refusal if libtiff
    // cannot read them either.
    case PHOTOMETRIC_SEPARATED:
        if (inks != INKSET_CMYK || colourSamples < 4)
            return std::nullopt; // libtiff's to try, or to name
        layout.colour = Colour::cmyk;
        layout.colourSamples = 4;
        break;
    default:
        return std::nullopt;
    }
    // place reads colourSamples values from every interleaved pixel, so a pixel with fewer would
    // have it read into the next one and past the row's end.
    if (samples < layout.colourSamples)
        return std::unexpected(QStringLiteral("%1 samples a pixel, fewer than its colour model needs").arg(samples));
    if (samples > mostSamples)
        return std::unexpected(QStringLiteral("%1 samples a pixel, more than %2").arg(samples).arg(mostSamples));
    switch (format) {
    // Samples of undefined type are read as unsigned whole numbers.
    case SAMPLEFORMAT_UINT:
    case SAMPLEFORMAT_VOID:
        layout.numbers = Numbers::unsignedWhole;
        break;
    case SAMPLEFORMAT_INT:
        layout.numbers = Numbers::signedWhole;
        break;
    case SAMPLEFORMAT_IEEEFP:
        layout.numbers = Numbers::floating;
        break;
    default:
        return std::unexpected(QStringLiteral("complex-number samples"));
    }
    // The readers below depend on these limits: rawSample and levelOf shift by 1 to 32 bits, and
    // floatSample knows three sizes and takes whatever is neither 16 nor 32 bits as a double.
    const bool wholeBits = layout.numbers != Numbers::floating && bits >= 1 && bits <= 32;
    const bool floatBits = layout.numbers == Numbers::floating && (bits == 16 || bits == 32 || bits == 64);
    if (!wholeBits && !floatBits)
        return std::unexpected(QStringLiteral("%1 samples of %2 bits").arg(numbersName(layout.numbers)).arg(bits));
    // An index of up to 16 bits fits the 16-bit channel it waits in until finish looks it up.
    if (layout.colour == Colour::palette && (layout.numbers != Numbers::unsignedWhole || bits > 16))
        return std::unexpected(QStringLiteral("palette indices that are %1 samples of %2 bits")
                                   .arg(numbersName(layout.numbers))
                                   .arg(bits));
    // Needs layout.samples and layout.colourSamples, both set above.
    findAlpha(layout, extraCount, extra);
    // Until finish runs, CMYK's black takes the fourth channel, which leaves no place for an
    // alpha.
    if (layout.colour == Colour::cmyk && layout.alphaSample >= 0)
        return std::unexpected(QStringLiteral("CMYK with an alpha channel"));
    return layout;
}

// An unsigned whole number of `bits` at sample `index` of a row: 8, 16, 24
// and 32 bits come in the machine's byte order (libtiff swaps them), the
// other depths packed from the highest bit down.
quint64 rawSample(const uchar* row, qint64 index, int bits)
{
    switch (bits) {
    case 8:
        return row[index];
    case 16: {
        quint16 value;
        // Copied rather than read through a cast pointer, because the row is plain bytes with no
        // promised alignment.
        std::memcpy(&value, row + index * 2, 2);
        return value;
    }
    case 24: {
        const uchar* at = row + index * 3;
        return std::endian::native == std::endian::little ? at[0] | quint64(at[1]) << 8 | quint64(at[2]) << 16
                                                          : quint64(at[0]) << 16 | quint64(at[1]) << 8 | at[2];
    }
    case 32: {
        quint32 value;
        std::memcpy(&value, row + index * 4, 4);
        return value;
    }
    // Gathers the sample a byte at a time, high bits first. Sample 1 of 12 bits starts at bit 12:
    // the first turn has offset 4 and takes the low 4 bits of byte 1, and the second takes all 8
    // bits of byte 2. `index` counts from the row's start, where the packing begins afresh.
    default: {
        quint64 bit = quint64(index) * quint64(bits);
        quint64 value = 0;
        for (int left = bits; left > 0;) {
            const int offset = int(bit & 7);
            const int take = std::min(8 - offset, left);
            value = (value << take) | ((row[bit >> 3] >> (8 - offset - take)) & ((1u << take) - 1));
            bit += quint64(take);
            left -= take;
        }
        return value;
    }
    }
}

double floatSample(const uchar* row, qint64 index, int bits)
{
    if (bits == 16) {
        qfloat16 value;
        std::memcpy(&value, row + index * 2, 2);
        return double(float(value));
    }
    if (bits == 32) {
        float value;
        std::memcpy(&value, row + index * 4, 4);
        return double(value);
    }
    double value;
    std::memcpy(&value, row + index * 8, 8);
    return value;
}

// Sample `index` of a row at the image's depth (`top` full); a palette
// index as it is.
quint16 levelOf(const Layout& layout, const uchar* row, qint64 index, bool isIndex, quint32 top)
{
    if (layout.numbers == Numbers::floating) {
        const double value = floatSample(row, index, layout.bits);
        if (!(value > 0)) // NaN too
            return 0;
        // Values from 1 up, infinity among them, become `top` before any conversion to a whole
        // number could overflow. The rest round to nearest: 0.5 at a top of 65535 gives 32768.
        return quint16(value >= 1 ? top : quint32(value * top + 0.5));
    }
    const quint64 raw = rawSample(row, index, layout.bits);
    // An index names an entry of the colour map, so scaling it would pick another colour.
    if (isIndex)
        return quint16(raw);
    // The highest bit is the sign: negative samples become 0, as negative floats do.
    if (layout.numbers == Numbers::signedWhole && ((raw >> (layout.bits - 1)) & 1))
        return 0;
    // Scales the range 0 to `full` onto 0 to `top`, rounding to nearest. A 4-bit 5 at a top of 255
    // gives (5 × 255 + 7) / 15 = 85, and a 12-bit 2048 at 65535 gives 32776. Even 32-bit samples
    // times 65535 stay below 2^48, well inside 64 bits.
    const quint64 full = (quint64(1) << layout.bits) - 1;
    return quint16((raw * top + full / 2) / full);
}

// `count` samples from the start of a row (`plane` -1 for interleaved
// samples) at the image's depth.
void toLevels(const Layout& layout, const uchar* row, qint64 count, int plane, quint16* levels, quint32 top)
{
    const bool palette = layout.colour == Colour::palette;
    if (!palette && layout.numbers == Numbers::unsignedWhole && layout.bits == 8) {
        const quint16 scale = top == 255 ? 1 : 257;
        for (qint64 i = 0; i < count; ++i)
            levels[i] = quint16(row[i] * scale);
        return;
    }
    // Samples of 16 bits make the image deep, so `top` is 65535 and each one is its own level
    // already.
    if (!palette && layout.numbers == Numbers::unsignedWhole && layout.bits == 16) {
        std::memcpy(levels, row, std::size_t(count) * 2);
        return;
    }
    for (qint64 i = 0; i < count; ++i) {
        // Just the first sample of a palette pixel is an index. With an alpha beside it,
        // interleaved samples 0, 2, 4 are indices and 1, 3, 5 are scaled like any other sample.
        const bool isIndex = palette && (plane < 0 ? i % layout.samples == 0 : plane == 0);
        levels[i] = levelOf(layout, row, i, isIndex, top);
    }
}

// Whether a plane holds colour or alpha; the other extra samples' planes
// are not read.
bool planeIsRead(const Layout& layout, int plane)
{
    // Without an alpha, alphaSample is -1 and matches no plane.
    return plane < layout.colourSamples || plane == layout.alphaSample;
}

// Levels of `count` pixels into the image from pixel `out` on: grey to all
// three channels, CMYK's black to the alpha channel until `finish`.
template <typename Out>
void place(const Layout& layout, const quint16* levels, int plane, int count, Out* out)
{
    // Interleaved: the source steps by the whole pixel, passing over extra samples that are
    // neither colour nor alpha, while the image steps by its four channels.
    if (plane < 0) {
        for (int x = 0; x < count; ++x, out += 4, levels += layout.samples) {
            if (layout.colourSamples == 1) {
                out[0] = out[1] = out[2] = Out(levels[0]);
            } else {
                // For CMYK the fourth turn writes black to out[3]. sampleLayout refuses CMYK with
                // alpha, so the assignment below never overwrites it.
                for (int c = 0; c < layout.colourSamples; ++c)
                    out[c] = Out(levels[c]);
            }
            if (layout.alphaSample >= 0)
                out[3] = Out(levels[layout.alphaSample]);
        }
        return;
    }
    const bool everyColour = plane == 0 && layout.colourSamples == 1;
    // The alpha plane goes to channel 3 whatever its number: for grey with alpha it is plane 1,
    // which would otherwise land in green. Colour planes keep their own number.
    const int channel = plane == layout.alphaSample ? 3 : plane;
    for (int x = 0; x < count; ++x, out += 4) {
        if (everyColour)
            out[0] = out[1] = out[2] = Out(levels[x]);
        else
            out[channel] = Out(levels[x]);
    }
}

// Moves rows of file samples into the image in two steps: toLevels brings them to the image's
// depth in a buffer kept between calls, and place spreads them over the four channels. It holds
// references, so the layout and the image must outlive it, and the image's format must have the
// channel size that deep() calls for.
class SampleWriter {
public:
    SampleWriter(const Layout& layout, QImage& image)
        : m_layout(layout),
          m_image(image),
          m_top(layout.deep() ? 65535 : 255)
    {}

    // `count` pixels of row `y` from pixel `x` on.
    void put(const uchar* from, int plane, int x, int count, int y)
    {
        // A separate plane has one sample a pixel; interleaved rows carry all of them, extra ones
        // included.
        const qint64 samples = qint64(count) * (plane < 0 ? m_layout.samples : 1);
        if (qint64(m_levels.size()) < samples)
            m_levels.resize(std::size_t(samples));
        toLevels(m_layout, from, samples, plane, m_levels.data(), m_top);
        uchar* row = m_image.scanLine(y);
        // Four channels a pixel either way, so x * 4 counts 16-bit values in a deep image and
        // bytes in the other.
        if (m_layout.deep())
            place(m_layout, m_levels.data(), plane, count, reinterpret_cast<quint16*>(row) + qsizetype(x) * 4);
        else
            place(m_layout, m_levels.data(), plane, count, row + qsizetype(x) * 4);
    }

private:
    const Layout& m_layout;
    QImage& m_image;
    quint32 m_top;
    std::vector<quint16> m_levels;
};

std::optional<ImageCodecError> readStrips(TIFF* file, const Source& source, const Layout& layout, SampleWriter& out)
{
    // A row of one plane when the samples lie in planes.
    const uint64_t rowSize = TIFFScanlineSize64(file);
    // The row must hold every sample that `put` will read from it, or the unpacking would run past
    // the buffer. The comparison is in bits, since packed samples need not fill whole bytes: 10
    // samples of 1 bit need 10 bits, which a 2-byte row holds.
    const uint64_t rowSamples = uint64_t(layout.width) * uint64_t(layout.separate ? 1 : layout.samples);
    if (rowSize == 0 || rowSize * 8 < rowSamples * uint64_t(layout.bits))
        return failure(source, "the rows are shorter than the image is wide");
    std::vector<uchar> line(static_cast<std::size_t>(rowSize));
    for (int plane = 0; plane < (layout.separate ? layout.samples : 1); ++plane) {
        if (layout.separate && !planeIsRead(layout, plane))
            continue;
        // The rows of a plane are read from the top down, because libtiff cannot jump about freely
        // among the scanlines of a compressed strip.
        for (int y = 0; y < layout.height; ++y) {
            if (TIFFReadScanline(file, line.data(), uint32_t(y), uint16_t(plane)) < 0)
                return failure(source, "a strip cannot be read");
            // Plane -1 tells the writer that the samples are interleaved.
            out.put(line.data(), layout.separate ? plane : -1, 0, layout.width, y);
        }
    }
    return std::nullopt;
}

std::optional<ImageCodecError> readTiles(TIFF* file, const Source& source, const Layout& layout, SampleWriter& out)
{
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(file, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(file, TIFFTAG_TILELENGTH, &tileHeight);
    const uint64_t tileRow = TIFFTileRowSize64(file);
    const uint64_t rowSamples = uint64_t(tileWidth) * uint64_t(layout.separate ? 1 : layout.samples);
    // These tests stand behind the reads in the loops below: a row of the tile holds all its
    // samples, and the buffer holds tileHeight such rows. Zero sizes are refused too, as the loops
    // step by them and would never end.
    if (tileWidth == 0 || tileHeight == 0 || tileRow * 8 < rowSamples * uint64_t(layout.bits)
        || TIFFTileSize64(file) < tileRow * tileHeight)
        return failure(source, "the tiles are smaller than their size says");
    // A tile may reach past the image's edge, but one far larger than the
    // whole image would only cost memory.
    const uint64_t pixels = std::max<uint64_t>(uint64_t(layout.width) * uint64_t(layout.height), 1 << 20);
    // The floor of 2^20 pixels lets small images have ordinary tiles: one of 100 x 100 may have
    // tiles of up to 4,194,304 pixels, such as 2048 x 2048.
    if (uint64_t(tileWidth) * tileHeight > 4 * pixels)
        return unsupported(QStringLiteral("tiles of %1 x %2 pixels for an image of %3 x %4")
                               .arg(tileWidth)
                               .arg(tileHeight)
                               .arg(layout.width)
                               .arg(layout.height));
    std::vector<uchar> tile(std::size_t(TIFFTileSize64(file)));
    for (int plane = 0; plane < (layout.separate ? layout.samples : 1); ++plane) {
        if (layout.separate && !planeIsRead(layout, plane))
            continue;
        for (uint32_t top = 0; top < uint32_t(layout.height); top += tileHeight) {
            for (uint32_t left = 0; left < uint32_t(layout.width); left += tileWidth) {
                if (TIFFReadTile(file, tile.data(), left, top, 0, uint16_t(plane)) < 0)
                    return failure(source, "a tile cannot be read");
                // Tiles at the right edge are cut to the image. At a width of 100 with tiles of
                // 64, the second tile starts at 64 and gives 36 pixels; the row loop cuts the
                // bottom edge the same way.
                const int count = int(std::min<uint32_t>(tileWidth, uint32_t(layout.width) - left));
                for (uint32_t y = 0; y < tileHeight && top + y < uint32_t(layout.height); ++y)
                    out.put(tile.data() + y * tileRow, layout.separate ? plane : -1, int(left), count, int(top + y));
            }
        }
    }
    return std::nullopt;
}

// The three columns of the palette. The pointers lead into the open file's own memory, so they
// hold as long as the file stays open on this directory.
struct Colormap {
    const uint16_t* red = nullptr;
    const uint16_t* green = nullptr;
    const uint16_t* blue = nullptr;
    quint32 scale = 1; // 257 for old maps written with 8 bits an entry
};

// What the samples leave for the whole pixel: white as zero turned round,
// CMYK made RGB, palette indices looked up, and premultiplied colour kept
// within its alpha.
template <typename Out>
void finish(const Layout& layout, const Colormap& map, QImage& image)
{
    // The largest value of a channel, 255 or 65535; the outer cast undoes the widening to int that
    // ~ brings.
    const quint32 top = Out(~Out(0));
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<Out*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 4) {
            if (layout.whiteIsZero) {
                // Premultiplied colour turns round within its alpha, not within the full range: at
                // alpha 200 a level of 50 becomes 150. The minimum stops a level above its alpha
                // from wrapping below zero. Reading out[0] is enough, as place wrote grey to all
                // three channels.
                const Out full = layout.associated ? out[3] : Out(top);
                out[0] = out[1] = out[2] = Out(full - std::min(out[0], full));
            } else if (layout.colour == Colour::cmyk) {
                // Each channel is its ink's complement times black's, rounded. At 8 bits, an ink
                // of 51 with black 51 gives (204 × 204 + 127) / 255 = 163. At 16 bits the largest
                // sum, 65535 × 65535 + 32767, still fits 32 unsigned bits.
                const quint32 white = top - out[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = Out(((top - out[c]) * white + top / 2) / top);
                // Black has done its work by now, so the channel becomes the opaque alpha the
                // image's format expects.
                out[3] = Out(top);
            } else if (layout.colour == Colour::palette) {
                // Taken out first, because the red written to out[0] replaces the index that green
                // and blue still need.
                const quint16 index = quint16(out[0]);
                out[0] = Out(map.red[index] * map.scale);
                out[1] = Out(map.green[index] * map.scale);
                out[2] = Out(map.blue[index] * map.scale);
            }
            // Comes after the colour is final. Qt's premultiplied formats expect no channel above
            // its alpha, and a file's samples need not keep to that.
            if (layout.associated) {
                for (int c = 0; c < 3; ++c)
                    out[c] = std::min(out[c], out[3]);
            }
        }
    }
}

// Finds the palette and decides the depth of its entries from their values, since the file does
// not state it.
std::expected<Colormap, ImageCodecError> colormapOf(TIFF* file, const Layout& layout)
{
    Colormap map;
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(file, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        return std::unexpected(ImageCodecError::malformed(tiff, QStringLiteral("the palette image has no colour map")));
    map = {red, green, blue, 257};
    const int entries = 1 << layout.bits;
    // One entry of 256 or more proves a 16-bit map. If there is none, the entries count as 8 bits,
    // and 257 stretches them exactly: 255 × 257 = 65535.
    for (int i = 0; i < entries; ++i) {
        if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) {
            map.scale = 1;
            break;
        }
    }
    return map;
}

std::expected<QImage, ImageCodecError> readSamples(TIFF* file, const Source& source, const Layout& layout)
{
    Colormap map;
    if (layout.colour == Colour::palette) {
        // Fetched before the image is made, so a palette image without a map fails before its
        // pixels are allocated.
        auto found = colormapOf(file, layout);
        if (!found)
            return std::unexpected(std::move(found.error()));
        map = *found;
    }
    const bool alpha = layout.alphaSample >= 0;
    // The same deep() that sets SampleWriter's range picks 16 or 8 bits a channel here, and the
    // two have to agree. Without an alpha the fourth channel is unused but must end up full, which
    // the fill below and finish see to.
    const QImage::Format format = layout.deep() ? (!alpha              ? QImage::Format_RGBX64
                                                   : layout.associated ? QImage::Format_RGBA64_Premultiplied
                                                                       : QImage::Format_RGBA64)
                                                : (!alpha              ? QImage::Format_RGBX8888
                                                   : layout.associated ? QImage::Format_RGBA8888_Premultiplied
                                                                       : QImage::Format_RGBA8888);
    QImage image(layout.width, layout.height, format);
    if (image.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(tiff));
    // Opaque black where no sample lands: the alpha of an image without
    // one, and the pixels a damaged file never reaches.
    image.fill(Qt::black);
    SampleWriter out(layout, image);
    // A strip or tile that cannot be read fails the decoding, and the partly filled image is
    // dropped.
    if (auto problem = layout.tiled ? readTiles(file, source, layout, out) : readStrips(file, source, layout, out))
        return std::unexpected(std::move(*problem));
    // The type must match the channel size of the format chosen above, as finish walks the rows
    // through it.
    if (layout.deep())
        finish<quint16>(layout, map, image);
    else
        finish<uchar>(layout, map, image);
    return image;
}

// Names a colour model for the message of a refused file; one not listed is given by its number.
QString colourModelName(uint16_t photometric)
{
    switch (photometric) {
    case PHOTOMETRIC_SEPARATED:
        return QStringLiteral("separated (other than CMYK)");
    case PHOTOMETRIC_MASK:
        return QStringLiteral("transparency mask");
    case PHOTOMETRIC_YCBCR:
        return QStringLiteral("YCbCr");
    case PHOTOMETRIC_CIELAB:
        return QStringLiteral("CIE L*a*b*");
    case PHOTOMETRIC_ICCLAB:
        return QStringLiteral("ICC L*a*b*");
    case PHOTOMETRIC_ITULAB:
        return QStringLiteral("ITU L*a*b*");
    case PHOTOMETRIC_CFA:
        return QStringLiteral("colour filter array");
    case PHOTOMETRIC_LOGL:
        return QStringLiteral("LogL");
    case PHOTOMETRIC_LOGLUV:
        return QStringLiteral("LogLuv");
    default:
        return QStringLiteral("colour model %1").arg(photometric);
    }
}

// The colour models libtiff turns into RGBA itself, 8 bits premultiplied.
std::expected<QImage, ImageCodecError> readThroughRgba(TIFF* file, const Source& source, int width, int height)
{
    // libtiff's RGBA calls write their reason into a buffer they expect to have 1024 bytes.
    char message[1024] = {};
    // Builds the error when libtiff turns the file down. It is called after the refusal, so it
    // sees the text then in `message`.
    const auto refused = [&] {
        if (memoryIsShort())
            return ImageCodecError::outOfMemory(tiff);
        uint16_t photometric = 0, bits = 1;
        TIFFGetField(file, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
        QString why = QString::fromLatin1(message);
        // libtiff begins some refusals with these seven characters, which would read oddly inside
        // the brackets.
        if (why.startsWith(QLatin1String("Sorry, ")))
            why.remove(0, 7);
        return unsupported(QStringLiteral("%1 with %2 bits a sample (libtiff: %3)")
                               .arg(colourModelName(photometric))
                               .arg(bits)
                               .arg(why));
    };
    TIFFRGBAImage rgba{};
    // The 1 asks libtiff to stop at the first read error instead of going on with pixels missing.
    if (!TIFFRGBAImageOK(file, message) || !TIFFRGBAImageBegin(&rgba, file, 1, message))
        return std::unexpected(refused());
    // The rows as they are stored: the orientation is applied afterwards,
    // for every layout alike.
    rgba.req_orientation = rgba.orientation;
    // Pixels of 4 bytes leave no padding between a QImage's rows, so its buffer can serve as the
    // unbroken raster that TIFFRGBAImageGet fills.
    QImage image(width, height, rgba.alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    const bool read =
        !image.isNull()
        && TIFFRGBAImageGet(&rgba, reinterpret_cast<uint32_t*>(image.bits()), uint32_t(width), uint32_t(height));
    // Released before the results are looked at, so both error returns below and the success path
    // leave nothing behind.
    TIFFRGBAImageEnd(&rgba);
    if (image.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(tiff));
    if (!read)
        return std::unexpected(failure(source, "the pixels cannot be read"));
    // libtiff packs a pixel as 0xAABBGGRR, which is RGBA in memory only on
    // a little-endian machine.
    if constexpr (std::endian::native == std::endian::big) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = std::byteswap(row[x]);
        }
    }
    return image;
}

// Turns the stored rows and columns to the way the picture is viewed. Values 5 to 8 swap width and
// height, so a 3 x 2 image comes out 2 x 3.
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
        // Turning by 90 degrees takes pixel (x, y) to (height - 1 - y, x), and the mirroring makes
        // that (y, x): rows and columns change places.
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case ORIENTATION_RIGHTTOP:
        return image.transformed(QTransform().rotate(90));
    case ORIENTATION_RIGHTBOT:
        return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case ORIENTATION_LEFTBOT:
        return image.transformed(QTransform().rotate(270));
    // The upright orientation, and any value outside the known eight, leaves the image as it is.
    default:
        return image;
    }
}

struct OptionsRelease {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

} // namespace

std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes)
{
    // Declared before the options and the file so that it is destroyed after them: TIFFClose still
    // calls back with this pointer.
    Source source{bytes};
    const std::unique_ptr<TIFFOpenOptions, OptionsRelease> options(TIFFOpenOptionsAlloc());
    if (!options)
        return std::unexpected(ImageCodecError::outOfMemory(tiff));
    // The handlers belong to this one open file, so decodings that run side by side each keep
    // their own message.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, &source);
    // "m": no memory mapping, the bytes are read through the procedures.
    const std::unique_ptr<TIFF, Closer> file(TIFFClientOpenExt("image", "rm", &source, readSource, writeSource,
                                                               seekSource, closeSource, sizeOfSource, mapSource,
                                                               unmapSource, options.get()));
    // The first directory is read as part of opening, so a damaged one also ends here, with the
    // reason already in `source`.
    if (!file)
        return std::unexpected(failure(source, "the header or the first image directory cannot be read"));
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width)
        || !TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::unexpected(failure(source, "the header gives no image size"));
    // Comes before any buffer is sized from these numbers, which are simply what the file claims.
    if (!ImageLimits::allows(width, height))
        return std::unexpected(ImageCodecError::tooLarge(tiff, width, height));
    const auto layout = sampleLayout(file.get());
    if (!layout)
        return std::unexpected(unsupported(layout.error()));
    // Two layers are unwrapped: the expected was tested above, and the optional inside it says
    // whether this code reads the samples or libtiff converts them.
    auto image = *layout ? readSamples(file.get(), source, **layout)
                         : readThroughRgba(file.get(), source, int(width), int(height));
    if (!image)
        return image;

    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_ORIENTATION, &orientation);
    QImage turned = oriented(std::move(*image), orientation);
    // The image was not null before it was turned, so a null one here means the turned copy could
    // not be allocated.
    if (turned.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(tiff));
    uint32_t profileSize = 0;
    void* profile = nullptr;
    if (TIFFGetField(file.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile) {
        const QColorSpace space = QColorSpace::fromIccProfile(
            QByteArray::fromRawData(static_cast<const char*>(profile), qsizetype(profileSize)));
        // A profile Qt cannot use is no reason to refuse the picture; it is passed over and the
        // pixels are returned as they are.
        if (space.isValid())
            turned.setColorSpace(space);
    }
    return turned;
}

} // namespace nilt::TiffCodec
