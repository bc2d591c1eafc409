#pragma once

#include "export/ImageEditorExportPanelPresenter.h"

namespace nilt {

// The export flows' panels as the window layer shows them: file dialogs
// over the active window, a replace question, the page setup and print
// dialogs.
class ImageEditorExportPanels : public ImageEditorExportPanelPresenter {
public:
    // Installs the shared instance unless a presenter is already in place.
    static void install();

    void presentSavePanel(const ImageEditorExportSavePanelOptions& options,
                          std::function<void(std::optional<QUrl>)> completion) override;
    void presentFolderPanel(const ImageEditorExportFolderPanelOptions& options,
                            std::function<void(std::optional<QUrl>, int formatIndex)> completion) override;
    bool confirmReplacingFiles(const QStringList& fileNames) override;
    bool presentPSDSaveLosses(const QStringList& losses, bool asksToSave) override;
    bool runPageLayout(QPageLayout& printInfo) override;
    bool runPrintOperation(const ImageEditorPrintPage& page, const QPageLayout& printInfo) override;
};

} // namespace nilt
