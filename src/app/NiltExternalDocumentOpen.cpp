#include "app/NiltExternalDocumentOpen.h"

#include "platform/L10n.h"

#include <QFileInfo>

namespace nilt {

namespace NiltExternalDocumentOpenPolicy {

namespace {

QString lowerCasedExtension(const QUrl& url)
{
    // The extension is what follows the last dot of the last path component,
    // so "archive.tar.PNG" is a PNG and ".png" alone has no extension.
    const QString name = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1).toLower();
}

} // namespace

std::optional<NiltExternalDocumentKind> kind(const QUrl& url)
{
    const QString extension = lowerCasedExtension(url);
    if (extension.isEmpty())
        return std::nullopt;
    if (extension == u"niltproject" || extension == u"weskproject" || extension == u"json")
        return NiltExternalDocumentKind::nativeProject;
    if (extension == u"psd")
        return NiltExternalDocumentKind::photoshop;
    if (extension == u"png" || extension == u"jpg" || extension == u"jpeg" || extension == u"tif"
        || extension == u"tiff" || extension == u"heic" || extension == u"webp")
        return NiltExternalDocumentKind::image;
    if (extension == u"svg")
        return NiltExternalDocumentKind::editableSVG;
    return std::nullopt;
}

bool supports(const QUrl& url) { return kind(url).has_value(); }

bool isWebLocationFile(const QUrl& url)
{
    return url.isLocalFile() && lowerCasedExtension(url) == u"webloc";
}

bool presentsLoadingImmediately(std::optional<qint64> fileSize)
{
    return fileSize && *fileSize >= largeDocumentByteThreshold;
}

} // namespace NiltExternalDocumentOpenPolicy

QString localizedDescription(NiltExternalDocumentOpenError error)
{
    switch (error) {
    case NiltExternalDocumentOpenError::unsupportedEditableSVG:
        return L10n::string(QStringLiteral("imageEditor.status.editableSVGImportFailed"));
    }
    return {};
}

} // namespace nilt
