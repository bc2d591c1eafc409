#pragma once

#include "editor/ImageEditorLiveGestures.h"

#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The ends of the on-canvas move, resize and rotation gestures, as the undo
// machinery needs them; the gestures' starts and updates arrive with the
// transform tools.

// Keeps a rotation that turned by more than the commit policy's minimum
// (with its history entry) and gives back the parked redo history
// otherwise. Nothing unless a rotation is open.
void finishLayerRotate(ImageEditorViewModel& viewModel);
// The same for a resize whose frames moved by more than the tolerance.
void finishLayerResize(ImageEditorViewModel& viewModel);
// Drops the step of an open move-tool drag (restoring its document when the
// drag duplicated layers). False when no drag is open, and when a released
// one's group masks are still being mapped: they land instead.
bool cancelLayerMove(ImageEditorViewModel& viewModel);
// Rolls an open resize or rotation back to its recorded step. False when
// none is open or no step is recorded.
bool cancelLayerResizeOrRotate(ImageEditorViewModel& viewModel);
// Forgets an open resize or rotation without touching any stack.
void discardLayerResizeAndRotateState(ImageEditorViewModel& viewModel);
// The move-tool drag (and a nudge run) as it registers itself when it
// begins: no finish, as another edit's begin leaves the drag open.
inline constexpr ImageEditorLiveGesture layerMoveGesture{.cancel = cancelLayerMove};
// The resize drag as it registers itself when it begins.
inline constexpr ImageEditorLiveGesture layerResizeGesture{
    .finish = finishLayerResize,
    .discard = discardLayerResizeAndRotateState,
    .cancel = cancelLayerResizeOrRotate,
};

// The pivot back to the centre of the transform bounds.
void resetTransformReferencePoint(ImageEditorViewModel& viewModel);
// The topmost layer whose id is selected.
[[nodiscard]] std::optional<QUuid> topmostSelectedLayerID(const ImageEditorViewModel& viewModel);

} // namespace nilt
