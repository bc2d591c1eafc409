/*
 * Turns a pasted link into a preview with file identity, selectors and one canonical URL, or into
 * the error of the first check that fails. parse checks the text and the URL's parts, then reads
 * the path with parseIdentity and the query with parseSelectors, and canonicalURL builds the
 * result from both. An embed link takes a side path: its inner link goes through parse, and the
 * outer selectors are merged into it. Node ids are held with ":" inside and written with "-" in
 * URLs. The functions share no mutable state.
 */
#include "figma/NiltFigmaLinkParser.h"

#include "platform/TextRules.h"

#include <QChar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace nilt::NiltFigmaLinkParser {
namespace {

using ParserError = NiltFigmaLinkParserError;

// The maximums count grapheme clusters, not UTF-16 units, so a letter with a combining accent uses
// up one.
constexpr qsizetype maximumKeyLength = 128;
constexpr qsizetype minimumKeyLength = 6;
constexpr qsizetype maximumFileNameLength = 200;
constexpr qsizetype maximumNodeIDLength = 128;
constexpr qsizetype maximumVersionIDLength = 128;

const QString nodeIDName = QStringLiteral("node-id");
const QString startingPointNodeIDName = QStringLiteral("starting-point-node-id");
const QString versionIDName = QStringLiteral("version-id");

std::unexpected<ParserError> fail(ParserError error) { return std::unexpected(error); }

bool isASCIILetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isControlCharacter(char32_t scalar) { return scalar < 0x20 || scalar == 0x7F; }

// Whether the text has more than `limit` characters. Stops counting at the
// limit, so a huge paste costs no more than the limit's worth of work.
bool hasMoreCharactersThan(QStringView text, qsizetype limit)
{
    // A character takes at least one UTF-16 unit.
    if (text.size() <= limit)
        return false;
    // The finder starts at 0, so each call ends one more cluster; it returns -1 past the end,
    // which ends the loop.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++count > limit)
            return true;
    }
    return false;
}

// The upper bound is tested first, so the full count runs only on text that is within the maximum.
bool hasCharacterCountWithin(QStringView text, qsizetype minimum, qsizetype maximum)
{
    if (hasMoreCharactersThan(text, maximum))
        return false;
    return TextRules::characterCount(text) >= minimum;
}

// Keys are limited to ASCII letters, digits, "-" and "_" as well as to 6 to 128 characters, so
// "abc_1" is refused for its length and "abc_12" passes.
bool isValidKey(QStringView key)
{
    return hasCharacterCountWithin(key, minimumKeyLength, maximumKeyLength) && !hasInvalidKeyCharacter(key);
}

bool isValidVersionID(QStringView version)
{
    return hasCharacterCountWithin(version, 1, maximumVersionIDLength) && !hasInvalidKeyCharacter(version);
}

bool isTrustedHost(const QString& lowerCaseHost)
{
    return std::ranges::find(trustedHosts, lowerCaseHost) != trustedHosts.end();
}

// Joins surrogate pairs so that the predicate sees whole code points: the units D83D DE00 arrive
// once, as 0x1F600. A lone surrogate is passed on as its own value.
template <typename Predicate>
bool anyScalar(QStringView text, Predicate predicate)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t scalar = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (predicate(scalar))
            return true;
    }
    return false;
}

// Reverses the replacement in normalizedNodeID, so "1:2;3:4" becomes "1-2;3-4". No "-" can be
// ambiguous, because a normalized id contains none.
QString withHyphens(QString nodeID) { return nodeID.replace(u':', u'-'); }

// The URL of exactly this text, or nothing when the text does not survive
// the round trip through QUrl unchanged.
std::expected<QUrl, ParserError> urlOf(const QString& text)
{
    // Strict mode makes QUrl reject bad text instead of repairing it, and the comparison catches a
    // URL that is valid but would be written differently.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || absoluteText(url) != text)
        return fail(ParserError::malformedURL);
    return url;
}

