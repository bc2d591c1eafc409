// PNG goes through libpng and libdeflate directly. What it must keep: the
// bytes Qt's writer made of the same pixels (payloads are compared to detect
// edits, and old projects hold Qt's files), the pixels Qt's reader gave for
// every file, and failure on damaged files.

#include "platform/ImageCodecs.h"
#include "platform/LargeImageBuffer.h"
#include "platform/StraightAlpha.h"
#include "platform/WorkingFormat.h"
#include "PngTestFiles.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace nilt {
namespace {

using test::chunk;
using test::qtRead;

// Decides more than alpha values: with `opaque` the encoders are compared on files of three
// channels, since qtWritten drops alpha when each pixel has 255.
enum class Alpha { opaque, ramp, random };

// Valid premultiplied pixels with every filter's worth of texture: smooth
// ramps, noise, and (for `random`) alpha from 0 to 255 in any order.
QImage premultipliedImage(int width, int height, Alpha alpha, unsigned seed = 3)
{
    // The fixed seed gives the same picture on each run. Alpha draws from the generator only in
    // the random case, so the noise differs between the modes even with one seed.
    QImage image(width, height, workingFormat);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The ramp runs from 0 in the first column to 255 in the last: at width 40, x = 1
            // gives 255 / 39 = 6. std::max keeps a one-pixel width from dividing by zero; its
            // alpha is then 0.
            const int a = alpha == Alpha::opaque ? 255
                          : alpha == Alpha::ramp ? 255 * x / std::max(width - 1, 1)
                                                 : int(random() % 256);
            // The texture value 0 to 255 is multiplied by alpha and divided by 255 with rounding:
            // 200 at alpha 128 gives (25600 + 127) / 255 = 100. The result cannot exceed alpha,
            // which is what makes the pixel valid as premultiplied.
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uchar(((x * (c + 1) + y * 3 + int(random() % 5)) % 256 * a + 127) / 255);
            row[x * 4 + 3] = uchar(a);
        }
    }
    return image;
}

// What the codecs wrote before: straight RGBA (RGB when opaque) through
// Qt's writer, tagged sRGB at 72 pixels an inch.
QByteArray qtWritten(const QImage& image, int zlibLevel)
{
    // Alpha is undone first because PNG stores straight colour. The opaqueness test below then
    // looks at each fourth byte of that straight image and ends at the first row with a lower
    // value.
    QImage straight = toStraightRgba8888(image);
    bool opaque = true;
    for (int y = 0; y < straight.height() && opaque; ++y) {
        for (int x = 0; x < straight.width(); ++x)
            opaque = opaque && straight.constScanLine(y)[x * 4 + 3] == 255;
    }
    // Has to come after the scan, as the conversion throws the alpha bytes away. It decides the
    // colour type in the file, so the byte comparison depends on it.
    if (opaque)
        straight.convertTo(QImage::Format_RGB888);
    straight.setColorSpace(QColorSpace::SRgb);
    // 72 pixels an inch is 72 / 0.0254 = 2834.6 pixels a metre, rounded to 2835. The value ends up
    // in the file, so another rounding would change the bytes.
    straight.setDotsPerMeterX(2835);
    straight.setDotsPerMeterY(2835);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt's compression setting goes up to 100, not 9. The division rounds up so that times 9,
    // divided by 91 comes back to the same zlib level: 3 gives 281 / 9 = 31, and 31 * 9 / 91 is 3
    // again. A negative level leaves Qt's default in place.
    if (zlibLevel >= 0)
        writer.setCompression((zlibLevel * 91 + 8) / 9);
    EXPECT_TRUE(writer.write(straight));
    return bytes;
}

// Reads through uchar so that bytes from 0x80 up are not sign-extended. Nothing is checked here:
// four bytes must be there at `at`.
quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// Offsets of each chunk of the given type.
std::vector<qsizetype> chunkOffsets(const QByteArray& png, const char* type)
{
    // An offset points at the chunk's length field, so its type is at +4 and its data at +8. The
    // walk starts after the 8-byte signature and steps by the data length plus 12 for length, type
    // and checksum: a 13-byte IHDR at 8 puts the next chunk at 33. The loop condition keeps the
    // length and type reads inside the data.
    std::vector<qsizetype> found;
    for (qsizetype at = 8; at + 12 <= png.size(); at += qsizetype(bigEndian32(png, at)) + 12) {
        if (png.mid(at + 4, 4) == QByteArray(type))
            found.push_back(at);
    }
    return found;
}

