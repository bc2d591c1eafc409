/*
 * Checks that ImageCodecs::decode keeps the alpha of two-sample grey TIFFs. A writer built on
 * libtiff turns a layout into file bytes by way of a temporary file, and the test decodes them and
 * compares every pixel with the formulas the samples came from. Whatever the layout, the expected
 * result is the same premultiplied picture, turned where the orientation tag says so. The helpers
 * sit in an unnamed namespace, so equal names in other test sources do not clash.
 */
#include "platform/ImageCodecs.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>

#include <vector>

namespace nilt {
namespace {

// Cases are written as positional lists, so a new field belongs at the end; put in between, it
// would shift the values of the existing cases. bits must be 8 or 16.
struct GreyAlphaTiff {
    int bits = 8;
    uint16_t extraSample = EXTRASAMPLE_ASSOCALPHA;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    bool tiled = false;
    uint16_t orientation = ORIENTATION_TOPLEFT;
};

// Equal to the tile size used by the writer, which is why one tile is enough there. Changing it
// means changing the tiled branch as well.
constexpr int side = 16;

// Straight grey and alpha of the test image: alpha 0 in the left quarter,
// then ramps; grey by the row.
int alphaAt(int x, int y) { return x < side / 4 ? 0 : std::min(255, (x * 16 + y * 3) % 256 + 1); }
int greyAt(int, int y) { return 40 + y * 12; }

// Written by libtiff into a file, as another program would write it.
QByteArray greyAlphaTiff(const GreyAlphaTiff& shape)
{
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
    // Multiplying by 257 maps 0...255 exactly onto 0...65535, so alpha 65 is stored as 16705 and
    // comes back as 65.
    const int scale = shape.bits == 16 ? 257 : 1;
    // Computes a stored sample in a fixed order: premultiply if the alpha is associated, then
    // invert if white is zero, then scale to the depth. For x 4, y 0 with associated alpha and
    // white as zero, grey 40 under alpha 65 becomes 10, then 65 - 10 = 55. The alpha is only
    // scaled.
    const auto sample = [&](int x, int y, int channel) {
        const int alpha = alphaAt(x, y);
        int grey = greyAt(x, y);
        if (shape.extraSample == EXTRASAMPLE_ASSOCALPHA)
            grey = (grey * alpha + 127) / 255;
        if (shape.photometric == PHOTOMETRIC_MINISWHITE)
            grey = (shape.extraSample == EXTRASAMPLE_ASSOCALPHA ? alpha : 255) - grey;
        return (channel == 0 ? grey : alpha) * scale;
    };
    const int bytes = shape.bits / 8;
    const auto put = [&](std::vector<uchar>& out, int index, int value) {
        if (bytes == 1)
            out[std::size_t(index)] = uchar(value);
        else
            reinterpret_cast<uint16_t*>(out.data())[index] = uint16_t(value);
    };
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
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, 5);
        const bool separate = shape.planar == PLANARCONFIG_SEPARATE;
        // Sized for two interleaved samples per pixel. With separate planes only the first half is
        // filled, which is all that libtiff reads for a one-sample row.
        std::vector<uchar> row(std::size_t(side * 2 * bytes));
        // The plane is the outer loop so that all rows of one plane are written before the next
        // begins, as sequential compression needs.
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
    // The file is complete only once it is closed, so reading it back has to wait for this.
    TIFFClose(file);
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return {};
    return written.readAll();
}

// A grey image keeps its alpha, associated or not, at either depth, from
// strips, planes or tiles, black or white as zero, and turned as it says.
TEST(TiffGreyAlpha, GreyWithAlphaKeepsItsAlpha)
{
    // The cases vary depth and kind of alpha together, then add white as zero, separate planes, a
    // tile and a turned picture to some of those pairs rather than trying every combination.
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
        // Empty bytes mean that the temporary file could not be written or read back, so the test
        // stops before blaming the decoder.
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
                // Finds the stored pixel behind a decoded one: in the turned case decoded (15, 0)
                // is stored (0, 0), and decoded (15, 15) is stored (15, 0).
                const int sx = turned ? y : x;
                const int sy = turned ? side - 1 - x : y;
                const int alpha = alphaAt(sx, sy);
                const int grey = (greyAt(sx, sy) * alpha + 127) / 255;
                const QRgb got = decoded->pixel(x, y);
                transparent += qAlpha(got) == 0;
                // The grey may differ by one because it is rounded both when written and when
                // expected; the alpha has no such slack.
                if (qAlpha(got) != alpha || std::abs(qRed(got) - grey) > 1 || qRed(got) != qBlue(got)
                    || qRed(got) != qGreen(got)) {
                    if (wrong++ == 0)
                        ADD_FAILURE() << "at " << x << ", " << y << ": got " << std::hex << got << ", expected grey "
                                      << std::dec << grey << " alpha " << alpha;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // A quarter of the 256 pixels, 64, has alpha 0, and the formula gives at least 1
        // elsewhere, so a decoder that dropped the alpha or cleared too much would fail here.
        EXPECT_EQ(transparent, side * side / 4);
    }
}

} // namespace
} // namespace nilt
