/*
 * Checks ImageCodecs::decode on TIFF input from two sources: files written here through libtiff,
 * and stored fixtures with a reference picture beside each. The writers put a described layout
 * into a temporary file and hand back its bytes; each test decodes those bytes and works out
 * again, from the same sample functions, what every pixel has to be. Expected colours are
 * premultiplied by alpha, and a channel may be off by one for rounding. The last test looks at
 * failures instead: which error kind decode reports, and with what words.
 */
#include "platform/ImageCodecs.h"
#include "support/SourcePaths.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace nilt {
namespace {

// One layout of the 16 by 16 grey and alpha picture. The test fills it by position, so the order
// of the fields matters: a case gives the leading ones and leaves the rest at these defaults. The
// writer handles 8 and 16 bits only.
struct GreyAlphaTiff {
    int bits = 8;
    // Decides what the grey samples hold: with EXTRASAMPLE_ASSOCALPHA they are written already
    // multiplied by alpha, otherwise straight.
    uint16_t extraSample = EXTRASAMPLE_ASSOCALPHA;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    bool tiled = false;
    uint16_t orientation = ORIENTATION_TOPLEFT;
};

constexpr int side = 16;

// Straight grey and alpha of the test image: alpha 0 in the left quarter,
// then ramps; grey by the row.
int alphaAt(int x, int y) { return x < side / 4 ? 0 : std::min(255, (x * 16 + y * 3) % 256 + 1); }
// Runs from 40 in row 0 to 220 in row 15, so it fits 8 bits and tells rows apart, which shows up a
// wrong turn or a misplaced strip.
int greyAt(int, int y) { return 40 + y * 12; }

// Written by libtiff into a file, as another program would write it.
QByteArray greyAlphaTiff(const GreyAlphaTiff& shape)
{
    // The directory and the file in it go away when this function returns, so the bytes are read
    // into memory before that. An empty result means the file could not be opened for writing or
    // reading.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grey.tif"));
    TIFF* file = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!file)
        return {};
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, side);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, side);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, shape.bits);
    TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 2);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, shape.photometric);
    TIFFSetField(file, TIFFTAG_PLANARCONFIG, shape.planar);
    TIFFSetField(file, TIFFTAG_ORIENTATION, shape.orientation);
    TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    uint16_t extra[1] = {shape.extraSample};
    TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, extra);
    // 257 stretches 8 bits exactly over 16, as 255 * 257 = 65535. Scaling comes last, so a 16-bit
    // file holds the same rounded 8-bit levels as an 8-bit one.
    const int scale = shape.bits == 16 ? 257 : 1;
    const auto sample = [&](int x, int y, int channel) {
        const int alpha = alphaAt(x, y);
        int grey = greyAt(x, y);
        // Premultiplies with rounding: at x 4, y 0 grey is 40 and alpha 65, so (2600 + 127) / 255
        // gives 10. This has to come before the inversion below, which works on the value as
        // stored.
        if (shape.extraSample == EXTRASAMPLE_ASSOCALPHA)
            grey = (grey * alpha + 127) / 255;
        // White as zero turns only the grey round, never the alpha. Premultiplied grey is at most
        // alpha, so its white is alpha rather than 255: grey 10 under alpha 65 is stored as 55,
        // where straight grey 40 would become 215.
        if (shape.photometric == PHOTOMETRIC_MINISWHITE)
            grey = (shape.extraSample == EXTRASAMPLE_ASSOCALPHA ? alpha : 255) - grey;
        return (channel == 0 ? grey : alpha) * scale;
    };
    const int bytes = shape.bits / 8;
    // The index counts samples, not bytes. 16-bit samples go in the machine's own byte order,
    // which is also the order libtiff writes by default.
    const auto put = [&](std::vector<uchar>& out, int index, int value) {
        if (bytes == 1)
            out[std::size_t(index)] = uchar(value);
        else
            reinterpret_cast<uint16_t*>(out.data())[index] = uint16_t(value);
    };
    // A single 16 by 16 tile covers the whole picture. Both channels are interleaved in it, so
    // this branch goes with PLANARCONFIG_CONTIG, as in the one tiled case.
    if (shape.tiled) {
        TIFFSetField(file, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(file, TIFFTAG_TILELENGTH, 16);
        std::vector<uchar> tile(std::size_t(16 * 16 * 2 * bytes));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (int c = 0; c < 2; ++c)
                    put(tile, (y * 16 + x) * 2 + c, sample(x, y, c));
        TIFFWriteTile(file, tile.data(), 0, 0, 0, 0);
    } else {
        // Five does not divide 16: the strips have 5, 5, 5 and 1 rows, so a short last strip is
        // covered too.
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, 5);
        const bool separate = shape.planar == PLANARCONFIG_SEPARATE;
        std::vector<uchar> row(std::size_t(side * 2 * bytes));
        // Separate planes are written one after the other, all grey rows and then all alpha rows,
        // because compressed scanlines have to reach libtiff in order. For interleaved data the
        // loop runs once and libtiff ignores the plane number.
        for (int c = 0; c < (separate ? 2 : 1); ++c) {
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    if (separate)
                        put(row, x, sample(x, y, c));
                    else
                        for (int k = 0; k < 2; ++k)
                            put(row, x * 2 + k, sample(x, y, k));
                }
                TIFFWriteScanline(file, row.data(), uint32_t(y), uint16_t(c));
            }
        }
    }
    // Closing writes out the last strip and the directory, so it must come before the file is read
    // back.
    TIFFClose(file);
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return {};
    return written.readAll();
}