QByteArray withChunkBefore(const QByteArray& png, const char* before, const QByteArray& extra)
{
    // The new chunk goes before the first one of the named type, with its bytes unchanged, so
    // `extra` must be complete with length and checksum; it may also be several chunks in a row. A
    // type that does not occur gives an empty array.
    const auto at = chunkOffsets(png, before);
    return at.empty() ? QByteArray() : png.left(at.front()) + extra + png.mid(at.front());
}

// libpng's output into a QByteArray.
struct Out {
    static void write(png_structp png, png_bytep data, size_t length)
    {
        // The io pointer is the QByteArray handed to png_set_write_fn, which must outlive the
        // writing.
        static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
    }
    // Nothing is buffered here, but the function is still passed: given null, libpng falls back on
    // its own flush, which takes the io pointer for a FILE.
    static void flush(png_structp) {}
};

// A PNG written by libpng with the given options: interlaced, or with the
// rows split into many small IDAT chunks.
QByteArray libpngWritten(const QImage& straightRgba, bool interlaced, size_t idatSize)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where setjmp then returns non-zero. The
    // else branch empties the result, so a failed write gives no half-made file, and both ways
    // reach the destroy call below.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, Out::write, Out::flush);
        // This buffer is also the largest amount of data libpng puts in one IDAT chunk, so 100
        // splits the pixels into 100-byte pieces. It has to be set before anything is compressed.
        png_set_compression_buffer_size(png, idatSize);
        png_set_IHDR(png, info, png_uint_32(straightRgba.width()), png_uint_32(straightRgba.height()), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        std::vector<png_bytep> rows;
        for (int y = 0; y < straightRgba.height(); ++y)
            rows.push_back(const_cast<png_bytep>(straightRgba.constScanLine(y)));
        // png_write_image makes the Adam7 passes itself and goes over the rows several times for
        // that, which is why it takes pointers to all of them at once.
        png_write_image(png, rows.data());
        png_write_end(png, info);
    } else {
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TEST(PngCodec, WritesTheBytesQtsWriterWrote)
{
    // Neither this image nor the ARGB32 one below has the working format's layout, so the encoder
    // has to handle input of other formats and still give the same bytes.
    QImage straight = toStraightRgba8888(premultipliedImage(37, 23, Alpha::random));
    QImage argb = premultipliedImage(37, 23, Alpha::ramp).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Filters tie here (up and Paeth both give zeros): the first must win.
    QImage flat(64, 16, workingFormat);
    flat.fill(QColor(40, 90, 200, 128));
    const struct {
        const char* name;
        QImage image;
    } images[] = {
        {"opaque", premultipliedImage(317, 211, Alpha::opaque)},
        {"alpha ramp", premultipliedImage(317, 211, Alpha::ramp)},
        {"random alpha", premultipliedImage(97, 61, Alpha::random)},
        {"one pixel", premultipliedImage(1, 1, Alpha::random)},
        {"straight RGBA", straight},
        {"premultiplied ARGB32", argb},
        {"no alpha channel", premultipliedImage(40, 9, Alpha::ramp).convertToFormat(QImage::Format_RGB32)},
        {"several IDAT chunks", premultipliedImage(400, 300, Alpha::random, 9)},
        {"flat colour", flat},
        {"one row", premultipliedImage(50, 1, Alpha::ramp)},
        {"one column", premultipliedImage(1, 50, Alpha::random)},
    };
    for (const auto& c : images) {
        // Level -1 stands for the encoder without a level argument and is compared with Qt's
        // writer at its default compression.
        for (const int level : {-1, 0, 1, 3, 6, 9}) {
            SCOPED_TRACE(testing::Message() << c.name << " at level " << level);
            const auto ours =
                level < 0 ? ImageCodecs::encode(c.image, ImageFileFormat::png) : ImageCodecs::encodePNG(c.image, level);
            ASSERT_TRUE(ours.has_value());
            // The whole file is compared, so chunk order, resolution, colour tag, row filters and
            // the deflate stream must all agree, not just the decoded pixels.
            EXPECT_EQ(*ours, qtWritten(c.image, level));
        }
    }
}

// Asked row by row, a stop ends the encoding wherever it comes, the
// opaqueness pass included; never asked to stop, the bytes are the same.
TEST(PngCodec, AnEncodingAskedToStopEndsWithAnError)
{
    const QImage image = premultipliedImage(40, 30, Alpha::opaque);
    // At one question a row, the 30 rows make 30 questions for opaqueness and 30 for writing. So 1
    // stops in the first pass, 35 early in the second and 60 at its last row.
    for (const int stopAt : {1, 35, 60}) {
        SCOPED_TRACE(testing::Message() << "stopped at question " << stopAt);
        int asked = 0;
        EXPECT_FALSE(ImageCodecs::encodePNG(image, 3, [&] { return ++asked >= stopAt; }));
        // Proves two things: the encoder went on asking as far as `stopAt`, and it did not ask
        // again after being told to stop.
        EXPECT_EQ(asked, stopAt);
    }
    int asked = 0;
    // The limit is far above two questions for each of the 30 rows, so the callback is asked but
    // never says stop.
    const auto whole = ImageCodecs::encodePNG(image, 3, [&] { return ++asked > 1000; });
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, *ImageCodecs::encodePNG(image, 3));
    QImage texted = image;
    texted.setText(QStringLiteral("Title"), QStringLiteral("only Qt's writer writes it"));
    // The callback never asks to stop, so the failure comes from passing a callback at all
    // together with a text, not from an interruption.
    EXPECT_FALSE(ImageCodecs::encodePNG(texted, 3, [] { return false; })) << "that writer cannot stop";
}

