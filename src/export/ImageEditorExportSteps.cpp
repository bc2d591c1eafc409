/*
 * Turns the outcome of an export into a report the window applies, and prepares the URLs, writer
 * and pixels an export needs. An operation settles its files and writer first, then hands its work
 * to startExport; that work answers through failedExport or succeededExport, both built on
 * reportedExport. Local paths are normalised before they are joined, named or given to the file
 * system's writer, so that the spelling decided upon and the spelling written agree. No state is
 * kept between calls.
 */
#include "export/ImageEditorExportSteps.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportNaming.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace nilt::ImageEditorExportSteps {

bool startExport(ImageEditorViewModel& viewModel, const QString& name, ImageEditorBackgroundWork::ReportingWork work)
{
    return ImageEditorBackgroundWork::startReporting(
        viewModel, L10n::format(QStringLiteral("imageEditor.status.exporting"), name), std::move(work));
}

ImageEditorBackgroundWork::Report reportedExport(bool succeeded, QString status, bool closesSheet)
{
    // The view model is touched only inside the closure, when the report is applied. With
    // `closesSheet` false the sheet stays as it is.
    return {succeeded, [status = std::move(status), closesSheet](ImageEditorViewModel& target) {
                setStatusText(target, status);
                if (closesSheet)
                    target.documentLevel.isExportSheetPresented = false;
            }};
}

ImageEditorBackgroundWork::Report failedExport(const QString& reason)
{
    return reportedExport(false, L10n::format(QStringLiteral("imageEditor.status.exportFailedWithReason"), reason),
                          false);
}

ImageEditorBackgroundWork::Report succeededExport(QString status, bool closesSheet)
{
    return reportedExport(true, std::move(status), closesSheet);
}

QUrl standardized(const QUrl& url)
{
    return url.isLocalFile() ? QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile()))
                             : url.adjusted(QUrl::NormalizePathSegments);
}

DecidedFileWriter exportWriterDecidedNow(const DecidedFileWriter& given, const std::vector<QUrl>& files,
                                         FileWriteMode mode)
{
    if (given)
        return given;
    std::vector<QUrl> standardizedFiles;
    for (const QUrl& file : files)
        standardizedFiles.push_back(standardized(file));
    // The later URL is normalised like the list was: with "/a/b/../c.png" decided as "/a/c.png", a
    // write to either asks for the latter. A `given` writer gets its URLs untouched.
    return [decided = fileWriterDecidedNow(standardizedFiles, mode)](const QByteArray& data, const QUrl& url) {
        return decided(data, standardized(url));
    };
}

QUrl fileInFolder(const QUrl& folder, const QString& name)
{
    return QUrl::fromLocalFile(QDir(standardized(folder).toLocalFile()).filePath(name));
}

QString lastPathComponent(const QUrl& url) { return QFileInfo(standardized(url).toLocalFile()).fileName(); }

QString folderName(const QUrl& folder) { return QDir(standardized(folder).toLocalFile()).dirName(); }

QString nameFilter(ImageEditorExportFormat format)
{
    return L10n::string(titleKey(format)) + QStringLiteral(" (*.") + fileExtension(format) + u')';
}

ImageEditorExportSavePanelOptions savePanelOptions(ImageEditorExportFormat format, const QString& proposedName)
{
    return {{nameFilter(format)}, fileExtension(format), proposedName};
}

PlatformImage scaledImage(const PlatformImage& source, double scale)
{
    // A side is at least one point: 3 × 0.25 gives 0.75, raised to 1.
    const QSizeF size(std::max(source.size.width() * scale, 1.0), std::max(source.size.height() * scale, 1.0));
    if (!source.hasBitmap())
        return source;
    // Given back unscaled, a copy refused memory wrote the file at the
    // source's size and the export said it was done.
    std::optional<PlatformImage> scaled = makeWorkingImage(size);
    if (!scaled)
        return PlatformImage(size, QImage());
    QPainter painter(&scaled->bitmap);
    // Source mode stores the sampled transparency itself instead of blending it over what the new
    // bitmap holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(scaled->bitmap.rect()), source.bitmap, QRectF(source.bitmap.rect()));
    // Ended before the copy below, since copying a QImage that is still being painted on makes a
    // deep copy.
    painter.end();
    return *scaled;
}

} // namespace nilt::ImageEditorExportSteps
