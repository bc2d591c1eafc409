#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace nilt {

struct ImageEditorPrintPage;

// A save panel of one export type.
struct ImageEditorExportSavePanelOptions {
    QStringList nameFilters;
    QString allowedFileExtension;
    QString proposedFileName;
};

// A folder panel; with format titles it carries a format chooser beside
// its label, the given entry chosen first.
struct ImageEditorExportFolderPanelOptions {
    QString prompt;
    QStringList formatTitles;
    int selectedFormatIndex = 0;
    QString formatLabel;
};

// The panels of the export flows. The window layer implements them with
// its file dialogs; the core never sees a widget. Every completion runs on
// the main thread exactly once; a panel closed without a choice completes
// with no URL.
class ImageEditorExportPanelPresenter {
public:
    virtual ~ImageEditorExportPanelPresenter() = default;

    virtual void presentSavePanel(const ImageEditorExportSavePanelOptions& options,
                                  std::function<void(std::optional<QUrl>)> completion) = 0;
    virtual void presentFolderPanel(const ImageEditorExportFolderPanelOptions& options,
                                    std::function<void(std::optional<QUrl>, int formatIndex)> completion) = 0;
    // Asks before files other than the one the save panel confirmed are
    // replaced (the further scales of a batch); false keeps them.
    virtual bool confirmReplacingFiles(const QStringList& fileNames) = 0;
    // Tells what a PSD written from the document now flattens or leaves
    // out, one line each. With `asksToSave` the user chooses between saving
    // anyway (true) and cancelling; without, the lines are only shown. A
    // presenter that shows nothing lets every save go ahead.
    virtual bool presentPSDSaveLosses(const QStringList& losses, bool asksToSave)
    {
        (void)losses;
        return asksToSave;
    }
    // The modal page setup and print panels; true when the user confirmed
    // (and, for printing, the job was sent).
    virtual bool runPageLayout(QPageLayout& printInfo) = 0;
    virtual bool runPrintOperation(const ImageEditorPrintPage& page, const QPageLayout& printInfo) = 0;

    // None until the window layer installs one; the flows then do nothing.
    // Not owned.
    static ImageEditorExportPanelPresenter* shared();
    static void setShared(ImageEditorExportPanelPresenter* presenter);
};

} // namespace nilt
