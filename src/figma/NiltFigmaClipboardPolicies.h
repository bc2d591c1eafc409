#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace nilt {

// What the clipboard's texts agree on. The plain text may hold anything and
// only has to agree; the URL text and every rich-text link must each be a
// Figma link, and all of them one and the same link.
namespace NiltFigmaClipboardLinkPolicy {
// The canonical link's absolute text; nothing when there is none or the
// texts disagree.
[[nodiscard]] std::optional<QString> link(const std::optional<QString>& plainText,
                                          const std::optional<QString>& urlText, const QStringList& richTextLinks);
} // namespace NiltFigmaClipboardLinkPolicy

// The link import sheet's paste button.
struct NiltFigmaClipboardInputRoute {
    enum class Case { input, empty, rejected };
    Case kind = Case::empty;
    QString text; // for `input`
    friend bool operator==(const NiltFigmaClipboardInputRoute&, const NiltFigmaClipboardInputRoute&) = default;
};

namespace NiltFigmaClipboardInputPolicy {
// A URL or rich-text links must agree on one link (else `rejected`);
// plain text alone goes into the field as it is, for the field to judge.
[[nodiscard]] NiltFigmaClipboardInputRoute
route(const std::optional<QString>& plainText, const std::optional<QString>& urlText, const QStringList& richTextLinks);
} // namespace NiltFigmaClipboardInputPolicy

namespace NiltFigmaRichClipboardLinkExtractor {
// Larger rich texts are not searched, and at most this many links are read.
inline constexpr qsizetype maximumBytes = 1024 * 1024;
inline constexpr qsizetype maximumLinks = 64;

// The targets of the links in clipboard HTML (href attributes), then RTF
// (HYPERLINK fields), in order, trimmed, each once.
[[nodiscard]] QStringList extractLinks(const QByteArray& html, const QByteArray& rtf);
} // namespace NiltFigmaRichClipboardLinkExtractor

} // namespace nilt