// A grey image keeps its alpha, associated or not, at either depth, from
// strips, planes or tiles, black or white as zero, and turned as it says.
TEST(TiffCodec, GreyWithAlphaKeepsItsAlpha)
{
    const GreyAlphaTiff cases[] = {
        {8, EXTRASAMPLE_ASSOCALPHA},
        {8, EXTRASAMPLE_UNASSALPHA},
        {16, EXTRASAMPLE_ASSOCALPHA},
        {16, EXTRASAMPLE_UNASSALPHA},
        {8, EXTRASAMPLE_UNASSALPHA, PHOTOMETRIC_MINISWHITE},
        {16, EXTRASAMPLE_ASSOCALPHA, PHOTOMETRIC_MINISWHITE},
        {8, EXTRASAMPLE_ASSOCALPHA, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_SEPARATE},
        {16, EXTRASAMPLE_UNASSALPHA, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, true},
        {8, EXTRASAMPLE_ASSOCALPHA, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, false, ORIENTATION_RIGHTTOP},
    };
    for (const GreyAlphaTiff& shape : cases) {
        SCOPED_TRACE(testing::Message() << shape.bits << " bits, extra sample " << shape.extraSample << ", photometric "
                                        << shape.photometric << ", planar " << shape.planar
                                        << (shape.tiled ? ", tiled" : "") << ", orientation " << shape.orientation);
        const QByteArray bytes = greyAlphaTiff(shape);
        ASSERT_FALSE(bytes.isEmpty());
        const auto decoded = ImageCodecs::decode(bytes);
        ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
        ASSERT_EQ(decoded->size(), QSize(side, side));
        int wrong = 0;
        int transparent = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Row 0 on the right, column 0 at the top: turned a quarter clockwise.
                const bool turned = shape.orientation == ORIENTATION_RIGHTTOP;
                // Maps a decoded pixel back to the stored one. For the turned case decoded (15, 0)
                // comes from stored (0, 0) and decoded (0, 0) from stored (0, 15), so the
                // transparent left quarter ends up along the top.
                const int sx = turned ? y : x;
                const int sy = turned ? side - 1 - x : y;
                const int alpha = alphaAt(sx, sy);
                // Both kinds of extra sample must decode to the same premultiplied grey, so the
                // expectation does not depend on the case.
                const int grey = (greyAt(sx, sy) * alpha + 127) / 255;
                const QRgb got = decoded->pixel(x, y);
                transparent += qAlpha(got) == 0;
                // Alpha must match exactly, as it is stored without loss at both depths. Grey may
                // be off by one from rounding, but the three channels must stay equal to each
                // other.
                if (qAlpha(got) != alpha || std::abs(qRed(got) - grey) > 1 || qRed(got) != qBlue(got)
                    || qRed(got) != qGreen(got)) {
                    // Every bad pixel is counted but only the first is reported, which keeps a
                    // wholly wrong picture from flooding the log.
                    if (wrong++ == 0)
                        ADD_FAILURE() << "at " << x << ", " << y << ": got " << std::hex << got << ", expected grey "
                                      << std::dec << grey << " alpha " << alpha;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Outside the left quarter alphaAt gives at least 1, so exactly 4 * 16 = 64 pixels are
        // fully transparent, turned or not.
        EXPECT_EQ(transparent, side * side / 4);
    }
}

// Pixels of a decoded image (premultiplied) that differ from a reference's
// by more than one in any channel.
int wrongPixels(const QImage& decoded, const std::function<QRgb(int, int)>& expected)
{
    // The size is taken from the decoded image, so callers that look up a reference by place check
    // the sizes first. The expected colours must be premultiplied as well. Only the first mismatch
    // is reported; the returned count covers all of them.
    int wrong = 0;
    for (int y = 0; y < decoded.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb got = decoded.pixel(x, y);
            const QRgb want = expected(x, y);
            const bool near = std::abs(qRed(got) - qRed(want)) <= 1 && std::abs(qGreen(got) - qGreen(want)) <= 1
                              && std::abs(qBlue(got) - qBlue(want)) <= 1 && std::abs(qAlpha(got) - qAlpha(want)) <= 1;
            if (!near && wrong++ == 0)
                ADD_FAILURE() << "at " << x << ", " << y << ": got " << std::hex << got << ", expected " << want;
        }
    }
    return wrong;
}

