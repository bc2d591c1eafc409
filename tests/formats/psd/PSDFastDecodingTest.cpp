// The quick decoding paths give exactly what the plain ones give: PackBits
// with its sixteen-byte stores, checked against a plain decoder on rows of
// every packet kind and at the very edges of readable and writable memory,
// prediction undone sixteen bytes at a time, planes laid out on huge-page
// boundaries, and planes of earlier files decoded into again only once
// nobody holds them.
#include "formats/psd/PSDChannelDecoding.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace nilt {
namespace {

using Bytes = std::vector<uchar>;

// PackBits as the format defines it, one byte at a time.
std::optional<Bytes> plainUnpack(const Bytes& packed, size_t length)
{
    Bytes out;
    size_t read = 0;
    while (out.size() < length && read < packed.size()) {
        const int header = static_cast<signed char>(packed[read++]);
        if (header >= 0) {
            if (read + size_t(header) + 1 > packed.size())
                return std::nullopt;
            for (int i = 0; i <= header; ++i)
                out.push_back(packed[read++]);
        } else if (header != -128) {
            if (read >= packed.size())
                return std::nullopt;
            for (int i = 0; i < 1 - header; ++i)
                out.push_back(packed[read]);
            ++read;
        }
    }
    if (out.size() < length)
        return std::nullopt;
    out.resize(length);
    return out;
}

// A row of random packets: mostly short literals and runs as noise makes
// them, some long ones and some no-op headers; at least `total` bytes of
// output, the exact count in `made`.
Bytes packets(std::mt19937& random, size_t total, int longShare, size_t& made)
{
    Bytes packed;
    made = 0;
    while (made < total) {
        const int kind = int(random() % 100);
        if (kind < 2) {
            packed.push_back(0x80);
            continue;
        }
        const bool isLong = kind < 2 + longShare;
        int count = isLong ? 17 + int(random() % 112) : 1 + int(random() % 16);
        if (random() % 2) {
            packed.push_back(uchar(count - 1));
            for (int i = 0; i < count; ++i)
                packed.push_back(uchar(random()));
        } else {
            count = std::max(count, 2);
            packed.push_back(uchar(1 - count));
            packed.push_back(uchar(random()));
        }
        made += size_t(count);
    }
    return packed;
}

// Memory whose first byte after `size` usable bytes is unmapped, so that a
// read or write past the end faults instead of passing unseen.
class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t size) : m_page(size_t(sysconf(_SC_PAGESIZE)))
    {
        m_length = (size + m_page - 1) / m_page * m_page + m_page;
        m_base =
            static_cast<uchar*>(mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(m_base + m_length - m_page, m_page, PROT_NONE);
        m_data = m_base + m_length - m_page - size;
    }
    ~GuardedBuffer() { munmap(m_base, m_length); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    [[nodiscard]] uchar* data() const { return m_data; }

private:
    size_t m_page;
    size_t m_length = 0;
    uchar* m_base = nullptr;
    uchar* m_data = nullptr;
};

std::optional<Bytes> fastUnpack(const Bytes& packed, size_t length)
{
    // Both the packed bytes and the output end right at unmapped memory.
    GuardedBuffer input(packed.size());
    if (!packed.empty())
        std::memcpy(input.data(), packed.data(), packed.size());
    GuardedBuffer output(length);
    try {
        PSDChannelDecoding::unpackBits(
            QByteArrayView(reinterpret_cast<const char*>(input.data()), qsizetype(packed.size())), output.data(),
            qint64(length));
    } catch (const PSDCodecFailure&) {
        return std::nullopt;
    }
    return Bytes(output.data(), output.data() + length);
}

TEST(PSDFastDecoding, PackBitsGivesThePlainDecodersBytesForEveryPacketMix)
{
    std::mt19937 random(27);
    struct Case {
        const char* name;
        size_t rowLength;
        int longShare;
        int lengthChange; // output asked for, against what the packets hold
    };
    const Case cases[] = {
        {"short packets, exact row", 2048, 0, 0},
        {"mixed lengths, exact row", 2048, 20, 0},
        {"long packets only", 4096, 98, 0},
        {"output cut inside the last packets", 2048, 10, -7},
        {"output wider than the packets", 2048, 10, +1},
        {"tiny rows", 5, 10, 0},
    };
    for (const Case& test : cases) {
        for (int trial = 0; trial < 40; ++trial) {
            size_t made = 0;
            const Bytes packed = packets(random, test.rowLength, test.longShare, made);
            const size_t length = size_t(qint64(made) + test.lengthChange);
            EXPECT_EQ(fastUnpack(packed, length), plainUnpack(packed, length)) << test.name << ", trial " << trial;
        }
    }
}

TEST(PSDFastDecoding, PackBitsThatRunsOutFailsAtTheEdgeOfItsInput)
{
    // A literal claiming more bytes than are left, a run without its byte,
    // and a stream of no-op headers: each ends before the output is full.
    const Bytes truncatedLiteral = {0x05, 1, 2, 3};
    const Bytes runWithoutByte = {0x01, 9, 9, 0xFE};
    const Bytes onlyNoOps(32, 0x80);
    for (const Bytes& packed : {truncatedLiteral, runWithoutByte, onlyNoOps}) {
        EXPECT_FALSE(fastUnpack(packed, 16));
        EXPECT_FALSE(plainUnpack(packed, 16));
    }
}

TEST(PSDFastDecoding, PredictionIsUndoneAsARunningSumOfEachRow)
{
    std::mt19937 random(3);
    // Widths below, at and around the sixteen-byte blocks, and a wide row;
    // several rows and planes, so that no sum may run on into the next row.
    for (const qint64 width : {qint64(1), qint64(2), qint64(15), qint64(16), qint64(17), qint64(33), qint64(2048)}) {
        const qint64 height = 3;
        const qint64 planes = 2;
        Bytes deltas(size_t(width * height * planes));
        for (uchar& byte : deltas)
            byte = uchar(random());
        Bytes expected = deltas;
        for (qint64 row = 0; row < height * planes; ++row) {
            for (qint64 x = 1; x < width; ++x)
                expected[size_t(row * width + x)] =
                    uchar(expected[size_t(row * width + x)] + expected[size_t(row * width + x - 1)]);
        }
        GuardedBuffer buffer(deltas.size());
        std::memcpy(buffer.data(), deltas.data(), deltas.size());
        PSDChannelDecoding::undoPrediction(buffer.data(), width, height, planes);
        EXPECT_EQ(Bytes(buffer.data(), buffer.data() + deltas.size()), expected) << "width " << width;
    }
}

// A channel's data: its compression code, then the bytes.
QByteArray channel(std::uint16_t compression, const QByteArray& body)
{
    QByteArray out;
    out.append(char(compression >> 8));
    out.append(char(compression & 0xff));
    return out + body;
}

QByteArray fastZlibStream(const QByteArray& plain)
{
    QByteArray out(qsizetype(compressBound(uLong(plain.size()))), '\0');
    uLongf size = uLongf(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
              uLong(plain.size()), 1);
    out.resize(qsizetype(size));
    return out;
}

TEST(PSDFastDecoding, ARecycledPlaneIsDecodedIntoOnlyOnceNobodyHoldsIt)
{
    // Large enough to be recycled: whole 2 MB pages.
    constexpr qint64 width = 2048;
    constexpr qint64 height = 1024;
    const auto flat = [&](char value) { return QByteArray(qsizetype(width * height), value); };
    const auto decode = [&](const QByteArray& data) { return PSDChannelDecoding::decodeChannel(data, width, height); };

    QByteArray first = decode(channel(0, flat(1)));
    QByteArray second = decode(channel(0, flat(2)));
    EXPECT_NE(second.constData(), first.constData());
    // A copy held elsewhere keeps a plane out of reach as well.
    const QByteArray held = second;
    second = QByteArray();
    const QByteArray third = decode(channel(0, flat(3)));
    EXPECT_NE(third.constData(), held.constData());
    EXPECT_NE(third.constData(), first.constData());
    EXPECT_EQ(first, flat(1));
    EXPECT_EQ(held, flat(2));
    EXPECT_EQ(third, flat(3));

    // Let go, a plane comes back, every byte written again by the decoder.
    const char* freed = first.constData();
    first = QByteArray();
    QByteArray pattern(qsizetype(width * height), Qt::Uninitialized);
    for (qsizetype i = 0; i < pattern.size(); ++i)
        pattern[i] = char(i * 7 / 3);
    const QByteArray again = decode(channel(2, fastZlibStream(pattern)));
    EXPECT_EQ(again.constData(), freed);
    EXPECT_EQ(again, pattern);
    EXPECT_EQ(held, flat(2));
}

TEST(PSDFastDecoding, LargePlanesStartOnAHugePageAndBehaveAsOrdinaryArrays)
{
    constexpr qint64 hugePage = qint64(2) << 20;
    for (const qint64 size : {qint64(1000), hugePage - 1, qint64(2048) * 2048, qint64(3) * hugePage + 5}) {
        QByteArray plane = PSDChannelDecoding::newPlane(size);
        ASSERT_EQ(plane.size(), size);
        if (size >= hugePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plane.constData()) % hugePage, 0u) << size;
        }
        std::memset(plane.data(), 7, size_t(size));
        QByteArray copy = plane;
        copy[0] = 1;
        plane.append("tail");
        EXPECT_EQ(plane.size(), size + 4);
        EXPECT_EQ(plane.at(0), 7);
        EXPECT_EQ(plane.at(size - 1), 7);
        EXPECT_TRUE(plane.endsWith("tail"));
        EXPECT_EQ(copy.at(0), 1);
        EXPECT_EQ(copy.size(), size);
    }
}

} // namespace
} // namespace nilt
