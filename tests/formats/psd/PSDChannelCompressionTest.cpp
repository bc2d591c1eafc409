/*
 * Checks the PSD writer's compression from single PackBits rows up to whole layer channels and
 * composite images. Expected bytes are written out by hand where they are short; longer data is
 * packed, then unpacked and compared with its input. Three readers serve for that: the small
 * unpackBits here, the program's own PSDChannelDecoding, and zlib. Pseudo-random data comes from
 * fixed seeds, so each run sees the same bytes.
 */
#include "formats/psd/PSDChannelCompression.h"
#include "formats/psd/PSDChannelDecoding.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace nilt {
namespace {

using namespace ImageEditorPSDCodec;

// The conversion to char keeps the low byte, so header bytes such as 0x81 and 0xfe can be given as
// plain integers.
QByteArray channelCompressionBytes(std::initializer_list<int> values)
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
        // The header is read as signed. 2 means three literal bytes follow; 0xfe is -2 and repeats
        // the next byte 1 + 2 = 3 times; 0x81 is -127 and gives the longest run, 128. -128 stands
        // for nothing and is skipped.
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
    // In the fourth case the 127 distinct bytes and the first C fill a literal of 128, the longest
    // there is, with header 127; the second C starts a new literal with D, header 1. In the sixth,
    // 130 equal bytes give one run of 128, and the two left over are too few for another run.
    const PackBitsCase cases[] = {
        {"256 equal bytes: two runs of 128", QByteArray(256, 'x'), channelCompressionBytes({0x81, 'x', 0x81, 'x'})},
        {"a pair stays literal", channelCompressionBytes({'A', 'A', 'B'}), channelCompressionBytes({2, 'A', 'A', 'B'})},
        {"three equal bytes are a run", channelCompressionBytes({'A', 'B', 'B', 'B'}),
         channelCompressionBytes({0, 'A', 0xfe, 'B'})},
        {"127 distinct, then a pair split at 128", distinct127 + channelCompressionBytes({'C', 'C', 'D'}),
         channelCompressionBytes({127}) + distinct127 + channelCompressionBytes({'C', 1, 'C', 'D'})},
        {"one byte", channelCompressionBytes({7}), channelCompressionBytes({0, 7})},
        {"a run to the row's end leaves a pair", "A" + QByteArray(130, 'B'),
         channelCompressionBytes({0, 'A', 0x81, 'B', 1, 'B', 'B'})},
        {"three at the row's end end the literal", QByteArray("ABCCC"),
         channelCompressionBytes({1, 'A', 'B', 0xfe, 'C'})},
    };
    for (const PackBitsCase& c : cases) {
        const auto rows = packBitsRows(c.row, c.row.size(), 1);
        ASSERT_TRUE(rows) << c.name;
        ASSERT_EQ(rows->size(), 1u) << c.name;
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(rows->front().toHex(' '), c.packed.toHex(' ')) << c.name;
        EXPECT_EQ(unpackBits(rows->front()), c.row) << c.name;
    }
    // The plane must hold exactly width times height bytes: 5 do not fit 2 by 2. A width of zero
    // is refused as well, even though the empty plane matches it.
    EXPECT_FALSE(packBitsRows(QByteArray(5, 'x'), 2, 2)) << "a plane of the wrong size";
    EXPECT_FALSE(packBitsRows(QByteArray(), 0, 1));
}

TEST(PSDPackBits, ArbitraryRowsRoundTrip)
{
    quint32 state = 12345;
    for (int trial = 0; trial < 200; ++trial) {
        QByteArray row;
        // Widths run from 1 to 700; the first is 1 + 12345 % 700 = 446. Many exceed 128, so runs
        // and literals also have to be split.
        const int width = 1 + int(state % 700);
        for (int x = 0; x < width; ++x) {
            // The unsigned product wraps at 32 bits, which the generator counts on. The value
            // below is taken from the top bits, as the low bits of such a generator repeat
            // quickly.
            state = state * 1664525u + 1013904223u;
            // Few values, so runs and pairs of every length occur.
            row.append(char((state >> 24) % 3));
        }
        const auto rows = packBitsRows(row, width, 1);
        ASSERT_TRUE(rows);
        ASSERT_EQ(unpackBits(rows->front()), row) << "trial " << trial;
    }
}

