/*
 * Builds the page as a list of lines joined at the end: a head, the image with its PNG inlined,
 * one area per usable hotspot, and a constant tail that closes the map and carries the script.
 * Text from the document reaches the markup through escapeHTML, and link targets go through
 * sanitizedHref before that. The script finds its elements by the map name and data attributes
 * that html writes, so those names have to change in both places together. The functions keep no
 * state beyond constant tables.
 */
#include "export/ImageEditorHotspotHTMLExporter.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace nilt::ImageEditorHotspotHTMLExporter {
namespace {

// Halves round away from zero, so 10.5 becomes "11". Going through an integer keeps decimals and
// exponents out of the attributes.
QString wholeNumber(double value) { return QString::number(static_cast<long long>(std::round(value))); }

bool hasControlCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is joined into one code point, so that format characters beyond U+FFFF
        // are recognised too. The low half is then visited once more alone, where its category is
        // surrogate and passes.
        const char32_t code = text[i].isHighSurrogate() && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                  : char32_t(text[i].unicode());
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

// RFC 3986: a scheme is a letter followed by letters, digits, "+", "-" or
// "." up to the first ":", and only when that colon comes before any "/",
// "?" or "#".
std::optional<QString> schemeOf(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The first line closes the map, so these lines must directly follow the areas. The script scales
// from data-original-coords each time, not from the last result, so rounding does not build up
// over resizes. An 800 × 600 image shown at 400 × 300 has both scales 0.5, and "100,50,301,150"
// becomes "50,25,151,75". The negated comparisons also stop on NaN.
const QStringList& scriptLines()
{
    static const QStringList lines{
        QStringLiteral("  </map>"),
        QStringLiteral("  <script>"),
        QStringLiteral("  (() => {"),
        QStringLiteral("    const image = document.querySelector('img[usemap=\"#nilt-hotspots\"]');"),
        QStringLiteral("    const map = document.querySelector('map[name=\"nilt-hotspots\"]');"),
        QStringLiteral("    if (!image || !map) return;"),
        QStringLiteral("    const originalWidth = Number(image.dataset.originalWidth);"),
        QStringLiteral("    const originalHeight = Number(image.dataset.originalHeight);"),
        QStringLiteral("    if (!(originalWidth > 0) || !(originalHeight > 0)) return;"),
        QStringLiteral("    const updateHotspotCoordinates = () => {"),
        QStringLiteral("      const scaleX = image.getBoundingClientRect().width / originalWidth;"),
        QStringLiteral("      const scaleY = image.getBoundingClientRect().height / originalHeight;"),
        QStringLiteral("      if (!(scaleX > 0) || !(scaleY > 0)) return;"),
        QStringLiteral("      map.querySelectorAll(\"area[data-original-coords]\").forEach((area) => {"),
        QStringLiteral("        const originalCoordinates = area.dataset.originalCoords"),
        QStringLiteral("          .split(\",\")"),
        QStringLiteral("          .map(Number);"),
        QStringLiteral(
            "        if (originalCoordinates.length !== 4 || originalCoordinates.some(Number.isNaN)) return;"),
        QStringLiteral("        area.coords = originalCoordinates"),
        QStringLiteral(
            "          .map((coordinate, index) => Math.round(coordinate * (index % 2 === 0 ? scaleX : scaleY)))"),
        QStringLiteral("          .join(\",\");"),
        QStringLiteral("      });"),
        QStringLiteral("    };"),
        QStringLiteral("    image.addEventListener(\"load\", updateHotspotCoordinates);"),
        QStringLiteral("    window.addEventListener(\"resize\", updateHotspotCoordinates);"),
        QStringLiteral("    if (\"ResizeObserver\" in window) {"),
        QStringLiteral("      new ResizeObserver(updateHotspotCoordinates).observe(image);"),
        QStringLiteral("    }"),
        QStringLiteral("    updateHotspotCoordinates();"),
        QStringLiteral("  })();"),
        QStringLiteral("  </script>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines;
}

// The value is written as it stands, so it must already be escaped. The leading space lets calls
// be chained after a tag name.
QString attribute(const char* name, const QString& value)
{
    return u' ' + QLatin1StringView(name) + QStringLiteral("=\"") + value + u'"';
}

} // namespace

const std::set<QString>& allowedSchemes()
{
    static const std::set<QString> schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                           QStringLiteral("tel")};
    return schemes;
}

QString escapeHTML(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first: replaced later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    escaped.replace(u'"', QStringLiteral("&quot;"));
    escaped.replace(u'\'', QStringLiteral("&#39;"));
    return escaped;
}

QString sanitizedHref(const QString& url)
{
    const QString fallback = QStringLiteral("#");
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty() || hasControlCharacter(trimmed))
        return fallback;
    // Strict mode rejects malformed text that the tolerant default would mend. The parsed URL
    // serves only for these tests; what is returned is the trimmed text itself.
    const QUrl parsed(trimmed, QUrl::StrictMode);
    if (!parsed.isValid())
        return fallback;
    if (const std::optional<QString> scheme = schemeOf(trimmed))
        return allowedSchemes().contains(scheme->toLower()) ? trimmed : fallback;
    // Without a scheme only a path, query or fragment of this page's site:
    // nothing that names another host.
    if (!parsed.host().isEmpty() || trimmed.startsWith(u"//") || trimmed.startsWith(u"\\\\"))
        return fallback;
    return trimmed;
}

QByteArray html(const QByteArray& pngData, const std::vector<ImageEditorHotspot>& hotspots, const QString& title,
                double canvasWidth, double canvasHeight)
{
    // The same rounded size is written as the image's width and height and as the script's
    // original size, the base of its scales.
    const QString width = wholeNumber(canvasWidth);
    const QString height = wholeNumber(canvasHeight);
    const QString escapedTitle = escapeHTML(title);
    QStringList lines{
        QStringLiteral("<!doctype html>"),
        QStringLiteral("<html lang=\"en\">"),
        QStringLiteral("<head>"),
        QStringLiteral("  <meta charset=\"utf-8\">"),
        QStringLiteral("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("  <title>") + escapedTitle + QStringLiteral("</title>"),
        QStringLiteral("  <style>html,body{margin:0;background:#202124}body{display:grid;place-items:center;"
                       "min-height:100vh}img{max-width:100%;height:auto}</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("  <img")
            + attribute("src", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngData.toBase64()))
            + attribute("width", width) + attribute("height", height) + attribute("data-original-width", width)
            + attribute("data-original-height", height) + attribute("usemap", QStringLiteral("#nilt-hotspots"))
            + attribute("alt", escapedTitle) + u'>',
        QStringLiteral("  <map name=\"nilt-hotspots\">"),
    };
    const QSizeF canvas(canvasWidth, canvasHeight);
    bool wroteArea = false;
    for (const ImageEditorHotspot& hotspot : hotspots) {
        // A hotspot that has no sane form on this canvas is left out, and the others are still
        // written.
        const std::optional<ImageEditorHotspot> sane = hotspot.sanitized(canvas);
        if (!sane)
            continue;
        const QRectF& frame = sane->frame;
        // An area's rect takes two corners, not a size. The right edge is rounded from the sum:
        // left 10.4 and width 5.3 give 15.7, so 16, where rounding each first would give 15.
        // Hotspots that share an edge thus get the same number for it.
        const QString coords = wholeNumber(frame.left()) + u',' + wholeNumber(frame.top()) + u','
                               + wholeNumber(frame.left() + frame.width()) + u','
                               + wholeNumber(frame.top() + frame.height());
        const QString name = escapeHTML(sane->name);
        // The target is checked raw and escaped afterwards, since its tests must see the
        // characters as typed; "?a=1&b=2" is then written as "?a=1&amp;b=2".
        lines << QStringLiteral("    <area") + attribute("shape", QStringLiteral("rect")) + attribute("coords", coords)
                     + attribute("data-original-coords", coords)
                     + attribute("href", escapeHTML(sanitizedHref(sane->url))) + attribute("alt", name)
                     + attribute("data-hotspot", name) + u'>';
        wroteArea = true;
    }
    if (!wroteArea)
        lines << QString();
    lines << scriptLines();
    return lines.join(u'\n').toUtf8();
}

} // namespace nilt::ImageEditorHotspotHTMLExporter
