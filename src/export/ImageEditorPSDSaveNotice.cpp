/*
 * Turns the losses the PSD codec predicts for the current document into text lines and shows them
 * through the shared export panel presenter. The save question, the availability check and the
 * notes command all draw on lossLines, so they agree on what would be lost.
 */
#include "export/ImageEditorPSDSaveNotice.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "formats/psd/PSDSaveLosses.h"
#include "platform/L10n.h"

namespace nilt::ImageEditorPSDSaveNotice {

QStringList lossLines(const ImageEditorViewModel& viewModel)
{
    QStringList lines;
    for (const ImageEditorPSDSaveLoss& loss : ImageEditorPSDCodec::saveLosses(viewModel.document.get())) {
        lines.append(loss.count > 1 ? L10n::format(QStringLiteral("imageEditor.psd.compatibility.issueCount"),
                                                   title(loss.kind), loss.count)
                                    : title(loss.kind));
    }
    return lines;
}

bool confirmSave(ImageEditorViewModel& viewModel)
{
    const QStringList lines = lossLines(viewModel);
    if (lines.isEmpty())
        return true;
    ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
    // The true argument goes with a question whose answer counts: only a refusal from the
    // presenter stops the save. With no presenter there is nobody to ask, and the save goes ahead.
    if (!presenter || presenter->presentPSDSaveLosses(lines, true))
        return true;
    setStatus(viewModel, "imageEditor.status.psdSaveCancelled");
    return false;
}

bool hasCompatibilityNotes(const ImageEditorViewModel& viewModel)
{
    return viewModel.documentLevel.psdCompatibilityReport.get().has_value() || !lossLines(viewModel).isEmpty();
}

void presentCompatibilityNotes(ImageEditorViewModel& viewModel)
{
    // A stored report wins. Raising the flag is all that happens then, and the losses are not
    // computed.
    if (viewModel.documentLevel.psdCompatibilityReport.get()) {
        viewModel.documentLevel.isPSDCompatibilityReportPresented = true;
        return;
    }
    const QStringList lines = lossLines(viewModel);
    if (lines.isEmpty())
        return;
    if (ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared())
        (void)presenter->presentPSDSaveLosses(lines, false);
}

} // namespace nilt::ImageEditorPSDSaveNotice
