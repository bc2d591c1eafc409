#include "commands/NiltClipboardSnapshot.h"

#include "editor/import/ImageEditorPasteboardImage.h"
#include "figma/NiltFigmaClipboardPolicies.h"
#include "platform/ClipboardImageWriter.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

namespace nilt {
namespace {

const QString layersArchiveFormat = QStringLiteral("application/x-nilt-layers");

// href targets of the markup, read as text: the markup is never parsed
// into a document, so nothing it names is fetched.
QStringList hrefLinks(const QString& html)
{
    static const QRegularExpression href(QStringLiteral(R"(href\s*=\s*["']([^"']{1,4096})["'])"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto match = href.globalMatch(html); match.hasNext();) {
        const QString link = match.next().captured(1).trimmed();
        if (!link.isEmpty() && !links.contains(link))
            links.append(link);
    }
    return links;
}

} // namespace

NiltClipboardSnapshot NiltClipboardSnapshot::read(const QMimeData* mimeData)
{
    NiltClipboardSnapshot snapshot;
    if (!mimeData)
        return snapshot;
    const QStringList formats = mimeData->formats();
    snapshot.offersImage = pasteboardOffersImage(mimeData);
    snapshot.offersLayersArchive = formats.contains(layersArchiveFormat);
    // Pixels copied here carry no text and name only a local file, whose
    // name (what text falls back to) waits for their PNG form.
    const bool copiedHere = ClipboardImageWriter::holdsImage(mimeData);
    if (!copiedHere && mimeData->hasText())
        snapshot.plainText = mimeData->text();
    if (!copiedHere && mimeData->hasUrls()) {
        const QList<QUrl> urls = mimeData->urls();
        if (urls.size() == 1 && !urls.front().isLocalFile())
            snapshot.urlText = urls.front().toString();
    }
    if (formats.contains(QStringLiteral("text/html"))) {
        const QByteArray html = mimeData->data(QStringLiteral("text/html"));
        if (html.size() <= richTextLimit)
            snapshot.richTextLinks = hrefLinks(QString::fromUtf8(html));
    }
    return snapshot;
}

NiltClipboardPasteDecision clipboardPasteRoute(const NiltClipboardSnapshot& clipboard)
{
    if (clipboard.offersImage || clipboard.offersLayersArchive)
        return {NiltClipboardPasteRoute::layerPayload, {}};
    const auto given = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
    if (const std::optional<QString> link = NiltFigmaClipboardLinkPolicy::link(
            given(clipboard.plainText), given(clipboard.urlText), clipboard.richTextLinks))
        return {NiltClipboardPasteRoute::figmaLink, *link};
    return {};
}

} // namespace nilt
