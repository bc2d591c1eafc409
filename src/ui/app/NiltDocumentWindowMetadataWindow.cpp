/*
 * Carries the title bar state of a window into a metadata record and back. Writing doubles a
 * literal "[*]" in the title and appends a single one for the edited mark; reading takes the mark
 * off and undoes the doubling, so a title written here reads back unchanged.
 */
#include "ui/app/NiltDocumentWindowMetadataWindow.h"

#include <QWidget>

namespace nilt {
namespace {

// Qt shows "[*]" as the edited mark and "[*][*]" as a literal "[*]".
const QString placeholder = QStringLiteral("[*]");

// "a[*]b" becomes "a[*][*]b[*]": the pair shows as text, the last one is the slot for the mark.
QString windowTitleText(const QString& title)
{
    QString escaped = title;
    escaped.replace(placeholder, QStringLiteral("[*][*]"));
    return escaped + placeholder;
}

QString titleFromWindowTitleText(QString text)
{
    if (text.endsWith(placeholder))
        text.chop(placeholder.size());
    text.replace(QStringLiteral("[*][*]"), placeholder);
    return text;
}

} // namespace

NiltDocumentWindowMetadata windowMetadata(const QWidget& window)
{
    NiltDocumentWindowMetadata metadata;
    metadata.title = titleFromWindowTitleText(window.windowTitle());
    const QString path = window.windowFilePath();
    // An empty path leaves representedURL unset rather than holding an empty URL.
    if (!path.isEmpty())
        metadata.representedURL = QUrl::fromLocalFile(path);
    metadata.isDocumentEdited = window.isWindowModified();
    return metadata;
}

void applyWindowMetadata(const NiltDocumentWindowMetadata& metadata, QWidget& window)
{
    window.setWindowTitle(windowTitleText(metadata.title));
    // A URL that is not a local file clears the path just as a missing one does, so it does not
    // survive a round trip.
    window.setWindowFilePath(metadata.representedURL && metadata.representedURL->isLocalFile()
                                 ? metadata.representedURL->toLocalFile()
                                 : QString());
    // Follows the title because Qt warns when a window is marked modified while its title has no
    // "[*]".
    window.setWindowModified(metadata.isDocumentEdited);
}

} // namespace nilt
