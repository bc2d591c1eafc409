#include "document/project/ProjectPayloadBase64.h"

#include "platform/LargeImageBuffer.h"
#include "platform/ProcessorFeatures.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nilt::ProjectPayloadBase64 {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t slash = 63;
constexpr std::uint8_t notBase64 = 0xff;

constexpr std::array<std::uint8_t, 256> makeSextets()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(notBase64);
    for (std::uint8_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(alphabet[value])] = value;
    return table;
}

constexpr std::array<std::uint8_t, 256> sextets = makeSextets();

inline char* put(char* out, unsigned sextet)
{
    if (sextet == slash) {
        *out++ = '\\';
        *out++ = '/';
    } else {
        *out++ = alphabet[sextet];
    }
    return out;
}

} // namespace

qsizetype escapedLength(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    const qsizetype whole = size / 3;
    qsizetype slashes = 0;
    for (qsizetype group = 0; group < whole; ++group) {
        const std::uint8_t* b = data + group * 3;
        // A sextet is 63 when its six bits are all set.
        slashes += (b[0] >= 0xfc) + ((b[0] & 3) == 3 && b[1] >= 0xf0) + ((b[1] & 15) == 15 && b[2] >= 0xc0)
                   + ((b[2] & 63) == 63);
    }
    // The last sextet of a partial group has zero low bits, so only its
    // first one can be a slash.
    if (size % 3 != 0)
        slashes += data[whole * 3] >= 0xfc;
    if (size % 3 == 2)
        slashes += (data[whole * 3] & 3) == 3 && data[whole * 3 + 1] >= 0xf0;
    return (whole + (size % 3 != 0)) * 4 + slashes;
}

char* writeEscaped(QByteArrayView bytes, char* out)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    const qsizetype whole = size / 3;
    for (qsizetype group = 0; group < whole; ++group) {
        const std::uint8_t* b = data + group * 3;
        const std::uint32_t v = std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 8 | b[2];
        const unsigned s0 = v >> 18, s1 = (v >> 12) & 63, s2 = (v >> 6) & 63, s3 = v & 63;
        if (s0 != slash && s1 != slash && s2 != slash && s3 != slash) {
            out[0] = alphabet[s0];
            out[1] = alphabet[s1];
            out[2] = alphabet[s2];
            out[3] = alphabet[s3];
            out += 4;
            continue;
        }
        out = put(put(put(put(out, s0), s1), s2), s3);
    }
    const std::uint8_t* tail = data + whole * 3;
    if (size % 3 == 1) {
        out = put(out, tail[0] >> 2);
        out = put(out, (tail[0] & 3) << 4);
        *out++ = '=';
        *out++ = '=';
    } else if (size % 3 == 2) {
        out = put(out, tail[0] >> 2);
        out = put(out, (tail[0] & 3) << 4 | tail[1] >> 4);
        out = put(out, (tail[1] & 15) << 2);
        *out++ = '=';
    }
    return out;
}

namespace {

// Backslashes in `text`: 16 bytes a step, counted in byte lanes that are
// summed before they can overflow, the rest one by one.
qsizetype backslashesIn(const char* text, qsizetype size)
{
    qsizetype count = 0;
    qsizetype i = 0;
    const __m128i backslash = _mm_set1_epi8('\\');
    while (size - i >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int step = 0; step < 255 && size - i >= 16; ++step, i += 16) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chars, backslash));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
    for (; i < size; ++i)
        count += text[i] == '\\';
    return count;
}

// Whole quads of unescaped text into three bytes each; false at a character
// outside the alphabet.
bool decodeQuads(const std::uint8_t* text, qsizetype quads, std::uint8_t* out)
{
    std::uint8_t outside = 0;
    for (qsizetype q = 0; q < quads; ++q, text += 4, out += 3) {
        const std::uint8_t s0 = sextets[text[0]], s1 = sextets[text[1]], s2 = sextets[text[2]], s3 = sextets[text[3]];
        outside |= s0 | s1 | s2 | s3;
        const std::uint32_t bits = std::uint32_t(s0) << 18 | std::uint32_t(s1) << 12 | std::uint32_t(s2) << 6 | s3;
        out[0] = std::uint8_t(bits >> 16);
        out[1] = std::uint8_t(bits >> 8);
        out[2] = std::uint8_t(bits);
    }
    // Sextets are below 64; notBase64 has the top bit set.
    return (outside & 0x80) == 0;
}

