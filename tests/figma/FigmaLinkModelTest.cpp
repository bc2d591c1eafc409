/*
 * Checks the values behind a Figma link and the text tools that handle links. The first tests
 * cover resource types, their import scopes and title keys, then previews, which come from
 * NiltFigmaLinkParser and must survive a trip through JSON. The later ones cover URLComponents,
 * which splits a reference without normalising it, percent coding, and LinkDetector, which picks
 * links out of running text. Many checks separate an absent part from an empty one, since the two
 * are different results here.
 */
#include "figma/NiltFigmaLinkImportDraft.h"
#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaResourceType.h"
#include "platform/L10n.h"
#include "platform/LinkDetector.h"
#include "platform/URLComponents.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace nilt {
namespace {

using Type = NiltFigmaResourceType;
using Scope = NiltFigmaPlannedImportScope;

TEST(FigmaLinkModel, ResourceTypesReadOnlyTheirExactRawValues)
{
    // The last six entries must be refused: wrong letter case, half of "community/file", and case
    // names such as "slideDeck", whose raw value is "deck".
    const std::pair<const char*, std::optional<Type>> cases[] = {
        {"design", Type::design},    {"file", Type::legacyFile},   {"proto", Type::prototype},
        {"board", Type::figJam},     {"deck", Type::slideDeck},    {"community/file", Type::communityFile},
        {"File", std::nullopt},      {"DESIGN", std::nullopt},     {"community", std::nullopt},
        {"slideDeck", std::nullopt}, {"legacyFile", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(resourceTypeFromRawValue(QString::fromLatin1(text)), type) << text;
    // Also reaches types that the table leaves out, such as slides and site, by sending each raw
    // value back through the reader.
    for (const Type type : allCases<Type>())
        EXPECT_EQ(resourceTypeFromRawValue(rawValue(type)), type) << toString(type).toStdString();
}

TEST(FigmaLinkModel, ScopesAndTitleKeys)
{
    // Two types can share a scope: design, legacyFile and prototype all import as a design
    // document.
    const std::pair<Type, Scope> scopes[] = {
        {Type::design, Scope::designDocument},    {Type::legacyFile, Scope::designDocument},
        {Type::prototype, Scope::designDocument}, {Type::figJam, Scope::figJamBoard},
        {Type::slides, Scope::previewOnly},       {Type::slideDeck, Scope::previewOnly},
        {Type::site, Scope::previewOnly},         {Type::buzz, Scope::previewOnly},
        {Type::make, Scope::previewOnly},         {Type::communityFile, Scope::previewOnly},
    };
    for (const auto& [type, scope] : scopes)
        EXPECT_EQ(plannedImportScope(type), scope) << toString(type).toStdString();

    // Keys come from case names, not raw values.
    EXPECT_EQ(titleKey(Type::slideDeck), QStringLiteral("nilt.figma.resource.slideDeck"));
    EXPECT_EQ(titleKey(NiltFigmaLinkParserError::customPortNotAllowed),
              QStringLiteral("nilt.figma.error.customPortNotAllowed"));
    EXPECT_EQ(titleKey(NiltFigmaAuthorizationState::notChecked), QStringLiteral("nilt.figma.authorization.notChecked"));

    // Built at run time, so the table check cannot see them: every one has an English text.
    std::vector<QString> keys;
    // Looping over the cases means a newly added one fails here until its title has a text.
    for (const auto type : allCases<Type>())
        keys.push_back(titleKey(type));
    for (const auto scope : allCases<Scope>())
        keys.push_back(titleKey(scope));
    for (const auto error : allCases<NiltFigmaLinkParserError>())
        keys.push_back(titleKey(error));
    keys.push_back(titleKey(NiltFigmaAuthorizationState::notChecked));
    for (const QString& key : keys)
        EXPECT_NE(L10n::string(key), key) << key.toStdString();
}

NiltFigmaLinkPreview previewOf(const QString& link)
{
    const auto parsed = NiltFigmaLinkParser::parse(link);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
    // here and the test goes on with a default preview.
    EXPECT_TRUE(parsed) << link.toStdString();
    return parsed.value_or(NiltFigmaLinkPreview{});
}

TEST(FigmaLinkModel, DisplayNameKeepsEveryHyphenAsASpace)
{
    // Nothing is trimmed or merged: the double hyphen becomes two spaces and the last one a
    // trailing space.
    EXPECT_EQ(previewOf(QStringLiteral("https://www.figma.com/design/abcdef/My--File-")).displayName(),
              QStringLiteral("My  File "));
    // Without a name in the path, the file key is shown instead.
    EXPECT_EQ(previewOf(QStringLiteral("https://www.figma.com/design/abcdef")).displayName(), QStringLiteral("abcdef"));
    EXPECT_EQ(previewOf(QStringLiteral("https://www.figma.com/file/abcdef/N")).plannedImportScope(),
              Scope::designDocument);
}

TEST(FigmaLinkModel, StoredPreviewRoundTripsAndRefusesWrongRecords)
{
    const NiltFigmaLinkPreview plain = previewOf(QStringLiteral("https://www.figma.com/deck/abcdef/Deck?t=1"));
    const QJsonObject record = toJson(plain);
    // QJsonObject returns its keys sorted, hence the alphabetical list. Absent optional parts such
    // as the node ID get no key at all.
    EXPECT_EQ(record.keys(),
              (QStringList{"canonicalURL", "discardedQueryItemCount", "fileKey", "fileSlug", "resourceType"}));
    EXPECT_EQ(record.value("resourceType").toString(), QStringLiteral("deck"));
    EXPECT_EQ(fromJson<NiltFigmaLinkPreview>(record), plain);

    const NiltFigmaLinkPreview full = previewOf(
        QStringLiteral("https://www.figma.com/proto/abcdef/N?node-id=1-2&starting-point-node-id=3-4&version-id=9"));
    // The five keys above plus one each for the node, the starting point and the version.
    EXPECT_EQ(toJson(full).size(), 8);
    EXPECT_EQ(fromJson<NiltFigmaLinkPreview>(toJson(full)), full);

    // Alters one field of a fresh copy of the record and reads it back; an undefined value removes
    // the key instead.
    const auto changed = [&](const char* key, const QJsonValue& value) {
        QJsonObject copy = record;
        if (value.isUndefined())
            copy.remove(QLatin1String(key));
        else
            copy.insert(QLatin1String(key), value);
        return fromJson<NiltFigmaLinkPreview>(copy);
    };
    EXPECT_FALSE(changed("resourceType", QStringLiteral("slideDeck")));
    EXPECT_FALSE(changed("fileKey", QJsonValue::Undefined));
    EXPECT_FALSE(changed("discardedQueryItemCount", QStringLiteral("1")));
    // The node ID may be absent, but one of the wrong type refuses the whole record.
    EXPECT_FALSE(changed("nodeID", 12));
    EXPECT_FALSE(changed("canonicalURL", QString()));
    // The parser's rules are not applied again.
    const auto foreign = changed("canonicalURL", QStringLiteral("https://example.com/x"));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->canonicalURL, QUrl(QStringLiteral("https://example.com/x")));
}

TEST(FigmaLinkModel, DraftsDifferByState)
{
    // Both drafts hold the same text, so only the state can make them unequal.
    const NiltFigmaLinkImportDraft invalid{QStringLiteral(" x "),
                                           NiltFigmaLinkImportState::Invalid{NiltFigmaLinkParserError::malformedURL}};
    const NiltFigmaLinkImportDraft empty{QStringLiteral(" x "), NiltFigmaLinkImportState::Empty{}};
    EXPECT_NE(invalid, empty);
    EXPECT_EQ(invalid, invalid);
    EXPECT_EQ(NiltFigmaLinkImportState().stateCase(), NiltFigmaLinkImportState::Case::empty);
}

TEST(URLComponents, SplitsAReferenceAsWritten)
{
    // Every part stays as written: letter case is kept, "%41" and "%2F" are not decoded, and the
    // port remains text. That is what lets string() below rebuild the input exactly.
    const auto full = URLComponents::parse(u"HTTPS://us%41r:pw@Www.Example.com:8080/a/%2F/b?x=1&y#frag");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->scheme, QStringLiteral("HTTPS"));
    EXPECT_EQ(full->user, QStringLiteral("us%41r"));
    EXPECT_EQ(full->password, QStringLiteral("pw"));
    EXPECT_EQ(full->host, QStringLiteral("Www.Example.com"));
    EXPECT_EQ(full->port, QStringLiteral("8080"));
    EXPECT_EQ(full->percentEncodedPath, QStringLiteral("/a/%2F/b"));
    EXPECT_EQ(full->percentEncodedQuery, QStringLiteral("x=1&y"));
    EXPECT_EQ(full->percentEncodedFragment, QStringLiteral("frag"));
    EXPECT_EQ(full->string(), QStringLiteral("HTTPS://us%41r:pw@Www.Example.com:8080/a/%2F/b?x=1&y#frag"));

    // Without a scheme and "//" the leading name is not taken as a host, even if it looks like
    // one.
    const auto relative = URLComponents::parse(u"www.example.com/a");
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->scheme);
    EXPECT_FALSE(relative->host);

