/*
 * Generated images are encoded, decoded again and compared byte by byte, and the decoder is then
 * fed broken input to check the kind of error and often its wording. Broken input is made in two
 * ways: a valid file is cut short or patched at an offset found by searching for a marker, or a
 * PNG or HEIF container is put together from the byte-building helpers. Most valid input comes
 * from the encoder under test, so a failing writer also shows up in the decoding tests. Random
 * data comes from fixed seeds, so a failure repeats with the same pixels and damage.
 */
#include "ArithmeticJpegFiles.h"

#include "platform/ImageCodecs.h"
#include "platform/ImageFileFormat.h"
#include "platform/ImageLimits.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace nilt {
namespace {

using Kind = ImageCodecError::Kind;

// Gradients, a little noise and (optionally) an alpha ramp: valid
// premultiplied pixels that every codec has to carry.
QImage sampleImage(int width, int height, bool translucent, bool noisy = true)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    // The generator is reseeded on each call, so equal arguments give equal pixels. The tests that
    // compare two encodings of a sample rely on this.
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int noise = noisy ? int(random() % 9) - 4 : 0;
            // The divisor is kept at 1 or more, so an image one pixel wide does not divide by
            // zero. The noise can push the ramp past either end, and without the clamp the cast to
            // uchar would wrap, turning -3 into 253.
            const int alpha = translucent ? std::clamp(255 * x / std::max(width - 1, 1) + noise, 0, 255) : 255;
            const int straight[3] = {std::clamp(255 * y / std::max(height - 1, 1) + noise, 0, 255),
                                     std::clamp(128 + noise, 0, 255),
                                     std::clamp(255 - 255 * x / std::max(width - 1, 1), 0, 255)};
            // Adding 127 rounds to the nearest value: a straight 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100. A straight 255 gives exactly alpha, so no colour byte exceeds its
            // alpha and the pixel stays valid as premultiplied.
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uchar((straight[c] * alpha + 127) / 255);
            row[x * 4 + 3] = uchar(alpha);
        }
    }
    return image;
}

// Byte differences between two images. The maximum catches a single wrong pixel, which the mean
// would hide; the mean judges lossy formats, where a few large errors at edges are normal.
struct Difference {
    int maximum = 0;
    double mean = 0;
};

// Both images must have four bytes per pixel, and b must be at least as large as a, because the
// loops take their bounds from a. Only width * 4 bytes of a row are read, which leaves out any
// padding at its end. An image without pixels would make the mean 0 / 0.
Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference d;
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < a.width() * 4; ++i) {
            const int delta = std::abs(int(a.constScanLine(y)[i]) - int(b.constScanLine(y)[i]));
            d.maximum = std::max(d.maximum, delta);
            total += delta;
        }
    }
    d.mean = double(total) / (double(a.width()) * a.height() * 4);
    return d;
}

// Overwrites four bytes in place, so the array must already reach offset + 4. The value 100000 is
// stored as 00 01 86 a0.
void putBigEndian32(QByteArray& bytes, qsizetype offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (24 - 8 * i));
}

// The length field counts the data alone, while the checksum covers the type and the data. An
// empty chunk such as IEND is therefore 12 bytes long: a length of 0, the type and the checksum. A
// wrong checksum would let a decoder reject the file before reaching what a test is about.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    putBigEndian32(chunk, 0, quint32(data.size()));
    chunk += QByteArray(type, 4) + data;
    const QByteArray crcInput = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    putBigEndian32(crc, 0,
                   quint32(crc32(0, reinterpret_cast<const Bytef*>(crcInput.constData()), uInt(crcInput.size()))));
    return chunk + crc;
}

// An 8-bit grey (or grey and alpha) PNG declaring width x height, written by
// hand. Its pixel data is real (all clear) only when `withRows` is set.
QByteArray handMadePng(quint32 width, quint32 height, bool withRows, bool withAlpha = false)
{
    // The last three bytes stay zero: deflate compression, the standard filter set and no
    // interlacing.
    QByteArray header(13, '\0');
    putBigEndian32(header, 0, width);
    putBigEndian32(header, 4, height);
    header[8] = 8; // bit depth
    header[9] = withAlpha ? 4 : 0; // grey and alpha, or grey
    // Each row starts with a filter byte, and zero means unfiltered. A grey row of 30000 pixels
    // takes 30001 bytes, and one of grey and alpha takes 60001.
    const qsizetype rowBytes = 1 + qsizetype(width) * (withAlpha ? 2 : 1);
    // Without rows, 16 bytes stand in for the pixels, so a header declaring 100000 x 100000 costs
    // no 10 GB buffer here.
    QByteArray raw = withRows ? QByteArray(qsizetype(height) * rowBytes, '\0') : QByteArray(16, '\0');
    // compressBound gives the worst case for the buffer. compress then stores the real length in
    // the same variable, and the array is cut to it so that no unused zeros end up in IDAT.
    uLongf compressedSize = compressBound(uLong(raw.size()));
    QByteArray compressed(qsizetype(compressedSize), '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
             reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
    compressed.resize(qsizetype(compressedSize));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed)
           + pngChunk("IEND", {});
}

