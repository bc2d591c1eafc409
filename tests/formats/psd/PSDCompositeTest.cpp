/*
 * Checks how the codec decodes the flattened composite image of a PSD and how it refuses damaged,
 * oversized or unsupported ones. header writes everything up to the image data, and each test
 * appends a compression code and plane bytes to it. Most cases go through compositeImage, a few
 * through compatibilityReport, and the last test also watches the largest allocation made during a
 * refusal.
 */
#include "PSDAllocations.h"

#include "formats/psd/ImageEditorPSDCodec.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <zlib.h>

namespace nilt {
namespace {

// Big-endian, as PSD stores its integers; put32 builds on this by writing the high half first.
void put16(QByteArray& bytes, quint16 value) { bytes.append(char(value >> 8)).append(char(value & 0xFF)); }

void put32(QByteArray& bytes, quint32 value)
{
    put16(bytes, quint16(value >> 16));
    put16(bytes, quint16(value & 0xFFFF));
}

// Ends exactly where the image data begins, so the caller appends the compression code next. The
// last four bytes are the layer section's length, which one test chops off and replaces.
QByteArray header(quint32 width, quint32 height, quint16 channels, quint16 mode = 3, quint16 depth = 8)
{
    QByteArray bytes("8BPS");
    put16(bytes, 1);
    bytes.append(6, '\0');
    put16(bytes, channels);
    // The file holds height before width, the reverse of this function's parameters.
    put32(bytes, height);
    put32(bytes, width);
    put16(bytes, depth);
    put16(bytes, mode);
    put32(bytes, 0); // colour mode data
    put32(bytes, 4); // image resources, skipped whole
    bytes.append("abcd");
    put32(bytes, 0); // layer and mask information
    return bytes;
}

// 2 x 1 pixels: red half transparent, then opaque blue.
const QByteArray planes = QByteArray("\xFF\x00"
                                     "\x00\x00"
                                     "\x00\xFF"
                                     "\x80\xFF",
                                     8);

TEST(PSDComposite, RawPackBitsAndZipPlanesDecodeToTheSamePixels)
{
    QByteArray raw = header(2, 1, 4);
    put16(raw, 0);
    raw += planes;

    QByteArray packBits = header(2, 1, 4);
    put16(packBits, 1);
    // PackBits data starts with one 16-bit byte count per row of each channel, all of them before
    // the first row. Each of the four rows takes 3 bytes: a header of 1, meaning two literals, and
    // the two values.
    for (int channel = 0; channel < 4; ++channel)
        put16(packBits, 3);
    for (int channel = 0; channel < 4; ++channel)
        packBits += QByteArray(1, '\x01') + planes.mid(channel * 2, 2); // a literal run of two bytes

    QByteArray zip = header(2, 1, 4);
    put16(zip, 2);
    // compressBound gives the worst-case size; compress then replaces it with the size really
    // used, and only that much is appended.
    uLongf packedSize = compressBound(uLong(planes.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(planes.data()), uLong(planes.size())),
              Z_OK);
    zip += packed.left(qsizetype(packedSize));

    for (const QByteArray& file : {raw, packBits, zip}) {
        const auto image = ImageEditorPSDCodec::compositeImage(file);
        ASSERT_TRUE(image) << image.error().toStdString();
        ASSERT_EQ(image->bitmap.size(), QSize(2, 1));
        EXPECT_EQ(image->bitmap.format(), workingFormat);
        const QColor first = image->bitmap.pixelColor(0, 0);
        EXPECT_EQ(first.alpha(), 0x80);
        // Allows one step of rounding on the half transparent pixel; the opaque blue one must
        // match exactly.
        EXPECT_NEAR(first.red(), 255, 1);
        EXPECT_EQ(image->bitmap.pixelColor(1, 0), QColor(0, 0, 255));
    }

    const auto report = ImageEditorPSDCodec::compatibilityReport(packBits);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->width, 2);
    EXPECT_EQ(report->height, 1);
    EXPECT_EQ(report->bitDepth, 8);
    EXPECT_EQ(report->colorMode, 3);
    EXPECT_EQ(report->compressions, std::set<ImageEditorPSDCompression>{ImageEditorPSDCompression::rle});
    EXPECT_TRUE(report->issues.empty());
}

TEST(PSDComposite, DamagedOrOversizedFilesAreRefusedBeforeAllocating)
{
    // Raw planes of 2 x 1 pixels in four channels need 8 bytes; this file has 7.
    QByteArray truncated = header(2, 1, 4);
    put16(truncated, 0);
    truncated += planes.left(7);

    // A run longer than its row is cut at the row's end, as the format's
    // readers do; it never writes past the row.
    QByteArray runTooLong = header(2, 1, 3);
    put16(runTooLong, 1);
    for (int channel = 0; channel < 3; ++channel)
        put16(runTooLong, 2);
    // 0xFD is -3 as a signed byte, and a repeat run has 1 - (-3) = 4 copies. Two fill the row, so
    // its last pixel must still be 7 in each channel.
    for (int channel = 0; channel < 3; ++channel)
        runTooLong += QByteArray("\xFD\x07", 2); // a run of four into a row of two
    const auto cut = ImageEditorPSDCodec::compositeImage(runTooLong);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->bitmap.pixelColor(1, 0), QColor(7, 7, 7));