// Decodes channel or composite image data, raw or PackBits, back to its
// planes.
QByteArray decodedData(const QByteArray& encoded, int planeCount, int width, int height)
{
    // The code is a two-byte big-endian number, and its low byte is enough for the small values
    // used here.
    const int code = encoded[1];
    const QByteArrayView payload = QByteArrayView(encoded).sliced(2);
    if (code == 0)
        return payload.toByteArray();
    QByteArray out;
    const int rows = planeCount * height;
    // A table with a two-byte length for each row of all planes comes before the packed rows. Four
    // planes of 30 rows make 120 rows, so the first row starts at byte 240.
    qsizetype offset = 2 * rows;
    for (int row = 0; row < rows; ++row) {
        // Without the casts to uchar, a length byte of 128 or more would be sign-extended and
        // spoil the sum.
        const int length = (uchar(payload[2 * row]) << 8) | uchar(payload[2 * row + 1]);
        const QByteArray unpacked = unpackBits(payload.sliced(offset, length).toByteArray());
        EXPECT_EQ(unpacked.size(), width) << "row " << row;
        out += unpacked;
        offset += length;
    }
    EXPECT_EQ(offset, payload.size()) << "nothing after the rows";
    return out;
}

TEST(PSDChannelCompression, LayerChannelsArePackBitsUnlessDeflateIsShorter)
{
    // PackBits even where raw would be shorter, as files written elsewhere
    // hold it.
    EXPECT_EQ(compressedChannelData(channelCompressionBytes({9}), 1, 1), channelCompressionBytes({0, 1, 0, 2, 0, 9}));
    EXPECT_EQ(compressedChannelData(QByteArray(), 0, 0), channelCompressionBytes({0, 0}))
        << "an empty plane is its code alone";

    // A smooth shade with sensor noise, as photographs hold: PackBits cannot
    // shrink it, deflate of its row differences halves it.
    QByteArray noisy;
    quint32 state = 99;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so the noise lies between -3 and 4. Clamping keeps
            // the ends of the shade from wrapping around to the opposite tone.
            noisy.append(char(std::clamp(x + int(state >> 29) - 3, 0, 255)));
        }
    }
    const QByteArray uniform(100 * 100, char(77));
    // Each plane is made to favour one code. For the second, the rows pack to 2 and 4 bytes; with
    // 4 bytes of lengths and the code that is 12 in all, which deflate does not beat on so little
    // data.
    const struct {
        const char* name;
        QByteArray plane;
        int width;
        int height;
        int code;
    } planes[] = {{"uniform", uniform, 100, 100, 2},
                  {"runs and literals", channelCompressionBytes({1, 1, 1, 2, 3, 3}), 3, 2, 1},
                  {"noisy shade", noisy, 256, 64, 3}};
    for (const auto& p : planes) {
        const QByteArray encoded = compressedChannelData(p.plane, p.width, p.height);
        ASSERT_GE(encoded.size(), 2) << p.name;
        EXPECT_EQ(encoded.left(2), channelCompressionBytes({0, p.code})) << p.name;
        EXPECT_EQ(PSDChannelDecoding::decodeChannel(encoded, p.width, p.height), p.plane) << p.name;
    }
    // PackBits would already bring the uniform plane to 402 bytes: 100 rows of 2, 200 bytes of
    // lengths and 2 for the code. As code 2 was chosen, the result has to be smaller still.
    EXPECT_LT(compressedChannelData(uniform, 100, 100).size(), uniform.size() / 10);
    EXPECT_LT(compressedChannelData(noisy, 256, 64).size(), noisy.size() / 2);
}

