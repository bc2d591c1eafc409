#pragma once

#include "document/ImageEditorHistorySnapshot.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorSelection.h"
#include "document/export/ImageEditorExportSettings.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/export/ImageEditorPreviewBackdrop.h"
#include "editor/export/ImageEditorPreviewZoomMode.h"
#include "editor/project/ImageEditorProjectSaveState.h"
#include "editor/selection/ImageEditorHistoryFillSource.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "formats/psd/ImageEditorPSDCompatibilityReport.h"
#include "platform/PlatformImage.h"

#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorRetainedDocument;
class UserDefaults;

// What one editor window knows beside its document: export settings and
// preview options, which sheets are shown, the last PSD report, the project
// file and its saved baseline, history-panel choices, and what the window
// was created with.
struct ImageEditorDocumentLevelState {
    explicit ImageEditorDocumentLevelState(ObservableObject* owner);
    ImageEditorDocumentLevelState(const ImageEditorDocumentLevelState&) = delete;
    ImageEditorDocumentLevelState& operator=(const ImageEditorDocumentLevelState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::documentLevel);

public:
    // --- export and preview ------------------------------------------------
    Published<ImageEditorExportSettings> exportSettings{owner_, group};
    Published<ImageEditorPreviewBackdrop> previewBackdrop{owner_, group, ImageEditorPreviewBackdrop::checkerboard};
    Published<ImageEditorPreviewZoomMode> previewZoomMode{owner_, group, ImageEditorPreviewZoomMode::fit};

    // --- sheets and reports ------------------------------------------------
    Published<bool> isPreviewSheetPresented{owner_, group, false};
    Published<bool> isExportSheetPresented{owner_, group, false};
    Published<bool> isNewCanvasSheetPresented{owner_, group, false};
    Published<bool> isBrushPresetManagerPresented{owner_, group, false};
    Published<bool> isLayerStylePresetManagerPresented{owner_, group, false};
    Published<bool> isPSDCompatibilityReportPresented{owner_, group, false};
    Published<std::optional<ImageEditorPSDCompatibilityReport>> psdCompatibilityReport{owner_, group};
    Published<QString> psdCompatibilityFileName{owner_, group};

    // --- project, history and layer comps ----------------------------------
    // Always in standardised form: write it through setCurrentProjectURL.
    Published<std::optional<QUrl>> currentProjectURL{owner_, group};
    // The document before the first of a run of comp applications, as the
    // history keeps it (sharing what the history holds of it): its comp is
    // made only when it is restored.
    Published<std::shared_ptr<const ImageEditorRetainedDocument>> lastDocumentLayerCompState{owner_, group};
    Published<std::vector<ImageEditorHistorySnapshot>> namedHistorySnapshots{owner_, group};
    Published<std::optional<QUuid>> selectedHistorySnapshotID{owner_, group};
    Published<std::optional<QUuid>> selectedHistoryEntryID{owner_, group};
    // The oldest steps let go since the history began, to give an edit or a
    // save the memory they held.
    Published<qint64> historyStepsLetGoForMemory{owner_, group, 0};
    Published<std::optional<ImageEditorHistoryFillSource>> historyFillSource{owner_, group};

    // --- window-level fields (plain) ---------------------------------------
    // These close the editor's list of stored properties, after the live
    // edit fields; they are grouped here because this window state owns them.
    std::optional<ImageEditorLayerStyle> copiedLayerStyle;
    std::optional<QUuid> copiedLayerStyleSourceID;
    std::optional<QSizeF> healingBrushAlignedCanvasOffset;
    std::optional<QUuid> layerSelectionAnchorID;
    // Given at creation; does nothing until then, so calling it is always safe.
    std::function<void(const PlatformImage&)> onApply = [](const PlatformImage&) {};
    // The store the preference records are read from and written to. Set by
    // the view model's constructor before anything reads it.
    UserDefaults* workspacePreferencesDefaults = nullptr;
    // False while creation loads the stored brush settings, so loading them
    // writes nothing back.
    bool isBrushWorkspacePersistenceEnabled = false;
    // The input of the last build of the selection outline.
    std::optional<ImageEditorSelection> selectionEdgeGeometrySource;
    QSizeF selectionEdgeGeometryCanvasSize{0, 0}; // QSizeF() would be -1 by -1
    // An outline traced on a worker with the selection it traced, offered
    // to the next build of the outline (and dropped by it): taken when that
    // build's input is this selection on this canvas, so that a large mask
    // made on a worker is not traced again in the window's turn it lands in.
    struct PreparedSelectionEdgeGeometry {
        ImageEditorSelection source;
        QSizeF canvasSize;
        ImageEditorSelectionEdgeGeometry geometry;
    };
    std::optional<PreparedSelectionEdgeGeometry> preparedSelectionEdgeGeometry;
    // The input of the last build of the quick mask overlay.
    struct QuickMaskOverlaySource {
        ImageEditorSelection selection;
        QSizeF canvasSize;
        ImageEditorQuickMaskOverlayLook look;
    };
    std::optional<QuickMaskOverlaySource> quickMaskOverlaySource;
    ImageEditorProjectSaveState projectSaveState;

    // Stores the URL's standardised file form (no "." or ".." components),
    // or none, in one write of currentProjectURL.
    void setCurrentProjectURL(const std::optional<QUrl>& url);
};

// The standardised form of a file URL: "." and ".." path components and
// repeated separators removed. Other URLs are returned unchanged.
QUrl standardizedFileURL(const QUrl& url);

} // namespace nilt
