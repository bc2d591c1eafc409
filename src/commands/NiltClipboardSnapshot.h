#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace nilt {

// What the clipboard offers, read once each time it changes, so that menus
// opening and shortcuts firing never touch its data again. Formats only:
// nothing is decoded to decide availability, and rich text is searched for
// links as plain markup, never laid out (no images or style sheets load).
struct NiltClipboardSnapshot {
    // Larger rich text is left out of the link search.
    static constexpr qsizetype richTextLimit = 1024 * 1024;

    bool offersImage = false;
    bool offersLayersArchive = false;
    QString plainText;
    QString urlText;
    QStringList richTextLinks;

    [[nodiscard]] static NiltClipboardSnapshot read(const QMimeData* mimeData);
};

// Where Paste sends the clipboard.
enum class NiltClipboardPasteRoute { unavailable, layerPayload, figmaLink };

struct NiltClipboardPasteDecision {
    NiltClipboardPasteRoute route = NiltClipboardPasteRoute::unavailable;
    QString linkText;
};

// A Figma link (in the plain text, the URL or one link of the rich text)
// wins over an image, so a link copied from a browser opens the import
// sheet instead of pasting the page's preview picture.
[[nodiscard]] NiltClipboardPasteDecision clipboardPasteRoute(const NiltClipboardSnapshot& clipboard);

} // namespace nilt
