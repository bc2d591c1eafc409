/*
 * Puts a Figma link on the clipboard as plain text, URL, HTML and RTF at once, so that the pasting
 * program can pick the format it knows. write() has item() build the data first and touches the
 * clipboard only if that succeeds. writeText() sets plain text without a link check.
 */
#include "figma/NiltFigmaClipboardWriter.h"

#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaLinkPreview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace nilt::NiltFigmaClipboardWriter {
namespace {

// RTF text is 7-bit: braces and backslashes are escaped, everything beyond
// ASCII goes as a signed 16-bit \u code with "?" for readers without it.
QString rtfEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            escaped += u'\\';
            escaped += c;
        } else if (unit < 0x20 || unit > 0x7e) {
            // qint16 wraps units from 0x8000 up: U+20AC gives 8364, U+FF01 gives 65281 - 65536 =
            // -255. Characters beyond 16 bits go as two codes, one for each surrogate. Control
            // characters take this path too.
            escaped += QStringLiteral("\\u%1?").arg(qint16(unit));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::unique_ptr<QMimeData> item(const std::optional<QUrl>& url)
{
    if (!url)
        return nullptr;
    const auto first = NiltFigmaLinkParser::parse(absoluteText(*url));
    if (!first)
        return nullptr;
    const QUrl canonical = first->canonicalURL;
    // The canonical URL is parsed again so that the title comes from the very link being written,
    // and a form the parser would not read back is refused.
    const auto second = NiltFigmaLinkParser::parse(absoluteText(canonical));
    if (!second)
        return nullptr;
    const QString link = absoluteText(canonical);
    const QString title = second->displayName();

    auto data = std::make_unique<QMimeData>();
    data->setText(link);
    data->setUrls({canonical});
    // Both values go into one arg() call: with chained calls, a "%20" in the link would be taken
    // for a place marker by the second.
    data->setHtml(QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), title.toHtmlEscaped()));
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\field{\\*\\fldinst{HYPERLINK \"%1\"}}{\\fldrslt %2}}}")
                            .arg(rtfEscaped(link), rtfEscaped(title));
    // Escaping left only ASCII, so Latin-1 loses nothing.
    data->setData(QStringLiteral("text/rtf"), rtf.toLatin1());
    return data;
}

bool write(const std::optional<QUrl>& url, QClipboard* clipboard)
{
    std::unique_ptr<QMimeData> data = item(url);
    if (!data)
        return false;
    QClipboard* target = clipboard ? clipboard : QGuiApplication::clipboard();
    if (!target)
        return false;
    target->clear();
    // release() because the clipboard takes ownership of the data.
    target->setMimeData(data.release());
    return true;
}

void writeText(const QString& text, QClipboard* clipboard)
{
    QClipboard* target = clipboard ? clipboard : QGuiApplication::clipboard();
    target->clear();
    target->setText(text);
}

} // namespace nilt::NiltFigmaClipboardWriter