// A failed encoding is recorded without ending the test, since a fatal assertion cannot be used in
// a function that returns a value. The caller then goes on with an empty array. The error text is
// evaluated only on failure, when there is an error to read.
QByteArray encoded(const QImage& image, ImageFileFormat format, double quality = 1.0)
{
    auto bytes = ImageCodecs::encode(image, format, quality);
    EXPECT_TRUE(bytes) << qPrintable(displayName(format)) << ": " << qPrintable(bytes.error().description);
    return bytes ? *bytes : QByteArray();
}

TEST(ImageCodecs, PngKeepsEveryPremultipliedByte)
{
    // The row is the alpha and the column the colour value, so the 65536 pixels take in each valid
    // pair of alpha and premultiplied value.
    QImage premultiplied(256, 256, QImage::Format_RGBA8888_Premultiplied);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            uchar* p = premultiplied.scanLine(alpha) + value * 4;
            // Colours are capped at alpha to stay valid. For alpha 100 and value 200 this gives c
            // = 100 and the pixel (100, 0, 33, 100). An encoder that divides by alpha must get
            // back to these same bytes when they are multiplied again.
            const int c = std::min(value, alpha);
            p[0] = uchar(c), p[1] = uchar(alpha - c), p[2] = uchar(c / 3), p[3] = uchar(alpha);
        }
    }
    const QByteArray bytes = encoded(premultiplied, ImageFileFormat::png);
    const auto decoded = ImageCodecs::decode(bytes);
    ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
    EXPECT_EQ(decoded->format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(differenceOf(*decoded, premultiplied).maximum, 0);

    // Equal pixels give equal bytes, whatever resolution the image carries:
    // edits are detected by comparing encodings.
    QImage otherResolution = premultiplied.copy();
    otherResolution.setDotsPerMeterX(5000);
    EXPECT_EQ(encoded(otherResolution, ImageFileFormat::png), bytes);
}

// Projects write PNG at a lower zlib level than exports; only the size may
// differ, never a pixel.
TEST(ImageCodecs, PngKeepsItsPixelsAtEveryCompressionLevel)
{
    const QImage image = sampleImage(64, 48, true);
    const QByteArray defaultLevel = encoded(image, ImageFileFormat::png);
    std::vector<qsizetype> sizes;
    for (int level = 0; level <= 9; ++level) {
        const auto bytes = ImageCodecs::encodePNG(image, level);
        ASSERT_TRUE(bytes) << level;
        const auto decoded = ImageCodecs::decode(*bytes);
        ASSERT_TRUE(decoded) << level;
        EXPECT_EQ(differenceOf(*decoded, image).maximum, 0) << level;
        sizes.push_back(bytes->size());
    }
    EXPECT_GT(sizes.front(), sizes.back()) << "level 0 stores, level 9 compresses";
    // The default must equal level 6, and a level above the range must act like 9. A null image
    // must yield an error and not an empty file.
    EXPECT_EQ(ImageCodecs::encodePNG(image, 6).value(), defaultLevel);
    EXPECT_EQ(ImageCodecs::encodePNG(image, 42).value(), ImageCodecs::encodePNG(image, 9).value());
    EXPECT_FALSE(ImageCodecs::encodePNG(QImage(), 3).has_value());
}

TEST(ImageCodecs, RoundTripsThroughEveryFormat)
{
    struct Case {
        ImageFileFormat format;
        double quality;
        bool translucent;
        bool noisy;
        int maximumDifference; // for lossless cases 0
        // Lossy cases set the maximum to 255, which no pair of bytes can exceed, so this average
        // alone decides them. They also use smooth samples, because noise is what lossy
        // compression discards first.
        double meanDifference;
    };
    const Case cases[] = {
        {ImageFileFormat::png, 1.0, true, true, 0, 0},      {ImageFileFormat::png, 1.0, false, true, 0, 0},
        {ImageFileFormat::tiff, 1.0, true, true, 0, 0},     {ImageFileFormat::webp, 1.0, true, true, 0, 0},
        {ImageFileFormat::webp, 0.8, true, false, 255, 3},  {ImageFileFormat::jpeg, 0.9, false, false, 255, 3},
        {ImageFileFormat::heic, 0.9, false, false, 255, 3}, {ImageFileFormat::heic, 0.9, true, false, 255, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 quality %2 %3")
                                    .arg(displayName(c.format))
                                    .arg(c.quality)
                                    .arg(c.translucent ? "translucent" : "opaque")));
        // A missing writer fails its own case and the loop goes on, so the remaining formats are
        // still tested.
        if (!ImageCodecs::canEncode(c.format)) {
            ADD_FAILURE() << "no writer";
            continue;
        }
        // Both sides are odd and not multiples of 8, so codecs that work in blocks or halve the
        // colour resolution have to fill and crop partial blocks at the right and bottom edges.
        const QImage original = sampleImage(37, 23, c.translucent, c.noisy);
        const QByteArray bytes = encoded(original, c.format, c.quality);
        EXPECT_EQ(sniffImageFileFormat(bytes), c.format);
        const auto decoded = ImageCodecs::decode(bytes);
        ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
        ASSERT_EQ(decoded->size(), original.size());
        ASSERT_EQ(decoded->format(), QImage::Format_RGBA8888_Premultiplied);
        const Difference d = differenceOf(*decoded, original);
        EXPECT_LE(d.maximum, c.maximumDifference);
        EXPECT_LE(d.mean, c.meanDifference);
    }
}