#define NILT_BASE64_AVX2 __attribute__((target("avx2")))

NILT_BASE64_AVX2 inline __m256i inRange(__m256i chars, char first, char count)
{
    const __m256i offset = _mm256_sub_epi8(chars, _mm256_set1_epi8(first));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(char(count - 1))), offset);
}

// Blocks of 32 characters into 24 bytes each, while a whole 32-byte store
// still fits before `outEnd`. Returns the blocks done; stops early (with
// `outside` set) at a block holding a character outside the alphabet.
NILT_BASE64_AVX2 qsizetype decodeBlocksAvx2(const std::uint8_t* text, qsizetype blocks, std::uint8_t* out,
                                            const std::uint8_t* outEnd, bool& outside)
{
    const __m256i toAsBytes = _mm256_set1_epi32(0x01400140);
    const __m256i toAsTriples = _mm256_set1_epi32(0x00011000);
    const __m256i byteOrder = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4,
                                               10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i packed = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    qsizetype done = 0;
    for (; done < blocks && outEnd - out >= 32; ++done, text += 32, out += 24) {
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        const __m256i upper = inRange(chars, 'A', 26);
        const __m256i lower = inRange(chars, 'a', 26);
        const __m256i digit = inRange(chars, '0', 10);
        const __m256i plus = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('+'));
        const __m256i slashChar = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('/'));
        const __m256i valid =
            _mm256_or_si256(_mm256_or_si256(upper, lower), _mm256_or_si256(digit, _mm256_or_si256(plus, slashChar)));
        if (_mm256_movemask_epi8(valid) != -1) {
            outside = true;
            return done;
        }
        const __m256i shift =
            _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8(-'A')),
                                            _mm256_and_si256(lower, _mm256_set1_epi8(26 - 'a'))),
                            _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8(52 - '0')),
                                            _mm256_or_si256(_mm256_and_si256(plus, _mm256_set1_epi8(62 - '+')),
                                                            _mm256_and_si256(slashChar, _mm256_set1_epi8(63 - '/')))));
        const __m256i values = _mm256_add_epi8(chars, shift);
        // Each four sextets a, b, c, d become the 24 bits abcd, then their
        // three bytes high first, the two lanes' twelve bytes side by side.
        const __m256i pairs = _mm256_maddubs_epi16(values, toAsBytes);
        const __m256i triples = _mm256_madd_epi16(pairs, toAsTriples);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(triples, byteOrder), packed);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    }
    return done;
}

// For each set of the eight bytes of a step that are backslashes, the
// shuffle that packs the others to the front, in order.
constexpr std::array<std::uint64_t, 256> packingShuffles = [] {
    std::array<std::uint64_t, 256> shuffles{};
    for (unsigned dropped = 0; dropped < 256; ++dropped) {
        int kept = 0;
        for (int i = 0; i < 8; ++i) {
            if ((dropped >> i & 1) == 0)
                shuffles[dropped] |= std::uint64_t(i) << (8 * kept++);
        }
    }
    return shuffles;
}();

// Gathers the text from `at` into `gathered` from `kept`, each "\/" as '/',
// 16 characters a step without a branch on where the escapes fall (one in
// three steps holds one, at no place a branch could learn), while a step
// and the character after it are in the text and a step's output fits
// before `limit`. False at a backslash that does not escape a '/'.
NILT_BASE64_AVX2 bool gatherStepsAvx2(const char* text, qsizetype size, qsizetype& at, std::uint8_t* gathered,
                                      qsizetype& kept, qsizetype limit)
{
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i slashChar = _mm_set1_epi8('/');
    const __m128i upperHalf = _mm_set_epi64x(0x0808080808080808, 0);
    unsigned strayEscapes = 0;
    for (; size - at > 16 && limit - kept >= 16; at += 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const auto escaped = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, backslash)));
        const unsigned slashes =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, slashChar))) | unsigned(text[at + 16] == '/') << 16;
        // What follows each backslash must be a slash.
        strayEscapes |= (escaped << 1) & ~slashes;
        const unsigned low = escaped & 0xff;
        const unsigned high = escaped >> 8;
        const __m128i shuffle = _mm_add_epi8(
            _mm_set_epi64x(std::int64_t(packingShuffles[high]), std::int64_t(packingShuffles[low])), upperHalf);
        const __m128i packed = _mm_shuffle_epi8(chars, shuffle);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(gathered + kept), packed);
        kept += 8 - std::popcount(low);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(gathered + kept), _mm_unpackhi_epi64(packed, packed));
        kept += 8 - std::popcount(high);
    }
    return strayEscapes == 0;
}

