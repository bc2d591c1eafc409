/*
 * Feeds tables of Figma links to the link parser, the node-selecting link builder and the
 * shared-text finder, and compares what comes back with results written out by hand. An accepted
 * link is checked field by field, then its canonical text is parsed again to see that nothing
 * changes. A refused link is checked for the one error it should give. Both parser tables use the
 * same row type, whose variant holds either the wanted fields or the wanted error. The tests share
 * no mutable state and can run in any order.
 */
#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaSharedTextInput.h"

#include <gtest/gtest.h>

#include <variant>

namespace nilt {
namespace {

using Error = NiltFigmaLinkParserError;
using Type = NiltFigmaResourceType;

// Scheme and host that the canonical links below begin with, even where the input named figma.com,
// embed.figma.com or an upper-case host.
const QString web = QStringLiteral("https://www.figma.com");

// Turns either outcome into text for a failure message, so a wrong result shows the link it
// produced or the error it gave.
std::string describe(const std::expected<NiltFigmaLinkPreview, Error>& result)
{
    // The check has to come first: reading the value of an expected that holds an error, or the
    // error of one that holds a value, is undefined behaviour.
    if (result)
        return "accepted as " + absoluteText(result->canonicalURL).toStdString();
    return "refused with " + toString(result.error()).toStdString();
}

// What a link should give: its canonical text and the fields that matter.
struct Accepted {
    // The optional tail lets a row stop at the last field it cares about. Node, starting point and
    // version have the same type, so a swapped pair still compiles; keep the order when adding
    // rows. A tail of {}, {}, {}, 1 means no selectors and one discarded query item.
    Accepted(QString canonical, Type type, QString key, QString slug, std::optional<QString> node = {},
             std::optional<QString> startingPoint = {}, std::optional<QString> version = {}, qint64 discarded = 0)
        : canonical(std::move(canonical)),
          type(type),
          key(std::move(key)),
          slug(std::move(slug)),
          node(std::move(node)),
          startingPoint(std::move(startingPoint)),
          version(std::move(version)),
          discarded(discarded)
    {}