TEST(ImageCodecs, JpegWritesTranslucentPixelsOverBlack)
{
    QImage image(8, 8, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(255, 0, 0, 128)); // red at half alpha: premultiplied (128, 0, 0, 128)
    const auto decoded = ImageCodecs::decode(encoded(image, ImageFileFormat::jpeg, 1.0));
    ASSERT_TRUE(decoded);
    // JPEG has no alpha, so the pixel comes back opaque. Over black the red stays at its
    // premultiplied 128; over white it would be 255 with green at 127. The tolerance of 3 allows
    // for JPEG rounding, and a pixel inside the flat area avoids edge effects.
    const QRgb pixel = decoded->pixel(4, 4);
    EXPECT_NEAR(qRed(pixel), 128, 3);
    EXPECT_NEAR(qGreen(pixel), 0, 3);
    EXPECT_EQ(qAlpha(pixel), 255);
}

TEST(ImageCodecs, WrittenFilesAreTaggedSrgb)
{
    const QImage image = sampleImage(16, 16, true);
    for (ImageFileFormat format :
         {ImageFileFormat::png, ImageFileFormat::jpeg, ImageFileFormat::tiff, ImageFileFormat::webp}) {
        QByteArray bytes = encoded(image, format);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.read().colorSpace(), QColorSpace(QColorSpace::SRgb)) << qPrintable(displayName(format));
    }
    // For HEIC the colour tag is read through libheif itself, as the numeric nclx profile: BT.709
    // primaries with the sRGB transfer curve together describe sRGB.
    const QByteArray heic = encoded(image, ImageFileFormat::heic);
    heif_context* context = heif_context_alloc();
    // The context reads straight from the array, so heic must stay alive and unchanged until the
    // context is freed.
    ASSERT_EQ(heif_context_read_from_memory_without_copy(context, heic.constData(), size_t(heic.size()), nullptr).code,
              heif_error_Ok);
    heif_image_handle* handle = nullptr;
    ASSERT_EQ(heif_context_get_primary_image_handle(context, &handle).code, heif_error_Ok);
    heif_color_profile_nclx* nclx = nullptr;
    ASSERT_EQ(heif_image_handle_get_nclx_color_profile(handle, &nclx).code, heif_error_Ok);
    EXPECT_EQ(nclx->color_primaries, heif_color_primaries_ITU_R_BT_709_5);
    EXPECT_EQ(nclx->transfer_characteristics, heif_transfer_characteristic_IEC_61966_2_1);
    heif_nclx_color_profile_free(nclx);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

TEST(ImageCodecs, DecodingConvertsOtherColourSpacesToSrgb)
{
    // The PNG is written with Qt's own writer so that it carries the Display P3 profile.
    QImage p3(4, 4, QImage::Format_ARGB32);
    p3.fill(QColor(200, 100, 50));
    p3.setColorSpace(QColorSpace::DisplayP3);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(p3));

    const auto decoded = ImageCodecs::decode(bytes);
    ASSERT_TRUE(decoded);
    // A decoded image carries no colour space; its pixels are taken to be sRGB. Leaving the P3 tag
    // on converted pixels would make a later conversion shift them a second time.
    EXPECT_FALSE(decoded->colorSpace().isValid());
    QImage expected = p3.convertedToColorSpace(QColorSpace::SRgb);
    EXPECT_EQ(decoded->pixel(1, 1), expected.pixel(1, 1));
    // Guards the check above: if the chosen colour were the same in both spaces, a decoder that
    // ignored the profile would pass as well.
    EXPECT_NE(decoded->pixel(1, 1), p3.pixel(1, 1));
}

TEST(ImageFileFormat, SniffsFormatsFromLeadingBytes)
{
    struct Case {
        QByteArray bytes;
        std::optional<ImageFileFormat> format;
    };
    // Builds a file type box followed by 8 bytes that lie outside it. The size covers 4 bytes each
    // for size, type, major brand and minor version, plus the compatible brands: with "mif1heic"
    // it is 16 + 8 = 24.
    const auto ftyp = [](const char* major, const QByteArray& compatible) {
        QByteArray box(4, '\0');
        putBigEndian32(box, 0, quint32(16 + compatible.size()));
        return box + "ftyp" + major + QByteArray(4, '\0') + compatible + QByteArray(8, '\0');
    };
    // Explicit lengths keep the zero bytes inside the literals, which a plain C string would end
    // at. The brand mif1 only says that the file is a HEIF image, so there the compatible brands
    // decide: with heic it is accepted, with avif it is not. The truncated PNG signature and the
    // WAVE file show that a matching start is not enough.
    const Case cases[] = {
        {QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), ImageFileFormat::png},
        {QByteArray("\x89PNG\r\n\x1a", 7), std::nullopt},
        {QByteArray("\xff\xd8\xff\xe0", 4), ImageFileFormat::jpeg},
        {QByteArray("\xff\xd8\x00", 3), std::nullopt},
        {QByteArray("II*\0\x08\0\0\0", 8), ImageFileFormat::tiff},
        {QByteArray("MM\0*\0\0\0\x08", 8), ImageFileFormat::tiff},
        {QByteArray("II+\0\x08\0\0\0", 8), ImageFileFormat::tiff},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), ImageFileFormat::webp},
        {QByteArray("RIFF\0\0\0\0WAVEfmt ", 16), std::nullopt},
        {ftyp("heic", "mif1heic"), ImageFileFormat::heic},
        {ftyp("mif1", "mif1heic"), ImageFileFormat::heic},
        {ftyp("avif", "mif1miaf"), std::nullopt},
        {ftyp("mif1", "mif1avif"), std::nullopt},
        {ftyp("mp42", "isom"), std::nullopt},
        {QByteArray("GIF89a"), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sniffImageFileFormat(c.bytes), c.format) << c.bytes.toHex().toStdString();
}