// libtiff's own RGBA reading of tiff2rgba's output: premultiplied, rows
// from the top.
std::vector<uint32_t> tiff2rgbaReference(const QString& path, int width, int height)
{
    // libtiff fills this raster with packed pixels whose channel order differs from QRgb, so
    // callers take them apart with TIFFGetR and its siblings. If opening or reading fails the
    // result is empty.
    std::vector<uint32_t> pixels(std::size_t(width) * std::size_t(height));
    TIFF* file = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!file)
        return {};
    const bool read =
        TIFFReadRGBAImageOriented(file, uint32_t(width), uint32_t(height), pixels.data(), ORIENTATION_TOPLEFT, 1);
    TIFFClose(file);
    return read ? pixels : std::vector<uint32_t>{};
}

// Layouts other programs write, against what another program reads of
// them: libtiff's tiff2rgba where it takes them, ImageMagick where only it
// does (deep, odd and float depths, 16-bit CMYK).
TEST(TiffCodec, LayoutsOtherProgramsWriteOpenAsTheirReferencesShow)
{
    const char* const byTiff2rgba[] = {"rgb16-planar", "rgb16-planar-zip", "rgba16-planar-zip", "ga8-planar-tiled",
                                       "thunderscan-grey4"};
    for (const char* name : byTiff2rgba) {
        SCOPED_TRACE(name);
        const auto decoded = ImageCodecs::decode(test::fixtureBytes(QStringLiteral("tiff/%1.tif").arg(name)));
        ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
        ASSERT_EQ(decoded->size(), QSize(32, 24));
        const std::vector<uint32_t> reference =
            tiff2rgbaReference(test::fixturePath(QStringLiteral("tiff/%1.rgba.tif").arg(name)), 32, 24);
        // Catches the empty result of a failed reference read before the lambda below indexes into
        // it. The 32 in that index is the width asserted above.
        ASSERT_EQ(reference.size(), 32u * 24u);
        EXPECT_EQ(wrongPixels(*decoded,
                              [&](int x, int y) {
                                  const uint32_t p = reference[std::size_t(y) * 32 + std::size_t(x)];
                                  return qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
                              }),
                  0);
    }
    const char* const byMagick[] = {"grey12-alpha",       "grey5",     "rgb24", "rgb32",
                                    "grey-float32-alpha", "grey-half", "cmyk16"};
    for (const char* name : byMagick) {
        SCOPED_TRACE(name);
        const auto decoded = ImageCodecs::decode(test::fixtureBytes(QStringLiteral("tiff/%1.tif").arg(name)));
        ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
        // The reference PNG goes through the same decode function, so this half of the test also
        // relies on PNG reading being right.
        const auto reference = ImageCodecs::decode(test::fixtureBytes(QStringLiteral("tiff/%1.ref.png").arg(name)));
        ASSERT_TRUE(reference);
        ASSERT_EQ(decoded->size(), reference->size());
        EXPECT_EQ(wrongPixels(*decoded, [&](int x, int y) { return reference->pixel(x, y); }), 0);
    }
}

