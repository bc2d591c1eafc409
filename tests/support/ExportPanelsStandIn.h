#pragma once

#include "export/ImageEditorExportPanelPresenter.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace nilt::test {

// Stands in for the export's panels while it lives: a save panel answers
// `url` at once (none cancels) and notes the name it proposed; no folder is
// chosen, no file replaced, no page laid out or printed.
class ExportPanelsStandIn : public ImageEditorExportPanelPresenter {
public:
    std::optional<QUrl> url;
    QString proposedName;
    int savePanels = 0;

    ExportPanelsStandIn() { setShared(this); }
    ~ExportPanelsStandIn() override { setShared(nullptr); }
    ExportPanelsStandIn(const ExportPanelsStandIn&) = delete;
    ExportPanelsStandIn& operator=(const ExportPanelsStandIn&) = delete;

    void presentSavePanel(const ImageEditorExportSavePanelOptions& options,
                          std::function<void(std::optional<QUrl>)> done) override
    {
        ++savePanels;
        proposedName = options.proposedFileName;
        done(url);
    }
    void presentFolderPanel(const ImageEditorExportFolderPanelOptions&,
                            std::function<void(std::optional<QUrl>, int)> done) override
    {
        done(std::nullopt, 0);
    }
    bool confirmReplacingFiles(const QStringList&) override { return false; }
    bool runPageLayout(QPageLayout&) override { return false; }
    bool runPrintOperation(const ImageEditorPrintPage&, const QPageLayout&) override { return false; }
};

} // namespace nilt::test