TEST(ImageCodecs, RefusesDimensionsBeyondTheLimitsFromTheHeader)
{
    struct Case {
        quint32 width, height;
        bool allowed;
        bool withAlpha = false;
    };
    // Both limits are tested at their edges. A side of 30000 passes and 30001 does not, while
    // 20000 x 20000 has sides within bounds and fails on its 400 million pixels.
    const Case cases[] = {
        {100000, 100000, false}, {30001, 1, false}, {1, 30001, false},
        {20000, 20000, false},   {30000, 1, true},  {1, 30000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Real rows are supplied just for the sizes that must decode; the refused ones get a stub
        // that no decoder could turn into pixels.
        const auto decoded = ImageCodecs::decode(handMadePng(c.width, c.height, c.allowed, c.withAlpha));
        if (c.allowed) {
            ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
            EXPECT_EQ(decoded->size(), QSize(int(c.width), int(c.height)));
        } else {
            ASSERT_FALSE(decoded);
            // Only the header check reports tooLarge: the pixels were never asked for.
            EXPECT_EQ(decoded.error().kind, Kind::tooLarge);
            EXPECT_EQ(decoded.error().format, ImageFileFormat::png);
            EXPECT_TRUE(decoded.error().description.contains(QString::number(c.width)))
                << qPrintable(decoded.error().description);
        }
    }
    // Qt's own default (256 MB) would refuse a 16384 x 16384 RGBA layer that
    // the limits allow. PNG and TIFF no longer go through Qt's readers; JPEG does.
    ASSERT_TRUE(ImageCodecs::decode(encoded(sampleImage(4, 4, false), ImageFileFormat::jpeg)));
    // The limit is given in megabytes, hence the widening to 64 bits before scaling to bytes. At
    // four bytes per pixel, 16384 x 16384 needs 1024 MB.
    EXPECT_GE(qint64(QImageReader::allocationLimit()) * 1024 * 1024, ImageLimits::maximumPixelCount * 4);
}

TEST(ImageCodecs, RefusesPatchedJpegAndHeicHeaders)
{
    const QImage image = sampleImage(16, 16, false);
    // JPEG: the frame header (SOF0) gives height and width as 16-bit values.
    QByteArray jpeg = encoded(image, ImageFileFormat::jpeg);
    // From the marker, two bytes of length and one of sample precision follow, which puts the
    // height at offset 5 and the width at offset 7, high byte first. A search without a hit gives
    // -1, which the assertion below also stops.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = jpeg[sof + 7] = char(0xfd);
    jpeg[sof + 6] = jpeg[sof + 8] = char(0xe8); // 65000 x 65000
    const auto fromJpeg = ImageCodecs::decode(jpeg);
    ASSERT_FALSE(fromJpeg);
    EXPECT_EQ(fromJpeg.error().kind, Kind::tooLarge);

    // HEIC: the 'ispe' property gives the size of each coded image.
    QByteArray heic = encoded(image, ImageFileFormat::heic);
    qsizetype ispe = 0;
    int patched = 0;
    // From the type, four bytes of version and flags follow, then the width at offset 8 and the
    // height at 12. Each occurrence is patched, because a file may hold several and changing one
    // would not show which the decoder goes by. The search ends when indexOf returns -1.
    while ((ispe = heic.indexOf("ispe", ispe)) > 0) {
        putBigEndian32(heic, ispe + 8, 100000);
        putBigEndian32(heic, ispe + 12, 100000);
        ++patched;
        ispe += 4;
    }
    ASSERT_GT(patched, 0);
    const auto fromHeic = ImageCodecs::decode(heic);
    ASSERT_FALSE(fromHeic);
    EXPECT_EQ(fromHeic.error().kind, Kind::tooLarge) << qPrintable(fromHeic.error().description);
}

TEST(ImageCodecs, TruncatedFilesAreErrorsNotPartialImages)
{
    const QImage image = sampleImage(24, 24, true);
    for (ImageFileFormat format : allImageFileFormats) {
        const QByteArray bytes = encoded(image, format, 0.9);
        // Limits the number of cuts for larger files: 1200 bytes are cut at every 4th byte, while
        // a file under 600 bytes is cut at every length. Length 0 tests empty input, and the whole
        // file is left out because it must decode.
        const qsizetype step = std::max<qsizetype>(1, bytes.size() / 300);
        for (qsizetype length = 0; length < bytes.size(); length += step) {
            const auto decoded = ImageCodecs::decode(QByteArrayView(bytes).first(length));
            ASSERT_FALSE(decoded) << qPrintable(displayName(format)) << " cut to " << length << " of " << bytes.size();
        }
    }
}

TEST(ImageCodecs, TruncatedJpegNamesTheProblem)
{
    const QByteArray jpeg = encoded(sampleImage(64, 64, false), ImageFileFormat::jpeg);
    // Dropping the last third removes the end marker too. This gives the wording for a file that
    // just stops, unlike the "damaged" one for a file that is closed properly but lacks data.
    const auto decoded = ImageCodecs::decode(jpeg.first(jpeg.size() * 2 / 3));
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, Kind::malformed);
    EXPECT_EQ(decoded.error().description,
              QStringLiteral("The JPEG image cannot be decoded: the data ends before the end-of-image marker."));
}