// A TIFF of any shape, its samples given as numbers of its depth (whole
// numbers as they are stored, floats as floats).
struct AnyTiff {
    // The colour samples come first in a pixel and the extra ones after them; the sample number
    // passed to value counts through both. With three colour samples and two extra, sample 4 is
    // the second extra one.
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    int bits = 8;
    uint16_t format = SAMPLEFORMAT_UINT;
    int colourSamples = 1;
    std::vector<uint16_t> extra;
    uint16_t planar = PLANARCONFIG_CONTIG;
    int tile = 0; // side of a tile, 0 for strips
    int width = 20;
    int height = 13;
    // Must be set before the shape is written, since calling an empty std::function throws. It
    // returns the number to store, not a level in 0...1, except where the format is float and the
    // two are the same.
    std::function<double(int x, int y, int sample)> value;
    std::vector<uint16_t> colormap; // red, green and blue, 1 << bits each
};

// Stores one sample in a packed row, where index counts samples from the start of the row. Floats
// must be 32 or 64 bits deep; whole numbers may have other depths, down to ones that share bytes
// with their neighbours.
void putSample(std::vector<uchar>& row, qint64 index, int bits, uint16_t format, double value)
{
    if (format == SAMPLEFORMAT_IEEEFP) {
        if (bits == 32) {
            const float f = float(value);
            std::memcpy(row.data() + index * 4, &f, 4);
        } else {
            std::memcpy(row.data() + index * 8, &value, 8);
        }
        return;
    }
    // Going through a signed integer keeps negative values in two's complement: -100 leaves 0x9C
    // in its low byte, which is what a signed 8-bit sample holds.
    const auto raw = uint64_t(int64_t(std::llround(value)));
    if (bits % 8 == 0) {
        for (int b = 0; b < bits / 8; ++b) // the machine's order, little-endian here
            row[std::size_t(index * (bits / 8) + b)] = uchar(raw >> (8 * b));
        return;
    }
    // Other depths are packed with the highest bit first and no gap between samples. At 12 bits,
    // sample 1 with value 0xABC starts at bit 12: 0xA fills the low half of byte 1 and 0xBC byte
    // 2. Bits are only ever set, never cleared, so the row must start as zeros.
    for (int b = 0; b < bits; ++b) {
        const uint64_t bit = uint64_t(index) * uint64_t(bits) + uint64_t(b);
        if ((raw >> (bits - 1 - b)) & 1)
            row[bit / 8] |= uchar(0x80 >> (bit % 8));
    }
}