// The canonical query: a node path's ";" is escaped, so that it reads as
// part of the value everywhere.
std::optional<QString> canonicalQuery(const FigmaSelectors& selectors)
{
    // Without selectors the result is nothing rather than an empty string, so that no bare "?"
    // ends up in the link.
    const std::vector<URLComponents::QueryItem> items = canonicalQueryItems(selectors);
    if (items.empty())
        return std::nullopt;
    return percentEncodedQuery(items).replace(u';', QStringLiteral("%3B"));
}

// Checks and normalizes selectors in the order node, starting point, version, so with two bad
// values the earlier one decides the error. An absent selector stays absent, and the discarded
// count is carried over unchanged.
std::expected<FigmaSelectors, ParserError> normalizedSelectors(const FigmaSelectors& given)
{
    FigmaSelectors selectors;
    selectors.discardedCount = given.discardedCount;
    if (given.nodeID) {
        std::expected<QString, ParserError> normalized = normalizedNodeID(*given.nodeID);
        if (!normalized)
            return fail(normalized.error());
        selectors.nodeID = std::move(*normalized);
    }
    if (given.startingPointNodeID) {
        std::expected<QString, ParserError> normalized = normalizedNodeID(*given.startingPointNodeID);
        if (!normalized)
            return fail(normalized.error());
        selectors.startingPointNodeID = std::move(*normalized);
    }
    if (given.versionID) {
        if (!isValidVersionID(*given.versionID))
            return fail(ParserError::invalidVersionID);
        selectors.versionID = *given.versionID;
    }
    return selectors;
}

// Stores a selector's value as given, counting an item that is none (an
// embed link also takes the snake-case names); false when the selector was
// given before.
bool takeQuerySelector(FigmaSelectors& given, const URLComponents::QueryItem& item, bool takesSnakeCase)
{
    // Both spellings of a name lead to the same slot, so an embed link with "node-id" and
    // "node_id" counts as a repeat. In an ordinary link "node_id" is an unknown item and is only
    // counted.
    std::optional<QString>* slot = nullptr;
    if (item.name == nodeIDName || (takesSnakeCase && item.name == u"node_id"))
        slot = &given.nodeID;
    else if (item.name == startingPointNodeIDName || (takesSnakeCase && item.name == u"starting_point_node_id"))
        slot = &given.startingPointNodeID;
    else if (item.name == versionIDName || (takesSnakeCase && item.name == u"version_id"))
        slot = &given.versionID;
    if (!slot) {
        ++given.discardedCount;
        return true;
    }
    // The test is for presence, not content. An item without a value is stored as an empty string,
    // so a bare "node-id" blocks a second one and is later refused by normalizedNodeID instead of
    // passing as absent.
    if (*slot)
        return false;
    *slot = item.value.value_or(QString());
    return true;
}

// The selectors a link resolved to and the canonical URL they make.
NiltFigmaLinkPreview selectedLink(NiltFigmaLinkPreview preview, FigmaSelectors&& selectors, QUrl&& url)
{
    preview.nodeID = std::move(selectors.nodeID);
    preview.startingPointNodeID = std::move(selectors.startingPointNodeID);
    preview.versionID = std::move(selectors.versionID);
    preview.canonicalURL = std::move(url);
    preview.discardedQueryItemCount = selectors.discardedCount;
    return preview;
}

} // namespace

// The same list answers two questions: which types may be embedded, and which may have a path that
// ends at the key without a file name.
bool isEmbeddable(NiltFigmaResourceType type)
{
    return std::ranges::find(embeddableResourceTypes, type) != embeddableResourceTypes.end();
}

