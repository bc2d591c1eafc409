/*
 * Checks PackBits rows, row prediction and the choice of compression for single channels and for
 * the merged image, mostly by decoding the result back to its input. Encoded data opens with a
 * two-byte code, high byte first: 0 is raw, 1 PackBits, 2 a zlib stream and 3 a zlib stream of
 * predicted rows. The helpers undo one scheme each, and the composite decoder picks among them by
 * that code. Byte strings worked out by hand pin the exact packing, since a round trip alone would
 * also accept longer encodings.
 */
#include "formats/psd/PSDChannelCompression.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <zlib.h>

namespace nilt {
namespace {

using namespace ImageEditorPSDCodec;

// Narrows each int to a byte, so that headers such as 0x81 can be written as plain numbers.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

// The reference decoder of the format, to prove every packed row unpacks
// to exactly its input.
QByteArray unpackBits(const QByteArray& packed)
{
    QByteArray out;
    for (qsizetype i = 0; i < packed.size();) {
        // Read as signed: 0 to 127 copies the next header + 1 bytes, and -127 to -1 repeats the
        // next byte 1 - header times. So 0x81 is -127 and gives 128 copies, 0xfe is -2 and gives
        // 3. The value -128 stands for nothing and only its own byte is skipped.
        const int header = qint8(packed[i++]);
        if (header >= 0) {
            out.append(packed.mid(i, header + 1));
            i += header + 1;
        } else if (header != -128) {
            out.append(QByteArray(1 - header, packed[i++]));
        }
    }
    return out;
}

QByteArray inflateZlib(QByteArrayView stream, qsizetype expected)
{
    QByteArray out(expected, '\0');
    // Goes in as the room available and comes back as the bytes written. A stream that holds more
    // than expected fails and yields an empty array; a shorter one is cut to its real length, so
    // either shows up in a comparison.
    uLongf length = uLongf(expected);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(stream.data()), uLong(stream.size())) != Z_OK)
        return {};
    out.truncate(qsizetype(length));
    return out;
}

struct PackBitsCase {
    const char* name;
    QByteArray row;
    QByteArray packed;
};

TEST(PSDPackBits, RowsEncodeRunsFromThreeAndKeepPairsInLiterals)
{
    QByteArray distinct127;
    for (int i = 0; i < 127; ++i)
        distinct127.append(char(i));
    // In the fourth case the 127 distinct bytes and the first C fill a literal to its limit of
    // 128, header 127. The second C then opens a new literal with D, header 1.
    const PackBitsCase cases[] = {
        {"256 equal bytes: two runs of 128", QByteArray(256, 'x'), bytes({0x81, 'x', 0x81, 'x'})},
        {"a pair stays literal", bytes({'A', 'A', 'B'}), bytes({2, 'A', 'A', 'B'})},
        {"three equal bytes are a run", bytes({'A', 'B', 'B', 'B'}), bytes({0, 'A', 0xfe, 'B'})},
        {"127 distinct, then a pair split at 128", distinct127 + bytes({'C', 'C', 'D'}),
         bytes({127}) + distinct127 + bytes({'C', 1, 'C', 'D'})},
        {"one byte", bytes({7}), bytes({0, 7})},
    };
    for (const PackBitsCase& c : cases) {
        const auto rows = packBitsRows(c.row, c.row.size(), 1);
        ASSERT_TRUE(rows) << c.name;
        ASSERT_EQ(rows->size(), 1u) << c.name;
        EXPECT_EQ(rows->front().toHex(' '), c.packed.toHex(' ')) << c.name;
        EXPECT_EQ(unpackBits(rows->front()), c.row) << c.name;
    }
    // The plane must hold exactly width times rows: 2 × 2 is 4, not 5. A width of 0 is refused
    // too, although an empty plane would fit it.
    EXPECT_FALSE(packBitsRows(QByteArray(5, 'x'), 2, 2)) << "a plane of the wrong size";
    EXPECT_FALSE(packBitsRows(QByteArray(), 0, 1));
}

TEST(PSDPackBits, ArbitraryRowsRoundTrip)
{
    // A fixed seed gives the same rows in every run, so a failing trial can be repeated by its
    // number.
    quint32 state = 12345;
    for (int trial = 0; trial < 200; ++trial) {
        QByteArray row;
        // Between 1 and 700, taken from the state the previous row left behind, so many rows
        // exceed the 128 bytes one header can cover.
        const int width = 1 + int(state % 700);
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // Few values, so runs and pairs of every length occur.
            row.append(char((state >> 24) % 3));
        }
        const auto rows = packBitsRows(row, width, 1);
        ASSERT_TRUE(rows);
        ASSERT_EQ(unpackBits(rows->front()), row) << "trial " << trial;
    }
}

TEST(PSDChannelCompression, PredictionKeepsTheFirstByteAndDeltasTheRest)
{
    const auto predicted = predictedRows(bytes({10, 12, 11, 200, 5, 5}), 3, 2);
    ASSERT_TRUE(predicted);
    // Differences wrap at 256: 11 - 12 is 255, and 5 - 200 is -195, which is 61. The second row
    // starts over with its own first byte, 200.
    EXPECT_EQ(*predicted, bytes({10, 2, 255, 200, 61, 0}));
}

