#include "ui/import/ImageEditorFileImportPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorLayerFileImportPolicy.h"
#include "figma/NiltFigmaWebLocationPolicy.h"
#include "import/ImageEditorFileLayerImport.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "ui/import/ImageEditorFilePanelChoice.h"
#include "ui/import/ImageEditorFilePanelKeyboardFocusRestorer.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/NiltFilePanelStart.h"

#include <QApplication>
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
    startInDocumentFolder(*dialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(ImageEditorFilePanelImportPolicy::nameFilters());
    dialog->setLabelText(QFileDialog::Accept, L10n::string(QStringLiteral("imageEditor.action.fileImport")));
    const std::weak_ptr<ImageEditorViewModel> weakModel = view.sharedViewModel();
    QPointer<ImageEditorView> guardedView(&view);
    QPointer<QWidget> keyWindow = QApplication::activeWindow() ? QApplication::activeWindow() : view.window();
    // Whether the keyboard goes back to the editor when the panel closes: not
    // when the Figma link sheet took over.
    auto restoresFocus = std::make_shared<bool>(true);
    onFilePanelAccepted(dialog, [weakModel, guardedView, restoresFocus](const QList<QUrl>& urls) {
        const std::shared_ptr<ImageEditorViewModel> model = weakModel.lock();
        if (!model || urls.isEmpty())
            return;
        // One link file stands for its Figma file: it opens the link import.
        if (urls.size() == 1 && guardedView) {
            if (const std::optional<QString> link = NiltFigmaWebLocationPolicy::figmaLinkFromFile(urls.front())) {
                *restoresFocus = false;
                guardedView->presentFigmaLinkImport(*link, viewportCenterCanvasPoint(*model));
                return;
            }
        }
        // Placed around the canvas centre; a refused list or file has
        // already said why in the status line.
        importFilesAsLayers(*model, urls);
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [keyWindow, restoresFocus] {
        if (*restoresFocus)
            ImageEditorFilePanelKeyboardFocusRestorer::restoreFocus(keyWindow);
    });
    dialog->open();
}

} // namespace nilt
