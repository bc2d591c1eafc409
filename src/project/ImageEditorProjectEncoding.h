#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>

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
// "layers[2].opacity: number is not finite".
std::expected<QByteArray, QString> encode(const QJsonValue& value, Layout layout = Layout::pretty);

// Strict reading of one JSON object: anything but a whole, well-formed
// object (trailing bytes, a top-level array, bad UTF-8) fails with the
// parser's message.
std::expected<QJsonObject, QString> decodeObject(const QByteArray& bytes);

} // namespace nilt::ImageEditorProjectEncoding