    // Text with percent-encoding kept, so %3B for a semicolon inside a node ID is part of the
    // comparison.
    QString canonical;
    // Follows the path word: /file/ gives legacyFile while /design/ gives design, and the
    // canonical link keeps the word it came with.
    Type type;
    // For a branch link this is the key after /branch/: /design/MAIN01/branch/BRANCH1/Name gives
    // BRANCH1, though MAIN01 stays in the canonical path.
    QString key;
    // Percent-decoded, unlike the canonical text: Two%20Words in the path is "Two Words" here.
    // Empty when the path has no name after the key.
    QString slug;
    // Written with colons, while the link uses hyphens: node-id=12-34 gives 12:34, and
    // I12-34%3B56-78 gives I12:34;56:78.
    std::optional<QString> node;
    // Same colon form as the node. An input of 3%3A4 gives 3:4 here and 3-4 in the canonical link.
    std::optional<QString> startingPoint;
    // Empty optional when the link has no version-id, which differs from an empty value:
    // version-id= is refused.
    std::optional<QString> version;
    // Query items left out of the canonical link. For an embed link both levels count, but the url
    // item does not: x inside plus a and b outside gives 3.
    qint64 discarded;
};

// One row of either parser table. A table must fill the variant with one alternative throughout,
// because its loop calls std::get for that type and gets an exception for the other.
struct FigmaLinkParserCase {
    QString input;
    std::variant<Accepted, Error> expected;
};

// Counts pieces, not characters: the seven-character piece e%CC%81 taken 200 times is 1400
// characters of link text.
QString repeated(const QString& piece, int count) { return piece.repeated(count); }

// A row passes only if its fields match and its canonical link parses to the same result with
// nothing left to discard.
TEST(FigmaLinkParser, AcceptsTheKnownPathFormsAndCanonicalisesThem)
{
    // The longest accepted key; the refusal table tries 129.
    const QString key128 = repeated(QStringLiteral("k"), 128);
    // 200 characters of "e" + combining acute: 400 UTF-16 units, 200 as the user sees them.
    const QString accented200 = repeated(QStringLiteral("e%CC%81"), 200);
    // The rows also fix the order of the kept selectors: node, starting point, version, whatever
    // order the input had. Spelling depends on the level: node_id on a plain link is discarded and
    // counted, but on an embed link it is a selector. There an inner 1-2 and an outer 1:2 name the
    // same node and merge into one, leaving only embed_host to count as discarded.
    const FigmaLinkParserCase cases[] = {
        {QStringLiteral("  https://www.figma.com/design/abcDEF123/My-File?node-id=12-34&t=xyz \n"),
         Accepted{web + "/design/abcDEF123/My-File?node-id=12-34",
                  Type::design,
                  "abcDEF123",
                  "My-File",
                  "12:34",
                  {},
                  {},
                  1}},
        {QStringLiteral("HTTPS://WWW.FIGMA.COM/file/abcdef/Name"),
         Accepted{web + "/file/abcdef/Name", Type::legacyFile, "abcdef", "Name"}},
        {QStringLiteral("https://figma.com/proto/KEY123/NAME?starting-point-node-id=3%3A4&node-id=1-2"),
         Accepted{web + "/proto/KEY123/NAME?node-id=1-2&starting-point-node-id=3-4", Type::prototype, "KEY123", "NAME",
                  "1:2", "3:4"}},
        {QStringLiteral("https://www.figma.com/design/abcdef"),
         Accepted{web + "/design/abcdef", Type::design, "abcdef", ""}},
        {QStringLiteral("https://www.figma.com/site/abcdef/"),
         Accepted{web + "/site/abcdef/", Type::site, "abcdef", ""}},
        {QStringLiteral("https://www.figma.com/board/abcdef/Team-Board"),
         Accepted{web + "/board/abcdef/Team-Board", Type::figJam, "abcdef", "Team-Board"}},
        {QStringLiteral("https://www.figma.com/deck/abcdef"),
         Accepted{web + "/deck/abcdef", Type::slideDeck, "abcdef", ""}},
        {web + "/design/" + key128 + "/N", Accepted{web + "/design/" + key128 + "/N", Type::design, key128, "N"}},
        {QStringLiteral("https://www.figma.com/design/abc%2Ddef/N"),
         Accepted{web + "/design/abc-def/N", Type::design, "abc-def", "N"}},
        {QStringLiteral("https://www.figma.com/design/abcdef/Two%20Words"),
         Accepted{web + "/design/abcdef/Two%20Words", Type::design, "abcdef", "Two Words"}},
        {QStringLiteral("https://www.figma.com/design/abcdef/Caf%C3%A9"),
         Accepted{web + "/design/abcdef/Caf%C3%A9", Type::design, "abcdef", QStringLiteral("Café")}},
        {QStringLiteral("https://www.figma.com/design/abcdef/") + accented200,
         Accepted{web + "/design/abcdef/" + accented200, Type::design, "abcdef",
                  repeated(QStringLiteral("e\u0301"), 200)}},
        {QStringLiteral("https://www.figma.com/community/file/123456/Kit"),
         Accepted{web + "/community/file/123456/Kit", Type::communityFile, "123456", "Kit"}},
        {QStringLiteral("https://www.figma.com/community/file/123456/"),
         Accepted{web + "/community/file/123456/", Type::communityFile, "123456", ""}},
        {QStringLiteral("https://www.figma.com/design/MAIN01/branch/BRANCH1/Name"),
         Accepted{web + "/design/MAIN01/branch/BRANCH1/Name", Type::design, "BRANCH1", "Name"}},
        {QStringLiteral("https://www.figma.com/design/MAIN01/branch/BRANCH1/"),
         Accepted{web + "/design/MAIN01/branch/BRANCH1/", Type::design, "BRANCH1", ""}},
        {QStringLiteral("https://embed.figma.com/design/abcdef/N"),
         Accepted{web + "/design/abcdef/N", Type::design, "abcdef", "N"}},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node-id=I12-34%3B56-78"),
         Accepted{web + "/design/abcdef/N?node-id=I12-34%3B56-78", Type::design, "abcdef", "N", "I12:34;56:78"}},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node-id=I12:34;56:78"),
         Accepted{web + "/design/abcdef/N?node-id=I12-34%3B56-78", Type::design, "abcdef", "N", "I12:34;56:78"}},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node_id=1-2"),
         Accepted{web + "/design/abcdef/N", Type::design, "abcdef", "N", {}, {}, {}, 1}},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?t=1&mode=dev"),
         Accepted{web + "/design/abcdef/N", Type::design, "abcdef", "N", {}, {}, {}, 2}},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?version-id=99&starting-point-node-id=3-4&node-id=1-2"),
         Accepted{web + "/design/abcdef/N?node-id=1-2&starting-point-node-id=3-4&version-id=99", Type::design, "abcdef",
                  "N", "1:2", "3:4", "99"}},
        // Embed links: the inner link's selectors and the outer ones merge.
        {QStringLiteral("https://www.figma.com/embed?embed_host=share&url=https%3A%2F%2Fwww.figma.com%2Fdesign%2Fabcdef"
                        "%2FN%3Fnode-id%3D1-2&node_id=1:2"),
         Accepted{web + "/design/abcdef/N?node-id=1-2", Type::design, "abcdef", "N", "1:2", {}, {}, 1}},
        {QStringLiteral("https://www.figma.com/embed?url=https%3A%2F%2Fwww.figma.com%2Fproto%2Fabcdef%2FN%3Fx%3D1"
                        "&version_id=5&a=1&b=2"),
         Accepted{web + "/proto/abcdef/N?version-id=5", Type::prototype, "abcdef", "N", {}, {}, "5", 3}},
    };
    for (const FigmaLinkParserCase& c : cases) {
        const auto result = NiltFigmaLinkParser::parse(c.input);
        // Throws std::bad_variant_access if a row holding an error slips into this table.
        const Accepted& want = std::get<Accepted>(c.expected);
        // Adds the input to each failure reported in this pass, as the checks below do not name it
        // themselves.
        SCOPED_TRACE(c.input.toStdString());
        // Must stop the test rather than carry on, since the lines below read through the result.
        // The remaining rows are then not run.
        ASSERT_TRUE(result) << describe(result);
        // Compared as text, so the order of query items and their encoding have to match exactly.
        EXPECT_EQ(absoluteText(result->canonicalURL), want.canonical);
        EXPECT_EQ(result->resourceType, want.type);
        EXPECT_EQ(result->fileKey, want.key);
        EXPECT_EQ(result->fileSlug, want.slug);
        // An absent node equals only an absent one, so a parser giving an empty string instead
        // would fail here.
        EXPECT_EQ(result->nodeID, want.node);
        EXPECT_EQ(result->startingPointNodeID, want.startingPoint);
        EXPECT_EQ(result->versionID, want.version);
        EXPECT_EQ(result->discardedQueryItemCount, want.discarded);

        // The canonical link is a fixed point of the parse.
        const auto again = NiltFigmaLinkParser::parse(want.canonical);
        // Starts from the hand-written text, not from the parser's own output, so both passes are
        // tied to the table.
        ASSERT_TRUE(again) << describe(again);
        EXPECT_EQ(again->canonicalURL, result->canonicalURL);
        EXPECT_EQ(again->fileSlug, result->fileSlug);
        EXPECT_EQ(again->nodeID, result->nodeID);
        // A canonical link holds only items the parser keeps. If a t=xyz had survived the first
        // pass, the count here would be 1.
        EXPECT_EQ(again->discardedQueryItemCount, 0);
    }
}

