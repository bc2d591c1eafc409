#include "document/project/ProjectPayloadBase64.h"

#include <array>
#include <cstdint>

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

std::optional<QByteArray> decodeEscaped(QByteArrayView body)
{
    const char* text = body.data();
    const qsizetype size = body.size();

    // First the whole text is checked and its unescaped length counted, so
    // the result is allocated once at its exact size.
    qsizetype escapes = 0;
    qsizetype padding = 0;
    qsizetype firstPadding = -1; // in unescaped characters
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (sextets[c] != notBase64) {
            if (padding > 0)
                return std::nullopt; // data after padding
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= size || text[i + 1] != '/' || padding > 0)
                return std::nullopt;
            ++escapes;
            ++i;
            continue;
        }
        if (c != '=')
            return std::nullopt;
        if (padding++ == 0)
            firstPadding = i - escapes;
    }
    const qsizetype length = size - escapes;
    if (length % 4 != 0 || padding > 2 || (padding > 0 && firstPadding != length - padding))
        return std::nullopt;

    QByteArray decoded(length / 4 * 3 - padding, Qt::Uninitialized);
    auto* out = reinterpret_cast<std::uint8_t*>(decoded.data());
    std::uint32_t bits = 0;
    int count = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            continue; // always "\/": the '/' comes next
        if (c == '=')
            break;
        bits = bits << 6 | sextets[c];
        if (++count == 4) {
            out[0] = std::uint8_t(bits >> 16);
            out[1] = std::uint8_t(bits >> 8);
            out[2] = std::uint8_t(bits);
            out += 3;
            bits = 0;
            count = 0;
        }
    }
    // The bits below the last whole byte of a padded quad are dropped, set
    // or not, as the general Base64 reader drops them.
    if (count == 2) {
        out[0] = std::uint8_t(bits >> 4);
    } else if (count == 3) {
        out[0] = std::uint8_t(bits >> 10);
        out[1] = std::uint8_t(bits >> 2);
    }
    return decoded;
}

} // namespace nilt::ProjectPayloadBase64