    const auto ipv6 = URLComponents::parse(u"https://[::1]:9/");
    ASSERT_TRUE(ipv6);
    // The brackets belong to the host, and the colons inside them do not start a port.
    EXPECT_EQ(ipv6->host, QStringLiteral("[::1]"));
    EXPECT_EQ(ipv6->port, QStringLiteral("9"));

    // A bare "?" or ":" gives a part that is present but empty, which is not the same as nullopt.
    EXPECT_EQ(URLComponents::parse(u"https://h/p?")->percentEncodedQuery, std::optional<QString>(QString("")));
    EXPECT_EQ(URLComponents::parse(u"https://h:/p")->port, std::optional<QString>(QString("")));
    // An unencoded letter outside ASCII is accepted in the path, while the list below refuses one
    // in the host.
    EXPECT_TRUE(URLComponents::parse(u"https://h/caf\u00E9"));

    // Covers spaces, including invisible ones, broken percent escapes, a scheme starting with a
    // digit, a port with a letter, a second "@", an unclosed bracket, and quotes or angle
    // brackets.
    for (const char16_t* bad : {u"https://a b/", u"https://h/a b", u"https://h/%4", u"https://h/%G0", u"1http://h/",
                                u"https://h:8x/", u"https://a@b@c/", u"https://h/\u200B", u"https://h/\u00A0",
                                u"https://ex\u00E4mple.com/", u"https://[::1/", u"https://h/a\"b", u"https://h/<b>"}) {
        EXPECT_FALSE(URLComponents::parse(bad)) << QString::fromUtf16(bad).toStdString();
    }
}

