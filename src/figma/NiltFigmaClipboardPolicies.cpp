/*
 * Finds the one Figma link that a clipboard's texts agree on, and routes a paste by it. route()
 * asks link() only when a URL text or rich-text links are present; plain text alone bypasses it.
 * extractLinks() supplies targets suited to the richTextLinks argument, with HTML before RTF.
 * Links are compared by the absolute text of their canonical URL, so different spellings of one
 * link agree.
 */
#include "figma/NiltFigmaClipboardPolicies.h"

#include "figma/NiltFigmaSharedTextInput.h"

#include <QRegularExpression>
#include <QUrl>

namespace nilt {

std::optional<QString> NiltFigmaClipboardLinkPolicy::link(const std::optional<QString>& plainText,
                                                          const std::optional<QString>& urlText,
                                                          const QStringList& richTextLinks)
{
    // Parsed up front but not required to succeed: plain text that is no Figma link leaves plain
    // empty and takes no part in the comparison.
    const std::optional<NiltFigmaLinkPreview> plain =
        plainText ? NiltFigmaSharedTextInput::preview(*plainText) : std::nullopt;
    QStringList candidates;
    // Returns false only when the text is no Figma link. A link already listed still returns true,
    // so candidates holds distinct canonical links and its size tells whether the sources agree.
    const auto add = [&](const QString& text) {
        const std::optional<NiltFigmaLinkPreview> preview = NiltFigmaSharedTextInput::preview(text);
        if (!preview)
            return false;
        const QString canonical = absoluteText(preview->canonicalURL);
        if (!candidates.contains(canonical))
            candidates.append(canonical);
        return true;
    };
    if (urlText && !urlText->trimmed().isEmpty() && !add(*urlText))
        return std::nullopt;
    for (const QString& link : richTextLinks)
        if (!add(link))
            return std::nullopt;
    // Three rich links that share one canonical form leave a size of 1 and pass; one that differs
    // makes it 2 and the result is nothing.
    if (candidates.size() > 1)
        return std::nullopt;
    if (candidates.size() == 1) {
        if (plain && absoluteText(plain->canonicalURL) != candidates.front())
            return std::nullopt;
        return candidates.front();
    }
    // Reached only without URL text and rich links. The route() below does not get here, since it
    // calls link() only when it has one of them.
    if (plain)
        return absoluteText(plain->canonicalURL);
    return std::nullopt;
}

NiltFigmaClipboardInputRoute NiltFigmaClipboardInputPolicy::route(const std::optional<QString>& plainText,
                                                                  const std::optional<QString>& urlText,
                                                                  const QStringList& richTextLinks)
{
    using Route = NiltFigmaClipboardInputRoute;
    // The same test for blank URL text as in link(). If the two differed, a blank entry could turn
    // usable plain text into `rejected`.
    if ((urlText && !urlText->trimmed().isEmpty()) || !richTextLinks.isEmpty()) {
        if (const std::optional<QString> link = NiltFigmaClipboardLinkPolicy::link(plainText, urlText, richTextLinks))
            return {Route::Case::input, *link};
        // Covers both reasons for an empty result: a candidate that is no Figma link, and links
        // that disagree.
        return {Route::Case::rejected, {}};
    }
    // The text is passed on untrimmed, so spaces alone count as input; only missing or empty text
    // falls through to the default `empty`.
    if (plainText && !plainText->isEmpty())
        return {Route::Case::input, *plainText};
    return {};
}

QStringList NiltFigmaRichClipboardLinkExtractor::extractLinks(const QByteArray& html, const QByteArray& rtf)
{
    QStringList links;
    // Shared by both formats and appending to one list, so the cap and the check for duplicates
    // span HTML and RTF. A link that a program copied in both formats comes out once.
    const auto collect = [&](const QByteArray& bytes, const QRegularExpression& pattern, bool htmlEscaped) {
        if (bytes.size() > maximumBytes)
            return;
        const QString text = QString::fromUtf8(bytes);
        for (auto it = pattern.globalMatch(text); it.hasNext() && links.size() < maximumLinks;) {
            const QRegularExpressionMatch match = it.next();
            // At most one of the three groups takes part in a match; the others are empty, so the
            // first group with text is the target.
            QString link = match.captured(1);
            if (link.isEmpty())
                link = match.captured(2);
            if (link.isEmpty())
                link = match.captured(3);
            if (htmlEscaped) {
                // The entities an attribute value may hold; "&amp;" last, so
                // "&amp;lt;" stays "&lt;".
                link.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                    .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
                    .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                    .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                    .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            }
            link = link.trimmed();
            // Compared after decoding and trimming, so an escaped spelling in HTML matches the
            // plain one in RTF. Skipped entries do not use up the cap.
            if (!link.isEmpty() && !links.contains(link))
                links.push_back(link);
        }
    };
    static const QRegularExpression href(QStringLiteral(R"re(href\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
                                         QRegularExpression::CaseInsensitiveOption);
    // RTF has a single quoted form; the two empty groups are there so that captures 2 and 3 exist,
    // as in href.
    static const QRegularExpression hyperlink(QStringLiteral(R"re(HYPERLINK\s+"([^"]*)"()())re"));
    collect(html, href, true);
    collect(rtf, hyperlink, false);
    return links;
}

} // namespace nilt