QByteArray anyTiff(const AnyTiff& shape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("any.tif"));
    TIFF* file = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!file)
        return {};
    const int samples = shape.colourSamples + int(shape.extra.size());
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, shape.width);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, shape.height);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, shape.bits);
    TIFFSetField(file, TIFFTAG_SAMPLEFORMAT, shape.format);
    TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, shape.photometric);
    TIFFSetField(file, TIFFTAG_PLANARCONFIG, shape.planar);
    TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    if (!shape.extra.empty())
        TIFFSetField(file, TIFFTAG_EXTRASAMPLES, uint16_t(shape.extra.size()), shape.extra.data());
    if (!shape.colormap.empty()) {
        const std::size_t entries = shape.colormap.size() / 3;
        TIFFSetField(file, TIFFTAG_COLORMAP, shape.colormap.data(), shape.colormap.data() + entries,
                     shape.colormap.data() + 2 * entries);
    }
    const bool separate = shape.planar == PLANARCONFIG_SEPARATE;
    const int planes = separate ? samples : 1;
    const int perPixel = separate ? 1 : samples;
    const int across = shape.tile ? shape.tile : shape.width;
    // Each row is rounded up to whole bytes: 20 grey samples of 3 bits are 60 bits and take 8
    // bytes. In a tiled file the width is that of the tile, not of the image.
    const std::size_t rowBytes = (std::size_t(across) * std::size_t(perPixel) * std::size_t(shape.bits) + 7) / 8;
    // Fills one row of a strip or tile. Columns past the right edge keep their zeros and rows
    // below the image are written as 0, so value is never asked for a place outside the picture.
    // With separate planes a row holds one sample per pixel, and the plane number stands in for
    // the sample number.
    const auto fillRow = [&](std::vector<uchar>& row, int plane, int left, int y) {
        for (int x = 0; x < across && left + x < shape.width; ++x)
            for (int s = 0; s < perPixel; ++s)
                putSample(row, qint64(x) * perPixel + s, shape.bits, shape.format,
                          y < shape.height ? shape.value(left + x, y, separate ? plane : s) : 0);
    };
    if (shape.tile) {
        TIFFSetField(file, TIFFTAG_TILEWIDTH, shape.tile);
        TIFFSetField(file, TIFFTAG_TILELENGTH, shape.tile);
        for (int plane = 0; plane < planes; ++plane)
            for (int top = 0; top < shape.height; top += shape.tile)
                for (int left = 0; left < shape.width; left += shape.tile) {
                    // At 20 by 13 with tiles of 16, two tiles lie side by side; the second has 4
                    // columns of picture and 12 of padding, and both have 3 padded rows at the
                    // bottom.
                    std::vector<uchar> tile(rowBytes * std::size_t(shape.tile));
                    for (int y = 0; y < shape.tile; ++y) {
                        std::vector<uchar> row(rowBytes);
                        fillRow(row, plane, left, top + y);
                        std::memcpy(tile.data() + std::size_t(y) * rowBytes, row.data(), rowBytes);
                    }
                    TIFFWriteTile(file, tile.data(), uint32_t(left), uint32_t(top), 0, uint16_t(plane));
                }
    } else {
        // Four rows to a strip makes 4, 4, 4 and 1 for the usual 13 rows.
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, 4);
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < shape.height; ++y) {
                std::vector<uchar> row(rowBytes);
                fillRow(row, plane, 0, y);
                TIFFWriteScanline(file, row.data(), uint32_t(y), uint16_t(plane));
            }
    }
    TIFFClose(file);
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return {};
    return written.readAll();
}

// A sample in 0...1 of the test picture: colour by place, alpha zero at the
// left, and an unspecified extra sample a constant no alpha would be.
double level(int x, int y, int sample) { return ((x * 7 + y * 3 + sample * 11) % 32) / 31.0; }
// Zero also turns up further right, wherever x * 5 + y is a multiple of 17, as at x 3, y 2. The
// full 1.0 occurs too, so both ends of the range are tested.
double alphaLevel(int x, int y) { return x < 3 ? 0 : ((x * 5 + y) % 17) / 16.0; }
// Being constant, it shows when a decoder takes the wrong extra sample for the alpha: the left
// columns would no longer be transparent.
constexpr double unspecifiedLevel = 0.5;

