#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace nilt {

// The components of a URI reference (RFC 3986), kept as written: nothing is
// lower-cased, decoded or normalised, so callers can compare literal
// segments while they are still percent-encoded. An absent component and an
// empty one differ ("https://h/p?" has an empty query, "https://h/p" none).
struct URLComponents {
    struct QueryItem {
        QString name;
        // No value when the item has no "=".
        std::optional<QString> value;

        friend bool operator==(const QueryItem&, const QueryItem&) = default;
    };

    std::optional<QString> scheme;
    std::optional<QString> user;
    std::optional<QString> password;
    std::optional<QString> host;
    // Present whenever the authority has a ":" after the host, even with no
    // digits behind it.
    std::optional<QString> port;
    QString percentEncodedPath;
    std::optional<QString> percentEncodedQuery;
    std::optional<QString> percentEncodedFragment;

    // Strict: every character must be allowed where it stands and every "%"
    // must start a complete escape. Besides ASCII, the path, query and
    // fragment accept printable non-ASCII characters (as in typed links),
    // never white space, controls or format characters. Nothing for any
    // other text.
    static std::optional<URLComponents> parse(QStringView text);

    // The query split at "&" into items, each at its first "=", both sides
    // percent-decoded; a "+" stays a "+". An absent or empty query has no
    // items. Nothing when a part does not decode.
    [[nodiscard]] std::optional<std::vector<QueryItem>> queryItems() const;

    // The reference written back from its components.
    [[nodiscard]] QString string() const;

    friend bool operator==(const URLComponents&, const URLComponents&) = default;
};

// Replaces each "%" and two hex digits by the byte they name and reads the
// bytes as UTF-8. Nothing when an escape is incomplete or the bytes are not
// UTF-8. Characters that are not escapes are kept as they are.
std::optional<QString> percentDecoded(QStringView text);

// The text with every character that may not stand in one path segment
// (anything but unreserved, sub-delims, ":" and "@") escaped as UTF-8.
QString percentEncodedPathSegment(QStringView text);

// The text with every character that may not stand in a query item's name
// or value escaped as UTF-8; "&", "=", "+" and "#" are escaped too.
QString percentEncodedQueryPart(QStringView text);

// "name=value" items joined by "&", each side escaped; an item without a
// value is written without "=".
QString percentEncodedQuery(const std::vector<URLComponents::QueryItem>& items);

} // namespace nilt
