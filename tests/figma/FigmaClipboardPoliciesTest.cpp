// Which Figma link the clipboard's texts agree on, and what the link import
// sheet's paste button puts in its field.
#include "figma/NiltFigmaClipboardPolicies.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Checks how links found on the clipboard are read, compared and turned into input. The extractor
// collects links from rich formats, the link policy reduces plain, URL and rich texts to one link
// or none, and the input policy turns the same three sources into a route for the field. The two
// constants are links with different keys, so they never agree with each other.
const QString a = QStringLiteral("https://www.figma.com/design/AbCdEf123/Poster");
const QString b = QStringLiteral("https://www.figma.com/design/OtherKey9/Flyer");

TEST(FigmaClipboardLinkPolicy, AllLinkTextsMustNameOneLinkThePlainTextOnlyAgrees)
{
    // An empty last column means that no link is agreed on. Plain text without a link, such as
    // "Poster", has no say, but a rich link that is not a Figma link spoils the agreement. A query
    // is dropped, so a + "?t=x" still counts as a.
    const struct {
        const char* name;
        std::optional<QString> plain;
        std::optional<QString> url;
        QStringList rich;
        std::optional<QString> link;
    } rows[] = {
        {"plain link", a + "?t=1", std::nullopt, {}, a},
        {"sentence", "see " + a + " please", std::nullopt, {}, a},
        {"url and rich agree", "Poster", a, {a + "?t=x"}, a},
        {"plain disagrees", b, a, {}, std::nullopt},
        {"two rich links", std::nullopt, std::nullopt, {a, b}, std::nullopt},
        {"a rich link that is no figma link", std::nullopt, a, {"https://example.com"}, std::nullopt},
        {"blank url is ignored", std::nullopt, " ", {}, std::nullopt},
        {"nothing", std::nullopt, std::nullopt, {}, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NiltFigmaClipboardLinkPolicy::link(row.plain, row.url, row.rich), row.link) << row.name;
}

TEST(FigmaClipboardInputPolicy, LinksMustAgreeAndPlainTextPassesAsItIs)
{
    using Route = NiltFigmaClipboardInputRoute;
    EXPECT_EQ(NiltFigmaClipboardInputPolicy::route(b, a, {}), (Route{Route::Case::rejected, {}}));
    // "x" holds no link, so it does not contradict the URL and the link wins over the text.
    EXPECT_EQ(NiltFigmaClipboardInputPolicy::route("x", a, {}), (Route{Route::Case::input, a}));
    EXPECT_EQ(NiltFigmaClipboardInputPolicy::route(std::nullopt, std::nullopt, {a + "?t=1"}),
              (Route{Route::Case::input, a}));
    // With no link anywhere the plain text goes through with its outer spaces kept.
    EXPECT_EQ(NiltFigmaClipboardInputPolicy::route(" not yet a link ", std::nullopt, {}),
              (Route{Route::Case::input, " not yet a link "}));
    EXPECT_EQ(NiltFigmaClipboardInputPolicy::route(QString(), std::nullopt, {}), Route{});
}

TEST(FigmaRichClipboardLinkExtractor, ReadsHtmlThenRtfLinksTrimmedAndEachOnce)
{
    // Covers an upper-case attribute, single quotes, no quotes, an escaped ampersand and an empty
    // href. The last anchor repeats the first link once its spaces are trimmed, so it adds
    // nothing.
    const QByteArray html = R"(<a href=" https://x.test/1 ">one</a><a HREF='https://x.test/2?a=1&amp;b=2'>two</a>)"
                            R"(<a href="">blank</a><a href=https://x.test/1>again</a>)";
    // The second field equals the HTML link after &amp; is decoded, so only the link ending in 3
    // is new.
    const QByteArray rtf = R"({\field{\*\fldinst{HYPERLINK "https://x.test/3"}}{\fldrslt three}})"
                           R"({\field{\*\fldinst{HYPERLINK "https://x.test/2?a=1&b=2"}}{\fldrslt two}})";
    EXPECT_EQ(NiltFigmaRichClipboardLinkExtractor::extractLinks(html, rtf),
              (QStringList{"https://x.test/1", "https://x.test/2?a=1&b=2", "https://x.test/3"}));
    EXPECT_TRUE(NiltFigmaRichClipboardLinkExtractor::extractLinks({}, {}).isEmpty());
}

} // namespace
} // namespace nilt