// Several inputs break more than one rule, and the error shows which is judged first: a link with
// both a user name and a fragment gives credentialsNotAllowed. A change in the order of checks
// therefore fails here even if each check still works.
TEST(FigmaLinkParser, RefusesWithTheFirstFailingCheck)
{
    // Ends in an unknown item, x, whose value can grow without touching the path or a selector;
    // only the length limit can then refuse the link.
    const QString padding = QStringLiteral("https://www.figma.com/design/abcdef/N?x=");
    // The prefix has 40 characters, so 4056 letters are added to reach 4096. The cast matches the
    // int count that the helper takes.
    const QString length4096 = padding + repeated(QStringLiteral("a"), 4096 - int(padding.size()));
    // Encoded once, to be the value of url. Text appended in encoded form, such as
    // %3Fnode-id%3D1-2, belongs to the inner link; a plain &node_id=3-4 belongs to the outer one.
    const QString inner = QStringLiteral("https%3A%2F%2Fwww.figma.com%2Fdesign%2Fabcdef%2FN");
    // Close neighbours of accepted links mark the limits. A community file needs the slash after
    // its key, and a site link without one lacks its name, while a design link may end at the key.
    // A selector repeated at one level is refused even when both values agree. An embed link needs
    // exactly one url with a value, and that value may not be another embed link.
    const FigmaLinkParserCase cases[] = {
        {QString(), Error::emptyInput},
        {QStringLiteral(" \n\t "), Error::emptyInput},
        {length4096 + "a", Error::inputTooLong},
        {QStringLiteral("https://www.figma.com/design/abc\tdef/N"), Error::malformedURL},
        {QStringLiteral("https://www.figma.com/design/abcdef/N\u007F"), Error::malformedURL},
        {QStringLiteral("https://www.figma.com/design/abc def/N"), Error::malformedURL},
        {QStringLiteral("http://www.figma.com/design/abcdef/N"), Error::insecureScheme},
        {QStringLiteral("www.figma.com/design/abcdef/N"), Error::insecureScheme},
        {QStringLiteral("https:/design/abcdef/N"), Error::untrustedHost},
        {QStringLiteral("https://api.figma.com/design/abcdef/N"), Error::untrustedHost},
        {QStringLiteral("https://www.figma.com./design/abcdef/N"), Error::untrustedHost},
        {QStringLiteral("https://notfigma.com/design/abcdef/N"), Error::untrustedHost},
        {QStringLiteral("https://user@www.figma.com/design/abcdef/N#x"), Error::credentialsNotAllowed},
        {QStringLiteral("https://:secret@www.figma.com/design/abcdef/N"), Error::credentialsNotAllowed},
        {QStringLiteral("https://www.figma.com:443/design/abcdef/N"), Error::customPortNotAllowed},
        {QStringLiteral("https://www.figma.com/design/abcdef/N#"), Error::fragmentNotAllowed},
        {QStringLiteral("https://www.figma.com/DESIGN/abcdef/N"), Error::unsupportedResourceType},
        {QStringLiteral("https://www.figma.com/design/abcdef/N/"), Error::unsupportedResourceType},
        {QStringLiteral("https://www.figma.com/"), Error::unsupportedResourceType},
        {QStringLiteral("https://www.figma.com/design/a/b/c/d/e/f"), Error::unsupportedResourceType},
        {QStringLiteral("https://www.figma.com/community/file/123456"), Error::unsupportedResourceType},
        {QStringLiteral("https://embed.figma.com/design/MAIN01/branch/BRANCH1/Name"), Error::unsupportedResourceType},
        {QStringLiteral("https://www.figma.com/file/MAIN01/branch/BRANCH1/Name"), Error::unsupportedResourceType},
        {QStringLiteral("https://embed.figma.com/site/abcdef/N"), Error::unsupportedResourceType},
        {QStringLiteral("https://www.figma.com/site/abcdef"), Error::invalidFileName},
        // The missing file name is judged before the (short) key.
        {QStringLiteral("https://www.figma.com/site/abc"), Error::invalidFileName},
        {QStringLiteral("https://www.figma.com/design/abcde/N"), Error::invalidFileKey},
        {web + "/design/" + repeated(QStringLiteral("k"), 129) + "/N", Error::invalidFileKey},
        {QStringLiteral("https://www.figma.com/design/abc.def/N"), Error::invalidFileKey},
        {QStringLiteral("https://www.figma.com/design/ab%/N"), Error::malformedURL},
        {QStringLiteral("https://www.figma.com/design/abcdef/%ZZ"), Error::malformedURL},
        {QStringLiteral("https://www.figma.com/design/abcdef/%FF"), Error::malformedURL},
        {QStringLiteral("https://www.figma.com/design/abcdef/.."), Error::invalidFileName},
        {QStringLiteral("https://www.figma.com/design/abcdef/%20Name"), Error::invalidFileName},
        {QStringLiteral("https://www.figma.com/design/abcdef/a%2Fb"), Error::invalidFileName},
        {QStringLiteral("https://www.figma.com/design/abcdef/a%00b"), Error::invalidFileName},
        {web + "/design/abcdef/" + repeated(QStringLiteral("e%CC%81"), 201), Error::invalidFileName},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node-id=1-2&node-id=1-2"), Error::duplicateSelector},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node-id"), Error::invalidNodeID},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node-id=1:2:3"), Error::invalidNodeID},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node-id=ab"), Error::invalidNodeID},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?node-id=1-2;"), Error::invalidNodeID},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?starting-point-node-id=1.2"), Error::invalidNodeID},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?version-id="), Error::invalidVersionID},
        {QStringLiteral("https://www.figma.com/design/abcdef/N?version-id=1%202"), Error::invalidVersionID},
        // Embed links.
        {QStringLiteral("https://www.figma.com/embed?url=") + inner + "%3Fnode-id%3D1-2&node_id=3-4",
         Error::duplicateSelector},
        {QStringLiteral("https://www.figma.com/embed?url=") + inner + "&url=" + inner, Error::duplicateSelector},
        {QStringLiteral("https://www.figma.com/embed?url=&node-id=1-2"), Error::duplicateSelector},
        {QStringLiteral("https://www.figma.com/embed?url"), Error::duplicateSelector},
        {QStringLiteral("https://www.figma.com/embed?url=") + inner + "&node-id=1-2&node_id=1-2",
         Error::duplicateSelector},
        {QStringLiteral("https://www.figma.com/embed?embed_host=share"), Error::malformedURL},
        {QStringLiteral("https://www.figma.com/embed?url=https%3A%2F%2Fwww.figma.com%2Fembed%3Furl%3D") + inner,
         Error::malformedURL},
        {QStringLiteral("https://www.figma.com/embed?url=https%3A%2F%2Fwww.figma.com%2Fsite%2Fabcdef%2FN"),
         Error::unsupportedResourceType},
        {QStringLiteral("https://www.figma.com/embed?url=http%3A%2F%2Fwww.figma.com%2Fdesign%2Fabcdef%2FN"),
         Error::insecureScheme},
    };
    // Uses EXPECT without ASSERT, so a wrong row does not hide the ones after it.
    for (const FigmaLinkParserCase& c : cases) {
        const auto result = NiltFigmaLinkParser::parse(c.input);
        const Error want = std::get<Error>(c.expected);
        // Equal only if the result holds no value and its error is the wanted one. The input is
        // cut to 120 characters because one row is 4097 long.
        EXPECT_EQ(result, std::unexpected(want)) << c.input.left(120).toStdString() << ": expected "
                                                 << toString(want).toStdString() << ", " << describe(result);
    }
    // The other side of the length limit: the same text with one more letter is refused in the
    // table above.
    EXPECT_TRUE(NiltFigmaLinkParser::parse(length4096)) << "4096 characters are within the limit";
}

