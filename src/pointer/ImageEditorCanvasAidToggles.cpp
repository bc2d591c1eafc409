/*
 * Flips the document's flags for what the canvas shows, snaps to and locks, and puts a matching
 * message in the status line. Most toggles go through flip, which takes a pointer to the flag and
 * a status key for each state. Locking the guides goes through an ImageEditorEdit and its commit
 * instead, and grid snapping may set two more flags.
 */
#include "pointer/ImageEditorCanvasAidToggles.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

// Flips the flag, then reports what it now reads.
void flip(ImageEditorViewModel& viewModel, bool ImageEditorDocument::*flag, const QString& onKey, const QString& offKey)
{
    viewModel.document.modify([&](ImageEditorDocument& document) { document.*flag = !(document.*flag); });
    // Read back from the document after the change, so the message tells the stored state: a flag
    // that was true now reads false and picks offKey.
    const bool isOn = viewModel.document.get().*flag;
    setStatusText(viewModel, L10n::string(isOn ? onKey : offKey));
}

} // namespace

void toggleExtras(ImageEditorViewModel& viewModel)
{
    flip(viewModel, &ImageEditorDocument::areExtrasVisible, QStringLiteral("imageEditor.status.extrasVisible"),
         QStringLiteral("imageEditor.status.extrasHidden"));
}

void toggleRulers(ImageEditorViewModel& viewModel)
{
    flip(viewModel, &ImageEditorDocument::areRulersVisible, QStringLiteral("imageEditor.status.rulersVisible"),
         QStringLiteral("imageEditor.status.rulersHidden"));
}

void toggleGuides(ImageEditorViewModel& viewModel)
{
    flip(viewModel, &ImageEditorDocument::areGuidesVisible, QStringLiteral("imageEditor.status.guidesVisible"),
         QStringLiteral("imageEditor.status.guidesHidden"));
}

// Writes the snapping flag alone; whether the guides are shown is a flag of its own, which
// toggleGuides flips.
void toggleGuideSnapping(ImageEditorViewModel& viewModel)
{
    flip(viewModel, &ImageEditorDocument::isGuideSnappingEnabled, QStringLiteral("imageEditor.status.guidesSnappingOn"),
         QStringLiteral("imageEditor.status.guidesSnappingOff"));
}

void toggleGuidesLocked(ImageEditorViewModel& viewModel)
{
    // The flip is made on the edit's document, and commit takes it over with the history entry.
    // The entry's name is the same both ways; only the status text, chosen after the flip, tells
    // locked from unlocked.
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.areGuidesLocked = !document.areGuidesLocked;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.guidesLocking")),
                L10n::string(document.areGuidesLocked ? QStringLiteral("imageEditor.status.guidesLocked")
                                                      : QStringLiteral("imageEditor.status.guidesUnlocked")));
}

void toggleSelectionEdges(ImageEditorViewModel& viewModel)
{
    flip(viewModel, &ImageEditorDocument::areSelectionEdgesVisible,
         QStringLiteral("imageEditor.status.selectionEdgesVisible"),
         QStringLiteral("imageEditor.status.selectionEdgesHidden"));
}

void toggleTransformControls(ImageEditorViewModel& viewModel)
{
    flip(viewModel, &ImageEditorDocument::areTransformControlsVisible,
         QStringLiteral("imageEditor.status.transformControlsVisible"),
         QStringLiteral("imageEditor.status.transformControlsHidden"));
}

// Leaves isGridSnappingEnabled as it is, so hiding the grid does not turn snapping off.
void toggleGrid(ImageEditorViewModel& viewModel)
{
    flip(viewModel, &ImageEditorDocument::isGridVisible, QStringLiteral("imageEditor.status.gridVisible"),
         QStringLiteral("imageEditor.status.gridHidden"));
}

void toggleGridSnapping(ImageEditorViewModel& viewModel)
{
    viewModel.document.modify(
        [](ImageEditorDocument& document) { document.isGridSnappingEnabled = !document.isGridSnappingEnabled; });
    // Tests the new value, so this runs only when snapping has just come on. Turning it off leaves
    // the extras and the grid as they are.
    if (viewModel.document.get().isGridSnappingEnabled) {
        // Set rather than flipped: what is already visible stays so.
        viewModel.document.modify([](ImageEditorDocument& document) { document.areExtrasVisible = true; });
        viewModel.document.modify([](ImageEditorDocument& document) { document.isGridVisible = true; });
    }
    setStatus(viewModel, viewModel.document.get().isGridSnappingEnabled ? "imageEditor.status.gridSnappingOn"
                                                                        : "imageEditor.status.gridSnappingOff");
}

} // namespace nilt
