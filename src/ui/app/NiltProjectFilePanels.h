#pragma once

#include "formats/project/ImageEditorProjectFilePresenter.h"

namespace nilt {

// The project file operations' panels and revert question as Qt dialogs:
// open and save panels as window-modal file dialogs on the editor window
// (the active one, or the one under the prompt that asked), the revert
// question and failed opens as window-modal message boxes.
class NiltProjectFilePanels : public ImageEditorProjectFilePresenter {
public:
    // The object name of the message that an open failed.
    static inline const QString openFailureAlertName = QStringLiteral("nilt.openFailureAlert");

    // Makes the process's one presenter and hands it to the file operations.
    static void install();

    void presentOpenPanel(const ImageEditorProjectOpenPanelOptions& options,
                          std::function<void(std::optional<QUrl>)> completion) override;
    void presentSavePanel(const ImageEditorProjectSavePanelOptions& options,
                          std::function<void(std::optional<QUrl>)> completion) override;
    void presentRevertConfirmation(const ImageEditorProjectRevertConfirmation& confirmation,
                                   std::function<void(bool confirmed)> completion) override;
    // A window-modal warning over the document's window.
    void presentOpenFailure(ImageEditorViewModel& viewModel, const QString& message) override;
};

} // namespace nilt