// Clamps before rounding, so the float samples outside 0...1 come out as 0 or 255: 1.5 gives 255,
// -0.25 gives 0 and 0.5 gives 128.
int eight(double level) { return int(std::lround(std::clamp(level, 0.0, 1.0) * 255)); }

// The alpha of extra samples, their depths, their planes and tiles, and
// the depths libtiff's RGBA interface does not take, against the levels
// they were written from.
TEST(TiffCodec, EveryDepthAndLayoutOpensAsItWasWritten)
{
    struct Case {
        const char* name;
        AnyTiff shape;
        // Number of the alpha sample within the pixel, counting colour samples first; -1 means
        // none, and the picture is then expected to be opaque.
        int alphaAt = -1;
        bool cmyk = false;
    };
    // Builds the sample function for unsigned whole numbers, scaling a level to the full range of
    // the depth: 0.5 at 8 bits is stored as 128. It captures by copy because the function it
    // returns outlives this call.
    const auto whole = [](int bits, int alphaAt, int colourSamples = 1) {
        const double full = double((uint64_t(1) << bits) - 1);
        return [=](int x, int y, int s) {
            const double v = s == alphaAt ? alphaLevel(x, y) : s < colourSamples ? level(x, y, s) : unspecifiedLevel;
            return std::round(v * full);
        };
    };
    std::vector<Case> cases = {
        {"grey + alpha + extra, 8", {.bits = 8, .extra = {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_UNSPECIFIED}}, 1},
        {"grey + extra + alpha, 16", {.bits = 16, .extra = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNASSALPHA}}, 2},
        {"grey + extra + alpha, 8, planes",
         {.bits = 8, .extra = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNASSALPHA}, .planar = PLANARCONFIG_SEPARATE},
         2},
        {"grey + alpha, 16, tiled planes",
         {.bits = 16, .extra = {EXTRASAMPLE_UNASSALPHA}, .planar = PLANARCONFIG_SEPARATE, .tile = 16},
         1},
        {"RGB 16 + alpha + extra, planes",
         {.photometric = PHOTOMETRIC_RGB,
          .bits = 16,
          .colourSamples = 3,
          .extra = {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_UNSPECIFIED},
          .planar = PLANARCONFIG_SEPARATE},
         3},
        {"RGB 8 + extra + alpha, tiles",
         {.photometric = PHOTOMETRIC_RGB,
          .bits = 8,
          .colourSamples = 3,
          .extra = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNASSALPHA},
          .tile = 16},
         4},
        {"grey 3", {.bits = 3}},
        {"grey 12, tiled", {.bits = 12, .tile = 16}},
        {"grey 14 + alpha, planes",
         {.bits = 14, .extra = {EXTRASAMPLE_UNASSALPHA}, .planar = PLANARCONFIG_SEPARATE},
         1},
        {"grey 24", {.bits = 24}},
        {"RGB 32", {.photometric = PHOTOMETRIC_RGB, .bits = 32, .colourSamples = 3}},
        {"CMYK 16", {.photometric = PHOTOMETRIC_SEPARATED, .bits = 16, .colourSamples = 4}, -1, true},
    };
    // Runs before the signed and float cases are added, since those bring their own value
    // functions and this loop would replace them.
    for (Case& c : cases)
        c.shape.value = whole(c.shape.bits, c.alphaAt, c.shape.colourSamples);
    // Signed: negative is black. One tile larger than the image.
    cases.push_back({"signed grey 8 in one larger tile",
                     {.bits = 8, .format = SAMPLEFORMAT_INT, .tile = 32, .value = [](int x, int y, int) {
                          return x == 0 ? -100.0 : std::round(level(x, y, 0) * 127);
                      }}});
    // Floats: below 0 black, above 1 full.
    cases.push_back({"float 32 grey + alpha",
                     {.bits = 32,
                      .format = SAMPLEFORMAT_IEEEFP,
                      .extra = {EXTRASAMPLE_UNASSALPHA},
                      .value =
                          [](int x, int y, int s) {
                              return s == 1 ? alphaLevel(x, y) : x == 5 ? 1.5 : x == 6 ? -0.25 : level(x, y, 0);
                          }},
                     1});
    cases.push_back({"float 64 RGB",
                     {.photometric = PHOTOMETRIC_RGB,
                      .bits = 64,
                      .format = SAMPLEFORMAT_IEEEFP,
                      .colourSamples = 3,
                      .value = [](int x, int y, int s) { return level(x, y, s); }}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnyTiff& shape = c.shape;
        const QByteArray bytes = anyTiff(shape);
        ASSERT_FALSE(bytes.isEmpty());
        const auto decoded = ImageCodecs::decode(bytes);
        ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
        ASSERT_EQ(decoded->size(), QSize(shape.width, shape.height));
        const bool floating = shape.format == SAMPLEFORMAT_IEEEFP;
        // Floats are stored on 0...1: a whole-number scale of 64 bits would shift past the type.
        const double full =
            floating || shape.format == SAMPLEFORMAT_INT ? 255 : double((uint64_t(1) << shape.bits) - 1);
        // Brings a stored number back to a level. Signed samples are divided by 255 like unsigned
        // bytes, so a stored 127 is expected as grey 127 and the -100 of column 0 as black.
        const auto toLevel = [&](double stored) { return floating ? stored : std::max(stored, 0.0) / full; };
        const int planes = shape.colourSamples;
        EXPECT_EQ(wrongPixels(*decoded,
                              [&](int x, int y) {
                                  // Four places are enough for CMYK, the widest case. Only the
                                  // first planes entries are set, and the branches below read no
                                  // others.
                                  double colour[4];
                                  for (int s = 0; s < planes; ++s)
                                      colour[s] = toLevel(shape.value(x, y, s));
                                  double red = colour[0], green = colour[0], blue = colour[0];
                                  if (c.cmyk) {
                                      // Each ink takes away its own light and black dims all
                                      // three: cyan 0.25 with black 0.5 leaves red at 0.75 * 0.5 =
                                      // 0.375, which is 96 in 8 bits.
                                      red = (1 - colour[0]) * (1 - colour[3]);
                                      green = (1 - colour[1]) * (1 - colour[3]);
                                      blue = (1 - colour[2]) * (1 - colour[3]);
                                  } else if (planes == 3) {
                                      green = colour[1];
                                      blue = colour[2];
                                  }
                                  const int alpha = c.alphaAt < 0 ? 255 : eight(toLevel(shape.value(x, y, c.alphaAt)));
                                  // Rounds the colour to 8 bits first and multiplies afterwards:
                                  // 200 under alpha 128 gives 100. A decoder that rounds in
                                  // another order may differ by one, which wrongPixels allows.
                                  const auto premultiplied = [&](double v) { return (eight(v) * alpha + 127) / 255; };
                                  return qRgba(premultiplied(red), premultiplied(green), premultiplied(blue), alpha);
                              }),
                  0);
    }
}