TEST(PngCodec, ReadsThePixelsQtsReaderRead)
{
    const QImage noisy = premultipliedImage(301, 203, Alpha::random, 5);
    const QImage straightNoisy = toStraightRgba8888(noisy);
    QImage grey(31, 17, QImage::Format_Grayscale8);
    grey.fill(90);
    const QByteArray ours = *ImageCodecs::encodePNG(noisy, 6);
    const QByteArray time = chunk("tIME", QByteArray("\x07\xea\x0c\x12\x05\x06\x07", 7));
    // The length is given because a NUL separates keyword and text: 7 + 1 + 5 = 13 bytes. Without
    // it the array would end at the NUL.
    const QByteArray note = chunk("tEXt", QByteArray("Comment\0hello", 13));
    // Packs numbers as PNG stores them, four bytes with the highest first: 45455 becomes 00 00 B1
    // 8F.
    const auto bigEndian = [](std::initializer_list<quint32> values) {
        QByteArray out;
        for (const quint32 v : values)
            for (int shift = 24; shift >= 0; shift -= 8)
                out += char(v >> shift);
        return out;
    };
    // gAMA and cHRM hold their values times 100000, so 45455 is 1/2.2. The primaries on the next
    // line are those of srgbChromaticities further down, in the same order.
    const QByteArray srgbGamma = chunk("gAMA", bigEndian({45455}));
    const QByteArray srgbPrimaries = chunk("cHRM", bigEndian({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}));

    // The cases vary how the pixel data arrives as well as what it shows: one chunk or many,
    // compressed or stored, small or large. The 3000 by 3000 image at level 0 stays at about 36
    // MB, since nothing shrinks it.
    const struct {
        const char* name;
        QByteArray png;
    } files[] = {
        {"ours, translucent", ours},
        {"ours, opaque", *ImageCodecs::encodePNG(premultipliedImage(300, 200, Alpha::opaque), 1)},
        {"ours, one stored block", *ImageCodecs::encodePNG(noisy, 0)},
        {"ours, large", *ImageCodecs::encodePNG(premultipliedImage(2048, 1100, Alpha::ramp), 1)},
        {"ours, stored, in more data than is joined",
         *ImageCodecs::encodePNG(premultipliedImage(3000, 3000, Alpha::random), 0)},
        {"an ancillary chunk before the pixels", withChunkBefore(ours, "IDAT", time)},
        {"an ancillary chunk after the pixels", withChunkBefore(ours, "IEND", time)},
        {"a text", withChunkBefore(ours, "IDAT", note)},
        {"sRGB beside its own gamma and primaries", withChunkBefore(libpngWritten(straightNoisy, false, 8192), "IDAT",
                                                                    srgbGamma + srgbPrimaries + chunk("sRGB", "\1"))},
        {"untagged, in 100-byte IDAT chunks", libpngWritten(straightNoisy, false, 100)},
        {"interlaced", libpngWritten(straightNoisy, true, 8192)},
        {"grey",
         [&] {
             // Written by Qt from a Grayscale8 image, so that the file has a single grey channel
             // that decoding must expand to the working format.
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             QImageWriter(&buffer, "png").write(grey);
             return bytes;
         }()},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        // Catches a test file that could not be made: withChunkBefore and libpngWritten both
        // return an empty array on failure.
        ASSERT_FALSE(c.png.isEmpty());
        const auto decoded = ImageCodecs::decode(c.png);
        ASSERT_TRUE(decoded.has_value()) << qPrintable(decoded.error().description);
        const QImage expected = qtRead(c.png);
        EXPECT_EQ(decoded->format(), workingFormat);
        // QImage's comparison covers size, format and pixels but not resolution or texts, so those
        // are checked on their own below.
        EXPECT_EQ(*decoded, expected);
        EXPECT_EQ(decoded->dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(decoded->dotsPerMeterY(), expected.dotsPerMeterY());
        EXPECT_EQ(decoded->textKeys(), expected.textKeys());
    }
}

TEST(PngCodec, RefusesDamagedFilesAsQtsReaderDid)
{
    const QByteArray good = *ImageCodecs::encodePNG(premultipliedImage(64, 48, Alpha::random), 6);
    const qsizetype idat = chunkOffsets(good, "IDAT").front();
    const quint32 idatLength = bigEndian32(good, idat);

    const auto damaged = [&](qsizetype at) {
        QByteArray bytes = good;
        // XOR with a non-zero value is sure to change the byte, whatever it was.
        bytes[at] = char(bytes[at] ^ 0x5a);
        return bytes;
    };
    // The pixel data re-made with its checksum right but something wrong inside.
    const auto withData = [&](const QByteArray& filtered) {
        // Takes the place of the first IDAT: `idat` is where its length field starts, and 12 +
        // idatLength bytes later comes the next chunk.
        return good.left(idat) + chunk("IDAT", test::deflated(filtered)) + good.mid(idat + 12 + idatLength);
    };
    // Each of the 48 rows is a filter byte and 64 * 4 bytes of pixels, 257 in all. Zeros are valid
    // data: filter type 0 and transparent pixels.
    const QByteArray rows = QByteArray(48 * (1 + 64 * 4), '\0');
    QByteArray badFilter = rows;
    // Offset 257 * 7 is the filter byte of the eighth row. PNG defines filter types 0 to 4, so 5
    // is the first invalid one.
    badFilter[(1 + 64 * 4) * 7] = 5;

    // The changed header byte is at 19: 8 bytes of signature, 8 of IHDR's length and type, then
    // the last byte of the width, so 64 turns into 26 and the checksum no longer fits. The end
    // chunk has no data and takes exactly 12 bytes. ZZZZ is critical because its first letter is
    // upper case, and a reader must refuse a critical chunk it does not know.
    const struct {
        const char* name;
        QByteArray png;
    } files[] = {
        {"a pixel data byte changed", damaged(idat + 8 + idatLength / 2)},
        {"a header byte changed", damaged(8 + 8 + 3)},
        {"cut inside the pixel data", good.left(idat + 8 + idatLength / 2)},
        {"no end chunk", good.left(good.size() - 12)},
        {"rows missing", withData(rows.left(rows.size() / 2))},
        {"an unknown filter", withData(badFilter)},
        {"an unknown critical chunk", withChunkBefore(good, "IDAT", chunk("ZZZZ", "data"))},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        const auto decoded = ImageCodecs::decode(c.png);
        EXPECT_FALSE(decoded.has_value());
        EXPECT_TRUE(qtRead(c.png).isNull()) << "Qt's reader took it: the case shows nothing";
    }
}

// One PNG of every form: `samples` holds each pixel's raw channel values
// (palette index, grey, grey and alpha, RGB or RGBA) as the colour type
// stores them, at `depth` bits.
struct RawPng {
    int colorType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    // Neither side is a multiple of 8, so small depths end a row inside a byte (13 pixels of 1 bit
    // take 2 bytes, 3 bits left over) and the Adam7 passes get uneven sizes.
    int width = 13;
    int height = 7;
    bool interlaced = false;
    // Goes row by row with the channels of a pixel side by side. It must hold width * height *
    // channels values, each below 2 to the power of depth, as written() and expectedPixels() index
    // it without checks.
    std::vector<quint16> samples;
    std::vector<png_color> palette;
    // May be shorter than the palette; entries past its end are opaque.
    std::vector<png_byte> paletteAlpha; // tRNS of a palette
    // In the scale of the raw samples, not 8 bits. Grey uses the `gray` member, RGB the three
    // colour members.
    std::optional<png_color_16> key; // tRNS of grey or RGB
    std::optional<double> gamma; // gAMA
    std::optional<std::array<double, 8>> chromaticities; // cHRM: white, red, green, blue as x, y
};

// A palette pixel counts as one channel, its index, even though it stands for three or four
// values. RGBA falls to the default.
int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

QByteArray written(const RawPng& raw)
{
    const int channels = channelsOf(raw.colorType);
    // Bits are rounded up to whole bytes: 13 samples of 2 bits are 26 bits, so 4 bytes, and one
    // spare. The buffers must start at zero because small samples are OR-ed into them.
    std::vector<std::vector<png_byte>> rows(
        size_t(raw.height), std::vector<png_byte>((size_t(raw.width) * channels * raw.depth + 7) / 8 + 1));
    for (int y = 0; y < raw.height; ++y) {
        for (int i = 0; i < raw.width * channels; ++i) {
            const quint16 v = raw.samples[size_t(y) * raw.width * channels + i];
            png_byte* row = rows[size_t(y)].data();
            // PNG puts the high byte of a 16-bit sample first.
            if (raw.depth == 16) {
                row[i * 2] = png_byte(v >> 8);
                row[i * 2 + 1] = png_byte(v);
            } else if (raw.depth == 8) {
                row[i] = png_byte(v);
            } else {
                // Small samples fill a byte from its high bits down. At depth 2, sample 5 starts
                // at bit 10, which is byte 1 with a shift of 8 - 2 - 2 = 4, so the value 3 sets
                // 0x30.
                const int bit = i * raw.depth;
                row[bit / 8] = png_byte(row[bit / 8] | v << (8 - raw.depth - bit % 8));
            }
        }
    }
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> pointers;
    // The pointers go straight into the row buffers, so `rows` must not be resized from here until
    // the image is written.
    for (auto& row : rows)
        pointers.push_back(row.data());
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, Out::write, Out::flush);
        png_set_IHDR(png, info, png_uint_32(raw.width), png_uint_32(raw.height), raw.depth, raw.colorType,
                     raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        // The optional chunks must be set before png_write_info, which writes them ahead of the
        // pixels. The two png_set_tRNS calls serve different types: a list of alphas for a
        // palette, one key colour for grey or RGB.
        if (!raw.palette.empty())
            png_set_PLTE(png, info, raw.palette.data(), int(raw.palette.size()));
        if (!raw.paletteAlpha.empty())
            png_set_tRNS(png, info, raw.paletteAlpha.data(), int(raw.paletteAlpha.size()), nullptr);
        if (raw.key)
            png_set_tRNS(png, info, nullptr, 0, &*raw.key);
        if (raw.gamma)
            png_set_gAMA(png, info, *raw.gamma);
        if (const auto& c = raw.chromaticities)
            png_set_cHRM(png, info, (*c)[0], (*c)[1], (*c)[2], (*c)[3], (*c)[4], (*c)[5], (*c)[6], (*c)[7]);
        png_write_info(png, info);
        png_write_image(png, pointers.data());
        png_write_end(png, info);
    } else {
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The working pixels a file of `raw` stands for, worked out from the PNG
// rules directly: samples scaled to 8 bits (16-bit ones rounded), a key
// colour compared on the raw samples, palette alpha by index.
QImage expectedPixels(const RawPng& raw)
{
    const int channels = channelsOf(raw.colorType);
    const quint32 top = (1u << raw.depth) - 1;
    // Adding half of `top` rounds to nearest. At depth 2 the sample 1 gives (255 + 1) / 3 = 85; at
    // depth 16, 128 gives 0 and 129 gives 1. The largest product, 65535 * 255, still fits in 32
    // bits.
    const auto scaled = [&](quint16 v) { return uchar((quint32(v) * 255 + top / 2) / top); };
    QImage image(raw.width, raw.height, QImage::Format_RGBA8888);
    for (int y = 0; y < raw.height; ++y) {
        for (int x = 0; x < raw.width; ++x) {
            const quint16* s = raw.samples.data() + (size_t(y) * raw.width + x) * channels;
            uchar* out = image.scanLine(y) + x * 4;
            if (raw.colorType == PNG_COLOR_TYPE_PALETTE) {
                const png_color& entry = raw.palette[s[0]];
                out[0] = entry.red, out[1] = entry.green, out[2] = entry.blue;
                out[3] = s[0] < raw.paletteAlpha.size() ? raw.paletteAlpha[s[0]] : 255;
                continue;
            }
            const bool colour = raw.colorType & PNG_COLOR_MASK_COLOR;
            for (int c = 0; c < 3; ++c)
                out[c] = scaled(s[colour ? c : 0]);
            // Alpha is the last channel: s[1] for grey with alpha, s[3] for RGBA.
            out[3] = raw.colorType & PNG_COLOR_MASK_ALPHA ? scaled(s[channels - 1]) : 255;
            if (raw.key) {
                // Comparing after scaling would match too much: the 16-bit samples 256 and 257
                // both become 1, yet only the one equal to the key is transparent.
                const bool matches = colour ? s[0] == raw.key->red && s[1] == raw.key->green && s[2] == raw.key->blue
                                            : s[0] == raw.key->gray;
                if (matches)
                    out[3] = 0;
            }
        }
        // Runs once the whole row is done, since a key match may have just set alpha to 0, and it
        // then clears that pixel's colour too.
        premultiplyRowRgba8(image.scanLine(y), image.scanLine(y), raw.width);
    }
    // Changes the format's name and leaves the bytes alone. They are premultiplied already, and a
    // real conversion from RGBA8888 would multiply by alpha a second time.
    image.reinterpretAsFormat(workingFormat);
    return image;
}

RawPng rawPng(int colorType, int depth, bool transparent, bool interlaced)
{
    RawPng raw;
    raw.colorType = colorType;
    raw.depth = depth;
    raw.interlaced = interlaced;
    const int channels = channelsOf(colorType);
    const quint32 top = (1u << depth) - 1;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // One entry for each index the depth can express. The casts keep the low 8 bits, so values
        // wrap: entry 10 has red 370 - 256 = 114, green 145 and blue 53.
        for (quint32 i = 0; i <= top; ++i)
            raw.palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5 + 3)});
        if (transparent)
            raw.paletteAlpha = {0, 128, 255, 9}; // fewer than the entries: the rest are opaque
        // At depth 1 the palette has 2 entries, so the four alphas are cut to two; tRNS may not
        // hold more than the palette.
        raw.paletteAlpha.resize(std::min<size_t>(raw.paletteAlpha.size(), raw.palette.size()));
    }
    for (int y = 0; y < raw.height; ++y) {
        for (int x = 0; x < raw.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Spread over the whole range, the low bits too.
                const quint32 v = quint32(x * 7919 + y * 104729 + c * 31337) * 2654435761u >> 7;
                // The multiplication wraps at 32 bits and the shift drops its lowest 7 bits.
                // Without the shift, the lowest bit would be just the parity of x + y + c, because
                // all the factors are odd, and 1-bit images would be a plain checkerboard. The
                // modulus keeps the sample within the depth.
                raw.samples.push_back(quint16(v % (top + 1)));
            }
        }
    }
    if (transparent && colorType != PNG_COLOR_TYPE_PALETTE && !(colorType & PNG_COLOR_MASK_ALPHA)) {
        // The key is the colour of some pixels, one of them repeated.
        const quint16* first = raw.samples.data() + channels;
        // Copies pixel 1 of the first row over pixel 20, which is x = 7 in the second row at width
        // 13, so the key is sure to match at least two pixels in different rows.
        std::copy(first, first + channels, raw.samples.begin() + channels * 20);
        png_color_16 key{};
        if (colorType == PNG_COLOR_TYPE_GRAY)
            key.gray = first[0];
        else
            key.red = first[0], key.green = first[1], key.blue = first[2];
        raw.key = key;
    }
    return raw;
}

