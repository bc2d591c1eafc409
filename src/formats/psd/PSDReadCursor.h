#pragma once

#include "formats/psd/ImageEditorPSDCodecError.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace nilt {

// The one bounds-checked, big-endian byte cursor of every PSD read: the
// reader, the descriptor readers and the compatibility scan. Each read moves
// past what it takes; running out of bytes, a negative count or a count past
// the end throws PSDCodecFailure{invalidFile} and leaves the offset where it
// was. All arithmetic on counts from the file is 64-bit.
class PSDReadCursor {
public:
    PSDReadCursor() = default;
    explicit PSDReadCursor(QByteArrayView bytes, qint64 offset = 0);

    QByteArrayView bytes() const { return bytes_; }
    qint64 offset() const { return offset_; }
    qint64 size() const { return bytes_.size(); }
    qint64 remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return offset_ >= bytes_.size(); }

    // Moves to an offset from checkedEnd or an earlier position; anything
    // outside 0...size throws.
    void seek(qint64 offset);

    std::uint8_t readUInt8();
    std::uint16_t readUInt16();
    std::uint32_t readUInt32();
    std::int16_t readInt16() { return static_cast<std::int16_t>(readUInt16()); }
    std::int32_t readInt32() { return static_cast<std::int32_t>(readUInt32()); }
    double readDouble();

    void skip(qint64 count);
    // The offset `count` bytes ahead, without moving.
    qint64 checkedEnd(qint64 count) const;
    // `count` bytes as a view into the file (no copy), moving past them.
    QByteArrayView readBytes(qint64 count);

    // Four bytes as ASCII; bytes outside ASCII give the empty text, which
    // matches no key.
    QString readFourCharacterCode();
    // A length byte, the bytes, then zero bytes until the whole is a
    // multiple of `padding` (2 in image resources, 4 for layer names).
    QString readPascalString(int padding);
    // A 32-bit count of UTF-16 code units, then the units big-endian.
    QString readUnicodeString();

    [[noreturn]] static void fail(ImageEditorPSDCodecError error = ImageEditorPSDCodecError::invalidFile);

private:
    const uchar* take(qint64 count);

    QByteArrayView bytes_;
    qint64 offset_ = 0;
};

// The name the format's readers give this cursor elsewhere.
using PSDByteReader = PSDReadCursor;

// Mac OS Roman, the encoding of Pascal strings. Every byte decodes; encoding
// replaces characters outside the set with '?'.
QString decodeMacRoman(QByteArrayView bytes);
QByteArray encodeMacRoman(QStringView text);

// A Pascal string's bytes decoded as Mac OS Roman, else UTF-8, else "Layer".
QString decodePascalStringBytes(QByteArrayView bytes);

} // namespace nilt