// A 16-bit palette (beyond libtiff's RGBA interface) looks its indices up
// in the colour map's 16 bits.
TEST(TiffCodec, SixteenBitPaletteLooksUpItsColourMap)
{
    AnyTiff shape{.photometric = PHOTOMETRIC_PALETTE, .bits = 16};
    // A colour map holds 1 << bits entries for each of red, green and blue, one whole channel
    // after another, so green starts at 65536 and blue at 131072.
    shape.colormap.resize(3 * 65536);
    for (int i = 0; i < 65536; ++i) {
        // The products wrap at 16 bits, so neighbouring entries are spread over the range: entry
        // 10000 has red 70000 - 65536 = 4464. The expectation below repeats the same wrapping.
        shape.colormap[std::size_t(i)] = uint16_t(i * 7);
        shape.colormap[std::size_t(65536 + i)] = uint16_t(65535 - i);
        shape.colormap[std::size_t(2 * 65536 + i)] = uint16_t(i * 13);
    }
    const auto index = [](int x, int y) { return (x * 3001 + y * 977) % 65536; };
    shape.value = [&](int x, int y, int) { return double(index(x, y)); };
    const auto decoded = ImageCodecs::decode(anyTiff(shape));
    ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
    EXPECT_EQ(wrongPixels(*decoded,
                          [&](int x, int y) {
                              // Nearest 8-bit level of a 16-bit one: 128 gives 0, 129 gives 1 and
                              // 65535 gives 255. The sum is done in int, so adding 128 cannot
                              // overflow.
                              const auto eightOf = [](uint16_t v) { return (v + 128) / 257; };
                              const int i = index(x, y);
                              return qRgb(eightOf(uint16_t(i * 7)), eightOf(uint16_t(65535 - i)),
                                          eightOf(uint16_t(i * 13)));
                          }),
              0);
}

