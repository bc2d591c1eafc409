/*
 * Puts a decoded document into the view model and brings the editing state around it to a fresh
 * start. The install functions share one path: exchange the document, set or clear the PSD
 * compatibility state, run finishInstall, then hand the replaced document to
 * ImageEditorHistoryLettingGo. The exchange has to come first, because the reset, the snapshots
 * and the status text read the document from the view model. The two reset functions differ only
 * in whether the project URL is dropped.
 */
#include "project/ImageEditorOpenedDocumentInstalling.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

// Without this, the report of a PSD opened earlier would stay available after an image or SVG
// replaced it, since the report command only asks whether one is held.
void clearCompatibilityReport(ImageEditorViewModel& viewModel)
{
    viewModel.documentLevel.psdCompatibilityReport = std::nullopt;
    viewModel.documentLevel.psdCompatibilityFileName = QString();
    viewModel.documentLevel.isPSDCompatibilityReportPresented = false;
}

// The history entry goes in before the baseline is taken, so the window
// opens unchanged.
void finishInstall(ImageEditorViewModel& viewModel, const QString& historyKey, const QString& statusKey)
{
    resetForOpenedDocument(viewModel);
    // Appended after the reset, so the loop that stores snapshots there covers just the entries
    // the document arrived with, not this one.
    viewModel.appendHistoryEntry(L10n::string(historyKey));
    setStatusText(viewModel, L10n::format(statusKey, viewModel.document.get().sourceName));
    recordSavedBaselineLater(viewModel);
}

} // namespace

void resetForOpenedDocumentKeepingProjectURL(ImageEditorViewModel& viewModel)
{
    viewModel.letGoOfHistory();
    // Every title stands for the same document: retained once, its copies
    // share the layer records and the pixels.
    const std::vector<ImageEditorHistoryEntry>& history = viewModel.document.get().history;
    // A document that arrives without entries needs no snapshot, so no retained document is built
    // for it.
    if (!history.empty()) {
        const ImageEditorRetainedDocument retained(viewModel.document.get());
        for (const ImageEditorHistoryEntry& entry : history)
            viewModel.historySnapshots.insert_or_assign(entry.id, retained);
    }
    viewModel.tool.selectedTool = ImageEditorTool::move;
    viewModel.readouts.selectedChannelPreview = ImageEditorChannelPreview::composite;
    viewModel.clearLayerMaskPreview();
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.readouts.editingSmartFilterMaskID = std::nullopt;
}

void resetForOpenedDocument(ImageEditorViewModel& viewModel)
{
    viewModel.documentLevel.setCurrentProjectURL(std::nullopt);
    resetForOpenedDocumentKeepingProjectURL(viewModel);
}

void installOpenedPSDDocument(ImageEditorViewModel& viewModel, ImageEditorDocument document, bool flattened,
                              std::optional<ImageEditorPSDCompatibilityReport> report, const QString& flattenedReason)
{
    ImageEditorDocument replaced = viewModel.document.exchange(std::move(document));
    // Worked out before the report is moved into the view model; afterwards the local one is moved
    // from and could not tell whether it had issues.
    const bool presentsReport = report && report->hasIssues();
    viewModel.documentLevel.psdCompatibilityReport = std::move(report);
    // The parameter was moved from by the exchange, so the name is read from the installed
    // document.
    viewModel.documentLevel.psdCompatibilityFileName = viewModel.document.get().sourceName;
    viewModel.documentLevel.isPSDCompatibilityReportPresented = presentsReport;
    finishInstall(viewModel,
                  flattened ? QStringLiteral("imageEditor.history.psdOpenFlattened")
                            : QStringLiteral("imageEditor.history.psdOpen"),
                  flattened ? QStringLiteral("imageEditor.status.psdOpenedFlattened")
                            : QStringLiteral("imageEditor.status.psdOpened"));
    // Replaces the general status that finishInstall has just set, so it must follow that call. An
    // empty reason leaves the general flattened text standing.
    if (flattened && !flattenedReason.isEmpty())
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.psdOpenedFlattenedBecause"),
                                              viewModel.document.get().sourceName, flattenedReason));
    ImageEditorHistoryLettingGo::later(std::move(replaced));
}

void installOpenedImageDocument(ImageEditorViewModel& viewModel, ImageEditorDocument document)
{
    ImageEditorDocument replaced = viewModel.document.exchange(std::move(document));
    clearCompatibilityReport(viewModel);
    finishInstall(viewModel, QStringLiteral("imageEditor.history.imageOpen"),
                  QStringLiteral("imageEditor.status.imageOpened"));
    ImageEditorHistoryLettingGo::later(std::move(replaced));
}

// Differs from the plain image install only in the history and status keys.
void installOpenedEditableSVGDocument(ImageEditorViewModel& viewModel, ImageEditorDocument document)
{
    ImageEditorDocument replaced = viewModel.document.exchange(std::move(document));
    clearCompatibilityReport(viewModel);
    finishInstall(viewModel, QStringLiteral("imageEditor.history.editableSVGOpen"),
                  QStringLiteral("imageEditor.status.editableSVGOpened"));
    ImageEditorHistoryLettingGo::later(std::move(replaced));
}

} // namespace nilt
