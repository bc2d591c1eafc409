// Setting a new view model up: change handlers, preference records, the
// first composite, and the saved baseline. Apart from ImageEditorViewModel.cpp
// because the resize targets and the saved baseline it records are
// operations written against the view model.

#include "editor/ImageEditorViewModel.h"

#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/adjustments/ImageEditorFillLayerColorSync.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "platform/UserDefaults.h"

#include <optional>
#include <utility>

namespace nilt {

void ImageEditorViewModel::setUp(UserDefaults& defaults, ApplyCallback onApply,
                                 std::optional<PlatformImage> seededComposite)
{
    documentLevel.workspacePreferencesDefaults = &defaults;
    if (onApply)
        documentLevel.onApply = std::move(onApply);
    document.setChangeHandlerWithOld([this](const ImageEditorDocument& replaced) {
        // The outline is rebuilt for every canvas size, so the size it was
        // last built for is the canvas size before this change.
        const QSizeF previous = documentLevel.selectionEdgeGeometryCanvasSize;
        documentDidChange(replaced);
        // However the canvas came to a new size (a file opened into this
        // window, a crop, an undo), the size targets start from it again; a
        // change that keeps the size keeps what the user stepped to.
        const QSizeF now = document.get().canvasSize;
        if (now.width() != previous.width() || now.height() != previous.height())
            syncResizeTargetsToCanvas(*this);
    });
    brush.setBrushDynamicsChangeHandler([this] {
        if (documentLevel.isBrushWorkspacePersistenceEnabled && documentLevel.workspacePreferencesDefaults)
            persistBrushDynamicsPreferences(brush, *documentLevel.workspacePreferencesDefaults);
    });
    colors.setHealingBrushAlignedCanvasOffsetReset(
        [this] { documentLevel.healingBrushAlignedCanvasOffset = std::nullopt; });
    installFillLayerColorSync(*this);

    // The records are read once, in their fixed order, and written into the
    // settings while persistence is still off, so set-up writes nothing back.
    const ImageEditorPreferenceRecords records = ImageEditorPreferenceRecords::load(defaults);
    applyQuickMaskPreferences(selectionSettings, records.quickMask);
    applyPreferenceRecords(brush, records);

    cachedCurrentImage = std::move(seededComposite);
    refreshSelectionEdgeGeometry();
    syncResizeTargetsToCanvas(*this);
    resetHistorySnapshots();
    resetStatusToReady();
    documentLevel.isBrushWorkspacePersistenceEnabled = true;
    recordSavedBaseline(*this);
}

} // namespace nilt