    QByteArray countPastEnd = header(2, 1, 3);
    put16(countPastEnd, 1);
    for (int channel = 0; channel < 3; ++channel)
        put16(countPastEnd, 60000);

    // Three planes of this size would take 4.8 billion bytes, and none follow the compression
    // code.
    QByteArray huge = header(40000, 40000, 3);
    put16(huge, 0);

    QByteArray sectionPastEnd = header(2, 1, 3);
    sectionPastEnd.chop(4);
    // Takes the place of the layer section's length, which now points far past the end.
    put32(sectionPastEnd, 0xFFFFFFFF);

    QByteArray sixteenBit = header(2, 1, 3, 3, 16);
    put16(sixteenBit, 0);
    // 2 x 1 pixels in three channels of two bytes each are 12 bytes, so the data is complete and
    // the depth alone must cause the refusal.
    sixteenBit += QByteArray(12, '\0');

    for (const QByteArray& file :
         {QByteArray(), QByteArray("8BPS"), truncated, countPastEnd, huge, sectionPastEnd, sixteenBit})
        EXPECT_FALSE(ImageEditorPSDCodec::compositeImage(file));

    // RGB needs three colour planes; fewer must not be read as three.
    for (quint16 channels : {1, 2}) {
        QByteArray tooFewChannels = header(2, 1, channels);
        put16(tooFewChannels, 0);
        // Gives just the planes the header promises, so the refusal comes from the channel count
        // and not from missing bytes.
        tooFewChannels += planes.left(2 * channels);
        EXPECT_FALSE(ImageEditorPSDCodec::compositeImage(tooFewChannels)) << channels << " channels";
    }

    // No pixels on a side is damage, not size: each side zero in turn.
    for (const QSize size : {QSize(0, 64), QSize(64, 0)}) {
        QByteArray empty = header(quint32(size.width()), quint32(size.height()), 3);
        put16(empty, 0);
        const auto refused = ImageEditorPSDCodec::compositeImage(empty);
        ASSERT_FALSE(refused);
        // Compares the message itself, since a refusal for size would also leave the result empty.
        EXPECT_EQ(refused.error(), L10n::string(QStringLiteral("imageEditor.open.fileReadCorruptFile")))
            << size.width() << " x " << size.height();
    }

    // The report still describes a file the decoder refuses, with the depth as its single issue.
    const auto report = ImageEditorPSDCodec::compatibilityReport(sixteenBit);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->issues.size(), 1u);
    EXPECT_EQ(report->issues[0].kind, ImageEditorPSDCompatibilityIssueKind::unsupportedBitDepth);
    EXPECT_FALSE(ImageEditorPSDCodec::compatibilityReport(QByteArrayView("GIF89a")));
}

TEST(PSDComposite, APlanesSizeClaimedWithoutTheBytesAllocatesNothingLarge)
{
    // 16384 x 16384 x 4 planes would be a gigabyte; each file holds a few bytes.
    QByteArray raw = header(16384, 16384, 4);
    put16(raw, 0);
    raw += planes;

    QByteArray zip = header(16384, 16384, 4);
    put16(zip, 2);
    // Deflate expands at most about 1032 to 1, so 32 bytes could never yield more than some 33 KB
    // of the claimed gigabyte.
    zip += QByteArray(32, '\x78');

    QByteArray packBits = header(16384, 1, 4);
    put16(packBits, 1);
    for (int channel = 0; channel < 4; ++channel)
        put16(packBits, 2); // two bytes can never fill a row of 16384
    // Even the tightest packing of such a row needs 128 runs of 128, or 256 bytes.
    packBits += QByteArray(8, '\xFF');

    for (const QByteArray& file : {raw, zip, packBits}) {
        std::size_t largest = 0;
        {
            // The watch covers only the decoding. The figure is read while the watcher lives, and
            // the check below comes after its scope so that building a message is not measured.
            const test::psd::LargestAllocation watched;
            EXPECT_FALSE(ImageEditorPSDCodec::compositeImage(file));
            largest = test::psd::LargestAllocation::bytes();
        }
        EXPECT_LT(largest, std::size_t(1) << 20) << "file of " << file.size() << " bytes";
    }
}

} // namespace
} // namespace nilt