// The given link goes through the same rules as a parsed one, so unknown items disappear and
// selectors come out in canonical order.
TEST(FigmaLinkParser, SelectingANodeRewritesOnlyTheNode)
{
    // Has the version before the node and an extra t, so reordering and discarding both show in
    // the results.
    const QUrl link(web + "/design/abcdef/N?version-id=7&node-id=3-4&t=x");
    EXPECT_EQ(NiltFigmaLinkParser::linkSelectingNode(link, QStringLiteral("1:2")),
              QUrl(web + "/design/abcdef/N?node-id=1-2&version-id=7"));
    // A nested ID is converted part by part: I1:2;3:4 becomes I1-2%3B3-4.
    EXPECT_EQ(NiltFigmaLinkParser::linkSelectingNode(link, QStringLiteral("I1:2;3:4")),
              QUrl(web + "/design/abcdef/N?node-id=I1-2%3B3-4&version-id=7"));
    // No node given means keep the one in the link, not remove it: 3-4 stays.
    EXPECT_EQ(NiltFigmaLinkParser::linkSelectingNode(link, std::nullopt),
              QUrl(web + "/design/abcdef/N?node-id=3-4&version-id=7"));
    EXPECT_FALSE(NiltFigmaLinkParser::linkSelectingNode(link, QStringLiteral("no digits")));
    // The whole text must be a node ID. Put into the query as it stands, the ampersand would start
    // a second version-id beside the existing 7.
    EXPECT_FALSE(NiltFigmaLinkParser::linkSelectingNode(link, QStringLiteral("1&version-id=8")));
    EXPECT_FALSE(NiltFigmaLinkParser::linkSelectingNode(std::nullopt, QStringLiteral("1:2")));
    // The node is valid here, so it is the link that fails: its host is not a Figma one.
    EXPECT_FALSE(NiltFigmaLinkParser::linkSelectingNode(QUrl(QStringLiteral("https://example.com/design/abcdef/N")),
                                                        QStringLiteral("1:2")));
}

