#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>
#include <vector>

namespace nilt {

// Where things dropped on the canvas go. Pure text work: nothing here
// opens a file, follows a link or loads a resource named in dropped text.

// Strings: a component kind's name inserts that component, a Figma link
// opens the link import.
struct NiltCanvasStringDropRoute {
    struct ComponentPayload {
        QString text;
        friend bool operator==(const ComponentPayload&, const ComponentPayload&) = default;
    };
    struct FigmaLink {
        QString link;
        friend bool operator==(const FigmaLink&, const FigmaLink&) = default;
    };
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    std::variant<ComponentPayload, FigmaLink, Unavailable> value = Unavailable{};
    friend bool operator==(const NiltCanvasStringDropRoute&, const NiltCanvasStringDropRoute&) = default;
};

namespace NiltCanvasStringDropPolicy {
// The first string that is a component kind's raw value or a Figma link.
[[nodiscard]] NiltCanvasStringDropRoute route(const QStringList& strings, const QStringList& componentKindRawValues);
} // namespace NiltCanvasStringDropPolicy

// URLs: local files import as layers; a Figma link opens the link import;
// anything else (remote files included) is refused.
struct NiltCanvasURLDropRoute {
    struct LocalFiles {
        QList<QUrl> urls;
        friend bool operator==(const LocalFiles&, const LocalFiles&) = default;
    };
    struct FigmaLink {
        QString link;
        friend bool operator==(const FigmaLink&, const FigmaLink&) = default;
    };
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    std::variant<LocalFiles, FigmaLink, Unavailable> value = Unavailable{};
    friend bool operator==(const NiltCanvasURLDropRoute&, const NiltCanvasURLDropRoute&) = default;
};

namespace NiltCanvasURLDropPolicy {
// A drop of only local files imports them; a Figma link among the URLs
// opens it; a remote file is never fetched to be imported.
[[nodiscard]] NiltCanvasURLDropRoute route(const QList<QUrl>& urls);
} // namespace NiltCanvasURLDropPolicy

namespace NiltCanvasRichLinkDropPolicy {
// Rich text larger than this is not looked into at all.
inline constexpr qsizetype maximumRichTextBytes = 1024 * 1024;
// At most this many link targets are taken from one text.
inline constexpr int maximumLinks = 64;
// The targets of HTML `href` attributes, in text order, read by scanning
// the markup: nothing is rendered, so no image or style sheet is loaded.
[[nodiscard]] QStringList htmlLinks(const QByteArray& html);
// The targets of RTF HYPERLINK fields, in text order.
[[nodiscard]] QStringList rtfLinks(const QByteArray& rtf);
// The first Figma link among the HTML links, then the RTF links; nothing
// for texts over the size cap.
[[nodiscard]] std::optional<QString> route(const std::optional<QByteArray>& html, const std::optional<QByteArray>& rtf);
} // namespace NiltCanvasRichLinkDropPolicy

} // namespace nilt