std::expected<NiltFigmaLinkPreview, NiltFigmaLinkParserError> parse(QStringView text)
{
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(text);
    if (trimmed.isEmpty())
        return fail(ParserError::emptyInput);
    // Length and control characters come before any URL parsing, so an
    // oversized paste is refused without further work.
    if (hasMoreCharactersThan(trimmed, maximumInputLength))
        return fail(ParserError::inputTooLong);
    if (anyScalar(trimmed, isControlCharacter))
        return fail(ParserError::malformedURL);

    // From here the order of the checks decides which error the user sees: an http link to an
    // untrusted host reports insecureScheme, not untrustedHost.
    const std::optional<URLComponents> components = URLComponents::parse(trimmed);
    if (!components)
        return fail(ParserError::malformedURL);
    if (!components->scheme || components->scheme->toLower() != u"https")
        return fail(ParserError::insecureScheme);
    if (!components->host || !isTrustedHost(components->host->toLower()))
        return fail(ParserError::untrustedHost);
    if (components->user || components->password)
        return fail(ParserError::credentialsNotAllowed);
    if (components->port)
        return fail(ParserError::customPortNotAllowed);
    if (components->percentEncodedFragment)
        return fail(ParserError::fragmentNotAllowed);
    // This must come before parseIdentity, which splits "/embed" into two segments and would
    // refuse it as an unsupported resource type.
    if (isEmbedLink(*components))
        return parseEmbedLink(*components);

    std::expected<FigmaIdentity, ParserError> identity = parseIdentity(components->percentEncodedPath);
    if (!identity)
        return fail(identity.error());
    if (std::expected<void, ParserError> embed = validateEmbedHost(*components->host, *identity); !embed)
        return fail(embed.error());
    const std::optional<std::vector<URLComponents::QueryItem>> items = components->queryItems();
    if (!items)
        return fail(ParserError::malformedURL);
    std::expected<FigmaSelectors, ParserError> selectors = parseSelectors(*items);
    if (!selectors)
        return fail(selectors.error());
    // The URL is built while identity and selectors are still whole; their strings are moved into
    // the preview below.
    std::expected<QUrl, ParserError> url = canonicalURL(*identity, *selectors);
    if (!url)
        return fail(url.error());

    NiltFigmaLinkPreview preview;
    preview.resourceType = identity->resourceType;
    preview.fileKey = std::move(identity->fileKey);
    preview.fileSlug = std::move(identity->fileSlug);
    return selectedLink(std::move(preview), std::move(*selectors), std::move(*url));
}

// Reads type, key and name from the number of path segments. The path is split while still
// percent-encoded, so a "%2F" inside a name makes no extra segment; it turns into "/" on decoding
// and is then refused by the name check.
std::expected<FigmaIdentity, NiltFigmaLinkParserError> parseIdentity(QStringView percentEncodedPath)
{
    // A path that starts with "/" gives an empty first segment, so "/design/KEY/NAME" has four.
    // Empty parts are kept, which makes "/design/KEY/" four segments too, with an empty name,
    // while "/design/KEY" has three.
    const QList<QStringView> segments = percentEncodedPath.split(u'/', Qt::KeepEmptyParts);
    if (!segments.front().isEmpty())
        return fail(ParserError::malformedURL);

    FigmaIdentity identity;
    QStringView keySegment;
    std::optional<QStringView> nameSegment;
    switch (segments.size()) {
    // A branch link, "/design/MAIN/branch/KEY/NAME". The branch's own key becomes fileKey and the
    // main file's key is kept apart, since canonicalURL needs both. A branch without a name still
    // needs the last "/" to reach six segments.
    case 6: {
        if (segments[1] != u"design" || segments[3] != u"branch")
            return fail(ParserError::unsupportedResourceType);
        std::optional<QString> mainKey = percentDecoded(segments[2]);
        if (!mainKey || !isValidKey(*mainKey))
            return fail(ParserError::invalidFileKey);
        identity.resourceType = NiltFigmaResourceType::design;
        identity.mainFileKey = std::move(*mainKey);
        keySegment = segments[4];
        nameSegment = segments[5];
        break;
    }
    // A community file, "/community/file/KEY/NAME"; its type takes two segments, so key and name
    // move one place to the right.
    case 5:
        if (segments[1] != u"community" || segments[2] != u"file")
            return fail(ParserError::unsupportedResourceType);
        identity.resourceType = NiltFigmaResourceType::communityFile;
        keySegment = segments[3];
        nameSegment = segments[4];
        break;
    case 3:
    case 4: {
        const std::optional<QString> typeText = percentDecoded(segments[1]);
        const std::optional<NiltFigmaResourceType> type = typeText ? resourceTypeFromRawValue(*typeText) : std::nullopt;
        if (!type)
            return fail(ParserError::unsupportedResourceType);
        // A missing file name is judged before the key is looked at.
        if (segments.size() == 3 && !isEmbeddable(*type))
            return fail(ParserError::invalidFileName);
        identity.resourceType = *type;
        keySegment = segments[2];
        if (segments.size() == 4)
            nameSegment = segments[3];
        break;
    }
    default:
        return fail(ParserError::unsupportedResourceType);
    }

    std::optional<QString> key = percentDecoded(keySegment);
    if (!key)
        return fail(ParserError::malformedURL);
    // A missing segment becomes an empty name, which keeps it apart from a segment that cannot be
    // decoded; only the latter is an error.
    std::optional<QString> name = nameSegment ? percentDecoded(*nameSegment) : std::optional<QString>(QString());
    if (!name)
        return fail(ParserError::malformedURL);
    if (!isValidKey(*key))
        return fail(ParserError::invalidFileKey);
    // An empty name is accepted here, because the switch above has already refused the types that
    // may not leave the segment out.
    if (!name->isEmpty() && !isValidFileName(*name))
        return fail(ParserError::invalidFileName);
    identity.fileKey = std::move(*key);
    identity.fileSlug = std::move(*name);
    return identity;
}

