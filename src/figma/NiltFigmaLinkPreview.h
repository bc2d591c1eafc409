#pragma once

#include "figma/NiltFigmaResourceType.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <expected>
#include <optional>

namespace nilt {

// A link read by the link parser: what it names and its one canonical URL,
// the only link text that leaves the parser.
struct NiltFigmaLinkPreview {
    NiltFigmaResourceType resourceType = NiltFigmaResourceType::design;
    // Percent-decoded; for a branch link the branch's key.
    QString fileKey;
    // The file name segment, percent-decoded; empty when the link has none.
    QString fileSlug;
    // Node ids in colon form ("12:34").
    std::optional<QString> nodeID;
    std::optional<QString> startingPointNodeID;
    std::optional<QString> versionID;
    QUrl canonicalURL;
    // Query items that were neither selectors nor an embed link's "url".
    qint64 discardedQueryItemCount = 0;

    // The slug with each "-" as a space, or the file key without a slug.
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] NiltFigmaPlannedImportScope plannedImportScope() const;

    friend bool operator==(const NiltFigmaLinkPreview&, const NiltFigmaLinkPreview&) = default;
};

// The canonical URL's absolute text.
QString absoluteText(const QUrl& url);

// Keys are the field names; absent node, starting point and version are not
// written. The resource type is stored by its raw value.
QJsonObject toJson(const NiltFigmaLinkPreview& preview);

// Every key but the three optional ones is required. The parser's rules are
// not applied again.
template <>
std::expected<NiltFigmaLinkPreview, QString> fromJson<NiltFigmaLinkPreview>(const QJsonValue& value);

} // namespace nilt
