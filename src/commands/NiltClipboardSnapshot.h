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

// Layers or an image on the clipboard are pasted whatever text comes with
// them; otherwise the one Figma link that the plain text, the URL and every
// link of the rich text agree on opens the import sheet.
[[nodiscard]] NiltClipboardPasteDecision clipboardPasteRoute(const NiltClipboardSnapshot& clipboard);

} // namespace nilt