// Restricts links on the embed host to embeddable types and refuses branches there. Links on other
// hosts pass without a check.
std::expected<void, NiltFigmaLinkParserError> validateEmbedHost(QStringView host, const FigmaIdentity& identity)
{
    if (host.toString().toLower() != embedHost)
        return {};
    if (identity.mainFileKey || !isEmbeddable(identity.resourceType))
        return fail(ParserError::unsupportedResourceType);
    return {};
}

std::expected<FigmaSelectors, NiltFigmaLinkParserError>
parseSelectors(const std::vector<URLComponents::QueryItem>& items)
{
    FigmaSelectors given;
    // A repeat is refused before either value is looked at.
    for (const URLComponents::QueryItem& item : items) {
        if (!takeQuerySelector(given, item, false))
            return fail(ParserError::duplicateSelector);
    }
    return normalizedSelectors(given);
}

// Brings a node id into its ":" form and checks it: "12-34" becomes "12:34". An id may be a path
// of several nodes joined by ";", as in "1:2;3:4", and each node has one or two pieces.
std::expected<QString, NiltFigmaLinkParserError> normalizedNodeID(QStringView value)
{
    QString nodeID = value.toString();
    nodeID.replace(u'-', u':');
    if (nodeID.isEmpty() || hasMoreCharactersThan(nodeID, maximumNodeIDLength))
        return fail(ParserError::invalidNodeID);
    // At least one number is required somewhere in the whole id, so "a:b" is refused although its
    // pieces are well formed.
    if (!anyScalar(nodeID, [](char32_t scalar) { return QChar::isNumber(scalar); }))
        return fail(ParserError::invalidNodeID);
    // Keeping empty parts lets stray separators fail: "1:2;" ends in an empty part whose only
    // piece is empty, and "-1-2" became ":1:2", which has three pieces.
    for (QStringView part : QStringView(nodeID).split(u';', Qt::KeepEmptyParts)) {
        const QList<QStringView> pieces = part.split(u':', Qt::KeepEmptyParts);
        if (pieces.size() > 2)
            return fail(ParserError::invalidNodeID);
        for (QStringView piece : pieces) {
            if (!isValidNodeIDPiece(piece))
                return fail(ParserError::invalidNodeID);
        }
    }
    return nodeID;
}

bool isEmbedLink(const URLComponents& components)
{
    return components.host && components.host->toLower() == webHost && components.percentEncodedPath == u"/embed";
}

