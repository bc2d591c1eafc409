/*
 * Decides from a URL's extension what kind of document it is, and words the messages for opens
 * that fail. Everything rests on the lower-cased extension: kind maps it to a kind, supports asks
 * kind, and the web location test compares it directly. The functions keep no state, though
 * unsupportedFileReason looks at the disk, and loadingPreview can run on a worker.
 */
#include "app/NiltExternalDocumentOpen.h"

#include "platform/L10n.h"
#include "platform/SmoothScaling.h"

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
    // No dot gives -1 and a leading dot gives 0, so both count as no extension, as does a name
    // that ends in its dot.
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
    // Any .json file is taken for a project here; whether it really is one shows only when it is
    // decoded.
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

bool isWebLocationFile(const QUrl& url) { return url.isLocalFile() && lowerCasedExtension(url) == u"webloc"; }

bool presentsLoadingImmediately(std::optional<qint64> fileSize)
{
    // An unknown size counts as not large. The threshold itself is included: 12,582,912 bytes
    // shows the view at once, one byte less does not.
    return fileSize && *fileSize >= largeDocumentByteThreshold;
}

QImage loadingPreview(const QImage& image)
{
    if (image.width() <= maximumLoadingPreviewSide && image.height() <= maximumLoadingPreviewSide)
        return image;
    // Made on the decoding worker beside the loading view's paints.
    QSize fitted = image.size().scaled(maximumLoadingPreviewSide, maximumLoadingPreviewSide, Qt::KeepAspectRatio);
    // Integer scaling can bring the short side to zero: 10000 x 2 fits as 2048 x 0, which this
    // raises to 2048 x 1.
    fitted = fitted.expandedTo(QSize(1, 1));
    return smoothScaledDownOffQtsPool(image, fitted);
}

QString failureStatusText(std::optional<NiltExternalDocumentKind> kind, const QString& reason)
{
    if (!kind)
        return L10n::format(QStringLiteral("imageEditor.status.fileOpenFailedWithReason"), reason);
    switch (*kind) {
    case NiltExternalDocumentKind::nativeProject:
        return L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"), reason);
    case NiltExternalDocumentKind::photoshop:
        return L10n::format(QStringLiteral("imageEditor.status.psdOpenFailedWithReason"), reason);
    case NiltExternalDocumentKind::image:
        return L10n::format(QStringLiteral("imageEditor.status.imageOpenFailedWithReason"), reason);
    case NiltExternalDocumentKind::editableSVG:
        return L10n::format(QStringLiteral("imageEditor.status.editableSVGOpenFailedWithReason"), reason);
    }
    // The switch has no default, so a compiler can warn about a kind added without its text; this
    // line serves values outside the enum.
    return {};
}

QString namedFailureReason(const QString& fileName, const QString& reason)
{
    return L10n::format(QStringLiteral("imageEditor.open.namedReason"), fileName, reason);
}

QString unsupportedFileReason(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    // A URL that is not a local file has an empty local path, and a folder path ending in a slash
    // has no last component; both are named by the whole URL instead.
    const QString name = info.fileName().isEmpty() ? url.toDisplayString() : info.fileName();
    if (url.isLocalFile() && info.isDir())
        return L10n::format(QStringLiteral("imageEditor.error.fileIsFolder"), name);
    if (url.isLocalFile() && !info.exists())
        return L10n::format(QStringLiteral("imageEditor.open.fileMissing"), name);
    return L10n::format(QStringLiteral("imageEditor.open.unsupportedKind"), name);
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