TEST(PngCodec, DecodesEveryColourTypeDepthAndTransparency)
{
    const struct {
        int colorType;
        std::vector<int> depths;
        bool transparencyChunk; // whether tRNS applies to the type
    } types[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true}, {PNG_COLOR_TYPE_RGB, {8, 16}, true},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
    };
    for (const auto& type : types) {
        for (const int depth : type.depths) {
            for (const bool transparent : {false, true}) {
                // Types that carry their own alpha channel may not have tRNS. That leaves 11
                // depths with four variants and 4 depths with two, 52 files in all.
                if (transparent && !type.transparencyChunk)
                    continue;
                for (const bool interlaced : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "colour type " << type.colorType << ", " << depth << " bits"
                                 << (transparent ? ", tRNS" : "") << (interlaced ? ", interlaced" : ""));
                    const RawPng raw = rawPng(type.colorType, depth, transparent, interlaced);
                    const QByteArray png = written(raw);
                    ASSERT_FALSE(png.isEmpty());
                    const auto decoded = ImageCodecs::decode(png);
                    ASSERT_TRUE(decoded.has_value()) << qPrintable(decoded.error().description);
                    EXPECT_EQ(decoded->format(), workingFormat);
                    // No tolerance here: these files have no gamma or primaries, so integer
                    // scaling and premultiplying give one exact answer.
                    EXPECT_EQ(*decoded, expectedPixels(raw));
                }
            }
        }
    }
}

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Divides the matrix of cofactors by the determinant, which must not be zero; for primaries that
// means the three points do not lie on one line.
Matrix3 invert(const Matrix3& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The indices go round cyclically, which brings the cofactor signs with it. For i = 0,
            // j = 1 they are a = 2, b = 0, c = 1, d = 2, giving m[2][1] * m[0][2] - m[2][2] *
            // m[0][1], already negated. Swapping rows and columns here also does the transposing.
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

// RGB to XYZ for primaries and white point given as x, y (the cHRM order).
Matrix3 rgbToXyz(const std::array<double, 8>& c)
{
    // Turns x, y at index i into XYZ with Y = 1, so y must not be zero. The white 0.3127, 0.3290
    // becomes about 0.9505, 1, 1.0891.
    const auto xyz = [&](int i) { return std::array{c[i] / c[i + 1], 1.0, (1 - c[i] - c[i + 1]) / c[i + 1]}; };
    const auto white = xyz(0);
    Matrix3 primaries{};
    for (int p = 0; p < 3; ++p)
        for (int row = 0; row < 3; ++row)
            primaries[row][p] = xyz(2 + p * 2)[row];
    const Matrix3 inverse = invert(primaries);
    Matrix3 m{};
    for (int p = 0; p < 3; ++p) {
        // x and y say nothing of how bright a primary is. The scales are solved so that full red,
        // green and blue together add up to the white point.
        const double scale = inverse[p][0] * white[0] + inverse[p][1] * white[1] + inverse[p][2] * white[2];
        for (int row = 0; row < 3; ++row)
            m[row][p] = primaries[row][p] * scale;
    }
    return m;
}

constexpr std::array<double, 8> srgbChromaticities{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};

// What a colour-managed reader shows of 8-bit RGB samples stored with a
// power-law gamma on given primaries (D65 white, as sRGB's): decoded to
// light, carried to sRGB's primaries, encoded with sRGB's curve.
QImage expectedInSrgb(const RawPng& raw, double encodingGamma, const std::array<double, 8>& chromaticities)
{
    const Matrix3 from = rgbToXyz(chromaticities);
    // Inverted because this step goes the other way, from XYZ to light on sRGB's primaries.
    const Matrix3 to = invert(rgbToXyz(srgbChromaticities));
    QImage image(raw.width, raw.height, QImage::Format_RGBA8888);
    for (int y = 0; y < raw.height; ++y) {
        for (int x = 0; x < raw.width; ++x) {
            const quint16* s = raw.samples.data() + (size_t(y) * raw.width + x) * 3;
            double light[3], xyz[3] = {0, 0, 0};
            // gAMA holds the encoding exponent, so its inverse decodes: with 1/2.2, a sample of
            // 128 is 0.502 to the power 2.2, about 0.22 of full light.
            for (int c = 0; c < 3; ++c)
                light[c] = std::pow(s[c] / 255.0, 1 / encodingGamma);
            for (int row = 0; row < 3; ++row)
                for (int c = 0; c < 3; ++c)
                    xyz[row] += from[row][c] * light[c];
            uchar* out = image.scanLine(y) + x * 4;
            for (int row = 0; row < 3; ++row) {
                // Colours outside sRGB come out below 0 or above 1 on its primaries. They are cut
                // off here, as the cast to uchar below could not hold them.
                const double v = std::clamp(to[row][0] * xyz[0] + to[row][1] * xyz[1] + to[row][2] * xyz[2], 0.0, 1.0);
                const double encoded = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
                out[row] = uchar(std::lround(encoded * 255));
            }
            out[3] = 255;
        }
    }
    // With alpha at 255 throughout, premultiplying changes no value.
    return image.convertToFormat(workingFormat);
}

// gAMA stands on the primaries of cHRM when both are there; a file with
// neither, or with cHRM alone, is taken as sRGB already.
TEST(PngCodec, GammaIsTakenOnTheFilesPrimaries)
{
    // Differs from sRGB in the green primary alone, so ignoring cHRM would shift the colours
    // without breaking them completely.
    constexpr std::array<double, 8> adobeRgb{0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    constexpr std::array<double, 8> wideGamut{0.3127, 0.3290, 0.7347, 0.2653, 0.1152, 0.8264, 0.1566, 0.0177};
    const struct {
        const char* name;
        std::optional<double> gamma;
        std::optional<std::array<double, 8>> chromaticities;
        // When this is set, `gamma` must be set as well, because the expected image is then worked
        // out from both.
        std::optional<std::array<double, 8>> meant; // what the samples stand on; none: as stored
    } cases[] = {
        {"gamma 1/2.2 on Adobe RGB primaries", 1 / 2.2, adobeRgb, adobeRgb},
        {"gamma 1/1.8 on wide-gamut primaries", 1 / 1.8, wideGamut, wideGamut},
        {"gamma 1/2.2 on sRGB primaries", 1 / 2.2, srgbChromaticities, srgbChromaticities},
        {"gamma 1/2.2 alone", 1 / 2.2, std::nullopt, srgbChromaticities},
        {"primaries alone", std::nullopt, adobeRgb, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the same samples in each case, so the results differ through gamma and primaries
        // alone.
        RawPng raw = rawPng(PNG_COLOR_TYPE_RGB, 8, false, false);
        raw.gamma = c.gamma;
        raw.chromaticities = c.chromaticities;
        const auto decoded = ImageCodecs::decode(written(raw));
        ASSERT_TRUE(decoded.has_value()) << qPrintable(decoded.error().description);
        const QImage expected = c.meant ? expectedInSrgb(raw, *c.gamma, *c.meant) : expectedPixels(raw);
        // The bytes are compared by position below, which means nothing unless both images have
        // the same layout.
        ASSERT_EQ(decoded->format(), expected.format());
        int worst = 0;
        for (int y = 0; y < raw.height; ++y)
            for (int i = 0; i < raw.width * 4; ++i)
                worst =
                    std::max(worst, std::abs(int(decoded->constScanLine(y)[i]) - int(expected.constScanLine(y)[i])));
        // One step of 255 is allowed, because the decoder and the floating-point reference may
        // round a value to different sides.
        EXPECT_LE(worst, 1);
    }
}

TEST(PngCodec, RefusesIndicesBeyondThePaletteAndDataBeyondTheRows)
{
    RawPng shortPalette = rawPng(PNG_COLOR_TYPE_PALETTE, 2, false, false);
    shortPalette.palette.resize(3); // index 3 occurs and has no entry
    // Without an index 3 among the samples the file would be valid and the case would prove
    // nothing.
    ASSERT_TRUE(std::ranges::count(shortPalette.samples, 3) > 0);

    // The rows, then a long run of more data in the same stream.
    const QByteArray good = *ImageCodecs::encodePNG(premultipliedImage(16, 16, Alpha::random), 6);
    const qsizetype idat = chunkOffsets(good, "IDAT").front();
    QByteArray rows;
    for (int y = 0; y < 16; ++y) {
        rows += '\0';
        rows += QByteArray(16 * 4, char(y));
    }
    const auto stream = [](const QByteArray& data) { return test::deflated(data, 0); };
    const auto withStream = [&](const QByteArray& compressed) {
        // Replaces everything from the first IDAT up to the end chunk, so the given stream is all
        // the pixel data there is.
        return good.left(idat) + chunk("IDAT", compressed) + good.mid(chunkOffsets(good, "IEND").front());
    };
    // The control: the same construction with exactly 16 * 65 = 1040 bytes must decode, so the
    // refusal below is down to the extra megabyte and not to how the file was put together.
    const QByteArray justTheRows = withStream(stream(rows));
    ASSERT_TRUE(ImageCodecs::decode(justTheRows).has_value());

    for (const auto& [name, png] :
         {std::pair{"index beyond the palette", written(shortPalette)},
          std::pair{"data beyond the rows", withStream(stream(rows + QByteArray(1 << 20, 'x')))}}) {
        SCOPED_TRACE(name);
        const auto decoded = ImageCodecs::decode(png);
        ASSERT_FALSE(decoded.has_value());
        // Failing is not enough: the error must be of the malformed kind and call the file
        // damaged.
        EXPECT_EQ(decoded.error().kind, ImageCodecError::Kind::malformed);
        EXPECT_TRUE(decoded.error().description.contains(QStringLiteral("damaged")))
            << qPrintable(decoded.error().description);
    }
}

// Another reader (ImageMagick, when installed, and libpng's own simplified
// reader) sees in our files the straight colour we meant.
TEST(PngCodec, OtherReadersSeeTheSamePixels)
{
    const QImage image = premultipliedImage(57, 31, Alpha::random, 11);
    const QByteArray png = *ImageCodecs::encodePNG(image, 3);
    const QImage straight = toStraightRgba8888(image);
    QByteArray expected;
    // Goes row by row and leaves out any padding at the end of the scan lines, since both readers
    // deliver tightly packed pixels.
    for (int y = 0; y < straight.height(); ++y)
        expected.append(reinterpret_cast<const char*>(straight.constScanLine(y)), straight.width() * 4);

    png_image simple{};
    // Must be set before the read begins, with the rest of the struct zero; libpng refuses another
    // version.
    simple.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&simple, png.constData(), size_t(png.size())));
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 57 * 31 * 4 = 7068 bytes.
    simple.format = PNG_FORMAT_RGBA;
    QByteArray fromLibpng(qsizetype(PNG_IMAGE_SIZE(simple)), '\0');
    ASSERT_TRUE(png_image_finish_read(&simple, nullptr, fromLibpng.data(), 0, nullptr));
    EXPECT_EQ(fromLibpng, expected);

    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // Skipping returns from the test, so this part comes last, after libpng's reader has been
    // checked.
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ours.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    // Closed before the other program starts, so that all the bytes have left QFile's buffer.
    file.close();
    QProcess magick;
    // Asks for raw RGBA on standard output at 8 bits a sample, which has neither header nor
    // padding and so compares directly with `expected`.
    magick.start(convert, {file.fileName(), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
    ASSERT_TRUE(magick.waitForFinished(60000));
    EXPECT_EQ(magick.exitCode(), 0) << magick.readAllStandardError().toStdString();
    EXPECT_EQ(magick.readAllStandardOutput(), expected);
}

} // namespace
} // namespace nilt