// Resolves an embed link to the file link in its "url" item. The outer link may add selectors or
// repeat equal ones, but may not contradict the inner link.
std::expected<NiltFigmaLinkPreview, NiltFigmaLinkParserError> parseEmbedLink(const URLComponents& components)
{
    const std::optional<std::vector<URLComponents::QueryItem>> items = components.queryItems();
    if (!items)
        return fail(ParserError::malformedURL);

    std::optional<QString> innerText;
    FigmaSelectors given;
    for (const URLComponents::QueryItem& item : *items) {
        if (item.name == u"url") {
            if (innerText || !item.value || item.value->isEmpty())
                return fail(ParserError::duplicateSelector);
            innerText = *item.value;
        } else if (!takeQuerySelector(given, item, true)) {
            return fail(ParserError::duplicateSelector);
        }
    }
    if (!innerText)
        return fail(ParserError::malformedURL);

    // An embed link inside an embed link is refused, so this recursion ends
    // after one level.
    const std::optional<URLComponents> innerComponents = URLComponents::parse(*innerText);
    if (!innerComponents || isEmbedLink(*innerComponents))
        return fail(ParserError::malformedURL);
    // The inner link passes the same checks as a pasted one, from length to selectors, and its
    // error is returned unchanged.
    std::expected<NiltFigmaLinkPreview, ParserError> inner = parse(*innerText);
    if (!inner)
        return inner;
    if (!isEmbeddable(inner->resourceType))
        return fail(ParserError::unsupportedResourceType);

    // Normalizing comes before merging so that equal nodes compare equal: "1-2" outside matches
    // "1:2" from the inner preview.
    std::expected<FigmaSelectors, ParserError> outer = normalizedSelectors(given);
    if (!outer)
        return fail(outer.error());
    std::expected<FigmaSelectors, ParserError> merged = mergeSelectors(*inner, *outer);
    if (!merged)
        return fail(merged.error());
    // The URL is made before inner and merged are moved from in the return below.
    std::expected<QUrl, ParserError> url = replacingSelectors(inner->canonicalURL, *merged);
    if (!url)
        return fail(url.error());

    return selectedLink(std::move(*inner), std::move(*merged), std::move(*url));
}

std::expected<FigmaSelectors, NiltFigmaLinkParserError> mergeSelectors(const NiltFigmaLinkPreview& inner,
                                                                       const FigmaSelectors& outer)
{
    // Takes whichever value is present and refuses two different ones. Inner "1:2" with no outer
    // value gives "1:2", as does "1:2" on both sides; "1:2" against "3:4" ends as
    // duplicateSelector.
    const auto merge = [](const std::optional<QString>& innerValue, const std::optional<QString>& outerValue,
                          std::optional<QString>& result) {
        if (innerValue && outerValue && *innerValue != *outerValue)
            return false;
        result = innerValue ? innerValue : outerValue;
        return true;
    };
    FigmaSelectors merged;
    if (!merge(inner.nodeID, outer.nodeID, merged.nodeID)
        || !merge(inner.startingPointNodeID, outer.startingPointNodeID, merged.startingPointNodeID)
        || !merge(inner.versionID, outer.versionID, merged.versionID))
        return fail(ParserError::duplicateSelector);
    // Items dropped from both links add up, so the preview reports the total for the whole paste.
    merged.discardedCount = inner.discardedQueryItemCount + outer.discardedCount;
    return merged;
}

// Writes the one link form for a file. The host is webHost whatever trusted host the input had, so
// a design file KEY without a name and with node "1:2" gives the path and query
// "/design/KEY?node-id=1-2".
std::expected<QUrl, NiltFigmaLinkParserError> canonicalURL(const FigmaIdentity& identity,
                                                           const FigmaSelectors& selectors)
{
    QString path;
    if (identity.mainFileKey) {
        // The last "/" stays even when the branch has no file name.
        path = QStringLiteral("/design/") + percentEncodedPathSegment(*identity.mainFileKey)
               + QStringLiteral("/branch/") + percentEncodedPathSegment(identity.fileKey) + u'/'
               + percentEncodedPathSegment(identity.fileSlug);
    } else {
        path = u'/' + rawValue(identity.resourceType) + u'/' + percentEncodedPathSegment(identity.fileKey);
        if (!identity.fileSlug.isEmpty())
            path += u'/' + percentEncodedPathSegment(identity.fileSlug);
        else if (!isEmbeddable(identity.resourceType))
            // Without its "/" a key-only path of such a type would be
            // refused when the canonical link is parsed again.
            path += u'/';
    }
    QString text = QStringLiteral("https://") + webHost + path;
    if (const std::optional<QString> query = canonicalQuery(selectors))
        text += u'?' + *query;
    return urlOf(text);
}

