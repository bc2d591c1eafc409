/*
 * Picks the starting folder of file panels by trying candidates in order and returning the first
 * that exists on disk. The last folder used is kept per view model in a side table, written by
 * remember and read by forDocument.
 */
#include "app/NiltFilePanelFolder.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "editor/ImageEditorSideTable.h"
#include "editor/ImageEditorViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace nilt::NiltFilePanelFolder {
namespace {

// Beside the documents rather than in them: only file panels read it.
ImageEditorSideTable<QString>& lastUsedFolders()
{
    static ImageEditorSideTable<QString> all;
    return all;
}

QString lastUsedFolder(const ImageEditorViewModel& viewModel)
{
    const QString* folder = lastUsedFolders().find(viewModel);
    return folder ? *folder : QString();
}

} // namespace

QString forDocument(const ImageEditorViewModel& viewModel)
{
    if (const std::optional<QUrl>& url = viewModel.documentLevel.currentProjectURL.get(); url && url->isLocalFile()) {
        // Only the folder has to exist, so a project file since deleted or renamed still leads to
        // the folder it was in.
        const QFileInfo file(url->toLocalFile());
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    // Checked again although remember checked it, because the folder may have been removed since.
    if (const QString last = lastUsedFolder(viewModel); !last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return withoutDocument();
}

QString withoutDocument()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

void remember(const ImageEditorViewModel& viewModel, const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // For an existing folder /a/b this gives /a/b itself; for /a/b.png it gives /a, even when that
    // file has not been written yet.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return;
    lastUsedFolders()[viewModel] = folder;
}

ImageEditorViewModel* documentOfWindow(const QObject* window)
{
    if (!window)
        return nullptr;
    for (const NiltDocumentWindowRegistry::LiveEntry& entry : NiltDocumentWindowRegistry::shared().liveEntries()) {
        if (entry.window == window)
            return entry.viewModel;
    }
    return nullptr;
}

} // namespace nilt::NiltFilePanelFolder
