#pragma once

#include "document/export/ImageEditorExportFormat.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "platform/AtomicFileWriting.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct PlatformImage;

// The steps every export operation shares: running the export
// as reported background work, and the file names it writes. Only the
// export operations' own files include this.
namespace ImageEditorExportSteps {

using ViewModelPointer = QPointer<ImageEditorViewModel>;

// An export runs as background work that reports its outcome: on a worker
// from a copy of the document in the window, at once elsewhere. Statuses are
// made on the worker but set when the outcome lands.
bool startExport(ImageEditorViewModel& viewModel, const QString& name, ImageEditorBackgroundWork::ReportingWork work);
ImageEditorBackgroundWork::Report reportedExport(bool succeeded, QString status, bool closesSheet);
ImageEditorBackgroundWork::Report failedExport(const QString& reason);
ImageEditorBackgroundWork::Report succeededExport(QString status, bool closesSheet = false);

QUrl standardized(const QUrl& url);
// What writes an export's files on its worker: `given` when there is one,
// else the file system's, each of `files` (as the worker will name them)
// decided now, where the user chose it, so that what stands at a path by
// the time the bytes are made is never followed.
DecidedFileWriter exportWriterDecidedNow(const DecidedFileWriter& given, const std::vector<QUrl>& files,
                                         FileWriteMode mode);
QUrl fileInFolder(const QUrl& folder, const QString& name);
QString lastPathComponent(const QUrl& url);
QString folderName(const QUrl& folder);
QString nameFilter(ImageEditorExportFormat format);
ImageEditorExportSavePanelOptions savePanelOptions(ImageEditorExportFormat format, const QString& proposedName);

// The source scaled to (size × scale) points, unrounded; the source itself
// when it has no bitmap, and only the size when no bitmap of the size can
// be made (beyond the image limits, or refused memory).
PlatformImage scaledImage(const PlatformImage& source, double scale);

} // namespace ImageEditorExportSteps
} // namespace nilt