// The fixed order gives links with the same selectors in a different order the same canonical URL.
// The version id is written as given, since a "-" in it has no second spelling.
std::vector<URLComponents::QueryItem> canonicalQueryItems(const FigmaSelectors& selectors)
{
    std::vector<URLComponents::QueryItem> items;
    if (selectors.nodeID)
        items.push_back({nodeIDName, withHyphens(*selectors.nodeID)});
    if (selectors.startingPointNodeID)
        items.push_back({startingPointNodeIDName, withHyphens(*selectors.startingPointNodeID)});
    if (selectors.versionID)
        items.push_back({versionIDName, *selectors.versionID});
    return items;
}

// Only the query is exchanged. A branch's main key, which parse does not copy into the preview,
// thus survives in the path.
std::expected<QUrl, NiltFigmaLinkParserError> replacingSelectors(const QUrl& url, const FigmaSelectors& selectors)
{
    std::optional<URLComponents> components = URLComponents::parse(absoluteText(url));
    if (!components)
        return fail(ParserError::malformedURL);
    components->percentEncodedQuery = canonicalQuery(selectors);
    return urlOf(components->string());
}

// Selects a node in a link, or without a node id returns the canonical link with its present node
// kept. The link is parsed first, so the edit starts from a canonical query without unknown items.
std::optional<QUrl> linkSelectingNode(const std::optional<QUrl>& url, const std::optional<QString>& nodeID)
{
    if (!url)
        return std::nullopt;
    const std::expected<NiltFigmaLinkPreview, ParserError> preview = parse(absoluteText(*url));
    if (!preview)
        return std::nullopt;
    if (!nodeID)
        return preview->canonicalURL;

    std::optional<URLComponents> components = URLComponents::parse(absoluteText(preview->canonicalURL));
    if (!components)
        return std::nullopt;
    std::optional<std::vector<URLComponents::QueryItem>> items = components->queryItems();
    if (!items)
        return std::nullopt;
    // The old node must go before the new one is added, or the parse below would refuse the link
    // for a repeated selector.
    std::erase_if(*items, [](const URLComponents::QueryItem& item) { return item.name == nodeIDName; });
    items->push_back({nodeIDName, withHyphens(*nodeID)});
    components->percentEncodedQuery = percentEncodedQuery(*items);

    // Parsing again checks the new node id, which has not been validated so far, and puts the
    // selectors back into their fixed order.
    const std::expected<NiltFigmaLinkPreview, ParserError> selecting = parse(components->string());
    if (!selecting)
        return std::nullopt;
    return selecting->canonicalURL;
}

// Looking at single UTF-16 units is enough here: only ASCII is allowed, so either half of a
// surrogate pair is refused.
bool hasInvalidKeyCharacter(QStringView text)
{
    return std::ranges::any_of(text, [](QChar c) {
        const char16_t u = c.unicode();
        return !isASCIILetterOrDigit(u) && u != u'-' && u != u'_';
    });
}

bool hasInvalidFileNameCharacter(QStringView text)
{
    // The name arrives decoded, so this also catches separators and control characters that were
    // percent-encoded in the link.
    return anyScalar(text,
                     [](char32_t scalar) { return isControlCharacter(scalar) || scalar == U'/' || scalar == U'\\'; });
}

bool isValidFileName(QStringView text)
{
    if (!hasCharacterCountWithin(text, 1, maximumFileNameLength))
        return false;
    // As path segments these two mean the current and the parent folder, and URL handling may
    // resolve them away.
    if (text == u"." || text == u"..")
        return false;
    // A name with white space at either end is refused, not trimmed, so " a" fails while "a b"
    // passes.
    if (TextRules::trimmedWhitespaceAndNewlines(text) != text)
        return false;
    return !hasInvalidFileNameCharacter(text);
}

bool isValidNodeIDPiece(QStringView piece)
{
    // all_of is true for an empty range, so emptiness has to be tested separately.
    return !piece.isEmpty() && std::ranges::all_of(piece, [](QChar c) {
        return isASCIILetterOrDigit(c.unicode()) || c.unicode() == u'_';
    });
}

} // namespace nilt::NiltFigmaLinkParser