// A JPEG whose scan stops short, or whose header promises far more than its
// data holds, is damaged: readers fill the rest with grey and call it done.
TEST(ImageCodecs, JpegWithMissingScanDataIsDamaged)
{
    const QByteArray jpeg = encoded(sampleImage(64, 48, false), ImageFileFormat::jpeg);
    const qsizetype sos = jpeg.indexOf(QByteArray("\xff\xda", 2));
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sos, 0);
    ASSERT_GT(sof, 0);
    // The segment length counts its own two bytes but not the marker, so the compressed data
    // starts at marker + 2 + length. With a length of 12 that is 14 bytes after the marker.
    const qsizetype data = sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
    // Keeps half of the compressed data, leaving out the old end marker, and appends a new one.
    // The marker structure is then complete, and the gap can be found only by decoding the scan.
    QByteArray cut = jpeg.left(data + (jpeg.size() - 2 - data) / 2) + QByteArray("\xff\xd9", 2);
    QByteArray promised = jpeg;
    // 0x3e80 is 16000. This size has to be within the limits, otherwise the result would be
    // tooLarge and the missing data would not be tested.
    promised[sof + 5] = promised[sof + 7] = char(0x3e);
    promised[sof + 6] = promised[sof + 8] = char(0x80); // 16000 x 16000
    for (const auto& [name, bytes] :
         {std::pair{"scan cut short, then an end marker", cut}, std::pair{"16000 x 16000 in the header", promised}}) {
        SCOPED_TRACE(name);
        const auto decoded = ImageCodecs::decode(bytes);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, Kind::malformed);
        EXPECT_TRUE(decoded.error().description.contains(QStringLiteral("damaged")))
            << qPrintable(decoded.error().description);
    }
    // The untouched file must decode, which shows that the errors above come from the two changes.
    EXPECT_TRUE(ImageCodecs::decode(jpeg));
}

// Uses Qt's writer directly, because the codec under test writes baseline files, as the searches
// for the ff c0 marker show. The conversion to RGB888 drops the alpha channel, which JPEG cannot
// hold.
QByteArray progressiveJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(image.convertToFormat(QImage::Format_RGB888)));
    return bytes;
}

// A progressive file is read whole before its first row comes out, so a
// cut anywhere in its scans (inside one, or between two) must be found
// then too, and a cut between scans draws no warning from the decoder.
TEST(ImageCodecs, ProgressiveJpegCutShortIsDamaged)
{
    const QByteArray jpeg = progressiveJpeg(sampleImage(96, 64, false));
    std::vector<qsizetype> scans;
    // Searching for the two bytes is reliable within scans, because compressed data follows a
    // literal ff with 00 and so cannot contain a false ff da.
    for (qsizetype at = jpeg.indexOf(QByteArray("\xff\xda", 2)); at >= 0;
         at = jpeg.indexOf(QByteArray("\xff\xda", 2), at + 1))
        scans.push_back(at);
    ASSERT_GT(scans.size(), 2u);
    ASSERT_TRUE(ImageCodecs::decode(jpeg));
    // The first scan's start is left out of these cuts, since a cut there would leave a file with
    // no picture data at all.
    std::vector<qsizetype> cuts(scans.begin() + 1, scans.end()); // at a scan's start
    const qsizetype step = std::max<qsizetype>(1, (jpeg.size() - scans.front()) / 40);
    // Starting 16 bytes in gets past the scan header, and stopping before the last two bytes keeps
    // the end marker out, so each cut removes real scan data.
    for (qsizetype at = scans.front() + 16; at < jpeg.size() - 2; at += step)
        cuts.push_back(at);
    for (qsizetype at : cuts) {
        const auto decoded = ImageCodecs::decode(jpeg.left(at) + QByteArray("\xff\xd9", 2));
        ASSERT_FALSE(decoded) << "cut at " << at << " of " << jpeg.size();
        EXPECT_EQ(decoded.error().kind, Kind::malformed);
    }
}

// A Huffman table that holds more codes than a table may: libjpeg stops
// before the first row, in the header, or for a progressive file (read
// whole first) between two scans, and the reader after it says nothing of
// why. The file is damaged, in libjpeg's words.
TEST(ImageCodecs, JpegWithABogusTableSaysWhyItIsDamaged)
{
    const QImage image = sampleImage(96, 64, false);
    const QByteArray baseline = encoded(image, ImageFileFormat::jpeg);
    const QByteArray progressive = progressiveJpeg(image);
    const QByteArray dht("\xff\xc4", 2);
    const QByteArray sos("\xff\xda", 2);
    const struct {
        const char* what;
        QByteArray bytes;
        qsizetype table;
    } cases[] = {
        {"the first table of the header", baseline, baseline.indexOf(dht)},
        {"a table between the scans of a progressive file", progressive,
         progressive.indexOf(dht, progressive.indexOf(sos) + 2)},
    };
    for (const auto& [what, bytes, table] : cases) {
        SCOPED_TRACE(what);
        ASSERT_GT(table, 0);
        ASSERT_TRUE(ImageCodecs::decode(bytes));
        // After the marker, the length and the class and index byte: the
        // counts of codes of each length, which may add up to 256.
        QByteArray bogus = bytes;
        // Two counts of 255 make at least 510 codes, whatever the other counts are, so the table
        // breaks the limit of 256 in both files.
        bogus[table + 5] = bogus[table + 6] = char(0xff);
        const auto decoded = ImageCodecs::decode(bogus);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, Kind::malformed);
        EXPECT_EQ(
            decoded.error().description,
            QStringLiteral("The JPEG image cannot be decoded: the file is damaged (Bogus Huffman table definition)."));
    }
}

