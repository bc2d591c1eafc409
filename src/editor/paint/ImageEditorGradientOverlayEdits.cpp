/*
 * Ends the on-canvas Gradient Overlay drags, either keeping or undoing what they did. A constant
 * record for each drag says where the view model holds its layer id and its undo step, and which
 * gesture it is; the shared isOpen, commit and cancel work from that record, and the public
 * functions only choose one. The layer id in the live edit state decides whether a drag is open,
 * and with none open both commit and cancel do nothing. Otherwise the undo step is settled first
 * and the gesture is returned to rest afterwards.
 */
#include "editor/paint/ImageEditorGradientOverlayEdits.h"

#include "editor/ImageEditorUndoComparison.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

using LiveGesture = ImageEditorLiveEditState::Gesture;

// Describes one drag through member pointers, so that a single constant serves whichever view
// model is passed in. The three members must belong to the same drag: a mismatched set would test
// one drag, close the step of another or leave its gesture active.
struct Drag {
    LiveGesture gesture;
    std::optional<QUuid> ImageEditorLiveEditState::*layerID;
    ImageEditorGestureStep ImageEditorViewModel::*step;
};

constexpr Drag centerDrag{LiveGesture::gradientOverlayCenterEdit,
                          &ImageEditorLiveEditState::editingGradientOverlayCenterLayerID,
                          &ImageEditorViewModel::gradientOverlayCenterStep};
constexpr Drag axisDrag{LiveGesture::gradientOverlayAxisEdit,
                        &ImageEditorLiveEditState::editingGradientOverlayAxisLayerID,
                        &ImageEditorViewModel::gradientOverlayAxisStep};
constexpr Drag stopDrag{LiveGesture::gradientOverlayStopEdit,
                        &ImageEditorLiveEditState::editingGradientOverlayStopLayerID,
                        &ImageEditorViewModel::gradientOverlayStopStep};
constexpr Drag midpointDrag{LiveGesture::gradientOverlayMidpointEdit,
                            &ImageEditorLiveEditState::editingGradientOverlayMidpointLayerID,
                            &ImageEditorViewModel::gradientOverlayMidpointStep};

bool isOpen(const ImageEditorViewModel& viewModel, const Drag& drag)
{
    return (viewModel.liveEdit.*drag.layerID).has_value();
}

// An unchanged drag drops its step and gives back the parked redo history;
// the axis, stop and midpoint drags also store the step's document again,
// since a drag can pass through changes and end where it began.
void commit(ImageEditorViewModel& viewModel, const Drag& drag, const QString& titleKey, bool rollsBackUnchanged)
{
    // Makes a commit with no open drag harmless, so a caller need not ask first, and a second
    // commit adds no history entry.
    if (!isOpen(viewModel, drag))
        return;
    // Compared before the step is finished, since finishing can drop the very step the layer is
    // compared with.
    const bool changed = layerChangedSinceNewestUndoStep(viewModel, viewModel.liveEdit.*drag.layerID);
    (viewModel.*drag.step).finish(viewModel, changed, L10n::string(titleKey), rollsBackUnchanged);
    // Comes last because the comparison above still reads the layer id from the live state.
    viewModel.liveEdit.returnToRest(drag.gesture);
}

// Returns whether there was a drag to cancel. When there was none, the status is left alone too.
bool cancel(ImageEditorViewModel& viewModel, const Drag& drag)
{
    if (!isOpen(viewModel, drag))
        return false;
    (viewModel.*drag.step).takeBack(viewModel, true);
    viewModel.liveEdit.returnToRest(drag.gesture);
    // Reached only after a real cancel.
    viewModel.resetStatusToReady();
    return true;
}

// Picks the history title for a stop drag from what happened during it. The order matters when
// several flags are set: a stop that was duplicated, recoloured and then removed is titled as
// removed, and one duplicated and recoloured as duplicated. With no flag set it gets the plain
// stop title.
QString stopTitleKey(const ImageEditorLiveEditState& live)
{
    if (live.editingGradientOverlayStopWasRemoved)
        return QStringLiteral("imageEditor.history.gradientOverlayStopRemoved");
    if (live.editingGradientOverlayStopWasDuplicated)
        return QStringLiteral("imageEditor.history.gradientOverlayStopDuplicated");
    if (live.editingGradientOverlayStopColorWasEdited)
        return QStringLiteral("imageEditor.history.gradientOverlayStopColor");
    return QStringLiteral("imageEditor.history.gradientOverlayStop");
}

} // namespace

// The gesture records in the header name functions that take the view model alone, so every drag
// needs its own set of wrappers to supply its record.
bool isEditingGradientOverlayCenter(const ImageEditorViewModel& viewModel) { return isOpen(viewModel, centerDrag); }
bool isEditingGradientOverlayAxis(const ImageEditorViewModel& viewModel) { return isOpen(viewModel, axisDrag); }
bool isEditingGradientOverlayStop(const ImageEditorViewModel& viewModel) { return isOpen(viewModel, stopDrag); }
bool isEditingGradientOverlayMidpoint(const ImageEditorViewModel& viewModel) { return isOpen(viewModel, midpointDrag); }

void commitGradientOverlayCenterEdit(ImageEditorViewModel& viewModel)
{
    // The centre drag is the one that passes false for rollsBackUnchanged.
    commit(viewModel, centerDrag, QStringLiteral("imageEditor.history.gradientOverlayCenter"), false);
}

void commitGradientOverlayAxisEdit(ImageEditorViewModel& viewModel)
{
    commit(viewModel, axisDrag, QStringLiteral("imageEditor.history.gradientOverlayAxis"), true);
}

void commitGradientOverlayStopEdit(ImageEditorViewModel& viewModel)
{
    // The title is worked out as an argument, before commit runs, so the flags are read before the
    // gesture returns to rest. With no drag open it is simply discarded.
    commit(viewModel, stopDrag, stopTitleKey(viewModel.liveEdit), true);
}

void commitGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel)
{
    commit(viewModel, midpointDrag, QStringLiteral("imageEditor.history.gradientOverlayMidpoint"), true);
}

bool cancelGradientOverlayCenterEdit(ImageEditorViewModel& viewModel) { return cancel(viewModel, centerDrag); }
bool cancelGradientOverlayAxisEdit(ImageEditorViewModel& viewModel) { return cancel(viewModel, axisDrag); }
bool cancelGradientOverlayStopEdit(ImageEditorViewModel& viewModel) { return cancel(viewModel, stopDrag); }
bool cancelGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel) { return cancel(viewModel, midpointDrag); }

} // namespace nilt