// Checks the text from `at` where it stands, 32 characters a step while a
// step and the character after it are in the text: each is in the alphabet
// or a backslash before a '/'. Counts the escapes into `escapes`; false at
// anything else.
NILT_BASE64_AVX2 bool checkStepsAvx2(const char* text, qsizetype size, qsizetype& at, qsizetype& escapes)
{
    std::uint32_t outside = 0;
    std::uint32_t strayEscapes = 0;
    qsizetype count = 0;
    for (; size - at > 32; at += 32) {
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
        const __m256i slashChar = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('/'));
        const __m256i backslash = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('\\'));
        const __m256i known = _mm256_or_si256(
            _mm256_or_si256(inRange(chars, 'A', 26), inRange(chars, 'a', 26)),
            _mm256_or_si256(_mm256_or_si256(inRange(chars, '0', 10), _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('+'))),
                            _mm256_or_si256(slashChar, backslash)));
        outside |= ~std::uint32_t(_mm256_movemask_epi8(known));
        const auto escaped = std::uint32_t(_mm256_movemask_epi8(backslash));
        // Bit i: whether the character after character i is a slash.
        const std::uint32_t slashNext =
            std::uint32_t(_mm256_movemask_epi8(slashChar)) >> 1 | std::uint32_t(text[at + 32] == '/') << 31;
        strayEscapes |= escaped & ~slashNext;
        count += std::popcount(escaped);
    }
    escapes += count;
    return (outside | strayEscapes) == 0;
}

// Unescaped characters are gathered this many at a time (with room for a
// 32-byte store past them), so that they are decoded while in cache.
constexpr qsizetype gatheredCharacters = 8192;

constexpr qsizetype preparedPayloadBytes = qsizetype(1) << 20;

} // namespace

namespace {

// The text's length with its padding stripped, the padding, and the length
// of the bytes it holds.
struct EscapedShape {
    qsizetype size = 0;
    qsizetype padding = 0;
    qsizetype bytes = 0;
};

// Padding can only end the text: it is stripped, and any '=' left is a
// character outside the alphabet.
EscapedShape strippedOfPadding(QByteArrayView body)
{
    EscapedShape shape{body.size(), 0, 0};
    while (shape.padding < 2 && shape.size > 0 && body[shape.size - 1] == '=') {
        --shape.size;
        ++shape.padding;
    }
    return shape;
}

// The length of the bytes of text holding `escapes` escapes; none when
// that is not whole quads.
std::optional<qsizetype> bytesOf(const EscapedShape& shape, qsizetype escapes)
{
    const qsizetype length = shape.size + shape.padding - escapes;
    if (length % 4 != 0)
        return std::nullopt;
    return length / 4 * 3 - shape.padding;
}

// The shape of `body`, its escapes counted ahead of a decode; none when it
// cannot be whole quads.
std::optional<EscapedShape> escapedShape(QByteArrayView body)
{
    EscapedShape shape = strippedOfPadding(body);
    // Each backslash is checked to escape a '/' as the text is decoded.
    const std::optional<qsizetype> bytes = bytesOf(shape, backslashesIn(body.data(), shape.size));
    if (!bytes)
        return std::nullopt;
    shape.bytes = *bytes;
    return shape;
}

// Decodes the text `shape` describes into `out`, which has room for its
// bytes; false at anything but strict Base64.
bool decodeShaped(const char* text, const EscapedShape& shape, std::uint8_t* out)
{
    const qsizetype size = shape.size;
    const qsizetype padding = shape.padding;
    const std::uint8_t* const outEnd = out + shape.bytes;
    const bool avx2 = processorHasAvx2();
    alignas(32) std::uint8_t gathered[gatheredCharacters + 32];
    qsizetype kept = 0; // characters gathered and not yet decoded
    qsizetype at = 0;
    while (at < size) {
        // The text's characters with each "\/" as '/': in steps of 16 with
        // AVX2, else 32 a step where the text has that many left; the last
        // few one by one.
        while (at < size && kept < gatheredCharacters) {
            if (avx2 && size - at > 16 && gatheredCharacters - kept >= 16) {
                if (!gatherStepsAvx2(text, size, at, gathered, kept, gatheredCharacters))
                    return false;
                continue;
            }
            if (size - at >= 32) {
                const __m128i backslash = _mm_set1_epi8('\\');
                const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
                const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 16));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(gathered + kept), low);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(gathered + kept + 16), high);
                const unsigned escaped = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(low, backslash)))
                                         | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(high, backslash))) << 16;
                if (escaped == 0) {
                    kept += 32;
                    at += 32;
                    continue;
                }
                const int before = std::countr_zero(escaped);
                kept += before;
                at += before;
            } else if (text[at] != '\\') {
                gathered[kept++] = std::uint8_t(text[at++]);
                continue;
            }
            // A backslash: only "\/" is this reader's.
            if (at + 1 >= size || text[at + 1] != '/')
                return false;
            ++at;
        }
        // Whole quads now; the last one or two characters of a padded text
        // wait for the end below.
        const qsizetype quads = at < size ? kept / 4 : (kept - (4 - padding) % 4) / 4;
        qsizetype done = 0;
        if (avx2) {
            bool outside = false;
            done = decodeBlocksAvx2(gathered, quads / 8, out, outEnd, outside) * 8;
            if (outside)
                return false;
            out += done * 3;
        }
        if (!decodeQuads(gathered + done * 4, quads - done, out))
            return false;
        out += (quads - done) * 3;
        const qsizetype rest = kept - quads * 4;
        std::memmove(gathered, gathered + quads * 4, std::size_t(rest));
        kept = rest;
    }

    // The bits below the last whole byte of a padded quad are dropped, set
    // or not, as the general Base64 reader drops them.
    if (kept == 0)
        return true;
    std::uint8_t s[3] = {0, 0, 0};
    for (qsizetype i = 0; i < kept; ++i) {
        s[i] = sextets[gathered[i]];
        if (s[i] == notBase64)
            return false;
    }
    const std::uint32_t bits = std::uint32_t(s[0]) << 12 | std::uint32_t(s[1]) << 6 | s[2];
    out[0] = std::uint8_t(bits >> 10);
    if (kept == 3)
        out[1] = std::uint8_t(bits >> 2);
    return true;
}

} // namespace

