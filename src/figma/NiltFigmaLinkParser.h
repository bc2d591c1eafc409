#pragma once

#include "figma/NiltFigmaLinkParserError.h"
#include "figma/NiltFigmaLinkPreview.h"
#include "figma/NiltFigmaResourceType.h"
#include "platform/URLComponents.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <array>
#include <expected>
#include <optional>
#include <vector>

namespace nilt {

// Turns typed, pasted or dropped text into one validated Figma link with a
// single canonical URL, or refuses it with the first failing check. Only
// HTTPS links to Figma's own hosts with known path forms pass; every query
// item but the three selectors is dropped and counted. Pure text work: no
// network, no state; safe on any thread.
namespace NiltFigmaLinkParser {

// Counted in characters (grapheme clusters) after trimming.
inline constexpr qsizetype maximumInputLength = 4096;

// The trusted hosts are fixed at build time, not read from the user's
// settings: a link that names any other host is refused, and widening that
// set must not be possible from outside the program.
inline const QString bareHost = QStringLiteral("figma.com");
inline const QString webHost = QStringLiteral("www.figma.com");
inline const QString embedHost = QStringLiteral("embed.figma.com");
inline const std::array<QString, 3> trustedHosts{bareHost, webHost, embedHost};

// The only types that may be named without a file name segment, behind the
// embed host, or inside an embed link.
inline constexpr std::array<NiltFigmaResourceType, 5> embeddableResourceTypes{
    NiltFigmaResourceType::design, NiltFigmaResourceType::prototype, NiltFigmaResourceType::figJam,
    NiltFigmaResourceType::slides, NiltFigmaResourceType::slideDeck};

bool isEmbeddable(NiltFigmaResourceType type);

// What the path names.
struct FigmaIdentity {
    NiltFigmaResourceType resourceType = NiltFigmaResourceType::design;
    QString fileKey;
    QString fileSlug;
    // Only for a branch link: the main file's key, while fileKey is the branch's.
    std::optional<QString> mainFileKey;

    friend bool operator==(const FigmaIdentity&, const FigmaIdentity&) = default;
};

// The query's selectors, already normalised.
struct FigmaSelectors {
    std::optional<QString> nodeID;
    std::optional<QString> startingPointNodeID;
    std::optional<QString> versionID;
    qint64 discardedCount = 0;

    friend bool operator==(const FigmaSelectors&, const FigmaSelectors&) = default;
};

std::expected<NiltFigmaLinkPreview, NiltFigmaLinkParserError> parse(QStringView text);

// The link rewritten to select `nodeID` (in either form), keeping its
// starting point and version; its canonical URL without a node id. Nothing
// for no URL, a URL that is no Figma link, or an invalid node id.
std::optional<QUrl> linkSelectingNode(const std::optional<QUrl>& url, const std::optional<QString>& nodeID);

// The steps of the parse.
std::expected<FigmaIdentity, NiltFigmaLinkParserError> parseIdentity(QStringView percentEncodedPath);
std::expected<void, NiltFigmaLinkParserError> validateEmbedHost(QStringView host, const FigmaIdentity& identity);
std::expected<FigmaSelectors, NiltFigmaLinkParserError>
parseSelectors(const std::vector<URLComponents::QueryItem>& items);
// "-" becomes ":"; then checked as node id parts ";" and pieces ":".
std::expected<QString, NiltFigmaLinkParserError> normalizedNodeID(QStringView value);
bool isEmbedLink(const URLComponents& components);
std::expected<NiltFigmaLinkPreview, NiltFigmaLinkParserError> parseEmbedLink(const URLComponents& components);
std::expected<FigmaSelectors, NiltFigmaLinkParserError> mergeSelectors(const NiltFigmaLinkPreview& inner,
                                                                       const FigmaSelectors& outer);
std::expected<QUrl, NiltFigmaLinkParserError> canonicalURL(const FigmaIdentity& identity,
                                                           const FigmaSelectors& selectors);
std::vector<URLComponents::QueryItem> canonicalQueryItems(const FigmaSelectors& selectors);
std::expected<QUrl, NiltFigmaLinkParserError> replacingSelectors(const QUrl& url, const FigmaSelectors& selectors);

// Character rules.
bool hasInvalidKeyCharacter(QStringView text);
bool hasInvalidFileNameCharacter(QStringView text);
bool isValidFileName(QStringView text);
bool isValidNodeIDPiece(QStringView piece);

} // namespace NiltFigmaLinkParser

} // namespace nilt