// A stream is kept only when it, with its code, is shorter than the limit,
// the deflate stopping early where it would not be; the stream kept is the
// one any room gives. Large planes are deflated in pieces that join into
// one stream, which zlib's own reader takes whole.
TEST(PSDChannelCompression, DeflateIsKeptOnlyWhenStrictlyShorterThanTheLimit)
{
    const auto noise = [](qsizetype size) {
        QByteArray bytes;
        quint32 state = 5;
        for (qsizetype i = 0; i < size; ++i) {
            state = state * 1664525u + 1013904223u;
            bytes.append(char((i % 256) + (state >> 30)));
        }
        return bytes;
    };
    // Two sizes lie just past a whole number of mebibytes, by 5 bytes and by 1, so that a large
    // input also ends in a very short rest; the single byte is the other extreme.
    const QByteArray inputs[] = {noise(256 * 64), QByteArray(10000, char(77)), QByteArray(1, char(9)),
                                 noise((3 << 20) + 5), QByteArray((1 << 20) + 1, char(3))};
    for (const quint16 code : {quint16(2), quint16(3)}) {
        for (const QByteArray& input : inputs) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", " << input.size() << " bytes");
            // With the largest possible limit nothing is turned away, which gives the full stream
            // and the length that the limits below are measured against.
            const auto whole = deflatedChannelData(input, code, std::numeric_limits<qint64>::max());
            ASSERT_TRUE(whole);
            EXPECT_EQ(whole->left(2), channelCompressionBytes({0, code}));
            // Code 3 holds differences, which the reader adds up along the row.
            QByteArray plane = input;
            // The input is passed as it should be stored, so for code 3 it already counts as
            // differences. The reader's sum wraps at 256: stored bytes 5, 1, 2 read back as 5, 6,
            // 8. The whole input is one row, so the sum never restarts.
            for (qsizetype i = 1; code == 3 && i < plane.size(); ++i)
                plane[i] = char(uchar(plane[i - 1]) + uchar(input[i]));
            EXPECT_EQ(PSDChannelDecoding::decodeChannel(*whole, input.size(), 1), plane);
            QByteArray inflated(input.size(), Qt::Uninitialized);
            uLongf inflatedSize = uLongf(inflated.size());
            // The stream starts after the two code bytes. inflatedSize goes in as the room
            // available and comes out as the bytes written.
            EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize,
                                 reinterpret_cast<const Bytef*>(whole->constData()) + 2, uLong(whole->size() - 2)),
                      Z_OK);
            EXPECT_EQ(qsizetype(inflatedSize), input.size());
            EXPECT_TRUE(inflated == input) << "zlib reads the stream back";
            const qint64 length = whole->size();
            // One byte of slack gives the identical stream; a limit equal to the length already
            // refuses it.
            EXPECT_EQ(deflatedChannelData(input, code, length + 1), whole);
            for (const qint64 limit : {length, length - 1, qint64(3), qint64(0)})
                EXPECT_FALSE(deflatedChannelData(input, code, limit)) << "limit " << limit;
        }
    }
}

TEST(PSDChannelCompression, CompositeUsesOneCodeForAllPlanes)
{
    quint32 state = 7;
    std::vector<QByteArray> planes;
    for (int p = 0; p < 4; ++p) {
        QByteArray plane;
        for (int i = 0; i < 40 * 30; ++i) {
            state = state * 1664525u + 1013904223u;
            // Three planes hold noisy steps that pack badly, while the fourth is all 255 and packs
            // well. They still have to share a single code, since composite data carries only one
            // for all planes.
            plane.append(char(p == 3 ? 255 : ((i / 7) * 3 + (state >> 30))));
        }
        planes.push_back(plane);
    }
    const QByteArray encoded = compositeImageData(planes, 40, 30);
    ASSERT_GE(encoded.size(), 2);
    ASSERT_EQ(encoded[0], 0);
    EXPECT_EQ(encoded[1], 1) << "the merged image is PackBits, as files written elsewhere hold it";
    EXPECT_EQ(decodedData(encoded, 4, 40, 30), planes[0] + planes[1] + planes[2] + planes[3]);
    const QByteArray uniform = compositeImageData({QByteArray(64, char(1)), QByteArray(64, char(2))}, 8, 8);
    // Even planes of one value stay PackBits here, whereas a uniform layer channel above goes to
    // deflate.
    EXPECT_EQ(uniform[1], 1);
    EXPECT_EQ(decodedData(uniform, 2, 8, 8), QByteArray(64, char(1)) + QByteArray(64, char(2)));
    // Planes that are not width × height bytes cannot be cut into rows.
    EXPECT_EQ(compositeImageData({QByteArray(5, char(3))}, 2, 2), channelCompressionBytes({0, 0, 3, 3, 3, 3, 3}));
}

} // namespace
} // namespace nilt
