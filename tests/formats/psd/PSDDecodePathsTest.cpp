// The fast decoding paths give the bytes the plain ones give: whole zlib
// streams, streams only zlib takes, packed composites stepped over, and
// layer bitmaps large enough for their own buffers.
#include "PSDTestFiles.h"

#include "formats/psd/PSDChannelDecoding.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDReader.h"
#include "platform/StraightAlpha.h"

#include <gtest/gtest.h>

#include <QImage>

#include <zlib.h>

namespace nilt {
namespace {

using namespace test::psd;
using namespace PSDByteWriting;

// A gradient with noise: deflate finds matches and literals both.
QByteArray noisyPlane(qsizetype size)
{
    // May start uninitialized because the loop writes each byte.
    QByteArray plane(size, Qt::Uninitialized);
    // A fixed seed makes the bytes repeatable from run to run.
    std::uint32_t state = 7;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        // The gradient climbs from 0 to 255 over 2048 bytes, and the top three bits of the state
        // add 0 to 7. The sum may pass 255 and wraps in the cast: 255 + 7 is stored as 6.
        plane[i] = char((i % 2048) / 8 + int(state >> 29));
    }
    return plane;
}

QByteArray zlibStream(const QByteArray& plain)
{
    QByteArray out(qsizetype(compressBound(uLong(plain.size()))), '\0');
    // Goes in as the room available and comes back as the stream's length, to which the buffer is
    // then cut.
    uLongf size = uLongf(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
              uLong(plain.size()), 6);
    out.resize(qsizetype(size));
    return out;
}

// Turns the decoder's PSDCodecFailure into an empty result, so a case can compare bytes or expect
// failure. Other exceptions pass through. The buffer has exactly the length asked for, so the
// decoder must stop there even if the stream holds more.
std::optional<QByteArray> inflated(const QByteArray& stream, qsizetype length)
{
    QByteArray out(length, '\0');
    try {
        PSDChannelDecoding::inflate(stream, reinterpret_cast<uchar*>(out.data()), length);
    } catch (const PSDCodecFailure&) {
        return std::nullopt;
    }
    return out;
}

TEST(PSDDecodePaths, EveryStreamFormInflatesToTheSameBytes)
{
    // Over 2 MB, so the plane spans whole huge pages.
    const QByteArray plane = noisyPlane(qsizetype(3) << 20);
    const QByteArray stream = zlibStream(plane);
    QByteArray badChecksum = stream;
    // The last byte belongs to the Adler-32 checksum in the stream's trailer. The compressed data
    // is untouched, and the plane is still expected from it.
    badChecksum[badChecksum.size() - 1] = char(badChecksum[badChecksum.size() - 1] ^ 0x5a);
    // Holds 100 bytes more than the plane; they must be left out without failing the decode.
    const QByteArray longer = zlibStream(plane + QByteArray(100, 'x'));
    // Strips zlib's two-byte header and four-byte checksum, 6 bytes in all, and leaves the bare
    // deflate data.
    const QByteArray raw = stream.mid(2, stream.size() - 6);
    const struct {
        const char* name;
        QByteArray stream;
    } cases[] = {{"zlib", stream}, {"bad checksum", badChecksum}, {"longer than the plane", longer}, {"raw", raw}};
    for (const auto& c : cases)
        EXPECT_EQ(inflated(c.stream, plane.size()), plane) << c.name;
    // Output the plane cannot be filled from still fails.
    EXPECT_FALSE(inflated(zlibStream(plane.first(plane.size() - 1)), plane.size()));
    EXPECT_FALSE(inflated(stream.first(stream.size() / 2), plane.size()));
}

// One PackBits row of `width` bytes of one value.
QByteArray packedRow(int width, char value)
{
    QByteArray row;
    // A PackBits run covers at most 128 bytes, so a width of 300 becomes runs of 128, 128 and 44.
    for (int left = width; left > 0; left -= 128) {
        const int run = std::min(left, 128);
        // A run of n is coded as 1 - n: four bytes give -3, or 0xFD. A last run of one gives 0,
        // which PackBits reads as one literal byte, so the row stays valid.
        row.append(char(1 - run));
        row.append(value);
    }
    return row;
}

TEST(PSDDecodePaths, APackedCompositeBesideLayersKeepsItsExtraChannel)
{
    File file;
    file.channels = 5;
    // A negative layer count marks the composite's first channel after the colours as the merged
    // transparency. Of the five channels only the last is then an extra one.
    file.negativeCount = true;
    Layer layer;
    layer.bottom = 4;
    layer.right = 4;
    // The planes hold 39 for transparency and 40, 41 and 42 for the colours, so a mixed-up channel
    // would show; red is checked for 40 below.
    for (const std::int16_t id : {-1, 0, 1, 2})
        layer.channels.push_back({id, plane(16, std::uint8_t(40 + id))});
    file.layers = std::vector<Layer>{layer};
    file.resources = resource(1006, QByteArray("\x02 x\0", 4));
    // Colour and transparency rows that would not unpack (a literal longer
    // than its row) are stepped over by their counts; the extra channel's
    // rows unpack.
    QByteArray data;
    appendUInt16(data, 1);
    const QByteArray broken("\x7f\x01", 2);
    const QByteArray extra = packedRow(4, char(0x33));
    // All 20 row counts come before any row, channel by channel. A reader finds the extra
    // channel's rows by adding up the counts of the 16 rows before them.
    for (int c = 0; c < 5; ++c) {
        for (int row = 0; row < 4; ++row)
            appendUInt16(data, std::uint16_t(c < 4 ? broken.size() : extra.size()));
    }
    for (int c = 0; c < 5; ++c) {
        for (int row = 0; row < 4; ++row)
            data.append(c < 4 ? broken : extra);
    }
    file.imageData = data;
    const auto parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    // A second entry here would mean that the transparency channel had been taken for an extra
    // one.
    ASSERT_EQ(parsed->alphaChannels.size(), 1u);
    const auto& mask = parsed->alphaChannels[0].mask;
    ASSERT_EQ(mask.alpha.size(), 16u);
    for (const std::uint8_t value : mask.alpha)
        EXPECT_EQ(value, 0x33);
    ASSERT_EQ(parsed->layers.size(), 1u);
    EXPECT_EQ(parsed->layers[0].channels.red, plane(16, 40));

    // Without layers the same rows are the image and must unpack.
    file.layers.reset();
    file.negativeCount = false;
    EXPECT_FALSE(PSDReader::parse(build(file)));
}

TEST(PSDDecodePaths, ALargeLayerBitmapHoldsItsPixelsAndCopiesOnWrite)
{
    constexpr int width = 2048, height = 1100;
    File file;
    file.width = width;
    file.height = height;
    Layer layer;
    layer.bottom = height;
    layer.right = width;
    // Red alone varies from pixel to pixel, so it shows whether a pixel comes from the right
    // place; the other channels are constant.
    const QByteArray red = noisyPlane(qsizetype(width) * height);
    layer.channels = {
        {-1, plane(width * height, 128)}, {0, red}, {1, plane(width * height, 20)}, {2, plane(width * height, 255)}};
    file.layers = std::vector<Layer>{layer};
    // Two zero bytes for raw compression, then three full planes of zeros for the composite.
    file.imageData = QByteArray(2, '\0') + QByteArray(qsizetype(3) * width * height, '\0');
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("large.psd"));
    ASSERT_TRUE(document);
    const QImage bitmap = document->layers.back().image.bitmap;
    ASSERT_EQ(bitmap.size(), QSize(width, height));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGBA8888_Premultiplied);
    // The first pixel, one inside and the very last, so a wrong row offset or a short end would be
    // noticed.
    for (const QPoint at : {QPoint(0, 0), QPoint(1234, 567), QPoint(width - 1, height - 1)}) {
        const uchar* pixel = bitmap.constScanLine(at.y()) + 4 * at.x();
        // The plane has no row padding, so (1234, 567) is byte 567 * 2048 + 1234 = 1162450.
        const uchar straight[4] = {uchar(red[qsizetype(at.y()) * width + at.x()]), 20, 255, 128};
        uchar expected[4];
        // The expected pixel goes through the project's own premultiply routine, which allows an
        // exact comparison without a rounding margin.
        premultiplyRowRgba8(straight, expected, 1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(pixel), 4),
                  QByteArray(reinterpret_cast<const char*>(expected), 4))
            << at.x() << "," << at.y();
    }
    // QImage shares its pixels between copies until one is written to. setPixel must detach the
    // copy first: its alpha becomes 0 while the original keeps 128.
    QImage edited = bitmap;
    edited.setPixel(0, 0, 0);
    EXPECT_NE(edited.constScanLine(0)[3], bitmap.constScanLine(0)[3]);
}

} // namespace
} // namespace nilt