// A valid file of a kind no reader here takes is refused as such, naming
// the kind, never as a damaged file; a damaged one still is.
TEST(TiffCodec, KindsNotReadAreRefusedAsUnsupportedAndDamageAsDamage)
{
    // The picture does not matter here, as decode has to refuse the file for its kind. In the
    // whole-number formats 0.25 rounds to 0.
    const auto constant = [](int, int, int) { return 0.25; };
    struct Case {
        const char* name;
        AnyTiff shape;
        // Words the error description must contain, so that the refusal tells the user which kind
        // of file it was.
        const char* named;
    };
    const Case cases[] = {
        {"complex whole numbers", {.bits = 32, .format = SAMPLEFORMAT_COMPLEXINT, .value = constant}, "complex"},
        {"CMYK with alpha",
         {.photometric = PHOTOMETRIC_SEPARATED,
          .bits = 8,
          .colourSamples = 4,
          .extra = {EXTRASAMPLE_UNASSALPHA},
          .value = constant},
         "CMYK with an alpha"},
        {"16-bit YCbCr",
         {.photometric = PHOTOMETRIC_YCBCR, .bits = 16, .colourSamples = 3, .value = constant},
         "YCbCr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = anyTiff(c.shape);
        ASSERT_FALSE(bytes.isEmpty());
        const auto decoded = ImageCodecs::decode(bytes);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, ImageCodecError::Kind::unsupportedFormat);
        EXPECT_TRUE(decoded.error().description.contains(QLatin1String(c.named)))
            << qPrintable(decoded.error().description);
        EXPECT_FALSE(decoded.error().description.contains(QLatin1String("cannot be decoded")));
    }

    // Deflate data that breaks off in its second strip.
    AnyTiff shape{.bits = 8, .value = [](int x, int y, int) { return double((x * 37 + y * 91) % 256); }};
    QByteArray bytes = anyTiff(shape);
    ASSERT_FALSE(bytes.isEmpty());
    // The untouched bytes must decode first; this shows that the later failure comes from the
    // overwritten bytes and not from the layout.
    const auto decodedWhole = ImageCodecs::decode(bytes);
    ASSERT_TRUE(decodedWhole) << qPrintable(decodedWhole.error().description);
    // The strips follow the 8-byte header; garble the data of the first ones.
    for (int i = 8; i < 60; ++i)
        bytes[i] = char(0xa5);
    const auto damaged = ImageCodecs::decode(bytes);
    ASSERT_FALSE(damaged);
    // Damage inside a supported layout must be told apart from the unsupportedFormat of the cases
    // above.
    EXPECT_EQ(damaged.error().kind, ImageCodecError::Kind::malformed) << qPrintable(damaged.error().description);
}

} // namespace
} // namespace nilt