// What libjpeg does not read, patched into the frame header of a whole
// file: another sample precision, the lossless process. Not damage, and
// said in libjpeg's words rather than left to a reader that has none.
TEST(ImageCodecs, JpegOfAKindLibjpegDoesNotReadSaysWhich)
{
    const QByteArray jpeg = encoded(sampleImage(32, 32, false), ImageFileFormat::jpeg);
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    QByteArray twelveBits = jpeg;
    // Offset 4 holds the sample precision, after the marker and the two length bytes. In the
    // lossless copy, the second marker byte changes from c0 to c3. The rest of each file stays
    // whole, so neither can be reported as damaged.
    twelveBits[sof + 4] = char(12);
    QByteArray lossless = jpeg;
    lossless[sof + 1] = char(0xc3);
    for (const auto& [bytes, reason] : {std::pair{twelveBits, "Unsupported JPEG data precision 12"},
                                        std::pair{lossless, "Unsupported JPEG process: SOF type 0xc3"}}) {
        SCOPED_TRACE(reason);
        const auto decoded = ImageCodecs::decode(bytes);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, Kind::unsupportedFormat);
        EXPECT_EQ(decoded.error().description,
                  QStringLiteral("The JPEG image is of a kind this system does not read: libjpeg says \u201c%1\u201d.")
                      .arg(QLatin1String(reason)));
    }
}

// Arithmetic coding at quality 90: one sequential scan, or the standard
// progression.
QByteArray arithmeticJpeg(const QImage& image, bool progressive)
{
    return test::arithmeticCoded(image, {"", 90, progressive});
}

// Arithmetic-coded data may run into the next marker, the decoder reading
// zeros from there, so the last scan cut short and closed with an end
// marker draws no warning. Every cut is damage, whatever the coding; whole
// files are whole, those whose scans end in a run of zero bytes that the
// encoder left off too (a flat bottom half, a ramp's refinement scans).
TEST(ImageCodecs, ArithmeticJpegCutShortIsDamaged)
{
    QImage flatBottom = sampleImage(96, 64, false);
    // Filling whole rows with ff makes them opaque white, alpha included, so the rows from 24 down
    // compress to almost nothing.
    for (int y = 24; y < flatBottom.height(); ++y)
        std::memset(flatBottom.scanLine(y), 0xff, std::size_t(flatBottom.bytesPerLine()));
    QImage ramp(400, 300, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 300, 128));
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        for (const QImage& whole : {flatBottom, ramp}) {
            const QByteArray jpeg = arithmeticJpeg(whole, progressive);
            const auto decoded = ImageCodecs::decode(jpeg);
            EXPECT_TRUE(decoded) << qPrintable(decoded.error().description);
        }
        const QByteArray jpeg = arithmeticJpeg(sampleImage(96, 64, false), progressive);
        // Makes sure the input is what the test needs: ff c9 marks a sequential arithmetic-coded
        // frame and ff ca a progressive one. A Huffman-coded file would pass the cuts below
        // without testing arithmetic decoding.
        ASSERT_TRUE(jpeg.contains(QByteArray(progressive ? "\xff\xca" : "\xff\xc9", 2)));
        const auto whole = ImageCodecs::decode(jpeg);
        ASSERT_TRUE(whole) << qPrintable(whole.error().description);
        const qsizetype first = jpeg.indexOf(QByteArray("\xff\xda", 2));
        const qsizetype last = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
        const qsizetype lastScanData = last + 2 + ((uchar(jpeg[last + 2]) << 8) | uchar(jpeg[last + 3]));
        std::vector<qsizetype> cuts;
        // Collects the starts of the second and later scans. A sequential file has one scan, so
        // nothing is added and its cuts come from the stepped loop below.
        for (qsizetype at = jpeg.indexOf(QByteArray("\xff\xda", 2), first + 1); at >= 0;
             at = jpeg.indexOf(QByteArray("\xff\xda", 2), at + 1))
            cuts.push_back(at);
        // Whole files make the decoder read a few zeros past their data
        // too: a cut in the last few bytes is not told apart.
        const qsizetype step = std::max<qsizetype>(1, (jpeg.size() - first) / 40);
        for (qsizetype at = first + 16; at < jpeg.size() - 16; at += step)
            cuts.push_back(at);
        for (qsizetype at : cuts) {
            // Without the end marker the file simply stops; with it the marker structure looks
            // complete. Both have to be refused.
            for (const bool closed : {false, true}) {
                const auto decoded =
                    ImageCodecs::decode(jpeg.left(at) + (closed ? QByteArray("\xff\xd9", 2) : QByteArray()));
                ASSERT_FALSE(decoded) << "cut at " << at << " of " << jpeg.size() << (closed ? ", closed" : "");
                EXPECT_EQ(decoded.error().kind, Kind::malformed);
                // Closed inside the last scan's data, the walk of the segments
                // passes it: the data itself is damaged.
                if (closed && at > lastScanData) {
                    EXPECT_TRUE(decoded.error().description.contains(QStringLiteral("damaged")))
                        << qPrintable(decoded.error().description);
                }
            }
        }
    }
}

