/*
 * Settles which document a file dialog belongs to, trying each source only while the one before
 * gave none, then sets the dialog's folder and hooks its acceptance.
 */
#include "ui/workspace/NiltFilePanelStart.h"

#include "app/NiltFilePanelFolder.h"
#include "editor/ImageEditorViewModel.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace nilt {

void startInDocumentFolder(QFileDialog& dialog, ImageEditorViewModel* viewModel)
{
    if (!viewModel && dialog.parentWidget())
        viewModel = NiltFilePanelFolder::documentOfWindow(dialog.parentWidget()->window());
    if (!viewModel)
        viewModel = NiltFilePanelFolder::documentOfWindow(QApplication::activeWindow());
    dialog.setDirectory(viewModel ? NiltFilePanelFolder::forDocument(*viewModel)
                                  : NiltFilePanelFolder::withoutDocument());
    if (!viewModel)
        return;
    // The document may be gone by the time the dialog is accepted; the guarded pointer then reads
    // null and nothing is remembered.
    QPointer<ImageEditorViewModel> document(viewModel);
    QObject::connect(&dialog, &QFileDialog::accepted, &dialog, [&dialog, document] {
        const QStringList chosen = dialog.selectedFiles();
        if (document && !chosen.isEmpty())
            NiltFilePanelFolder::remember(*document, chosen.front());
    });
}

} // namespace nilt
