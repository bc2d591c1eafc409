#pragma once

#include <QByteArray>
#include <QJsonDocument>

#include <cstddef>

class QByteArrayView;

namespace nilt::JsonParsing {

// The most memory Qt's parser may take to read `text`: each value's element
// (twice, as its list grows), each container's own record, and the strings
// copied out, widened to UTF-16 at worst.
[[nodiscard]] std::size_t roomToParse(QByteArrayView text) noexcept;

// QJsonDocument::fromJson, refused with std::bad_alloc when the memory its
// parse may take cannot be had now. Qt's parser cannot fail gracefully:
// refused an allocation it ends the program (qTerminate) rather than throw,
// so outside text, of any size, is parsed here.
[[nodiscard]] QJsonDocument parse(const QByteArray& text, QJsonParseError* error = nullptr);

} // namespace nilt::JsonParsing
