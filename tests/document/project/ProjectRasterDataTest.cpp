/*
 * Checks that image bytes from a project are accepted only when they decode to a usable bitmap,
 * and that bitmaps written as PNG come back unchanged. Small helpers build the input: hand-made
 * PNG chunks for headers that promise pixels they do not have, Qt's image writer for other
 * formats, and a six-pixel bitmap with varied transparency. The tests pass these through pngData
 * and ImageEditorProjectRasterData::image, both of which return an empty optional on failure.
 */
#include "document/import/ImagePNGData.h"
#include "document/project/ImageEditorProjectRasterData.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

namespace nilt {
namespace {

// Builds one PNG chunk: length, type, data and checksum. The length counts the data alone while
// the CRC covers type and data, so a 13-byte header makes a chunk of 4 + 4 + 13 + 4 = 25 bytes.
// Both numbers are big-endian, as PNG requires.
QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), bytes.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                          crc.data());
    return bytes + body + crc;
}

// A PNG signature and a well-formed header declaring the given size, with
// no pixel data behind it.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // The last three bytes, for compression, filter and interlacing, stay zero, which are valid
    // values. The header is thus well formed, and a refusal has to come from the size or the lack
    // of pixels.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", {});
}

// Returns empty bytes when Qt cannot write the format, for instance because no plugin provides it.
// Callers must check for that before using the result.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

QImage sampleBitmap()
{
    // Opaque, transparent and partly transparent premultiplied pixels.
    QImage image(3, 2, workingFormat);
    // In each pixel the first three bytes do not exceed the fourth, the alpha, as premultiplied
    // data demands. PNG stores straight alpha, so 10 at alpha 40 becomes 63.75, rounded to 64, and
    // 64 * 40 / 255 is 10.04, which rounds back to 10.
    const uchar pixels[2][12] = {
        {255, 0, 0, 255, 0, 0, 0, 0, 10, 20, 30, 40},
        {128, 128, 128, 255, 0, 100, 0, 200, 1, 1, 1, 1},
    };
    for (int y = 0; y < 2; ++y)
        std::memcpy(image.scanLine(y), pixels[y], 12);
    return image;
}

TEST(ProjectRasterData, RefusesWhatIsNoUsableBitmap)
{
    const QByteArray png = *pngData(PlatformImage(sampleBitmap()));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The 30001 by 1 header has a small area, so it tests the limit on a side by itself. Cutting
    // 20 bytes removes the 12-byte end chunk and 8 bytes of the chunk before it.
    const Case cases[] = {
        {"empty", {}},
        {"text", QByteArray("not an image at all")},
        {"zero by zero", pngHeaderOnly(0, 0)},
        {"header beyond the limits", pngHeaderOnly(100000, 100000)},
        {"side beyond the limits", pngHeaderOnly(30001, 1)},
        {"header without pixels", pngHeaderOnly(4, 4)},
        {"truncated", png.left(png.size() - 20)},
        {"PNG signature on other bytes", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ImageEditorProjectRasterData::image(c.bytes).has_value()) << c.name;
}

TEST(ProjectRasterData, PNGRoundTripKeepsSizeAndPixels)
{
    const QImage bitmap = sampleBitmap();
    const auto png = pngData(PlatformImage(bitmap));
    ASSERT_TRUE(png.has_value());
    const auto image = ImageEditorProjectRasterData::image(*png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size, QSizeF(3, 2));
    // Must hold before the bytes are compared, since the loop assumes rows of three pixels with
    // four bytes each.
    ASSERT_EQ(image->bitmap.format(), workingFormat);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(image->bitmap.constScanLine(y)[x], bitmap.constScanLine(y)[x]) << x / 4 << "," << y;

    QImage one(1, 1, workingFormat);
    one.fill(Qt::white);
    const auto single = ImageEditorProjectRasterData::image(*pngData(PlatformImage(one)));
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->bitmap.size(), QSize(1, 1));

    // Equal bitmaps encode to equal bytes; an image without a bitmap has none.
    EXPECT_EQ(pngData(PlatformImage(bitmap)), pngData(PlatformImage(bitmap.copy())));
    EXPECT_FALSE(pngData(PlatformImage(QSizeF(4, 4), QImage())).has_value());
}

TEST(ProjectRasterData, AcceptsTIFFAndJPEGButNoOtherFormat)
{
    // The image has no alpha because JPEG cannot store it. JPEG is also lossy, so the loop below
    // compares sizes and not pixels.
    QImage opaque(5, 4, QImage::Format_RGB32);
    opaque.fill(QColor(40, 80, 120));
    const QByteArray tiff = encoded(opaque, "tiff");
    const QByteArray jpeg = encoded(opaque, "jpeg");
    ASSERT_FALSE(tiff.isEmpty());
    ASSERT_FALSE(jpeg.isEmpty());
    for (const QByteArray& bytes : {tiff, jpeg}) {
        const auto image = ImageEditorProjectRasterData::image(bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->bitmap.size(), QSize(5, 4));
    }
    for (const char* format : {"bmp", "webp", "gif"}) {
        const QByteArray bytes = encoded(opaque, format);
        // Formats that Qt cannot encode here are skipped, so how many formats this loop really
        // tests depends on the installed plugins.
        if (!bytes.isEmpty()) {
            EXPECT_FALSE(ImageEditorProjectRasterData::image(bytes).has_value()) << format;
        }
    }
}

} // namespace
} // namespace nilt
