/*
 * Bounds the memory a JSON text may need from its length and punctuation, and parses it only if
 * that much can be had.
 */
#include "platform/JsonParsing.h"

#include "platform/MemoryHeadroom.h"

#include <QByteArrayView>

#include <new>

namespace nilt::JsonParsing {

std::size_t roomToParse(QByteArrayView text) noexcept
{
    // Counted over strings too, which only makes the bound larger.
    std::size_t separators = 0;
    std::size_t containers = 0;
    for (const char c : text) {
        separators += c == ',' || c == ':';
        containers += c == '[' || c == '{';
    }
    constexpr std::size_t elementBytes = 16;
    constexpr std::size_t containerBytes = 192;
    constexpr std::size_t besides = std::size_t(1) << 20;
    // A key or value is the root, comes first in a container or follows a separator: {"a":[1,2]}
    // has 2 separators and 2 containers, so 5 elements.
    const std::size_t elements = separators + containers + 1;
    return std::size_t(text.size()) * 2 + elements * elementBytes * 2 + containers * containerBytes + besides;
}

QJsonDocument parse(const QByteArray& text, QJsonParseError* error)
{
    if (!MemoryHeadroom::has(roomToParse(text)))
        throw std::bad_alloc();
    return QJsonDocument::fromJson(text, error);
}

} // namespace nilt::JsonParsing
