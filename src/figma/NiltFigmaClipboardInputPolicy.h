#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace nilt {

// What a paste into the Figma link field offers: a text for the field,
// nothing usable, or link candidates that are not all the one Figma link.
struct NiltFigmaClipboardInputRoute {
    struct Input {
        QString text;
        friend bool operator==(const Input&, const Input&) = default;
    };
    struct Empty {
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    struct Rejected {
        friend bool operator==(const Rejected&, const Rejected&) = default;
    };
    std::variant<Input, Empty, Rejected> value;
    friend bool operator==(const NiltFigmaClipboardInputRoute&, const NiltFigmaClipboardInputRoute&) = default;
};

namespace NiltFigmaClipboardInputPolicy {

// Plain text alone goes to the field as it is. A URL entry or links in
// rich text must each be a Figma link, all the same canonical link (which
// plain text naming a link must match too); the field then gets that link.
NiltFigmaClipboardInputRoute route(const std::optional<QString>& string, const std::optional<QString>& urlString,
                                   const QStringList& richLinks);

} // namespace NiltFigmaClipboardInputPolicy

namespace NiltFigmaRichClipboardLinkExtractor {

// Larger rich texts are not searched, and at most this many links are read.
inline constexpr qsizetype maximumBytes = 1024 * 1024;
inline constexpr qsizetype maximumLinks = 64;

// The targets of the links in clipboard HTML (href attributes) and RTF
// (HYPERLINK fields), in order.
QStringList extractLinks(const QByteArray& html, const QByteArray& rtf);

} // namespace NiltFigmaRichClipboardLinkExtractor

} // namespace nilt
