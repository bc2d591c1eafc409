#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Base64 of raster payloads as it stands between the quotes of a project
// JSON string: the standard alphabet with padding, no line breaks, and every
// '/' written as "\/". Payloads are hundreds of megabytes in a large
// project, so these go from bytes to JSON text and back without a QString
// or a whole unescaped copy in between: the writer in one pass, the reader
// in a count of the escapes and a pass that decodes 32 characters a step
// where the processor has the instructions for it.
namespace nilt::ProjectPayloadBase64 {

// The length of the escaped text of `bytes`.
qsizetype escapedLength(QByteArrayView bytes);

// Writes the escaped text of `bytes` to `out`, which has room for
// escapedLength(bytes) characters, and returns the end of what it wrote.
// A payload split at multiples of 3 bytes gives the same text piece by
// piece, so pieces can be written on different threads.
char* writeEscaped(QByteArrayView bytes, char* out);

// The bytes that a JSON string body (the text between its quotes) holds,
// when it is nothing but strict Base64 - whole quads, padding only at the
// end - with "\/" as its only escape. Nothing for anything else, including
// text that is valid JSON but spelled with other escapes: the caller leaves
// that to the general reader.
std::optional<QByteArray> decodeEscaped(QByteArrayView body);

// The same into `out`, whose room is kept when the bytes fit it, so that a
// buffer decoded into again and again is faulted in once. False (and `out`
// holding nothing of use) where decodeEscaped gives nothing. Text already
// checked passes its `knownLength` (strictEscapedLength), which spares a
// pass counting its escapes.
bool decodeEscapedInto(QByteArrayView body, QByteArray& out, std::optional<qsizetype> knownLength = std::nullopt);

// The length of the bytes decodeEscaped would give, told by checking the
// text without writing them; nothing where decodeEscaped gives nothing.
std::optional<qsizetype> strictEscapedLength(QByteArrayView body);

} // namespace nilt::ProjectPayloadBase64
