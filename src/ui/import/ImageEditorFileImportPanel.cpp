#include "ui/import/ImageEditorFileImportPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "figma/NiltFigmaWebLocationPolicy.h"
#include "import/ImageEditorFileLayerImport.h"
#include "panels/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorView.h"

#include <QFileDialog>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace nilt {

void presentFileImportPanel(ImageEditorView& view, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, L10n::string(QStringLiteral("imageEditor.action.fileImport")));
    dialog->setObjectName(QStringLiteral("image-editor-layer-import-panel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setLabelText(QFileDialog::Accept, L10n::string(QStringLiteral("imageEditor.action.fileImport")));
    const std::weak_ptr<ImageEditorViewModel> weakModel = view.sharedViewModel();
    QPointer<ImageEditorView> guardedView(&view);
    QObject::connect(dialog, &QFileDialog::urlsSelected, dialog, [weakModel, guardedView](const QList<QUrl>& urls) {
        const std::shared_ptr<ImageEditorViewModel> model = weakModel.lock();
        if (!model)
            return;
        const QPointF centre = viewportCenterCanvasPoint(*model);
        // One link file stands for its Figma file: it opens the link import.
        if (urls.size() == 1 && guardedView) {
            if (const std::optional<QString> link = NiltFigmaWebLocationPolicy::figmaLinkFromFile(urls.front())) {
                guardedView->presentFigmaLinkImport(*link, centre);
                return;
            }
        }
        if (!importFilesAsLayers(*model, urls, centre))
            model->workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerImportFailed"));
    });
    dialog->open();
}

} // namespace nilt