TEST(PSDChannelCompression, ChannelsTakeTheShortestCandidate)
{
    // One pixel: raw (3 bytes) beats RLE (5), and deflate cannot shrink it.
    EXPECT_EQ(compressedChannelData(bytes({9}), 1, 1), bytes({0, 0, 9}));
    // An empty plane is its code alone.
    EXPECT_EQ(compressedChannelData(QByteArray(), 0, 0), bytes({0, 0}));

    const QByteArray uniform(100 * 100, char(77));
    const QByteArray encoded = compressedChannelData(uniform, 100, 100);
    ASSERT_GE(encoded.size(), 2);
    EXPECT_NE(encoded[1], 0) << "a uniform plane is never written raw";
    // PackBits alone gets well below the 1,000 bytes allowed: each of the 100 rows is one run of 2
    // bytes with a 2-byte length, 402 in all with the code.
    EXPECT_LT(encoded.size(), uniform.size() / 10);
}

TEST(PSDChannelCompression, ZipChannelsAreZlibStreamsOfThePlane)
{
    // A gradient: rows repeat, so deflate wins; prediction turns each row
    // into 1s and wins again.
    QByteArray plane;
    // No two neighbours in a row are equal, so PackBits needs two literals of 129 bytes and a
    // 2-byte length, 260 for a row of 256, and loses to raw.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x)
            plane.append(char(x));
    }
    const QByteArray encoded = compressedChannelData(plane, 256, 64);
    ASSERT_EQ(encoded[0], 0);
    ASSERT_TRUE(encoded[1] == 2 || encoded[1] == 3) << int(encoded[1]);
    const QByteArray inflated = inflateZlib(QByteArrayView(encoded).sliced(2), plane.size());
    // Either zlib code may win. For code 3 the prediction is not undone; the plane is predicted
    // again and compared in that form.
    const QByteArray expected = encoded[1] == 2 ? plane : *predictedRows(plane, 256, 64);
    EXPECT_EQ(inflated, expected);
}

TEST(PSDChannelCompression, DeflateMustBeStrictlySmaller)
{
    // With a limit of 0 no stream can be smaller, whether or not there is input.
    EXPECT_FALSE(deflatedChannelData(QByteArray(), 2, 0, true));
    EXPECT_FALSE(deflatedChannelData(bytes({1, 2, 3}), 2, 0, true));
    const QByteArray zeros(1000, '\0');
    const auto compressed = deflatedChannelData(zeros, 3, 1000, false);
    ASSERT_TRUE(compressed);
    // The result counts the two-byte code and the limit does not, so size - 2 is the length of the
    // stream itself.
    EXPECT_FALSE(deflatedChannelData(zeros, 3, compressed->size() - 2, false)) << "equal to the limit is no gain";
}

// Decodes composite image data of any code back to its planes.
QByteArray decodedComposite(const QByteArray& encoded, int planeCount, int width, int height)
{
    const int code = encoded[1];
    const QByteArrayView payload = QByteArrayView(encoded).sliced(2);
    // Widened before the multiplication, so the product is not computed in int.
    const qsizetype total = qsizetype(planeCount) * width * height;
    if (code == 0)
        return payload.toByteArray();
    if (code == 2)
        return inflateZlib(payload, total);
    if (code == 3) {
        QByteArray out = inflateZlib(payload, total);
        // Covers the rows of all planes in one pass. Within a row the sums must run left to right,
        // since each needs its neighbour already restored: 10, 2, 255 becomes 10, 12, 11.
        for (qsizetype row = 0; row < out.size() / width; ++row) {
            for (int x = 1; x < width; ++x)
                out[row * width + x] = char(uchar(out[row * width + x]) + uchar(out[row * width + x - 1]));
        }
        return out;
    }
    QByteArray out;
    const int rows = planeCount * height;
    // The lengths of all rows of all planes come first, two bytes each, and the packed rows
    // follow. With 4 planes of 30 rows the first packed row starts at 240.
    qsizetype offset = 2 * rows;
    for (int row = 0; row < rows; ++row) {
        // Without the casts to uchar, a byte above 127 would be negative where char is signed and
        // would spoil the length.
        const int length = (uchar(payload[2 * row]) << 8) | uchar(payload[2 * row + 1]);
        out += unpackBits(payload.sliced(offset, length).toByteArray());
        offset += length;
    }
    return out;
}

TEST(PSDChannelCompression, CompositeUsesOneCodeForAllPlanes)
{
    quint32 state = 7;
    std::vector<QByteArray> planes;
    for (int p = 0; p < 4; ++p) {
        QByteArray plane;
        for (int i = 0; i < 40 * 30; ++i) {
            state = state * 1664525u + 1013904223u;
            // Three planes climb by 3 every 7 pixels with noise of 0 to 3 on top, wrapping as
            // bytes; the fourth is constant. One code has to serve both kinds.
            plane.append(char(p == 3 ? 255 : ((i / 7) * 3 + (state >> 30))));
        }
        planes.push_back(plane);
    }
    const QByteArray encoded = compositeImageData(planes, 40, 30);
    ASSERT_GE(encoded.size(), 2);
    ASSERT_EQ(encoded[0], 0);
    EXPECT_LE(encoded[1], 1) << "the merged image is raw or PackBits, which every reader takes";
    EXPECT_EQ(decodedComposite(encoded, 4, 40, 30), planes[0] + planes[1] + planes[2] + planes[3])
        << "code " << int(encoded[1]);
    // Uniform planes: anything but raw.
    const QByteArray uniform = compositeImageData({QByteArray(64, char(1)), QByteArray(64, char(2))}, 8, 8);
    // Each row of 8 packs to 2 bytes plus a 2-byte length, so the 16 rows take 64 bytes against
    // 128 raw.
    EXPECT_NE(uniform[1], 0);
    EXPECT_EQ(decodedComposite(uniform, 2, 8, 8), QByteArray(64, char(1)) + QByteArray(64, char(2)));
}

} // namespace
} // namespace nilt
