/*
 * Routes things dropped on the canvas by testing each text against the Figma link parser. The
 * string and URL policies walk their list and return at the first entry that settles the matter;
 * the rich-link policy first collects link targets from HTML or RTF bytes, then tries them in
 * order. All three decide through figmaLink(), so they accept the same links. Nothing is kept
 * between calls, and input that fits no route ends as the default Unavailable or as nullopt.
 */
#include "figma/NiltCanvasDropPolicies.h"

#include "figma/NiltFigmaLinkParser.h"

namespace nilt {
namespace {

// Gives back the trimmed text itself, not the parser's canonical form. Blank text is turned away
// before the parser is asked.
std::optional<QString> figmaLink(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !NiltFigmaLinkParser::parse(trimmed))
        return std::nullopt;
    return trimmed;
}

// Entities that can stand in an attribute value; a link needs no others.
QString decodedAttribute(QString value)
{
    value.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    value.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    value.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    value.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Has to come last: done first, "&amp;lt;" would become "&lt;" and then "<", which decodes it
    // twice.
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return value;
}

// '-' and ':' count as name characters so that "data-href" or "xlink:href" is read as one whole
// name and cannot pass for "href".
bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || c == ':';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

} // namespace

NiltCanvasStringDropRoute NiltCanvasStringDropPolicy::route(const QStringList& strings,
                                                            const QStringList& componentKindRawValues)
{
    for (const QString& string : strings) {
        // The match is exact and untrimmed, and it comes before the link test. An earlier string
        // that fits either test wins over later ones.
        if (componentKindRawValues.contains(string))
            return {NiltCanvasStringDropRoute::ComponentPayload{string}};
        if (const std::optional<QString> link = figmaLink(string))
            return {NiltCanvasStringDropRoute::FigmaLink{*link}};
    }
    return {};
}

NiltCanvasURLDropRoute NiltCanvasURLDropPolicy::route(const QList<QUrl>& urls)
{
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        // A Figma link returns at once, even when files were collected before it. Other remote
        // URLs are passed over here and show up in the size comparison below.
        if (url.isLocalFile())
            files.push_back(url);
        else if (const std::optional<QString> link = figmaLink(url.toString()))
            return {NiltCanvasURLDropRoute::FigmaLink{*link}};
    }
    // Equal sizes prove that no remote URL was passed over. One file and one other web URL give 1
    // against 2, so nothing is imported; an empty drop fails the first test.
    if (!files.isEmpty() && files.size() == urls.size())
        return {NiltCanvasURLDropRoute::LocalFiles{files}};
    return {};
}

// Works in two loops over the bytes: the outer one looks for '<', the inner one walks the
// attributes up to '>'. Both share i, which only moves forward.
QStringList NiltCanvasRichLinkDropPolicy::htmlLinks(const QByteArray& html)
{
    QStringList links;
    const qsizetype size = html.size();
    qsizetype i = 0;
    while (i < size && links.size() < maximumLinks) {
        // Only attributes inside tags count; text and comments are skipped.
        if (html[i] != '<') {
            ++i;
            continue;
        }
        if (html.sliced(i).startsWith("<!--")) {
            // The search starts after the four bytes of the opening mark. A comment that is never
            // closed swallows the rest of the text.
            const qsizetype end = html.indexOf("-->", i + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        ++i;
        QStringList tagLinks;
        while (i < size && html[i] != '>') {
            if (!isNameCharacter(html[i])) {
                ++i;
                continue;
            }
            const qsizetype nameStart = i;
            while (i < size && isNameCharacter(html[i]))
                ++i;
            const QByteArray name = html.sliced(nameStart, i - nameStart).toLower();
            while (i < size && isSpace(html[i]))
                ++i;
            // A name without '=' is the tag name or a bare attribute. i already stands on the next
            // unread byte, so a '>' there still ends the tag.
            if (i >= size || html[i] != '=')
                continue;
            ++i;
            while (i < size && isSpace(html[i]))
                ++i;
            qsizetype valueStart = i;
            qsizetype valueEnd = i;
            // A quoted value runs to the matching quote, so a space or '>' inside it does not end
            // the value or the tag.
            if (i < size && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i];
                valueStart = i + 1;
                valueEnd = html.indexOf(quote, valueStart);
                if (valueEnd < 0)
                    break;
                i = valueEnd + 1;
            } else {
                while (i < size && !isSpace(html[i]) && html[i] != '>')
                    ++i;
                valueEnd = i;
            }
            // The name was lowercased, so HREF counts too. The tag name is not looked at, so an
            // href counts on whatever tag it stands; empty values are left out.
            if (name == "href" && valueEnd > valueStart)
                tagLinks.push_back(decodedAttribute(QString::fromUtf8(html.sliced(valueStart, valueEnd - valueStart))));
        }
        // A tag the text cuts off before its end is no tag.
        if (i >= size)
            break;
        // The cap is checked for each link because one tag can hold several href attributes and
        // reach it midway.
        for (const QString& link : tagLinks) {
            if (links.size() < maximumLinks)
                links.push_back(link);
        }
    }
    return links;
}

QStringList NiltCanvasRichLinkDropPolicy::rtfLinks(const QByteArray& rtf)
{
    QStringList links;
    static const QByteArray field = "HYPERLINK";
    qsizetype from = 0;
    while (links.size() < maximumLinks) {
        const qsizetype at = rtf.indexOf(field, from);
        if (at < 0)
            break;
        // Moved past the field name before the checks below, so that the `continue` goes on to the
        // next field instead of finding this one again without end.
        from = at + field.size();
        const qsizetype open = rtf.indexOf('"', from);
        if (open < 0)
            break;
        const qsizetype close = rtf.indexOf('"', open + 1);
        if (close < 0)
            break;
        // The target follows the field name directly, after spaces.
        if (!rtf.sliced(from, open - from).trimmed().isEmpty())
            continue;
        links.push_back(QString::fromLatin1(rtf.sliced(open + 1, close - open - 1)));
        from = close + 1;
    }
    return links;
}

std::optional<QString> NiltCanvasRichLinkDropPolicy::route(const std::optional<QByteArray>& html,
                                                           const std::optional<QByteArray>& rtf)
{
    // A text of exactly maximumRichTextBytes is still read. HTML over the cap only skips itself;
    // the RTF still gets its turn.
    if (html && html->size() <= maximumRichTextBytes) {
        for (const QString& link : htmlLinks(*html)) {
            if (const std::optional<QString> figma = figmaLink(link))
                return figma;
        }
    }
    if (rtf && rtf->size() <= maximumRichTextBytes) {
        for (const QString& link : rtfLinks(*rtf)) {
            if (const std::optional<QString> figma = figmaLink(link))
                return figma;
        }
    }
    return std::nullopt;
}

} // namespace nilt