TEST(URLComponents, QueryItemsAndPercentDecoding)
{
    const auto components = URLComponents::parse(u"https://h/?a=1+2&b&=c&d=%3D%26&&e=x=y");
    ASSERT_TRUE(components);
    const auto items = components->queryItems();
    ASSERT_TRUE(items);
    // Splitting comes before decoding, so "%3D%26" becomes the value "=&" and not a new item. Only
    // the first "=" separates, "+" stays a plus, and the gap in "&&" counts as an item with an
    // empty name and no value.
    const std::vector<URLComponents::QueryItem> expected{{"a", "1+2"}, {"b", std::nullopt}, {"", "c"},
                                                         {"d", "=&"},  {"", std::nullopt},  {"e", "x=y"}};
    EXPECT_EQ(*items, expected);
    EXPECT_TRUE(URLComponents::parse(u"https://h/")->queryItems()->empty());
    // One value that is not valid UTF-8 makes the whole list fail, whereas a missing query gives
    // an empty list.
    EXPECT_FALSE(URLComponents::parse(u"https://h/?a=%FF")->queryItems());

    EXPECT_EQ(percentDecoded(u"a%20b%C3%A9"), QStringLiteral("a bé"));
    // The byte order mark is kept as a character and not dropped.
    EXPECT_EQ(percentDecoded(u"%EF%BB%BFx"), QStringLiteral("\uFEFFx"));
    EXPECT_FALSE(percentDecoded(u"%"));
    EXPECT_FALSE(percentDecoded(u"%4"));
    // A well-formed escape, but the first byte of a two-byte character without its second.
    EXPECT_FALSE(percentDecoded(u"%C3"));
    EXPECT_FALSE(percentDecoded(u"%ED%A0%80")); // an encoded surrogate
    // The slash is encoded so that the text stays a single segment; ":", "@" and "!" are left
    // alone.
    EXPECT_EQ(percentEncodedPathSegment(u"a b/%?#é:@!"), QStringLiteral("a%20b%2F%25%3F%23%C3%A9:@!"));
    // "&", "=" and "+" inside a value are encoded so they cannot be read as separators or a space.
    // An item without a value is written without "=".
    EXPECT_EQ(percentEncodedQuery({{"n", "a&b=c+d"}, {"f", std::nullopt}}), QStringLiteral("n=a%26b%3Dc%2Bd&f"));
}

TEST(LinkDetector, FindsLinkLikeWordsWithoutTheirPunctuation)
{
    EXPECT_EQ(LinkDetector::links(u"(https://a.example/c). Then www.example.org, notes.txt and me@example.com!"),
              (std::vector<QString>{"https://a.example/c", "http://www.example.org", "mailto:me@example.com"}));
    EXPECT_EQ(LinkDetector::links(u"example.com/path?q=1"), std::vector<QString>{"http://example.com/path?q=1"});
    // Dots and colons alone do not make a link.
    EXPECT_TRUE(LinkDetector::links(u"e.g. a sentence with v1.2 and no:link").empty());
}

} // namespace
} // namespace nilt
