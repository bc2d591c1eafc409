#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the open panel offers: the readable types as file-dialog name filters
// and as lower-case extensions, and the confirm button's text.
struct ImageEditorProjectOpenPanelOptions {
    QStringList nameFilters;
    QStringList allowedFileExtensions;
    QString prompt;
    // The folder the panel starts in.
    QString directory;
};

// A save panel that allows only the project type, may create folders, and
// proposes a file name.
struct ImageEditorProjectSavePanelOptions {
    QStringList nameFilters;
    QStringList allowedFileExtensions;
    QString proposedFileName;
    bool canCreateDirectories = true;
    // The folder the panel starts in.
    QString directory;
};

// The revert question: a warning with the confirming button first.
struct ImageEditorProjectRevertConfirmation {
    QString messageText;
    QString informativeText;
    QString confirmButtonTitle;
    QString cancelButtonTitle;
};

// The panels and the alerts of the project file operations. The window
// layer implements them with its file dialogs and message boxes; the core
// never sees a widget. A completion may run at once or later, but always on
// the main thread and exactly once; a panel closed without a choice (or
// with the window) completes with no URL.
class ImageEditorProjectFilePresenter {
public:
    virtual ~ImageEditorProjectFilePresenter() = default;

    virtual void presentOpenPanel(const ImageEditorProjectOpenPanelOptions& options,
                                  std::function<void(std::optional<QUrl>)> completion) = 0;
    virtual void presentSavePanel(const ImageEditorProjectSavePanelOptions& options,
                                  std::function<void(std::optional<QUrl>)> completion) = 0;
    virtual void presentRevertConfirmation(const ImageEditorProjectRevertConfirmation& confirmation,
                                           std::function<void(bool confirmed)> completion) = 0;
    // Tells the user, over the window of `viewModel`, that a file they asked
    // to open could not be opened; `message` is the status line's text, which
    // names the file and says why. Presenters without a window ignore it.
    virtual void presentOpenFailure(ImageEditorViewModel& viewModel, const QString& message);

    // The presenter the operations use; none until the window layer installs
    // one, and then every panel completes as cancelled. Not owned.
    static ImageEditorProjectFilePresenter* shared();
    static void setShared(ImageEditorProjectFilePresenter* presenter);
};

} // namespace nilt