std::optional<QByteArray> decodeEscaped(QByteArrayView body)
{
    const std::optional<EscapedShape> shape = escapedShape(body);
    if (!shape)
        return std::nullopt;
    // Counted first, so the result is allocated once at its exact size.
    QByteArray decoded(shape->bytes, Qt::Uninitialized);
    // A large layer's payload is megabytes of fresh pages, written once
    // front to back: faulted in a few calls rather than page by page.
    if (decoded.size() >= preparedPayloadBytes)
        prepareLargeBufferPages(decoded.data(), decoded.size());
    if (!decodeShaped(body.data(), *shape, reinterpret_cast<std::uint8_t*>(decoded.data())))
        return std::nullopt;
    return decoded;
}

bool decodeEscapedInto(QByteArrayView body, QByteArray& out, std::optional<qsizetype> knownLength)
{
    std::optional<EscapedShape> shape;
    if (knownLength) {
        shape = strippedOfPadding(body);
        shape->bytes = *knownLength;
    } else {
        shape = escapedShape(body);
    }
    if (!shape)
        return false;
    // Shrinking keeps the room; growing past it makes a fresh buffer.
    if (shape->bytes > out.capacity() || !out.isDetached()) {
        out = QByteArray(shape->bytes, Qt::Uninitialized);
        if (out.size() >= preparedPayloadBytes)
            prepareLargeBufferPages(out.data(), out.size());
    } else {
        out.resize(shape->bytes);
    }
    return decodeShaped(body.data(), *shape, reinterpret_cast<std::uint8_t*>(out.data()));
}

std::optional<qsizetype> strictEscapedLength(QByteArrayView body)
{
    const EscapedShape shape = strippedOfPadding(body);
    // Checked where it stands: 32 characters a step with AVX2, the rest one
    // by one.
    const char* const text = body.data();
    qsizetype at = 0;
    qsizetype escapes = 0;
    if (processorHasAvx2() && !checkStepsAvx2(text, shape.size, at, escapes))
        return std::nullopt;
    for (; at < shape.size; ++at) {
        if (text[at] == '\\') {
            if (at + 1 >= shape.size || text[at + 1] != '/')
                return std::nullopt;
            ++escapes;
        } else if (sextets[static_cast<unsigned char>(text[at])] == notBase64) {
            return std::nullopt;
        }
    }
    return bytesOf(shape, escapes);
}

} // namespace nilt::ProjectPayloadBase64
