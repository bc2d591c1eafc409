#include "app/NiltFilePanelFolder.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "editor/ImageEditorViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <vector>

namespace nilt::NiltFilePanelFolder {
namespace {

struct LastUsed {
    QPointer<const ImageEditorViewModel> viewModel;
    QString folder;
};

// Beside the documents rather than in them: only file panels read it, and
// it is never saved. Entries of documents that are gone are dropped as met.
std::vector<LastUsed>& lastUsedFolders()
{
    static std::vector<LastUsed> all;
    std::erase_if(all, [](const LastUsed& entry) { return entry.viewModel.isNull(); });
    return all;
}

QString lastUsedFolder(const ImageEditorViewModel& viewModel)
{
    for (const LastUsed& entry : lastUsedFolders()) {
        if (entry.viewModel == &viewModel)
            return entry.folder;
    }
    return {};
}

} // namespace

QString forDocument(const ImageEditorViewModel& viewModel)
{
    if (const std::optional<QUrl>& url = viewModel.documentLevel.currentProjectURL.get(); url && url->isLocalFile()) {
        const QFileInfo file(url->toLocalFile());
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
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
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return;
    std::vector<LastUsed>& all = lastUsedFolders();
    for (LastUsed& entry : all) {
        if (entry.viewModel == &viewModel) {
            entry.folder = folder;
            return;
        }
    }
    all.push_back({&viewModel, folder});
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
