#pragma once

#include "document/project/ImageEditorProjectPayloadTable.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <optional>
#include <span>

// The one JSON writer of project data. Every project file, saved baseline
// and content checkpoint goes through it, so that equal records always give
// equal bytes: keys sorted by their UTF-16 code units at every level, numbers
// in their shortest round-trip form, a forward slash written as "\/", and a
// number that is not finite refused rather than written as null (a file
// holding it could not be opened again).
namespace nilt::ImageEditorProjectEncoding {

enum class Layout {
    // Line breaks and two-space indentation; what files and baselines hold.
    pretty,
    // No white space at all; what the cheap unsaved-changes pass compares.
    compact,
};

// The error names the path of the offending value, e.g.
// "layers[2].opacity: number is not finite". Strings that are stand-ins of
// `payloads` are written as the Base64 text of their bytes, the same bytes
// a tree holding the text itself would give.
std::expected<QByteArray, QString> encode(const QJsonValue& value, Layout layout = Layout::pretty,
                                          const PayloadTable* payloads = nullptr);
// The bytes of text encode has handed out in this process, for tests that
// pin an encoding that is not made.
[[nodiscard]] std::int64_t encodedBytesMade();
// The encodings (encode and digest, whole or hashed) begun in this process,
// for tests that pin a record that is not encoded at all.
[[nodiscard]] std::int64_t encodingsBegun();

// One array member of an object whose elements are made as the writer
// reaches them, so that a record of many layers never stands whole as one
// value tree.
struct StreamedMember {
    QLatin1String key;
    std::size_t count = 0;
    std::function<QJsonValue(std::size_t)> element;
};

// The BLAKE2b-256 digest of what encode gives for `object` with `member`
// among its keys (a key `object` must not hold), taken while writing: the
// text is hashed in pieces as it is written, so no more than a few elements'
// text (with their payloads' Base64) exists at once. Fails as encode does.
std::expected<QByteArray, QString> digest(const QJsonObject& object, const StreamedMember& member, Layout layout,
                                          const PayloadTable* payloads = nullptr);

// The length of the longest text the calling thread's decodes parsed at
// once since it last asked, for tests that pin how much stands parsed.
[[nodiscard]] qsizetype takeLongestTextParsed();

// Strict reading of one JSON object: anything but a whole, well-formed
// object (trailing bytes, a top-level array, bad UTF-8) fails with the
// parser's message.
std::expected<QJsonObject, QString> decodeObject(const QByteArray& bytes);

// The same, but a string value of one of `base64Keys` that is strict Base64
// (escaped only as this writer escapes it) is decoded straight from `bytes`
// into `payloads` and stands in the object as its stand-in. Any other value
// of those keys is left to the general reader as it is, so what this
// accepts and refuses, and every error, is that of decodeObject. `bytes` is
// let go once the payloads are out of it: a caller that hands over its only
// copy never holds the file's text and the text parsed in its place at once.
std::expected<QJsonObject, QString> decodeObject(QByteArray bytes, std::span<const QLatin1String> base64Keys,
                                                 PayloadTable& payloads);

// One element of an array, parsed alone as decodeObject parses the whole
// text: its payloads taken out into `payloads`, nested as deep as the file
// nests it. None when it does not parse.
std::optional<QJsonValue> decodeStreamedElement(QByteArray element, std::span<const QLatin1String> base64Keys,
                                                PayloadTable& payloads);

// The same for an object with one long array member: when the value of
// `streamedKey` is an array, its elements are parsed one at a time and each
// handed to `element` with its index, from the last to the first, and the
// object holds an empty array in their place, so that the whole array never
// stands parsed at once. Handed its only copy of `bytes`, this lets go of
// each element's text once the element is handed: the text and what the
// caller builds from the elements are not held whole at once. What this
// accepts and refuses, and every error, is still that of decodeObject. Text
// that cannot be cut apart plainly (a repeated key, a key written with
// escapes) is parsed whole and its elements handed out of the tree in the
// same order; that may begin again at the last index after some elements
// were handed.
std::expected<QJsonObject, QString> decodeObject(QByteArray bytes, std::span<const QLatin1String> base64Keys,
                                                 PayloadTable& payloads, QLatin1String streamedKey,
                                                 const std::function<void(std::size_t, const QJsonValue&)>& element);

} // namespace nilt::ImageEditorProjectEncoding