// Writes the low bytes of the value, high byte first: 300 in two bytes is 01 2c. A value too large
// for the width loses its upper bytes without notice, and the width may not exceed 4, as a 32-bit
// value cannot be shifted by 32.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char(value >> (8 * i));
    return out;
}

// The size field includes the 8 bytes of size and type, so an empty box says 8. The type must be
// four characters long.
QByteArray isoBox(const char* type, const QByteArray& body)
{
    return bigEndian(quint32(8 + body.size()), 4) + QByteArray(type, 4) + body;
}

// A full box starts its body with one byte of version and three of flags. Shifting the version by
// 24 puts it in the top byte and leaves the flags at zero.
QByteArray isoFullBox(const char* type, int version, const QByteArray& body)
{
    return isoBox(type, bigEndian(quint32(version) << 24, 4) + body);
}

// A HEIC whose primary item is a grid of `columns` x `rows` tiles of
// `tile` pixels making `grid` pixels, the grid's own size box saying
// `declared`. The tiles hold no real picture: what is checked here is
// decided before any tile is decoded.
QByteArray heicGrid(QSize grid, int columns, int rows, QSize tile, QSize declared)
{
    const int tiles = columns * rows;
    // The payload of the grid item: version 0, then flags of 1 to select 32-bit sizes, since 16
    // bits are not needed here but must not be assumed by the reader. Rows and columns are stored
    // less one in a byte, so either may be 1 to 256.
    const QByteArray gridData = QByteArray(1, '\0') + QByteArray(1, '\1') + char(rows - 1) + char(columns - 1)
                                + bigEndian(quint32(grid.width()), 4) + bigEndian(quint32(grid.height()), 4);
    QByteArray infos = bigEndian(quint32(tiles + 1), 2);
    // One reference entry from item 1, the grid, to its tiles. The order of the ids sets where
    // each tile goes, row by row.
    QByteArray references = bigEndian(1, 2) + bigEndian(quint32(tiles), 2);
    // Properties are linked to items by their position in ipco, counting from 1. The grid item
    // gets property 1, the declared size, and the tiles get property 2.
    QByteArray associations = bigEndian(quint32(tiles + 1), 4) + bigEndian(1, 2) + char(1) + char(1);
    // The byte 0x44 gives 4-byte offsets and lengths, and the zero after it means no base offset
    // or index. The grid's entry uses construction method 1, so its offset 0 counts from the start
    // of idat.
    QByteArray locations = QByteArray(1, char(0x44)) + QByteArray(1, '\0') + bigEndian(quint32(tiles + 1), 2)
                           + bigEndian(1, 2) + bigEndian(1, 2) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(0, 4)
                           + bigEndian(quint32(gridData.size()), 4);
    infos += isoFullBox("infe", 2, bigEndian(1, 2) + bigEndian(0, 2) + "grid" + QByteArray(1, '\0'));
    for (int i = 0; i < tiles; ++i) {
        // Item 1 is the grid, so tiles are numbered from 2. The infe, dimg, ipma and iloc entries
        // must agree on these ids, or the reader would fail on a broken reference and not on the
        // sizes under test.
        const quint32 id = quint32(i + 2);
        infos += isoFullBox("infe", 2, bigEndian(id, 2) + bigEndian(0, 2) + "hvc1" + QByteArray(1, '\0'));
        references += bigEndian(id, 2);
        associations += bigEndian(id, 2) + char(1) + char(2);
        // Tiles use construction method 0, where offsets count from the start of the file. They
        // share one 16-byte extent.
        locations +=
            bigEndian(id, 2) + bigEndian(0, 2) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(0, 4) + bigEndian(16, 4);
    }
    const auto ispe = [](QSize size) {
        return isoFullBox("ispe", 0, bigEndian(quint32(size.width()), 4) + bigEndian(quint32(size.height()), 4));
    };
    // The two ispe boxes must keep this order, declared first and tile second, because the
    // associations refer to them by position. Swapping them would give the grid the tile's size.
    const QByteArray meta = isoFullBox(
        "meta", 0,
        isoFullBox("hdlr", 0, bigEndian(0, 4) + "pict" + QByteArray(13, '\0')) + isoFullBox("pitm", 0, bigEndian(1, 2))
            + isoFullBox("iinf", 0, infos) + isoFullBox("iref", 0, isoBox("dimg", references))
            + isoBox("iprp", isoBox("ipco", ispe(declared) + ispe(tile)) + isoFullBox("ipma", 0, associations))
            + isoBox("idat", gridData) + isoFullBox("iloc", 1, locations));
    return isoBox("ftyp", QByteArray("heic") + bigEndian(0, 4) + "mif1heic") + meta
           + isoBox("mdat", QByteArray(16, '\0'));
}