// A preview is given only when the text holds a single link and the parser accepts it.
TEST(FigmaSharedTextInput, FindsOneLinkInASentence)
{
    struct SharedCase {
        QString text;
        // Empty when the text should give no preview.
        std::optional<QString> canonical;
    };
    const SharedCase cases[] = {
        {QStringLiteral("https://www.figma.com/design/abcdef/N?t=1"), web + "/design/abcdef/N"},
        {QStringLiteral("Have a look at https://www.figma.com/design/abcdef/N?node-id=1-2."),
         web + "/design/abcdef/N?node-id=1-2"},
        {QStringLiteral("The board (https://figma.com/board/abcdef/B) is done"), web + "/board/abcdef/B"},
        {QStringLiteral("two: https://www.figma.com/design/abcdef/N and https://www.figma.com/design/abcdef/N"), {}},
        {QStringLiteral("see https://www.figma.com/design/abcdef/N or mail a@example.com"), {}},
        {QStringLiteral("only http://www.figma.com/design/abcdef/N here"), {}},
        {QStringLiteral("www.figma.com/design/abcdef/N"), {}},
        {QStringLiteral("no link at all"), {}},
        {QStringLiteral("   "), {}},
    };
    for (const SharedCase& c : cases) {
        const std::optional<NiltFigmaLinkPreview> preview = NiltFigmaSharedTextInput::preview(c.text);
        // The wrapping in std::optional is needed because a plain QString and std::nullopt have no
        // common type for the conditional.
        const std::optional<QString> got = preview ? std::optional(absoluteText(preview->canonicalURL)) : std::nullopt;
        EXPECT_EQ(got, c.canonical) << c.text.toStdString();
    }
}

} // namespace
} // namespace nilt
