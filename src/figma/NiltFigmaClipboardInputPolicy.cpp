/*
 * Decides what pasted clipboard content puts into the link field, and pulls link targets out of
 * clipboard HTML and RTF. extractLinks() yields a list that fits the richLinks argument of
 * route(), which reduces each candidate to its canonical text and compares those. Both functions
 * work on their arguments alone and keep nothing but two compiled patterns.
 */
#include "figma/NiltFigmaClipboardInputPolicy.h"

#include "figma/NiltFigmaLinkPreview.h"
#include "figma/NiltFigmaSharedTextInput.h"

#include <QRegularExpression>

namespace nilt {

NiltFigmaClipboardInputRoute NiltFigmaClipboardInputPolicy::route(const std::optional<QString>& string,
                                                                  const std::optional<QString>& urlString,
                                                                  const QStringList& richLinks)
{
    using Route = NiltFigmaClipboardInputRoute;
    // A URL entry of nothing but whitespace counts as absent, so plain text next to it can still
    // be used.
    const bool hasURL = urlString && !urlString->trimmed().isEmpty();
    if (!hasURL && richLinks.isEmpty()) {
        // Returned untrimmed and unchecked; even text made only of spaces is passed on as input.
        if (string && !string->isEmpty())
            return Route{Route::Input{*string}};
        return Route{Route::Empty{}};
    }
    QStringList candidates = richLinks;
    if (hasURL)
        candidates.prepend(*urlString);
    std::optional<QString> canonical;
    // The first candidate sets the canonical text and the others must equal it. Two spellings of
    // one link pass if their canonical URLs are the same; a single candidate that is no Figma link
    // rejects the whole paste.
    for (const QString& candidate : candidates) {
        const auto preview = NiltFigmaSharedTextInput::preview(candidate);
        if (!preview)
            return Route{Route::Rejected{}};
        const QString text = absoluteText(preview->canonicalURL);
        if (canonical && *canonical != text)
            return Route{Route::Rejected{}};
        canonical = text;
    }
    // There is at least one candidate by now, so canonical has a value. Plain text that does not
    // parse as a link, such as a title, is ignored; only a different Figma link rejects.
    if (string) {
        if (const auto plain = NiltFigmaSharedTextInput::preview(*string);
            plain && absoluteText(plain->canonicalURL) != *canonical)
            return Route{Route::Rejected{}};
    }
    return Route{Route::Input{*canonical}};
}

QStringList NiltFigmaRichClipboardLinkExtractor::extractLinks(const QByteArray& html, const QByteArray& rtf)
{
    QStringList links;
    // Both calls append to the same list, so maximumLinks caps HTML and RTF together, and links
    // from the HTML can use it up. Repeated targets are kept and count toward the cap.
    const auto collect = [&](const QByteArray& bytes, const QRegularExpression& pattern, bool htmlEscaped) {
        if (bytes.size() > maximumBytes)
            return;
        const QString text = QString::fromUtf8(bytes);
        for (auto it = pattern.globalMatch(text); it.hasNext() && links.size() < maximumLinks;) {
            const QRegularExpressionMatch match = it.next();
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
            links.push_back(link.trimmed());
        }
    };
    // Three groups for three ways to write the value: in double quotes, in single quotes or bare.
    // At most one takes part in a match, so collect() uses the first that is not empty.
    static const QRegularExpression href(QStringLiteral(R"re(href\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The two empty groups give this pattern the same three captures as href, so collect() can
    // read both alike.
    static const QRegularExpression hyperlink(QStringLiteral(R"re(HYPERLINK\s+"([^"]*)"()())re"));
    collect(html, href, true);
    collect(rtf, hyperlink, false);
    return links;
}

} // namespace nilt