TEST(ImageCodecs, HeicGridsAreDamagedWhenTheirTilesOrSizesDisagree)
{
    if (!ImageCodecs::canDecode(ImageFileFormat::heic))
        GTEST_SKIP() << "no HEIC reader";
    // The grid payload, the size box and the tile area can each contradict the others. Two
    // 64-pixel tiles cover 128 of 300 columns, for example. A size beyond the limits must give
    // tooLarge whether it stands in the grid or in the size box, so checking one of them is not
    // enough.
    const struct {
        const char* name;
        QByteArray heic;
        Kind kind;
        const char* words; // in the description
    } cases[] = {
        {"one 64 x 64 tile for 16000 x 16000", heicGrid({16000, 16000}, 1, 1, {64, 64}, {16000, 16000}),
         Kind::malformed, "do not cover"},
        {"two tiles short of the width", heicGrid({300, 64}, 2, 1, {64, 64}, {300, 64}), Kind::malformed,
         "do not cover"},
        {"a grid larger than its size box", heicGrid({16000, 16000}, 1, 1, {16000, 16000}, {64, 64}), Kind::malformed,
         "size box"},
        {"a size box beyond the limits over a small grid", heicGrid({64, 64}, 1, 1, {64, 64}, {40000, 40000}),
         Kind::tooLarge, "40000"},
        {"a grid beyond the limits in a small size box", heicGrid({40000, 64}, 1, 1, {64, 64}, {64, 64}),
         Kind::tooLarge, "40000"},
        {"grid and size box agreeing beyond the limits", heicGrid({40000, 40000}, 1, 1, {40000, 40000}, {40000, 40000}),
         Kind::tooLarge, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = ImageCodecs::decode(c.heic);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind) << qPrintable(decoded.error().description);
        EXPECT_TRUE(decoded.error().description.contains(QLatin1String(c.words)))
            << qPrintable(decoded.error().description);
    }
}

// Damaged files: every outcome is an error or a whole image within the
// limits, never a crash (run under the sanitizers to catch more).
TEST(ImageCodecs, SurvivesCorruptedBytes)
{
    const QImage image = sampleImage(20, 12, true);
    std::mt19937 random(2024);
    for (ImageFileFormat format : allImageFileFormats) {
        const QByteArray original = encoded(image, format, 0.9);
        for (int round = 0; round < 60; ++round) {
            QByteArray bytes = original;
            const int flips = 1 + int(random() % 8);
            // The count is an upper bound on the change: a position may be drawn twice, and the
            // new byte may equal the old one.
            for (int i = 0; i < flips; ++i)
                bytes[qsizetype(random() % quint32(bytes.size()))] = char(random());
            const auto decoded = ImageCodecs::decode(bytes);
            // Success is allowed, as damage may hit a byte that does not matter or just change
            // some pixels. What must hold is that a decoded image stays within the size limits.
            if (decoded) {
                EXPECT_TRUE(ImageLimits::allows(decoded->width(), decoded->height()));
            }
        }
    }
}

TEST(ImageCodecs, DecodesFilesByContentAndReportsUnreadableOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage image = sampleImage(9, 7, true);

    const QString misnamed = dir.filePath(QStringLiteral("photo.jpg")); // holds a PNG
    QFile file(misnamed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded(image, ImageFileFormat::png));
    // Closing flushes the buffered bytes; decoding before that could find an incomplete file.
    file.close();
    const auto decoded = ImageCodecs::decodeFile(misnamed);
    ASSERT_TRUE(decoded) << qPrintable(decoded.error().description);
    // A difference of zero also shows that the content decided the reader and not the jpg suffix.
    EXPECT_EQ(differenceOf(*decoded, image).maximum, 0);

    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    const auto absent = ImageCodecs::decodeFile(missing);
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().kind, Kind::unreadableFile);
    EXPECT_TRUE(absent.error().description.contains(missing));

    // A sparse file beyond the size limit is refused before it is read.
    QFile huge(dir.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit tests its exact edge. Resizing sets the length without writing data,
    // so the file takes little disk space where sparse files are supported.
    ASSERT_TRUE(huge.resize(ImageLimits::maximumEncodedFileSize + 1));
    huge.close();
    const auto tooLarge = ImageCodecs::decodeFile(huge.fileName());
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().kind, Kind::tooLarge);

    const auto text = ImageCodecs::decode(QByteArrayView("not an image"));
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind, Kind::unrecognizedFormat);
}

TEST(ImageCodecs, EncodingRefusesWhatItCannotWrite)
{
    EXPECT_EQ(ImageCodecs::encode(QImage(), ImageFileFormat::png).error().kind, Kind::encodingFailed);
    // NaN makes every ordered comparison false, so clamping the quality to a range would let it
    // through; it has to be refused explicitly.
    EXPECT_EQ(ImageCodecs::encode(sampleImage(2, 2, false), ImageFileFormat::jpeg, std::nan("")).error().kind,
              Kind::encodingFailed);
    // Here a missing reader or writer is a failure, HEIC included, while the grid test merely
    // skips itself when HEIC cannot be read.
    for (ImageFileFormat format : allImageFileFormats) {
        EXPECT_TRUE(ImageCodecs::canDecode(format)) << qPrintable(displayName(format));
        EXPECT_TRUE(ImageCodecs::canEncode(format)) << qPrintable(displayName(format));
    }
}

} // namespace
} // namespace nilt
