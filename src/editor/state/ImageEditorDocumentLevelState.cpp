#include "editor/state/ImageEditorDocumentLevelState.h"

#include <QStringList>

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorDocumentLevelState::ImageEditorDocumentLevelState(ObservableObject* owner) : owner_(owner) {}

QUrl standardizedFileURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return url;
    const QString path = url.path(QUrl::FullyDecoded);
    const bool isAbsolute = path.startsWith(u'/');
    QStringList kept;
    for (const QString& component : path.split(u'/', Qt::SkipEmptyParts)) {
        if (component == u".")
            continue;
        if (component == u"..") {
            // Above the root there is only the root; a relative path keeps
            // what it cannot resolve.
            if (!kept.isEmpty() && kept.last() != u"..")
                kept.removeLast();
            else if (!isAbsolute)
                kept.append(component);
            continue;
        }
        kept.append(component);
    }
    QString standardized = (isAbsolute ? QStringLiteral("/") : QString()) + kept.join(u'/');
    const bool namesFolder = path.endsWith(u'/') && !kept.isEmpty();
    if (namesFolder)
        standardized += u'/';
    QUrl result = url;
    result.setPath(standardized, QUrl::DecodedMode);
    return result;
}

void ImageEditorDocumentLevelState::setCurrentProjectURL(const std::optional<QUrl>& url)
{
    currentProjectURL.set(url ? std::optional<QUrl>(standardizedFileURL(*url)) : std::nullopt);
}

} // namespace nilt
