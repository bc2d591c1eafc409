#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The primitive big-endian appenders of the PSD writer and the descriptor
// writer.
namespace nilt::PSDByteWriting {

void appendUInt8(QByteArray& out, std::uint8_t value);
void appendUInt16(QByteArray& out, std::uint16_t value);
void appendUInt32(QByteArray& out, std::uint32_t value);
void appendInt32(QByteArray& out, std::int32_t value);
// The IEEE 754 bits, big-endian.
void appendDouble(QByteArray& out, double value);
// Four ASCII bytes (a signature, key or unit tag); shorter text is padded
// with spaces, longer text cut.
void appendFourCharacterCode(QByteArray& out, QStringView code);
// Mac OS Roman, lossy, at most 255 bytes ("Layer" when nothing remains),
// then zero bytes until the whole is a multiple of `padding`.
void appendPascalString(QByteArray& out, QStringView text, int padding);
// A 32-bit count of UTF-16 code units, then the units big-endian.
void appendUnicodeString(QByteArray& out, QStringView text);
// "8BIM", the key, the length, the data and one zero byte after odd data,
// counted in the length so that readers that step by the length alone stay
// aligned. Nothing without data.
void appendTaggedBlock(QByteArray& out, const std::optional<QByteArray>& data, QStringView key);

} // namespace nilt::PSDByteWriting
